// SPDX-License-Identifier: GPL-3.0-or-later
// The scalings of raw channel values and the size rule of a channel-data payload.

#include "views/channeldecoder.h"

#include <QtTest>

#include <cmath>

// Checks the scaling of single raw channel values and the decoding of a whole payload. The table
// tests pass one raw value at a time, with scaled() choosing the function, and concentrate on
// centres, ends and rounding. A payload is a header, whose size the layout gives, followed by 64
// bytes holding two blocks of 16 words; decode() returns an empty optional when the size does not
// match exactly. The last test fills such a payload by hand and checks that each field is read
// from its own place with the right scaling.
class TestChannelDecoder : public QObject
{
    Q_OBJECT
private slots:
    void scalings_data();
    void scalings();
    void twist_data();
    void twist();
    void payloadSize_data();
    void payloadSize();
    void valuesFromTheirOffsets();
};

namespace {
// Travels through the test table as an int, so the enum needs no meta-type declaration.
enum Scale
{
    Sbus,
    Stick,
    Knob,
    LeftWheel,
    RightWheel,
    SwitchPos
};

int scaled(Scale s, int raw)
{
    switch (s) {
    case Sbus:
        return ChannelDecoder::sbusValue(raw);
    case Stick:
        return ChannelDecoder::stickAxis(raw);
    case Knob:
        return ChannelDecoder::knob(raw);
    case LeftWheel:
        return ChannelDecoder::leftWheel(raw);
    case RightWheel:
        return ChannelDecoder::rightWheel(raw);
    case SwitchPos:
        return ChannelDecoder::switchPosition(raw);
    }
    // Reached just for a value outside the enum. The switch has no default label, so a compiler
    // can warn when a new scale is not handled.
    return 0;
}

// Stores the low byte first: 0x8008 becomes 08 80. The array must already reach offset + 1.
void put(QByteArray &a, int offset, quint16 v)
{
    a[offset] = char(v & 0xFF);
    a[offset + 1] = char(v >> 8);
}
} // namespace

void TestChannelDecoder::scalings_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("expected");

    QTest::newRow("sbus centre") << int(Sbus) << 600 << 0;
    // Four raw steps make one unit, counted from 600: (200 - 600) / 4 = -100.
    QTest::newRow("sbus 200 is -100") << int(Sbus) << 200 << -100;
    QTest::newRow("sbus 1000 is +100") << int(Sbus) << 1000 << 100;
    QTest::newRow("sbus 1200 is +150") << int(Sbus) << 1200 << 150;
    QTest::newRow("sbus 0 is -150") << int(Sbus) << 0 << -150;
    // Past the range the value is left to the bar to clamp.
    QTest::newRow("sbus 1300 unclamped") << int(Sbus) << 1300 << 175;
    // Truncation toward zero, not flooring: -0.25 and -0.75 are both 0.
    QTest::newRow("sbus 599 truncates to 0") << int(Sbus) << 599 << 0;
    QTest::newRow("sbus 597 truncates to 0") << int(Sbus) << 597 << 0;
    QTest::newRow("sbus 596 is -1") << int(Sbus) << 596 << -1;
    QTest::newRow("sbus 603 truncates to 0") << int(Sbus) << 603 << 0;

    QTest::newRow("stick 0 is -30") << int(Stick) << 0 << -30;
    QTest::newRow("stick 1200 is +30") << int(Stick) << 1200 << 30;
    // Twenty raw steps make one unit: -19 / 20 is cut to 0, and 580 is the first value to reach
    // -1.
    QTest::newRow("stick 581 truncates to 0") << int(Stick) << 581 << 0;
    QTest::newRow("stick 580 is -1") << int(Stick) << 580 << -1;
    QTest::newRow("stick 619 truncates to 0") << int(Stick) << 619 << 0;

    QTest::newRow("knob centre is 50") << int(Knob) << 600 << 50;
    // Twelve raw steps make one unit, counted from 0: 1199 / 12 = 99.9, cut to 99.
    QTest::newRow("knob 1199 is 99") << int(Knob) << 1199 << 99;
    QTest::newRow("knob 0") << int(Knob) << 0 << 0;

    QTest::newRow("left wheel centre") << int(LeftWheel) << 600 << -45;
    // 1199 * 90 / 1200 = 89.9, which is cut to 89 and negated; flooring the negative value would
    // give -90. The right wheel has the same size with a positive sign.
    QTest::newRow("left wheel 1199 toward zero") << int(LeftWheel) << 1199 << -89;
    QTest::newRow("left wheel 0") << int(LeftWheel) << 0 << 0;
    QTest::newRow("right wheel centre") << int(RightWheel) << 600 << 45;
    QTest::newRow("right wheel 1200") << int(RightWheel) << 1200 << 90;

    QTest::newRow("switch 599 is 0") << int(SwitchPos) << 599 << 0;
    // The middle position is exactly 600; one step to either side already counts as an end
    // position.
    QTest::newRow("switch 600 is 1") << int(SwitchPos) << 600 << 1;
    QTest::newRow("switch 601 is 2") << int(SwitchPos) << 601 << 2;
    QTest::newRow("switch 0 is 0") << int(SwitchPos) << 0 << 0;
    QTest::newRow("switch 65535 is 2") << int(SwitchPos) << 65535 << 2;
}

void TestChannelDecoder::scalings()
{
    QFETCH(int, scale);
    QFETCH(int, raw);
    QFETCH(int, expected);
    QCOMPARE(scaled(Scale(scale), raw), expected);
}

void TestChannelDecoder::twist_data()
{
    QTest::addColumn<int>("raw");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<float>("expected");

    QTest::newRow("centre") << 600 << true << 0.0f;
    QTest::newRow("full left") << 0 << true << -1.0f;
    QTest::newRow("full right") << 1200 << true << 1.0f;
    // The distance from the centre over 600: (900 - 600) / 600 = 0.5.
    QTest::newRow("quarter") << 900 << true << 0.5f;
    // Unlike the SBUS scaling, which runs on past its range, a twist above 1200 gives no value at
    // all.
    QTest::newRow("just past the end is dropped") << 1201 << false << 0.0f;
    QTest::newRow("largest raw value is dropped") << 65535 << false << 0.0f;
}

void TestChannelDecoder::twist()
{
    QFETCH(int, raw);
    QFETCH(bool, kept);
    QFETCH(float, expected);
    const std::optional<float> t = ChannelDecoder::twist(raw);
    QCOMPARE(t.has_value(), kept);
    // An empty optional must not be dereferenced, so the value is compared just where one is
    // expected.
    if (kept) QCOMPARE(*t, expected);
}

void TestChannelDecoder::payloadSize_data()
{
    QTest::addColumn<int>("header");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");

    for (int header : {14, 18, 24, 30}) {
        const QByteArray h = QByteArray::number(header);
        // A header of 14 bytes needs a payload of exactly 78; 77 and 79 are both refused.
        QTest::newRow(h + " exact") << header << header + 64 << true;
        QTest::newRow(h + " one short") << header << header + 63 << false;
        QTest::newRow(h + " one long") << header << header + 65 << false;
    }
    QTest::newRow("empty") << 30 << 0 << false;
    QTest::newRow("SBUS values only") << 30 << 64 << false;
}

void TestChannelDecoder::payloadSize()
{
    QFETCH(int, header);
    QFETCH(int, size);
    QFETCH(bool, accepted);
    HeaderLayout layout;
    layout.size = header;
    // The stick takes bytes 0 to 3, which fit into each header size used here, so the payload's
    // size alone decides.
    layout.sticks = {0};
    QCOMPARE(ChannelDecoder::decode(layout, QByteArray(size, '\0')).has_value(), accepted);
}

void TestChannelDecoder::valuesFromTheirOffsets()
{
    // A made-up layout: each value sits at its own offset, so a mix-up shows.
    HeaderLayout layout;
    layout.size = 16;
    // One offset stands for two words, the vertical value first and the horizontal one 2 bytes
    // later.
    layout.sticks = {0};
    layout.twists = {4};
    layout.knobs = {6};
    layout.wheels = {8, 10};
    layout.switches = {12};
    // Each pair is the offset of a word and the number of a bit in it.
    layout.buttons = {{14, 0}, {14, 9}, {14, 15}};
    layout.indicators = {{14, 3}};

    QByteArray payload(16 + 64, '\0');
    put(payload, 0, 1200); // vertical: up
    put(payload, 2, 0);    // horizontal: left
    put(payload, 4, 300);
    put(payload, 6, 1200);
    put(payload, 8, 1200);
    put(payload, 10, 600);
    put(payload, 12, 601);
    put(payload, 14, 0x8008); // bits 3 and 15 set
    for (int k = 0; k < 16; ++k) {
        // The second block starts at 16 + 32 = 48. Steps of 4 raw make one unit, so channel k
        // reads k in the first block and -k in the second, and swapped channels or blocks show up.
        put(payload, 16 + 2 * k, quint16(600 + 4 * k));
        put(payload, 48 + 2 * k, quint16(600 - 4 * k));
    }

    const auto f = ChannelDecoder::decode(layout, payload);
    QVERIFY(f.has_value());
    // The horizontal value becomes x and the vertical one y, the reverse of their order in the
    // payload.
    QCOMPARE(f->sticks, QVector<QPoint>{QPoint(-30, 30)});
    QCOMPARE(f->twists.size(), 1);
    QCOMPARE(*f->twists.at(0), -0.5f);
    QCOMPARE(f->knobs, QVector<int>{100});
    // The place in the list picks the scaling: the first wheel uses the left one, 1200 to -90, and
    // the second the right one, 600 to 45.
    QCOMPARE(f->wheels, (QVector<int>{-90, 45}));
    QCOMPARE(f->switches, QVector<int>{2});
    // A clear bit reads as true: bits 0 and 9 are clear in 0x8008 and bit 15 is set. The indicator
    // on bit 3 follows the same rule.
    QCOMPARE(f->buttons, (QVector<bool>{true, true, false}));
    QCOMPARE(f->indicators, QVector<bool>{false});
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(f->sbus1[k], k);
        QCOMPARE(f->sbus2[k], -k);
    }
}

QTEST_GUILESS_MAIN(TestChannelDecoder)
#include "tst_channeldecoder.moc"
