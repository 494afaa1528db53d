// SPDX-License-Identifier: GPL-3.0-or-later
// What a start takes from outside the window: the command line's port, and
// the page the user worked on in the last run.
#include "app/statusline.h"
#include "app/windowmemory.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "pages/channellisteninterface.h"
#include "session/handsetsession.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <utility>

class tst_E2eStartOptions : public QObject
{
    Q_OBJECT
private slots:
    void portOption();
    // Before the test that closes a window: a closed window ends the
    // program's event loops for the rest of the run, and the save waits.
    void saveKeepsTheFileToItself();
    void lastPageComesBack();
};

namespace {
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages << text;
}
} // namespace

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

void tst_E2eStartOptions::lastPageComesBack()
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
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("window/page").toInt(), 2);
    delete w;

    // Next run: the hub opens on that page and reads it, as its button would.
    f.clearFrames();
    w = f.createIdentifiedWindow();
    QVERIFY(w);
    f.clearFrames();
    w->showHubPage();
    QCOMPARE(w->hub()->pageIndex(), 2);
    QVERIFY2(f.waitForFrame(0xB4, QByteArray(1, '\0')), qPrintable(f.dump()));
    QVERIFY2(f.frames(0xA3).isEmpty(), qPrintable(f.dump())); // not the SBUS1 read
    // Only the first opening: back and in again is the hub's usual opening.
    w->hub()->button(QStringLiteral("returnButton"))->click();
    f.clearFrames();
    w->showHubPage();
    QVERIFY2(f.waitForFrame(0xA3), qPrintable(f.dump()));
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

QTEST_MAIN(tst_E2eStartOptions)
#include "tst_e2e_startoptions.moc"
