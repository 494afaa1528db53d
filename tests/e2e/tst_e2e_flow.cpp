// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's flow against the handset emulator: handshake, page
// opening, read, write and its confirmation, factory reset, switching views,
// closing, and a handset that goes away.
#include "accessory/canreceive.h"
#include "app/mainwindow.h"
#include "data/parameterfile.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "link/eventwait.h"
#include "link/handsetlink.h"
#include "pages/channellisteninterface.h"
#include "pages/parameterpage.h"
#include "pages/sbusconfig.h"
#include "views/modelview.h"
#include "widgets/mspinbox.h"
#include "wirechecks.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

#include <ctime>
#include <memory>
#include <vector>

namespace {
// A page that gives a list of a chosen length: item i is seven bytes of i + 1.
class StandInPage : public ParameterPage
{
public:
    explicit StandInPage(int length) : m_length(length) {}
    QList<QByteArray> writeList() override { return fullWriteList(); }
    QList<QByteArray> fullWriteList() override
    {
        QList<QByteArray> items;
        for (int i = 0; i < m_length; ++i)
            items << QByteArray(7, char(i + 1));
        return items;
    }
    QString fileSection() override { return QString(); }
    void storeShown(ParameterSet &) override {}
    void showParameters() override {}
    void slot_information(CodeID, QByteArray) override {}

private:
    int m_length;
};

// Codes alone, separated by spaces. Used where the payloads are made up by StandInPage and say
// nothing; no frames give an empty string.
QString codesOf(const QVector<HandsetFixture::Frame> &frames)
{
    QStringList out;
    for (const auto &f : frames)
        out << QString::number(f.code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return out.join(QLatin1Char(' '));
}

// Shows the whole payload whatever its length, so a comparison covers the content as well as the
// order. An empty payload leaves the bare code.
QString describe(const QVector<HandsetFixture::Frame> &frames)
{
    QStringList out;
    for (const auto &f : frames) {
        QString t = QString::number(f.code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        if (!f.payload.isEmpty())
            t += QStringLiteral(" [%1]").arg(QString::fromLatin1(f.payload.toHex(' ').toUpper()));
        out << t;
    }
    return out.join(QStringLiteral(", "));
}

// Compares the time between neighbouring frames with the expected milliseconds, within the
// tolerance of WireChecks::gapIs(). Three frames need two gaps, such as {200, 100}. A failing
// check marks the test as failed but returns from this helper only, so the calling test goes on.
void checkGaps(const QVector<HandsetFixture::Frame> &frames, const QVector<int> &gaps)
{
    // Also guards the loop, which reads frames[i + 1] for the last gap.
    QCOMPARE(frames.size(), gaps.size() + 1);
    for (int i = 0; i < gaps.size(); ++i) {
        const qint64 gap = frames[i + 1].ms - frames[i].ms;
        QVERIFY2(WireChecks::gapIs(gap, gaps[i]),
                 qPrintable(
                     QStringLiteral("gap %1 is %2 ms, expected %3").arg(i).arg(gap).arg(gaps[i])));
    }
}
} // namespace

class tst_E2eFlow : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void handshake();
    void unknownAndRepeatedModel();
    void openingSbus2();
    void hubAndBack();
    void answeringNoSendsNothing();
    void wrongLengthWriteSendsNothing();
    void factoryReset();
    void keyboardAnswersTheConfirmation_data();
    void keyboardAnswersTheConfirmation();
    void writeAllChecksEveryList_data();
    void writeAllChecksEveryList();
    void factoryResetDuringARead();
    void closingSendsStopFrames();
    void closedHubIsForgotten();
    void closingDuringASequence();
    void loadedFileIsShown();
    void savedFileLoadsInRange_data();
    void savedFileLoadsInRange();
    void canFramesOpenTheViewer();
    void handsetUnplugged();
};

void tst_E2eFlow::cleanup()
{
    // A closed window asked the application to quit, which would end every
    // later wait at once; running the main loop briefly clears that request.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
}

void tst_E2eFlow::handshake()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("BIRCH"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    // DF, 100, FF, 100 — then the identified model starts the stream.
    QVERIFY(f.waitForFrame(0xE5));
    const auto frames = f.frames();
    QVERIFY(frames.size() >= 3);
    QCOMPARE(describe(frames.mid(0, 3)), QStringLiteral("DF, FF, E5 [02 32]"));
    // Only the gap between DF and FF is fixed. The E5 frame follows the handset's answer, so its
    // time depends on the reply.
    checkGaps(frames.mid(0, 2), {100});
    QCOMPARE(w->m_data.modelIndex, 1);
    QCOMPARE(w->m_data.m_module, 1);
    QVERIFY(qobject_cast<ModelView *>(w->centralWidget()));
    // The hub is built on identification but stays hidden until it is asked for.
    QVERIFY(w->hub() && !w->hub()->isVisible());
}

void tst_E2eFlow::unknownAndRepeatedModel()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("MAPLE"), 0), qPrintable(f.error()));
    // Set before the window is created, so the first answer to FF already carries the unknown
    // name.
    f.handset().setModelId("OAKXX");
    // createMainWindow() does not wait for identification, which cannot succeed with this name.
    MainWindow *w = f.createMainWindow();
    QVERIFY(f.waitForFrame(0xFF));
    waitWithEvents(300);
    QCOMPARE(describe(f.frames()), QStringLiteral("DF, FF"));
    // The window still has its original central widget: no model view was put in for the unknown
    // name.
    QCOMPARE(w->centralWidget()->objectName(), QStringLiteral("centralwidget"));

    // The real identifier arrives, then once more: one view, one hub.
    f.handset().sendFrame(0xFF, "MAPLE");
    QTRY_VERIFY(w->hub());
    QVERIFY(f.waitForFrame(0xE5));
    ModelView *view = w->modelView(3);
    ChannelListenInterface *hub = w->hub();
    QVERIFY(view);
    // From here the log must stay without E5; the stream started by the first valid name is
    // cleared out.
    f.clearFrames();
    f.handset().sendFrame(0xFF, "MAPLE");
    // A different valid name after the first is ignored too: index 4 is HAZEL, and no view is made
    // for it.
    f.handset().sendFrame(0xFF, "HAZEL");
    waitWithEvents(200);
    QCOMPARE(w->hub(), hub);
    QCOMPARE(w->modelView(3), view);
    QVERIFY(!w->modelView(4));
    QVERIFY(f.frames(0xE5).isEmpty());
}

void tst_E2eFlow::openingSbus2()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    f.clearFrames();
    w->hub()->button(QStringLiteral("sbus2Config"))->click();
    QCOMPARE(w->hub()->pageIndex(), 1);
    QVERIFY(f.waitForFrame(0xA7));
    // The payload 01 of A3 and A7 selects SBUS2; the same reads go out with 00 when the hub opens
    // on SBUS1.
    QCOMPARE(describe(f.frames()), QStringLiteral("E4, AD [00], A3 [01], A7 [01]"));
    checkGaps(f.frames(), {100, 100, 100});

    // Reading the current page sends its read group with the button disabled.
    f.clearFrames();
    QPushButton *read = w->hub()->button(QStringLiteral("readData"));
    bool disabledDuring = false;
    // Fires during the click, in the 100 ms wait between A3 and A7. If the click returned at once,
    // the flag would still be false at the check below.
    QTimer::singleShot(50, this, [&] { disabledDuring = !read->isEnabled(); });
    read->click();
    QVERIFY(disabledDuring);
    QVERIFY(read->isEnabled());
    QVERIFY(f.waitForFrame(0xA7));
    QCOMPARE(describe(f.frames()), QStringLiteral("A3 [01], A7 [01]"));
}

void tst_E2eFlow::hubAndBack()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ROWAN"), 2), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    f.clearFrames();
    w->showHubPage();
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->hub()));
    QVERIFY(f.waitForFrame(0xA7));
    QCOMPARE(describe(f.frames()), QStringLiteral("E4, A3 [00], A7 [00]"));
    // The 200 ms after E4 are two waits of 100 ms; opening SBUS2 fills the middle with an AD frame
    // and so has three even gaps.
    checkGaps(f.frames(), {200, 100});

    f.clearFrames();
    w->hub()->button(QStringLiteral("returnButton"))->click();
    // Views are indexed by model, and ROWAN is 5.
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->modelView(5)));
    QVERIFY(w->modelView(5)->isVisible());
    QVERIFY(f.waitForFrame(0xE5));
    // Looks at the E5 frames alone, so one start of the stream is required and other frames are
    // not judged.
    QCOMPARE(describe(f.frames(0xE5)), QStringLiteral("E5 [02 32]"));
    // The hub survives the switch and comes back with its page.
    w->showHubPage();
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->hub()));
}

void tst_E2eFlow::answeringNoSendsNothing()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("CEDAR"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    f.clearFrames();
    // Decides how the confirmation is answered. It must be set before the click, which waits for
    // the dialog.
    f.setAnswer(false);
    w->hub()->button(QStringLiteral("saveData"))->click();
    waitWithEvents(250);
    QVERIFY(f.frames().isEmpty());
    // The fixture records a dialog as its title and text with a bar between them.
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入数据|确认要写入数据吗!"));
    QVERIFY(w->hub()->button(QStringLiteral("saveData"))->isEnabled());
}

void tst_E2eFlow::wrongLengthWriteSendsNothing()
{
    // A page that gives no list (here the radio module page of a handset
    // without a module) sends nothing even when confirmed, and the button
    // comes back.
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("HAZEL"), 0), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    w->hub()->button(QStringLiteral("rfradioConfig"))->click();
    // The hub goes to index 5 although page(5) is null, so the save button has to cope with a
    // current page that does not exist.
    QCOMPARE(w->hub()->pageIndex(), 5);
    QVERIFY(!w->hub()->page(5));
    // What choosing the entry sends is let out first, then cleared, so the log shows the save
    // alone.
    waitWithEvents(50);
    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    waitWithEvents(250);
    QVERIFY2(f.frames().isEmpty(), qPrintable(describe(f.frames())));
    QVERIFY(w->hub()->button(QStringLiteral("saveData"))->isEnabled());
}

void tst_E2eFlow::writeAllChecksEveryList_data()
{
    // Full list lengths of SBUS, hold, buttons, comprehensive and the
    // accessory page (no CAN frames: 7 items); -1 for a page that is missing.
    QTest::addColumn<QVector<int>>("lengths");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("box");
    // The frames in order, grouped by list: 4 for SBUS, 1 for hold, 3 for buttons, 11 for
    // comprehensive and 7 for the accessory, 26 in all.
    const QString all = QStringLiteral("A4 A8 A4 A8 B5 C1 C3 CB C7 18 B7 E8 EC 14 1A C5 31 33 35 "
                                       "16 D2 D4 D6 D8 DA 25");
    QTest::newRow("every list complete") << QVector<int>{4, 1, 3, 11, 7} << all << QString();
    // Length -1 takes out the three button frames and leaves 23; the pages after it keep their
    // order and no box appears.
    QTest::newRow("a missing page is left out")
        << QVector<int>{4, 1, -1, 11, 7} << QString(all).remove(QStringLiteral("C1 C3 CB "))
        << QString();
    QTest::newRow("hold list too long")
        << QVector<int>{4, 2, 3, 11, 7} << QString() << QStringLiteral("通道保持");
    QTest::newRow("accessory without frames gives 6")
        << QVector<int>{4, 1, 3, 11, 6} << QString() << QStringLiteral("自定义设置");
    // Zero is not the same as -1: the page exists but its list is incomplete, so the write is
    // refused.
    QTest::newRow("empty SBUS list")
        << QVector<int>{0, 1, 3, 11, 7} << QString() << QStringLiteral("SBUS1设置 / SBUS2设置");
}

void tst_E2eFlow::writeAllChecksEveryList()
{
    // A wrong list stops the write before anything goes out, and the box names
    // the page; a page the handset lacks only leaves its part out.
    QFETCH(QVector<int>, lengths);
    QFETCH(QString, wire);
    QFETCH(QString, box);
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 2), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    QCOMPARE(w->m_data.m_module, 2);
    // The accessory list grows with the CAN frames in the data; with none, 7 items are the right
    // length.
    w->m_data.canFrames.clear();
    // Owns the pages until after writeAll(), which only gets plain pointers from the lookup below.
    std::vector<std::unique_ptr<StandInPage>> pages;
    for (int length : lengths)
        pages.push_back(length < 0 ? nullptr : std::make_unique<StandInPage>(length));
    // Maps a hub page number to its place in the lengths column, with -1 where no page is given.
    // Page 2 (hold) finds 1 and page 6 (accessory) finds 4; SBUS2 has no entry, as the four SBUS
    // items come from page 0.
    const int pageIndex[7] = {0, -1, 1, 2, 3, -1, 4};
    waitWithEvents(150);
    f.clearFrames();
    const int before = f.dialogs().size();
    w->writeAll([&](int page) {
        // The number is checked against the array before it is used as an index; one outside 0 to
        // 6 gives no page.
        const int i = page >= 0 && page < 7 ? pageIndex[page] : -1;
        return i < 0 ? nullptr : static_cast<ParameterPage *>(pages[size_t(i)].get());
    });
    waitWithEvents(200);
    QCOMPARE(codesOf(f.frames()), wire);
    // Only dialogs added by this write count.
    const QStringList dialogs = f.dialogs().mid(before);
    if (box.isEmpty()) {
        QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(
            dialogs,
            QStringList{
                QStringLiteral("写入配置文件|%1: incomplete data, nothing written!").arg(box)});
    }
}

void tst_E2eFlow::factoryReset()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("LARCH"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    QVERIFY(f.waitForFrame(0xA7));
    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("factoryReset"))->click();
    QVERIFY(f.waitForFrame(0xA7));
    QCOMPARE(describe(f.frames()), QStringLiteral("EA, A3 [00], A7 [00]"));
    // The handset gets 500 ms after EA before the page is read again; the read itself keeps its
    // usual 100 ms.
    checkGaps(f.frames(), {500, 100});
    QCOMPARE(f.dialogs().last(), QStringLiteral("恢复出厂设置|确认要恢复出厂设置吗！"));

    // The second half declines the question: neither EA nor the re-read may go out.
    f.clearFrames();
    f.setAnswer(false);
    w->hub()->button(QStringLiteral("factoryReset"))->click();
    waitWithEvents(200);
    QVERIFY(f.frames().isEmpty());
}

void tst_E2eFlow::keyboardAnswersTheConfirmation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("wire");
    // A reset cannot be undone: its question opens on No. A write's opens on Yes.
    QTest::newRow("reset, Return") << "factoryReset" << int(Qt::Key_Return) << "";
    QTest::newRow("reset, Space") << "factoryReset" << int(Qt::Key_Space) << "";
    QTest::newRow("write, Return") << "saveData" << int(Qt::Key_Return) << "A4 A8";
    QTest::newRow("write, Space") << "saveData" << int(Qt::Key_Space) << "A4 A8";
}

void tst_E2eFlow::keyboardAnswersTheConfirmation()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, wire);
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    QVERIFY(f.waitForFrame(0xA7));
    waitWithEvents(300); // the page's replies
    f.clearFrames();
    // One key press on the question once it is the active window (offscreen,
    // a dialog is not activated by itself), to the widget the keyboard's focus
    // is on; a key that answers nothing leaves the question open, which counts
    // as no.
    f.setDialogHandler([key](QDialog *d) {
        d->activateWindow();
        QVERIFY(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : d, Qt::Key(key));
        if (d->isVisible()) d->reject();
    });
    w->hub()->button(button)->click();
    waitWithEvents(700);
    QCOMPARE(f.dialogs().size(), 1);
    QCOMPARE(codesOf(f.frames()), wire);
}

void tst_E2eFlow::factoryResetDuringARead()
{
    // Reset pressed while the page's read waits: the reset's own re-read goes
    // out once the running read has ended, at least 500 ms after EA.
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    QVERIFY(f.waitForFrame(0xA7));
    f.clearFrames();
    f.setAnswer(true);
    // At 40 ms the read has sent A3 and waits out its 100 ms before A7, so EA falls between the
    // two.
    QTimer::singleShot(40, w, [w] { w->hub()->button(QStringLiteral("factoryReset"))->click(); });
    w->hub()->button(QStringLiteral("readData"))->click();
    // Two frames of the interrupted read, EA and two of the re-read make five. The longer limit
    // leaves room for the 500 ms wait.
    QVERIFY(f.waitForFrames(5, 3000));
    waitWithEvents(200);
    const auto frames = f.frames();
    QCOMPARE(describe(frames), QStringLiteral("A3 [00], EA, A7 [00], A3 [00], A7 [00]"));
    // Measured from EA to the second A3, with 10 ms allowed for timer jitter. The end of the
    // running read, about 60 ms after EA, must not shorten the wait.
    QVERIFY2(frames[3].ms - frames[1].ms >= 490, qPrintable(f.dump()));
    QVERIFY(w->hub()->button(QStringLiteral("readData"))->isEnabled());
}

void tst_E2eFlow::closingSendsStopFrames()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    f.clearFrames();
    QVERIFY(f.closeWindow());
    QCOMPARE(describe(f.frames()), QStringLiteral("E4, AD [00]"));
    checkGaps(f.frames(), {100});
    // The window object outlives its closing, and its flag can still be read.
    QVERIFY(w->isClosing());
}

void tst_E2eFlow::closedHubIsForgotten()
{
    // The hub deletes itself when closed; the window must not reach for it after.
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("CEDAR"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    // A QPointer turns null when the hub is deleted, which a plain pointer could not show.
    QPointer<ChannelListenInterface> hub = w->hub();
    hub->close();
    // The deletion happens later in the event loop, not within close(), so the check is retried.
    QTRY_VERIFY(!hub);
    QVERIFY(!w->hub());
    // These calls have no checks after them: the test is that each of them copes with a null hub
    // instead of using it.
    w->slot_readData();
    w->slot_saveData();
    w->showHubPage();
    w->writeAll();
}

void tst_E2eFlow::closingDuringASequence()
{
    // Closing while the comprehensive page's long opening waits: the two stop
    // frames go out and the interrupted sequence sends nothing more.
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("BIRCH"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    QVERIFY(f.waitForFrame(0xA7));
    f.clearFrames();
    // With 100 ms between frames, 250 ms falls after the third frame of the opening, E5 [01 32],
    // and before the sequence ends.
    QTimer::singleShot(250, w, [w] { w->close(); });
    w->hub()->button(QStringLiteral("comprehensiveConfig"))->click();
    // Gives the interrupted sequence time to go on, so that a frame sent after the stop frames
    // would be seen.
    waitWithEvents(400);
    const QString wire = describe(f.frames());
    QVERIFY2(wire.startsWith(QStringLiteral("E4, AD [01], E5 [01 32]")), qPrintable(wire));
    QVERIFY2(wire.endsWith(QStringLiteral("E4, AD [00]")), qPrintable(wire));
    // Three opening frames and two stop frames make five; one more is allowed for an opening frame
    // that was sent just before the close.
    QVERIFY2(f.frames().size() <= 6, qPrintable(wire));
}

void tst_E2eFlow::loadedFileIsShown()
{
    // After a load the page shows the file's values, so writing the page next
    // sends them rather than what the page held before.
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    QVERIFY(f.waitForFrame(0xA7));
    auto *page = qobject_cast<SbusConfig *>(w->hub()->page(0));
    QVERIFY(page);
    // A copy: changing it leaves the window's own data alone, so the 11 can reach the page only
    // through the file.
    ParameterSet file = w->m_data;
    file.fineTuning[0][0] = 11;
    const QString path = f.appFolder() + QStringLiteral("/trim.cfg");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(ParameterFile::document(file).toUtf8());
    out.close();
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    Prompts::setFileHook(nullptr);
    QCOMPARE(page->fineTuningBox(0)->currentValue(), 11.0);

    // The load has already written everything, including A4 frames. Clearing them makes sure the
    // frame checked below comes from the page's own save.
    f.clearFrames();
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY(f.waitForFrame(0xA8));
    const auto a4 = f.frames(0xA4);
    // Saving this page sends one A4, while a complete write sends two, one for each SBUS output.
    QCOMPARE(a4.size(), 1);
    QCOMPARE(quint8(a4[0].payload.at(1)), quint8(11)); // CH01 fine tuning
}

void tst_E2eFlow::savedFileLoadsInRange_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("module");
    for (int model = 0; model < 7; ++model)
        QTest::addRow("model %d", model) << model << 1 + model % 2;
    QTest::newRow("no module") << 0 << 0;
}

void tst_E2eFlow::savedFileLoadsInRange()
{
    // What the pages show, saved, is read back without a value out of range.
    QFETCH(int, model);
    QFETCH(int, module);
    HandsetFixture f;
    QVERIFY2(f.start(model, module), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    const QString path = f.appFolder() + QStringLiteral("/saved.cfg");
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    w->slot_saveConfigFile();
    f.setAnswer(false);
    w->slot_loadConfigFile();
    Prompts::setFileHook(nullptr);
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入配置文件|确认要写入配置文件参数吗！"));
}

void tst_E2eFlow::canFramesOpenTheViewer()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 2), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    // The viewer is not created with the window; the first 26 frame brings it up.
    QVERIFY(!w->canReceiveWindow());
    f.handset().sendFrame(0x26, QByteArray::fromHex("0102785634120000"
                                                    "02AA0B"));
    QTRY_VERIFY(w->canReceiveWindow() && w->canReceiveWindow()->isVisible());
    QCOMPARE(w->canReceiveWindow()->count(), 1);
    // Closing hides the viewer and keeps its entries: the same count is expected when it is shown
    // again.
    w->canReceiveWindow()->close();
    f.handset().sendFrame(0x26, QByteArray::fromHex("EE"));
    QTRY_VERIFY(w->canReceiveWindow()->isVisible()); // shown again, nothing added
    QCOMPARE(w->canReceiveWindow()->count(), 1);
}

void tst_E2eFlow::handsetUnplugged()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("HAZEL"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    int portMessages = 0;
    // A message handler is a plain function pointer, so the lambda cannot capture anything; the
    // static pointer is its way to the local count.
    static int *counter = nullptr;
    counter = &portMessages;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
            if (msg.contains(QStringLiteral("serial port error"))) ++*counter;
        });
    f.handset().close();
    // Gone: the window neither spins nor floods the log, and stays usable.
    const std::clock_t before = std::clock();
    waitWithEvents(600);
    const double cpuMs = 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
    // Opening the hub tries to send on a closed port. It must do no harm and must not log a second
    // port error.
    w->showHubPage();
    waitWithEvents(300);
    // Restored before the checks, since a failing check leaves the function at once and the
    // handler would then keep a pointer to a dead local variable.
    qInstallMessageHandler(previous);
    QVERIFY2(cpuMs < 300, qPrintable(QString::number(cpuMs)));
    // Exactly one message: the loss is reported, but not again for each later attempt.
    QCOMPARE(portMessages, 1);
    QVERIFY(!w->link()->serialPort()->isOpen());
    QVERIFY(w->isVisible());
}

QTEST_MAIN(tst_E2eFlow)
#include "tst_e2e_flow.moc"
