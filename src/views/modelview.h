// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "channeldecoder.h"
#include "link/codeid.h"
#include "widgets/hostedbars.h"
#include "widgets/hostedpart.h"
#include "widgets/sbuschannel.h"
#include "widgets/staticlayer.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QVector>
#include <QWidget>

class CtlButton;
class Dial;
class QPainter;
class QPushButton;
class Rocker;
class RotaryKnob;
class Switch;

// The picture of the connected handset: the base every model view derives from. It owns the
// frame every model shares (top strip, calibration and channel-configuration buttons, two
// columns of 16 channel bars), the calibration state and the stream decoding; a model adds
// its controls, its header layout and the middle of the picture.
class ModelView : public QWidget, public Backdrop, public BarHost, public PartHost
{
    Q_OBJECT
public:
    // Sizes of one paint, from the current view size.
    struct Units
    {
        int W = 0;
        int H = 0;
        int u = 0;  // H / 20
        int c = 0;  // (W - 50) / 4, the width of a channel column
        int q = 0;  // c / 4
        int bh = 0; // button height, 3u / 2
    };
    static Units unitsFor(const QSize &size);

    bool isCalibrating() const { return m_calibrating; }
    // Where the calibration button was last laid out; its double-click reveals the button.
    QRect hotRect() const { return m_hotRect; }
    int headerSize() const { return m_layout.size; }
    const HeaderLayout &headerLayout() const { return m_layout; }
    QString calibrationMessage() const { return m_calibrationMessage; }

    // Whether the channel-configuration button may leave the view: false while
    // whoever shows the hub has none to show yet (a click then does nothing).
    void setHubReady(bool ready) { m_hubReady = ready; }
    bool isHubReady() const { return m_hubReady; }

    QPushButton *calibrationButton() const { return m_calibrationButton; }
    QPushButton *configButton() const { return m_configButton; }
    // output 0 (SBUS 1) or 1 (SBUS 2), channel 0..15
    SbusChannel *bar(int output, int channel) const;

    const QVector<Rocker *> &sticks() const { return m_sticks; }
    const QVector<RotaryKnob *> &knobs() const { return m_knobs; }
    const QVector<Dial *> &wheels() const { return m_wheels; }
    const QVector<Switch *> &switches() const { return m_switches; }
    const QVector<CtlButton *> &buttons() const { return m_buttons; }

    quint64 backdropVersion(const QRect &area) const override;
    void drawBackdrop(QPainter &painter, const QRect &area) const override;
    // The 32 bars are drawn by the view, in its own paint.
    void barChanged(SbusChannel *bar, const QRect &area) override;
    void barRestyled(SbusChannel *bar) override;
    // PartHost: the sticks, knobs, wheels, switches and buttons are painted in the
    // view's own paint, one paint per frame for the whole picture.
    void partChanged(HostedPart *part, const QRegion &area) override;
    // Tests: false hands the controls back to Qt (each paints itself again).
    void setPartsHosted(bool hosted);

signals:
    void signal_startupCalibration();
    void signal_finishCalibration();
    void signal_closeEvent();
    // The channel-configuration button: the view has hidden itself for the hub.
    void signal_showHub();

public slots:
    virtual void slot_information(CodeID code, QByteArray data);
    void on_channelCalibration_clicked();
    void on_channelConfig_clicked();

protected:
    ModelView(const HeaderLayout &layout, const QString &calibrationMessage, QWidget *parent);

    // Moves the model's controls for this size and draws their captions; the painter is set
    // to the caption pen and the reduced font.
    virtual void layoutMiddle(QPainter &p, const Units &units) = 0;
    // The model's own lights, in the order of its layout's indicators.
    virtual void applyIndicators(const QVector<bool> &lit);

    Rocker *addStick(const QString &name, bool twist = false);
    RotaryKnob *addKnob(const QString &name);
    Dial *addWheel(const QString &name, int direction);
    Switch *addSwitch(const QString &name, bool vertical);
    CtlButton *addButton(const QString &name);

    // The font of the channel rows and captions: the view's font 2 points smaller.
    QFont reducedFont(int points = 2) const;
    // Reduced fonts also go to widgets a model adds beyond the common kinds.
    void takeReducedFont(QWidget *w) { m_reducedFontWidgets.append(w); }
    // Paints part in the view's own paint from now on.
    void hostPart(HostedPart *part);

    static void caption(QPainter &p, const QRect &r, const QString &text, int align);
    // The stop light picture, lit or grey, scaled into r.
    static void paintStopLight(QPainter &p, const QRect &r, bool lit);
    // A stick's captions: the first bottom-centred in the row above it, the second beside
    // it on the inner side (right of a left stick, left of a right stick).
    static void stickCaptions(QPainter &p, const QRect &stick, int u, const QString &above,
                              const QString &beside, bool leftStick, int aboveShift = 0);
    // The two main sticks every model has, side squares of side at height y: the
    // left one at c + 5, the right one ending at 3c + 55, captioned T1/T2 and T3/T4
    // (the upper captions may differ).
    void placeMainSticks(QPainter &p, const Units &units, int y, int side,
                         const QString &leftAbove = QStringLiteral("T1"),
                         const QString &rightAbove = QStringLiteral("T3"), int aboveShift = 0);

    // The view's picture is kept between paints (the controls repaint on their own);
    // a model calls this when something it draws itself has changed.
    void invalidatePicture();
    // Only area (a light, say) changed: just that part is drawn again.
    void invalidatePicture(const QRect &area);

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyFrame(const ChannelFrame &frame);
    void setCalibrating(bool on);
    // Painting (modelviewpaint.cpp).
    void setUpPicture();
    void paintFrame(QPainter &p, const Units &units);
    void paintPicture(QPainter &p);
    void preparePicture();

    HeaderLayout m_layout;
    QString m_calibrationMessage;
    bool m_calibrating = false;
    bool m_hubReady = true;
    bool m_calibrationLookBold = false;
    bool m_paintingPicture = false;
    QRect m_hotRect;
    QFont m_appliedReducedFont;

    QPushButton *m_calibrationButton = nullptr;
    QPushButton *m_configButton = nullptr;
    SbusChannel *m_bars[2][16] = {};
    QVector<Rocker *> m_sticks;
    QVector<RotaryKnob *> m_knobs;
    QVector<Dial *> m_wheels;
    QVector<Switch *> m_switches;
    QVector<CtlButton *> m_buttons;
    QVector<QWidget *> m_reducedFontWidgets;
    QVector<HostedPart *> m_parts; // drawn over the bars, in this order
    bool m_partsHosted = true;
    QRegion m_partsArea; // what the hosted controls cover, as last laid out
    StaticLayer m_picture;
    HostedBars m_hosted{this, m_picture}; // the 32 bars, over m_picture
    ChannelFrame m_frame;                 // decoded into again for every stream frame
    // Which parts of the picture changed when it was last rebuilt, in tiles, so a
    // light that comes on does not rebuild every control's layer.
    void noteChangedTiles();
    QVector<quint64> m_tileVersions;
    int m_tileColumns = 0;
};
