// SPDX-License-Identifier: GPL-3.0-or-later
// Which pages show edits the handset does not hold: every field a user can
// edit marks its page, looking never stores, replies and writes settle.
#include "data/appfolder.h"
#include "data/parameterset.h"
#include "dialogs/prompts.h"
#include "pageedits.h"
#include "pages/channellisteninterface.h"
#include "pages/edittracker.h"
#include "pages/parameterpage.h"
#include "pages/sbusconfig.h"
#include "pages/scrollpage.h"
#include "widgets/mcalculator.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

class tst_EditTracker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyEditableFieldMarksItsPage_data();
    void everyEditableFieldMarksItsPage();
    void lookingNeverStores();
    void replyAndWriteSettle();
    void sbusOutputsAreSeparate();
    void dismissedEditsAreNotAskedAgain();
    void userInputRefreshesTheMark();
    void accessibleEditMarksThePage_data();
    void accessibleEditMarksThePage();

private:
    QTemporaryDir m_dir;
};

void tst_EditTracker::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PageEdits::useFolder(m_dir.path()));
}

void tst_EditTracker::cleanupTestCase()
{
    PageEdits::leaveFolder();
}

void tst_EditTracker::everyEditableFieldMarksItsPage_data()
{
    PageEdits::addPageRows();
}

void tst_EditTracker::everyEditableFieldMarksItsPage()
{
    // Every input widget of a page, changed on its own, marks the page: a
    // field the write list leaves out would be lost without a question.
    QFETCH(int, module);
    QFETCH(int, page);
    ParameterSet data;
    data.m_module = module;
    ChannelListenInterface hub(data, nullptr);
    if (page == 1) hub.on_sbus2Config_clicked();
    ParameterPage *p = hub.page(page);
    QVERIFY(p);
    EditTracker *edits = hub.editTracker();
    QVERIFY(!edits->isChanged(page));

    p->resize(1200, 1200);
    PageEdits::layOut(p);
    QStringList missed;
    int edited = 0;
    // Widgets may appear as others change (a switch unlocks its boxes), so
    // the page is walked until nothing new is editable.
    QSet<QWidget *> done;
    for (int round = 0; round < 3; ++round) {
        for (QWidget *w : p->findChildren<QWidget *>()) {
            if (done.contains(w) || !w->isVisibleTo(p) || PageEdits::choosesView(w)) continue;
            if (!PageEdits::edit(w)) continue;
            done.insert(w);
            ++edited;
            if (!edits->isChanged(page)) missed << PageEdits::describe(w);
            edits->settle(page);
            PageEdits::layOut(p);
        }
    }
    QVERIFY2(edited > 0, "no editable widget found");
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
}

void tst_EditTracker::lookingNeverStores()
{
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    const int before = data.fineTuning[0][3];
    sbus->fineTuningBox(3)->setCurrentValue(before + 7);
    QVERIFY(hub.editTracker()->isChanged(0));
    QCOMPARE(hub.editTracker()->changedKeys(), QList<int>{0});
    QCOMPARE(data.fineTuning[0][3], before);
    // Putting the value back is no edit.
    sbus->fineTuningBox(3)->setCurrentValue(before);
    QVERIFY(!hub.editTracker()->isChanged(0));
}

void tst_EditTracker::replyAndWriteSettle()
{
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    EditTracker *edits = hub.editTracker();
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    sbus->leftTravelBox(0)->setCurrentValue(sbus->leftTravelBox(0)->currentValue() + 1);

    // Replies of other pages and the channel stream settle nothing.
    edits->noteReply(CodeID::ChannelData);
    edits->noteReply(CodeID::ChannelHold);
    QTest::qWait(10);
    QVERIFY(edits->isChanged(0));

    // A reply of the page: settled once the pages have shown it.
    edits->noteReply(CodeID::TuningData);
    QVERIFY(edits->isChanged(0));
    QTRY_VERIFY(!edits->isChanged(0));

    sbus->leftTravelBox(0)->setCurrentValue(sbus->leftTravelBox(0)->currentValue() + 1);
    QVERIFY(edits->isChanged(0));
    edits->settle(0); // as after a write
    QVERIFY(!edits->isChanged(0));
}

void tst_EditTracker::sbusOutputsAreSeparate()
{
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    EditTracker *edits = hub.editTracker();
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    sbus->phaseSwitch(0)->setIndex(sbus->phaseSwitch(0)->index() ? 0 : 1);
    QVERIFY(edits->isChanged(0));
    QVERIFY(!edits->isChanged(1));
    // The page now shows SBUS2 from the set: nothing of it is changed, and
    // SBUS1's edit is gone from the screen with its mark.
    hub.on_sbus2Config_clicked();
    QVERIFY(!edits->isChanged(0));
    QVERIFY(!edits->isChanged(1));
    sbus->phaseSwitch(0)->setIndex(sbus->phaseSwitch(0)->index() ? 0 : 1);
    QCOMPARE(edits->changedKeys(), QList<int>{1});
}

void tst_EditTracker::dismissedEditsAreNotAskedAgain()
{
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    EditTracker *edits = hub.editTracker();
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    MSpinBox *box = sbus->rightTravelBox(5);
    box->setCurrentValue(box->currentValue() + 1);
    QVERIFY(edits->needsAsking(0));
    edits->dismiss(0);
    QVERIFY(edits->isChanged(0)); // still not on the handset
    QVERIFY(!edits->needsAsking(0));
    box->setCurrentValue(box->currentValue() + 1);
    QVERIFY(edits->needsAsking(0)); // a new edit is asked about again
}

void tst_EditTracker::userInputRefreshesTheMark()
{
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    hub.resize(1200, 700);
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    hub.grab(); // lays the page out
    EditTracker *edits = hub.editTracker();
    QSignalSpy marks(edits, &EditTracker::changedStateChanged);
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    PhaseSwitch *phase = sbus->phaseSwitch(2);
    const int before = phase->index();
    const QPoint half(before ? phase->width() * 3 / 4 : phase->width() / 4, phase->height() / 2);
    QTest::mouseClick(phase, Qt::LeftButton, {}, half);
    QCOMPARE(phase->index(), before ? 0 : 1);
    QTRY_COMPARE(marks.size(), 1);
    QCOMPARE(marks.at(0).at(0).toInt(), 0);
    QVERIFY(marks.at(0).at(1).toBool());
    QPushButton *nav = hub.button(QStringLiteral("sbus1Config"));
    QCOMPARE(nav->text(), hub.caption(0) + QStringLiteral(" *"));
    QVERIFY(nav->property("changed").toBool());

    // Clicked back: the mark goes.
    QTest::mouseClick(
        phase, Qt::LeftButton, {},
        QPoint(before ? phase->width() / 4 : phase->width() * 3 / 4, phase->height() / 2));
    QTRY_COMPARE(marks.size(), 2);
    QVERIFY(!marks.at(1).at(1).toBool());
    QCOMPARE(nav->text(), hub.caption(0));
}

void tst_EditTracker::accessibleEditMarksThePage_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("value set") << "trim";
    QTest::newRow("entry chosen") << "mapping";
    QTest::newRow("phase toggled") << "phase";
    QTest::newRow("tick toggled") << "failsafe";
}

// A screen reader changes a value without a key or a click: the page is marked at once
// all the same.
void tst_EditTracker::accessibleEditMarksThePage()
{
    QFETCH(QString, control);
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    hub.resize(1200, 700);
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    hub.grab();
    QSignalSpy marks(hub.editTracker(), &EditTracker::changedStateChanged);
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    const int channel = 2;
    if (control == QLatin1String("trim")) {
        MSpinBox *box = sbus->fineTuningBox(channel);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
        a->valueInterface()->setCurrentValue(box->currentValue() + 3);
    } else if (control == QLatin1String("mapping")) {
        QComboBox *combo = sbus->mappingCombo(channel);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(combo);
        const int target = (combo->currentIndex() + 1) % combo->count();
        QAccessibleInterface *entry = a->child(target);
        QVERIFY(entry && entry->actionInterface());
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(combo->currentIndex(), target);
    } else {
        QWidget *w = control == QLatin1String("phase")
                         ? static_cast<QWidget *>(sbus->phaseSwitch(channel))
                         : sbus->failsafeBox(channel);
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    }
    QTRY_COMPARE(marks.size(), 1);
    QCOMPARE(marks.at(0).at(0).toInt(), 0);
    QVERIFY(marks.at(0).at(1).toBool());
}

QTEST_MAIN(tst_EditTracker)
#include "tst_edittracker.moc"
