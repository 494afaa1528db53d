// SPDX-License-Identifier: GPL-3.0-or-later
// Link report log windows as the user opens them from the radio parameter
// window, against the module emulator on loopback: every series and node,
// rows as the module reports them, and the log file that holds the reports.
#include "data/appfolder.h"
#include "radio/linkreport.h"
#include "radio/log_item.h"
#include "radio/logwidget.h"
#include "radiofixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {
QList<logWidget *> logWindows()
{
    QList<logWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *log = qobject_cast<logWidget *>(w)) out << log;
    return out;
}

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
};

void tst_E2eRadioLog::logButtonOpensWindows()
{
    RadioFixture f;
    QVERIFY(f.isValid());
    QVERIFY(f.connectWindow());
    QPushButton *button = f.button("drpr_log_create");
    QVERIFY(button->isEnabled());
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
    f.server().clearReceived();
    log->findChild<QPushButton *>(QStringLiteral("link"))->click();
    QTRY_COMPARE_WITH_TIMEOUT(log->rows().size(), rows, 10000);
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
    const QByteArray last = logged.mid(logged.lastIndexOf("OK\r\n", logged.size() - 5) + 4);
    QVERIFY(last.endsWith("\r\n\r\nOK\r\n"));
    const LinkReport::Kind kind = LinkReport::kindFor(log->moduleCode(), centre);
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
    log->close();
}

QTEST_MAIN(tst_E2eRadioLog)
#include "tst_e2e_radiolog.moc"
