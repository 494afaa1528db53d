// SPDX-License-Identifier: GPL-3.0-or-later
// A session of the installed program, run from an installed prefix's bin/
// (made read-only) by installed_run.sh as a user with a home of its own:
// start against the handset emulator, save a parameter file where the user
// chooses, load it, follow the radio module's link log, close. Everything
// written must land in the user's folders; the script checks the prefix.
#include "app/logging.h"
#include "app/mainwindow.h"
#include "app/portchooser.h"
#include "app/statusline.h"
#include "link/handsetlink.h"
#include "dialogs/prompts.h"
#include "app/windowmemory.h"
#include "data/appfolder.h"
#include "handsetemulator.h"
#include "moduleserver.h"
#include "pages/channellisteninterface.h"
#include "radio/logwidget.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class tst_Installed : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void session();

private:
    QString m_share;
    QString m_data;
    QStringList m_boxes;
};

void tst_Installed::initTestCase()
{
    // As the program sets itself up.
    QCoreApplication::setApplicationName(QStringLiteral("selvane"));
    Logging::setUp(false);
    WindowMemory::useUserSettings();
    Prompts::setModalHook([this](QDialog *d) {
        if (auto *box = qobject_cast<QMessageBox *>(d))
            m_boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        d->accept(); // yes to the confirmation of a loaded file
    });

    QVERIFY2(AppFolder::path().endsWith(QLatin1String("/bin")), qPrintable(AppFolder::path()));
    QVERIFY(!AppFolder::isPortable());
    m_share = QDir::cleanPath(AppFolder::path() + QStringLiteral("/../share/selvane"));
    m_data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCOMPARE(m_data, QDir::homePath() + QStringLiteral("/.local/share/selvane"));
    for (const char *shipped : {"/config/StyleSheets.qss", "/config/AlderConfig.xml",
                                "/translations/chinese.qm", "/image/yes.png", "/copyright.ini"})
        QCOMPARE(AppFolder::file(QLatin1String(shipped)), m_share + QLatin1String(shipped));
}

void tst_Installed::session()
{
    // The first start in an empty home: the shipped port.xml names COM3, a
    // name no port here has. No open is tried and no box comes before the
    // start screen, which offers the ports; its heading says what the status
    // line says.
    {
        MainWindow first;
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));
        QCOMPARE(first.link()->state(), HandsetLink::State::NoPort);
        QVERIFY(!first.link()->serialPort());
        QVERIFY(first.startChooser() && first.startChooser()->isVisible());
        auto *heading = first.findChild<QLabel *>(QStringLiteral("label_state"));
        QVERIFY(heading);
        QCOMPARE(heading->text(), first.statusLine()->connectionText());
        QVERIFY(!QFile::exists(m_data + QStringLiteral("/config/port.xml")));
    }

    ModuleServer module;
    QVERIFY(module.listen());
    HandsetEmulator handset;
    handset.setHandset(0, 1, m_share + QStringLiteral("/config"));
    QVERIFY2(handset.open(QDir::home().filePath(QStringLiteral("ttySIM"))),
             qPrintable(handset.errorString()));

    // The shipped port.xml names COM3; the command line's port is the handset.
    auto *w = new MainWindow(nullptr, handset.portName());
    QTRY_VERIFY_WITH_TIMEOUT(w->hub() && handset.isStreaming(), 5000);
    QVERIFY(!w->m_styleSheet.isEmpty());
    QVERIFY(!w->m_data.channelMapNames.isEmpty());
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));

    // Save where the user chooses; the dialog starts in the user's folders.
    const QString chosen = QDir::home().filePath(QStringLiteral("sets/alder.cfg"));
    QVERIFY(QDir::home().mkpath(QStringLiteral("sets")));
    QString startedIn;
    Prompts::setFileHook([&](bool, const QString &, const QString &dir, const QString &) {
        startedIn = dir;
        return chosen;
    });
    w->showHubPage();
    // Only the first page was read: the save asks first, and reads the rest.
    w->slot_saveConfigFile();
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.at(0).startsWith(QStringLiteral("保存配置|")), qPrintable(m_boxes.at(0)));
    m_boxes.clear();
    QVERIFY2(startedIn.startsWith(QDir::homePath()), qPrintable(startedIn));
    const QByteArray saved = readFile(chosen);
    QVERIFY(saved.startsWith("<?xml"));
    QCOMPARE(readFile(m_data + QStringLiteral("/config/lastAddr.tmp")), chosen.toLocal8Bit());

    // Load it again and write it to the handset.
    w->slot_loadConfigFile();
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));
    QCOMPARE(readFile(chosen), saved);
    Prompts::setFileHook(nullptr);

    // The link log appends to a file in the user's folder.
    auto *log = new logWidget;
    log->setAttribute(Qt::WA_DeleteOnClose);
    log->show();
    log->findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->setText(module.address());
    log->findChild<QPushButton *>(QStringLiteral("link"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(log->isConnected(), 5000);
    const QString logFile = log->logFilePath();
    QVERIFY2(logFile.startsWith(m_data + QStringLiteral("/log/")), qPrintable(logFile));
    QTRY_VERIFY_WITH_TIMEOUT(readFile(logFile).contains("OK\r\n"), 10000);
    QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join('\n')));
    log->close();

    // Closing keeps the window's place; the scratch folder is the cache's.
    w->close();
    delete w;
    QVERIFY(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          QStringLiteral("/selvane/selvane.conf")));
    QCOMPARE(AppFolder::writableFile(QStringLiteral("/temp")),
             QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                 QStringLiteral("/temp"));

    // Without --port the shipped COM3 is passed over; the port chosen on the
    // start screen goes into the user's port.xml, which the next start uses.
    w = new MainWindow;
    // (No box is seen from here on: the first window's close asked the
    // application to quit, so a modal box ends at once. The boxes are the
    // start-up tests' business.)
    QTRY_VERIFY_WITH_TIMEOUT(w->startChooser() && w->startChooser()->isVisible(), 5000);
    QVERIFY(w->link()->portName().isEmpty());
    w->startChooser()->nameField()->setText(handset.portName());
    QTest::mouseClick(w->startChooser()->connectButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w->hub(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(readFile(m_data + QStringLiteral("/config/port.xml")).contains(
                                  handset.portName().toUtf8()),
                              true, 5000);
    w->close();
    delete w;
    w = new MainWindow;
    QTRY_VERIFY_WITH_TIMEOUT(w->hub(), 5000);
    QCOMPARE(w->link()->portName(), handset.portName());
    w->close();
    delete w;
    handset.close();
    Prompts::setModalHook(nullptr);
}

QTEST_MAIN(tst_Installed)
#include "tst_installed.moc"
