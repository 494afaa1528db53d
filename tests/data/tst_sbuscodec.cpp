// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/sbuscodec.h"

#include <QtTest>
#include <cstring>

// Checks the SBUS codec in both directions: signed channel values packed as a sign bit plus
// magnitude, the 85-byte tuning block and the 17-byte none-value block. sampleTuning() builds one
// tuning reply by hand, which the decode, round-trip and rejection tests share, so a change to its
// bytes has to be followed in their expected numbers. Encoding is checked against literal bytes as
// well as by a round trip, so that matching mistakes in encoder and decoder cannot cancel out.
// Rejected replies must leave the caller's set as it was.
class tst_SbusCodec : public QObject
{
    Q_OBJECT

private slots:
    void signMagnitude_data();
    void signMagnitude();
    void decodeTuningFields();
    void encodeTuningFields();
    void tuningRoundTrip();
    void noneValues();
    void rejectedReplies_data();
    void rejectedReplies();
};

namespace {
// A reply with a distinct pattern in every block, so that an offset error shows.
QByteArray sampleTuning(int output)
{
    // Layout: byte 0 output, 1-16 fine tuning, 17-32 left trip, 33-48 right trip, 49-64 failsafe
    // magnitude, 65-66 failsafe signs, 67-68 phase, 69-84 channel map, which makes 85 bytes.
    QByteArray p(SbusCodec::TuningSize, '\0');
    p[0] = char(output);
    for (int c = 0; c < 16; ++c) {
        // Bit 7 is the sign and the low seven bits are the magnitude: c = 3 gives 0x83, that is
        // -3, while c = 2 stays 0x02.
        p[1 + c] = char(c % 2 ? 0x80 | c : c); // odd channels negative
        p[17 + c] = char(100 + c);
        p[33 + c] = char(150 - c);
        p[49 + c] = char(c == 3 ? 255 : 10 * c);
        p[69 + c] = char(c == 5 ? 254 : c);
    }
    p[1 + 15] = char(0xFD); // CH16 fine tuning -125
    p[49 + 15] = char(150); // CH16 failsafe magnitude 150 ...
    // Flag bits run from the lowest bit up, eight channels to a byte, so CH16 is bit 7 of the
    // second byte.
    p[65] = char(0x01);     // CH01 failsafe negative
    p[66] = char(0x80);     // ... and CH16 failsafe negative
    p[67] = char(0x02);     // CH02 reversed
    p[68] = char(0x01);     // CH09 reversed
    return p;
}

// Compares eight arrays by raw bytes; other members of ParameterSet may differ without being
// noticed, so an array added to the codec needs its own line here.
bool sameSet(const ParameterSet &a, const ParameterSet &b)
{
    return std::memcmp(a.phase, b.phase, sizeof a.phase) == 0 &&
           std::memcmp(a.fineTuning, b.fineTuning, sizeof a.fineTuning) == 0 &&
           std::memcmp(a.leftTrip, b.leftTrip, sizeof a.leftTrip) == 0 &&
           std::memcmp(a.rightTrip, b.rightTrip, sizeof a.rightTrip) == 0 &&
           std::memcmp(a.safeProtectionState, b.safeProtectionState,
                       sizeof a.safeProtectionState) == 0 &&
           std::memcmp(a.safeProtectionValue, b.safeProtectionValue,
                       sizeof a.safeProtectionValue) == 0 &&
           std::memcmp(a.channelMap, b.channelMap, sizeof a.channelMap) == 0 &&
           std::memcmp(a.noneValue, b.noneValue, sizeof a.noneValue) == 0;
}
} // namespace

void tst_SbusCodec::signMagnitude_data()
{
    // QFETCH looks the columns up by name and type, so both have to agree with signMagnitude().
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("byte");
    QTest::newRow("zero") << 0 << 0x00;
    QTest::newRow("100") << 100 << 0x64;
    QTest::newRow("125") << 125 << 0x7D;
    QTest::newRow("-5") << -5 << 0x85;
    QTest::newRow("-100 none value") << -100 << 0xE4;
    QTest::newRow("-125 fine tuning") << -125 << 0xFD;
    QTest::newRow("-1") << -1 << 0x81;
}

void tst_SbusCodec::signMagnitude()
{
    QFETCH(int, value);
    QFETCH(int, byte);
    QCOMPARE(int(SbusCodec::encodeSignMagnitude(value)), byte);
    QCOMPARE(SbusCodec::decodeSignMagnitude(quint8(byte)), value);
    // A negative zero from the handset is plain zero.
    QCOMPARE(SbusCodec::decodeSignMagnitude(0x80), 0);
}

void tst_SbusCodec::decodeTuningFields()
{
    ParameterSet d;
    QVERIFY(SbusCodec::decodeTuning(sampleTuning(1), d));

    QCOMPARE(d.fineTuning[1][0], 0);
    QCOMPARE(d.fineTuning[1][1], -1);
    QCOMPARE(d.fineTuning[1][2], 2);
    QCOMPARE(d.fineTuning[1][15], -125);
    QCOMPARE(d.leftTrip[1][7], 107);
    QCOMPARE(d.rightTrip[1][7], 143);
    QCOMPARE(d.safeProtectionValue[1][3], 255);
    QCOMPARE(d.safeProtectionValue[1][15], 150);
    QCOMPARE(d.channelMap[1][5], 254);
    QCOMPARE(d.channelMap[1][6], 6);
    for (int c = 0; c < 16; ++c) {
        // The conditional binds last: CH01 and CH16 give 1, the rest 0.
        QCOMPARE(d.safeProtectionState[1][c], c == 0 || c == 15 ? 1 : 0);
        QCOMPARE(d.phase[1][c], c == 1 || c == 8 ? 1 : 0);
    }
    // The reply names SBUS2; SBUS1 is untouched.
    const ParameterSet fresh;
    QVERIFY(std::memcmp(d.fineTuning[0], fresh.fineTuning[0], sizeof d.fineTuning[0]) == 0);
    QVERIFY(std::memcmp(d.channelMap[0], fresh.channelMap[0], sizeof d.channelMap[0]) == 0);
}

void tst_SbusCodec::encodeTuningFields()
{
    ParameterSet d;
    // Filled before the single channels below, which overwrite CH05 and CH16.
    for (int c = 0; c < 16; ++c)
        d.safeProtectionValue[0][c] = 255;
    d.fineTuning[0][0] = -125;
    d.fineTuning[0][15] = 125;
    d.leftTrip[0][2] = 150;
    d.rightTrip[0][3] = 77;
    d.safeProtectionValue[0][4] = 0; // ticked with value 0 stays 0
    d.safeProtectionValue[0][15] = 150;
    d.safeProtectionState[0][15] = 1; // CH16 failsafe -150
    d.safeProtectionState[0][7] = 5;  // any non-zero flag counts as set
    d.phase[0][8] = 1;                // CH09 reversed
    d.channelMap[0][0] = 254;
    d.channelMap[0][1] = 3;

    const QByteArray p = SbusCodec::encodeTuning(d, 0);
    QCOMPARE(p.size(), 85);
    QCOMPARE(quint8(p[0]), quint8(0));
    QCOMPARE(quint8(p[1]), quint8(0xFD));
    QCOMPARE(quint8(p[16]), quint8(0x7D));
    QCOMPARE(quint8(p[17 + 2]), quint8(150));
    QCOMPARE(quint8(p[33 + 3]), quint8(77));
    QCOMPARE(quint8(p[49 + 0]), quint8(255));
    QCOMPARE(quint8(p[49 + 4]), quint8(0));
    QCOMPARE(quint8(p[49 + 15]), quint8(150));
    QCOMPARE(quint8(p[65]), quint8(0x80)); // CH08 flag, bit 7 of byte 65
    QCOMPARE(quint8(p[66]), quint8(0x80)); // CH16 sign, bit 7 of byte 66
    QCOMPARE(quint8(p[67]), quint8(0x00));
    QCOMPARE(quint8(p[68]), quint8(0x01)); // CH09 phase, bit 0 of byte 68
    QCOMPARE(quint8(p[69]), quint8(254));
    QCOMPARE(quint8(p[70]), quint8(3));

    QCOMPARE(quint8(SbusCodec::encodeTuning(d, 1).at(0)), quint8(1));
}

void tst_SbusCodec::tuningRoundTrip()
{
    // Byte equality is possible because the sample holds no negative zero: a 0x80 would decode to
    // 0 and come back as 0x00.
    for (int k = 0; k < 2; ++k) {
        ParameterSet d;
        const QByteArray reply = sampleTuning(k);
        QVERIFY(SbusCodec::decodeTuning(reply, d));
        QCOMPARE(SbusCodec::encodeTuning(d, k), reply);
    }
}

void tst_SbusCodec::noneValues()
{
    ParameterSet d;
    d.noneValue[1][0] = -100;
    d.noneValue[1][1] = 100;
    d.noneValue[1][15] = -5;
    const QByteArray p = SbusCodec::encodeNoneValues(d, 1);
    QCOMPARE(p.size(), 17);
    // Output 1, -100 as E4, 100 as 64, thirteen zero bytes as 26 digits, then -5 as 85.
    QCOMPARE(p.toHex(), QByteArray("01e464" + QByteArray(26, '0') + "85"));

    ParameterSet back;
    QVERIFY(SbusCodec::decodeNoneValues(p, back));
    QCOMPARE(back.noneValue[1][0], -100);
    QCOMPARE(back.noneValue[1][1], 100);
    QCOMPARE(back.noneValue[1][15], -5);
    QVERIFY(sameSet(back, d));
}

void tst_SbusCodec::rejectedReplies_data()
{
    QTest::addColumn<bool>("tuning");
    QTest::addColumn<QByteArray>("payload");
    QByteArray tuning = sampleTuning(0);
    // -5 in every channel of output 0, so a decoder that stored values before checking the length
    // would replace the -9 set in rejectedReplies().
    QByteArray none(17, char(0x85));
    none[0] = 0;
    QTest::newRow("A3 84 bytes") << true << tuning.left(84);
    QTest::newRow("A3 86 bytes") << true << (tuning + '\0');
    QTest::newRow("A3 empty") << true << QByteArray();
    // replace() works on a temporary copy, so the rows that follow still start from the intact
    // reply.
    QTest::newRow("A3 output 2") << true << QByteArray(tuning).replace(0, 1, "\x02");
    // 0xFF is -1 where char is signed, so an upper bound alone would let it through.
    QTest::newRow("A3 output FF") << true << QByteArray(tuning).replace(0, 1, "\xFF");
    QTest::newRow("A7 16 bytes") << false << none.left(16);
    QTest::newRow("A7 18 bytes") << false << (none + '\0');
    QTest::newRow("A7 output 2") << false << QByteArray(none).replace(0, 1, "\x02");
    QTest::newRow("A7 85 bytes") << false << tuning;
}

void tst_SbusCodec::rejectedReplies()
{
    QFETCH(bool, tuning);
    QFETCH(QByteArray, payload);
    ParameterSet d;
    // Markers that differ from what the payloads hold at these places (0 and -5), so that a
    // partial write shows.
    d.fineTuning[0][0] = 7;
    d.noneValue[0][0] = -9;
    const ParameterSet before = d;
    const bool ok =
        tuning ? SbusCodec::decodeTuning(payload, d) : SbusCodec::decodeNoneValues(payload, d);
    QVERIFY(!ok);
    QVERIFY(sameSet(d, before));
}

QTEST_GUILESS_MAIN(tst_SbusCodec)
#include "tst_sbuscodec.moc"
