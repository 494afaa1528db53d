// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"
#include "pages/setpage.h"
#include "widgets/hostedbars.h"
#include "widgets/sbuschannel.h"
#include "widgets/staticlayer.h"

class MCheckBox;
class QComboBox;

/// Channel hold of the two SBUS outputs: per output a hold switch, the gear
/// (switch position) being edited and the channels held in it, and below them
/// the live output of the output's sixteen channels.
///
/// The page keeps its look (over what the hub paints beneath it) as a picture and
/// draws the 32 bars itself: a stream frame repaints only what moved of them.
class SbusHold : public SetPage, public BarHost
{
    Q_OBJECT
public:
    /// Works on data, which must outlive the page.
    explicit SbusHold(ParameterSet &data, QWidget *parent = nullptr);
    ~SbusHold() override;

    void storeShown(ParameterSet &set) override;
    void showParameters() override;

    /// The widgets of output 0 (SBUS1) or 1 (SBUS2), for tests and help.
    QComboBox *switchCombo(int output) const { return m_out[output].combo; }
    MCheckBox *gearBox(int output, int gear) const { return m_out[output].gears[gear]; }
    MCheckBox *channelBox(int output, int channel) const { return m_out[output].channels[channel]; }
    SbusChannel *channelBar(int output, int channel) const { return m_out[output].bars[channel]; }
    /// The ticked gear box of an output, -1 while none is (no switch).
    int editedGear(int output) const;

    void barChanged(SbusChannel *bar, const QRect &area) override;
    void barRestyled(SbusChannel *bar) override;

public slots:
    void slot_information(CodeID code, QByteArray data) override;
    void on_sbus1_currentIndexChanged(int index);
    void on_sbus2_currentIndexChanged(int index);
    void slot_sbus1CheckedChange(QString name);
    void slot_sbus2CheckedChange(QString name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Output
    {
        QComboBox *combo = nullptr;
        MCheckBox *gears[3] = {};
        MCheckBox *channels[16] = {};
        SbusChannel *bars[16] = {};
    };
    /// The sizes everything is placed by, from the page size.
    struct Geometry
    {
        int W = 0, H = 0;
        int P = 0; ///< panel height
        int T = 0; ///< title block width
        int C = 0; ///< content width
        int r = 0; ///< row height
        int c = 0; ///< column width
        int b = 0; ///< bar height
        int barWidth = 0;
        int gap = 0;
        bool narrow = false; ///< the bars are narrowed to fit side by side

        int rowTop(int output) const { return output == 0 ? 20 : P + 40; }
        int panelTop(int output) const { return output == 0 ? 10 : P + 30; }
        int separatorY(int output) const
        {
            return output == 0 ? (H - 40) / 4 + 10 : 3 * (H - 40) / 4 + 30;
        }
        int barLabelTop(int output) const
        {
            return output == 0 ? (H - 40) / 4 + 20 : 3 * (H - 40) / 4 + 40;
        }
        int barLeft(int n) const ///< n = 1..16
        {
            return T + 5 + (narrow ? (n - 1) * barWidth : (n - 1) * b / 3) + n * gap;
        }
    };

    void build(int output);
    void applyFonts();
    void showSwitch(int output);
    void refresh(int output, int gear);
    void gearChosen(int output, const QString &name);
    void storeOutput(ParameterSet &d, int output) const;
    void showChannels(const QByteArray &data);
    Geometry geometry() const;
    void layoutChildren();
    void paintPicture(QPainter &p);

    Output m_out[2];
    AncestorsLook m_ground{this};
    StaticLayer m_picture;
    HostedBars m_hosted{this, m_picture};
};
