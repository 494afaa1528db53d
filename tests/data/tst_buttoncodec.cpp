// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/buttoncodec.h"

#include <QtTest>
#include <cstring>

// Button settings are encoded to payload bytes and decoded again, with the expected bytes written
// out by hand. Three payloads are covered: combo keys, super combo keys and key properties, whose
// length and order depend on the model. Replies of unexpected length are decoded into arrays
// holding marker values, which shows what is left untouched.
class tst_ButtonCodec : public QObject
{
    Q_OBJECT
private slots:
    void comboKeys();
    void outputValues_data();
    void outputValues();
    void keyPropertyOrder_data();
    void keyPropertyOrder();
    void repliesOfOtherLengths();
    void keyPropertyRepliesOfOtherLengths_data();
    void keyPropertyRepliesOfOtherLengths();
};

void tst_ButtonCodec::comboKeys()
{
    ParameterSet d;
    // Five rows of three values, one byte each, give 15 bytes in row order. The last row holds
    // values that do not fit a byte.
    const int keys[5][3] = {{255, 255, 10}, {0, 1, 100}, {7, 255, 0}, {23, 22, 1}, {-1, 256, 300}};
    // Copies the whole array, so ckeyMap must have the same int[5][3] shape as keys.
    std::memcpy(d.ckeyMap, keys, sizeof keys);
    const QByteArray wire = ButtonCodec::encodeComboKeys(d.ckeyMap);
    // Low bytes: NONE stays 255, an edited file's -1 and 256 wrap like a byte does.
    QCOMPARE(wire.toHex(' '), QByteArray("ff ff 0a 00 01 64 07 ff 00 17 16 01 ff 00 2c"));

    int back[5][3] = {};
    QVERIFY(ButtonCodec::decodeComboKeys(wire, back));
    QCOMPARE(back[0][0], 255);
    QCOMPARE(back[1][2], 100);
    QCOMPARE(back[3][0], 23);
    QCOMPARE(back[4][2], 44); // unsigned
    // -1, 256 and 300 came back as 255, 0 and 44. These differ from the input but encode to the
    // same bytes, so a second round changes nothing.
    QCOMPARE(ButtonCodec::encodeComboKeys(back), wire);
}

void tst_ButtonCodec::outputValues_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("sign");
    QTest::addColumn<int>("magnitude");
    QTest::newRow("-150") << -150 << 1 << 150;
    QTest::newRow("+5") << 5 << 0 << 5;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("-1") << -1 << 1 << 1;
    QTest::newRow("150") << 150 << 0 << 150;
}

// Each of the two rows takes 18 bytes: six buttons, six signs, six magnitudes. In the set a row
// has 12 entries, the buttons at 0..5 and the signed values at 6..11. Thus -150 in slot 3 of the
// first row is entry 8 of the set, and becomes 1 in byte 8 and 150 in byte 14.
void tst_ButtonCodec::outputValues()
{
    QFETCH(int, value);
    QFETCH(int, sign);
    QFETCH(int, magnitude);
    ParameterSet d;
    // Only the button halves are filled. The values keep the 0 of a new ParameterSet, which the
    // loop over the remaining bytes below relies on.
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 6; ++s)
            d.sckeyMap[k][s] = ButtonCodec::NoButton;
    d.sckeyMap[0][0] = 3;          // SCKey1 slot 1 button
    d.sckeyMap[1][5] = 4;          // SCKey2 slot 6 button
    d.sckeyMap[0][6 + 2] = value;  // SCKey1 slot 3
    d.sckeyMap[1][6 + 5] = -value; // SCKey2 slot 6, the other sign
    const QByteArray wire = ButtonCodec::encodeSuperComboKeys(d.sckeyMap);
    QCOMPARE(wire.size(), 36);
    QCOMPARE(quint8(wire[0]), quint8(3));
    QCOMPARE(quint8(wire[1]), quint8(255));
    QCOMPARE(int(wire[6 + 2]), sign);
    // char may be signed, and 150 would then read as -106; hence the cast to quint8.
    QCOMPARE(int(quint8(wire[12 + 2])), magnitude);
    QCOMPARE(quint8(wire[18 + 5]), quint8(4));
    // This slot holds -value, so its sign byte is 1 when value is positive. Zero has sign 0 in
    // both slots.
    QCOMPARE(int(wire[24 + 5]), value > 0 ? 1 : 0);
    QCOMPARE(int(quint8(wire[30 + 5])), magnitude);
    // The sign and magnitude bytes of the first row, without 8 and 14, which belong to slot 3.
    for (int i : {6, 7, 9, 10, 11, 12, 13, 15, 16, 17})
        QCOMPARE(int(wire[i]), 0);

    int back[2][12] = {};
    QVERIFY(ButtonCodec::decodeSuperComboKeys(wire, back));
    QCOMPARE(back[0][8], value);
    QCOMPARE(back[1][11], -value);
    QCOMPARE(back[0][0], 3);
    QCOMPARE(back[1][5], 4);
    QCOMPARE(ButtonCodec::encodeSuperComboKeys(back), wire);
}

void tst_ButtonCodec::keyPropertyOrder_data()
{
    QTest::addColumn<int>("model");
    // Since each entry holds its own index, the bytes read directly as the order in which entries
    // are sent.
    QTest::addColumn<QByteArray>("wire"); // with keyGear[i] = i
    const QByteArray others = QByteArray::fromHex("000102030405060708090a0b");
    QTest::newRow("Alder: F1..F12") << 0 << others;
    QTest::newRow("Birch") << 1 << others;
    QTest::newRow("Hazel") << 4 << others;
    QTest::newRow("Larch") << 6 << others;
    // Bytes 0..8 carry entries 15..23 and bytes 9..23 carry entries 0..14, so this model sends all
    // 24. The other rows send the first 12 in plain order.
    QTest::newRow("Maple: S1..S4, hat, then F1..F15")
        << 3
        << QByteArray::fromHex("0f101112131415161700010203040506070809"
                               "0a0b0c0d0e");
}

void tst_ButtonCodec::keyPropertyOrder()
{
    QFETCH(int, model);
    QFETCH(QByteArray, wire);
    ParameterSet d;
    d.modelIndex = model;
    for (int i = 0; i < 24; ++i)
        d.keyGear[i] = i;
    QCOMPARE(ButtonCodec::keyPropertySize(model), wire.size());
    QCOMPARE(ButtonCodec::encodeKeyProperties(d.keyGear, model).toHex(' '), wire.toHex(' '));

    int back[24];
    // -1 marks entries that decoding leaves alone: with a payload of 12 bytes, entries 12..23 must
    // still hold it.
    std::fill(std::begin(back), std::end(back), -1);
    QCOMPARE(ButtonCodec::decodeKeyProperties(wire, model, back), int(wire.size()));
    for (int i = 0; i < 24; ++i)
        QCOMPARE(back[i], i < wire.size() ? i : -1);

    // The full list is the three payloads from the set.
    const QList<QByteArray> all = ButtonCodec::encodeAll(d);
    QCOMPARE(all.size(), 3);
    QCOMPARE(all[0], ButtonCodec::encodeComboKeys(d.ckeyMap));
    QCOMPARE(all[1], ButtonCodec::encodeSuperComboKeys(d.sckeyMap));
    QCOMPARE(all[2], wire);
}

// Combo keys need exactly 15 bytes and super combo keys exactly 36. The sizes include one less,
// one more and the length of the other payload. The filler byte is 5, so a partial write would
// change the 1 or the 9 in the first entry.
void tst_ButtonCodec::repliesOfOtherLengths()
{
    int keys[5][3] = {{1, 2, 3}};
    int super[2][12] = {{9}};
    for (int size : {0, 14, 16, 36}) {
        QVERIFY(!ButtonCodec::decodeComboKeys(QByteArray(size, '\x05'), keys));
        QCOMPARE(keys[0][0], 1);
    }
    for (int size : {0, 15, 35, 37}) {
        QVERIFY(!ButtonCodec::decodeSuperComboKeys(QByteArray(size, '\x05'), super));
        QCOMPARE(super[0][0], 9);
    }
}

void tst_ButtonCodec::keyPropertyRepliesOfOtherLengths_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("set");
    QTest::addColumn<QVector<int>>("expected"); // the 24 values; 9 untouched
    // Builds the 24 expected values from the leading ones and pads with fill. A fill of 9 means
    // untouched, because the test presets its array with 9.
    const auto row = [](std::initializer_list<int> first, int fill) {
        QVector<int> v(first);
        while (v.size() < 24)
            v << fill;
        return v;
    };
    QTest::newRow("Alder, empty: dropped") << 0 << QByteArray() << 0 << row({}, 9);
    QTest::newRow("Alder, 3 bytes: F1..F3")
        << 0 << QByteArray::fromHex("020100") << 3 << row({2, 1, 0}, 9);
    // This model sends 12 bytes but takes up to 24 from a reply. The six bytes beyond that must
    // not be written past the array.
    QTest::newRow("Alder, 30 bytes: all 24") << 0 << QByteArray(30, '\1') << 24 << row({}, 1);
    // Maple: only a reply of exactly 24 bytes is placed; bytes 0..8 are S1..OK.
    QTest::newRow("Maple, 2 bytes: dropped") << 3 << QByteArray::fromHex("0201") << 0 << row({}, 9);
    QTest::newRow("Maple, empty: dropped") << 3 << QByteArray() << 0 << row({}, 9);
    QTest::newRow("Maple, 23 bytes: dropped") << 3 << QByteArray(23, '\1') << 0 << row({}, 9);
    QTest::newRow("Maple, 26 bytes: dropped") << 3 << QByteArray(26, '\1') << 0 << row({}, 9);
    // Byte 0 lands in entry 15 and byte 1 in entry 16, the same order as in sending; the 22 zero
    // bytes cover the rest.
    QVector<int> maple = row({}, 0);
    maple[15] = 2;
    maple[16] = 1;
    QTest::newRow("Maple, 24 bytes: S1, S2 first")
        << 3 << QByteArray::fromHex("0201").append(QByteArray(22, '\0')) << 24 << maple;
}

void tst_ButtonCodec::keyPropertyRepliesOfOtherLengths()
{
    QFETCH(int, model);
    QFETCH(QByteArray, payload);
    QFETCH(int, set);
    QFETCH(QVector<int>, expected);
    int gear[24];
    // Must be the same 9 as the fill in the data rows.
    std::fill(std::begin(gear), std::end(gear), 9);
    QCOMPARE(ButtonCodec::decodeKeyProperties(payload, model, gear), set);
    QCOMPARE(QVector<int>(std::begin(gear), std::end(gear)), expected);
}

QTEST_APPLESS_MAIN(tst_ButtonCodec)
#include "tst_buttoncodec.moc"
