// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/comprehensivecodec.h"

#include <QtTest>

namespace Codec = ComprehensiveCodec;

namespace {
// fromHex skips characters that are not hex digits, so the spaces in the test data only group the
// bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
} // namespace

// Values of a ParameterSet are checked against hand-written payload bytes, one field at a time and
// finally as the whole list of writes. Where a payload can be read back it is also decoded.
// Replies of the wrong length or form must give an empty result or false, and leave the caller's
// variables as they were.
class tst_ComprehensiveCodec : public QObject
{
    Q_OBJECT
private slots:
    void speedCodes_data();
    void speedCodes();
    void throttle_data();
    void throttle();
    void throttleReplies_data();
    void throttleReplies();
    void voltage_data();
    void voltage();
    void baud();
    void outputsAndPriority();
    void controlSwitch();
    void reportTexts_data();
    void reportTexts();
    void deviceInfo_data();
    void deviceInfo();
    void writeListFromSet();
};

// Below 2 s the code counts tenths; from 2 s on it is 18 plus the whole seconds, so 2 s is 20, 5 s
// is 23 and 30 s is 48. The two scales meet without a gap. Input is limited to 0..30 s.
void tst_ComprehensiveCodec::speedCodes_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("back");
    QTest::newRow("0") << 0.0 << 0 << 0.0;
    QTest::newRow("1.2") << 1.2 << 12 << 1.2;
    QTest::newRow("1.5") << 1.5 << 15 << 1.5;
    QTest::newRow("1.9") << 1.9 << 19 << 1.9;
    QTest::newRow("2.0") << 2.0 << 20 << 2.0;
    // 18 + 2 gives 20, which decodes to 2.0: the half second is lost, so the value read back has
    // its own column.
    QTest::newRow("2.5 keeps whole seconds") << 2.5 << 20 << 2.0;
    QTest::newRow("5") << 5.0 << 23 << 5.0;
    QTest::newRow("30") << 30.0 << 48 << 30.0;
    // 0.3 - 0.1 is 0.19999999999999998 in double arithmetic: still 2 tenths.
    QTest::newRow("0.3 - 0.1") << 0.3 - 0.1 << 2 << 0.2;
    QTest::newRow("2.9 whole seconds") << 2.9 << 20 << 2.0;
    QTest::newRow("above the range") << 99.0 << 48 << 30.0;
    QTest::newRow("negative") << -3.0 << 0 << 0.0;
}

void tst_ComprehensiveCodec::speedCodes()
{
    QFETCH(double, seconds);
    QFETCH(int, code);
    QFETCH(double, back);
    QCOMPARE(int(Codec::speedCode(seconds)), code);
    QCOMPARE(Codec::speedSeconds(quint8(code)), back);
}

// The payload has seven bytes: 0, switch, gear, sign, magnitude, recovery code, hold code. For
// -20, 1.2 s and 5 s the last four are 01, 14 (20), 0c (12) and 17 (23). The times use the codes
// of speedCode.
void tst_ComprehensiveCodec::throttle_data()
{
    QTest::addColumn<int>("switchByte");
    QTest::addColumn<int>("gear");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("recovery");
    QTest::addColumn<double>("hold");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("-20, 1.2 s, 5 s") << 3 << 1 << -20.0 << 1.2 << 5.0 << hex("0003010114 0c17");
    QTest::newRow("no switch") << 255 << 0 << 0.0 << 0.0 << 0.0 << hex("00ff0000000000");
    // 99.9 is cut to 99 (63 in hex), not rounded to 100.
    QTest::newRow("positive, truncated") << 0 << 2 << 99.9 << 2.0 << 30.0 << hex("00000200631430");
    // The magnitude is limited to 150 (96 in hex) and the sign is kept.
    QTest::newRow("beyond the range") << 1 << 0 << -400.0 << 0.0 << 0.0 << hex("00010001960000");
}

void tst_ComprehensiveCodec::throttle()
{
    QFETCH(int, switchByte);
    QFETCH(int, gear);
    QFETCH(double, value);
    QFETCH(double, recovery);
    QFETCH(double, hold);
    QFETCH(QByteArray, payload);
    QCOMPARE(Codec::encodeThrottle(switchByte, gear, value, recovery, hold).toHex(' '),
             payload.toHex(' '));
}

void tst_ComprehensiveCodec::throttleReplies_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("recovery");
    QTest::newRow("negative") << hex("0003010114 0c17") << true << -20 << 1.2;
    // Decoding does not apply the limit of encoding: c8 is reported as 200. Code 30 is 48, which
    // stands for 30 s.
    QTest::newRow("magnitude past 150") << hex("000100 00c8 3000") << true << 200 << 30.0;
    QTest::newRow("byte 0 not zero") << hex("0103010114 0c17") << false << 0 << 0.0;
    QTest::newRow("short") << hex("00030101140c") << false << 0 << 0.0;
    QTest::newRow("long") << hex("0003010114 0c1700") << false << 0 << 0.0;
}

void tst_ComprehensiveCodec::throttleReplies()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, valid);
    const auto t = Codec::decodeThrottle(payload);
    QCOMPARE(t.has_value(), valid);
    // The optional is empty here and must not be dereferenced. The remaining columns of such rows
    // are only fillers.
    if (!valid) return;
    QFETCH(int, value);
    QFETCH(double, recovery);
    QCOMPARE(t->value, value);
    QCOMPARE(t->recovery, recovery);
}

// The first byte holds whole volts and the second hundredths, so 6.8 is 06 50 because hex 50 is
// 80, and 16.8 is 10 50.
void tst_ComprehensiveCodec::voltage_data()
{
    QTest::addColumn<double>("volts");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("6.8") << 6.8 << hex("0650");
    // 4.35 * 100 falls just short of 435 in double arithmetic. The hundredths must be rounded, as
    // cutting them would give 34 instead of 35 (hex 23).
    QTest::newRow("4.35") << 4.35 << hex("0423");
    QTest::newRow("8.03") << 8.03 << hex("0803");
    QTest::newRow("16.8") << 16.8 << hex("1050");
    QTest::newRow("negative") << -1.0 << hex("0000");
}

void tst_ComprehensiveCodec::voltage()
{
    QFETCH(double, volts);
    QFETCH(QByteArray, payload);
    QCOMPARE(Codec::encodeVoltage(volts).toHex(), payload.toHex());
    // A negative voltage is sent as 0.00 and cannot come back, so only the encoding is checked for
    // it.
    if (volts >= 0) QCOMPARE(*Codec::decodeVoltage(payload), volts);
}

void tst_ComprehensiveCodec::baud()
{
    // Four bytes, lowest first: 230400 is 0x00038400.
    QCOMPARE(Codec::encodeBaud(230400).toHex(' '), QByteArray("00 84 03 00"));
    QCOMPARE(*Codec::decodeBaud(hex("00c20100")), quint32(115200));
    QVERIFY(!Codec::decodeBaud(hex("00c201")));
    QCOMPARE(Codec::baudRates().size(), 8);
}

void tst_ComprehensiveCodec::outputsAndPriority()
{
    // The index is the code: 0 is the first output alone, 1 the second alone, 2 both, 3 neither.
    const bool pairs[4][2] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (int code = 0; code < 4; ++code) {
        QCOMPARE(int(Codec::outputCode(pairs[code][0], pairs[code][1])), code);
        // Both start as the opposite of what is expected, so a flag that decoding failed to write
        // would show.
        bool one = !pairs[code][0], two = !pairs[code][1];
        QVERIFY(Codec::decodeOutputCode(quint8(code), one, two));
        QCOMPARE(one, pairs[code][0]);
        QCOMPARE(two, pairs[code][1]);
    }
    bool one = true, two = true;
    // 4 is the first code without a meaning; it is refused and both flags keep their values.
    QVERIFY(!Codec::decodeOutputCode(4, one, two));
    QVERIFY(one && two);

    // The first argument is the low nibble and the second the high one.
    QCOMPARE(int(Codec::priorityByte(10, 3)), 0x3A);
    // Each is limited to 0..15 rather than masked: 20 becomes F and -1 becomes 0. Masking would
    // give F4.
    QCOMPARE(int(Codec::priorityByte(20, -1)), 0x0F);
}

void tst_ComprehensiveCodec::controlSwitch()
{
    ParameterSet d;
    // Byte 0 is the switch, then two bytes follow for each of the three rows. Each byte carries
    // two flags, one per nibble: 11 sets the first two flags of row 0.
    QVERIFY(Codec::decodeControl(hex("02110000100101"), d));
    QCOMPARE(d.sbusControlSwitch, 2);
    // A flag from a high nibble is stored in place, as 0x10 and not as 1.
    const int expected[3][4] = {{1, 0x10, 0, 0}, {0, 0, 0, 0x10}, {1, 0, 1, 0}};
    for (int g = 0; g < 3; ++g)
        for (int f = 0; f < 4; ++f)
            QCOMPARE(d.sbusControl[g][f], expected[g][f]);
    // Written back, every set flag is a nibble of 1, SBUS2 in the high nibbles.
    QCOMPARE(Codec::encodeControl(d.sbusControlSwitch, d.sbusControl).toHex(),
             QByteArray("02110000100101"));
    // Only zero or non-zero counts when writing: 7 and -1 both become a nibble of 1, so row 0 is
    // sent as 10 10.
    const int all[3][4] = {{0, 7, 0, -1}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    QCOMPARE(Codec::encodeControl(255, all).toHex(), QByteArray("ff101011110000"));

    ParameterSet untouched;
    untouched.sbusControlSwitch = 7;
    // Six bytes, one too few. The switch must keep its 7 and not take the 2 from the reply.
    QVERIFY(!Codec::decodeControl(hex("021100001001"), untouched));
    QCOMPARE(untouched.sbusControlSwitch, 7);
}

// The first three bytes are whole volts, hundredths and percent: 07 2d 50 is 7.45 V and 80%. A
// report of six bytes adds the signal as level, sign and percent. Other lengths give no text at
// all.
void tst_ComprehensiveCodec::reportTexts_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("battery");
    QTest::addColumn<QString>("signal");
    QTest::newRow("3 bytes") << hex("072d50") << QStringLiteral("7.45 V     80%") << QString();
    // With zero hundredths the decimals are left out.
    QTest::newRow("3 bytes, whole volts")
        << hex("080064") << QStringLiteral("8 V     100%") << QString();
    // The level 3c is 60, and the 80 after it makes it negative; 46 is 70%. With 00 in that place,
    // as in the next row, the level is positive.
    QTest::newRow("6 bytes") << hex("08035f3c8046") << QStringLiteral("8.03 V     95%")
                             << QStringLiteral("-60 dbm     70%");
    QTest::newRow("6 bytes, positive") << hex("072d500a0050") << QStringLiteral("7.45 V     80%")
                                       << QStringLiteral("10 dbm     80%");
    // The hundredths are padded to two digits. Without that, 7 and 5 would read as 7.5 V.
    QTest::newRow("6 bytes, 7 and 5") << hex("070550000000") << QStringLiteral("7.05 V     80%")
                                      << QStringLiteral("0 dbm     0%");
    QTest::newRow("4 bytes") << hex("072d5000") << QString() << QString();
}

void tst_ComprehensiveCodec::reportTexts()
{
    QFETCH(QByteArray, report);
    QFETCH(QString, battery);
    QFETCH(QString, signal);
    QCOMPARE(Codec::batteryText(report), battery);
    QCOMPARE(Codec::signalText(report), signal);
}

// Two leading bytes are skipped; the text after them is split at the first CR LF into boot and
// app. Without a CR LF in that text there is no result.
void tst_ComprehensiveCodec::deviceInfo_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("boot");
    QTest::addColumn<QString>("app");
    // The literal is split on purpose: a hex escape takes all hex digits that follow, and the B of
    // BOOT would be read as part of it.
    QTest::newRow("both") << QByteArray("\x01\x04"
                                        "BOOT-1\r\nAPP-2")
                          << true << QStringLiteral("BOOT-1") << QStringLiteral("APP-2");
    QTest::newRow("utf-8") << QByteArray("\x01\x04"
                                         "引导\r\n应用")
                           << true << QStringLiteral("引导") << QStringLiteral("应用");
    QTest::newRow("first CR LF splits")
        << QByteArray("xxB\r\nA\r\nC") << true << QStringLiteral("B") << QStringLiteral("A\r\nC");
    // The only CR LF lies in the two skipped bytes and must not count as the separator.
    QTest::newRow("CR LF in the skipped bytes")
        << QByteArray("\r\nBOOT") << false << QString() << QString();
    QTest::newRow("no CR LF") << QByteArray("\x01\x04"
                                            "BOOT")
                              << false << QString() << QString();
    QTest::newRow("empty") << QByteArray() << false << QString() << QString();
}

void tst_ComprehensiveCodec::deviceInfo()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, valid);
    const auto info = Codec::decodeDeviceInfo(payload);
    QCOMPARE(info.has_value(), valid);
    if (!valid) return;
    QFETCH(QString, boot);
    QFETCH(QString, app);
    QCOMPARE(info->boot, boot);
    QCOMPARE(info->app, app);
}

// Gives the fields recognisable values and compares the complete list of writes. Both the bytes of
// each payload and the position of each payload in the list are fixed by this test.
void tst_ComprehensiveCodec::writeListFromSet()
{
    ParameterSet d;
    // Descending values, so that a map sent in reverse order would not pass unnoticed.
    for (int i = 0; i < 8; ++i)
        d.hidMap[i] = 7 - i;
    d.hidOutput = 2;
    d.throttleIndex = 4;
    d.throttleGear = 2;
    d.throttleData[0] = -20;
    d.throttleData[1] = 1.2;
    d.throttleData[2] = 5;
    d.freeWarning = 30;
    d.lowVoltage = 4.35;
    d.baud = 230400;
    d.externalInput = 0; // "ON"
    d.sbusOutput[0] = 0;
    // First output off and second on is code 1. Unlike externalInput, these flags are not
    // inverted.
    d.sbusOutput[1] = 1;
    d.sbusPriority = 0x3A;
    d.sbusVersion = 0x90;
    d.sbusControlSwitch = 255;
    // A flag in the second column sets a high nibble whether it is stored as 1 or as 0x10; here it
    // gives the 10 in byte 3 of the last payload.
    d.sbusControl[1][1] = 1;
    d.sbusControl[2][3] = 0x10;

    const QList<QByteArray> list = Codec::writeList(d);
    QCOMPARE(list.size(), Codec::WriteCount);
    const char *const expected[11] = {"0706050403020100",
                                      "02",
                                      "00040201140c17",
                                      "1e",
                                      "0423",
                                      "00840300",
                                      "01",
                                      "01",
                                      "3a",
                                      "90",
                                      "ff000010000010"};
    for (int i = 0; i < 11; ++i)
        QCOMPARE(list.at(i).toHex(), QByteArray(expected[i]));

    // The stored value is a list position with "ON" first, so it is inverted for sending: 0 goes
    // out as 01 and 1 as 00.
    d.externalInput = 1; // "OFF"
    QCOMPARE(Codec::writeList(d).at(6).toHex(), QByteArray("00"));
}

QTEST_GUILESS_MAIN(tst_ComprehensiveCodec)
#include "tst_comprehensivecodec.moc"
