// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/holdcodec.h"

#include <QtTest>
#include <climits>

// Hold settings are one payload of 15 bytes: a zero, then for each of the two SBUS outputs a
// switch byte and three masks of 16 channels, one per gear. The tests decode such payloads into a
// ParameterSet, list the flags that are set and encode them back. They also cover replies of other
// lengths and stored values that do not fit a byte.
class tst_HoldCodec : public QObject
{
    Q_OBJECT

private slots:
    void maskBitOrder_data();
    void maskBitOrder();
    void switches_data();
    void switches();
    void rejectedReplies_data();
    void rejectedReplies();
    void switchOutsideByteGoesOutAsNone();
};

namespace {
struct Held
{
    int output, gear, channel;
};

// Every flag of data that is set, as "output.gear.channel" (channel 1..16).
QStringList heldFlags(const ParameterSet &d)
{
    QStringList held;
    // Output and channel are printed counting from 1, the gear from 0. The loops fix the order of
    // the list, and the expected lists must be written in the same order.
    for (int k = 0; k < 2; ++k)
        for (int g = 0; g < 3; ++g)
            for (int c = 0; c < 16; ++c)
                if (d.sbusHold[k][g][c])
                    held << QStringLiteral("%1.%2.%3").arg(k + 1).arg(g).arg(c + 1);
    return held;
}
} // namespace

// Each mask is sent low byte first, with the lowest channel in bit 0. The masks of SBUS1 start at
// byte 2 and those of SBUS2 at byte 9, so gear 2 of SBUS2 is bytes 13 and 14, and CH09 is bit 0 of
// the latter.
void tst_HoldCodec::maskBitOrder_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("held"); // SBUS output . gear . channel
    const auto hex = [](const char *h) { return QByteArray::fromHex(h); };
    QTest::newRow("CH09 gear 2 of SBUS2 is bit 0 of byte 14")
        << hex("00ff000000000000ff000000000001") << QStringList{"2.2.9"};
    QTest::newRow("CH01 gear 0 of SBUS1 is bit 0 of byte 2")
        << hex("0000010000000000ff000000000000") << QStringList{"1.0.1"};
    QTest::newRow("CH16 gear 1 of SBUS1 is bit 7 of byte 5")
        << hex("0000000000800000ff000000000000") << QStringList{"1.1.16"};
    QTest::newRow("CH08 gear 0 of SBUS2 is bit 7 of byte 9")
        << hex("00ff000000000000ff800000000000") << QStringList{"2.0.8"};
    // Read in pairs after each switch byte: 0300 is CH01 and CH02, 0002 is CH10, 0001 is CH09;
    // then 0400 is CH03, 0008 is CH12, and 80ff is CH08 to CH16.
    QTest::newRow("every mask its own pattern")
        << hex("0003030000020001010400000880ff")
        << QStringList{"1.0.1",  "1.0.2",  "1.1.10", "1.2.9",  "2.0.3",  "2.1.12", "2.2.8", "2.2.9",
                       "2.2.10", "2.2.11", "2.2.12", "2.2.13", "2.2.14", "2.2.15", "2.2.16"};
}

void tst_HoldCodec::maskBitOrder()
{
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, held);
    ParameterSet d;
    d.sbusHold[0][1][3] = 1; // overwritten: every mask is stored
    QVERIFY(HoldCodec::decode(payload, d));
    QCOMPARE(heldFlags(d), held);
    QCOMPARE(d.sbusHoldSwitch[0], int(quint8(payload[1])));
    QCOMPARE(d.sbusHoldSwitch[1], int(quint8(payload[8])));
    // The write carries 0 in byte 0 and otherwise the same bytes.
    QCOMPARE(HoldCodec::encode(d).toHex(' '), payload.toHex(' '));

    // Byte 0 of a reply is ignored.
    QByteArray marked = payload;
    marked[0] = char(0x5A);
    ParameterSet e;
    QVERIFY(HoldCodec::decode(marked, e));
    QCOMPARE(heldFlags(e), held);
}

// The list index is the stored number plus one, because "NONE" takes index 0. A number without a
// list entry gives -1 but is still sent unchanged.
void tst_HoldCodec::switches_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("names"); // entries of the switch list, "NONE" first
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<int>("wireByte");
    QTest::newRow("none") << 255 << 5 << 0 << 0xFF;
    QTest::newRow("first switch") << 0 << 5 << 1 << 0x00;
    QTest::newRow("last listed") << 3 << 5 << 4 << 0x03;
    // Five entries have indices 0 to 4, so switch 4 would need index 5.
    QTest::newRow("one past the list") << 4 << 5 << -1 << 0x04;
    QTest::newRow("unnamed high") << 254 << 5 << -1 << 0xFE;
    QTest::newRow("empty list, none") << 255 << 0 << 0 << 0xFF;
    QTest::newRow("empty list, a switch") << 0 << 0 << -1 << 0x00;
    QTest::newRow("negative from a file") << -1 << 5 << 0 << 0xFF;
    // Values outside 0..255 count as none and are not wrapped: 300 would otherwise turn into
    // switch 44.
    QTest::newRow("too big from a file") << 300 << 5 << 0 << 0xFF;
    QTest::newRow("INT_MIN from a file") << INT_MIN << 5 << 0 << 0xFF;
}

void tst_HoldCodec::switches()
{
    QFETCH(int, stored);
    QFETCH(int, names);
    QFETCH(int, comboIndex);
    QFETCH(int, wireByte);
    QCOMPARE(HoldCodec::comboIndex(stored, names), comboIndex);
    QCOMPARE(int(HoldCodec::switchByte(stored)), wireByte);
}

void tst_HoldCodec::rejectedReplies_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte") << 1;
    QTest::newRow("14 bytes") << 14;
    QTest::newRow("16 bytes") << 16;
}

void tst_HoldCodec::rejectedReplies()
{
    QFETCH(int, size);
    ParameterSet d;
    d.sbusHoldSwitch[0] = 2;
    d.sbusHoldSwitch[1] = 255;
    d.sbusHold[1][2][5] = 1;
    // The filler 0x11 has bits set, so a partly stored reply would change the switches or add
    // flags to the list.
    QVERIFY(!HoldCodec::decode(QByteArray(size, char(0x11)), d));
    QCOMPARE(d.sbusHoldSwitch[0], 2);
    QCOMPARE(d.sbusHoldSwitch[1], 255);
    // Indices 1, 2, 5 print as 2.2.6.
    QCOMPARE(heldFlags(d), QStringList{"2.2.6"});
}

void tst_HoldCodec::switchOutsideByteGoesOutAsNone()
{
    // A hand-edited file: flags of any non-zero value count as held.
    ParameterSet d;
    // Wrapped to a byte, 256 would be 0 and select the first switch; it must go out as ff.
    d.sbusHoldSwitch[0] = 256;
    d.sbusHoldSwitch[1] = 1;
    d.sbusHold[0][0][0] = 7;
    // The last channel of gear 1 on SBUS2 is bit 7 of byte 12, the 80 in the expected bytes. The
    // negative value sets this one bit and no others.
    d.sbusHold[1][1][15] = -1;
    QCOMPARE(HoldCodec::encode(d).toHex(' '),
             QByteArray::fromHex("00 ff 0100 0000 0000 01 0000 0080 0000").toHex(' '));
}

QTEST_APPLESS_MAIN(tst_HoldCodec)
#include "tst_holdcodec.moc"
