// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/accessorycodec.h"
#include "data/parameterfile.h"
#include "link/sequences.h"

#include <QtTest>

using namespace AccessoryCodec;

// Checks the accessory payloads byte for byte, in both directions. One known parameter set is
// encoded and compared with hand-written bytes, decoded into an empty set and encoded again, and
// used as the target of replies that must be refused. A table maps a payload name to its encoder
// and decoder, so the same test bodies serve all eleven kinds. Separate tests cover how a frame
// count or header resizes the frame list, and the order of the complete write list.
class tst_AccessoryCodec : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void decodeRoundTrip_data();
    void decodeRoundTrip();
    void rejectedReplies_data();
    void rejectedReplies();
    void frameCount_data();
    void frameCount();
    void frameHeaderFields();
    void writeList_data();
    void writeList();
};

namespace {
QByteArray hex(const char *text)
{
    // Spaces just group the bytes for the reader: "02 01" gives two bytes.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Two frames, three stream slots; every field has a value that shows an
// offset or a packing error.
ParameterSet knownSet()
{
    ParameterSet d;
    d.accessoryChannelNames =
        QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")};
    d.TernGOutputMode = 2;
    // The two enables share one outputs byte, expected as 11 when both are on.
    d.TTLEnable = 1;
    d.CANEnable = 1;
    d.CANFrequency = 50;
    // The text travels as a one-byte code, expected as 05 for this rate.
    d.canBaudText = QStringLiteral("500K");
    d.resizeCanFrames(2);
    // Frame 1 is filled and frame 0 keeps its defaults, so an encoder that ignores its index gives
    // the wrong bytes. The reference is taken after the resize, which could otherwise move the
    // records.
    CanFrameRecord &f = d.canFrames[1];
    f.standardId = 0x07FF;
    f.extendedId = 0x1234ABCD;
    f.idType = 4;
    f.messageType = 2;
    f.dataLength = 2;
    f.configuredBytes = 0x21;
    f.nonlinearBytes = 0x20;
    // The first and last bits show the packing order: bit 0 becomes 01 in the first byte and bit
    // 63 becomes 80 in the eighth. Byte phase 5 becomes 20 in the same way.
    f.bitPhase[0] = 1;
    f.bitPhase[63] = 1;
    f.bytePhase[5] = 1;
    for (int b = 0; b < 64; ++b)
        f.bitSource[b] = quint8(b);
    for (int k = 0; k < 8; ++k)
        f.byteSource[k] = quint8(k);
    // Replaces the 7 from the loop; 254 is sent as fe and would expose a signed conversion.
    f.byteSource[7] = 254;
    // Signed values travel in two's complement: -127 is 81, 127 is 7f and -1 is ff.
    f.byteValue[0] = -127;
    f.byteValue[1] = 127;
    f.byteValue[7] = -1;
    d.ttlFrameHead = 0xA5;
    d.ttlFrameEnd = 0x5A;
    d.ttlFrequency = 100;
    d.ttlDataFormat = 1;
    // Sent low byte first: -10000 is D8F0 and goes out as f0 d8, 10000 is 2710 and goes out as 10
    // 27.
    d.ttlRangeMin = -10000;
    d.ttlRangeMax = 10000;
    // Slots 0, 9 and 39 land in the first, second and fifth of the five phase bytes, as 01, 02 and
    // 80.
    d.ttlSlotPhase[0] = 1;
    d.ttlSlotPhase[9] = 1;
    d.ttlSlotPhase[39] = 1;
    d.ttlSlotChannel[0] = 5;
    d.ttlSlotChannel[1] = 6;
    d.ttlSlotChannel[2] = 7;
    d.ttlSlotChannel[3] = 8; // beyond the model's slots: never sent
    d.ttlCheckMode = 3;
    return d;
}

QByteArray bitSources()
{
    // The leading 1 is the frame index; with the 64 sources the payload is 65 bytes long.
    QByteArray b(1, '\1');
    for (int i = 0; i < 64; ++i)
        b.append(char(i));
    return b;
}

// What one payload kind encodes, and how it is decoded.
struct Kind
{
    // Plain function pointers, so encoders that also need a frame index go through the small
    // wrappers below, which fix it at 1, the filled frame.
    QByteArray (*encode)(const ParameterSet &);
    bool (*decode)(const QByteArray &, ParameterSet &);
};

QByteArray header1(const ParameterSet &d)
{
    return encodeFrameHeader(d, 1);
}
QByteArray data1(const ParameterSet &d)
{
    return encodeFrameData(d, 1);
}
QByteArray mapping1(const ParameterSet &d)
{
    return encodeFrameMapping(d, 1);
}
QByteArray sources1(const ParameterSet &d)
{
    return encodeFrameSources(d, 1);
}
QByteArray values1(const ParameterSet &d)
{
    return encodeFrameValues(d, 1);
}
// Needed because a function pointer carries no default arguments, and decodeFrameHeader takes a
// further, optional one.
bool header(const QByteArray &p, ParameterSet &d)
{
    return decodeFrameHeader(p, d);
}

const QMap<QString, Kind> &kinds()
{
    // The keys are repeated as text in the data rows. An unknown key makes value() return a Kind
    // with null pointers, and the test would crash on the call instead of failing.
    static const QMap<QString, Kind> k = {
        {"15 mode", {encodeMode, decodeMode}},
        {"D1 outputs", {encodeOutputs, decodeOutputs}},
        {"D3 CAN frequency", {encodeCanFrequency, decodeCanFrequency}},
        {"D5 frame header", {header1, header}},
        {"D7 serial stream", {encodeTtlStream, decodeTtlStream}},
        {"D9 slot channels", {encodeTtlChannels, decodeTtlChannels}},
        {"DB frame data", {data1, decodeFrameData}},
        {"DD bit sources", {mapping1, decodeFrameMapping}},
        {"20 byte sources", {sources1, decodeFrameSources}},
        {"22 fixed values", {values1, decodeFrameValues}},
        {"24 baud", {encodeBaud, decodeBaud}},
    };
    return k;
}

// Everything a reply can change, as one comparable text.
QString fingerprint(const ParameterSet &d)
{
    // The count is added separately because it can differ from the number of records, as when a
    // reply says 7 and three records exist.
    return ParameterFile::accessorySection(d) + QStringLiteral("|%1").arg(d.CANFrameCnt);
}

// The set a reply lands in: the same names and frames, nothing else.
ParameterSet emptyLike(const ParameterSet &d)
{
    ParameterSet e;
    e.accessoryChannelNames = d.accessoryChannelNames;
    // The frames have to exist beforehand: the per-frame payloads are refused when their index is
    // past the end of the list.
    e.resizeCanFrames(d.canFrames.size());
    return e;
}
} // namespace

void tst_AccessoryCodec::encode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("mode") << "15 mode" << hex("02");
    QTest::newRow("outputs") << "D1 outputs" << hex("11");
    QTest::newRow("frequency") << "D3 CAN frequency" << hex("32");
    // count, index, standard id, 32-bit extended id, id type, message type, length
    QTest::newRow("header") << "D5 frame header" << hex("02 01 ff07 cdab3412 04 02 02");
    // head, end, frequency, format, min, max, 40 phases in 5 bytes, check mode
    QTest::newRow("stream") << "D7 serial stream" << hex("a5 5a 64 01 f0d8 1027 0102000080 03");
    QTest::newRow("channels") << "D9 slot channels" << hex("05 06 07");
    // index, configured, nonlinear, 64 bit phases in 8 bytes, 8 byte phases in 1
    QTest::newRow("frame data") << "DB frame data" << hex("01 21 20 0100000000000080 20");
    QTest::newRow("bit sources") << "DD bit sources" << bitSources();
    QTest::newRow("byte sources") << "20 byte sources" << hex("01 00010203040506fe");
    QTest::newRow("fixed values") << "22 fixed values" << hex("01 817f0000000000ff");
    QTest::newRow("baud") << "24 baud" << hex("05");
}

void tst_AccessoryCodec::encode()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    // Compared as spaced hex text so that a failure prints readable bytes.
    QCOMPARE(kinds().value(kind).encode(knownSet()).toHex(' '), bytes.toHex(' '));
}

void tst_AccessoryCodec::decodeRoundTrip_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString &k : kinds().keys())
        QTest::newRow(qPrintable(k)) << k;
}

void tst_AccessoryCodec::decodeRoundTrip()
{
    // Decoding what the encoder built into an empty set gives the same payload.
    QFETCH(QString, kind);
    const Kind k = kinds().value(kind);
    const ParameterSet known = knownSet();
    const QByteArray p = k.encode(known);
    ParameterSet d = emptyLike(known);
    QVERIFY(k.decode(p, d));
    // Comparing the payloads and not the sets limits the check to the fields this kind carries;
    // the others stay at their defaults in d.
    QCOMPARE(k.encode(d).toHex(' '), p.toHex(' '));
}

void tst_AccessoryCodec::rejectedReplies_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("reply");
    for (const QString &k : kinds().keys()) {
        // One byte less and one byte more must both fail, so the length has to match exactly. For
        // the one-byte kinds the short reply is empty.
        const QByteArray p = kinds().value(k).encode(knownSet());
        QTest::newRow(qPrintable(k + " short")) << k << p.left(p.size() - 1);
        QTest::newRow(qPrintable(k + " long")) << k << p + '\0';
    }
    // From here on the lengths are acceptable, so it is the value that has to be refused.
    QTest::newRow("mode 0") << "15 mode" << hex("00");
    QTest::newRow("mode 4") << "15 mode" << hex("04");
    QTest::newRow("frequency 9") << "D3 CAN frequency" << hex("09");
    QTest::newRow("frequency 201") << "D3 CAN frequency" << hex("c9");
    QTest::newRow("baud 8") << "24 baud" << hex("08");
    // Eleven frames are refused both as a bare count and inside a full header, while ten are
    // accepted in the frame count test.
    QTest::newRow("count 11") << "D5 frame header" << hex("0b");
    QTest::newRow("header count 11") << "D5 frame header" << hex("0b 00 0100 00000000 00 00 00");
    // The target set holds frames 0 and 1, which makes 2 the first index without a record.
    QTest::newRow("frame data of frame 2")
        << "DB frame data" << hex("02 01 00 0000000000000000 00");
    QTest::newRow("byte sources of frame 9") << "20 byte sources" << hex("09 0000000000000000");
    QTest::newRow("fixed values of frame 2") << "22 fixed values" << hex("02 0101010101010101");
}

void tst_AccessoryCodec::rejectedReplies()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, reply);
    // The target is fully populated, so a decoder that writes some fields before it finds the
    // error changes the fingerprint. Decoders must check the reply before they touch the set.
    ParameterSet d = knownSet();
    const QString before = fingerprint(d);
    QVERIFY(!kinds().value(kind).decode(reply, d));
    QCOMPARE(fingerprint(d), before);
}

void tst_AccessoryCodec::frameCount_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("filled");
    // A bare count can drop records but does not create them, though the count itself is stored. A
    // header also adds the records it announces. The last column is the frame the header filled,
    // or -1 for none.
    QTest::newRow("3 of 5 removes two") << 5 << hex("03") << 3 << 3 << -1;
    QTest::newRow("7 of 3 adds none") << 3 << hex("07") << 3 << 7 << -1;
    QTest::newRow("0 removes all") << 2 << hex("00") << 0 << 0 << -1;
    QTest::newRow("header 2/1 of none adds two")
        << 0 << hex("02 01 0700 00000000 00 00 00") << 2 << 2 << 1;
    // Index 3 lies beyond the announced single frame: the reply is still accepted and shortens the
    // list, but fills no record.
    QTest::newRow("header 1/3 of 4 removes three")
        << 4 << hex("01 03 0700 00000000 00 00 00") << 1 << 1 << -1;
    QTest::newRow("header 10/9 of 10")
        << 10 << hex("0a 09 0700 00000000 00 00 00") << 10 << 10 << 9;
}

void tst_AccessoryCodec::frameCount()
{
    QFETCH(int, existing);
    QFETCH(QByteArray, reply);
    QFETCH(int, records);
    QFETCH(int, count);
    QFETCH(int, filled);
    ParameterSet d;
    d.resizeCanFrames(existing);
    // Marks each existing record with a value of its own, 100 for frame 0, 101 for frame 1 and so
    // on, so that a replaced or shifted record shows up.
    for (CanFrameRecord &r : d.canFrames)
        r.extendedId = 100 + r.index; // kept by the frames that stay
    // No row expects -2, so a decoder that leaves the result unset is caught.
    int got = -2;
    QVERIFY(decodeFrameHeader(reply, d, &got));
    QCOMPARE(d.canFrames.size(), records);
    QCOMPARE(int(d.CANFrameCnt), count);
    QCOMPARE(got, filled);
    // The filled record is recognised by the standard identifier 7 from the reply. Of the others,
    // those that were there keep their mark and newly added ones have identifier 0.
    for (int i = 0; i < records; ++i) {
        QCOMPARE(int(d.canFrames[i].index), i);
        if (i == filled)
            QCOMPARE(d.canFrames[i].standardId, quint16(7));
        else
            QCOMPARE(d.canFrames[i].extendedId, i < existing ? quint32(100 + i) : 0u);
    }
}

void tst_AccessoryCodec::frameHeaderFields()
{
    // An extended identifier uses all four bytes.
    ParameterSet d;
    // The set starts without frames, so this header also creates the record it fills. Multi-byte
    // fields arrive low byte first: 34 12 reads as 1234 and 78 56 34 12 as 12345678.
    QVERIFY(decodeFrameHeader(hex("01 00 3412 78563412 04 02 08"), d));
    QCOMPARE(d.canFrames.size(), 1);
    const CanFrameRecord &r = d.canFrames[0];
    QCOMPARE(r.standardId, quint16(0x1234));
    QCOMPARE(r.extendedId, quint32(0x12345678));
    QCOMPARE(r.idType, quint8(4));
    QCOMPARE(r.messageType, quint8(2));
    QCOMPARE(r.dataLength, quint8(8));
}

void tst_AccessoryCodec::writeList_data()
{
    QTest::addColumn<int>("frames");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
    QTest::newRow("ten") << 10;
}

void tst_AccessoryCodec::writeList()
{
    QFETCH(int, frames);
    ParameterSet d = knownSet();
    // Resizing the known set covers both directions: none and one cut records off, three and ten
    // append default ones.
    d.resizeCanFrames(frames);
    const QList<QByteArray> items = AccessoryCodec::writeList(d);
    // Five items per frame plus six fixed ones: three frames give 21. Without frames there are
    // seven, because a lone zero count takes the place of the headers.
    QCOMPARE(items.size(), frames ? 5 * frames + 6 : 7);
    // The length the sequences expect has to agree with the list actually built, for the same
    // number of frames.
    QCOMPARE(items.size(), Sequences::expectedWriteLength(6, frames));
    QCOMPARE(items.at(0), encodeMode(d));
    QCOMPARE(items.at(1), encodeOutputs(d));
    QCOMPARE(items.at(2), encodeCanFrequency(d));
    QCOMPARE(items.last(), encodeBaud(d));
    if (!frames) {
        // The zero byte tells the receiver that there are no frames; the decoder reads the same
        // reply as removing all records.
        QCOMPARE(items.at(3), QByteArray(1, '\0'));
        QCOMPARE(items.at(4), encodeTtlStream(d));
        QCOMPARE(items.at(5), encodeTtlChannels(d));
        return;
    }
    // Items are grouped by kind, not by frame. With three frames the headers are items 3 to 5, the
    // stream 6, the slot channels 7, frame data 8 to 10, bit sources 11 to 13, byte sources 14 to
    // 16, fixed values 17 to 19 and the baud rate 20.
    const int n = frames;
    QCOMPARE(items.at(n + 3), encodeTtlStream(d));
    QCOMPARE(items.at(n + 4), encodeTtlChannels(d));
    for (int i = 0; i < n; ++i) {
        QCOMPARE(items.at(3 + i), encodeFrameHeader(d, i));
        QCOMPARE(items.at(n + 5 + i), encodeFrameData(d, i));
        QCOMPARE(items.at(2 * n + 5 + i), encodeFrameMapping(d, i));
        QCOMPARE(items.at(3 * n + 5 + i), encodeFrameSources(d, i));
        QCOMPARE(items.at(4 * n + 5 + i), encodeFrameValues(d, i));
        QCOMPARE(int(quint8(items.at(3 + i).at(0))), n); // every header carries the count
    }
}

// Runs the tests without creating an application object. The moc include has to follow because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(tst_AccessoryCodec)
#include "tst_accessorycodec.moc"
