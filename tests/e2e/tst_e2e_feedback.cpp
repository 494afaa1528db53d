// SPDX-License-Identifier: GPL-3.0-or-later
// What the user sees of writes, write-all, unwritten edits and loads, against
// the handset emulator; the frames on the wire stay those of the sequences.
#include "app/loadconfirmdialog.h"
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "app/writeprogress.h"
#include "data/parameterfile.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "link/eventwait.h"
#include "link/handsetlink.h"
#include "pages/channellisteninterface.h"
#include "pages/edittracker.h"
#include "pages/sbusconfig.h"
#include "pages/sbushold.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "wirechecks.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Turns frames into one line that a test can compare with a string. A payload is shown only when
// it has one or two bytes, so E5 with 02 32 reads "E5 [02 32]", while a frame with a longer
// payload reads as its code alone and its contents go unchecked here.
QString describe(const QVector<HandsetFixture::Frame> &frames)
{
    QStringList out;
    for (const auto &f : frames) {
        QString t = QString::number(f.code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        if (!f.payload.isEmpty() && f.payload.size() <= 2)
            t += QStringLiteral(" [%1]").arg(QString::fromLatin1(f.payload.toHex(' ').toUpper()));
        out << t;
    }
    return out.join(QStringLiteral(", "));
}

// An identified window with the hub open on SBUS1 and its read answered.
MainWindow *openHub(HandsetFixture &f, const char *model = "ALDER", int module = 1)
{
    // A null return means some step of the setup failed. Callers check it and print the fixture's
    // error and frame dump, which tell the step apart.
    if (!f.start(QLatin1String(model), module)) return nullptr;
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    // A7 is the last request of the hub's opening read, so once it is seen the whole opening
    // sequence has left the window.
    if (!f.waitForFrame(0xA7)) return nullptr;
    // The replies settle the page.
    if (!QTest::qWaitFor([w] { return !w->hub()->editTracker()->isChanged(0); }, 2000))
        return nullptr;
    // Lets stragglers of the opening arrive before the record is cleared, so a test's frame list
    // starts empty and holds only what the test itself caused.
    waitWithEvents(150);
    f.clearFrames();
    return w;
}

SbusConfig *sbusPage(MainWindow *w)
{
    return qobject_cast<SbusConfig *>(w->hub()->page(0));
}

// Edits relative to the present value. A fixed number could happen to equal what the handset sent,
// and then there would be no edit to detect.
void nudge(MSpinBox *box)
{
    box->setCurrentValue(box->currentValue() + 5);
}

QString status(MainWindow *w)
{
    return w->statusLine()->resultText();
}
} // namespace

// Each test builds its own emulated handset and window through openHub, so it starts on the SBUS1
// page with replies in and the frame record empty. It then acts on the window, mostly by clicking
// hub buttons, and compares three things: the frames on the wire, the dialogs the fixture recorded
// and the text the user is left with. Expected texts are the untranslated Chinese ones unless a
// translator is installed.
class tst_E2eFeedback : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void pageWriteReportsItsFrames_data();
    void pageWriteReportsItsFrames();
    void refusedWriteSaysSo();
    void connectionShowsInTheStatusLine();
    void writeAllProgressAndCancel();
    void cancelledWriteAllSaysWhichPages_data();
    void cancelledWriteAllSaysWhichPages();
    void editedPageIsMarkedAndBackAsks_data();
    void editedPageIsMarkedAndBackAsks();
    void nothingAskedWithoutEdits();
    void anotherPageAndReadAsk();
    void closingAsks();
    void loadListsWhatItChanges();
    void readOfALostHandset();
    void lostHandsetStopsWriteAll();
};

// Qt Test runs this after each test function. A window that was closed leaves a quit request
// behind, which would cut short the event waits of the next test; one short run of the main loop
// uses it up.
void tst_E2eFeedback::cleanup()
{
    // Queued before exec(), which blocks until something quits it.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
}

// The number in each result text equals the number of frames in its wire column: "C1, C3, CB" goes
// with 3 settings written.
void tst_E2eFeedback::pageWriteReportsItsFrames_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("result");
    QTest::newRow("SBUS1") << "sbus1Config"
                           << "A4, A8"
                           << "SBUS1设置：已写入 2 项设置";
    QTest::newRow("hold") << "holdConfig"
                          << "B5"
                          << "通道保持：已写入 1 项设置";
    QTest::newRow("buttons") << "buttonConfig"
                             << "C1, C3, CB"
                             << "按钮设置：已写入 3 项设置";
}

void tst_E2eFeedback::pageWriteReportsItsFrames()
{
    QFETCH(QString, button);
    QFETCH(QString, wire);
    QFETCH(QString, result);
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    w->hub()->button(button)->click();
    // The click may start the page's own opening requests. They must be over before the record is
    // cleared, or they would be counted as part of the write.
    waitWithEvents(600); // the page's replies
    f.clearFrames();
    // The write asks for confirmation first. No answer is set here, so the test relies on the
    // fixture agreeing by default.
    w->hub()->button(QStringLiteral("saveData"))->click();
    // The frame count comes from the expected text: "C1, C3, CB" has two commas, so three frames
    // are awaited.
    QVERIFY(f.waitForFrames(wire.count(QLatin1Char(',')) + 1));
    // Waiting for the expected count alone would miss a surplus frame; this extra time lets one
    // show up and fail the comparison.
    waitWithEvents(150);
    QCOMPARE(describe(f.frames()), wire);
    QCOMPARE(status(w), result);
}

void tst_E2eFeedback::refusedWriteSaysSo()
{
    // The radio module page of a handset without one gives no list.
    HandsetFixture f;
    // Module 0 is a handset with no module; the radio module is 1 and the accessory module is 2.
    MainWindow *w = openHub(f, "HAZEL", 0);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    w->hub()->button(QStringLiteral("rfradioConfig"))->click();
    waitWithEvents(50);
    f.clearFrames();
    w->hub()->button(QStringLiteral("saveData"))->click();
    // There is no frame to wait for, so a fixed time has to pass before an empty record proves
    // anything.
    waitWithEvents(250);
    QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));
    QCOMPARE(status(w), QStringLiteral("图传设置：此遥控器没有这一页，未写入"));
}

void tst_E2eFeedback::connectionShowsInTheStatusLine()
{
    HandsetFixture f;
    MainWindow *w = openHub(f, "BIRCH", 2);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    // Read once while connected, because the same port name is expected in the text after the
    // handset has gone.
    const QString port = w->link()->portName();
    QCOMPARE(w->statusLine()->connectionText(),
             QStringLiteral("%1：已连接 BIRCH，扩展输出模块").arg(port));
    // Below the central area: the page keeps all of its room.
    QVERIFY(!w->hub()->geometry().intersects(w->statusBar()->geometry()));
    f.handset().close();
    // Polled, since the window learns of the loss only when its event loop runs, not inside
    // close().
    QTRY_COMPARE(w->statusLine()->connectionText(), QStringLiteral("%1：遥控器已断开").arg(port));
}

void tst_E2eFeedback::writeAllProgressAndCancel()
{
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    // Loaded now so that a missing file fails early, but installed only for the second run; the
    // first run is checked against the Chinese texts.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(SELVANE_BIN_DIR "/translations/english.qm")));

    // Progress advances with every frame: when the handset has the k-th
    // frame, the dialog counts k.
    QVector<int> counted;
    QString page;
    int total = 0;
    // The progress dialog exists only while writeAll runs, so it is looked up afresh at each
    // frame. The values are copied out because the dialog is gone by the time they are compared.
    auto conn = connect(&f.handset(), &HandsetEmulator::frameReceived, this, [&] {
        auto *progress = w->findChild<WriteProgress *>();
        if (!progress) return;
        counted << progress->sent();
        total = progress->total();
        page = progress->findChild<QLabel *>(QStringLiteral("writeProgressPage"))->text();
        QVERIFY(progress->isVisible());
    });
    // Handles events while it waits between frames, which is what lets the handler above run in
    // the middle of this call.
    w->writeAll();
    // Ends the first run's handler, which would otherwise keep adding to the same lists during the
    // second run.
    disconnect(conn);
    // The 19 are 4 for the two SBUS pages, 1 for hold, 3 for buttons and 11 for the comprehensive
    // page.
    QCOMPARE(total, 21); // 19 page frames, the radio module's two
    QVERIFY2(f.waitForFrames(21), qPrintable(f.dump()));
    QVector<int> expected;
    for (int k = 1; k <= 21; ++k)
        expected << k;
    QCOMPARE(counted, expected);
    QCOMPARE(page, QStringLiteral("正在写入：图传设置"));
    QCOMPARE(status(w), QStringLiteral("配置文件已写入遥控器：已发送 21 帧"));
    QVERIFY(!w->findChild<WriteProgress *>());

    // Cancelled after the fifth frame: no sixth, and the line says 5 of 21.
    qApp->installTranslator(&english);
    waitWithEvents(150);
    f.clearFrames();
    int frames = 0;
    // Clicks Cancel from within the arrival of frame five, before a sixth is sent. Comparing with
    // == makes the click happen once.
    conn = connect(&f.handset(), &HandsetEmulator::frameReceived, this, [&] {
        if (++frames == 5)
            if (auto *progress = w->findChild<WriteProgress *>()) progress->cancelButton()->click();
    });
    w->writeAll();
    disconnect(conn);
    // Long enough for a sixth frame to turn up if the cancel had not taken effect.
    waitWithEvents(300);
    qApp->removeTranslator(&english);
    QCOMPARE(describe(f.frames()), QStringLiteral("A4, A8, A4, A8, B5"));
    // Still English although the translator is already removed: the line keeps the text composed
    // when the write was cancelled.
    QCOMPARE(status(w), QStringLiteral("Write-all cancelled: 5 of 21 frames sent"));
}

// The two rows cut the same 21 frames at different places. After 7, the SBUS pages (4) and hold
// (1) are complete and 2 of the 3 button frames are out, so the report has a "partly written"
// section. After 5 the cut falls between pages and that section is absent.
void tst_E2eFeedback::cancelledWriteAllSaysWhichPages_data()
{
    QTest::addColumn<int>("cancelAfter");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("report");
    const QString head = QStringLiteral("写入配置文件已取消。已发出 %1 / 21 帧。\n\n");
    const QString written = QStringLiteral("已全部写入:\n"
                                           "    SBUS1设置 / SBUS2设置 (4/4 帧)\n"
                                           "    通道保持 (1/1 帧)\n");
    // C1 and C3 went out, CB did not: the handset's buttons are half new.
    QTest::newRow("inside the button page")
        << 7 << "A4, A8, A4, A8, B5, C1, C3"
        << head.arg(7) + written +
               QStringLiteral("只写入了一部分 (遥控器上这些页新旧设置混在一起):\n"
                              "    按钮设置 (2/3 帧)\n"
                              "未写入:\n"
                              "    综合设置 (0/11 帧)\n"
                              "    图传设置 (0/2 帧)");
    QTest::newRow("between two pages") << 5 << "A4, A8, A4, A8, B5"
                                       << head.arg(5) + written +
                                              QStringLiteral("未写入:\n"
                                                             "    按钮设置 (0/3 帧)\n"
                                                             "    综合设置 (0/11 帧)\n"
                                                             "    图传设置 (0/2 帧)");
}

void tst_E2eFeedback::cancelledWriteAllSaysWhichPages()
{
    QFETCH(int, cancelAfter);
    QFETCH(QString, wire);
    // Compared with the fixture's whole dialog list, whose entries read "title|text", so a second
    // box would fail the test as well.
    QFETCH(QString, report);
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    int frames = 0;
    connect(&f.handset(), &HandsetEmulator::frameReceived, this, [&] {
        if (++frames == cancelAfter)
            if (auto *progress = w->findChild<WriteProgress *>()) progress->cancelButton()->click();
    });
    w->writeAll();
    waitWithEvents(300);
    QCOMPARE(describe(f.frames()), wire);
    // A box of its own, after the progress is gone.
    QCOMPARE(f.dialogs(), QStringList{QStringLiteral("已取消写入配置文件|") + report});
    QVERIFY(!w->findChild<WriteProgress *>());
}

// The answer is the object name of the button to press in the question about unwritten edits. "E5
// [02 32]" is the model view starting its stream, so it appears only where the hub is left;
// "write" puts the page's own A4 and A8 before it.
void tst_E2eFeedback::editedPageIsMarkedAndBackAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<bool>("left");
    QTest::newRow("stay") << "pushButton_stay"
                          << "" << false;
    QTest::newRow("discard") << "pushButton_discard"
                             << "E5 [02 32]" << true;
    QTest::newRow("write") << "pushButton_write"
                           << "A4, A8, E5 [02 32]" << true;
}

void tst_E2eFeedback::editedPageIsMarkedAndBackAsks()
{
    QFETCH(QString, answer);
    QFETCH(QString, wire);
    QFETCH(bool, left);
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    QPushButton *nav = w->hub()->button(QStringLiteral("sbus1Config"));
    nudge(sbusPage(w)->fineTuningBox(0));
    w->hub()->editTracker()->refresh(); // what a user's click does
    QCOMPARE(nav->text(), QStringLiteral("SBUS1设置 *"));
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(" - 未写入的修改：SBUS1设置")));

    f.answerEdits(answer);
    // Counted from here, so that exactly one new question is required whatever was recorded
    // earlier.
    const int before = f.dialogs().size();
    w->hub()->button(QStringLiteral("returnButton"))->click();
    waitWithEvents(250);
    QCOMPARE(f.dialogs().size(), before + 1);
    QCOMPARE(f.dialogs().last(), QStringLiteral("未写入的修改|SBUS1设置 有未写入遥控器的修改。"));
    QCOMPARE(describe(f.frames()), wire);
    // The hub must still be the central widget exactly when the answer was to stay.
    QCOMPARE(w->centralWidget() == w->hub(), !left);
    if (answer == QLatin1String("pushButton_stay")) {
        QCOMPARE(nav->text(), QStringLiteral("SBUS1设置 *")); // still not on the handset
    } else {
        // Written, or discarded: the page shows what the handset holds.
        QCOMPARE(nav->text(), QStringLiteral("SBUS1设置"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Orvane-remote controller 1.5.0"));
    }
}

void tst_E2eFeedback::nothingAskedWithoutEdits()
{
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    const int before = f.dialogs().size();
    w->hub()->button(QStringLiteral("holdConfig"))->click();
    QVERIFY(f.waitForFrame(0xB4));
    waitWithEvents(300);
    // A read refills the page from the handset. Values that arrive this way must not count as the
    // user's edits, so Back straight after it is expected to ask nothing.
    w->hub()->button(QStringLiteral("readData"))->click();
    w->hub()->button(QStringLiteral("returnButton"))->click();
    // Seeing the model view's stream start proves that Back went through and was not held up by a
    // question.
    QVERIFY(f.waitForFrame(0xE5, QByteArray::fromHex("0232")));
    QCOMPARE(f.dialogs().size(), before);
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvane-remote controller 1.5.0"));
}

void tst_E2eFeedback::anotherPageAndReadAsk()
{
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    // No refresh() follows, unlike in the test of the page mark: leaving the page must find the
    // edit by itself.
    nudge(sbusPage(w)->rightTravelBox(3));

    // Another page, "stay": nothing sent, the page and its edit remain.
    f.answerEdits(QStringLiteral("pushButton_stay"));
    w->hub()->button(QStringLiteral("holdConfig"))->click();
    waitWithEvents(350);
    QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));
    QCOMPARE(w->hub()->pageIndex(), 0);
    QVERIFY(sbusPage(w)->isVisible());

    // Read Data, "stay": nothing either.
    w->hub()->button(QStringLiteral("readData"))->click();
    // The "stay" answer set for the page change is still in force for this question.
    waitWithEvents(250);
    QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));

    // Another page, "discard": that page's opening sequence, nothing else.
    f.answerEdits(QStringLiteral("pushButton_discard"));
    w->hub()->button(QStringLiteral("holdConfig"))->click();
    QVERIFY(f.waitForFrame(0xB4));
    // No A4 or A8 here, so the discarded edit was not sent. E5 carries 01 32 when a page opens,
    // against 02 32 for the model view.
    QCOMPARE(describe(f.frames()), QStringLiteral("E5 [01 32], AD [00], B4 [00]"));
    WireChecks::checkGaps(f.frames());
    QCOMPARE(w->hub()->pageIndex(), 2);

    // A factory reset with an edited page: asked, "write" writes first.
    waitWithEvents(300);
    auto *hold = qobject_cast<SbusHold *>(w->hub()->page(2));
    QVERIFY(hold);
    // Picks an index that differs from the present one, so the change is a real edit: 1 becomes 2,
    // anything else becomes 1.
    hold->switchCombo(1)->setCurrentIndex(hold->switchCombo(1)->currentIndex() == 1 ? 2 : 1);
    QVERIFY(w->hub()->editTracker()->isChanged(2));
    f.clearFrames();
    // Two separate answers are needed: this one is for the yes/no confirmation of the reset, the
    // next for the three-way question about unwritten edits.
    f.setAnswer(true);
    f.answerEdits(QStringLiteral("pushButton_write"));
    w->hub()->button(QStringLiteral("factoryReset"))->click();
    QVERIFY(f.waitForFrame(0xB4));
    // The order matters: B5 writes the edit, EA resets, and B4 reads the page again, so the page
    // ends up showing what the handset holds after the reset.
    QCOMPARE(describe(f.frames()), QStringLiteral("B5, EA, B4 [00]"));
    QCOMPARE(status(w), QStringLiteral("已恢复出厂设置：通道保持 已重新读取"));
}

void tst_E2eFeedback::closingAsks()
{
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    nudge(sbusPage(w)->fineTuningBox(7));
    f.answerEdits(QStringLiteral("pushButton_stay"));
    w->close();
    waitWithEvents(300);
    // "Stay" must refuse the close altogether: the window remains and the stop frames E4 and AD
    // are not sent.
    QVERIFY(w->isVisible());
    QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));
    QCOMPARE(f.dialogs().last(), QStringLiteral("未写入的修改|SBUS1设置 有未写入遥控器的修改。"));

    f.answerEdits(QStringLiteral("pushButton_discard"));
    QVERIFY(f.closeWindow());
    QCOMPARE(describe(f.frames()), QStringLiteral("E4, AD [00]"));
}

void tst_E2eFeedback::loadListsWhatItChanges()
{
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    // The pages of the three values are read: they are compared with what
    // the handset holds.
    for (const char *button : {"holdConfig", "comprehensiveConfig", "sbus1Config"}) {
        // SBUS1 comes last so that the hub ends on the page it started from.
        w->hub()->button(QLatin1String(button))->click();
        waitWithEvents(1500);
    }
    f.clearFrames();
    // A file of what the pages show, with three values changed.
    const QString path = f.appFolder() + QStringLiteral("/three.cfg");
    // Stands in for the file chooser. The hook is global to the program, so it is set back to null
    // after each load, or later tests would get this path too.
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    // Starting from what the pages show keeps the differences down to the three edits below. They
    // are SBUS1 CH03 fine tuning, SBUS-2 hold gear 0 for CH09 and the idle alarm; the last two
    // switch between two values, so they differ whatever was read.
    ParameterSet file = w->shownParameters();
    file.fineTuning[0][2] += 5;
    file.sbusHold[1][0][8] = file.sbusHold[1][0][8] ? 0 : 1;
    file.freeWarning = file.freeWarning == 10 ? 11 : 10;
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(ParameterFile::document(file).toUtf8());
    // Closed before the load, so that the buffered text is in the file when it is read.
    out.close();

    QStringList rows;
    QString summary, fileLine, header;
    // The dialog can be inspected only while it is open, so its texts are copied out here and
    // compared once the load has returned. Any other dialog is turned down.
    f.setDialogHandler([&](QDialog *d) {
        auto *confirm = qobject_cast<LoadConfirmDialog *>(d);
        if (!confirm) return d->reject();
        summary = confirm->summary();
        header = confirm->detailList()->headerItem()->text(2);
        fileLine = confirm->findChild<QLabel *>(QStringLiteral("fileName"))->text();
        confirm->detailButton()->click();
        QVERIFY(confirm->detailList()->isVisible());
        for (int i = 0; i < confirm->detailList()->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << confirm->detailList()->topLevelItem(i)->text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        confirm->findChild<QPushButton *>(QStringLiteral("pushButton_no"))->click();
    });
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    Prompts::setFileHook(nullptr);
    QCOMPARE(f.dialogs().last().section(QLatin1Char('|'), 0, 0), QStringLiteral("写入配置文件"));
    QCOMPARE(fileLine, QStringLiteral("文件：three.cfg"));
    // The left values are the handset's, and the header says so.
    QCOMPARE(header, QStringLiteral("遥控器中的值"));
    // Compared with the handset: besides the three, the throttle hold gear
    // the page shows is not the one the handset holds, and would go out.
    QVERIFY2(rows.size() == 4, qPrintable(rows.join(QLatin1Char('\n'))));
    // The counts add up to the four rows: 1 for SBUS1, 1 for hold, and 2 for the comprehensive
    // page, which are the idle alarm and the throttle hold gear.
    QCOMPARE(summary,
             QStringLiteral("与页面中的值相比，文件将改变 4 项：SBUS1设置：1 项，通道保持：1 "
                            "项，综合设置：2 项"));
    const QString fine = QString::number(file.fineTuning[0][2]);
    QVERIFY2(rows.at(2).startsWith(QStringLiteral("综合设置|油门保持 档位|")),
             qPrintable(rows.at(2)));
    // Drops the throttle hold row, so the rows left match the three edits and the idle alarm moves
    // from index 3 to 2.
    rows.removeAt(2);
    QCOMPARE(
        rows.at(0),
        QStringLiteral("SBUS1设置|CH03 中点微调|%1|%2").arg(file.fineTuning[0][2] - 5).arg(fine));
    QVERIFY2(rows.at(1).startsWith(QStringLiteral("通道保持|SBUS-2 保持档位 0 CH09|")),
             qPrintable(rows.at(1)));
    QVERIFY2(rows.at(2).startsWith(QStringLiteral("综合设置|空闲报警|")), qPrintable(rows.at(2)));
    // Declined: nothing on the wire, and the line says so.
    waitWithEvents(200);
    QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));
    QCOMPARE(status(w), QStringLiteral("参数文件未载入：three.cfg"));
    // Nothing of the declined file stays on the pages.
    QCOMPARE(w->hub()->editTracker()->changedKeys(), QList<int>());

    // Accepted: the write-all frames as ever, and every mark settled.
    f.setDialogHandler(nullptr);
    f.setAnswer(true);
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    Prompts::setFileHook(nullptr);
    QVERIFY(f.waitForFrames(21));
    waitWithEvents(150);
    QStringList codes;
    for (quint8 c : f.codes())
        codes << QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    // In page order: A4 A8 twice for the SBUS pages, B5 for hold, C1 C3 CB for buttons, the eleven
    // from C7 to 35 for the comprehensive page, and 37 39 for the radio module.
    QCOMPARE(codes.join(QLatin1Char(' ')),
             QStringLiteral("A4 A8 A4 A8 B5 C1 C3 CB C7 18 B7 E8 EC 14 1A C5 31 33 35 37 39"));
    WireChecks::checkGaps(f.frames());
    QVERIFY(w->hub()->editTracker()->changedKeys().isEmpty());
    QCOMPARE(status(w), QStringLiteral("配置文件已写入遥控器：已发送 21 帧"));
}

void tst_E2eFeedback::readOfALostHandset()
{
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    f.handset().close();
    // The link has to notice the loss first; a read started before that would still find the port
    // open.
    QTRY_VERIFY(!w->link()->isOpen());
    w->hub()->button(QStringLiteral("readData"))->click();
    QCOMPARE(status(w), QStringLiteral("读取已取消：遥控器已断开"));
}

void tst_E2eFeedback::lostHandsetStopsWriteAll()
{
    HandsetFixture f;
    MainWindow *w = openHub(f);
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    int seen = 0;
    connect(&f.handset(), &HandsetEmulator::frameReceived, this, [&](quint8 code) {
        // Code A5 is left out of the count. The unplugging is put off by a zero timer so that the
        // emulator is not taken apart while it is still emitting this signal.
        if (code != 0xA5 && ++seen == 4)
            QTimer::singleShot(0, &f.handset(), [&f] { f.handset().unplug(); });
    });
    w->writeAll();
    // Checked right after the call: writeAll must return by itself once the handset is gone, with
    // the link already marked as lost.
    QCOMPARE(w->link()->state(), HandsetLink::State::Lost);
    // The frame in flight may have gone out before the port went.
    const QString line = status(w);
    QVERIFY2(line == QStringLiteral("写入已停止：遥控器已断开，已发送 4 / 21 帧") ||
                 line == QStringLiteral("写入已停止：遥控器已断开，已发送 5 / 21 帧"),
             qPrintable(line));
    QVERIFY(!w->findChild<WriteProgress *>());
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_E2eFeedback)
#include "tst_e2e_feedback.moc"
