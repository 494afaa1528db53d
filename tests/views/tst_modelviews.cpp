// SPDX-License-Identifier: GPL-3.0-or-later
// The seven model views: what each takes from the channel-data stream, calibration, the
// hidden calibration button, the channel-configuration button and paint coalescing.

#include "link/dispatcher.h"
#include "link/frame.h"
#include "views/cedarinterface.h"
#include "views/mapleinterface.h"
#include "views/modelview.h"
#include "views/modelviewaccessible.h"
#include "views/modelviewfactory.h"
#include "views/rowaninterface.h"
#include "widgets/ctlbutton.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/sbuschannel.h"
#include "widgets/steeringwheel.h"
#include "widgets/switch.h"

#include <QAccessible>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {
// Header sizes and mask words per model, as the handsets send them.
const int HeaderSize[7] = {30, 14, 30, 24, 18, 30, 30};
// Byte offsets of the 16-bit button masks, indexed by model number like HeaderSize. The last mask
// fills the final two header bytes, for example 28 in a header of 30; model 3 has a second mask
// just before it, at 20.
const QList<int> MaskOffsets[7] = {{28}, {12}, {28}, {20, 22}, {16}, {28}, {28}};

// Writes one 16-bit word with the low byte first, so 1200 (0x04B0) is stored as B0 04. The caller
// must keep offset + 1 inside the array.
void put(QByteArray &a, int offset, quint16 v)
{
    a[offset] = char(v & 0xFF);
    a[offset + 1] = char(v >> 8);
}

// Every value at the centre, every mask bit set (nothing lit).
QByteArray neutralPayload(int model)
{
    // The 64 bytes after the header are two SBUS outputs of 16 channels with two bytes each.
    QByteArray a(HeaderSize[model] + 64, '\0');
    for (int off = 0; off < a.size(); off += 2)
        put(a, off, 600);
    // This has to follow the loop above, which also wrote 600 into the mask words. 600 is 0x0258,
    // and its many clear bits would read as pressed buttons.
    for (int off : MaskOffsets[model])
        put(a, off, 0xFFFF);
    return a;
}

// Fills every whole word with the same value, masks included. With an odd size the last byte stays
// zero, because off + 1 must remain inside the array; the short-frame tests use sizes such as 93.
QByteArray filled(int size, quint16 v)
{
    QByteArray a(size, '\0');
    for (int off = 0; off + 1 < size; off += 2)
        put(a, off, v);
    return a;
}

// WCAG contrast between the text colour and the mean of the button's other pixels.
double contrastWithFace(const QImage &img, const QColor &text)
{
    // Expects channels from 0 to 255 and turns each one to linear light before weighting it,
    // because contrast is defined on linear values.
    auto luminance = [](double r, double g, double b) {
        auto lin = [](double c) {
            c /= 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
    };
    double r = 0, g = 0, b = 0;
    int n = 0;
    // Inside the border, away from the rounded corners.
    for (int y = 4; y < img.height() - 4; ++y)
        for (int x = 4; x < img.width() - 4; ++x) {
            // A pixel counts as text when its three channel differences add up to less than 120.
            // With black text a grey of 30 gives 90 and is skipped, while a face of 230 gives 690
            // and goes into the mean.
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - text.red()) + std::abs(c.green() - text.green()) +
                    std::abs(c.blue() - text.blue()) <
                120)
                continue; // text and its antialiased edge
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    // No face pixel was left, either because the image is tiny or because the face has nearly the
    // colour of the text. The result 0 then fails the callers' check for at least 3.0 and avoids a
    // division by zero.
    if (n == 0) return 0;
    const double face = luminance(r / n, g / n, b / n);
    const double ink = luminance(text.red(), text.green(), text.blue());
    // The lighter of the two goes on top, so the ratio is at least 1 whichever of text and face is
    // brighter. Black on white gives 1.05 / 0.05 = 21.
    return (std::max(face, ink) + 0.05) / (std::min(face, ink) + 0.05);
}

// The view has no parent, so the returned pointer owns it. It is null for an index the factory
// refuses, which factory() checks with -1 and 7; the other tests pass 0 to 6 and use the result
// directly.
std::unique_ptr<ModelView> makeView(int model)
{
    return std::unique_ptr<ModelView>(createModelView(model, nullptr));
}

// Counts the paint events sent to the objects it is installed on. streamCoalescesIntoOnePaint()
// uses one counter per widget to tell who really painted.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        // Returning false lets the event go on to the widget, so counting does not suppress the
        // painting that is being measured.
        return false;
    }
};

// Replies as they come off the wire: parser, dispatch, view.
struct Wire
{
    FrameParser parser;
    Dispatcher dispatcher;

    // All objects live in the test's thread, so this default connection is direct and the view's
    // slot runs during the dispatch. Checks placed straight after feed() rely on that.
    explicit Wire(ModelView *view)
    {
        QObject::connect(&dispatcher, &Dispatcher::information, view, &ModelView::slot_information);
    }
    void feed(const QByteArray &bytes)
    {
        // The loop takes out every complete frame the parser can give, so one call may carry
        // several replies.
        parser.append(bytes);
        Frame f;
        while (parser.next(f))
            dispatcher.dispatch(f);
    }
};

// Counts pixels whose red exceeds both green and blue by more than 80, which leaves out white and
// grey. QRect::right() and bottom() are the last coordinates inside the rectangle, hence the <= in
// the loops. The rectangle is in image pixels, so view coordinates fit when the device pixel ratio
// is 1.
int redPixels(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > c.green() + 80 && c.red() > c.blue() + 80) ++n;
        }
    return n;
}

// Only exact white counts. Antialiased glyph edges are missed, so callers ask for a modest number
// of pixels and not for the full area of the text.
int whitePixels(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) == QColor(Qt::white)) ++n;
    return n;
}
} // namespace

// Each test builds its own views, so none depends on what an earlier one left behind. Where a slot
// has a partner ending in _data, QtTest runs the partner first and then the slot once per row.
// Most tests call slot_information() directly; calibrationStateMachine() goes through Wire to
// cover parsing and dispatch as well.
class TestModelViews : public QObject
{
    Q_OBJECT
private slots:
    void factory_data();
    void factory();
    void decodesEachControlFromItsOffset_data();
    void decodesEachControlFromItsOffset();
    void payloadSizeRule_data();
    void payloadSizeRule();
    void alderCentredFrameAndShortFrame();
    void twistOutsideRangeKept();
    void mapleMask2();
    void mapleHatDirections_data();
    void mapleHatDirections();
    void indicatorLights();
    void calibrationStateMachine();
    void calibrationMessageAndLook();
    void calibrationButtonReadableUnderStyleSheet();
    void calibrationMessageClearOfWideButton();
    void doubleClickRevealsCalibrationButton();
    void channelConfigHidesAndCloseSignals();
    void streamCoalescesIntoOnePaint();
    void accessiblePainted_data();
    void accessiblePainted();
    void liveValuesAnnouncedOncePerInterval();
};

void TestModelViews::factory_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("className");
    QTest::newRow("0") << 0 << "AlderInterface";
    QTest::newRow("1") << 1 << "BirchInterface";
    QTest::newRow("2") << 2 << "CedarInterface";
    QTest::newRow("3") << 3 << "MapleInterface";
    QTest::newRow("4") << 4 << "HazelInterface";
    QTest::newRow("5") << 5 << "RowanInterface";
    QTest::newRow("6") << 6 << "LarchInterface";
    // An empty class name marks an index for which the factory must return null. -1 and 7 are the
    // nearest neighbours of the valid range 0 to 6.
    QTest::newRow("-1") << -1 << QString();
    QTest::newRow("7") << 7 << QString();
}

void TestModelViews::factory()
{
    QFETCH(int, index);
    QFETCH(QString, className);
    auto view = makeView(index);
    if (className.isEmpty()) {
        QVERIFY(!view);
        // Going on would dereference the null view and read HeaderSize outside its seven entries.
        return;
    }
    QVERIFY(view);
    QCOMPARE(QString::fromLatin1(view->metaObject()->className()), className);
    QCOMPARE(view->headerSize(), HeaderSize[index]);
    // The buttons are looked up by object name, so renaming them in the views breaks this test
    // even if the picture stays the same.
    auto *calibration = view->findChild<QPushButton *>(QStringLiteral("channelCalibration"));
    auto *config = view->findChild<QPushButton *>(QStringLiteral("channelListen"));
    QVERIFY(calibration && config);
    QCOMPARE(calibration->text(), QStringLiteral("遥杆校准"));
    QVERIFY(calibration->isHidden());
    QCOMPARE(config->text(), QStringLiteral("通道配置"));
    QCOMPARE(view->findChildren<SbusChannel *>().size(), 32);
    if (index == 6) QCOMPARE(view->minimumSize(), QSize(900, 600));
}

// Each row changes a single word of a neutral frame and names the widget, the property and the
// value that must follow. Raw values run from 0 to 1200 with the centre at 600. An expected value
// must differ from what the neutral frame shows, or the row fails.
void TestModelViews::decodesEachControlFromItsOffset_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");

    const QByteArray pos("m_position"), idx("m_index"), st("m_state"), val("m_val");
    const QByteArray twist("m_z_axis_per");
    auto row = [&](const char *name, int model, int offset, int raw, const char *widget,
                   const QByteArray &prop, const QVariant &expected) {
        QTest::newRow(name) << model << offset << raw << QString::fromLatin1(widget) << prop
                            << expected;
    };

    // ALDER: sticks 0 4 8 12, knobs 16 18, switches 20-26, mask 28, SBUS from 30.
    row("alder stick1 vertical", 0, 0, 1200, "stick1", pos, QPoint(0, 30));
    // A stick takes two words, vertical first and horizontal second. Full travel is 30 either way,
    // so raw 0 in the word at offset 2 moves x to -30 and leaves y at 0.
    row("alder stick1 horizontal", 0, 2, 0, "stick1", pos, QPoint(-30, 0));
    row("alder stick2 vertical", 0, 4, 0, "stick2", pos, QPoint(0, -30));
    row("alder stick3 vertical", 0, 8, 1200, "stick3", pos, QPoint(0, 30));
    row("alder stick4 horizontal", 0, 14, 1200, "stick4", pos, QPoint(30, 0));
    // Knobs run from 0 to 100 over the raw range, so the neutral 600 stands at 50 and both ends
    // are distinguishable from it.
    row("alder LD", 0, 16, 0, "LD", pos, 0);
    row("alder RD", 0, 18, 1200, "RD", pos, 100);
    row("alder SA", 0, 20, 0, "SA", idx, 0);
    row("alder SB", 0, 22, 1200, "SB", idx, 2);
    row("alder SC", 0, 24, 0, "SC", idx, 0);
    // The middle position belongs to 600; a raw value one step above it already selects index 2.
    row("alder SD", 0, 26, 601, "SD", idx, 2);
    // Mask bits are active low: a clear bit means pressed, state 1. 0xFFFE clears bit 0 for F1,
    // and 0xFF7F in the next row clears bit 7 for F8.
    row("alder F1", 0, 28, 0xFFFE, "F1", st, 1);
    row("alder F8", 0, 28, 0xFF7F, "F8", st, 1);
    // A bar shows (raw - 600) / 4, so 1200 gives 150 and 1000 gives 100. Channel n of the first
    // output lies at 30 + 2 * (n - 1), which puts CH16 at 60 and the second output from 62 on.
    row("alder SBUS1 CH01", 0, 30, 1200, "sbus1_1", val, 150);
    row("alder SBUS1 CH16", 0, 60, 0, "sbus1_16", val, -150);
    row("alder SBUS2 CH01", 0, 62, 1000, "sbus2_1", val, 100);
    row("alder SBUS2 CH16", 0, 92, 200, "sbus2_16", val, -100);

    // BIRCH: sticks 0 4, wheels 8 10, mask 12, SBUS from 14.
    row("birch stick2 horizontal", 1, 6, 0, "stick2", pos, QPoint(-30, 0));
    // The two wheels turn in opposite senses: the left one goes from 0 to -90 and the right one
    // from 0 to 90 as the raw value rises from 0 to 1200.
    row("birch left wheel", 1, 8, 1200, "leftWheel", pos, -90);
    row("birch right wheel", 1, 10, 0, "rightWheel", pos, 0);
    row("birch F1", 1, 12, 0xFFFE, "F1", st, 1);
    row("birch F10", 1, 12, 0xFDFF, "F10", st, 1);
    row("birch SBUS1 CH01", 1, 14, 1200, "sbus1_1", val, 150);
    row("birch SBUS2 CH16", 1, 76, 0, "sbus2_16", val, -150);

    // CEDAR: sticks 0 4, left wheel 8, LD 10, RD 12, right wheel 14, SA-SF 16-26, mask 28.
    row("cedar stick1 vertical", 2, 0, 0, "stick1", pos, QPoint(0, -30));
    row("cedar left wheel", 2, 8, 0, "leftWheel", pos, 0);
    row("cedar LD", 2, 10, 1200, "LD", pos, 100);
    row("cedar RD", 2, 12, 0, "RD", pos, 0);
    // In this model the two knobs sit between the wheels, so the right wheel is at 14 and not
    // directly after the left one.
    row("cedar right wheel", 2, 14, 1200, "rightWheel", pos, 90);
    row("cedar SA", 2, 16, 0, "SA", idx, 0);
    row("cedar SC", 2, 20, 1200, "SC", idx, 2);
    row("cedar SF", 2, 26, 0, "SF", idx, 0);
    row("cedar F8", 2, 28, 0xFF7F, "F8", st, 1);
    row("cedar SBUS1 CH01", 2, 30, 0, "sbus1_1", val, -150);
    row("cedar SBUS2 CH16", 2, 92, 1200, "sbus2_16", val, 150);

    // MAPLE: sticks 0 4, wheels 8 10, R1-R4 12-18, mask 2 at 20, mask 1 at 22, SBUS from 24.
    row("maple stick2 vertical", 3, 4, 1200, "stick2", pos, QPoint(0, 30));
    row("maple left wheel", 3, 8, 0, "leftWheel", pos, 0);
    row("maple right wheel", 3, 10, 1200, "rightWheel", pos, 90);
    row("maple R1", 3, 12, 0, "R1", pos, 0);
    row("maple R4", 3, 18, 1200, "R4", pos, 100);
    // S1 and F1 share the same bit number but live in different words, 20 and 22. The rows for
    // both catch a view that swaps the two masks.
    row("maple S1", 3, 20, 0xFFFE, "S1", st, 1);
    row("maple S4", 3, 20, 0xFFF7, "S4", st, 1);
    row("maple F1", 3, 22, 0xFFFE, "F1", st, 1);
    row("maple F15", 3, 22, 0xBFFF, "F15", st, 1);
    row("maple SBUS1 CH01", 3, 24, 1200, "sbus1_1", val, 150);
    row("maple SBUS2 CH16", 3, 86, 0, "sbus2_16", val, -150);

    // HAZEL: sticks 0 4 8 12, mask 16, SBUS from 18.
    row("hazel stick3 horizontal", 4, 10, 0, "stick3", pos, QPoint(-30, 0));
    row("hazel stick4 vertical", 4, 12, 1200, "stick4", pos, QPoint(0, 30));
    row("hazel F1", 4, 16, 0xFFFE, "F1", st, 1);
    row("hazel F12", 4, 16, 0xF7FF, "F12", st, 1);
    row("hazel SBUS1 CH01", 4, 18, 1200, "sbus1_1", val, 150);
    row("hazel SBUS2 CH16", 4, 80, 0, "sbus2_16", val, -150);

    // ROWAN: sticks 0 4, twists 8 10, LD 12, RD 14, SA-SF 16-26, mask 28.
    row("rowan stick2 horizontal", 5, 6, 1200, "stick2", pos, QPoint(30, 0));
    // The twist is (raw - 600) / 600, a fraction from -1 to 1, and it is a property of the stick
    // it belongs to. Raw 0 gives -1.0 and 900 gives 0.5.
    row("rowan twist 1", 5, 8, 0, "stick1", twist, -1.0);
    row("rowan twist 2", 5, 10, 900, "stick2", twist, 0.5);
    row("rowan LD", 5, 12, 0, "LD", pos, 0);
    row("rowan RD", 5, 14, 1200, "RD", pos, 100);
    row("rowan SB", 5, 18, 0, "SB", idx, 0);
    row("rowan SE", 5, 24, 1200, "SE", idx, 2);
    row("rowan F12", 5, 28, 0xF7FF, "F12", st, 1);
    row("rowan SBUS2 CH16", 5, 92, 0, "sbus2_16", val, -150);

    // LARCH: as ALDER with ten buttons.
    row("larch stick4 vertical", 6, 12, 0, "stick4", pos, QPoint(0, -30));
    row("larch RD", 6, 18, 0, "RD", pos, 0);
    row("larch SD", 6, 26, 0, "SD", idx, 0);
    row("larch F10", 6, 28, 0xFDFF, "F10", st, 1);
    row("larch SBUS1 CH01", 6, 30, 1200, "sbus1_1", val, 150);
}

void TestModelViews::decodesEachControlFromItsOffset()
{
    QFETCH(int, model);
    QFETCH(int, offset);
    QFETCH(int, raw);
    QFETCH(QString, widget);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);

    auto view = makeView(model);
    QWidget *w = view->findChild<QWidget *>(widget);
    // findChild() returns null for an unknown object name; stopping here prints the name that was
    // not found.
    QVERIFY2(w, qPrintable(widget));
    QByteArray payload = neutralPayload(model);
    // The neutral frame comes first so that the widget has a known state before the tested word
    // arrives.
    view->slot_information(ChannelData, payload);
    QVERIFY(w->property(property) != expected); // the neutral frame shows something else
    // The same payload is reused with one word replaced, so a change in the widget can come only
    // from that offset.
    put(payload, offset, quint16(raw));
    view->slot_information(ChannelData, payload);
    QCOMPARE(w->property(property), expected);
}

// The size must match exactly: header plus 64 bytes. For model 0 that is 94, while 93 and 96 are
// dropped, so extra bytes at the end are not tolerated either.
void TestModelViews::payloadSizeRule_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");
    for (int m = 0; m < 7; ++m) {
        const QByteArray name = QByteArray::number(m);
        QTest::newRow(name + " short") << m << HeaderSize[m] + 63 << false;
        QTest::newRow(name + " exact") << m << HeaderSize[m] + 64 << true;
        QTest::newRow(name + " long") << m << HeaderSize[m] + 66 << false;
    }
}

void TestModelViews::payloadSizeRule()
{
    QFETCH(int, model);
    QFETCH(int, size);
    QFETCH(bool, accepted);
    auto view = makeView(model);
    // 1200 in every channel moves a bar to 150. A refused frame leaves the new view at its initial
    // 0, so the two outcomes cannot be confused.
    view->slot_information(ChannelData, filled(size, 1200));
    QCOMPARE(view->bar(0, 0)->val(), accepted ? 150 : 0);
    // The last channel of the second output uses the final two bytes of the payload, so this shows
    // that decoding reaches the very end.
    QCOMPARE(view->bar(1, 15)->val(), accepted ? 150 : 0);
    // Other codes never move the picture, whatever their payload.
    view->slot_information(TuningData, filled(HeaderSize[model] + 64, 0));
    // Zeros in an accepted frame would have pulled the bar to -150. This payload has the right
    // size, so the code alone must keep it out.
    QCOMPARE(view->bar(0, 0)->val(), accepted ? 150 : 0);
}

void TestModelViews::alderCentredFrameAndShortFrame()
{
    auto view = makeView(0);
    view->slot_information(ChannelData, filled(94, 1200)); // everything at its far end
    QCOMPARE(view->sticks().at(0)->property("m_position"), QVariant(QPoint(30, 30)));

    // One byte is missing. The words that did arrive would centre the stick, so its staying at
    // (30, 30) shows that the frame is dropped as a whole and not decoded as far as it goes.
    view->slot_information(ChannelData, filled(93, 600));
    QCOMPARE(view->sticks().at(0)->property("m_position"), QVariant(QPoint(30, 30)));
    QCOMPARE(view->bar(0, 3)->val(), 150);

    QByteArray centred = filled(94, 600);
    // filled() also put 600 into the mask word. Clearing it makes each of the eight buttons read
    // as pressed, which the state check below expects.
    put(centred, 28, 0);
    view->slot_information(ChannelData, centred);
    for (QWidget *stick : view->sticks())
        QCOMPARE(stick->property("m_position"), QVariant(QPoint(0, 0)));
    for (QWidget *knob : view->knobs())
        QCOMPARE(knob->property("m_position").toInt(), 50);
    for (QWidget *sw : view->switches())
        QCOMPARE(sw->property("m_index").toInt(), 1);
    QCOMPARE(view->buttons().size(), 8);
    for (CtlButton *b : view->buttons())
        QCOMPARE(b->state(), 1);
    for (int out = 0; out < 2; ++out)
        for (int k = 0; k < 16; ++k)
            QCOMPARE(view->bar(out, k)->val(), 0);
}

void TestModelViews::twistOutsideRangeKept()
{
    auto view = makeView(5);
    QByteArray p = neutralPayload(5);
    // (300 - 600) / 600 = -0.5, a value that differs from the centre, so a later reset to 0 would
    // show up.
    put(p, 8, 300);
    view->slot_information(ChannelData, p);
    QCOMPARE(view->sticks().at(0)->property("m_z_axis_per").toDouble(), -0.5);
    // 1201 lies just past the end of the raw range. The twist is then neither clamped to 1.0 nor
    // reset; it keeps the last good value.
    put(p, 8, 1201);
    put(p, 0, 1200); // the rest of the frame still counts
    view->slot_information(ChannelData, p);
    QCOMPARE(view->sticks().at(0)->property("m_z_axis_per").toDouble(), -0.5);
    QCOMPARE(view->sticks().at(0)->property("m_position"), QVariant(QPoint(0, 30)));
    QVERIFY(view->sticks().at(0)->property("m_is_z_axis").toBool());
    QVERIFY(view->sticks().at(1)->property("m_is_z_axis").toBool());
}

void TestModelViews::mapleMask2()
{
    auto owner = makeView(3);
    // The cast pointer is only borrowed for the model's own accessors; owner still deletes the
    // view and has to outlive it.
    auto *view = qobject_cast<MapleInterface *>(owner.get());
    QVERIFY(view->stopLight()); // lit until the handset says otherwise
    QByteArray p = neutralPayload(3);
    // Bit 9 alone is set. Bits 0 to 3 are clear for S1 to S4 and bits 4 to 8 for the hat, so these
    // are all active, while the set bit 9 switches the stop light off.
    put(p, 20, 0x0200);
    view->slot_information(ChannelData, p);
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(view->findChild<CtlButton *>(QStringLiteral("S%1").arg(i))->state(), 1);
    for (int d = 0; d < 5; ++d)
        QVERIFY(view->hat()->directionFlag(d));
    QVERIFY(!view->stopLight());
    for (int i = 1; i <= 15; ++i) // mask 1 is untouched
        QCOMPARE(view->findChild<CtlButton *>(QStringLiteral("F%1").arg(i))->state(), 0);

    // The exact complement: bit 9 is the one clear bit, so the stop light is lit and everything
    // else in the word is released.
    put(p, 20, 0xFDFF);
    view->slot_information(ChannelData, p);
    QVERIFY(view->stopLight());
    for (int d = 0; d < 5; ++d)
        QVERIFY(!view->hat()->directionFlag(d));
    QCOMPARE(view->findChild<CtlButton *>(QStringLiteral("S1"))->state(), 0);
}

// Bit order and flag order differ: the word holds up, down, left, right, centre, whereas the flags
// count up, left, down, right, centre. Bits 5 and 6 therefore map to flags 2 and 1.
void TestModelViews::mapleHatDirections_data()
{
    QTest::addColumn<int>("bit");
    QTest::addColumn<int>("flag"); // 0 up, 1 left, 2 down, 3 right, 4 centre
    QTest::newRow("up") << 4 << 0;
    QTest::newRow("down") << 5 << 2;
    QTest::newRow("left") << 6 << 1;
    QTest::newRow("right") << 7 << 3;
    QTest::newRow("centre") << 8 << 4;
}

void TestModelViews::mapleHatDirections()
{
    QFETCH(int, bit);
    QFETCH(int, flag);
    auto owner = makeView(3);
    auto *view = qobject_cast<MapleInterface *>(owner.get());
    QByteArray p = neutralPayload(3);
    // Clears one bit of a word full of ones; bit 4 gives 0xFFEF. The loop below also checks that
    // the other four directions stay off.
    put(p, 20, quint16(0xFFFF & ~(1u << bit)));
    view->slot_information(ChannelData, p);
    for (int d = 0; d < 5; ++d)
        QCOMPARE(view->hat()->directionFlag(d), d == flag);
}

void TestModelViews::indicatorLights()
{
    // Cedar's return key (bit 8) and Rowan's stop light (bit 12) are lit while clear.
    auto cedarOwner = makeView(2);
    auto *cedar = qobject_cast<CedarInterface *>(cedarOwner.get());
    QVERIFY(!cedar->returnKeyLit());
    QByteArray p = neutralPayload(2);
    put(p, 28, 0xFEFF);
    cedar->slot_information(ChannelData, p);
    QVERIFY(cedar->returnKeyLit());
    // The return key's bit 8 lies next to bit 7, which belongs to the eighth button. That button
    // must not react.
    QCOMPARE(cedar->buttons().at(7)->state(), 0);

    auto rowanOwner = makeView(5);
    auto *rowan = qobject_cast<RowanInterface *>(rowanOwner.get());
    rowan->resize(1280, 800);
    p = neutralPayload(5);
    rowan->slot_information(ChannelData, p);
    QVERIFY(!rowan->stopLight());
    // The dark lamp has to contribute no red at all, otherwise the count taken after lighting it
    // would prove nothing.
    QCOMPARE(redPixels(rowan->grab().toImage(), rowan->stopLightRect()), 0);

    put(p, 28, 0xEFFF);
    rowan->slot_information(ChannelData, p);
    QVERIFY(rowan->stopLight());
    // The lit lamp fills a good part of its square.
    const QRect light = rowan->stopLightRect();
    QVERIFY(redPixels(rowan->grab().toImage(), light) > light.width() * light.height() / 10);
}

// Follows the mode through requests and replies: clicks only emit signals, and a reply is what
// changes the mode. The frames are spelled out in hex as start byte FA, code, two length bytes
// with the low one first, payload and end byte 5F. In FA E6 01 00 EE 5F the code is E6 and the one
// payload byte is EE.
void TestModelViews::calibrationStateMachine()
{
    auto view = makeView(0);
    Wire wire(view.get());
    QSignalSpy start(view.get(), &ModelView::signal_startupCalibration);
    QSignalSpy finish(view.get(), &ModelView::signal_finishCalibration);
    QPushButton *button = view->calibrationButton();
    button->show();

    // Requests are not tracked: each click asks again, nothing changes until a reply.
    button->click();
    button->click();
    QCOMPARE(start.count(), 2);
    QCOMPARE(finish.count(), 0);
    QVERIFY(!view->isCalibrating());

    wire.feed(QByteArray::fromHex("fae60100ee5f")); // refused: logged, not delivered
    QVERIFY(!view->isCalibrating());
    // The view starts on an empty payload. An accepted start reply carries a 00 byte on the wire
    // and still starts the mode below, so that byte does not reach the view.
    view->slot_information(CalibrationStart, QByteArray(1, '\0')); // not the empty reply
    QVERIFY(!view->isCalibrating());

    wire.feed(QByteArray::fromHex("fae6010000"
                                  "5f"));
    QVERIFY(view->isCalibrating());
    QCOMPARE(button->text(), QStringLiteral("完成校准"));
    // A repeated start reply must not toggle the mode off.
    wire.feed(QByteArray::fromHex("fae6010000"
                                  "5f"));
    QVERIFY(view->isCalibrating());

    // While calibrating, the same button asks for the finish. The start count staying at 2 shows
    // that the click did not send both requests.
    button->click();
    QCOMPARE(finish.count(), 1);
    QCOMPARE(start.count(), 2);
    QVERIFY(view->isCalibrating());

    wire.feed(QByteArray::fromHex("fae702000001"
                                  "5f")); // two bytes: not a finish
    QVERIFY(view->isCalibrating());
    QCOMPARE(button->text(), QStringLiteral("完成校准"));

    // An error reply ends the mode on screen just like a success.
    wire.feed(QByteArray::fromHex("fae70100ee5f"));
    QVERIFY(!view->isCalibrating());
    QCOMPARE(button->text(), QStringLiteral("遥杆校准"));

    wire.feed(QByteArray::fromHex("fae6010000"
                                  "5f"));
    wire.feed(QByteArray::fromHex("fae7010000"
                                  "5f"));
    QVERIFY(!view->isCalibrating());

    // A finish while idle keeps it idle.
    view->slot_information(CalibrationFinish, QByteArray(1, '\0'));
    QVERIFY(!view->isCalibrating());
    QCOMPARE(button->text(), QStringLiteral("遥杆校准"));
    // Back in idle the button asks for a start again, which brings the count from 2 to 3.
    button->click();
    QCOMPARE(start.count(), 3);
}

void TestModelViews::calibrationMessageAndLook()
{
    for (int model = 0; model < 7; ++model) {
        auto view = makeView(model);
        view->resize(1280, 800);
        // Left part of the message row, clear of the configuration button.
        const QRect messageStart(1280 / 8 + 5, 10, 400, 40);
        // This baseline shows that nothing else in the strip is white, so white pixels found after
        // the start must come from the message.
        QCOMPARE(whitePixels(view->grab().toImage(), messageStart), 0);
        view->slot_information(CalibrationStart, QByteArray());
        QVERIFY(whitePixels(view->grab().toImage(), messageStart) > 20);
        QVERIFY(view->calibrationMessage().startsWith(
            QLatin1String("Channel is being calibrated : T1")));
        // The button has not been shown, so its style may not have been applied yet.
        // ensurePolished() forces that before font() is read.
        view->calibrationButton()->ensurePolished();
        QVERIFY(view->calibrationButton()->font().bold());
        // An error byte serves as the finish here, so both the message and the bold font must also
        // go away after a refusal.
        view->slot_information(CalibrationFinish, QByteArray(1, char(0xEE)));
        QCOMPARE(whitePixels(view->grab().toImage(), messageStart), 0);
        view->calibrationButton()->ensurePolished();
        QVERIFY(!view->calibrationButton()->font().bold());
    }
}

void TestModelViews::calibrationButtonReadableUnderStyleSheet()
{
    // The shipped sheet gives push buttons a light face; the white text of the
    // calibrating state must not sit on it.
    QFile qss(QStringLiteral(SELVANE_BIN_DIR "/config/StyleSheets.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    QWidget window;
    window.setStyleSheet(QString::fromUtf8(qss.readAll()));
    // The window is the parent and deletes the view, which is why makeView() with its owning
    // pointer is not used. Being a child also lets the window's style sheet reach the button.
    ModelView *view = createModelView(2, &window);
    window.resize(1280, 800);
    view->resize(1280, 800);
    QPushButton *button = view->calibrationButton();
    button->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Idle text is black and calibrating text is white, so the face has to change along with the
    // text. The check is repeated after the finish to catch a dark face that is left behind under
    // black text.
    QVERIFY(contrastWithFace(button->grab().toImage(), Qt::black) >= 3.0);
    view->slot_information(CalibrationStart, QByteArray());
    QVERIFY(view->isCalibrating());
    QVERIFY2(contrastWithFace(button->grab().toImage(), Qt::white) >= 3.0,
             "white text on a light button face");
    view->slot_information(CalibrationFinish, QByteArray(1, '\0'));
    QVERIFY(contrastWithFace(button->grab().toImage(), Qt::black) >= 3.0);
}

void TestModelViews::calibrationMessageClearOfWideButton()
{
    // In a narrow view (or with a longer translation) the button is wider than
    // W/8; the message must then start right of it, not under it.
    for (int width : {320, 1280}) {
        auto view = makeView(0);
        view->resize(width, 800);
        // The calibration button is still hidden, so its own white text does not appear in the
        // grabbed picture and cannot be taken for the message.
        view->slot_information(CalibrationStart, QByteArray());
        const QImage img = view->grab().toImage();
        const QRect hot = view->hotRect();
        // Stays -1 when no white pixel is found, and then the comparison with the button's right
        // edge fails too, so a missing message is also reported.
        int firstWhite = -1;
        // Columns are searched from the left within the rows covered by the button's height, less
        // two pixels at top and bottom. The first hit is the left edge of the message, and it also
        // ends the outer loop through its condition.
        for (int x = 0; x < img.width() && firstWhite < 0; ++x)
            for (int y = 12; y < 10 + hot.height() - 2; ++y)
                if (img.pixelColor(x, y) == QColor(Qt::white)) {
                    firstWhite = x;
                    break;
                }
        QVERIFY2(firstWhite > hot.right(),
                 qPrintable(QStringLiteral("width %1: message at x %2, button to %3")
                                .arg(width)
                                .arg(firstWhite)
                                .arg(hot.right())));
        // At 1280 the message would start at 165, with up to 175 allowed. Without this upper limit
        // a message pushed far to the right would pass.
        if (hot.width() == width / 8)                  // least width: the message keeps its place
            QVERIFY(firstWhite <= width / 8 + 5 + 10); // glyph bearing and antialiasing
    }
}

void TestModelViews::doubleClickRevealsCalibrationButton()
{
    auto view = makeView(4);
    view->resize(1280, 800);
    view->show();
    // The place of the hidden button is needed before clicking, so the test waits for the window
    // and then for a non-empty hotRect().
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QTRY_VERIFY(!view->hotRect().isEmpty());
    const QRect hot = view->hotRect();
    QCOMPARE(hot, view->calibrationButton()->geometry());
    QCOMPARE(hot.topLeft(), QPoint(5, 10));

    // The points lie above and left of the corner at (5, 10), just past the right edge, and in the
    // middle of the view.
    for (const QPoint &outside :
         {QPoint(2, 2), QPoint(hot.right() + 2, hot.center().y()), QPoint(640, 400)}) {
        QTest::mouseDClick(view.get(), Qt::LeftButton, {}, outside);
        QVERIFY(view->calibrationButton()->isHidden());
    }
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, hot.center());
    QVERIFY(view->calibrationButton()->isVisible());
    // A second double-click must not toggle the button away. The event is sent to the view itself,
    // although the visible button now covers that spot.
    QTest::mouseDClick(view.get(), Qt::LeftButton, {}, hot.center());
    QVERIFY(view->calibrationButton()->isVisible());
}

void TestModelViews::channelConfigHidesAndCloseSignals()
{
    auto view = makeView(1);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QTest::mouseClick(view->configButton(), Qt::LeftButton);
    QVERIFY(view->isHidden());

    // Created after the click, so the count of 1 belongs to the explicit close() and not to the
    // hiding tested above.
    QSignalSpy closed(view.get(), &ModelView::signal_closeEvent);
    view->show();
    view->close();
    QCOMPARE(closed.count(), 1);
}

void TestModelViews::streamCoalescesIntoOnePaint()
{
    auto view = makeView(0);
    view->resize(1280, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // Uses up the paints caused by showing the window, so that they are not counted as paints of
    // the stream.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    PaintCounter onView, onBar, onStick;
    view->installEventFilter(&onView);
    view->bar(0, 0)->installEventFilter(&onBar);
    view->sticks().at(0)->installEventFilter(&onStick);

    // A second of stream arriving before the event loop runs again.
    QByteArray p = neutralPayload(0);
    // The values climb from 0 to 49 * 24 = 1176 in the first stick's vertical word and in the
    // first SBUS channel. Each frame differs from the one before, so the view cannot skip them as
    // unchanged.
    for (int i = 0; i < 50; ++i) {
        put(p, 0, quint16(i * 24));
        put(p, 30, quint16(i * 24));
        view->slot_information(ChannelData, p);
    }
    QCOMPARE(onView.paints + onBar.paints + onStick.paints, 0); // nothing painted synchronously
    QTRY_VERIFY(onView.paints > 0);
    // A few more rounds give a second queued paint the chance to show up before the count is
    // compared with 1.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(onView.paints, 1);
    QCOMPARE(onBar.paints, 0);   // the view draws its bars in its own paint
    QCOMPARE(onStick.paints, 0); // and its controls
    // Merging the paints must not lose the newest data: the last raw value 1176 stands for (1176 -
    // 600) / 4 = 144.
    QCOMPARE(view->bar(0, 0)->val(), ChannelDecoder::sbusValue(49 * 24));
}

namespace {
// Entries can be null if child() returns null, so accessiblePainted() checks each one before it
// filters the list with withRole(). The interfaces belong to the accessibility layer, and callers
// do not delete them.
QList<QAccessibleInterface *> childrenOf(QAccessibleInterface *a)
{
    QList<QAccessibleInterface *> out;
    for (int i = 0; i < a->childCount(); ++i)
        out << a->child(i);
    return out;
}

// Keeps the order of the children, so a position in the result can be used to pick a certain
// channel or button.
QList<QAccessibleInterface *> withRole(const QList<QAccessibleInterface *> &all,
                                       QAccessible::Role role)
{
    QList<QAccessibleInterface *> out;
    for (QAccessibleInterface *c : all)
        if (c->role() == role) out << c;
    return out;
}

// keepEvent() is a free function and reaches the running test's list only through this pointer.
// While it is null, events are ignored.
QVector<QAccessibleEvent *> *g_events = nullptr;
void keepEvent(QAccessibleEvent *e)
{
    if (g_events && e->type() == QAccessible::ValueChanged) {
        auto *v = static_cast<QAccessibleValueChangeEvent *>(e);
        // The list gets its own copy, so it does not depend on how long the delivered event lives.
        // The test that set g_events has to delete these copies.
        g_events->append(new QAccessibleValueChangeEvent(e->accessibleInterface(), v->value()));
    }
}
} // namespace

void TestModelViews::accessiblePainted_data()
{
    QTest::addColumn<int>("model");
    // Counts beyond what the view's own lists hold: hat directions are expected as extra buttons,
    // and a light as an extra static text next to the switches.
    QTest::addColumn<int>("hatButtons");
    QTest::addColumn<int>("lights");
    QTest::newRow("ALDER") << 0 << 0 << 0; // four sticks, knobs, switches
    QTest::newRow("MAPLE") << 3 << 5 << 1; // wheels, the hat, the stop light
    QTest::newRow("ROWAN") << 5 << 0 << 0; // twisting sticks
}

// What the view paints is in the tree as children of the view: each part named, with
// its value and range, a button with its pressed state; the painted widgets themselves
// are not there twice.
void TestModelViews::accessiblePainted()
{
    QFETCH(int, model);
    QFETCH(int, hatButtons);
    QFETCH(int, lights);
    auto view = makeView(model);
    view->resize(1200, 700);
    view->slot_information(ChannelData, neutralPayload(model));
    // Set after the frame, which would otherwise put the bar back to 0. -37 is an unlikely
    // default, so reading it back shows that the live value is used.
    view->bar(1, 4)->setVal(-37);
    view->buttons().first()->setState(1);
    view->grab(); // lays the parts out
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(view.get());
    const QList<QAccessibleInterface *> all = childrenOf(a);
    for (int i = 0; i < all.size(); ++i) {
        QAccessibleInterface *c = all.at(i);
        QVERIFY(c && c->isValid());
        QCOMPARE(c->parent(), a);
        // Index and child must be inverse to each other; a mismatch would lead a screen reader to
        // the wrong part.
        QCOMPARE(a->indexOfChild(c), i);
        QVERIFY2(!c->text(QAccessible::Name).isEmpty(), qPrintable(QString::number(i)));
        QVERIFY(!qobject_cast<SbusChannel *>(c->object()) && !qobject_cast<Rocker *>(c->object()));
    }
    const auto bars = withRole(all, QAccessible::ProgressBar);
    QCOMPARE(bars.size(), 32);
    // The first output's 16 bars come before those of the second, and both indices start at 0, so
    // 16 + 4 is the fifth channel of SBUS2.
    QAccessibleInterface *bar = bars.at(16 + 4);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("SBUS2 CH05"));
    QCOMPARE(bar->valueInterface()->currentValue().toInt(), -37);
    QCOMPARE(bar->valueInterface()->minimumValue().toInt(), -150);
    QCOMPARE(bar->valueInterface()->maximumValue().toInt(), 150);
    QCOMPARE(bar->rect().size(), view->bar(1, 4)->size());

    int axes = 0;
    // A stick appears as one slider per axis, with a third for the twist. Four plain sticks make 8
    // sliders and two twisting ones make 6; wheels are sliders as well.
    for (const Rocker *s : view->sticks())
        axes += s->isZAxis() ? 3 : 2;
    QCOMPARE(withRole(all, QAccessible::Slider).size(), axes + view->wheels().size());
    QCOMPARE(withRole(all, QAccessible::Dial).size(), view->knobs().size());
    QCOMPARE(withRole(all, QAccessible::StaticText).size(), view->switches().size() + lights);
    QList<QAccessibleInterface *> buttons; // the painted ones, not the push buttons
    for (QAccessibleInterface *b : withRole(all, QAccessible::Button))
        if (!b->object()) buttons << b;
    // Painted parts have no QObject behind them, which is how the filter above tells them from the
    // two real push buttons.
    QCOMPARE(buttons.size(), view->buttons().size() + hatButtons);
    QVERIFY(buttons.first()->text(QAccessible::Name).contains(view->buttons().first()->text()));
    QVERIFY(buttons.first()->state().pressed);
    QVERIFY(!buttons.at(1)->state().pressed);
    // rect() and childAt() both use screen coordinates, so the centre of a part can be passed on
    // without conversion.
    QCOMPARE(a->childAt(bar->rect().center().x(), bar->rect().center().y()), bar);
}

// However fast the stream, a part's new value reaches the accessibility layer once per
// announcement interval, and it is the newest value.
void TestModelViews::liveValuesAnnouncedOncePerInterval()
{
    auto view = makeView(0);
    view->resize(1200, 700);
    QVector<QAccessibleEvent *> events;
    g_events = &events;
    // Installed before the frames arrive, so that no announcement of the burst can be missed.
    ModelViewAccessible::setEventObserver(keepEvent);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(view.get());
    QAccessibleInterface *bar = withRole(childrenOf(a), QAccessible::ProgressBar).first();
    // A burst of frames before the event loop runs again.
    for (int f = 0; f < 50; ++f) {
        QByteArray p = neutralPayload(0);
        // Raw values go from 300 to 790 in the first SBUS channel. The bar therefore moves from
        // -75 into the positive range, and an early value could not pass for the newest one.
        put(p, HeaderSize[0], quint16(300 + 10 * f));
        view->slot_information(ChannelData, p);
    }
    // Read back from the view, so the test does not repeat how the last raw value is rounded.
    const int newest = view->bar(0, 0)->val();
    auto barEvents = [&] {
        int n = 0;
        for (QAccessibleEvent *e : events)
            if (e->accessibleInterface() == bar) ++n;
        return n;
    };
    QTRY_COMPARE(barEvents(), 1);
    // Two full intervals leave room for a second, late announcement, which the next check would
    // then count.
    QTest::qWait(2 * ModelViewAccessible::AnnounceMs);
    QCOMPARE(barEvents(), 1); // nothing more while the value stays
    for (QAccessibleEvent *e : events)
        if (e->accessibleInterface() == bar)
            QCOMPARE(static_cast<QAccessibleValueChangeEvent *>(e)->value().toInt(), newest);
    // The observer and the pointer are cleared before the local list goes out of scope, or a later
    // event would be appended to a list that no longer exists.
    ModelViewAccessible::setEventObserver(nullptr);
    g_events = nullptr;
    qDeleteAll(events);
}

// The tests create widgets and therefore need the application object that this macro sets up. The
// moc include below is needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestModelViews)
#include "tst_modelviews.moc"
