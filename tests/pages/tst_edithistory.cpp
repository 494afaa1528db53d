// SPDX-License-Identifier: GPL-3.0-or-later
// Edits taken back and made again: every kind of field on every page, one
// act of the user as one step, the page keys of the hub.
#include "data/parameterset.h"
#include "pageedits.h"
#include "pages/channellisteninterface.h"
#include "pages/edithistory.h"
#include "pages/edittracker.h"
#include "pages/parameterpage.h"
#include "pages/sbusconfig.h"
#include "widgets/mspinbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

class tst_EditHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyFieldIsTakenBackAndMadeAgain_data();
    void everyFieldIsTakenBackAndMadeAgain();
    void oneActIsOneStep();
    void aReplyStartsTheStepsAgain();
    void ctrlPageKeysSwitchPages();

private:
    QTemporaryDir m_dir;
};

void tst_EditHistory::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PageEdits::useFolder(m_dir.path()));
}

void tst_EditHistory::cleanupTestCase()
{
    PageEdits::leaveFolder();
}

void tst_EditHistory::everyFieldIsTakenBackAndMadeAgain_data()
{
    PageEdits::addPageRows();
}

void tst_EditHistory::everyFieldIsTakenBackAndMadeAgain()
{
    // Each field changed on its own is one step: undo shows what the page
    // showed before it, redo what it showed after; all taken back, the page
    // is as the handset holds it and unmarked.
    QFETCH(int, module);
    QFETCH(int, page);
    ParameterSet data;
    data.m_module = module;
    ChannelListenInterface hub(data, nullptr);
    if (page == 1) hub.on_sbus2Config_clicked();
    ParameterPage *p = hub.page(page);
    QVERIFY(p);
    // The hub's current page is the one the steps are taken on.
    const char *buttons[] = {"sbus1Config",         "sbus2Config",   "holdConfig",  "buttonConfig",
                             "comprehensiveConfig", "rfradioConfig", "customConfig"};
    if (page > 1) hub.button(QLatin1String(buttons[page]))->click();
    QCOMPARE(hub.pageIndex(), page);
    EditTracker *edits = hub.editTracker();
    QUndoStack *stack = hub.editHistory()->stack(*pageFromNumber(page));
    QVERIFY(stack);
    p->resize(1200, 1200);
    PageEdits::layOut(p);
    const QList<QByteArray> original = edits->shownList(page);

    QStringList wrong;
    int steps = 0;
    QSet<QWidget *> done;
    for (int round = 0; round < 3; ++round) {
        for (QWidget *w : p->findChildren<QWidget *>()) {
            if (done.contains(w) || !w->isVisibleTo(p) || PageEdits::choosesView(w)) continue;
            const QList<QByteArray> before = edits->shownList(page);
            if (!PageEdits::edit(w)) continue;
            done.insert(w);
            hub.editHistory()->capture(*pageFromNumber(page));
            const QList<QByteArray> after = edits->shownList(page);
            if (after == before) continue; // a field that only unlocks others
            ++steps;
            hub.undoEdit();
            if (edits->shownList(page) != before) wrong << "undo " + PageEdits::describe(w);
            hub.undoEdit(true);
            if (edits->shownList(page) != after) wrong << "redo " + PageEdits::describe(w);
            PageEdits::layOut(p);
        }
    }
    QVERIFY2(steps > 0, "no editable widget found");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    QCOMPARE(stack->count(), steps);
    QVERIFY(edits->isChanged(page));
    while (stack->canUndo())
        hub.undoEdit();
    QCOMPARE(edits->shownList(page), original);
    QVERIFY(!edits->isChanged(page));
}

void tst_EditHistory::oneActIsOneStep()
{
    // A held plus button and a held key repeat many times: each is one step,
    // and Ctrl+Z takes it back whole.
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    hub.resize(1200, 700);
    hub.show();
    hub.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hub));
    hub.grab();
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    QUndoStack *stack = hub.editHistory()->stack(PageId::Sbus1);
    MSpinBox *box = sbus->fineTuningBox(4);
    const double start = box->currentValue();

    QTest::mousePress(box, Qt::LeftButton, {}, box->plusRect().center());
    QTest::qWait(600);
    QTest::mouseRelease(box, Qt::LeftButton, {}, box->plusRect().center());
    QVERIFY2(box->currentValue() > start + 1, "the held button did not repeat");
    QTest::qWait(20);
    QCOMPARE(stack->count(), 1);

    const double held = box->currentValue();
    box->setFocus();
    for (int i = 0; i < 5; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), i < 4);
        QApplication::sendEvent(box, &release);
    }
    QCOMPARE(box->currentValue(), held + 5);
    QTest::qWait(20);
    QCOMPARE(stack->count(), 2);

    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->currentValue(), held);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->currentValue(), start);
    QVERIFY(!hub.editTracker()->isChanged(0));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->currentValue(), held);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box->currentValue(), held + 5);
    // Undo and redo change the set the page writes from.
    QCOMPARE(data.fineTuning[0][4], int(held + 5));
}

void tst_EditHistory::aReplyStartsTheStepsAgain()
{
    // Steps made on values the page no longer shows would put back more than
    // the user changed: a reply that fills the page drops them; a write,
    // which leaves the page as it is, keeps them.
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    EditHistory *history = hub.editHistory();
    MSpinBox *box = sbus->leftTravelBox(1);
    box->setCurrentValue(box->currentValue() - 3);
    history->capture(PageId::Sbus1);
    QCOMPARE(history->stack(PageId::Sbus1)->count(), 1);
    hub.editTracker()->settle(0); // as after a write
    QCOMPARE(history->stack(PageId::Sbus1)->count(), 1);

    data.leftTrip[0][7] = quint8(data.leftTrip[0][7] + 9); // as a reply fills it
    sbus->showParameters();
    hub.editTracker()->settle(0);
    QCOMPARE(history->stack(PageId::Sbus1)->count(), 0);
}

void tst_EditHistory::ctrlPageKeysSwitchPages()
{
    // Ctrl+PageDown and Ctrl+PageUp go to the next and previous page, round
    // at the ends; the focused number does not take them as ten steps.
    ParameterSet data;
    data.m_module = 1;
    ChannelListenInterface hub(data, nullptr);
    hub.resize(1200, 700);
    hub.show();
    hub.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hub));
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    MSpinBox *box = sbus->fineTuningBox(0);
    box->setFocus();
    const double value = box->currentValue();
    QTest::keyClick(box, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(hub.pageIndex(), 1);
    QCOMPARE(box->currentValue(), value);
    QTest::keyClick(box, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(hub.pageIndex(), 0);
    QTest::keyClick(&hub, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(hub.pageIndex(), 5); // round: the radio module page is the last
    QTest::keyClick(&hub, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(hub.pageIndex(), 0);
    // Without Ctrl, PageUp still steps the number by ten.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_PageUp);
    QCOMPARE(box->currentValue(), value + 10 * box->step());
}

QTEST_MAIN(tst_EditHistory)
#include "tst_edithistory.moc"
