// SPDX-License-Identifier: GPL-3.0-or-later
// What a start takes from outside the window: the command line's port, and
// the window kept from the last run (its place, not its page).
#include "app/statusline.h"
#include "app/windowmemory.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "link/eventwait.h"
#include "pages/channellisteninterface.h"
#include "pages/parameterpage.h"
#include "session/handsetsession.h"
#include "wirechecks.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <utility>

class tst_E2eStartOptions : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void portOption();
    // Before the test that closes a window: a closed window ends the
    // program's event loops for the rest of the run, and the save waits.
    void saveKeepsTheFileToItself();
    void saveAddsTheSuffix_data();
    void saveAddsTheSuffix();
    void restartOpensTheHubOnItsFirstPage();
};

namespace {
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}
} // namespace

void tst_E2eStartOptions::cleanup()
{
    // A closed window asked the application to quit; let that pass, or the
    // next test's question would end before it is asked.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
}

void tst_E2eStartOptions::portOption()
{
    HandsetFixture f;
    QVERIFY2(f.start("HAZEL", 1), qPrintable(f.error()));
    const QString portFile = f.appFolder() + QStringLiteral("/config/port.xml");
    f.writePortFile(QStringLiteral("/dev/selvane-no-such-port"));
    QFile before(portFile);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray shipped = before.readAll();
    before.close();

    // The named port is opened, the file's is not even tried, and the file stays.
    QVERIFY(f.createMainWindow(f.handset().portName()));
    QTRY_VERIFY_WITH_TIMEOUT(f.window()->hub() && f.handset().isStreaming(), 5000);
    QVERIFY2(f.dialogs().isEmpty(), qPrintable(f.dialogs().join('\n')));
    QCOMPARE(f.codes().mid(0, 2), (QVector<quint8>{0xDF, 0xFF}));
    QFile after(portFile);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), shipped);
}

void tst_E2eStartOptions::restartOpensTheHubOnItsFirstPage()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("selvane.conf"));
    WindowMemory::useFile(ini);
    auto off = qScopeGuard([] { WindowMemory::useFile(QString()); });

    HandsetFixture f;
    QVERIFY2(f.start("ALDER", 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    w->hub()->button(QStringLiteral("holdConfig"))->click();
    QCOMPARE(w->hub()->pageIndex(), 2);
    QVERIFY(f.closeWindow());
    delete w;
    // Closing asked the application to quit, which would end every wait of
    // the next run at once; the main loop clears that request.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    // The window's place is kept; a page (as an earlier version kept it) is not
    // opened by the next run.
    QVERIFY(QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("window/maximised")));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("window/page"), 2);

    // Next run: the hub's own opening, on SBUS1: E4, 200 ms, A3 00, 100 ms, A7 00.
    w = f.createIdentifiedWindow();
    QVERIFY(w);
    f.clearFrames();
    w->showHubPage();
    QCOMPARE(w->hub()->pageIndex(), 0);
    QVERIFY(!w->hub()->page(2)->isVisible());
    QVERIFY2(f.waitForFrame(0xA7), qPrintable(f.dump()));
    waitWithEvents(250); // nothing follows
    const QVector<HandsetFixture::Frame> got = f.frames();
    QVERIFY2(got.size() == 3, qPrintable(f.dump()));
    QCOMPARE(got[0].code, quint8(0xE4));
    QVERIFY(got[0].payload.isEmpty());
    QCOMPARE(got[1].code, quint8(0xA3));
    QCOMPARE(got[1].payload, QByteArray(1, '\0'));
    QCOMPARE(got[2].code, quint8(0xA7));
    QCOMPARE(got[2].payload, QByteArray(1, '\0'));
    QVERIFY2(WireChecks::gapIs(got[1].ms - got[0].ms, 200), qPrintable(f.dump()));
    QVERIFY2(WireChecks::gapIs(got[2].ms - got[1].ms, 100), qPrintable(f.dump()));
}

void tst_E2eStartOptions::saveKeepsTheFileToItself()
{
    HandsetFixture f;
    QVERIFY2(f.start("ALDER", 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    // Every page read: the save asks nothing before its file dialog.
    QVERIFY(w->session()->readPages(w->session()->unreadPages()).isDone());
    QVERIFY(w->session()->unreadPages().isEmpty());
    const QString chosen = f.appFolder() + QStringLiteral("/mine.cfg");
    Prompts::setFileHook(
        [&](bool, const QString &, const QString &, const QString &) { return chosen; });
    // Even with every debug message on (--verbose), none carries the file.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    w->slot_saveConfigFile();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    Prompts::setFileHook(nullptr);
    QFile saved(chosen);
    QVERIFY2(saved.open(QIODevice::ReadOnly),
             qPrintable(f.dialogs().join(QLatin1Char('\n')) + QLatin1Char('\n') +
                        w->statusLine()->resultText()));
    QVERIFY(saved.readAll().startsWith("<?xml"));
    for (const QString &m : std::as_const(g_messages))
        QVERIFY2(!m.contains(QLatin1String("<?xml")) && !m.contains(QLatin1String("</")),
                 qPrintable(m.left(200)));
}

void tst_E2eStartOptions::saveAddsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("existing"); // -1 none; 0 or 1: a file there, the answer no or yes
    QTest::newRow("no suffix") << "set"
                               << "set.cfg" << -1;
    QTest::newRow("a trailing dot") << "set."
                                    << "set.cfg" << -1;
    QTest::newRow("a suffix of its own") << "set.xml"
                                         << "set.xml" << -1;
    QTest::newRow("in a folder with a dot") << "sets.v2/set"
                                            << "sets.v2/set.cfg" << -1;
    QTest::newRow("set.cfg there, kept") << "set"
                                         << "set.cfg" << 0;
    QTest::newRow("set.cfg there, replaced") << "set"
                                             << "set.cfg" << 1;
}

void tst_E2eStartOptions::saveAddsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(int, existing);
    HandsetFixture f;
    QVERIFY2(f.start("BIRCH", 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    const QString folder = f.appFolder() + QStringLiteral("/files/");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("sets.v2")));
    const QString path = folder + saved;
    if (existing >= 0) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the user's other file");
        old.close();
        f.setAnswer(existing == 1);
    }
    Prompts::setFileHook(
        [&](bool, const QString &, const QString &, const QString &) { return folder + typed; });
    const QString lastPath = w->m_lastPath;
    w->slot_saveConfigFile();
    Prompts::setFileHook(nullptr);
    QVERIFY(!QFile::exists(folder + typed) || typed == saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (existing == 0) {
        QCOMPARE(bytes, QByteArray("the user's other file"));
        QCOMPARE(w->m_lastPath, lastPath);
        return;
    }
    QVERIFY(bytes.startsWith("<?xml"));
    // The name saved is the one the next dialog starts from.
    QCOMPARE(w->m_lastPath, path);
    QFile last(f.appFolder() + QStringLiteral("/config/lastAddr.tmp"));
    QVERIFY(last.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(last.readAll()), path);
}

QTEST_MAIN(tst_E2eStartOptions)
#include "tst_e2e_startoptions.moc"
