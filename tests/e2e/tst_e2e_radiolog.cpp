// SPDX-License-Identifier: GPL-3.0-or-later
// Link report log windows as the user opens them from the radio parameter
// window, against the module emulator on loopback: every series and node,
// rows as the module reports them, and the log file that holds the reports.
#include "data/appfolder.h"
#include "hostilechecks.h"
#include "radio/linkreport.h"
#include "radio/log_item.h"
#include "radio/logwidget.h"
#include "radiofixture.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
// Windows opened from the button have no parent, so they can only be found among the application's
// top-level widgets. The list is a fresh copy on each call, so a caller may close windows while
// looping over it.
QList<logWidget *> logWindows()
{
    QList<logWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *log = qobject_cast<logWidget *>(w)) out << log;
    return out;
}

// A file that can't be opened reads as empty, so a polling check can call this before the log
// exists and simply try again.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class tst_E2eRadioLog : public QObject
{
    Q_OBJECT
private slots:
    void logButtonOpensWindows();
    void reportsOfEverySeries_data();
    void reportsOfEverySeries();
    void hostileAnswersAreCutOff_data();
    void hostileAnswersAreCutOff();
    void hostileAddressGoesNowhere();
    void hungConnectionIsGivenUp();
};

void tst_E2eRadioLog::logButtonOpensWindows()
{
    RadioFixture f;
    QVERIFY(f.isValid());
    QVERIFY(f.connectWindow());
    QPushButton *button = f.button("drpr_log_create");
    QVERIFY(button->isEnabled());
    // A second click must open another window rather than raise the first, hence the count of two.
    button->click();
    button->click();
    QCOMPARE(logWindows().size(), 2);
    for (logWidget *log : logWindows()) {
        QVERIFY(log->isVisible());
        QVERIFY(!log->parent());
        QVERIFY(log->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(log->findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->text(),
                 QStringLiteral("192.168.168.11"));
        log->close();
    }
    // Delete on close takes effect through the event loop, so the windows are still listed just
    // after close() and the check has to poll.
    QTRY_VERIFY(logWindows().isEmpty());
}

void tst_E2eRadioLog::reportsOfEverySeries_data()
{
    QTest::addColumn<QString>("module"); // the log window's module button
    QTest::addColumn<bool>("centre");    // node button, and the node the module plays
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::newRow("heron centre") << "module_heron" << true << "log_center_" << 3;
    QTest::newRow("heron access") << "module_heron" << false << "log_access_" << 1;
    QTest::newRow("crane centre") << "module_crane" << true << "log_center_" << 3;
    QTest::newRow("crane access") << "module_crane" << false << "log_access_" << 1;
    // Egret has no node choice. Its `centre` value only sets the emulator's type and the kind used
    // for parsing.
    QTest::newRow("egret mesh") << "module_egret" << true << "log_mesh_" << 3;
}

void tst_E2eRadioLog::reportsOfEverySeries()
{
    QFETCH(QString, module);
    QFETCH(bool, centre);
    QFETCH(QString, file);
    QFETCH(int, rows);

    RadioFixture f;
    QVERIFY(f.isValid());
    ModuleState &state = f.server().state();
    // The emulator's series and node are set before anything connects, so the first answer already
    // matches the row.
    state.crane = module == QLatin1String("module_crane");
    state.egret = module == QLatin1String("module_egret");
    state.currentType = centre ? 1 : 2;
    QVERIFY(f.connectWindow());
    f.button("drpr_log_create")->click();
    QCOMPARE(logWindows().size(), 1);
    logWidget *log = logWindows().at(0);

    // As the user would: address of the module, series, node, connect.
    log->findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->setText(f.server().address());
    log->findChild<QRadioButton *>(module)->click();
    if (!state.egret)
        log->findChild<QRadioButton *>(centre ? QStringLiteral("mode_center")
                                              : QStringLiteral("mode_access"))
            ->click();
    // Dropping the parameter window's requests here lets the count of 2 further down mean two
    // polls by the log window.
    f.server().clearReceived();
    log->findChild<QPushButton *>(QStringLiteral("link"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(log->rows().size(), rows, 10000);
    // Heron and crane centres are asked with AT^DAPR=2; access nodes and the egret mesh with
    // AT^DRPR=2.
    const QByteArray command = centre && !state.egret ? "AT^DAPR=2" : "AT^DRPR=2";
    QCOMPARE(f.server().received().last().body, "FormAtcmd_Param_Atcmd=" + command);
    QCOMPARE(f.server().received().last().headers.value("host"), f.server().address().toLatin1());

    // The file holds every report the module sent; the table shows the latest.
    const QString path = AppFolder::file(QStringLiteral("/log/") + file +
                                         QStringLiteral("127.0.0.1_%1.txt").arg(f.server().port()));
    QCOMPARE(log->logFilePath(), path);
    QTRY_COMPARE_WITH_TIMEOUT(f.server().received().size(), 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(readFile(path).count("OK\r\n"), 2, 5000);
    QTRY_COMPARE(log->rows().size(), rows);
    const QByteArray logged = readFile(path);
    // The file ends in a 4-byte "OK\r\n", so searching back from size - 5 skips that one and finds
    // the end of the report before it. With two 100-byte reports the size is 200, the search
    // starts at 195, finds 96, and mid(100) is the second report. This needs two reports in the
    // file, hence the wait above.
    const QByteArray last = logged.mid(logged.lastIndexOf("OK\r\n", logged.size() - 5) + 4);
    QVERIFY(last.endsWith("\r\n\r\nOK\r\n"));
    const LinkReport::Kind kind = LinkReport::kindFor(log->moduleCode(), centre);
    // The expected texts come from parsing the logged report with LinkReport, so the loop proves
    // that table and file agree. No events run between reading the file and comparing, so a new
    // poll can't change the rows midway.
    const QList<LinkReport::Record> records =
        LinkReport::parse(kind, log->moduleCode(), QString::fromUtf8(last));
    QCOMPARE(records.size(), rows);
    for (int i = 0; i < rows; ++i) {
        const QStringList texts =
            LinkReport::rowTexts(i + 1, records.at(i), kind, log->moduleCode());
        LOG_ITEM *row = log->rows().at(i);
        QCOMPARE(row->cell(0, LOG_ITEM::Address)->text(), texts.at(1));
        QCOMPARE(row->cell(0, LOG_ITEM::Rssi)->text(), texts.at(2));
        QCOMPARE(row->cell(1, LOG_ITEM::Rsrp)->text(), texts.at(5));
        QCOMPARE(row->cell(1, LOG_ITEM::Snr)->text(), texts.at(7));
        QCOMPARE(row->cell(0, LOG_ITEM::Power)->text(), texts.at(8));
        QCOMPARE(row->cell(0, LOG_ITEM::Distance)->text(), texts.at(10));
        QVERIFY(!texts.at(10).isEmpty());
        if (kind != LinkReport::Kind::Access)
            QCOMPARE(texts.at(1), QStringLiteral("192.168.168.%1").arg(21 + i));
    }
    // The next data row expects exactly one log window, so this one must not stay open.
    log->close();
}

void tst_E2eRadioLog::hostileAnswersAreCutOff_data()
{
    // This call has to come first, because a row can only be added once the table has its column.
    HostileChecks::addStreamingRows();
    QTest::newRow("drop") << int(ModuleServer::Hostile::Drop);
}

void tst_E2eRadioLog::hostileAnswersAreCutOff()
{
    // The log window takes no more than a few KB of an answer, hangs up, stays
    // responsive, and shows the reports again once the module answers properly.
    QFETCH(int, mode);
    RadioFixture f;
    QVERIFY(f.isValid());
    f.server().setHostile(ModuleServer::Hostile(mode));
    // 256 MiB is 32 times the 8 MiB limit checked below, so staying under that limit can't be due
    // to the stream running out.
    f.server().setStreamCap(qint64(256) << 20);
    logWidget log;
    log.show();
    log.findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->setText(f.server().address());
    // Measured after the window is shown, so its own memory does not count as growth.
    const qint64 before = HostileChecks::residentKb();
    HostileChecks::LoopWatch watch;
    log.findChild<QPushButton *>(QStringLiteral("link"))->click();
    // A dropped connection leaves no stream to cut, so a second request is the sign that the
    // window carries on.
    if (mode == int(ModuleServer::Hostile::Drop)) {
        QTRY_COMPARE_WITH_TIMEOUT(f.server().received().size(), 2, 6000); // it tries again
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(f.server().streamsCutByPeer() >= 1, 6000);
        QVERIFY2(f.server().streamed() < (8 << 20),
                 qPrintable(QString::number(f.server().streamed())));
    }
    QVERIFY(log.rows().isEmpty());
    // 64 * 1024 KB is 64 MiB, a quarter of what the stream can supply, so buffering the whole
    // answer would fail here.
    QVERIFY2(HostileChecks::residentKb() - before < 64 * 1024,
             qPrintable(QStringLiteral("grew by %1 KB").arg(HostileChecks::residentKb() - before)));
    QVERIFY2(watch.longestGapMs() < 2000, qPrintable(QString::number(watch.longestGapMs())));
    // Nothing is logged until a proper report arrives; a cut-off answer must not even create the
    // file.
    QVERIFY(!QFile::exists(log.logFilePath()));

    // The link button is not pressed again, so recovery has to come from the window's own retries.
    f.server().setHostile(ModuleServer::Hostile::None);
    QTRY_COMPARE_WITH_TIMEOUT(log.rows().size(), f.server().state().links, 6000);
    QVERIFY(readFile(log.logFilePath()).endsWith("OK\r\n"));
    log.close();
}

void tst_E2eRadioLog::hungConnectionIsGivenUp()
{
    // The module keeps the connection open and stops answering on it: the
    // window gives it up, says so in one line, and is back with the next reply.
    RadioFixture f;
    QVERIFY(f.isValid());
    logWidget log;
    log.show();
    log.findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->setText(f.server().address());
    log.findChild<QPushButton *>(QStringLiteral("link"))->click();
    const int links = f.server().state().links;
    QTRY_COMPARE_WITH_TIMEOUT(log.rows().size(), links, 5000);
    QCOMPARE(log.noAnswerText(), QString());
    QCOMPARE(f.server().connectionCount(), 1);

    // New connections stay unanswered too for a while, so the line can be seen.
    f.server().holdOpenConnections();
    f.server().setSilent(true);
    QTRY_COMPARE_WITH_TIMEOUT(log.noAnswerText(), logWidget::tr("模块没有应答"), 6000);
    QVERIFY(log.rows().isEmpty());
    QVERIFY(log.isConnected());
    // The held connection is closed by the window, and a new one is made.
    QTRY_COMPARE(f.server().heldConnections(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(f.server().connectionCount() >= 2, 4000);
    QCOMPARE(log.noAnswerText(), logWidget::tr("模块没有应答"));
    f.server().setSilent(false);
    QTRY_COMPARE_WITH_TIMEOUT(log.rows().size(), links, 8000);
    QCOMPARE(log.noAnswerText(), QString());
    log.close();
}

void tst_E2eRadioLog::hostileAddressGoesNowhere()
{
    RadioFixture f;
    QVERIFY(f.isValid());
    const QString port = QString::number(f.server().port());
    // The port is the emulator's real one, so an address that slipped through could show up in its
    // connection count. The four cases are a line break inside the brackets, a NUL followed by
    // path parts, a header after the port, and doubled brackets.
    const QString hostile[] = {
        QStringLiteral("[::ffff:127.0.0.1\r\n]:") + port,
        QStringLiteral("[::ffff:127.0.0.1") + QChar(0) + QStringLiteral("/../../x]:") + port,
        QStringLiteral("127.0.0.1:") + port + QStringLiteral("\r\nX-Evil: 1"),
        QStringLiteral("[[::ffff:127.0.0.1]]:") + port,
    };
    // Refused by the log window and by the parameter window alike; nothing reaches the module.
    for (const QString &address : hostile) {
        logWidget log;
        log.findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->setText(address);
        log.findChild<QPushButton *>(QStringLiteral("link"))->click();
        QVERIFY(!log.isConnected());
        f.w<QLineEdit>("lineEdit_ip")->setText(address);
        f.button("link")->click();
        QVERIFY(!f.window()->isConnected());
    }
    // Four addresses, each tried in two windows, give one warning apiece.
    QCOMPARE(f.boxes().size(), 8);
    for (const QString &box : f.boxes())
        QVERIFY2(box.startsWith(QStringLiteral("警告|")), qPrintable(box));
    QTest::qWait(1700); // a poll tick would have connected by now
    QCOMPARE(f.server().connectionCount(), 0);

    // The same address, written properly, is taken; headers and file name stay clean.
    logWidget log;
    log.findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))
        ->setText(QStringLiteral("[::ffff:127.0.0.1]:") + port);
    log.findChild<QPushButton *>(QStringLiteral("link"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(log.rows().size(), f.server().state().links, 6000);
    const ModuleServer::Received request = f.server().received().last();
    QCOMPARE(request.headers.value("host"), "[::ffff:127.0.0.1]:" + port.toLatin1());
    QCOMPARE(request.headers.value("referer"),
             "http://[::ffff:127.0.0.1]:" + port.toLatin1() + "/index/chn/modem_at_debug.htm");
    QCOMPARE(log.logFilePath(),
             AppFolder::file(QStringLiteral("/log/log_center_--ffff-127.0.0.1_") + port +
                             QStringLiteral(".txt")));
    QTRY_VERIFY(QFile::exists(log.logFilePath()));
    // Every file the windows wrote is in the log folder, or one the folder began with.
    const QString logFolder = AppFolder::file(QStringLiteral("/log"));
    QDirIterator it(AppFolder::path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The added slash keeps a sibling folder whose name merely begins with "log" from passing.
        QVERIFY2(file.startsWith(logFolder + QLatin1Char('/')) ||
                     file.startsWith(AppFolder::file(QStringLiteral("/config/"))),
                 qPrintable(file));
    }
    log.close();
}

// The widgets need the QApplication that this macro creates. The moc include follows because the
// Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(tst_E2eRadioLog)
#include "tst_e2e_radiolog.moc"
