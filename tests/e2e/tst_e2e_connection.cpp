// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the port, the reasons a port will not open, and a handset that is
// unplugged and plugged back in, against the handset emulator.
#include "app/connectiontexts.h"
#include "app/linkbanner.h"
#include "app/mainwindow.h"
#include "app/notliveveil.h"
#include "app/portchooser.h"
#include "app/statusline.h"
#include "data/parameterfile.h"
#include "fulldisk.h"
#include "handsetfixture.h"
#include "link/eventwait.h"
#include "link/handsetlink.h"
#include "link/portfile.h"
#include "link/sequences.h"
#include "link/streamwatchdog.h"
#include "pages/channellisteninterface.h"
#include "pages/parameterpage.h"
#include "views/modelview.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>
#include <QtTest>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
using State = HandsetLink::State;

// Joins the frames in the order they arrived, each as a two-digit code, then a space and its
// payload in hex if it has one, all in upper case. Code 0xE5 with payload bytes 02 32 becomes "E5
// 0232", and no frames give an empty string. One comparison thus checks codes, payloads, order and
// number together.
QString codesOf(const QVector<HandsetFixture::Frame> &frames)
{
    QStringList out;
    for (const auto &f : frames)
        out << QStringLiteral("%1%2")
                   .arg(f.code, 2, 16, QLatin1Char('0'))
                   .arg(f.payload.isEmpty()
                            ? QString()
                            : QLatin1Char(' ') + QString::fromLatin1(f.payload.toHex()))
                   .toUpper();
    return out.join(QStringLiteral(", "));
}

// Reads config/port.xml from the disk anew on each call, so a copy taken before a step can be
// compared with one taken after it. A file that cannot be opened gives the same empty array as an
// empty one.
QByteArray portFile(const HandsetFixture &f)
{
    QFile file(f.appFolder() + QStringLiteral("/config/port.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Root opens any file whatever its mode; for as long as this lives the thread
// has to ask the file's permissions like anyone else.
class WithoutFileOverride
{
public:
    // Takes two capabilities out of the effective set and leaves the permitted set alone, which is
    // what lets the destructor raise them again. Both bits are below 32, so only the first of the
    // two words changes. If either call fails, m_active stays false and nothing has to be put
    // back.
    WithoutFileOverride()
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    // Restores the saved sets only when the constructor lowered them; after a failed capget,
    // m_saved holds nothing but zeros.
    ~WithoutFileOverride()
    {
        if (m_active) ::syscall(SYS_capset, &m_header, m_saved);
    }
    // True when the permissions really count: the override was dropped, or the process does not
    // run as root in the first place. Ask this before relying on a denied open.
    bool active() const { return m_active || ::geteuid() != 0; }

private:
    // Version 3 of the capability interface passes 64 bits as two 32-bit structs, hence the arrays
    // of two. The pid 0 means the calling thread, so other threads keep their rights.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_active = false;
};
} // namespace

// Each test builds its own fixture and window and the class has no fields, so the tests do not
// depend on the order they run in. Waits go through the QTRY macros, which keep the event loop
// turning while emulator and window talk to each other.
class tst_E2eConnection : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void startWithoutPortFileOffersThePorts();
    void portFileThatCannotBeWritten();
    void portFileOnAFullDiskStaysWhole();
    void portFileThatIsALinkIsReplaced();
    void portThatNeverAnswers();
    void permissionDeniedNamesTheGroup();
    void notFoundAndInUseHaveTheirOwnReasons();
    void overrideUsesThePortForThisRunOnly();
    void unplugDuringTheLiveViewAndBack();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row.
    // Renaming one of them means renaming the other.
    void silentHandsetIsToldAndRecovers_data();
    void silentHandsetIsToldAndRecovers();
    void replugOnAPageReadsItAgain();
    void lostWhileSettingUp();
    void anotherModelIsSetUpAsAtStart_data();
    void anotherModelIsSetUpAsAtStart();
    void anotherPortFromTheDisconnectedState();
    void unplugDuringWriteAllSaysHowFarItGot();
};

// Runs after every test function and every data row. The zero timer makes sure the loop ends even
// when no window has asked to quit; without it exec() could wait forever.
void tst_E2eConnection::cleanup()
{
    // A closed window asked the application to quit; let that pass.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
}

void tst_E2eConnection::startWithoutPortFileOffersThePorts()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("HAZEL"), 1), qPrintable(f.error()));
    // Has to come before the window is made, since the file is looked for during the start.
    // Checking the result also proves that the fixture had written one.
    QVERIFY(QFile::remove(f.appFolder() + QStringLiteral("/config/port.xml")));
    MainWindow *w = f.createMainWindow();
    // The box of old, then the chooser on the start screen; nothing was sent.
    QCOMPARE(f.dialogs(), QStringList{QStringLiteral("port.xml|open file failed!")});
    QVERIFY(w->startChooser()->isVisible());
    QVERIFY(f.frames().isEmpty());

    // The click is delivered directly, without a turn of the event loop in between, so Connecting
    // and its text can be checked before any answer is handled.
    w->startChooser()->nameField()->setText(f.handset().portName());
    QTest::mouseClick(w->startChooser()->connectButton(), Qt::LeftButton);
    QCOMPARE(w->link()->state(), State::Connecting);
    QCOMPARE(w->connectionLabel()->text(), ConnectionTexts::trying(f.handset().portName()));
    QTRY_VERIFY_WITH_TIMEOUT(w->hub(), 5000);
    // Only the beginning of the list is compared, so frames that follow the set-up do not matter
    // here.
    QVERIFY2(codesOf(f.frames()).startsWith(QStringLiteral("DF, FF, E5 0232")),
             qPrintable(f.dump()));
    QCOMPARE(w->link()->state(), State::Connected);
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->modelView(4)));
    // The choice is kept for the next start, in the shipped file's form.
    QCOMPARE(PortFile::read(portFile(f)), QStringList{f.handset().portName()});
    // The old file was deleted above, so a comment found in it now can only have come from the
    // code that saves the choice.
    QVERIFY(portFile(f).contains("<!--"));
}

void tst_E2eConnection::portFileThatCannotBeWritten()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    // In the file's place a folder: it can be neither read nor replaced.
    const QString path = f.appFolder() + QStringLiteral("/config/port.xml");
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    MainWindow *w = f.createMainWindow();
    w->connectToPort(f.handset().portName());
    QTRY_VERIFY_WITH_TIMEOUT(w->hub(), 5000);
    // Two boxes are expected: the failed read at the start, and the failed save, which is waited
    // for because it belongs to the connection made later. The second is compared by its beginning
    // and by the path, as the rest of its text is not fixed here.
    QTRY_COMPARE(f.dialogs().size(), 2);
    QCOMPARE(f.dialogs().at(0), QStringLiteral("port.xml|open file failed!"));
    QVERIFY2(f.dialogs().at(1).startsWith(QStringLiteral("port.xml|save file failed!\n")),
             qPrintable(f.dialogs().at(1)));
    QVERIFY(f.dialogs().at(1).contains(path));
    // The connection works all the same.
    QVERIFY(f.waitForChannelFrames(3));
    QCOMPARE(w->link()->state(), State::Connected);
}

void tst_E2eConnection::portFileOnAFullDiskStaysWhole()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    // The file names another port than the emulator's, so a save that did get through would change
    // its content and fail the comparison with "before".
    f.writePortFile(QStringLiteral("/dev/ttyGONE0"));
    const QByteArray before = portFile(f);
    const QString config = f.appFolder() + QStringLiteral("/config");
    FullDisk disk(config);
    // The skip comes before fill(), so a machine that cannot provide the full disk leaves the test
    // without a failure.
    if (!disk.unavailable().isEmpty()) QSKIP(qPrintable(disk.unavailable()));
    disk.fill();
    MainWindow *w = f.createMainWindow();
    w->connectToPort(f.handset().portName());
    QTRY_VERIFY_WITH_TIMEOUT(w->hub(), 5000);
    QTRY_VERIFY(!f.dialogs().isEmpty());
    // The last box is the one compared, because the port named in the file may already have
    // brought up one of its own during the start.
    QVERIFY2(f.dialogs().last().startsWith(QStringLiteral("port.xml|save file failed!\n")),
             qPrintable(f.dialogs().join(QLatin1Char(';'))));
    // The next start still finds the file as it was, nothing half written beside it.
    QCOMPARE(portFile(f), before);
    // The pattern needs a dot after "port.xml", so it finds leftovers such as port.xml.abc but not
    // the port file itself.
    QStringList left = QDir(config).entryList({QStringLiteral("port.xml.*")}, QDir::Files);
    QCOMPARE(left, QStringList());
    QCOMPARE(w->link()->state(), State::Connected);
}

void tst_E2eConnection::portFileThatIsALinkIsReplaced()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    // A planted link: the choice must not land in the file it points to.
    const QString victim = f.appFolder() + QStringLiteral("/victim.txt");
    {
        // The inner scope closes the file, and so flushes it, before the link is made and the
        // window reads through it.
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("<config><port>/dev/ttyGONE0</port></config>\n");
    }
    const QString path = f.appFolder() + QStringLiteral("/config/port.xml");
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link(victim, path));
    MainWindow *w = f.createMainWindow();
    w->connectToPort(f.handset().portName());
    QTRY_VERIFY_WITH_TIMEOUT(w->hub(), 5000);
    // The macro evaluates its expression again on each try, so every try builds a new QFileInfo
    // and none sees a remembered answer. isSymLink() looks at the path itself, not at what it
    // points to.
    QTRY_VERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(PortFile::read(portFile(f)), QStringList{f.handset().portName()});
    // Proves the other half: the choice was stored at the path, and the bytes of the file the link
    // pointed to are unchanged.
    QFile v(victim);
    QVERIFY(v.open(QIODevice::ReadOnly));
    QCOMPARE(v.readAll(), QByteArray("<config><port>/dev/ttyGONE0</port></config>\n"));
}

void tst_E2eConnection::portThatNeverAnswers()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    // DF and FF are the two frames that open the handshake. With both left unanswered, until
    // clearScript() below, the port opens normally but the handset is never identified.
    f.handset().dropReplies(0xDF, -1);
    f.handset().dropReplies(0xFF, -1);
    const QByteArray before = portFile(f);
    MainWindow *w = f.createMainWindow();
    const QString port = f.handset().portName();
    QCOMPARE(w->connectionLabel()->text(), ConnectionTexts::trying(port));
    auto *heading = w->findChild<QLabel *>(QStringLiteral("label_state"));
    QVERIFY(heading);
    QCOMPARE(heading->text(), QStringLiteral("Remote control unit is connecting..."));
    QVERIFY(!w->startChooser()->isVisible());
    // About three seconds after the handshake the start screen says so, once.
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::NoAnswer, 4000);
    QCOMPARE(heading->text(), ConnectionTexts::heading(State::NoAnswer));
    QCOMPARE(w->connectionLabel()->text(), ConnectionTexts::noAnswer(port));
    QVERIFY(w->startChooser()->isVisible());
    // An empty status tells this case from a port that failed to open: the reason is in the label
    // and the heading, the chooser only offers the same port again.
    QCOMPARE(w->startChooser()->status(), QString());
    QCOMPARE(w->startChooser()->portName(), port);
    QVERIFY(f.dialogs().isEmpty());
    // Exactly these two: nothing was repeated while waiting, and E5 is not sent without an answer.
    QCOMPARE(codesOf(f.frames()), QStringLiteral("DF, FF"));

    // The handset wakes up: connecting again on the same port works.
    f.handset().clearScript();
    // Empties the record so that the comparison below sees the second attempt alone and not the
    // DF, FF of the first.
    f.clearFrames();
    QTest::mouseClick(w->startChooser()->connectButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w->hub(), 5000);
    QVERIFY2(codesOf(f.frames()).startsWith(QStringLiteral("DF, FF, E5 0232")),
             qPrintable(f.dump()));
    QVERIFY(!w->startChooser()); // gone with the start screen
    // The port in the file was this one already; the file is written in its form.
    QCOMPARE(PortFile::read(portFile(f)), PortFile::read(before));
}

void tst_E2eConnection::permissionDeniedNamesTheGroup()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    // The device behind the link, unreadable for anyone.
    const QString node = QFileInfo(f.handset().portName()).symLinkTarget();
    QVERIFY(!node.isEmpty());
    // Keeps the node's mode for the chmod at the end. st_mode also carries the file type, which
    // the mask 07777 cuts off there: 020620 becomes 0620.
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(node).constData(), &st), 0);
    QCOMPARE(::chmod(QFile::encodeName(node).constData(), 0), 0);
    const QString group = QFileInfo(node).group();
    {
        // Must be in force before the window is made, because the port is opened during the start.
        // Its scope ends ahead of the last chmod, so that call runs with the full rights again.
        WithoutFileOverride asUser;
        if (!asUser.active()) QSKIP("cannot drop the file-permission override here");
        MainWindow *w = f.createMainWindow();
        QCOMPARE(w->link()->failure(), HandsetLink::Failure::PermissionDenied);
        QCOMPARE(w->link()->failureGroup(), group);
        const QString reason =
            ConnectionTexts::reason(HandsetLink::Failure::PermissionDenied, QString(), group);
        // The fixture records a box as its title, a bar and its text. The list is compared whole,
        // so a second box would fail the test too.
        QCOMPARE(f.dialogs(), QStringList{QStringLiteral("Open serial|%1 open failed!\n%2")
                                              .arg(f.handset().portName(), reason)});
        QVERIFY(reason.contains(QStringLiteral("usermod -aG ")));
        QVERIFY(w->startChooser()->isVisible());
        // The chooser repeats the reason given in the box, so it can still be read after the box
        // is closed.
        QCOMPARE(w->startChooser()->status(), reason);
    }
    ::chmod(QFile::encodeName(node).constData(), st.st_mode & 07777);
}

void tst_E2eConnection::notFoundAndInUseHaveTheirOwnReasons()
{
    {
        // A port that is not there: its own reason, and no group hint.
        HandsetFixture g;
        QVERIFY2(g.start(QStringLiteral("ALDER"), 1), qPrintable(g.error()));
        g.writePortFile(g.appFolder() + QStringLiteral("/ttyNONE"));
        g.createMainWindow();
        QCOMPARE(g.dialogs().size(), 1);
        QCOMPARE(g.dialogs().at(0),
                 QStringLiteral("Open serial|%1/ttyNONE open failed!\n%2")
                     .arg(g.appFolder(), ConnectionTexts::reason(HandsetLink::Failure::NotFound,
                                                                 QString(), QString())));
        QVERIFY(!g.dialogs().at(0).contains(QStringLiteral("usermod")));
    }

    // One another program holds: in use.
    HandsetFixture h;
    QVERIFY2(h.start(QStringLiteral("ALDER"), 1), qPrintable(h.error()));
    // QSerialPort opens a port exclusively, so a second open is refused even within the same
    // process. The holder lives to the end of the test and keeps the port taken while the window
    // starts.
    QSerialPort holder(h.handset().portName());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    MainWindow *hw = h.createMainWindow();
    QCOMPARE(hw->link()->failure(), HandsetLink::Failure::InUse);
    // value(0) gives an empty string when there was no box, so the check fails with a message
    // where at(0) would stop the program.
    QVERIFY(h.dialogs().value(0).endsWith(
        ConnectionTexts::reason(HandsetLink::Failure::InUse, QString(), QString())));
}

void tst_E2eConnection::overrideUsesThePortForThisRunOnly()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("BIRCH"), 2), qPrintable(f.error()));
    f.writePortFile(QStringLiteral("COM3"));
    const QByteArray before = portFile(f);
    // The second argument takes the place of the port in the file. COM3 is not even tried, as the
    // absence of any box shows, and the connection that follows leaves the file byte for byte as
    // it was. The window is declared after the fixture, so it is destroyed first.
    MainWindow w(nullptr, f.handset().portName());
    QVERIFY(f.dialogs().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(w.hub(), 5000);
    QCOMPARE(w.link()->portName(), f.handset().portName());
    QCOMPARE(portFile(f), before);
}

void tst_E2eConnection::silentHandsetIsToldAndRecovers_data()
{
    QTest::addColumn<QString>("page"); // the hub's button; empty: the model view
    QTest::addColumn<bool>("streamAsked");
    QTest::newRow("model view") << QString() << true;
    QTest::newRow("hold page") << QStringLiteral("holdConfig") << true;
    // This page is the counter-case: opening it ends the stream, so later silence must not be
    // reported.
    QTest::newRow("SBUS page, no stream") << QStringLiteral("sbus1Config") << false;
}

void tst_E2eConnection::silentHandsetIsToldAndRecovers()
{
    // The handset stays plugged in and stops sending: the window says so,
    // keeps everything, and goes on by itself when frames come again.
    QFETCH(QString, page);
    QFETCH(bool, streamAsked);
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    if (!page.isEmpty()) {
        w->showHubPage();
        w->hub()->button(page)->click();
        // The page decides whether the handset streams, and the hold below only means something
        // once that has settled.
        QTRY_COMPARE(f.handset().isStreaming(), streamAsked);
    }
    QVERIFY(f.waitForChannelFrames(streamAsked ? 5 : 0));
    QWidget *central = w->centralWidget();
    // A copy, not a reference, so that the comparison further down would notice the window
    // dropping or replacing its data.
    const ParameterSet data = w->m_data;

    f.handset().holdStream();
    // Waits 800 ms beyond the watchdog's limit, so a banner that came up wrongly would be seen.
    // The row ends here, as there is no stream to resume.
    if (!streamAsked) {
        // Nothing was expected, so nothing is missed.
        QTest::qWait(StreamWatchdog::SilenceMs + 800);
        QVERIFY(w->linkBanner()->isHidden());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(w->linkBanner()->isVisible(), StreamWatchdog::SilenceMs + 2000);
    QCOMPARE(w->linkBanner()->headline(), ConnectionTexts::silent());
    // Silence is not a lost port: the link stays Connected, no veil is laid over the view and the
    // central widget is the same object. Only the banner and the status line change.
    QCOMPARE(w->link()->state(), State::Connected);
    // The status line agrees with the banner while it shows.
    const QString port = w->link()->portName();
    QCOMPARE(w->statusLine()->connectionText(), QStringLiteral("%1：ALDER 无应答").arg(port));
    QVERIFY(!w->notLiveVeil());
    QCOMPARE(w->centralWidget(), central);
    QCOMPARE(w->m_data.channelMapNames, data.channelMapNames);
    QVERIFY(f.dialogs().isEmpty());

    // Counted before the stream resumes, so more than five further frames prove that it runs on
    // and did not just deliver one late frame.
    const int before = f.handset().channelFramesSent();
    f.handset().resumeStream();
    QTRY_VERIFY(w->linkBanner()->isHidden());
    QTRY_VERIFY(f.handset().channelFramesSent() > before + 5);
    QCOMPARE(w->statusLine()->connectionText(),
             QStringLiteral("%1：已连接 ALDER，图传模块").arg(port));
    QCOMPARE(w->centralWidget(), central);
    // A second silence is told again.
    f.handset().holdStream(StreamWatchdog::SilenceMs + 1500);
    // The hold lasts 1500 ms longer than the limit. The banner therefore has time to show, and it
    // must go again without resumeStream() being called.
    QTRY_VERIFY_WITH_TIMEOUT(w->linkBanner()->isVisible(), StreamWatchdog::SilenceMs + 2000);
    QVERIFY(w->statusLine()->connectionText().endsWith(QStringLiteral("ALDER 无应答")));
    QTRY_VERIFY_WITH_TIMEOUT(w->linkBanner()->isHidden(), 3000);
    QVERIFY(w->statusLine()->connectionText().contains(QStringLiteral("已连接 ALDER")));
}

void tst_E2eConnection::unplugDuringTheLiveViewAndBack()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("MAPLE"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    ModelView *view = w->modelView(3);
    QVERIFY(f.waitForChannelFrames(5));
    const ParameterSet data = w->m_data;

    // Cleared before the unplugging and not again afterwards, so the list compared after the
    // return also covers the time without a handset.
    f.clearFrames();
    QElapsedTimer clock;
    // Started ahead of unplug(), so the time that call takes counts towards the one second as
    // well.
    clock.start();
    f.handset().unplug();
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Lost, 1000);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(w->linkBanner()->isVisible());
    QCOMPARE(w->linkBanner()->headline(), ConnectionTexts::disconnected());
    QVERIFY(w->notLiveVeil());
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(view));
    // Nothing goes out meanwhile, a click included; nothing is thrown away.
    QVERIFY(!w->link()->send(0xE6));
    QTest::qWait(1500);
    QCOMPARE(w->m_data.modelIndex, data.modelIndex);
    QCOMPARE(w->m_data.channelMapNames, data.channelMapNames);
    QCOMPARE(w->modelView(3), view);

    QVERIFY(f.handset().replug());
    // A start's frames again, nothing before them, and the view live.
    QTRY_VERIFY_WITH_TIMEOUT(f.handset().isStreaming(), 4000);
    // The whole list this time, not its beginning: coming back costs the three frames of a start,
    // and nothing queued during the loss is sent after them.
    QCOMPARE(codesOf(f.frames()), QStringLiteral("DF, FF, E5 0232"));
    QTRY_COMPARE(w->link()->state(), State::Connected);
    QVERIFY(!w->notLiveVeil());
    QVERIFY(w->linkBanner()->isHidden());
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(view));
    // isStreaming() speaks for the emulator alone at one moment; a count that keeps rising shows
    // that the stream was not stopped again after the set-up.
    const int shown = f.handset().channelFramesSent();
    QTRY_VERIFY(f.handset().channelFramesSent() > shown + 5);
    QVERIFY(f.dialogs().isEmpty());
}

void tst_E2eConnection::replugOnAPageReadsItAgain()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    w->hub()->button(QStringLiteral("buttonConfig"))->click();
    QVERIFY(f.waitForFrame(0xCA));
    // CA is the last frame of this page's read. The pause lets its answer arrive, so the
    // unplugging does not fall into the middle of the read.
    QTest::qWait(200);

    // With a time given, the handset comes back by itself after 300 ms; no replug() follows in
    // this test.
    f.handset().unplug(300);
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Lost, 1000);
    f.clearFrames();
    QVERIFY(w->linkBanner()->isVisible());
    QVERIFY(!w->notLiveVeil()); // the pages stay usable: a file can still be saved
    // Back, and not answered yet: a read asked for now sends nothing before
    // the handshake.
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Connecting, 2000);
    // Clicked in the short time between the port's return and the handshake's answer. The page is
    // due to be read again anyway, so two requests for it meet here.
    w->hub()->button(QStringLiteral("readData"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Connected, 4000);
    QVERIFY(f.waitForFrame(0xCA));
    QTest::qWait(150);
    // The handshake comes first, then the page's frames from E4 to CA once, although the click and
    // the return both ask for them. The 150 ms before this give a second read time to show up.
    QCOMPARE(codesOf(f.frames()), QStringLiteral("DF, FF, E5 0232, E4, AD 00, C0, C2, CA"));
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->hub()));
    QCOMPARE(w->hub()->pageIndex(), 3);
}

void tst_E2eConnection::lostWhileSettingUp()
{
    // Unplugged between the view and the hub (the set-up's 100 ms wait): the
    // hub is built all the same, and the handset that returns finds it.
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("HAZEL"), 1), qPrintable(f.error()));
    bool pulled = false;
    QTimer poll;
    // The gap to be hit is only about 100 ms long, so it is looked for every millisecond.
    poll.setInterval(1);
    connect(&poll, &QTimer::timeout, this, [&] {
        // The window is fetched from the fixture because w below is not set until
        // createMainWindow() returns, and the moment may come earlier. A model view in the centre
        // with no hub yet marks the gap; "pulled" keeps the handset from being unplugged twice.
        MainWindow *m = HandsetFixture::runningWindow();
        if (!pulled && m && qobject_cast<ModelView *>(m->centralWidget()) && !m->hub()) {
            pulled = true;
            f.handset().unplug(200);
        }
    });
    poll.start();
    MainWindow *w = f.createMainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(pulled, 3000);
    poll.stop();
    QTRY_VERIFY(w->hub());
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Connected, 4000);
    QTRY_VERIFY(f.handset().isStreaming());
    // Going from the view to the hub proves that the two were joined, not just that both exist.
    QTest::mouseClick(w->modelView(4)->configButton(), Qt::LeftButton);
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->hub()));
}

void tst_E2eConnection::anotherModelIsSetUpAsAtStart_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("named");
    // The first row changes the model and the module, the second only the model, so the set-up
    // must not depend on the module being different.
    QTest::newRow("ROWAN with the accessory module") << 5 << 2 << "已连接 ROWAN，扩展输出模块";
    QTest::newRow("HAZEL with the same module") << 4 << 1 << "已连接 HAZEL，图传模块";
}

void tst_E2eConnection::anotherModelIsSetUpAsAtStart()
{
    QFETCH(int, model);
    QFETCH(int, module);
    QFETCH(QString, named);
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    QVERIFY2(w->statusLine()->connectionText().contains(QStringLiteral("已连接 ALDER")),
             qPrintable(w->statusLine()->connectionText()));
    f.handset().unplug();
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Lost, 1000);
    // The new identity is set while the port is gone, so the first answer after the return already
    // comes from the other handset.
    f.handset().setHandset(model, module, QStringLiteral(SELVANE_BIN_DIR "/config"));
    f.clearFrames();
    QVERIFY(f.handset().replug());
    QTRY_VERIFY_WITH_TIMEOUT(w->modelView(model) && w->hub(), 5000);
    // Index 0 is ALDER, the handset from the start. Its view must be gone and not merely hidden
    // behind the new one.
    QCOMPARE(w->modelView(0), nullptr);
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->modelView(model)));
    QCOMPARE(w->m_data.modelIndex, model);
    QCOMPARE(w->m_data.m_module, module);
    // The hub's pages follow the module: page 6 exists for module 2, page 5 for module 1. A hub
    // kept from the first handset would fail in the first row.
    QVERIFY(w->hub()->page(module == 2 ? 6 : 5));
    QTRY_VERIFY(f.handset().isStreaming());
    QCOMPARE(codesOf(f.frames()), QStringLiteral("DF, FF, E5 0232"));
    // The line names the handset that answered, and keeps naming it.
    waitWithEvents(200);
    QCOMPARE(w->statusLine()->connectionText(),
             QStringLiteral("%1：%2").arg(w->link()->portName(), named));
}

void tst_E2eConnection::anotherPortFromTheDisconnectedState()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("CEDAR"), 0), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    f.handset().unplug();
    QTRY_COMPARE_WITH_TIMEOUT(w->link()->state(), State::Lost, 1000);

    // A port that will not open: told why, and the lost one is still watched.
    QTest::mouseClick(w->linkBanner()->chooseButton(), Qt::LeftButton);
    w->linkBanner()->chooser()->nameField()->setText(f.appFolder() + QStringLiteral("/ttyNONE"));
    QTest::mouseClick(w->linkBanner()->chooser()->connectButton(), Qt::LeftButton);
    QCOMPARE(f.dialogs().size(), 1);
    QVERIFY(f.dialogs().at(0).startsWith(QStringLiteral("Open serial|")));
    QCOMPARE(w->link()->state(), State::Lost);
    // The refused name must not replace the lost one, or the return of the first handset would go
    // unnoticed. ttySIM is the link the fixture's emulator was opened on.
    QCOMPARE(w->link()->portName(), f.appFolder() + QStringLiteral("/ttySIM"));
    QVERIFY(w->linkBanner()->chooser()->isVisible());
    QCOMPARE(w->linkBanner()->chooser()->status(),
             ConnectionTexts::reason(HandsetLink::Failure::NotFound, QString(), QString()));

    // The same handset, now on another port.
    HandsetEmulator other;
    // Model 2 without a module is what the fixture started as CEDAR, so the window takes it for
    // the same handset and keeps its view.
    other.setHandset(2, 0, QStringLiteral(SELVANE_BIN_DIR "/config"));
    QVERIFY(other.open(f.appFolder() + QStringLiteral("/ttyOTHER")));
    PortChooser *chooser = w->linkBanner()->chooser();
    QVERIFY(chooser->isVisible());
    chooser->nameField()->setText(other.portName());
    QTest::mouseClick(chooser->connectButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(other.isStreaming(), 4000);
    QTRY_VERIFY(w->linkBanner()->isHidden());
    QCOMPARE(w->link()->portName(), other.portName());
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->modelView(2)));
    // Unlike the refused port, the one that answered is stored for the next start.
    QCOMPARE(PortFile::read(portFile(f)), QStringList{other.portName()});
    other.close();
}

void tst_E2eConnection::unplugDuringWriteAllSaysHowFarItGot()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    f.clearFrames();
    // The sixth frame of the write is the last the handset gets.
    int seen = 0;
    // Counts the frames of the write, leaving out code A5. The unplugging is queued with a zero
    // timer and not done in the slot, so the emulator finishes with the sixth frame before its
    // port goes away.
    connect(&f.handset(), &HandsetEmulator::frameReceived, this, [&](quint8 code) {
        if (code != 0xA5 && ++seen == 6)
            QTimer::singleShot(0, &f.handset(), [&f] { f.handset().unplug(); });
    });
    w->writeAll();
    // Checked without waiting: writeAll() runs the event loop itself and returns only once the
    // write has ended, here because the port was lost.
    QCOMPARE(w->link()->state(), State::Lost);
    const QVector<HandsetFixture::Frame> got = f.frames();
    QCOMPARE(got.size(), 6);
    QCOMPARE(f.dialogs().size(), 1); // the report (the progress note is not modal)
    const QString report = f.dialogs().last();
    // The expected total is worked out from the same sequences the write uses, for module 1, so it
    // follows when a page gains or loses a frame. The 0/11 and 0/2 below are fixed texts and do
    // not.
    const int total = Sequences::writeAllPages().size() + Sequences::writeAllModule(1, 0).size();
    // The handset got six, but a seventh may have left the program before it noticed the loss, so
    // either count is right.
    QVERIFY2(report.contains(QStringLiteral(" 6 / %1").arg(total)) ||
                 report.contains(QStringLiteral(" 7 / %1").arg(total)),
             qPrintable(report));
    QVERIFY2(report.contains(QStringLiteral("4/4")), qPrintable(report)); // the SBUS part went out
    // The button page went out in part (C1, perhaps C3); the rest not at all.
    QVERIFY2(report.contains(QStringLiteral(
                 "\n只写入了一部分 (遥控器上这些页新旧设置混在一起):\n    按钮设置 (")),
             qPrintable(report));
    // endsWith also makes sure that no further page is listed. Pages that were not begun stand
    // apart from the mixed one, since the handset still has their old settings whole.
    QVERIFY2(
        report.endsWith(QStringLiteral("\n未写入:\n    综合设置 (0/11 帧)\n    图传设置 (0/2 帧)")),
        qPrintable(report));
}

// Supplies main() with an application object and runs the slots. The moc file has to be included
// after it because the Q_OBJECT class is defined in a .cpp and has no header of its own.
QTEST_MAIN(tst_E2eConnection)
#include "tst_e2e_connection.moc"
