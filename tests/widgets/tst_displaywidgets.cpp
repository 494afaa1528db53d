// SPDX-License-Identifier: GPL-3.0-or-later
// The painted displays: property rules, repaint only on change, and a few decisive pixels
// of each picture.
#include "widgets/ctlbutton.h"
#include "widgets/dial.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/sbuschannel.h"
#include "widgets/steeringwheel.h"
#include "widgets/switch.h"

#include <QImage>
#include <QtMath>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {
// Fill colour for the picture before a widget paints, so a pixel that still has it was left
// unpainted. It differs from kAccent by 100 in green and 179 in blue, more than the widest
// tolerance used here (40), so the two are not mistaken for each other.
const QColor kBackground(70, 70, 70);
const QColor kAccent(66, 170, 249);

// Builds a widget from the class name in a data row, so one test body can serve many classes
// through the property system. A class used in a table needs its own branch here: an unknown name
// gives a null pointer, and the test bodies use the result directly.
std::unique_ptr<QWidget> make(const QString &cls)
{
    if (cls == "Rocker") return std::make_unique<Rocker>(nullptr);
    if (cls == "Dial") return std::make_unique<Dial>(nullptr);
    if (cls == "RotaryKnob") return std::make_unique<RotaryKnob>(nullptr);
    if (cls == "Switch") return std::make_unique<Switch>(nullptr);
    // The second constructor argument changes the picture: steeringWheel() checks that 0 leaves
    // the centre unpainted and 1 paints it.
    if (cls == "SteeringWheel") return std::make_unique<SteeringWheel>(nullptr, 0);
    if (cls == "CtlButton") return std::make_unique<CtlButton>(nullptr);
    if (cls == "SbusChannel") return std::make_unique<SbusChannel>(nullptr);
    if (cls == "PhaseSwitch") return std::make_unique<PhaseSwitch>(nullptr);
    if (cls == "MSpinBox") return std::make_unique<MSpinBox>(nullptr);
    if (cls == "MCheckBox") return std::make_unique<MCheckBox>(nullptr);
    return nullptr;
}

// Writes preparatory properties. setProperty() returns false for a name the class does not
// declare, so a misspelt key fails here instead of quietly creating a dynamic property. QVERIFY2
// returns only from this helper; the failure is recorded, but the calling test continues.
void apply(QObject *o, const QVariantMap &props)
{
    // QVariantMap iterates in key order, not in the order written in the row, so setups must not
    // depend on one property being written before another.
    for (auto it = props.cbegin(); it != props.cend(); ++it)
        QVERIFY2(o->setProperty(qPrintable(it.key()), it.value()), qPrintable(it.key()));
}

// The widget's picture over the window background, as the views show it.
QImage render(QWidget &w, QSize size)
{
    // The size must be set before painting because the sample points in the tests are computed for
    // exact widget sizes. The image has the same size, so widget and image coordinates match one
    // to one.
    w.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Filling it gives the "nothing painted here" checks a
    // known colour to find.
    image.fill(kBackground);
    // DrawChildren alone leaves out DrawWindowBackground, which is on by default. With it, the
    // widget's palette background would cover the fill and the kBackground checks would no longer
    // hold.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Compares each channel separately, with the limit included, and ignores alpha. The tolerance
// absorbs small blending differences at antialiased edges; a difference of 13 in a single channel
// is already a mismatch by default.
bool near(const QColor &a, const QColor &b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Takes fractional coordinates from the trigonometric samplers and rounds them to the nearest
// pixel. Truncating instead would shift samples towards the upper left.
QColor at(const QImage &image, double x, double y)
{
    return image.pixelColor(qRound(x), qRound(y));
}

// Counts paint events of the widget it is installed on. Tests set count back to 0 once the first
// paints are over, so what remains is the reaction to a single action.
class PaintCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) ++count;
        // Returning false passes the event on, so the widget still paints normally while it is
        // being counted.
        return false;
    }
};
} // namespace

// Qt Test runs the private slots in declaration order and calls a slot named like a test plus
// _data first to fill its table. The body then runs once per row, and each run builds its own
// widget, so no state passes between rows.
class TestDisplayWidgets : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void writeRules_data();
    void writeRules();
    void repaintOnlyOnChange_data();
    void repaintOnlyOnChange();
    void steeringFlagsDoNotRepaint();

    void rockerBall_data();
    void rockerBall();
    void rockerTwist_data();
    void rockerTwist();
    void dialPointer_data();
    void dialPointer();
    void knobPointer_data();
    void knobPointer();
    void switchLitBlock_data();
    void switchLitBlock();
    void steeringWheel();
    void ctlButtonFill_data();
    void ctlButtonFill();
    void sbusFill_data();
    void sbusFill();
    void sbusHoldMarker();
    void phaseSwitchLitHalf();
    void phaseSwitchClick_data();
    void phaseSwitchClick();
};

// Rows name a class, a property and its value straight after construction. Expected values travel
// as QVariant so that one column can hold numbers, flags, colours, brushes and points. Later
// tables rely on these defaults: a "same value" repaint row writes the default again.
void TestDisplayWidgets::defaults_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("prop");
    QTest::addColumn<QVariant>("expected");
    const QColor grey(155, 155, 155);
    // rockerBall() depends on this radius: in a 100 x 100 widget the ball's travel is 50 - 8 = 42.
    QTest::newRow("Rocker radius") << "Rocker"
                                   << "m_radius" << QVariant(8);
    QTest::newRow("Rocker z axis") << "Rocker"
                                   << "m_is_z_axis" << QVariant(false);
    QTest::newRow("Rocker pen") << "Rocker"
                                << "penColor" << QVariant(grey);
    QTest::newRow("Rocker brush") << "Rocker"
                                  << "m_brush" << QVariant(QBrush(Qt::NoBrush));
    QTest::newRow("Rocker position") << "Rocker"
                                     << "m_position" << QVariant(QPoint(0, 0));
    QTest::newRow("Rocker twist") << "Rocker"
                                  << "m_z_axis_per" << QVariant(0.0);
    QTest::newRow("Dial pen") << "Dial"
                              << "penColor" << QVariant(grey);
    QTest::newRow("Dial brush") << "Dial"
                                << "m_brush" << QVariant(QBrush(kAccent));
    QTest::newRow("Dial direction") << "Dial"
                                    << "m_direction" << QVariant(0);
    QTest::newRow("Knob brush") << "RotaryKnob"
                                << "m_pointerBrush" << QVariant(QBrush(kAccent));
    // The start value is the middle of the accepted 0 to 2, so a refused write can be told from
    // one that falls back to 0.
    QTest::newRow("Switch index") << "Switch"
                                  << "m_index" << QVariant(1);
    QTest::newRow("Switch vertical") << "Switch"
                                     << "m_direction" << QVariant(true);
    QTest::newRow("Wheel pen") << "SteeringWheel"
                               << "PenColor" << QVariant(QColor(Qt::white));
    QTest::newRow("Button text") << "CtlButton"
                                 << "text" << QVariant(QStringLiteral("Fx"));
    QTest::newRow("Button state") << "CtlButton"
                                  << "m_state" << QVariant(1);
    QTest::newRow("Button pen") << "CtlButton"
                                << "PenColor" << QVariant(QColor(Qt::white));
    QTest::newRow("Bar pen") << "SbusChannel"
                             << "PenColor" << QVariant(grey);
    QTest::newRow("Bar index") << "SbusChannel"
                               << "m_index" << QVariant(0);
    // The hold marker is off at first, which lets sbusHoldMarker() check that setting a hold value
    // alone draws nothing.
    QTest::newRow("Bar hold off") << "SbusChannel"
                                  << "m_throttleEnable" << QVariant(false);
    QTest::newRow("Phase index") << "PhaseSwitch"
                                 << "m_index" << QVariant(0);
    QTest::newRow("Phase normal") << "PhaseSwitch"
                                  << "m_positive" << QVariant(QString::fromUtf8("正"));
    QTest::newRow("Phase reverse") << "PhaseSwitch"
                                   << "m_negative" << QVariant(QString::fromUtf8("负"));
    QTest::newRow("Spin pen") << "MSpinBox"
                              << "PenColor" << QVariant(kAccent);
    QTest::newRow("Spin brush") << "MSpinBox"
                                << "m_brush" << QVariant(QBrush(QColor(150, 150, 150)));
    QTest::newRow("Spin max") << "MSpinBox"
                              << "m_maxValue" << QVariant(150.0);
    QTest::newRow("Spin buttons") << "MSpinBox"
                                  << "m_buttonState" << QVariant(true);
    QTest::newRow("Check pen") << "MCheckBox"
                               << "PenColor" << QVariant(kAccent);
    QTest::newRow("Check enable") << "MCheckBox"
                                  << "m_checkEnable" << QVariant(false);
}

void TestDisplayWidgets::defaults()
{
    QFETCH(QString, cls);
    QFETCH(QString, prop);
    QFETCH(QVariant, expected);
    auto w = make(cls);
    const QVariant value = w->property(qPrintable(prop));
    // Reading an undeclared property gives an invalid QVariant. Checking that first separates a
    // missing property from a wrong default in the failure message.
    QVERIFY2(value.isValid(), "property not registered");
    QCOMPARE(value, expected);
}

// Each row applies setup, writes value to prop and compares the result with expected. An empty
// readProp means the written property is read back; a name there checks the effect on another
// property. Setups often store a value other than the default so that ignoring, clamping and
// resetting give different results.
void TestDisplayWidgets::writeRules_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QVariantMap>("setup");
    QTest::addColumn<QString>("prop");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("readProp");
    QTest::addColumn<QVariant>("expected");
    const QVariantMap none;
    // NaN compares false with every bound, so a check of the form "less than -1 or greater than 1"
    // would let it through. The twist row below requires the old value to stay.
    const double nan = std::numeric_limits<double>::quiet_NaN();

    QTest::newRow("rocker clamps to the square")
        << "Rocker" << none << "m_position" << QVariant(QPoint(45, -45)) << ""
        << QVariant(QPoint(30, -30));
    // Each axis is limited by itself: x goes from -31 to -30 while y stays 12. Scaling the whole
    // vector back into range would change y too.
    QTest::newRow("rocker clamps each axis")
        << "Rocker" << none << "m_position" << QVariant(QPoint(-31, 12)) << ""
        << QVariant(QPoint(-30, 12));
    // Twist is refused outside -1 to 1, not clamped: with 0.5 stored first, clamping would give
    // 1.0 and a reset 0.0.
    QTest::newRow("twist above 1 ignored")
        << "Rocker" << QVariantMap{{"m_z_axis_per", 0.5}} << "m_z_axis_per" << QVariant(1.5) << ""
        << QVariant(0.5);
    QTest::newRow("twist NaN ignored") << "Rocker" << QVariantMap{{"m_z_axis_per", 0.5}}
                                       << "m_z_axis_per" << QVariant(nan) << "" << QVariant(0.5);
    QTest::newRow("twist -1 taken")
        << "Rocker" << none << "m_z_axis_per" << QVariant(-1.0) << "" << QVariant(-1.0);
    // The direction selects the dial's range: 0 accepts -90 to 0 and 1 accepts 0 to 90. So 30
    // becomes 0 here, although direction 1 would keep it.
    QTest::newRow("dial 0 clamps positive")
        << "Dial" << none << "m_position" << QVariant(30) << "" << QVariant(0);
    QTest::newRow("dial 0 clamps at -90")
        << "Dial" << none << "m_position" << QVariant(-120) << "" << QVariant(-90);
    QTest::newRow("dial 1 clamps negative") << "Dial" << QVariantMap{{"m_direction", 1}}
                                            << "m_position" << QVariant(-10) << "" << QVariant(0);
    QTest::newRow("dial 1 clamps at 90") << "Dial" << QVariantMap{{"m_direction", 1}}
                                         << "m_position" << QVariant(91) << "" << QVariant(90);
    QTest::newRow("dial direction 2 ignored") << "Dial" << QVariantMap{{"m_direction", 1}}
                                              << "m_direction" << QVariant(2) << "" << QVariant(1);
    QTest::newRow("knob above 100")
        << "RotaryKnob" << none << "m_position" << QVariant(150) << "" << QVariant(100);
    QTest::newRow("knob below 0") << "RotaryKnob" << none << "m_position" << QVariant(-5) << ""
                                  << QVariant(0);
    // An index out of range is dropped and the old one stays. Clamping 3 would give 2, which
    // differs from the stored 0.
    QTest::newRow("switch 3 ignored")
        << "Switch" << QVariantMap{{"m_index", 0}} << "m_index" << QVariant(3) << "" << QVariant(0);
    QTest::newRow("switch -1 ignored")
        << "Switch" << none << "m_index" << QVariant(-1) << "" << QVariant(1);
    QTest::newRow("switch 2 taken")
        << "Switch" << none << "m_index" << QVariant(2) << "" << QVariant(2);
    // Bar values are clamped to -150 to 150, unlike the switch indexes, which are refused when out
    // of range.
    QTest::newRow("bar clamps 200")
        << "SbusChannel" << none << "m_val" << QVariant(200) << "" << QVariant(150);
    QTest::newRow("bar clamps -151")
        << "SbusChannel" << none << "m_val" << QVariant(-151) << "" << QVariant(-150);
    QTest::newRow("phase 2 ignored") << "PhaseSwitch" << QVariantMap{{"m_index", 1}} << "m_index"
                                     << QVariant(2) << "" << QVariant(1);
    QTest::newRow("phase 1 taken")
        << "PhaseSwitch" << none << "m_index" << QVariant(1) << "" << QVariant(1);
    // The state is stored without a range check. How a state is painted is a separate matter,
    // covered by ctlButtonFill().
    QTest::newRow("button state kept as given")
        << "CtlButton" << none << "m_state" << QVariant(7) << "" << QVariant(7);

    QTest::newRow("decimal 5 stores 2")
        << "MSpinBox" << none << "m_decimal" << QVariant(5) << "" << QVariant(2);
    // The setup stores 1 first, so clamping -1 to 0 can be told from ignoring the write.
    QTest::newRow("decimal -1 stores 0") << "MSpinBox" << QVariantMap{{"m_decimal", 1}}
                                         << "m_decimal" << QVariant(-1) << "" << QVariant(0);
    QTest::newRow("value clamps to max")
        << "MSpinBox" << none << "m_currentValue" << QVariant(999.0) << "" << QVariant(150.0);
    QTest::newRow("value clamps to min")
        << "MSpinBox" << none << "m_currentValue" << QVariant(-3.0) << "" << QVariant(0.0);
    // With the default of no decimals the value is rounded on writing, not just for display: 12.6
    // is stored as 13.
    QTest::newRow("value rounds to no decimals")
        << "MSpinBox" << none << "m_currentValue" << QVariant(12.6) << "" << QVariant(13.0);
    QTest::newRow("value rounds to one decimal")
        << "MSpinBox" << QVariantMap{{"m_decimal", 1}} << "m_currentValue" << QVariant(12.36) << ""
        << QVariant(12.4);
    // The lower minimum is needed because the default one would clamp the value to 0. The row also
    // guards rounding below zero: adding 0.5 to -123 and truncating would give -122, that is
    // -12.2.
    QTest::newRow("value keeps a negative decimal")
        << "MSpinBox" << QVariantMap{{"m_decimal", 1}, {"m_minValue", -125.0}} << "m_currentValue"
        << QVariant(-12.3) << "" << QVariant(-12.3);
    // Limits are applied when the value is written, not when a limit changes: 100 stays stored
    // under a new maximum of 50. Here the limit is written and the value read back through
    // readProp.
    QTest::newRow("new max does not re-clamp")
        << "MSpinBox" << QVariantMap{{"m_currentValue", 100.0}} << "m_maxValue" << QVariant(50.0)
        << "m_currentValue" << QVariant(100.0);
    QTest::newRow("new min does not re-clamp")
        << "MSpinBox" << QVariantMap{{"m_currentValue", 10.0}} << "m_minValue" << QVariant(20.0)
        << "m_currentValue" << QVariant(10.0);
}

void TestDisplayWidgets::writeRules()
{
    QFETCH(QString, cls);
    QFETCH(QVariantMap, setup);
    QFETCH(QString, prop);
    QFETCH(QVariant, value);
    QFETCH(QString, readProp);
    QFETCH(QVariant, expected);
    auto w = make(cls);
    apply(w.get(), setup);
    // This confirms that the property exists and takes the type. It is true even when the setter
    // ignores the value, so the rule itself is judged from the read-back below.
    QVERIFY(w->setProperty(qPrintable(prop), value));
    const QVariant stored = w->property(qPrintable(readProp.isEmpty() ? prop : readProp));
    // QCOMPARE on two doubles allows a relative error, so the numbers are compared with ==
    // instead. A failure prints 17 significant digits, enough to tell any two different doubles
    // apart.
    if (expected.userType() == QMetaType::Double) // exact: no float drift is accepted either
        QVERIFY2(stored.toDouble() == expected.toDouble(),
                 qPrintable(QString::number(stored.toDouble(), 'g', 17)));
    else
        QCOMPARE(stored, expected);
}

// A row with paints false writes either the value already held or one the setter refuses. The rows
// have no setup, so "same" always means the same as after construction: changing a default in a
// widget means changing its row here.
void TestDisplayWidgets::repaintOnlyOnChange_data()
{
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("prop");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("paints");
    QTest::newRow("switch same index") << "Switch"
                                       << "m_index" << QVariant(1) << false;
    QTest::newRow("switch refused index") << "Switch"
                                          << "m_index" << QVariant(3) << false;
    QTest::newRow("switch new index") << "Switch"
                                      << "m_index" << QVariant(2) << true;
    QTest::newRow("rocker same radius") << "Rocker"
                                        << "m_radius" << QVariant(8) << false;
    QTest::newRow("rocker same colour") << "Rocker"
                                        << "penColor" << QVariant(QColor(155, 155, 155)) << false;
    QTest::newRow("rocker new colour") << "Rocker"
                                       << "penColor" << QVariant(QColor(Qt::red)) << true;
    // Moving parts repaint only when they move: the stream repeats most values.
    QTest::newRow("rocker same position") << "Rocker"
                                          << "m_position" << QVariant(QPoint(0, 0)) << false;
    // The point lies well inside the allowed square, so clamping plays no part and the move alone
    // causes the paint.
    QTest::newRow("rocker new position") << "Rocker"
                                         << "m_position" << QVariant(QPoint(5, -5)) << true;
    QTest::newRow("rocker refused twist") << "Rocker"
                                          << "m_z_axis_per" << QVariant(1.5) << false;
    QTest::newRow("dial same position") << "Dial" << "m_position" << QVariant(0) << false;
    QTest::newRow("dial new position") << "Dial" << "m_position" << QVariant(-10) << true;
    QTest::newRow("dial refused direction") << "Dial"
                                            << "m_direction" << QVariant(2) << false;
    QTest::newRow("knob same position") << "RotaryKnob" << "m_position" << QVariant(0) << false;
    QTest::newRow("knob new position") << "RotaryKnob" << "m_position" << QVariant(30) << true;
    QTest::newRow("bar same value") << "SbusChannel" << "m_val" << QVariant(0) << false;
    QTest::newRow("bar new value") << "SbusChannel" << "m_val" << QVariant(12) << true;
    QTest::newRow("bar same hold") << "SbusChannel"
                                   << "m_hold" << QVariant(0) << false;
    QTest::newRow("button same text") << "CtlButton"
                                      << "text" << QVariant(QStringLiteral("Fx")) << false;
    QTest::newRow("button new text") << "CtlButton"
                                     << "text" << QVariant(QStringLiteral("F1")) << true;
    QTest::newRow("phase same index") << "PhaseSwitch"
                                      << "m_index" << QVariant(0) << false;
    QTest::newRow("phase new index") << "PhaseSwitch"
                                     << "m_index" << QVariant(1) << true;
    // The exception in this table: writing the spin box value repaints even when it is still 0.
    QTest::newRow("spin value always") << "MSpinBox"
                                       << "m_currentValue" << QVariant(0.0) << true;
    QTest::newRow("spin same decimal") << "MSpinBox"
                                       << "m_decimal" << QVariant(0) << false;
    QTest::newRow("check same state") << "MCheckBox"
                                      << "m_checked" << QVariant(false) << false;
    QTest::newRow("check new state") << "MCheckBox"
                                     << "m_checked" << QVariant(true) << true;
}

void TestDisplayWidgets::repaintOnlyOnChange()
{
    QFETCH(QString, cls);
    QFETCH(QString, prop);
    QFETCH(QVariant, value);
    QFETCH(bool, paints);
    auto w = make(cls);
    // The widget needs a real size, because an empty one gets no paint events and the counts would
    // say nothing.
    w->resize(120, 60);
    PaintCounter counter;
    // Installed before show() so that the first paint is seen. The wait below needs that count to
    // know when start-up painting has happened.
    w->installEventFilter(&counter);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTRY_VERIFY(counter.count > 0);
    // Works off events left over from showing the window before the counter is cleared. Otherwise
    // a late start-up paint would look like a reaction to the property write.
    QCoreApplication::processEvents();
    counter.count = 0;

    w->setProperty(qPrintable(prop), value);
    if (paints) {
        // The paint arrives through the event loop, so the count is polled. Several update() calls
        // made before the next paint merge into one event, which is why exactly 1 is expected.
        QTRY_COMPARE(counter.count, 1);
    } else {
        // An update() would have been delivered by these passes (the rows that paint use
        // the same path).
        QCoreApplication::sendPostedEvents();
        // A single pass may only turn the posted request into further events, so the loop is run
        // again before the count is taken as final.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(counter.count, 0);
    }
}

// Setting direction flags stores them without asking for a repaint, so a caller has to trigger
// painting itself. The flags are read back at the end, since a setter that did nothing would also
// leave the count at 0.
void TestDisplayWidgets::steeringFlagsDoNotRepaint()
{
    SteeringWheel w(nullptr, 1);
    w.resize(100, 100);
    PaintCounter counter;
    w.installEventFilter(&counter);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(counter.count > 0);
    QCoreApplication::processEvents();
    counter.count = 0;
    // Indexes 0 to 4 are the valid flags, and each one changes from its start value or stays set
    // without causing a paint.
    for (int i = 0; i < 5; ++i)
        w.setDirectionFlag(i, true);
    w.setDirectionFlag(5, true); // out of range: ignored, no crash
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(counter.count, 0);
    // Flag 4, the last valid one, was really stored, while reading the out-of-range index 5 gives
    // false.
    QVERIFY(w.directionFlag(4));
    QVERIFY(!w.directionFlag(5));
}

// Positions of -30 to 30 map onto the travel: x = 50 + 42 * px / 30 and y = 50 - 42 * py / 30. For
// (15, 15) that is 50 + 21 = 71 and 50 - 21 = 29. The first row is clamped to (30, -30) before
// this mapping and so lands on (92, 92).
void TestDisplayWidgets::rockerBall_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QPoint>("centre");
    // 100 x 100: r = 50, ball radius 8, travel R = 42; positive y points up.
    QTest::newRow("clamped to lower right") << QPoint(45, -45) << QPoint(92, 92);
    QTest::newRow("full up") << QPoint(0, 30) << QPoint(50, 8);
    QTest::newRow("full left") << QPoint(-30, 0) << QPoint(8, 50);
    QTest::newRow("half up right") << QPoint(15, 15) << QPoint(71, 29);
}

void TestDisplayWidgets::rockerBall()
{
    QFETCH(QPoint, position);
    QFETCH(QPoint, centre);
    Rocker w(nullptr);
    w.setPosition(position);
    const QImage image = render(w, QSize(100, 100));
    QVERIFY(near(image.pixelColor(centre), kAccent));
    // The mirror point must not hold the ball.
    QVERIFY(!near(image.pixelColor(100 - centre.x(), 100 - centre.y()), kAccent));
}

void TestDisplayWidgets::rockerTwist_data()
{
    QTest::addColumn<double>("twist");
    QTest::addColumn<bool>("leftLit");
    QTest::addColumn<bool>("rightLit");
    QTest::newRow("negative: counter-clockwise from twelve") << -1.0 << true << false;
    QTest::newRow("positive: clockwise from twelve") << 1.0 << false << true;
    QTest::newRow("none") << 0.0 << false << false;
}

void TestDisplayWidgets::rockerTwist()
{
    QFETCH(double, twist);
    QFETCH(bool, leftLit);
    QFETCH(bool, rightLit);
    Rocker w(nullptr);
    // The twist ring is off by default, so without this call the lit rows would find nothing.
    w.setIsZAxis(true);
    w.setZAxisPer(twist);
    // 200 x 200: travel R = 92, the ring lies between 76 and 92; sample between two ticks.
    const QImage image = render(w, QSize(200, 200));
    // Angles run counter-clockwise from three o'clock. Image y grows downwards, hence the minus
    // before the sine. Radius 84 is the middle of the ring from 76 to 92.
    auto sample = [&](double degrees) {
        const double t = qDegreesToRadians(degrees);
        return at(image, 100 + 84 * std::cos(t), 100 - 84 * std::sin(t));
    };
    // The two angles lie 20.25 degrees either side of twelve o'clock, giving the pixels (71, 21)
    // and (129, 21). Checking both shows that the sign of the twist picks the side and that the
    // other side stays dark.
    QCOMPARE(near(sample(110.25), kAccent), leftLit);
    QCOMPARE(near(sample(69.75), kAccent), rightLit);
}

// The pointer angle is 90 minus the position, so -90 gives 180 and +90 gives 0.
void TestDisplayWidgets::dialPointer_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("degrees");
    QTest::newRow("0 points up") << 0 << 0 << 90.0;
    QTest::newRow("-90 points to nine o'clock") << 0 << -90 << 180.0;
    QTest::newRow("+90 points to three o'clock") << 1 << 90 << 0.0;
}

void TestDisplayWidgets::dialPointer()
{
    QFETCH(int, direction);
    QFETCH(int, position);
    QFETCH(double, degrees);
    Dial w(nullptr);
    // The direction must come before the position because it decides the clamping range: under the
    // default direction 0, a position of 90 would be stored as 0.
    w.setDirection(direction);
    w.setPosition(position);
    const QImage image = render(w, QSize(100, 100));
    auto sample = [&](double d) {
        const double t = qDegreesToRadians(d);
        return at(image, 50 + 30 * std::cos(t), 50 - 30 * std::sin(t));
    };
    QVERIFY(near(sample(degrees), kAccent));
    // The opposite side must be dark, so the pointer reaches out from the middle one way only and
    // is not a line across the dial.
    QVERIFY(!near(sample(degrees + 180), kAccent));
}

void TestDisplayWidgets::knobPointer_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("degrees");
    // The scale runs from 225 degrees (lower left) over the top mark (90) to
    // -45 degrees (lower right); the pointer sweeps it clockwise.
    QTest::newRow("0 at the scale's left end") << 0 << 225.0;
    QTest::newRow("25 at 158 degrees") << 25 << 158.0;
    QTest::newRow("50 on the top mark") << 50 << 90.0;
    QTest::newRow("75 at 23 degrees") << 75 << 23.0;
    QTest::newRow("100 at the scale's right end") << 100 << -45.0;
    QTest::newRow("150 clamps to 100") << 150 << -45.0;
}

void TestDisplayWidgets::knobPointer()
{
    QFETCH(int, position);
    QFETCH(double, degrees);
    RotaryKnob w(nullptr);
    w.setPosition(position);
    const QImage image = render(w, QSize(100, 100));
    auto sample = [&](double d) {
        const double t = qDegreesToRadians(d);
        return at(image, 50 + 15 * std::cos(t), 50 - 15 * std::sin(t));
    };
    // The wider tolerance of 40 still separates the pointer from the background, which is 100 away
    // in green. The same tolerance is used for the dark samples below, which makes those checks
    // stricter.
    QVERIFY(near(sample(degrees), kAccent, 40));
    QVERIFY(!near(sample(degrees + 90), kAccent, 40));
    QVERIFY(!near(sample(degrees + 180), kAccent, 40));
}

// Produces six rows, from "vertical 0" to "horizontal 2", so every index is checked in both
// orientations.
void TestDisplayWidgets::switchLitBlock_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("index");
    for (bool vertical : {true, false})
        for (int i = 0; i < 3; ++i)
            QTest::addRow("%s %d", vertical ? "vertical" : "horizontal", i) << vertical << i;
}

void TestDisplayWidgets::switchLitBlock()
{
    QFETCH(bool, vertical);
    QFETCH(int, index);
    Switch w(nullptr);
    w.setDirection(vertical);
    w.setIndex(index);
    // The long side is three times the short one, which makes the blocks 30 x 30 with centres at
    // 15, 45 and 75 along it. Index 0 is the top block or the left one.
    const QImage image = render(w, vertical ? QSize(30, 90) : QSize(90, 30));
    for (int i = 0; i < 3; ++i) {
        const QPoint centre = vertical ? QPoint(15, 30 * i + 15) : QPoint(30 * i + 15, 15);
        // All three blocks are compared with the index, so the test fails if the right block is
        // dark or if another one is lit as well.
        QCOMPARE(near(image.pixelColor(centre), kAccent), i == index);
    }
}

// Sets one direction and the centre, then checks that only those parts light up. A second wheel
// built with 0 shows that the centre flag has no visible effect there.
void TestDisplayWidgets::steeringWheel()
{
    SteeringWheel w(nullptr, 1);
    w.setDirectionFlag(SteeringWheel::Left, true);
    w.setDirectionFlag(SteeringWheel::Centre, true);
    QImage image = render(w, QSize(100, 100));
    const QColor neutral(160, 160, 164);
    // 20 degrees past each direction, radius 38: inside the pie, clear of diagonals and
    // letters.
    auto sample = [&](double d) {
        const double t = qDegreesToRadians(d + 20);
        return at(image, 50 + 38 * std::cos(t), 50 - 38 * std::sin(t));
    };
    QVERIFY(near(sample(90), neutral));
    QVERIFY(near(sample(180), kAccent));
    QVERIFY(near(sample(270), neutral));
    QVERIFY(near(sample(0), neutral));
    // This point is 11 pixels left of the middle, inside the centre area and away from the ring
    // sampled above.
    QVERIFY(near(image.pixelColor(39, 50), kAccent));

    SteeringWheel plain(nullptr, 0);
    plain.setDirectionFlag(SteeringWheel::Centre, true);
    image = render(plain, QSize(100, 100));
    QVERIFY(near(image.pixelColor(39, 50), kBackground));
}

// Only states 1 and 2 have a fill. State 3 stands for values beyond them, which are stored but
// leave the background visible.
void TestDisplayWidgets::ctlButtonFill_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("0 unfilled") << 0 << kBackground;
    QTest::newRow("1 blue") << 1 << kAccent;
    QTest::newRow("2 green") << 2 << QColor(80, 255, 80);
    QTest::newRow("3 unfilled") << 3 << kBackground;
}

void TestDisplayWidgets::ctlButtonFill()
{
    QFETCH(int, state);
    QFETCH(QColor, fill);
    CtlButton w(nullptr);
    w.setState(state);
    const QImage image = render(w, QSize(80, 40));
    QVERIFY(near(image.pixelColor(13, 20), fill));
}

void TestDisplayWidgets::sbusFill_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("val");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("lit");
    // Horizontal 362 x 50: bar 300 wide from x = 1, half 150, fill from x = 151, full
    // length 149. Vertical 30 x 202: half 100, fill from y = 101, full length 99.
    QTest::newRow("h +150 right end") << 0 << 150 << QPoint(298, 25) << true;
    QTest::newRow("h +150 not left") << 0 << 150 << QPoint(20, 25) << false;
    QTest::newRow("h 200 clamps, stops at the bar end") << 0 << 200 << QPoint(301, 25) << false;
    QTest::newRow("h -150 left end") << 0 << -150 << QPoint(4, 25) << true;
    QTest::newRow("h -150 not right") << 0 << -150 << QPoint(290, 25) << false;
    QTest::newRow("h +75 length 74 inside") << 0 << 75 << QPoint(222, 25) << true;
    QTest::newRow("h +75 length 74 beyond") << 0 << 75 << QPoint(228, 25) << false;
    QTest::newRow("h 0 no fill right") << 0 << 0 << QPoint(155, 25) << false;
    QTest::newRow("h 0 no fill left") << 0 << 0 << QPoint(145, 25) << false;
    QTest::newRow("h fill inset from the frame") << 0 << 150 << QPoint(200, 10) << false;
    QTest::newRow("v +150 up") << 1 << 150 << QPoint(15, 10) << true;
    QTest::newRow("v +150 not down") << 1 << 150 << QPoint(15, 190) << false;
    QTest::newRow("v -150 down") << 1 << -150 << QPoint(15, 190) << true;
    QTest::newRow("v 0 no fill") << 1 << 0 << QPoint(15, 96) << false;
}

void TestDisplayWidgets::sbusFill()
{
    QFETCH(int, index);
    QFETCH(int, val);
    QFETCH(QPoint, point);
    QFETCH(bool, lit);
    SbusChannel w(nullptr);
    w.setIndex(index);
    w.setVal(val);
    // The index selects the layout, 0 horizontal and 1 vertical, so the widget size must match it
    // for the sample points to be right.
    const QImage image = render(w, index == 0 ? QSize(362, 50) : QSize(30, 202));
    QCOMPARE(near(image.pixelColor(point), kAccent), lit);
}

void TestDisplayWidgets::sbusHoldMarker()
{
    // 362 x 50, m = 10: hold -50 puts the arrow tip at x = 101, y = 40, base on y = 50.
    SbusChannel w(nullptr);
    // The horizontal bar has 300 pixels for 300 units, so a hold of -50 lies 50 pixels left of the
    // middle: 151 - 50 = 101. It is not drawn until the marker is enabled below.
    w.setHold(-50);
    QImage image = render(w, QSize(362, 50));
    QVERIFY(near(image.pixelColor(101, 47), kBackground));
    w.setThrottleEnable(true);
    image = render(w, QSize(362, 50));
    // y = 47 lies between the tip at 40 and the base at 50, inside the arrow. The next check, 29
    // pixels to the right, shows that the grey is the marker and not a band along the bottom.
    QVERIFY(near(image.pixelColor(101, 47), QColor(155, 155, 155)));
    QVERIFY(near(image.pixelColor(130, 47), kBackground));

    // Hold values past the scale put the marker at its ends.
    for (const auto &c : {qMakePair(std::numeric_limits<int>::max(), 150), qMakePair(100000, 150),
                          qMakePair(std::numeric_limits<int>::min(), -150)}) {
        w.setHold(c.second);
        const QImage end = render(w, QSize(362, 50));
        w.setHold(c.first);
        // Whole pictures are compared, so the marker must match the one at the scale end in every
        // pixel, not just at one sample.
        QCOMPARE(render(w, QSize(362, 50)), end);
    }
}

// The lit half changes place and colour with the index: left in kAccent for 0, right in a darker
// blue for 1. That darker blue is 81 away from kAccent in green, so near() does not confuse the
// two. The sample points mirror each other, 9 and 91.
void TestDisplayWidgets::phaseSwitchLitHalf()
{
    // 100 x 32: the halves are (4, 4, 46, 24) and (50, 4, 46, 24); sample off the caption.
    PhaseSwitch w(nullptr);
    QImage image = render(w, QSize(100, 32));
    QVERIFY(near(image.pixelColor(9, 8), kAccent));
    QVERIFY(!near(image.pixelColor(91, 8), kAccent));
    w.setIndex(1);
    image = render(w, QSize(100, 32));
    QVERIFY(near(image.pixelColor(91, 8), QColor(37, 89, 134)));
    QVERIFY(!near(image.pixelColor(9, 8), kAccent));
}

// Only a click on the lit half changes the index; the other half keeps it. The point (1, 1) lies
// outside both halves, which start at x = 4 and y = 4.
void TestDisplayWidgets::phaseSwitchClick_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<int>("expected");
    QTest::newRow("lit left half flips to 1") << 0 << QPoint(20, 16) << 1;
    QTest::newRow("unlit right half keeps 0") << 0 << QPoint(80, 16) << 0;
    QTest::newRow("lit right half flips to 0") << 1 << QPoint(80, 16) << 0;
    QTest::newRow("unlit left half keeps 1") << 1 << QPoint(20, 16) << 1;
    QTest::newRow("outer rim changes nothing") << 1 << QPoint(1, 1) << 1;
}

void TestDisplayWidgets::phaseSwitchClick()
{
    QFETCH(int, initial);
    QFETCH(QPoint, click);
    QFETCH(int, expected);
    PhaseSwitch w(nullptr);
    // The click is given in widget coordinates and the halves follow from the size, so the size is
    // set first: x = 20 falls in the left half and x = 80 in the right.
    w.resize(100, 32);
    w.setIndex(initial);
    QTest::mouseClick(&w, Qt::LeftButton, {}, click);
    QCOMPARE(w.index(), expected);
    // After a click that ends in state 1 the picture must agree with the stored index, in the
    // colour phaseSwitchLitHalf() expects there.
    if (expected == 1) // the caption of state 1 sits in the right half
        QVERIFY(near(render(w, QSize(100, 32)).pixelColor(91, 8), QColor(37, 89, 134)));
}

// Supplies main() with the application object the widgets need and runs the test class. The class
// declares Q_OBJECT in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TestDisplayWidgets)
#include "tst_displaywidgets.moc"
