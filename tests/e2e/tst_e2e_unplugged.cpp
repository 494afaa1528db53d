// SPDX-License-Identifier: GPL-3.0-or-later
// Work asked for while the handset is unplugged: nothing goes out, the user
// is told so, the edits and their marks stay, and the replug does not read
// over them but lets the page's live parts move again.
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "data/parameterfile.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "link/eventwait.h"
#include "link/handsetlink.h"
#include "pages/channellisteninterface.h"
#include "pages/comprehensiveconfig.h"
#include "pages/edittracker.h"
#include "pages/sbusconfig.h"
#include "pages/sbushold.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "wirechecks.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {
using State = HandsetLink::State;

// Renders frames in the form the expected strings use: the code as two upper-case hex digits, then
// the payload in hex after a space, joined by commas. Code 0xE5 with payload bytes 02 32 gives "E5
// 0232"; an empty payload leaves the code alone.
QString codesOf(const QVector<HandsetFixture::Frame> &frames)
{
    QStringList out;
    for (const auto &f : frames) {
        // A5 frames are left out, so however many arrive and wherever they fall, the exact
        // comparisons hold.
        if (f.code == 0xA5) continue;
        QString t = QString::number(f.code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        if (!f.payload.isEmpty())
            t += QLatin1Char(' ') + QString::fromLatin1(f.payload.toHex()).toUpper();
        out << t;
    }
    return out.join(QStringLiteral(", "));
}

// The hub open on page, its read answered and settled.
MainWindow *openPage(HandsetFixture &f, int page)
{
    // Any step that fails gives nullptr; callers check for it and print the fixture's error and
    // frame dump.
    if (!f.start(QStringLiteral("ALDER"), 1)) return nullptr;
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    // A7 ends the hub's opening read on its first page; changing page earlier would mix the two
    // pages' frames.
    if (!f.waitForFrame(0xA7)) return nullptr;
    // Indexed by page number. Entry 0 is never clicked, since the hub already opens on that page.
    static const char *const buttons[] = {"sbus1Config", "sbus2Config", "holdConfig",
                                          "buttonConfig", "comprehensiveConfig"};
    if (page != 0) w->hub()->button(QLatin1String(buttons[page]))->click();
    waitWithEvents(400);
    // Starts the test from an unmarked page, so a mark seen later comes from edit() and not from
    // values still settling after the read.
    if (!QTest::qWaitFor([w, page] { return !w->hub()->editTracker()->isChanged(page); }, 2000))
        return nullptr;
    f.clearFrames();
    return w;
}

// One edit on the page the way a user makes it.
void edit(MainWindow *w, int page)
{
    ChannelListenInterface *hub = w->hub();
    // Only pages 0, 2 and 4 have an edit here. Another page would pass through unchanged, so a new
    // data row for one needs its own case.
    switch (page) {
    case 0: {
        MSpinBox *box = qobject_cast<SbusConfig *>(hub->page(0))->fineTuningBox(0);
        box->setCurrentValue(box->currentValue() + 5);
        break;
    }
    case 2: {
        QComboBox *combo = qobject_cast<SbusHold *>(hub->page(2))->switchCombo(0);
        // Steps to the next entry and wraps at the end: with three entries, index 2 goes to 0. The
        // combo needs at least two entries for this to be a change.
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
        break;
    }
    case 4: {
        MSpinBox *box = qobject_cast<ComprehensiveConfig *>(hub->page(4))->idleAlarmBox();
        // Picks whichever of 10 and 11 is not shown, so the value changes whatever the handset
        // supplied.
        box->setCurrentValue(box->currentValue() == 10 ? 11 : 10);
        break;
    }
    }
    // Callers ask isChanged() straight after this, so the tracker is brought up to date here.
    hub->editTracker()->refresh();
}

QString status(MainWindow *w)
{
    return w->statusLine()->resultText();
}
} // namespace

// The two tests lose the handset in different ways. The first keeps it away until replug() is
// called and tries an action in between; the second lets it return by itself and looks at what
// each page sends then.
class tst_E2eUnplugged : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void nothingIsWrittenWithoutTheHandset_data();
    void nothingIsWrittenWithoutTheHandset();
    void replugKeepsEditsAndTheLiveParts_data();
    void replugKeepsEditsAndTheLiveParts();
};

void tst_E2eUnplugged::cleanup()
{
    // A failed check leaves a test at once, before its own reset of the hook; this keeps the hook
    // from reaching the next test.
    Prompts::setFileHook(nullptr);
}

void tst_E2eUnplugged::nothingIsWrittenWithoutTheHandset_data()
{
    // The action is the name of a hub button, except writeAll, which is called on the window. The
    // text told is expected both in the status line and in the message box.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("told");
    QTest::newRow("write data") << "saveData"
                                << QStringLiteral("SBUS1设置：未写入任何设置，遥控器未连接。");
    QTest::newRow("write all") << "writeAll"
                               << QStringLiteral("配置文件未写入：遥控器未连接，未发送任何帧。");
    QTest::newRow("factory reset")
        << "factoryReset" << QStringLiteral("未恢复出厂设置：遥控器未连接，未发送任何数据。");
    QTest::newRow("load") << "loadConfigFile"
                          << QStringLiteral("参数文件已载入，但未写入遥控器：遥控器未连接，未发送任"
                                            "何帧。页面上的数值尚未写入。");
}

void tst_E2eUnplugged::nothingIsWrittenWithoutTheHandset()
{
    QFETCH(QString, action);
    QFETCH(QString, told);
    HandsetFixture f;
    MainWindow *w = openPage(f, 0);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    SbusConfig *page = qobject_cast<SbusConfig *>(w->hub()->page(0));
    edit(w, 0);
    QVERIFY(w->hub()->editTracker()->isChanged(0));
    const double edited = page->fineTuningBox(0)->currentValue();
    // A file that changes another channel, for the load.
    ParameterSet file = w->shownParameters();
    // Taking 7 or 8 makes the file differ from the page on channel 2. The set was read after the
    // edit to channel 0, so loading it must leave that edit's value as it is.
    file.fineTuning[0][2] = file.fineTuning[0][2] == 7 ? 8 : 7;
    const QString path = f.appFolder() + QStringLiteral("/other.cfg");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(ParameterFile::document(file).toUtf8());
    out.close();

    f.handset().unplug();
    // The action has to wait until the link has noticed the loss, or it would run against a link
    // still taken as connected.
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Lost, 2000);
    f.setAnswer(true);
    f.answerEdits(QStringLiteral("pushButton_discard")); // the factory reset asks first
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    if (action == QLatin1String("writeAll"))
        w->writeAll();
    else
        w->hub()->button(action)->click();
    Prompts::setFileHook(nullptr);

    QCOMPARE(status(w), told);
    // Boxes are recorded as title, bar, text. The last one is compared because a question, such as
    // the factory reset's, may come before it.
    QCOMPARE(f.dialogs().last(), QStringLiteral("遥控器未连接|") + told);
    // The edit and its mark stay; a loaded file shows and is marked too.
    QCOMPARE(page->fineTuningBox(0)->currentValue(), edited);
    QVERIFY(w->hub()->editTracker()->isChanged(0));
    if (action == QLatin1String("loadConfigFile"))
        QCOMPARE(page->fineTuningBox(2)->currentValue(), double(file.fineTuning[0][2]));

    // Back: what a start sends and the page's live parts; nothing read over the edits.
    f.clearFrames();
    QVERIFY(f.handset().replug());
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Connected, 4000);
    QVERIFY(f.waitForFrame(0xAD));
    // Leaves time for a surplus frame to arrive, which the exact comparison below would then show.
    waitWithEvents(300);
    // The opening read's A3 and A7 are absent: their answers would replace the edited values.
    QCOMPARE(codesOf(f.frames()), QStringLiteral("DF, FF, E5 0232, E4, AD 00"));
    QCOMPARE(page->fineTuningBox(0)->currentValue(), edited);
    QVERIFY(w->hub()->editTracker()->isChanged(0));
}

void tst_E2eUnplugged::replugKeepsEditsAndTheLiveParts_data()
{
    QTest::addColumn<int>("page");
    // The frames expected after DF, FF, E5 0232, which every row shares.
    QTest::addColumn<QString>("opening");
    QTest::newRow("SBUS1") << 0 << "E4, AD 00";
    QTest::newRow("channel hold") << 2 << "E5 0132, AD 00";
    QTest::newRow("comprehensive") << 4 << "E4, AD 01, E5 0132";
}

void tst_E2eUnplugged::replugKeepsEditsAndTheLiveParts()
{
    QFETCH(int, page);
    QFETCH(QString, opening);
    HandsetFixture f;
    MainWindow *w = openPage(f, page);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    edit(w, page);
    QVERIFY(w->hub()->editTracker()->isChanged(page));

    // No replug() follows: with an argument, the emulated handset comes back by itself.
    f.handset().unplug(300);
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Lost, 2000);
    // Cleared between Lost and Connected, so that only the reconnection's frames are counted.
    f.clearFrames();
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Connected, 5000);
    // One frame more than the commas, plus the three common ones: "E4, AD 00" has one comma,
    // giving 5 for DF, FF, E5, E4, AD.
    const int frames = opening.count(QLatin1Char(',')) + 4;
    QVERIFY(QTest::qWaitFor(
        [&f, frames] { return codesOf(f.frames()).count(QLatin1Char(',')) + 1 >= frames; }, 3000));
    waitWithEvents(300);
    QCOMPARE(codesOf(f.frames()), QStringLiteral("DF, FF, E5 0232, ") + opening);
    QVector<HandsetFixture::Frame> tail;
    for (const auto &fr : f.frames())
        if (fr.code != 0xA5) tail << fr;
    // Each frame after the stream's start is followed by the usual wait.
    WireChecks::checkGaps(tail, 2);
    QVERIFY(w->hub()->editTracker()->isChanged(page));
}

QTEST_MAIN(tst_E2eUnplugged)
#include "tst_e2e_unplugged.moc"
