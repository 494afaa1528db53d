// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"
#include "pages/setpage.h"

#include <QRect>

class MSpinBox;
class PhaseSwitch;
class QComboBox;

/// The per-channel settings of the two SBUS outputs. One page serves both; the
/// widgets show one output's half of the parameter set at a time.
class SbusConfig : public SetPage
{
    Q_OBJECT
public:
    /// Works on data, which must outlive the page.
    explicit SbusConfig(ParameterSet &data, QWidget *parent = nullptr);

    /// Shows output 0 (SBUS1) or 1 (SBUS2).
    void showSbus(int output);
    int currentOutput() const { return m_output; }
    /// The highlighted row, or -1.
    int selectedRow() const { return m_selectedRow; }

    void showParameters() override { showSbus(m_output); }
    /// The output shown: SBUS1 or SBUS2.
    PageId pageId() const override { return m_output == 0 ? PageId::Sbus1 : PageId::Sbus2; }

    void storeShown(ParameterSet &set) override;

    /// The seven editors of one channel row (0 = CH01), for tests and help.
    PhaseSwitch *phaseSwitch(int channel) const { return m_rows[channel].phase; }
    MSpinBox *fineTuningBox(int channel) const { return m_rows[channel].fineTuning; }
    MSpinBox *leftTravelBox(int channel) const { return m_rows[channel].leftTrip; }
    MSpinBox *rightTravelBox(int channel) const { return m_rows[channel].rightTrip; }
    MSpinBox *failsafeBox(int channel) const { return m_rows[channel].failsafe; }
    QComboBox *mappingCombo(int channel) const { return m_rows[channel].map; }
    MSpinBox *noneValueBox(int channel) const { return m_rows[channel].noneValue; }
    /// Where a channel row lies (for clicks), as last laid out.
    QRect rowRect(int channel) const { return m_rowRects[channel]; }

public slots:
    void slot_information(CodeID code, QByteArray data) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Row
    {
        PhaseSwitch *phase = nullptr;
        MSpinBox *fineTuning = nullptr;
        MSpinBox *leftTrip = nullptr;
        MSpinBox *rightTrip = nullptr;
        MSpinBox *failsafe = nullptr;
        QComboBox *map = nullptr;
        MSpinBox *noneValue = nullptr;
    };
    struct Geometry
    {
        int h = 0; ///< row height
        int w = 0; ///< column unit
        int left[6] = {};
        int width[6] = {};
    };

    void build();
    void nameControls();
    void applyFonts();
    void loadWidgets();
    void updateNoneBox(int channel);
    Geometry geometry() const;
    void layoutChildren();

    Row m_rows[16];
    QRect m_rowRects[16];
    int m_output = 0;
    int m_selectedRow = -1;
};
