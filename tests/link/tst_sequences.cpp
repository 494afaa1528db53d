// SPDX-License-Identifier: GPL-3.0-or-later
// The request sequences, compared with the tables as they are written in the
// handset's documentation: "E4, 100, AD [00], 100, A3 [00]" and "A4 item 0".
#include "link/sequences.h"

#include <QtTest>

namespace {
// Parses the table notation: a code, an optional [payload] or "item k", and
// "100" for a wait after the step before it. "wait 100" adds a wait too.
Sequence parse(const QString &text)
{
    Sequence s;
    for (QString part : text.split(QLatin1Char(','))) {
        part = part.trimmed();
        // A trailing or doubled comma leaves an empty part, which is dropped.
        if (part.isEmpty())
            continue;
        bool isNumber = false;
        const int wait = part.toInt(&isNumber);
        // The length separates waits from codes, since a code such as "17" or "30" also reads as a
        // decimal number. The wait is added to the step before it, so "E4, 100, 100" gives E4 a
        // wait of 200, and a text cannot begin with a wait.
        if (isNumber && part.size() == 3) {
            s.last().wait += wait;
            continue;
        }
        Step step;
        const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Codes are hexadecimal: "17" becomes 0x17, which is 23.
        step.code = quint8(words.at(0).toUInt(nullptr, 16));
        if (words.size() >= 3 && words.at(1) == QLatin1String("item")) {
            step.item = words.at(2).toInt();
        } else if (part.contains(QLatin1Char('['))) {
            // Takes the text between the brackets. For "E5 [01 32]" that is "01 32", and fromHex
            // skips the blank, giving the two bytes 0x01 and 0x32.
            const QString inside = part.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
            step.payload = QByteArray::fromHex(inside.toLatin1());
        }
        s << step;
    }
    return s;
}

// Turns a sequence back into the table notation, so that a failed comparison prints two readable
// lines. Waits come out summed: a text with "100, 100" is shown with a single 200. A wait of zero
// is left out, so a table that ends in a wait differs from one that does not.
QString show(const Sequence &s)
{
    QStringList out;
    for (const Step &st : s) {
        QString t = QString::number(st.code, 16).toUpper();
        // An item number takes precedence over a payload, so a payload on a step with an item
        // would not appear in the text. Steps without an item hold a negative number.
        if (st.item >= 0)
            t += QStringLiteral(" item %1").arg(st.item);
        else if (!st.payload.isEmpty())
            t += QStringLiteral(" [%1]").arg(QString::fromLatin1(st.payload.toHex(' ').toUpper()));
        out << t;
        if (st.wait)
            out << QString::number(st.wait);
    }
    return out.join(QStringLiteral(", "));
}
} // namespace

// QTest columns store their values in a QVariant, so addColumn<Sequence> and QFETCH need this
// declaration, placed before their first use.
Q_DECLARE_METATYPE(Sequence)

class tst_Sequences : public QObject
{
    Q_OBJECT
private slots:
    void tables_data();
    void tables();
    void writeLengths();
    void accessoryWithThreeFrames();
    void flushFrames();
};

void tst_Sequences::tables_data()
{
    QTest::addColumn<Sequence>("actual");
    QTest::addColumn<QString>("documented");

    using namespace Sequences;
    // The trailing waits are part of each table: handshake ends in one, while the openings of
    // pages 0 to 4 end directly on their last read.
    QTest::newRow("handshake") << handshake() << "DF, 100, FF, 100";
    QTest::newRow("open SBUS1") << pageOpening(0) << "E4, 100, AD [00], 100, A3 [00], 100, A7 [00]";
    QTest::newRow("open SBUS2") << pageOpening(1) << "E4, 100, AD [00], 100, A3 [01], 100, A7 [01]";
    QTest::newRow("open channel hold") << pageOpening(2) << "E5 [01 32], 100, AD [00], 100, B4 [00]";
    QTest::newRow("open buttons") << pageOpening(3) << "E4, 100, AD [00], 100, C0, 100, C2, 100, CA";
    QTest::newRow("open comprehensive")
        << pageOpening(4)
        << "E4, 100, AD [01], 100, E5 [01 32], 100, C6, 100, 17, 100, B6 [00], 100, E9, 100, EB, "
           "100, 13, 100, 19, 100, C4, 100, FE, 100, 30, 100, 32, 100, 34";
    QTest::newRow("open radio module") << pageOpening(5) << "E4, 100, AD [00], 100, 36, 100, 38, 100";
    QTest::newRow("open accessory")
        << pageOpening(6)
        << "E4, 100, AD [00], 100, 15, 100, D1, 100, D3, 100, D5 [0A], 100, D7, 100, D9, 100, 24, 100";
    // Back on a page with unwritten edits: its live parts, no reads.
    QTest::newRow("live SBUS1") << pageOpeningWithoutReads(0) << "E4, 100, AD [00], 100";
    QTest::newRow("live channel hold") << pageOpeningWithoutReads(2) << "E5 [01 32], 100, AD [00], 100";
    QTest::newRow("live buttons") << pageOpeningWithoutReads(3) << "E4, 100, AD [00], 100";
    QTest::newRow("live comprehensive")
        << pageOpeningWithoutReads(4) << "E4, 100, AD [01], 100, E5 [01 32], 100";
    QTest::newRow("live radio module") << pageOpeningWithoutReads(5) << "E4, 100, AD [00], 100";
    QTest::newRow("live accessory") << pageOpeningWithoutReads(6) << "E4, 100, AD [00], 100";
    // For page 0 and pages 2 to 6, the opening above equals the live part followed by the read
    // group below. Page 2, for example, is "E5 [01 32], 100, AD [00], 100" and then "B4 [00]". A
    // changed read group therefore changes the opening row as well.
    QTest::newRow("read 0") << readGroup(0) << "A3 [00], 100, A7 [00]";
    QTest::newRow("read 1") << readGroup(1) << "A3 [01], 100, A7 [01]";
    QTest::newRow("read 2") << readGroup(2) << "B4 [00]";
    QTest::newRow("read 3") << readGroup(3) << "C0, 100, C2, 100, CA";
    QTest::newRow("read 4") << readGroup(4)
                            << "C6, 100, 17, 100, B6 [00], 100, E9, 100, EB, 100, 13, 100, 19, 100, "
                               "C4, 100, FE, 100, 30, 100, 32, 100, 34";
    QTest::newRow("read 5") << readGroup(5) << "36, 100, 38, 100";
    QTest::newRow("read 6") << readGroup(6)
                            << "15, 100, D1, 100, D3, 100, D5 [0A], 100, D7, 100, D9, 100, 24, 100";
    QTest::newRow("write 0") << writePage(0, 0) << "A4 item 0, 100, A8 item 1";
    // The frame count of 5 has no effect here: page 1 gives the same table as page 0, with items
    // counted from 0 again.
    QTest::newRow("write 1") << writePage(1, 5) << "A4 item 0, 100, A8 item 1";
    QTest::newRow("write 2") << writePage(2, 0) << "B5 item 0";
    QTest::newRow("write 3") << writePage(3, 0) << "C1 item 0, 100, C3 item 1, 100, CB item 2";
    QTest::newRow("write 4") << writePage(4, 0)
                             << "C7 item 0, 100, 18 item 1, 100, B7 item 2, 100, E8 item 3, 100, EC "
                                "item 4, 100, 14 item 5, 100, 1A item 6, 100, C5 item 7, 100, 31 "
                                "item 8, 100, 33 item 9, 100, 35 item 10";
    QTest::newRow("write 5") << writePage(5, 0) << "37 item 0, 100, 39 item 1";
    // Even with no frames D6 is sent once, which makes seven steps with items 0 to 6.
    QTest::newRow("write 6 without frames")
        << writePage(6, 0)
        << "16 item 0, 100, D2 item 1, 100, D4 item 2, 100, D6 item 3, 100, D8 item 4, 100, DA "
           "item 5, 100, 25 item 6, 100";
    // Item numbers run on across pages 0 to 4 and do not restart: 2 + 2 + 1 + 3 + 11 steps give
    // items 0 to 18. Here every step has a wait after it, the last one included.
    QTest::newRow("write-all pages")
        << writeAllPages()
        << "A4 item 0, 100, A8 item 1, 100, A4 item 2, 100, A8 item 3, 100, B5 item 4, 100, C1 "
           "item 5, 100, C3 item 6, 100, CB item 7, 100, C7 item 8, 100, 18 item 9, 100, B7 item "
           "10, 100, E8 item 11, 100, EC item 12, 100, 14 item 13, 100, 1A item 14, 100, C5 item "
           "15, 100, 31 item 16, 100, 33 item 17, 100, 35 item 18, 100";
    // With 1 as the first argument the three frames are ignored. The result is the table of page 5
    // plus a closing wait, the same as for 0 in the next row.
    QTest::newRow("write-all radio module") << writeAllModule(1, 3) << "37 item 0, 100, 39 item 1, 100";
    QTest::newRow("write-all without module") << writeAllModule(0, 0) << "37 item 0, 100, 39 item 1, 100";
    // The doubled 100 is one wait of 200 on the E4 step, not a step of its own.
    QTest::newRow("hub opening") << hubOpening() << "E4, 100, 100, A3 [00], 100, A7 [00], 100";
    QTest::newRow("model view") << modelViewReturn() << "E5 [02 32], 100";
    QTest::newRow("closing") << closing() << "E4, 100, AD [00], 100";
}

void tst_Sequences::tables()
{
    QFETCH(Sequence, actual);
    QFETCH(QString, documented);
    // Both sides pass through show, so differences in spacing or in how a wait is split up do not
    // count.
    QCOMPARE(show(actual), show(parse(documented)));
}

void tst_Sequences::writeLengths()
{
    using Sequences::expectedWriteLength;
    QCOMPARE(expectedWriteLength(0, 0), 2);
    // The frame count matters for page 6 only; here 9 frames still give 2.
    QCOMPARE(expectedWriteLength(1, 9), 2);
    QCOMPARE(expectedWriteLength(2, 0), 1);
    QCOMPARE(expectedWriteLength(3, 0), 3);
    QCOMPARE(expectedWriteLength(4, 0), 11);
    QCOMPARE(expectedWriteLength(5, 0), 2);
    QCOMPARE(expectedWriteLength(6, 0), 7);
    // From one frame on the length is 6 + 5n: five codes (D6, DC, DE, 21, 23) are sent once per
    // frame and six others once. One frame gives 11, ten give 56. Zero frames give 7 and not 6,
    // because D6 is still sent once.
    QCOMPARE(expectedWriteLength(6, 1), 11);
    QCOMPARE(expectedWriteLength(6, 10), 56);
    // Every write table uses exactly the items of its expected list.
    for (int page = 0; page <= 6; ++page) {
        for (int frames : {0, 1, 3, 10}) {
            const Sequence s = Sequences::writePage(page, frames);
            // A set counts distinct items, so two steps using the same item would leave it smaller
            // than the expected length.
            QSet<int> items;
            for (const Step &st : s)
                items.insert(st.item);
            QCOMPARE(items.size(), Sequences::expectedWriteLength(page, frames));
            // A step without an item would put -1 in the set and could make up the count for an
            // item that is missing.
            QVERIFY(!items.contains(-1));
        }
    }
}

void tst_Sequences::accessoryWithThreeFrames()
{
    // 21 frames: 16, D2, D4, three D6, D8, DA, three DC, three DE, three 21,
    // three 23, 25 — each followed by 100 ms.
    const Sequence s = Sequences::writePage(6, 3);
    QCOMPARE(show(s), show(parse("16 item 0, 100, D2 item 1, 100, D4 item 2, 100, D6 item 3, 100, "
                                 "D6 item 4, 100, D6 item 5, 100, D8 item 6, 100, DA item 7, 100, "
                                 "DC item 8, 100, DC item 9, 100, DC item 10, 100, DE item 11, 100, "
                                 "DE item 12, 100, DE item 13, 100, 21 item 14, 100, 21 item 15, "
                                 "100, 21 item 16, 100, 23 item 17, 100, 23 item 18, 100, 23 item "
                                 "19, 100, 25 item 20, 100")));
    // This compares the sequences themselves, not their text. With 2 as the first argument the
    // module table is that of page 6, down to the last wait.
    QCOMPARE(Sequences::writeAllModule(2, 3), s);
}

void tst_Sequences::flushFrames()
{
    QVERIFY(Sequences::flushFrames(0).isEmpty());
    // Each frame gets its five codes in a row before the next frame begins, with the frame's
    // number from 0 as the single payload byte. Two frames make ten steps.
    QCOMPARE(show(Sequences::flushFrames(2)),
             show(parse("D5 [00], 100, DB [00], 100, 20 [00], 100, DD [00], 100, 22 [00], 100, "
                        "D5 [01], 100, DB [01], 100, 20 [01], 100, DD [01], 100, 22 [01], 100")));
}

QTEST_GUILESS_MAIN(tst_Sequences)
#include "tst_sequences.moc"
