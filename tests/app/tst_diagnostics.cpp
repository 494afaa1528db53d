// SPDX-License-Identifier: GPL-3.0-or-later
// The log file and the "About / diagnostics" window: what a user attaches to a
// bug report.
#include "app/diagnostics.h"
#include "app/logfile.h"
#include "app/logging.h"
#include "app/mainwindow.h"
#include "handsetfixture.h"
#include "link/handsetlink.h"
#include "link/linklog.h"
#include "pages/channellisteninterface.h"
#include "radio/rfparaconfig.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Tests the log file on real files in a temporary folder, then the diagnostics window in the
// running program with an emulated handset. init() gives each test and each data row a new folder
// and the rules of a quiet run; cleanup() undoes both, also after a failed test. The message
// handler and the filter rules are shared by the whole process, so a log left installed would go
// on collecting lines from later tests. The window test joins the two halves: it shows the log's
// path and must keep a typed key out of both.
Q_LOGGING_CATEGORY(lcNoise, "selvane.pages.noise")

namespace {
// A file that cannot be opened reads as empty, so a check for expected text fails on it without a
// separate open check.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class tst_Diagnostics : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void logFileKeepsWarningsAndLinkEvents();
    void logFileIsBounded();
    void logFileNeverFollowsALink_data();
    void logFileNeverFollowsALink();
    void windowTellsWhatABugReportNeeds();

private:
    // Held by pointer so that it can be replaced for each test; deleting the object removes the
    // folder with its files.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_Diagnostics::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // As a run without --verbose sets it up.
    QLoggingCategory::setFilterRules(Logging::rules(false, {}));
}

void tst_Diagnostics::cleanup()
{
    // The log goes first, as its file lies in the folder that the last line deletes.
    LogFile::uninstall();
    QLoggingCategory::setFilterRules(QString());
    m_dir.reset();
}

void tst_Diagnostics::logFileKeepsWarningsAndLinkEvents()
{
    // Neither "state" nor "selvane" exists in the new folder, so install() has to create them.
    const QString path = m_dir->filePath(QStringLiteral("state/selvane/selvane.log"));
    QVERIFY(LogFile::install(path, false));
    QCOMPARE(LogFile::path(), path);
    qWarning("a warning of the program");
    // This line and the next must both stay out of the log, whereas the debug line of lcLink
    // further down must get in.
    qCDebug(lcNoise) << "a page's debug line";
    qCInfo(lcNoise) << "a page's info line";
    // A link that cannot open its port: its warning, and its state change.
    HandsetLink link;
    QVERIFY(!link.open(m_dir->filePath(QStringLiteral("no-such-port"))));
    qCDebug(lcLink) << "link event";

    const QString text = QString::fromUtf8(readFile(path));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // At least the program's warning, the link's warning and the link event.
    QVERIFY2(lines.size() >= 3, qPrintable(text));
    // Time to the millisecond with an optional zone suffix such as Z, then the level, the category
    // and a colon. Every line has to match, so a message may not spill onto an unstamped line.
    const QRegularExpression stamped(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\S* (warning|debug|info) "
        "\\S+: "));
    for (const QString &line : lines)
        QVERIFY2(stamped.match(line).hasMatch(), qPrintable(line));
    // "default" is the category Qt gives to a plain qWarning.
    QVERIFY(text.contains(QLatin1String("warning default: a warning of the program")));
    QVERIFY(text.contains(QLatin1String("warning selvane.link: ") +
                          m_dir->filePath(QStringLiteral("no-such-port"))));
    QVERIFY(text.contains(QLatin1String("debug selvane.link: link event")));
    QVERIFY(!text.contains(QLatin1String("a page's")));
}

void tst_Diagnostics::logFileIsBounded()
{
    const QString path = m_dir->filePath(QStringLiteral("selvane.log"));
    const qint64 limit = 4096;
    QVERIFY(LogFile::install(path, false, limit));
    // Each text is 23 characters, so 1000 of them come to 23000 bytes even without stamps. Three
    // files of 4096 hold 12288, so the oldest lines must be dropped, not just moved.
    for (int i = 0; i < 1000; ++i)
        qWarning("line %04d of a long run", i);
    QStringList files = QDir(m_dir->path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{"selvane.log", "selvane.log.1", "selvane.log.2"}));
    for (const QString &f : files)
        QVERIFY2(QFileInfo(m_dir->filePath(f)).size() <= limit, qPrintable(f));
    // The newest line is in the file without a number; .1 holds older ones.
    QVERIFY(readFile(path).contains("line 0999 of a long run"));
    QVERIFY(readFile(path + QStringLiteral(".1")).contains("of a long run"));
    // A file already past the limit at start is rotated first.
    LogFile::uninstall();
    QFile big(path);
    QVERIFY(big.open(QIODevice::Append));
    big.write(QByteArray(int(limit), 'x'));
    big.close();
    QVERIFY(LogFile::install(path, false, limit));
    QVERIFY(QFileInfo(path).size() < limit);
}

void tst_Diagnostics::logFileNeverFollowsALink_data()
{
    QTest::addColumn<bool>("folderIsLink");
    QTest::newRow("the file is a link") << false;
    QTest::newRow("the folder is a link") << true;
}

void tst_Diagnostics::logFileNeverFollowsALink()
{
    QFETCH(bool, folderIsLink);
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    // Named like the log, so that through a linked folder the log's path leads to this very file.
    const QString target = elsewhere + QStringLiteral("/selvane.log");
    QFile t(target);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("someone else's file\n");
    t.close();
    const QString folder = m_dir->filePath(QStringLiteral("state"));
    if (folderIsLink) {
        // The link takes the place of the folder, so the folder is created in the other branch
        // only.
        QVERIFY(QFile::link(elsewhere, folder));
    } else {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(target, folder + QStringLiteral("/selvane.log")));
    }
    // Refusing is not enough: no path may be reported either, and the warning below must leave the
    // target's bytes unchanged.
    QVERIFY(!LogFile::install(folder + QStringLiteral("/selvane.log"), false));
    QVERIFY(LogFile::path().isEmpty());
    qWarning("must not reach the other file");
    QCOMPARE(readFile(target), QByteArray("someone else's file\n"));
}

void tst_Diagnostics::windowTellsWhatABugReportNeeds()
{
    const QString logPath = m_dir->filePath(QStringLiteral("selvane.log"));
    QVERIFY(LogFile::install(logPath, false));
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w && w->hub());
    // The device information comes with the comprehensive page.
    w->showHubPage();
    w->hub()->button(QStringLiteral("comprehensiveConfig"))->click();
    // Waits for the page's traffic before the window is opened, as the text about unread device
    // information must be gone by then.
    QVERIFY(f.waitForFrame(0xFE));

    // A key typed into a radio window never shows.
    const QString key = QStringLiteral("0123456789abcdef0123456789ABCDEF");
    RFParaConfig radio;
    radio.findChild<QLineEdit *>(QStringLiteral("passwd"))->setText(key);
    radio.show();
    radio.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&radio));
    // F12 from another window of the program.
    QTest::keyClick(&radio, Qt::Key_F12);
    Diagnostics *d = nullptr;
    // Assigns and tests in one expression, so each retry looks again and d is set once the window
    // is visible.
    QTRY_VERIFY((d = w->findChild<Diagnostics *>()) && d->isVisible());
    const QString text = d->textView()->toPlainText();
    for (const QString &fact :
         {QStringLiteral(SELVANE_VERSION), QString::fromLatin1(qVersion()), QSysInfo::kernelType(),
          f.handset().portName(), QStringLiteral("ALDER"), Diagnostics::tr("图传模块"), logPath})
        QVERIFY2(text.contains(fact), qPrintable(fact + QStringLiteral(" not in:\n") + text));
    QVERIFY2(!text.contains(Diagnostics::tr("未读取 (打开综合设置页即可读取)")), qPrintable(text));
    QVERIFY(!text.contains(key, Qt::CaseInsensitive));
    QVERIFY(!readFile(logPath).contains(key.toUtf8()));

    // Compared with the text read earlier: the copy must be exactly what the window shows.
    d->copyButton()->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // Again: the one window comes back with today's facts.
    d->close();
    // Closing also deletes the window, a little later, so d must not be used from here on.
    QTRY_VERIFY(!w->findChild<Diagnostics *>());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F12);
    QTRY_VERIFY(w->findChild<Diagnostics *>());
    // A second F12 must not leave two windows behind.
    QCOMPARE(w->findChildren<Diagnostics *>().size(), 1);
}

QTEST_MAIN(tst_Diagnostics)
#include "tst_diagnostics.moc"
