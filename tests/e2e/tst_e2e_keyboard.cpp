// SPDX-License-Identifier: GPL-3.0-or-later
// End to end: values changed with the keyboard alone and written with its keys send the
// same frames as the same changes made with the mouse.
#include "app/mainwindow.h"
#include "handsetfixture.h"
#include "pages/channellisteninterface.h"
#include "pages/sbusconfig.h"
#include "views/modelview.h"
#include "widgets/mcalculator.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "widgets/returnkey.h"

#include <QPushButton>
#include <QtTest>

namespace {
// Presses Tab until w has the focus; false when a whole round did not reach it.
bool tabTo(QWidget *w, int limit = 400)
{
    // The focus is tested before a key is sent, so a widget that already has it costs no Tab. The
    // limit ends the walk when w is not in the tab order.
    for (int i = 0; i < limit; ++i) {
        if (w->hasFocus()) return true;
        // Tab goes to whichever widget holds the focus at that moment. Without one there is
        // nothing to send it to and the walk fails.
        QWidget *focus = QApplication::focusWidget();
        if (!focus) return false;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // The last Tab of the loop may have landed on w, which the test at the top of the loop no
    // longer sees.
    return w->hasFocus();
}
} // namespace

class tst_E2eKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void keyboardWriteSendsTheMouseFrames();
    void focusFollowsTheScreensAndReturnPresses();

private:
    // The SBUS1 write after the edits, made with the mouse or with the keys.
    QByteArray writeAfterEdits(bool keyboard);
};

// Returns the payload of the A4 write as hex text, or a message saying which step failed. A new
// fixture per call starts both runs from the same handset state.
QByteArray tst_E2eKeyboard::writeAfterEdits(bool keyboard)
{
    HandsetFixture f;
    if (!f.start(QStringLiteral("HAZEL"), 1)) return "start: " + f.error().toUtf8();
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return "no hub";
    w->showHubPage();
    auto *page = qobject_cast<SbusConfig *>(w->hub()->page(0));
    if (!page) return "no page";
    w->activateWindow();
    // Widgets get keyboard focus only in an active window, so the Tab walk depends on this.
    if (!QTest::qWaitForWindowActive(w)) return "window not active";
    w->hub()->button(QStringLiteral("sbus1Config"))->click();
    if (!f.waitForFrame(0xA3)) return "no read";
    QTest::qWait(300); // the page's replies
    w->hub()->grab();  // laid out as shown

    MSpinBox *travel = page->rightTravelBox(2);
    MSpinBox *trim = page->fineTuningBox(5);
    PhaseSwitch *phase = page->phaseSwitch(2);
    const double before = travel->currentValue();
    if (keyboard) {
        // Gives the Tab walk a fixed starting point.
        w->hub()->button(QStringLiteral("sbus1Config"))->setFocus(Qt::TabFocusReason);
        if (!tabTo(phase)) return "Tab never reached the phase switch";
        QTest::keyClick(phase, Qt::Key_Space);
        if (!tabTo(travel)) return "Tab never reached the travel box";
        // Both steps have to count, so from 148 on they go down: 147 ends at 149, 148 at 146. The
        // mouse branch decides in the same way, otherwise the two payloads would differ.
        QTest::keyClick(travel, before >= 148 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(travel, before >= 148 ? Qt::Key_Down : Qt::Key_Up);
        if (!tabTo(trim)) return "Tab never reached the trim box";
        QTest::keyClick(trim, Qt::Key_Return);
        if (!trim->calculator()) return "no keypad";
        for (Qt::Key k : {Qt::Key_Minus, Qt::Key_4, Qt::Key_2, Qt::Key_Enter})
            QTest::keyClick(trim->calculator(), k);
    } else {
        // Index 0 takes the left half, any other index the right half. The click has to leave the
        // same phase as the Space key above.
        const QRect lit = phase->index() == 0
                              ? QRect(0, 0, phase->width() / 2, phase->height())
                              : QRect(phase->width() / 2, 0, phase->width() / 2, phase->height());
        QTest::mouseClick(phase, Qt::LeftButton, {}, lit.center());
        const QPoint button = (before >= 148 ? travel->minusRect() : travel->plusRect()).center();
        QTest::mouseClick(travel, Qt::LeftButton, {}, button);
        QTest::mouseClick(travel, Qt::LeftButton, {}, button);
        QTest::mouseClick(trim, Qt::LeftButton, {}, trim->valueRect().center());
        MCalculator *calc = trim->calculator();
        if (!calc) return "no keypad";
        for (int k : {int(MCalculator::Sign), 4, 2, int(MCalculator::Enter)})
            QTest::mouseClick(calc, Qt::LeftButton, {}, calc->keyRect(k).center());
    }
    // Checked in both runs, because a step missed by mouse and keys alike would still give equal
    // frames.
    if (qAbs(travel->currentValue() - before) != 2) return "travel not stepped twice";
    if (trim->currentValue() != -42) return "trim not typed";

    f.clearFrames();
    f.setAnswer(true);
    QPushButton *write = w->hub()->button(QStringLiteral("saveData"));
    if (keyboard) {
        if (!tabTo(write)) return "Tab never reached the write button";
        QTest::keyClick(write, Qt::Key_Space);
    } else {
        QTest::mouseClick(write, Qt::LeftButton);
    }
    if (!f.waitForFrame(0xA4)) return "no write: " + f.dump().toUtf8();
    return f.frames(0xA4).first().payload.toHex(' ');
}

void tst_E2eKeyboard::keyboardWriteSendsTheMouseFrames()
{
    const QByteArray mouse = writeAfterEdits(false);
    const QByteArray keys = writeAfterEdits(true);
    // 85 bytes make 170 digits and 84 spaces, 254 characters. Without this check, two runs that
    // stop with the same short message would compare equal.
    QVERIFY2(mouse.size() > 100, mouse.constData()); // 85 bytes as hex
    QCOMPARE(keys, mouse);
}

void tst_E2eKeyboard::focusFollowsTheScreensAndReturnPresses()
{
    ReturnKey::install();
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("BIRCH"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w && w->hub());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Connected: a control of the model view has the focus, not a leftover
    // of the start screen.
    ModelView *view = w->modelView(1);
    QVERIFY(view);
    QTRY_VERIFY(QApplication::focusWidget() && view->isAncestorOf(QApplication::focusWidget()));

    // Return on the view's focused button opens the hub; the current page's
    // button takes the focus there.
    auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
    QVERIFY(focused);
    for (int i = 0; i < 4 && focused->text() != ModelView::tr("通道配置"); ++i) {
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
        QVERIFY(focused);
    }
    f.clearFrames();
    QTest::keyClick(focused, Qt::Key_Return);
    QTRY_COMPARE(w->centralWidget(), static_cast<QWidget *>(w->hub()));
    QTRY_COMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(w->hub()->button(QStringLiteral("sbus1Config"))));
    QVERIFY(f.waitForFrame(0xA7));

    // Return on a focused hub button presses it: Read Data reads the page.
    QPushButton *read = w->hub()->button(QStringLiteral("readData"));
    read->setFocus(Qt::TabFocusReason);
    f.clearFrames();
    QTest::keyClick(read, Qt::Key_Return);
    QVERIFY2(f.waitForFrame(0xA3, QByteArray(1, '\0')), qPrintable(f.dump()));
}

QTEST_MAIN(tst_E2eKeyboard)
#include "tst_e2e_keyboard.moc"
