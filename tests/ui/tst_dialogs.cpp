// SPDX-License-Identifier: GPL-3.0-or-later
// The confirmation dialog and the CAN receive viewer.
#include "accessory/canreceive.h"
#include "dialogs/mdlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// Drives two windows through their child widgets and signals: a yes/no dialog that can also serve
// as a plain note, and a viewer that turns raw CAN payloads into text lines. Child widgets are
// looked up by type or object name, so renaming one in a form breaks these tests. Each test builds
// its own window, and rows from a _data slot feed the test of the same name. The viewer is checked
// in two layers: first the formatting of a single payload, then the counter, the clear button and
// the limit on kept lines.
class tst_Dialogs : public QObject
{
    Q_OBJECT
private slots:
    void dialogForm();
    void dialogAnswers_data();
    void dialogAnswers();
    void dialogClosedWithoutAnswer();
    void note();
    void canLine_data();
    void canLine();
    void canCountAndClear();
    void canHistoryIsBounded();
};

void tst_Dialogs::dialogForm()
{
    MDlg d(true);
    QCOMPARE(d.objectName(), QStringLiteral("MDlg"));
    QCOMPARE(d.size(), QSize(300, 150));
    QCOMPARE(d.windowTitle(), QStringLiteral("Dialog"));
    auto *label = d.findChild<QLabel *>(QStringLiteral("label"));
    auto *yes = d.findChild<QPushButton *>(QStringLiteral("pushButton_yes"));
    auto *no = d.findChild<QPushButton *>(QStringLiteral("pushButton_no"));
    // QVERIFY returns from the test on failure, so a missing child is reported here instead of
    // being dereferenced as null below.
    QVERIFY(label && yes && no);
    QCOMPARE(label->font().family(), QStringLiteral("Microsoft YaHei UI"));
    QCOMPARE(label->font().pointSize(), 13);
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(yes->text(), QStringLiteral("是"));
    QCOMPARE(no->text(), QStringLiteral("否"));
    QCOMPARE(yes->minimumSize(), QSize(100, 30));
    QCOMPARE(no->font().pointSize(), 10);
    QVERIFY(!no->isFlat());
    d.setText(QStringLiteral("确认要写入数据吗!"));
    QCOMPARE(label->text(), QStringLiteral("确认要写入数据吗!"));
}

void tst_Dialogs::dialogAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << "pushButton_yes" << true;
    QTest::newRow("no") << "pushButton_no" << false;
}

void tst_Dialogs::dialogAnswers()
{
    QFETCH(QString, button);
    QFETCH(bool, answer);
    MDlg d(true);
    // Both spies must be connected before the click, because a spy records only what is emitted
    // after it is created.
    QSignalSpy spy(&d, &MDlg::signal_dialog);
    QSignalSpy finished(&d, &QDialog::finished);
    d.show();
    QTest::mouseClick(d.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), answer);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(d.result(), int(QDialog::Accepted)); // both answers end it the same way
}

void tst_Dialogs::dialogClosedWithoutAnswer()
{
    MDlg d(true);
    QSignalSpy spy(&d, &MDlg::signal_dialog);
    d.show();
    // Escape and close() are separate ways out of the dialog, so it is shown again in between.
    // Neither may emit signal_dialog, since a listener would take that as a yes or no.
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    d.show();
    d.close();
    QCOMPARE(spy.count(), 0);
}

void tst_Dialogs::note()
{
    MDlg d(false);
    d.setText(QStringLiteral("写入中..."));
    // isVisible() is false for every child of a hidden window, so without show() the two button
    // checks would pass whatever the constructor argument did.
    d.show();
    QVERIFY(!d.findChild<QPushButton *>(QStringLiteral("pushButton_yes"))->isVisible());
    QVERIFY(!d.findChild<QPushButton *>(QStringLiteral("pushButton_no"))->isVisible());
    QVERIFY(d.findChild<QLabel *>(QStringLiteral("label"))->isVisible());
}

void tst_Dialogs::canLine_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("line");
    // Multi-byte fields are little-endian: 01 02 reads as 0x0201 and 78 56 34 12 as 0x12345678.
    // Byte 6 selects Standard or Extend, byte 7 DATA or REMOTE, byte 8 is the length, and the data
    // starts at byte 9.
    QTest::newRow("standard data frame")
        << QByteArray::fromHex("0102785634120000" "02AA0B")
        << "0x0201\t0x12345678\tStandard\tDATA\t2\taa 0b \n";
    QTest::newRow("extended remote frame without data")
        << QByteArray::fromHex("FFFF0000001F" "0101" "00") << "0xffff\t0x1f000000\tExtend\tREMOTE\t0\t\n";
    // The length byte says 3 but only one data byte follows, so the line shows 01 00 00: the
    // length decides how many bytes are printed, not the payload size.
    QTest::newRow("short payload reads zeros")
        << QByteArray::fromHex("0A000000000000000301") << "0x000a\t0x00000000\tStandard\tDATA\t3\t01 00 00 \n";
    QTest::newRow("empty payload") << QByteArray() << "0x0000\t0x00000000\tStandard\tDATA\t0\t\n";
}

void tst_Dialogs::canLine()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, line);
    QCOMPARE(canReceive::formatFrame(payload), line);
}

void tst_Dialogs::canCountAndClear()
{
    canReceive w;
    QCOMPARE(w.windowTitle(), QStringLiteral("CAN Receive Frame"));
    QCOMPARE(w.size(), QSize(715, 394));
    auto *counter = w.findChild<QLineEdit *>();
    QVERIFY(counter);
    const QByteArray frame = QByteArray::fromHex("0102785634120000" "02AA0B");
    w.show();
    w.addFrame(frame);
    QCOMPARE(counter->text(), QStringLiteral("1"));
    QCOMPARE(w.text(), QStringLiteral("0x0201\t0x12345678\tStandard\tDATA\t2\taa 0b \n"));
    w.close();
    QVERIFY(!w.isVisible());
    w.addFrame(frame); // closing keeps lines and count
    QCOMPARE(counter->text(), QStringLiteral("2"));
    // An empty line after each frame.
    QCOMPARE(w.text(), QStringLiteral("0x0201\t0x12345678\tStandard\tDATA\t2\taa 0b \n\n"
                                      "0x0201\t0x12345678\tStandard\tDATA\t2\taa 0b \n"));
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("pushButton")), Qt::LeftButton);
    QCOMPARE(counter->text(), QStringLiteral("0"));
    QVERIFY(w.text().isEmpty());
    // After clearing, the count restarts at 1 and the text has no leading empty line, so the
    // separator state is reset too.
    w.addFrame(frame);
    QCOMPARE(counter->text(), QStringLiteral("1"));
    QCOMPARE(w.text(), QStringLiteral("0x0201\t0x12345678\tStandard\tDATA\t2\taa 0b \n"));
}

void tst_Dialogs::canHistoryIsBounded()
{
    // Only the newest frames stay on screen; the count goes on counting.
    canReceive w;
    const int total = canReceive::MaxFrames + 250;
    for (int i = 0; i < total; ++i) {
        QByteArray frame = QByteArray::fromHex("0000000000000000" "01AA");
        // The loop index becomes the frame's id, low byte first, so each line shows which frame it
        // came from: i = 300 gives bytes 2C 01 and id 0x012c.
        frame[0] = char(i & 0xFF);
        frame[1] = char(i >> 8);
        w.addFrame(frame);
    }
    QCOMPARE(w.count(), total);
    QCOMPARE(w.findChild<QLineEdit *>()->text(), QString::number(total));
    // The empty lines between frames are skipped, leaving one entry per frame.
    const QStringList lines = w.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), canReceive::MaxFrames);
    auto idOf = [](int i) { return QStringLiteral("0x%1\t").arg(i, 4, 16, QLatin1Char('0')); };
    // With 250 frames more than the limit, ids 0 to 249 must be gone, so the first line left
    // starts with 0x00fa. The tab in the prefix makes the whole id match.
    QVERIFY2(lines.constFirst().startsWith(idOf(total - canReceive::MaxFrames)), qPrintable(lines.constFirst()));
    QVERIFY2(lines.constLast().startsWith(idOf(total - 1)), qPrintable(lines.constLast()));
    // The window says so.
    auto *note = w.findChild<QLabel *>(QStringLiteral("label_history"));
    QVERIFY(note);
    QVERIFY(note->text().contains(QString::number(canReceive::MaxFrames)));
    QCOMPARE(w.size(), QSize(715, 394));
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
