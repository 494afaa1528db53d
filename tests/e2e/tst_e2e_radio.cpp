// SPDX-License-Identifier: GPL-3.0-or-later
// The radio parameter window against the module emulator on 127.0.0.1.
#include "hostilechecks.h"
#include "radio/atclient.h"
#include "radio/log_item.h"
#include "radio/logwidget.h"
#include "radiofixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Builds the body of a command request. The text goes in unencoded and ends in CR LF:
// at("AT+CFUN?") gives FormAtcmd_Param_Atcmd=AT+CFUN? and the line end.
QByteArray at(const char *command)
{
    return QByteArray("FormAtcmd_Param_Atcmd=") + command + "\r\n";
}

// Where the bodies built by at() are posted. Restart, key, node type and IP address go to form
// paths of their own.
const QByteArray AtPath("/boafrm/formAtcmdProcess");

// The requests the module received other than the window's temperature poll,
// which runs every 5 s of its own accord.
int requestsBesidesPoll(ModuleServer &server)
{
    // The poll is told apart by its path alone. Tests that may run past a poll tick count with
    // this instead of received().size().
    int n = 0;
    for (const ModuleServer::Received &r : server.received())
        if (r.path != "/boafrm/formShellCmdProcess") ++n;
    return n;
}

// Messages of the debug stream while a test watches them.
QStringList *g_log = nullptr;
// The handler that was active before the capture. logHandler passes each message on to it, so
// captured text still reaches the normal output.
QtMessageHandler g_previous = nullptr;
void logHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Null unless a LogCapture is running.
    if (g_log) *g_log << text;
    g_previous(type, context, text);
}

// Every message of the window's categories while it runs.
struct LogCapture
{
    // g_log points at this list while the capture runs, so one capture at a time can be active.
    // The lines stay readable after stop().
    QStringList lines;
    LogCapture()
    {
        // The target is set before the handler goes in, so the first message already finds it.
        g_log = &lines;
        g_previous = qInstallMessageHandler(logHandler);
        QLoggingCategory::setFilterRules(QStringLiteral("selvane.*=true"));
    }
    ~LogCapture() { stop(); }
    // Ends the capture early, so that the list no longer grows while a test walks through it. The
    // destructor calls it again, which the null test turns into a no-op.
    void stop()
    {
        if (!g_log) return;
        QLoggingCategory::setFilterRules(QString());
        // The old handler comes back before g_log is cleared.
        qInstallMessageHandler(g_previous);
        g_log = nullptr;
    }
};
} // namespace

// Each test drives the real window through its buttons and compares what the emulator recorded
// with what the labels and message boxes show. Emulator state that the connect reads should see is
// set before connecting, faults meant for a single write after it. connectWindow() leaves the
// request record empty, so counts after it start at zero.
class tst_E2E_Radio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readAllOnConnect_data();
    void readAllOnConnect();
    void writes_data();
    void writes();
    void writeOutcomes_data();
    void writeOutcomes();
    void bandDisplay_data();
    void bandDisplay();
    void nodeTypeLocksRows();
    void restartReadRereadsState();
    void keyStaysHidden();
    void freeAtCommand();
    void ipWriteDisconnects();
    void temperatureThenLostModule();
    void unreachable_data();
    void unreachable();
    void silentModuleLeavesWindowResponsive();
    void everyRequestGoesOutOnce();
    void stalledModuleThenRecovered();
    void hostileAnswers_data();
    void hostileAnswers();
    void noWholeAnswerInTheLog();
    void logWindowReadsTheEmulatorsReports();

private:
    // Window and emulator of the running test, replaced for every test function and data row.
    QScopedPointer<RadioFixture> f;
};

// A failed check here keeps the test function from running, so the tests use f without testing it.
void tst_E2E_Radio::init()
{
    f.reset(new RadioFixture);
    QVERIFY(f->isValid());
}

void tst_E2E_Radio::cleanup()
{
    // Runs after failed tests too, so a window left waiting or a hostile emulator does not reach
    // the next one.
    f.reset();
}

void tst_E2E_Radio::readAllOnConnect_data()
{
    QTest::addColumn<bool>("crane");
    QTest::newRow("other series") << false;
    QTest::newRow("Crane series") << true;
}

// Checks the whole connect sequence: the requests and their order, then the enabled rows, then the
// label filled from each answer.
void tst_E2E_Radio::readAllOnConnect()
{
    QFETCH(bool, crane);
    f->server().state().crane = crane;
    // Mask 0x02 is shown as 500/600M and 0x08 as 2.4G in the band label below.
    f->server().state().bandMask = crane ? 0x02 : 0x08;
    // Set for both series. Without the Crane box the query is not sent, so dsonscap_info has to
    // stay blank in that row.
    f->server().state().caMimo = 3;
    // Has to come before the click, because the box is locked once the window is connected.
    f->w<QCheckBox>("crane_series")->setChecked(crane);
    f->w<QLineEdit>("lineEdit_ip")->setText(f->server().address());
    f->button("link")->click();
    QTRY_VERIFY(f->window()->isConnected());
    // The Crane series adds one read, AT^DSONSCAP?, at the end.
    const int count = crane ? 11 : 10;
    QTRY_COMPARE(f->server().received().size(), count);
    // AT+CFUN? is expected twice. Its value appears in both device_switch_info and
    // device_restart_info.
    QByteArrayList expected{at("AT+CFUN?"),     at("AT+CFUN?"), at("AT^DAOCNDI?"), at("AT^DAPI?"),
                            at("AT^NETIFCFG?"), at("AT^DDTC?"), at("AT^DFHC?"),    at("AT^DRPS?"),
                            at("AT^DSSMTP?"),   at("AT^DSTC?")};
    if (crane) expected << at("AT^DSONSCAP?");
    QCOMPARE(f->bodies(), expected);
    for (const ModuleServer::Received &r : f->server().received()) {
        QCOMPARE(r.path, AtPath);
        QCOMPARE(r.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    }
    // A recorded request says nothing about its answer. The labels can be compared once no reply
    // is outstanding.
    QTRY_VERIFY(f->settled());

    // Connected set: the address and the series are locked, the rows open.
    QVERIFY(!f->w<QWidget>("lineEdit_ip")->isEnabled());
    QVERIFY(!f->w<QWidget>("crane_series")->isEnabled());
    // The icon is part of the style sheet, so comparing that text tells which picture the button
    // has.
    QCOMPARE(f->button("link")->styleSheet(),
             QStringLiteral("image: url(:/button/image/disconnect.svg);"));
    QCOMPARE(f->button("band_flush")->styleSheet(),
             QStringLiteral("image: url(:/button/image/flush.svg);"));
    QVERIFY(f->w<QWidget>("atCmd")->isEnabled());

    QCOMPARE(f->text("device_switch_info"), QStringLiteral("当前值 : [ 打开 ]"));
    QCOMPARE(f->text("device_restart_info"), QStringLiteral("当前值 : [ 打开 ]"));
    QCOMPARE(f->text("band_info"),
             crane ? QStringLiteral("当前值 : [ 500/600M ]") : QStringLiteral("当前值 : [ 2.4G ]"));
    QCOMPARE(f->text("ip_info"), QStringLiteral("当前IP: [ 192.168.168.11 ]"));
    QCOMPARE(f->text("mode_cur_info"), QStringLiteral("当前类型 : [ 中心节点 ]"));
    QCOMPARE(f->text("mode_set_info"), QStringLiteral("工作类型 : [ 中心节点 ]"));
    QCOMPARE(f->text("hopping_info"), QStringLiteral("当前值 : [ 打开 ]"));
    QCOMPARE(f->text("fre_point_info"), QStringLiteral("当前值 : [ 24015 ]"));
    QCOMPARE(f->text("baud_info"), QStringLiteral("当前值 : [ 5M ]"));
    QCOMPARE(f->text("power_info"), QStringLiteral("当前值 : [ 20 ]"));
    QCOMPARE(f->text("dssmtp_info"), QStringLiteral("当前值(- 40 ~ 40) : [ 23 ]"));
    QCOMPARE(f->text("dstc_info"), QStringLiteral("当前值 : [ 3D2U ]"));
    QCOMPARE(f->text("dsonscap_info"), crane ? QStringLiteral("当前状态: [ 支持CA和MIMO ]")
                                             : QStringLiteral("当前状态: [    ]"));
    // The poll runs once the reads are out.
    QTRY_VERIFY_WITH_TIMEOUT(f->text("temperature").startsWith(QStringLiteral("Temperature: ")),
                             8000);
}

// A row gives the inputs to set, the button to click, the request this must send, the query that
// must follow, and the label that shows the result.
void tst_E2E_Radio::writes_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("reread");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("accessNode"); // the power row is open on access nodes only

    // The longest key in these rows. The label shows eight dots for it, so its length does not
    // show either.
    const QByteArray key(64, 'a');
    // The result is looked up in the restart row's label, since the CFUN answer fills that one as
    // well.
    QTest::newRow("device off") << QStringList{"device_switch=0"} << "device_switch_config"
                                << AtPath << at("AT+CFUN=0") << at("AT+CFUN?")
                                << "device_restart_info"
                                << "当前值 : [ 关闭 ]" << false;
    QTest::newRow("restart") << QStringList{} << "device_restart_config"
                             << QByteArray("/boafrm/formCfunProcess")
                             << QByteArray("FormCfun_Param_DebugSwitch=3") << at("AT+CFUN?")
                             << "device_switch_info"
                             << "当前值 : [ 打开 ]" << false;
    // The band buttons do not exclude one another, so 2.4G, the emulator's starting band, has to
    // be cleared by hand. What remains goes out as the two-digit mask 04.
    QTest::newRow("band 1.4G") << QStringList{"radio_2400M=0", "radio_1400M=1"} << "band_config"
                               << AtPath << at("AT^DAOCNDI=04") << at("AT^DAOCNDI?") << "band_info"
                               << "当前值 : [ 1.4G ]" << false;
    QTest::newRow("key of 64 digits")
        << QStringList{"passwd=" + key} << "passwd_config" << QByteArray("/boafrm/formDapiProcess")
        << "FormDapi_Param_Key=" + key << at("AT^DAPI?") << "passwd_info"
        << "当前值 : [ ●●●●●●●● ]" << false;
    QTest::newRow("access node") << QStringList{"mode=2"} << "mode_config"
                                 << QByteArray("/boafrm/formDdtcProcess")
                                 << QByteArray("FormDdtc_Param_Type=2") << at("AT^DDTC?")
                                 << "mode_set_info"
                                 << "工作类型 : [ 接入节点 ]" << false;
    // The re-read is what changes the label: the module now answers 0, shown as 关闭.
    QTest::newRow("hopping off") << QStringList{"hopping=0"} << "hopping_config" << AtPath
                                 << at("AT^DFHC=0") << at("AT^DFHC?") << "hopping_info"
                                 << "当前值 : [ 关闭 ]" << false;
    QTest::newRow("ratio 1D4U") << QStringList{"dstc=3"} << "dstc_config" << AtPath
                                << at("AT^DSTC=3") << at("AT^DSTC?") << "dstc_info"
                                << "当前值 : [ 1D4U ]" << false;
    // The value is sent in quotes, unlike the plain numbers of the hopping and ratio rows.
    QTest::newRow("max power") << QStringList{"dssmtp=-5"} << "dssmtp_config" << AtPath
                               << at("AT^DSSMTP=\"-5\"") << at("AT^DSSMTP?") << "dssmtp_info"
                               << "当前值(- 40 ~ 40) : [ -5 ]" << true;
    // The input 4 goes out as 5, so choice and sent code are not the same number; in the next row
    // 1 goes out as 1. An empty power leaves nothing after the last comma, while -3 is sent in
    // quotes.
    QTest::newRow("link group 20M, no power")
        << QStringList{"fre_point=24015", "baud=4", "power="} << "group_config" << AtPath
        << at("AT^DRPS=24015,5,") << at("AT^DRPS?") << "baud_info"
        << "当前值 : [ 20M ]" << false;
    QTest::newRow("link group with power")
        << QStringList{"fre_point=8100", "baud=1", "power=-3"} << "group_config" << AtPath
        << at("AT^DRPS=8100,1,\"-3\"") << at("AT^DRPS?") << "power_info"
        << "当前值 : [ -3 ]" << false;
    QTest::newRow("CA and MIMO") << QStringList{"dsonscap_mode=3"} << "dsonscap_config" << AtPath
                                 << at("AT^DSONSCAP=3") << at("AT^DSONSCAP?") << "dsonscap_info"
                                 << "当前状态: [ 支持CA和MIMO ]" << false;
}

// Follows one write from click to label: the request, the success box, the query sent after it and
// the value read back.
void tst_E2E_Radio::writes()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, write);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, reread);
    QFETCH(QString, display);
    QFETCH(QString, shown);
    QFETCH(bool, accessNode);

    // The connect reads decide which rows are open, so the node type has to be set before them.
    if (accessNode) f->server().state().workType = 2;
    QVERIFY(f->connectWindow());
    // The box list keeps growing through a test. This count lets mid() pick out those that appear
    // from here on.
    const int boxes = f->boxes().size();
    f->applyInputs(inputs);
    f->button(write.toLatin1())->click();
    // The write and one re-read. The order is checked below: first the write, then the query.
    QTRY_COMPARE(f->server().received().size(), 2);
    QCOMPARE(f->server().received().at(0).path, path);
    QCOMPARE(f->server().received().at(0).body, body);
    QCOMPARE(f->server().received().at(1).body, reread);
    QCOMPARE(f->boxes().mid(boxes), QStringList{"更新|更新成功"});
    // The re-read has been recorded by now, but its answer may still be on the way, so the label
    // is waited for.
    QTRY_COMPARE(f->text(display.toLatin1()), shown);
}

// An error line or an HTTP error gives the failure box. Text that is neither success nor error
// gives no box. In every row one request goes out, so no re-read follows.
void tst_E2E_Radio::writeOutcomes_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("box"); // empty: none
    QTest::addColumn<int>("requests");

    QTest::newRow("error line on a command")
        << "fail" << QStringList{"device_switch=1"} << "device_switch_config"
        << "更新|更新失败" << 1;
    QTest::newRow("error line on a form") << "fail" << QStringList{"mode=1"} << "mode_config"
                                          << "更新|更新失败" << 1;
    QTest::newRow("HTTP error on a command")
        << "http" << QStringList{"hopping=1"} << "hopping_config"
        << "更新|更新失败" << 1;
    QTest::newRow("HTTP error on restart") << "http" << QStringList{} << "device_restart_config"
                                           << "更新|更新失败" << 1;
    // A refused restart is a failure like any refused write.
    QTest::newRow("error line on restart") << "fail" << QStringList{} << "device_restart_config"
                                           << "更新|更新失败" << 1;
    QTest::newRow("other text on restart") << "garbage" << QStringList{} << "device_restart_config"
                                           << "" << 1;
    // The free command reports an HTTP error with the same box as the rows do, though its success
    // shows no box.
    QTest::newRow("HTTP error on a free command")
        << "http" << QStringList{"atCmd=AT"} << "atCmd_config"
        << "更新|更新失败" << 1;
    QTest::newRow("other text") << "garbage" << QStringList{"device_switch=1"}
                                << "device_switch_config"
                                << "" << 1;
    QTest::newRow("other text on a form")
        << "garbage" << QStringList{"passwd=00"} << "passwd_config"
        << "" << 1;
}

void tst_E2E_Radio::writeOutcomes()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, inputs);
    QFETCH(QString, write);
    QFETCH(QString, box);
    QFETCH(int, requests);

    // The fault is switched on after connecting, so that the connect reads are answered normally
    // and the labels hold real values.
    QVERIFY(f->connectWindow());
    if (fault == "fail")
        f->server().state().mode = ModuleState::Mode::Fail;
    else if (fault == "garbage")
        f->server().state().mode = ModuleState::Mode::Garbage;
    else
        f->server().setHttpError(true);
    // A write that did not succeed must leave this label as it was.
    const QString before = f->text("device_switch_info");
    const int boxes = f->boxes().size();
    f->applyInputs(inputs);
    f->button(write.toLatin1())->click();
    QTRY_COMPARE(f->server().received().size(), requests);
    QTRY_VERIFY(f->settled());
    QTest::qWait(50); // a queued re-read would be out by now
    // The waiting comparison above passes as soon as the count is reached. Repeating it after the
    // pause catches a request that comes later.
    QCOMPARE(f->server().received().size(), requests);
    // No expected box has to mean an empty list, not a list holding an empty text.
    QCOMPARE(f->boxes().mid(boxes), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(f->text("device_switch_info"), before);
}

// The mask is a sum of bits: 1 is 800M, 2 is 500/600M, 4 is 1.4G, 8 is 2.4G. So 3 names the first
// two and 12 the last two.
void tst_E2E_Radio::bandDisplay_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("checked"); // 800M, 1.4G, 2.4G

    // 500/600M has no button among the three that are checked, so only the 800M digit is set.
    QTest::newRow("3") << 3 << "当前值 : [ 800M  500/600M ]"
                       << "100";
    // With no band at all the brackets close without the usual blanks.
    QTest::newRow("0") << 0 << "当前值 : []"
                       << "000";
    QTest::newRow("12") << 12 << "当前值 : [ 1.4G  2.4G ]"
                        << "011";
}

void tst_E2E_Radio::bandDisplay()
{
    QFETCH(int, mask);
    QFETCH(QString, shown);
    QFETCH(QString, checked);
    QVERIFY(f->connectWindow());
    // Changed after connecting, so the new mask can reach the window only through the flush
    // button.
    f->server().state().bandMask = quint16(mask);
    // All three start checked. A button that ends up off therefore shows that the read clears
    // bands as well as setting them.
    f->applyInputs({"radio_800M=1", "radio_1400M=1", "radio_2400M=1"});
    f->button("band_flush")->click();
    QTRY_COMPARE(f->text("band_info"), shown);
    QString state;
    // Builds one digit per button in the order of the checked column, for example 011 for mask 12.
    for (const char *name : {"radio_800M", "radio_1400M", "radio_2400M"})
        state += f->w<QRadioButton>(name)->isChecked() ? '1' : '0';
    QCOMPARE(state, checked);
}

// An access node, type 2, locks the hopping and ratio rows and opens the maximum power row. A
// centre node, type 1, does the opposite.
void tst_E2E_Radio::nodeTypeLocksRows()
{
    f->server().state().workType = 2;
    f->server().state().currentType = 2;
    QVERIFY(f->connectWindow());
    for (const char *name : {"hopping", "hopping_config", "dstc", "dstc_flush"})
        QVERIFY2(!f->w<QWidget>(name)->isEnabled(), name);
    // A locked button also needs the grey icon, as the picture is set by style sheet and compared
    // apart from the enabled state.
    QCOMPARE(f->button("hopping_flush")->styleSheet(),
             QStringLiteral("image: url(:/button/image/flush_gray.svg);"));
    QVERIFY(f->w<QWidget>("dssmtp")->isEnabled());

    // The next connect opens them again; a centre node keeps them open.
    f->button("link")->click();
    QVERIFY(!f->window()->isConnected());
    // currentType stays 2 here, so the rows must follow the configured type and not the current
    // one.
    f->server().state().workType = 1;
    QVERIFY(f->connectWindow());
    QVERIFY(f->w<QWidget>("hopping")->isEnabled());
    QVERIFY(f->w<QWidget>("dstc_config")->isEnabled());
    QVERIFY(!f->w<QWidget>("dssmtp_config")->isEnabled());
    QCOMPARE(f->button("dssmtp_config")->styleSheet(),
             QStringLiteral("image: url(:/button/image/config_gray.svg);"));
}

// The state changes behind the window's back. One query has to refresh both the switch label and
// the restart label.
void tst_E2E_Radio::restartReadRereadsState()
{
    QVERIFY(f->connectWindow());
    f->server().state().cfun = 0;
    f->button("device_restart_flush")->click();
    QTRY_COMPARE(f->text("device_restart_info"), QStringLiteral("当前值 : [ 关闭 ]"));
    QCOMPARE(f->text("device_switch_info"), QStringLiteral("当前值 : [ 关闭 ]"));
    QCOMPARE(f->bodies(), QByteArrayList{at("AT+CFUN?")});
}

// Two keys are followed, the one the module starts with and the one typed in. Neither may appear
// in a log line, and the label shows the key only after passwd_show is clicked.
void tst_E2E_Radio::keyStaysHidden()
{
    const QByteArray key = "C0FFEE00C0FFEE11";
    f->server().state().key = key;
    // Started before connecting, because the connect reads already fetch the module's key.
    LogCapture capture;
    const bool ok = f->connectWindow();
    f->applyInputs({"passwd=ABCDEF0123"});
    f->button("passwd_config")->click();
    // The key write and the query after it, so that both the sent key and the one read back pass
    // through the log.
    QTRY_COMPARE(f->server().received().size(), 2);
    QTRY_VERIFY(f->settled());
    capture.stop();
    QVERIFY(ok);
    const QStringList &log = capture.lines;

    QVERIFY(!log.isEmpty()); // the window does log
    for (const QString &line : log)
        QVERIFY2(!line.contains(QLatin1String(key)) && !line.contains(QLatin1String("ABCDEF0123")),
                 qPrintable(line));
    QCOMPARE(f->w<QLineEdit>("passwd")->echoMode(), QLineEdit::Password);
    QCOMPARE(f->text("passwd_info"), QStringLiteral("当前值 : [ ●●●●●●●● ]"));
    // One click uncovers both the label and the input field, the next covers both again.
    f->w<QPushButton>("passwd_show")->click();
    QCOMPARE(f->text("passwd_info"),
             QStringLiteral("当前值 : [ ABCDEF0123 ]")); // under 16 digits: no break
    QCOMPARE(f->w<QLineEdit>("passwd")->echoMode(), QLineEdit::Normal);
    f->w<QPushButton>("passwd_show")->click();
    QCOMPARE(f->w<QLineEdit>("passwd")->echoMode(), QLineEdit::Password);
    QVERIFY(!f->text("passwd_info").contains(QStringLiteral("ABCDEF0123")));
}

// The command goes out as typed and the answer appears unchanged, line ends included. No re-read
// follows and no box opens, unlike a row's write.
void tst_E2E_Radio::freeAtCommand()
{
    QVERIFY(f->connectWindow());
    f->applyInputs({"atCmd=AT+CFUN=1"});
    f->button("atCmd_config")->click();
    QTRY_COMPARE(f->text("display"), QStringLiteral("\r\nOK\r\n"));
    QCOMPARE(f->bodies(), QByteArrayList{"FormAtcmd_Param_Atcmd=AT+CFUN=1\r\n"});
    QVERIFY(f->boxes().isEmpty());
    // Module text is shown as it is, never as markup.
    QCOMPARE(f->w<QLabel>("display")->textFormat(), Qt::PlainText);
}

// A new address ends the connection, since the module can no longer be reached at the old one.
// Success is reported without waiting for an answer.
void tst_E2E_Radio::ipWriteDisconnects()
{
    QVERIFY(f->connectWindow());
    const QString address = f->server().address();
    // A 0 in a middle octet is an ordinary address.
    f->applyInputs({"ip_1=192", "ip_2=168", "ip_3=0", "ip_4=50"});
    f->server().setSilent(true); // the module moves away and never answers
    f->button("ip_config")->click();
    // Compared without waiting: the box has already been shown when click() returns, although the
    // module stays silent.
    QCOMPARE(f->boxes(), QStringList{"更新|更新成功"});
    QTRY_VERIFY(!f->window()->isConnected());
    QTRY_COMPARE(f->server().received().size(), 1);
    QCOMPARE(f->server().received().first().path, QByteArray("/boafrm/formNetifcfgProcess"));
    QCOMPARE(f->server().received().first().body, QByteArray("FormNetifcfg_Param_Ip=192.168.0.50"));
    QVERIFY(f->w<QWidget>("lineEdit_ip")->isEnabled());
    // The field keeps the old address and can be edited again; the new one is not filled in.
    QCOMPARE(f->w<QLineEdit>("lineEdit_ip")->text(), address);
    QVERIFY(!f->w<QWidget>("ip_config")->isEnabled());
    QCOMPARE(f->button("link")->styleSheet(),
             QStringLiteral("image: url(:/button/image/connect.svg);"));
}

void tst_E2E_Radio::temperatureThenLostModule()
{
    QVERIFY(f->connectWindow());
    // The poll comes every 5 s, so 8 s leave room for one tick and its answer.
    QTRY_VERIFY_WITH_TIMEOUT(!f->text("temperature").isEmpty(), 8000);
    QVERIFY(QRegularExpression(QStringLiteral("^Temperature: 4\\d °C$"))
                .match(f->text("temperature"))
                .hasMatch());
    // The label has just been filled, so the latest request on record is the poll that filled it.
    const ModuleServer::Received poll = f->server().received().last();
    QCOMPARE(poll.path, QByteArray("/boafrm/formShellCmdProcess"));
    QCOMPARE(poll.body,
             QByteArray("FormShellcmd_Param_Shellcmd=dmesg | busybox grep \"temperature\""));

    // The module goes away: the next tick finds the probe closed and cannot reconnect.
    f->server().close();
    // Up to 5 s can pass before the next tick notices the loss. The rest of the time is for the
    // failed reconnect.
    QTRY_COMPARE_WITH_TIMEOUT(f->boxes(), QStringList{"连接失败|无法访问主机"}, 12000);
    QVERIFY(!f->window()->isConnected());
    // An old temperature must not stay on screen once the window is disconnected.
    QVERIFY(f->text("temperature").isEmpty());
    QVERIFY(!f->w<QWidget>("band_flush")->isEnabled());
    QVERIFY(f->w<QWidget>("lineEdit_ip")->isEnabled());
    QVERIFY(f->w<QWidget>("crane_series")->isEnabled());
}

// The first row is refused at once, the second gets no reply and has to run into the window's own
// time limit.
void tst_E2E_Radio::unreachable_data()
{
    QTest::addColumn<bool>("silentListener");
    QTest::newRow("nothing listening") << false;
    QTest::newRow("no TCP answer") << true;
}

void tst_E2E_Radio::unreachable()
{
    QFETCH(bool, silentListener);
    quint16 port = 0;
    int fd = -1;
    QList<QTcpSocket *> fillers;
    if (!silentListener) {
        // Listening briefly yields a port that was free a moment ago. The server closes at the end
        // of this block, so connecting there is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    } else {
        // A listener with a full backlog that never accepts: SYNs go unanswered.
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        // Zeroed, so the port is 0 and the system picks a free one, which getsockname() reads back
        // below.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0);
        QVERIFY(::listen(fd, 0) == 0);
        QVERIFY(::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0);
        port = ntohs(a.sin_port);
        // Connections are added until one is not established within 300 ms, which shows that the
        // queue is full. They stay open until the end of the test to keep their places.
        for (int i = 0; i < 8; ++i) {
            auto *s = new QTcpSocket(this);
            fillers << s;
            s->connectToHost(QHostAddress::LocalHost, port);
            if (!s->waitForConnected(300)) break;
        }
        // All eight got through, so this system does not leave connections unanswered and the case
        // cannot be set up.
        if (fillers.last()->state() == QAbstractSocket::ConnectedState) {
            qDeleteAll(fillers);
            ::close(fd);
            QSKIP("the backlog does not fill here");
        }
    }
    f->w<QLineEdit>("lineEdit_ip")->setText(QStringLiteral("127.0.0.1:%1").arg(port));
    QElapsedTimer t;
    t.start();
    f->button("link")->click();
    QVERIFY(t.elapsed() < 1000); // the click does not wait for the module
    // These checks need a connect that is still pending. With nothing listening, the refusal may
    // already have ended it.
    if (silentListener) {
        QVERIFY(!f->button("link")->isEnabled());
        QVERIFY(!f->w<QWidget>("lineEdit_ip")->isEnabled());
        QTest::qWait(500);
        QVERIFY(f->boxes().isEmpty());
        QVERIFY(!f->button("link")->isEnabled());
    }
    QTRY_COMPARE_WITH_TIMEOUT(f->boxes(), QStringList{"连接失败|无法访问主机"}, 10000);
    // The failure must come from a time limit of at least 4 s, measured from the click. A refused
    // connection may fail sooner, so that row is left out.
    if (silentListener) QVERIFY(t.elapsed() >= 4000);
    QVERIFY(!f->window()->isConnected());
    QVERIFY(f->button("link")->isEnabled());
    QVERIFY(f->w<QWidget>("lineEdit_ip")->isEnabled());
    QVERIFY(!f->w<QWidget>("device_switch_flush")->isEnabled());
    qDeleteAll(fillers);
    if (fd >= 0) ::close(fd);
}

// The module accepts connections but answers nothing. The window still counts as connected, keeps
// its labels blank and can be disconnected at any time.
void tst_E2E_Radio::silentModuleLeavesWindowResponsive()
{
    f->server().setSilent(true);
    f->w<QLineEdit>("lineEdit_ip")->setText(f->server().address());
    f->button("link")->click();
    QTRY_VERIFY(f->window()->isConnected());
    // No read waits behind another: all ten go out.
    QTRY_COMPARE(f->server().received().size(), 10);
    // Waits for a possible eleventh request, yet stays well short of the first poll, which would
    // be counted here.
    QTest::qWait(300);
    QCOMPARE(f->server().received().size(), 10);
    QVERIFY(!f->settled()); // every read is still waiting
    // Blank, because no answer has arrived. A value here would not have come from the module.
    QCOMPARE(f->text("device_switch_info"), QStringLiteral("当前值 : [    ]"));
    // Disconnecting ends them at once, silently.
    f->button("link")->click();
    QVERIFY(!f->window()->isConnected());
    QVERIFY(f->settled());
    QVERIFY(f->w<QWidget>("lineEdit_ip")->isEnabled());
    QVERIFY(f->boxes().isEmpty());
    // Closing the window with requests outstanding releases them.
    f->window()->close();
}

// A connection dropped without an answer must not make the window send the request again: a
// repeated write could act on the module twice.
void tst_E2E_Radio::everyRequestGoesOutOnce()
{
    // The module reads each request and closes the connection without a word.
    f->server().setHostile(ModuleServer::Hostile::Drop);
    f->w<QLineEdit>("lineEdit_ip")->setText(f->server().address());
    f->button("link")->click();
    QTRY_VERIFY(f->window()->isConnected());
    // The poll is left out because the waits in this test can outlast its interval.
    QTRY_COMPARE(requestsBesidesPoll(f->server()), 10);
    QTRY_VERIFY(f->settled());
    QTest::qWait(300);
    QCOMPARE(requestsBesidesPoll(f->server()), 10); // ten reads, ten requests
    QVERIFY(f->boxes().isEmpty());                  // failed reads are silent

    struct Write
    {
        // Null for the restart, which takes no input.
        const char *input;
        const char *button;
        QByteArray path;
    };
    // One write by command and two by form, since they are posted to different paths.
    const Write writes[] = {{"device_switch=1", "device_switch_config", AtPath},
                            {nullptr, "device_restart_config", "/boafrm/formCfunProcess"},
                            {"mode=2", "mode_config", "/boafrm/formDdtcProcess"}};
    for (const Write &w : writes) {
        // Starts the count afresh, so that the 1 below covers this write alone.
        f->server().clearReceived();
        const int boxes = f->boxes().size();
        if (w.input) f->applyInputs({QLatin1String(w.input)});
        f->button(w.button)->click();
        QTRY_COMPARE(f->boxes().mid(boxes), QStringList{"更新|更新失败"});
        QTest::qWait(300);
        // One request means neither a repeat nor a re-read after the failure.
        QCOMPARE(requestsBesidesPoll(f->server()), 1);
        for (const ModuleServer::Received &r : f->server().received())
            QVERIFY(r.path == w.path || r.path == "/boafrm/formShellCmdProcess");
    }
    // The emulator took in the restart request but dropped it before acting on it, so its counter
    // has not moved.
    QCOMPARE(f->server().state().restarts, 0);
}

// Three stages: requests pile up until they time out, a disconnect ends those still waiting, and a
// new connection works normally.
void tst_E2E_Radio::stalledModuleThenRecovered()
{
    QVERIFY(f->connectWindow());
    f->server().stallAfter(0, 600000); // answers nothing from now on
    // Seven reads are left hanging first, so the write below is the eighth request and has to go
    // out beside them.
    for (int i = 0; i < 7; ++i)
        f->button("band_flush")->click();
    const int boxes = f->boxes().size();
    f->applyInputs({"device_switch=0"});
    f->button("device_switch_config")->click();
    // More than six at once: nothing waits for a free connection.
    QTRY_COMPARE(requestsBesidesPoll(f->server()), 8);
    QVERIFY(!f->settled());
    // The write ends with the failure message once its time is up; the reads quietly.
    QTRY_COMPARE_WITH_TIMEOUT(f->boxes().mid(boxes), QStringList{"更新|更新失败"},
                              AtClient::TimeoutMs + 5000);
    // A read that timed out leaves the last known value in place.
    QCOMPARE(f->text("band_info"), QStringLiteral("当前值 : [ 2.4G ]"));

    // Stuck again; a disconnect ends them at once.
    f->button("hopping_flush")->click();
    f->button("dstc_flush")->click();
    // The record was not cleared, so the two new reads raise the eight from above to ten.
    QTRY_COMPARE(requestsBesidesPoll(f->server()), 10);
    QVERIFY(!f->settled());
    f->button("link")->click();
    QVERIFY(f->settled()); // the poll's requests too
    QTest::qWait(300);
    // The one extra box is the failed write from before. The reads ended by the disconnect add
    // none.
    QCOMPARE(f->boxes().size(), boxes + 1);

    // The module is back: the window connects, reads and writes as before.
    f->server().stallAfter(0, 0);
    f->server().clearReceived();
    // Differs from the value on screen, so the label below can only change through a fresh read.
    f->server().state().cfun = 0;
    QTRY_VERIFY(f->button("link")->isEnabled());
    QVERIFY(f->connectWindow());
    QCOMPARE(f->text("device_switch_info"), QStringLiteral("当前值 : [ 关闭 ]"));
    f->applyInputs({"device_switch=1"});
    f->button("device_switch_config")->click();
    QTRY_COMPARE(f->text("device_switch_info"), QStringLiteral("当前值 : [ 打开 ]"));
    // Skips the failure box as well, leaving just the box of the new write.
    QCOMPARE(f->boxes().mid(boxes + 1), QStringList{"更新|更新成功"});
}

void tst_E2E_Radio::hostileAnswers_data()
{
    // The rows supply the column mode as a number, which the test casts to ModuleServer::Hostile.
    HostileChecks::addStreamingRows();
}

void tst_E2E_Radio::hostileAnswers()
{
    // However much the module sends, the window takes a few KB, hangs up and
    // reports a failed write; it stays responsive meanwhile.
    QFETCH(int, mode);
    // Connected before the module turns hostile, so the connect reads are not caught by it and the
    // switch label holds a real value.
    QVERIFY(f->connectWindow());
    f->server().setHostile(ModuleServer::Hostile(mode));
    // 256 MiB, an end to the stream in case the window never hangs up. The cast keeps the shift in
    // 64 bits.
    f->server().setStreamCap(qint64(256) << 20);
    // Taken after connecting, so the growth measured below leaves out what the connection itself
    // needed.
    const qint64 before = HostileChecks::residentKb();
    HostileChecks::LoopWatch watch;
    const int boxes = f->boxes().size();
    f->applyInputs({"device_switch=1"});
    f->button("device_switch_config")->click();
    QTRY_COMPARE_WITH_TIMEOUT(f->boxes().mid(boxes), QStringList{"更新|更新失败"}, 10000);
    // The window hung up, not the module (a temperature poll may have met the same).
    QTRY_VERIFY(f->server().streamsCutByPeer() >= 1);
    // 8 MiB is far above the few KB the window takes. It leaves room for data the module had sent
    // before it noticed the hang-up.
    QVERIFY2(f->server().streamed() < (8 << 20),
             qPrintable(QString::number(f->server().streamed())));
    // 64 MiB, a quarter of the stream cap, so a window that stored the whole stream would fail
    // here.
    QVERIFY2(HostileChecks::residentKb() - before < 64 * 1024,
             qPrintable(QStringLiteral("grew by %1 KB").arg(HostileChecks::residentKb() - before)));
    QVERIFY2(watch.longestGapMs() < 2000, qPrintable(QString::number(watch.longestGapMs())));
    // The failed write must not have changed the label.
    QCOMPARE(f->text("device_switch_info"), QStringLiteral("当前值 : [ 打开 ]"));

    // The next answer is an ordinary one again.
    f->server().setHostile(ModuleServer::Hostile::None);
    // The opposite of what the label shows, so the change proves that this answer was read.
    f->server().state().cfun = 0;
    f->button("device_switch_flush")->click();
    QTRY_COMPARE(f->text("device_switch_info"), QStringLiteral("当前值 : [ 关闭 ]"));
}

// Every answer is padded to tens of thousands of characters, so a log line that holds a whole one
// stands out by its length.
void tst_E2E_Radio::noWholeAnswerInTheLog()
{
    // Not the emulator's usual value, so the label below shows that the padded answer was
    // understood.
    f->server().state().hopping = 0;
    f->server().state().answerPadding = 40000; // a long answer, well within the limit
    LogCapture capture;
    const bool ok = f->connectWindow();
    f->applyInputs({"hopping=1", "radio_2400M=0", "radio_1400M=1"});
    f->button("hopping_config")->click(); // logs its answer
    f->button("band_config")->click();    // so does this one
    QTRY_COMPARE(requestsBesidesPoll(f->server()), 2);
    // The answers have to be in before the capture stops, or the lines they cause would be missed.
    QTRY_VERIFY(f->settled());
    capture.stop();
    QVERIFY(ok);
    const QStringList &log = capture.lines;
    QCOMPARE(f->text("hopping_info"), QStringLiteral("当前值 : [ 关闭 ]")); // still read
    // Makes sure that lines about hopping were captured; the length check below would pass on an
    // empty list.
    QVERIFY(log.filter(QStringLiteral("hopping")).size() >= 2);
    // A padded answer has over 40000 characters, so 400 leaves room for a shortened excerpt but
    // not for the whole. A failure prints just the first 200.
    for (const QString &line : log)
        QVERIFY2(line.size() < 400, qPrintable(line.left(200)));
}

// The log window is separate from the fixture's window and shares only the emulator. It must end
// up with one row for each link the emulator reports.
void tst_E2E_Radio::logWindowReadsTheEmulatorsReports()
{
    logWidget log;
    log.show();
    // Input field and button are found by object name, so renaming them in the window breaks this
    // test.
    log.findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->setText(f->server().address());
    log.findChild<QPushButton *>(QStringLiteral("link"))->click(); // Heron, centre node
    QTRY_COMPARE_WITH_TIMEOUT(log.rows().size(), f->server().state().links, 10000);
    QVERIFY(!f->server().received().isEmpty());
    // Written out in full because at() would add a line end, which this window does not send.
    QCOMPARE(f->server().received().last().body, QByteArray("FormAtcmd_Param_Atcmd=AT^DAPR=2"));
}

QTEST_MAIN(tst_E2E_Radio)
#include "tst_e2e_radio.moc"
