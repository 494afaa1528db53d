// SPDX-License-Identifier: GPL-3.0-or-later
// Wire values are little-endian; a read near the end of a short reply takes
// zeros for the missing bytes and never reads past it.
#include "link/byteorder.h"

#include <QtTest>

// Two kinds of check: table rows read through both widths at a given offset, and values appended
// and then read back. No application object is needed.
class tst_ByteOrder : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void writes();
};

void tst_ByteOrder::reads_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("offset");
    QTest::addColumn<uint>("u16");
    QTest::addColumn<uint>("u32");
    const QByteArray bytes = QByteArray::fromHex("0102030405");
    QTest::newRow("start") << bytes << 0 << 0x0201u << 0x04030201u;
    QTest::newRow("inside") << bytes << 1 << 0x0302u << 0x05040302u;
    // Byte 4 holds 05 and nothing follows it, so the higher bytes count as zero and both widths
    // give 5.
    QTest::newRow("last byte") << bytes << 4 << 0x0005u << 0x00000005u;
    QTest::newRow("past the end") << bytes << 5 << 0u << 0u;
    // Offset -1 has one missing byte in front: the bytes read are 00 01, which give 0x0100, and
    // the four-byte read takes 00 01 02 03.
    QTest::newRow("before the start") << bytes << -1 << 0x0100u << 0x03020100u;
    QTest::newRow("empty") << QByteArray() << 0 << 0u << 0u;
    // Bytes of 0x80 and above would spoil their neighbours if they were sign-extended while being
    // combined.
    QTest::newRow("high bits") << QByteArray::fromHex("fffe80ff") << 0 << 0xfeffu << 0xff80feffu;
}

void tst_ByteOrder::reads()
{
    QFETCH(QByteArray, data);
    QFETCH(int, offset);
    QFETCH(uint, u16);
    QFETCH(uint, u32);
    QCOMPARE(uint(ByteOrder::u16(data, offset)), u16);
    QCOMPARE(uint(ByteOrder::u32(data, offset)), u32);
}

void tst_ByteOrder::writes()
{
    // The leading x shows that appending keeps what is already there; it also moves the values to
    // offsets 1 and 3.
    QByteArray out("x");
    ByteOrder::append16(out, 0xBEEF);
    ByteOrder::append32(out, 0x12345678u);
    QCOMPARE(out, QByteArray("x") + QByteArray::fromHex("efbe78563412"));
    QCOMPARE(ByteOrder::u16(out.constData() + 1), quint16(0xBEEF));
    QCOMPARE(ByteOrder::u32(out, 3), 0x12345678u);
}

QTEST_APPLESS_MAIN(tst_ByteOrder)
#include "tst_byteorder.moc"
