// SPDX-License-Identifier: GPL-3.0-or-later
// The confirmation dialog and the CAN receive viewer.
#include "accessory/canreceive.h"
#include "dialogs/mdlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

// Puts MDlg and canReceive on screen, drives them with simulated clicks, keys and frames, and
// checks what a user would see and which signals come out. A slot ending in _data fills a table,
// and Qt Test runs the slot of the same base name once per row. The dialog tests watch
// signal_dialog, which carries the answer as a bool. The receive tests push raw payloads through
// addFrame; the count is current at once while the display may lag, hence the QTRY macros.
class tst_Dialogs : public QObject
{
    Q_OBJECT
private slots:
    void dialogForm();
    void dialogAnswers_data();
    void dialogAnswers();
    void dialogClosedWithoutAnswer();
    void keyboardGivesTheDefaultAnswer_data();
    void keyboardGivesTheDefaultAnswer();
    void note();
    void canLine_data();
    void canLine();
    void canCountAndClear();
    void canKeepsUpWithAStream_data();
    void canKeepsUpWithAStream();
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

// Because result() is Accepted for yes and no alike, the bool in signal_dialog is what tells a
// caller the answer. The spies are made before the click, as a spy records only what is emitted
// after that.
void tst_Dialogs::dialogAnswers()
{
    QFETCH(QString, button);
    QFETCH(bool, answer);
    MDlg d(true);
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
    // Escape and close() end the dialog without an answer, so code that waits for signal_dialog
    // has to cope with it not coming. One spy spans both ways out, so the final 0 covers the two
    // together.
    MDlg d(true);
    QSignalSpy spy(&d, &MDlg::signal_dialog);
    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    d.show();
    d.close();
    QCOMPARE(spy.count(), 0);
}

void tst_Dialogs::keyboardGivesTheDefaultAnswer_data()
{
    QTest::addColumn<bool>("yesIsDefault");
    QTest::addColumn<int>("key");
    QTest::newRow("yes, Return") << true << int(Qt::Key_Return);
    QTest::newRow("yes, Space") << true << int(Qt::Key_Space);
    QTest::newRow("no, Return") << false << int(Qt::Key_Return);
    QTest::newRow("no, Enter") << false << int(Qt::Key_Enter);
    QTest::newRow("no, Space") << false << int(Qt::Key_Space);
}

// The key goes to the widget that has focus, not to the dialog, so this passes only if the focus
// lies on the default button: Space presses the focused button, whichever one is the default.
void tst_Dialogs::keyboardGivesTheDefaultAnswer()
{
    QFETCH(bool, yesIsDefault);
    QFETCH(int, key);
    MDlg d(true);
    d.setDefaultAnswer(yesIsDefault);
    QSignalSpy spy(&d, &MDlg::signal_dialog);
    d.show();
    d.activateWindow();
    // focusWidget() is null while no window of the application is active, so activation is waited
    // for first.
    QVERIFY(QTest::qWaitFor([&d] { return QApplication::activeWindow() == &d; }));
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    QTest::keyClick(focused, Qt::Key(key));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), yesIsDefault);
    QVERIFY(!d.isVisible());
}

// Built with false, the dialog is a plain message: the buttons can still be found but stay hidden.
// The label check matters, because isVisible() is also false for children of a window that is not
// shown.
void tst_Dialogs::note()
{
    MDlg d(false);
    d.setText(QStringLiteral("写入中..."));
    d.show();
    QVERIFY(!d.findChild<QPushButton *>(QStringLiteral("pushButton_yes"))->isVisible());
    QVERIFY(!d.findChild<QPushButton *>(QStringLiteral("pushButton_no"))->isVisible());
    QVERIFY(d.findChild<QLabel *>(QStringLiteral("label"))->isVisible());
}

void tst_Dialogs::canLine_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("line");
    // Multi-byte fields come low byte first: 01 02 gives 0x0201 and 78 56 34 12 gives 0x12345678.
    // Two zero bytes follow for Standard and DATA, then the length 02 and the data AA 0B.
    QTest::newRow("standard data frame")
        << QByteArray::fromHex("0102785634120000" "02AA0B")
        << "0x0201\t0x12345678\tStandard\tDATA\t2\taa 0b \n";
    QTest::newRow("extended remote frame without data")
        << QByteArray::fromHex("FFFF0000001F" "0101" "00") << "0xffff\t0x1f000000\tExtend\tREMOTE\t0\t\n";
    // The length byte says 3 but only 01 follows, so the two missing bytes print as 00.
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
    const QString line = QStringLiteral("0x0201\t0x12345678\tStandard\tDATA\t2\taa 0b \n");
    w.show();
    w.addFrame(frame);
    // The first frame after a quiet spell shows at once.
    QCOMPARE(counter->text(), QStringLiteral("1"));
    QCOMPARE(w.text(), line);
    w.close();
    QVERIFY(!w.isVisible());
    w.addFrame(frame); // closing keeps lines and count
    QCOMPARE(w.count(), 2);
    QTRY_COMPARE(counter->text(), QStringLiteral("2"));
    // An empty line after each frame.
    QTRY_COMPARE(w.text(), line + QLatin1Char('\n') + line);
    // Clearing takes effect at once, so these checks do not retry. The frame added afterwards
    // starts again at 1, with no empty line before it.
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("pushButton")), Qt::LeftButton);
    QCOMPARE(counter->text(), QStringLiteral("0"));
    QVERIFY(w.text().isEmpty());
    w.addFrame(frame);
    QTRY_COMPARE(counter->text(), QStringLiteral("1"));
    QTRY_COMPARE(w.text(), line);
}

void tst_Dialogs::canKeepsUpWithAStream_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("perPass"); // frames that arrive between two event-loop passes
    QTest::newRow("fewer than the window holds") << canReceive::MaxFrames / 2 << 5;
    QTest::newRow("more than it holds, 5 per pass") << canReceive::MaxFrames + 250 << 5;
    // When perPass exceeds total, the loop never reaches processEvents(), so all frames arrive
    // before the event loop runs again.
    QTest::newRow("more than it holds, in one pass") << 3 * canReceive::MaxFrames + 7 << 100000;
}

void tst_Dialogs::canKeepsUpWithAStream()
{
    // Every frame is counted; the newest are on screen, in sight, and the
    // window is not redone for each frame.
    QFETCH(int, total);
    QFETCH(int, perPass);
    canReceive w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *counter = w.findChild<QLineEdit *>();
    QSignalSpy counterChanges(counter, &QLineEdit::textChanged);
    for (int i = 0; i < total; ++i) {
        QByteArray frame = QByteArray::fromHex("000000000000000001AA");
        // The index goes into the first two bytes, low byte first: frame 258 carries 02 01 and its
        // line starts with 0x0102. Two bytes end at 65535, so with a total above 65536 the ids
        // would repeat.
        frame[0] = char(i & 0xFF);
        frame[1] = char(i >> 8);
        w.addFrame(frame);
        if ((i + 1) % perPass == 0) QCoreApplication::processEvents();
    }
    QCOMPARE(w.count(), total);
    QTRY_COMPARE(counter->text(), QString::number(total));
    auto idOf = [](int i) { return QStringLiteral("0x%1\t").arg(i, 4, 16, QLatin1Char('0')); };
    QTRY_VERIFY2(w.text()
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                     .constLast()
                     .startsWith(idOf(total - 1)),
                 qPrintable(w.text().right(200)));
    const QStringList lines = w.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Older lines give way in steps.
    const int kept = lines.size();
    if (total <= canReceive::MaxFrames)
        QCOMPARE(kept, total);
    else
        QVERIFY2(kept >= canReceive::MaxFrames - canReceive::TrimStep &&
                     kept <= canReceive::MaxFrames,
                 qPrintable(QString::number(kept)));
    // What is left must be an unbroken run up to the newest frame: with 900 of 1250 kept, for
    // instance, the first line would be frame 350.
    for (int i = 0; i < kept; ++i)
        QVERIFY2(lines.at(i).startsWith(idOf(total - kept + i)), qPrintable(lines.at(i)));
    // Far fewer updates than frames: the frames of one pass (and of the
    // passes within one update interval) come up together.
    QVERIFY2(counterChanges.count() <= total / perPass + 2,
             qPrintable(QString::number(counterChanges.count())));
    // For 1000 frames at 5 per pass, the check above allows 202 changes and this one 249; a field
    // redone for each frame would show 1000.
    QVERIFY2(counterChanges.count() < total / 4,
             qPrintable(QString::number(counterChanges.count())));

    // The newest line is the one at the bottom of the view, and the view is
    // full of lines above it.
    auto *edit = w.findChild<QTextEdit *>();
    // Finds the frame shown at height y. A hit on an empty separator line counts as the frame
    // above it.
    const auto lineAt = [edit](int y) {
        const QTextBlock b = edit->cursorForPosition(QPoint(4, y)).block();
        return b.text().isEmpty() ? b.previous() : b;
    };
    const int bottom = edit->viewport()->height() - 4;
    // Block numbers include the empty separators, so frame lines lie two apart, and a gap of more
    // than six puts the top line at least four frames before the bottom one.
    QTRY_VERIFY2(lineAt(bottom).text().startsWith(idOf(total - 1)) &&
                     lineAt(4).blockNumber() < lineAt(bottom).blockNumber() - 6,
                 qPrintable(lineAt(4).text() + QLatin1String(" … ") + lineAt(bottom).text()));

    // Scrolled up to read, the view stays; back at the bottom, it follows again.
    QScrollBar *bar = edit->verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    const QString top = lineAt(4).text();
    w.addFrame(QByteArray::fromHex("FFFF"));
    QTRY_VERIFY(w.text().endsWith(QStringLiteral("0xffff\t0x00000000\tStandard\tDATA\t0\t\n")));
    // A late update could still move the view, so two update intervals pass before looking.
    QTest::qWait(2 * canReceive::UpdateInterval);
    QCOMPARE(bar->value(), 0);
    // A scroll value of 0 would also hold if the oldest lines were removed under the reader;
    // comparing the text catches that.
    QCOMPARE(lineAt(4).text(), top);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    w.addFrame(QByteArray::fromHex("EEEE"));
    QTRY_VERIFY2(lineAt(bottom).text().startsWith(QStringLiteral("0xeeee\t")),
                 qPrintable(lineAt(bottom).text()));

    // The window says that only the newest are kept.
    auto *note = w.findChild<QLabel *>(QStringLiteral("label_history"));
    QVERIFY(note);
    QVERIFY(note->text().contains(QString::number(canReceive::MaxFrames)));
    QCOMPARE(w.size(), QSize(715, 394));
}

QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
