// SPDX-License-Identifier: GPL-3.0-or-later
// Framing of the serial link: builders byte for byte, and the receive scan.
#include "link/frame.h"

#include <QtTest>

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Turns each frame into code:payload in lowercase hex, such as "df:01", so that a failed
// comparison prints readable bytes. An empty payload leaves the colon at the end.
QStringList describe(const QVector<Frame> &frames)
{
    QStringList out;
    for (const Frame &f : frames)
        out << QStringLiteral("%1:%2")
                   .arg(f.code, 2, 16, QLatin1Char('0'))
                   .arg(QString::fromLatin1(f.payload.toHex()));
    return out;
}
} // namespace

// The builders are checked first against literal bytes, and later tests use them to make input for
// the parser. A frame is FA, the code, a two-byte little-endian payload length, the payload and
// 5F, five bytes more than the payload. The parser tests feed bytes with append, take complete
// frames with takeAll or next, and look at pending for what must wait for the next read.
class tst_FrameParser : public QObject
{
    Q_OBJECT
private slots:
    void builders_data();
    void builders();
    void variableBuilderTakesLongPayloads();
    void refusedPayloads_data();
    void refusedPayloads();
    void scan_data();
    void scan();
    void splitAtEveryByte();
    void overlongLengthIsNoise_data();
    void overlongLengthIsNoise();
    void longestRepliesAreTaken_data();
    void longestRepliesAreTaken();
};

void tst_FrameParser::builders_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << FrameBuilder::empty(0xDF) << hex("FA DF 00 00 5F");
    QTest::newRow("one byte") << FrameBuilder::oneByte(0xA3, QByteArray(1, 1))
                              << hex("FA A3 01 00 01 5F");
    // The length stays 1 and a zero stands in for the missing byte, so the frame keeps its shape.
    QTest::newRow("one byte of an empty array")
        << FrameBuilder::oneByte(0xAD, QByteArray()) << hex("FA AD 01 00 00 5F");
    QTest::newRow("one byte takes the first")
        << FrameBuilder::oneByte(0x18, hex("0709")) << hex("FA 18 01 00 07 5F");
    QTest::newRow("two bytes") << FrameBuilder::twoBytes(0xE5, 0x02, 0x32)
                               << hex("FA E5 02 00 02 32 5F");
    // FA and 5F go into the payload as they are, with no escaping; a reader has to rely on the
    // length to find the end.
    QTest::newRow("variable") << FrameBuilder::variable(0xB5, hex("FA 5F 00"))
                              << hex("FA B5 03 00 FA 5F 00 5F");
    QTest::newRow("fixed seven") << FrameBuilder::fixedSeven(hex("01020304050607"))
                                 << hex("FA 35 07 00 01 02 03 04 05 06 07 5F");
    // request picks the shape from the code, so the argument may be cut: FE sends none of it, and
    // C5 below sends 01 out of 01 02.
    QTest::newRow("request: empty code")
        << FrameBuilder::request(0xFE, hex("01")) << hex("FA FE 00 00 5F");
    QTest::newRow("request: one-byte code")
        << FrameBuilder::request(0xC5, hex("0102")) << hex("FA C5 01 00 01 5F");
    QTest::newRow("request: stream start")
        << FrameBuilder::request(0xE5, hex("0132")) << hex("FA E5 02 00 01 32 5F");
    QTest::newRow("request: variable code")
        << FrameBuilder::request(0xA4, hex("0102")) << hex("FA A4 02 00 01 02 5F");
    QTest::newRow("request: 0x35") << FrameBuilder::request(0x35, hex("01020304050607"))
                                   << hex("FA 35 07 00 01 02 03 04 05 06 07 5F");
}

void tst_FrameParser::builders()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    QCOMPARE(frame.toHex(' '), expected.toHex(' '));
}

void tst_FrameParser::variableBuilderTakesLongPayloads()
{
    // 65535 is the largest length the two length bytes can hold. 95 and 96 lie on either side of
    // the limit that overlongLengthIsNoise uses for a reply.
    for (int n : {95, 96, 300, 65535}) {
        QByteArray payload(n, '\0');
        // A changing pattern, so that a shifted or lost byte shows up in the comparison.
        for (int i = 0; i < n; ++i)
            payload[i] = char(i * 7);
        const QByteArray f = FrameBuilder::variable(0xD8, payload);
        QCOMPARE(f.size(), n + 5);
        QCOMPARE(quint8(f[2]) | (quint8(f[3]) << 8), n);
        QCOMPARE(f.mid(4, n), payload);
        QCOMPARE(f.back(), char(0x5F));
        // The handset never sends that much back; the parser reads what it may.
        FrameParser p;
        p.append(f);
        Frame out;
        // Builder and parser have different limits: a frame that is valid to send is refused on
        // receipt when its payload exceeds maxPayload for the code.
        QCOMPARE(p.next(out), n <= FrameParser::maxPayload(0xD8));
        if (n <= FrameParser::maxPayload(0xD8)) QCOMPARE(out.payload, payload);
    }
}

void tst_FrameParser::refusedPayloads_data()
{
    // A payload the frame cannot carry exactly is refused, never cut or padded.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fixed"); // the fixed-seven builder itself
    // 65536 needs a 17th bit; cut to two bytes the length would read as 0.
    QTest::newRow("variable, one byte too many") << 0xD8 << 65536 << false;
    QTest::newRow("variable, far too many") << 0xA4 << 200000 << false;
    QTest::newRow("seven: empty") << 0x35 << 0 << true;
    QTest::newRow("seven: six bytes") << 0x35 << 6 << true;
    QTest::newRow("seven: eight bytes") << 0x35 << 8 << true;
    QTest::newRow("request 35 with six bytes") << 0x35 << 6 << false;
}

void tst_FrameParser::refusedPayloads()
{
    QFETCH(int, code);
    QFETCH(int, size);
    QFETCH(bool, fixed);
    const QByteArray payload(size, char(0x11));
    // Set before the builder runs, because the warning must be expected when it is issued; the
    // test also fails if no such warning comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not sent")));
    // The flag chooses the fixed-seven builder directly. Code 35 without it goes through request,
    // which must refuse a wrong size as well.
    const QByteArray frame = fixed          ? FrameBuilder::fixedSeven(payload)
                             : code == 0x35 ? FrameBuilder::request(quint8(code), payload)
                                            : FrameBuilder::variable(quint8(code), payload);
    // An empty array is how a builder reports a refusal, so a caller has to check for it before
    // writing.
    QVERIFY2(frame.isEmpty(), qPrintable(QString::number(frame.size())));
}

void tst_FrameParser::scan_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QStringList>("frames");
    // The bytes that must still be pending after the last read: the start of a possible frame, or
    // nothing.
    QTest::addColumn<QByteArray>("kept");

    QTest::newRow("two frames and half a third")
        << QList<QByteArray>{hex("FA DF 01 00 01 5F FA FF 05 00 48 41 5A 45 4C 5F FA A5 03")}
        << QStringList{"df:01", "ff:48415a454c"} << hex("FA A5 03");
    QTest::newRow("the next read completes the kept frame")
        << QList<QByteArray>{hex("FA A5 03"), hex("00 07 10 20 5F")} << QStringList{"a5:071020"}
        << QByteArray();
    QTest::newRow("garbage before the start byte")
        << QList<QByteArray>{hex("00 11 5F 22 FA E4 01 00 00 5F")} << QStringList{"e4:00"}
        << QByteArray();
    // The length 3 puts the end byte where 41 stands, so the first frame is dropped and the DF
    // frame behind it is found.
    QTest::newRow("wrong end byte, then a real frame")
        << QList<QByteArray>{hex("FA 26 03 00 01 02 03 41 FA DF 01 00 02 5F")}
        << QStringList{"df:02"} << QByteArray();
    QTest::newRow("wrong end byte alone keeps nothing to handle")
        << QList<QByteArray>{hex("FA 26 03 00 01 02 03 41")} << QStringList{} << QByteArray();
    QTest::newRow("empty payload")
        << QList<QByteArray>{hex("FA DF 00 00 5F")} << QStringList{"df:"} << QByteArray();
    QTest::newRow("a lone start byte is kept")
        << QList<QByteArray>{hex("FA")} << QStringList{} << hex("FA");
    QTest::newRow("three header bytes are kept")
        << QList<QByteArray>{hex("FA A5 10")} << QStringList{} << hex("FA A5 10");
    // The payload of four bytes looks like the start of a DF frame. Because the length is
    // followed, it is skipped as data, and the scan goes on after its end byte.
    QTest::newRow("FA inside a payload is not a start")
        << QList<QByteArray>{hex("FA A3 04 00 FA DF 00 00 5F FA DF 00 00 5F")}
        << QStringList{"a3:fadf0000", "df:"} << QByteArray();
    // Trusting the length 5 would swallow the whole FE frame as payload and even find a 5F in the
    // right place. Checking the code first is what saves the real frame.
    QTest::newRow("unknown code: scan from the next byte")
        << QList<QByteArray>{hex("FA 01 05 00 FA FE 00 00 5F 5F")} << QStringList{"fe:"}
        << QByteArray();
    // The header claims FA DF as payload and expects 5F where 01 stands. The scan must resume just
    // after the false start byte, not after the claimed span, or the DF frame inside it is lost.
    QTest::newRow("noise start byte inside a rejected span")
        << QList<QByteArray>{hex("FA 26 02 00 FA DF 01 00 01 5F")} << QStringList{"df:01"}
        << QByteArray();
    QTest::newRow("a frame split over three reads")
        << QList<QByteArray>{hex("00 FA"), hex("C6 02"), hex("00 01 02 5F FA")}
        << QStringList{"c6:0102"} << hex("FA");
}

void tst_FrameParser::scan()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, frames);
    QFETCH(QByteArray, kept);
    FrameParser p;
    QVector<Frame> got;
    for (const QByteArray &r : reads) {
        p.append(r);
        // Frames are taken after each read, as the bytes come in, so the parser has to carry its
        // unfinished tail from one read to the next.
        got += p.takeAll();
    }
    QCOMPARE(describe(got), frames);
    QCOMPARE(p.pending().toHex(' '), kept.toHex(' '));
}

// Cuts one stream into three parts at many pairs of positions; the frames found must not depend on
// where the reads end. The stream holds noise, a payload with both FA and 5F in it, a frame with a
// wrong end byte, an error reply and an empty payload.
void tst_FrameParser::splitAtEveryByte()
{
    const QByteArray stream = hex("33 FA A5 05 00 07 FA 5F 01 02 5F 00 FA 26 03 00 01 02 03 41 "
                                  "FA E7 01 00 EE 5F FA C8 00 00 5F");
    const QStringList expected{"a5:07fa5f0102", "e7:ee", "c8:"};
    for (int a = 0; a <= stream.size(); ++a) {
        // The first cut visits every position and the second moves on in steps of three to keep
        // the number of runs down. Where both are equal the middle read is empty, which must
        // change nothing.
        for (int b = a; b <= stream.size(); b += 3) {
            FrameParser p;
            QVector<Frame> got;
            for (const QByteArray &part : {stream.left(a), stream.mid(a, b - a), stream.mid(b)}) {
                p.append(part);
                got += p.takeAll();
            }
            QCOMPARE(describe(got), expected);
        }
    }
}

void tst_FrameParser::overlongLengthIsNoise_data()
{
    QTest::addColumn<QByteArray>("claim");
    QTest::newRow("stream frame of 65535 bytes") << hex("FA A5 FF FF");
    // 60 00 is 96 in little-endian order.
    QTest::newRow("one byte past the longest reply") << hex("FA A3 60 00");
    // 01 04 reads as 1025; the text replies have a larger bound than the other codes.
    QTest::newRow("device text past its bound") << hex("FA FE 01 04");
    QTest::newRow("model text past its bound") << hex("FA FF FF 7F");
    QTest::newRow("unknown code") << hex("FA 01 10 00");
}

void tst_FrameParser::overlongLengthIsNoise()
{
    // A stray FA whose header claims more than any reply carries must not hold
    // back the frames behind it: each is found as soon as it is complete.
    QFETCH(QByteArray, claim);
    FrameParser p;
    p.append(claim);
    QVERIFY(p.takeAll().isEmpty());
    const QByteArray frame = hex("FA DF 01 00 01 5F");
    for (int i = 0; i < 200; ++i) {
        p.append(frame);
        // One frame per round, starting with the first: a parser that waited for the claimed bytes
        // would return none here and keep the frames in pending.
        QCOMPARE(p.takeAll().size(), 1);
        QVERIFY(p.pending().isEmpty());
    }
}

void tst_FrameParser::longestRepliesAreTaken_data()
{
    QTest::addColumn<quint8>("code");
    QTest::addColumn<int>("length");
    QTest::newRow("stream frame") << quint8(0xA5) << FrameParser::MaxReplyPayload;
    QTest::newRow("device text") << quint8(0xFE) << FrameParser::MaxTextPayload;
    QTest::newRow("model text") << quint8(0xFF) << FrameParser::MaxTextPayload;
}

void tst_FrameParser::longestRepliesAreTaken()
{
    QFETCH(quint8, code);
    QFETCH(int, length);
    QByteArray payload(length, 'x');
    // A first byte unlike the others shows that the parser hands on the whole payload; dropping
    // the first byte of channel data is the dispatcher's work.
    payload[0] = 0x07;
    const QByteArray frame = FrameBuilder::variable(code, payload);
    // With the end byte held back, length + 4 bytes are waiting. They must fit within MaxKept,
    // otherwise the longest permitted reply could not survive a split read.
    FrameParser p;
    // Split so that the kept tail is as long as it gets.
    p.append(frame.left(frame.size() - 1));
    QVERIFY(p.takeAll().isEmpty());
    QVERIFY(p.pending().size() <= FrameParser::MaxKept);
    p.append(frame.right(1));
    QCOMPARE(describe(p.takeAll()), QStringList{QStringLiteral("%1:%2")
                                                    .arg(code, 2, 16, QLatin1Char('0'))
                                                    .arg(QString::fromLatin1(payload.toHex()))});
}

QTEST_GUILESS_MAIN(tst_FrameParser)
#include "tst_frameparser.moc"
