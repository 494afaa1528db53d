// SPDX-License-Identifier: GPL-3.0-or-later
// The radio parameter window on its own: controls, input checks, opening.
#include "app/mainwindow.h"
#include "data/usersettings.h"
#include "radio/logwidget.h"
#include "radio/rfparaconfig.h"
#include "radiofixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// init() and cleanup() run around each test and each data row, so each gets a fresh fixture with a
// window and a module server, and no state from the test before. The tests reach them through f:
// w() and button() find controls by object name, boxes() lists message boxes as title and text
// parted by a bar, and server().received() and bodies() show what reached the module.
class tst_RFParaConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialState();
    void seriesBox();
    void invalidAddress_data();
    void invalidAddress();
    void refusedInput_data();
    void refusedInput();
    void startScreenOpensWindows();
    void logButtonOpensLogWindows();
    void lastAddressIsRemembered();

private:
    QScopedPointer<RadioFixture> f;
};

void tst_RFParaConfig::init()
{
    f.reset(new RadioFixture);
    QVERIFY(f->isValid());
}

void tst_RFParaConfig::cleanup()
{
    f.reset();
}

void tst_RFParaConfig::initialState()
{
    QCOMPARE(f->window()->windowTitle(), QStringLiteral("RF Radio Setting V1.1.0"));
    QCOMPARE(f->window()->size(), QSize(800, 986));
    QCOMPARE(f->w<QLineEdit>("lineEdit_ip")->text(), QStringLiteral("192.168.168.11"));
    QVERIFY(!f->window()->isConnected());
    QCOMPARE(f->button("link")->styleSheet(),
             QStringLiteral("image: url(:/button/image/connect.svg);"));
    for (const char *name :
         {"lineEdit_ip", "crane_series", "radio_800M", "radio_1400M", "radio_2400M", "link"})
        QVERIFY2(f->w<QWidget>(name)->isEnabled(), name);
    for (const char *name :
         {"device_switch", "passwd", "mode", "ip_1", "ip_4", "hopping", "dstc", "dssmtp", "baud",
          "power", "fre_point", "dsonscap_mode", "atCmd", "atCmd_config"})
        QVERIFY2(!f->w<QWidget>(name)->isEnabled(), name);
    // Each name stands for two buttons, name_flush to read and name_config to write, so the eleven
    // names cover 22 buttons.
    for (const char *row : {"device_switch", "device_restart", "band", "passwd", "mode", "ip",
                            "hopping", "dstc", "dssmtp", "group", "dsonscap"}) {
        const QByteArray read = QByteArray(row) + "_flush", write = QByteArray(row) + "_config";
        QVERIFY2(!f->button(read)->isEnabled() && !f->button(write)->isEnabled(), row);
        QCOMPARE(f->button(read)->styleSheet(),
                 QStringLiteral("image: url(:/button/image/flush_gray.svg);"));
        QCOMPARE(f->button(write)->styleSheet(),
                 QStringLiteral("image: url(:/button/image/config_gray.svg);"));
    }
    QCOMPARE(f->button("drpr_log_create")->styleSheet(),
             QStringLiteral("image: url(:/button/image/add_gray.svg);"));
    // isHidden() tells whether the widget itself was hidden. isVisible() would not do: it is false
    // for each child as long as the window is not shown.
    for (const char *name :
         {"label_11", "dsonscap_info", "dsonscap_mode", "dsonscap_flush", "dsonscap_config"})
        QVERIFY2(f->w<QWidget>(name)->isHidden(), name);
    // -1 is no choice at all, even where the list is filled: baud has 20M at index 4. The
    // unselected rows of refusedInput() need their boxes in this state.
    for (const char *name : {"device_switch", "mode", "hopping", "dstc", "baud", "dsonscap_mode"})
        QCOMPARE(f->w<QComboBox>(name)->currentIndex(), -1);
    QCOMPARE(f->w<QComboBox>("baud")->itemText(4), QStringLiteral("20M"));
    QCOMPARE(f->text("band_info"), QStringLiteral("当前类型 : [    ]"));
    QCOMPARE(f->text("ip_info"), QStringLiteral("当前IP : [    ]"));
    QCOMPARE(f->text("dsonscap_info"), QStringLiteral("当前状态: [    ]"));
    QVERIFY(f->text("temperature").isEmpty());
}

void tst_RFParaConfig::seriesBox()
{
    auto *series = f->w<QCheckBox>("crane_series");
    series->setChecked(true);
    QCOMPARE(f->w<QRadioButton>("radio_800M")->text(), QStringLiteral("500/600M"));
    QVERIFY(f->w<QWidget>("radio_2400M")->isHidden());
    QVERIFY(!f->w<QWidget>("dsonscap_mode")->isHidden());
    series->setChecked(false);
    QCOMPARE(f->w<QRadioButton>("radio_800M")->text(), QStringLiteral("800M"));
    QVERIFY(!f->w<QWidget>("radio_2400M")->isHidden());
    QVERIFY(f->w<QWidget>("label_11")->isHidden());
}

void tst_RFParaConfig::invalidAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("not a host name") << "module host";
    QTest::newRow("octet too big") << "192.168.1.300";
    QTest::newRow("port too big") << "127.0.0.1:99999";
    QTest::newRow("header injection") << "127.0.0.1\r\nHost: x";
}

void tst_RFParaConfig::invalidAddress()
{
    QFETCH(QString, address);
    f->w<QLineEdit>("lineEdit_ip")->setText(address);
    f->button("link")->click();
    QCOMPARE(f->boxes().size(), 1);
    QVERIFY(f->boxes().first().startsWith(QStringLiteral("警告|")));
    QVERIFY(!f->window()->isConnected());
    QVERIFY(f->button("link")->isEnabled());
}

// A row holds name=value inputs for applyInputs(), the write button to press and the warning
// expected. Controls that are not named keep the state they have after the connect.
void tst_RFParaConfig::refusedInput_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("warning");

    const QString option = QStringLiteral("请选择一个选项!");
    const QString band = QStringLiteral("请选择一个频段!");
    const QString key =
        QStringLiteral("十六进制输入，即0~9，A~F或a~f，长度不超过64个字符，即32个字节。必须偶数");
    const QString ip = QStringLiteral("请输入完整的IP地址!");
    QTest::newRow("on/off unselected") << QStringList{} << "device_switch_config" << option;
    QTest::newRow("two bands") << QStringList{"radio_800M=1", "radio_1400M=1", "radio_2400M=0"}
                               << "band_config" << band;
    // Switching off 2400M is enough to leave no band, as the other two are off at that point.
    QTest::newRow("no band") << QStringList{"radio_2400M=0"} << "band_config" << band;
    // Each key breaks a rule of its own: ABC has an odd length, the empty one has an even length
    // but holds nothing, 66 digits exceed 64, and 0G has an even length but G is no hex digit.
    QTest::newRow("key odd") << QStringList{"passwd=ABC"} << "passwd_config" << key;
    QTest::newRow("key empty") << QStringList{"passwd="} << "passwd_config" << key;
    QTest::newRow("key of 66") << QStringList{"passwd=" + QString(66, '1')} << "passwd_config"
                               << key;
    QTest::newRow("key not hex") << QStringList{"passwd=0G"} << "passwd_config" << key;
    QTest::newRow("node unselected") << QStringList{} << "mode_config" << option;
    // ip_4 is left empty, which gets the warning about an incomplete address. The three rows after
    // this one fill all four fields and get the other warning: for a last field of 0, a field
    // above 255, and loopback.
    QTest::newRow("ip field empty")
        << QStringList{"ip_1=10", "ip_2=1", "ip_3=1"} << "ip_config" << ip;
    const QString notIp = QStringLiteral("请输入正确的IP地址!");
    QTest::newRow("ip last field 0")
        << QStringList{"ip_1=10", "ip_2=1", "ip_3=1", "ip_4=0"} << "ip_config" << notIp;
    QTest::newRow("ip field 256") << QStringList{"ip_1=10", "ip_2=1", "ip_3=1", "ip_4=256"}
                                  << "ip_config" << notIp;
    QTest::newRow("ip loopback") << QStringList{"ip_1=127", "ip_2=0", "ip_3=0", "ip_4=1"}
                                 << "ip_config" << notIp;
    QTest::newRow("hopping unselected") << QStringList{} << "hopping_config" << option;
    QTest::newRow("ratio unselected") << QStringList{} << "dstc_config" << option;
    QTest::newRow("CA/MIMO unselected") << QStringList{} << "dsonscap_config" << option;
    QTest::newRow("no AT command") << QStringList{} << "atCmd_config"
                                   << "请输入AT指令!";
}

void tst_RFParaConfig::refusedInput()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, write);
    QFETCH(QString, warning);

    // Connected, the rows are open at once; the reads are still going out.
    QVERIFY(f->connectWindow(false));
    // mid(boxes) skips boxes raised earlier, so the comparison demands exactly one new box. The
    // rows without a selection depend on no read answer having filled the control before the
    // click.
    const int boxes = f->boxes().size();
    f->applyInputs(inputs);
    f->button(write.toLatin1())->click();
    QCOMPARE(f->boxes().mid(boxes), QStringList{"警告|" + warning});
    // Only the ten reads of the connect reach the module.
    QTRY_COMPARE(f->server().received().size(), 10);
    // First the tenth read is awaited, then the traffic settles, then the count is taken again: a
    // write slipping out after the warning would be number eleven. The bodies confirm it, as a
    // read ends in a question mark.
    QTRY_VERIFY(f->settled());
    QCOMPARE(f->server().received().size(), 10);
    for (const QByteArray &body : f->bodies())
        QVERIFY2(body.endsWith("?\r\n"), body.constData());
}

void tst_RFParaConfig::startScreenOpensWindows()
{
    auto windows = [] {
        QList<RFParaConfig *> out;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<RFParaConfig *>(top)) out << r;
        return out;
    };
    const int before = windows().size();
    {
        MainWindow main;
        auto *open = main.findChild<QPushButton *>(QStringLiteral("pushButton"));
        QVERIFY(open);
        open->click();
        open->click();
        QList<RFParaConfig *> opened = windows();
        // The fixture's own window is a top-level widget too and must not count. Two presses give
        // two separate windows.
        opened.removeAll(f->window());
        QCOMPARE(opened.size(), 2);
        for (RFParaConfig *r : opened) {
            // Without a parent, the window does not go away with the start screen, and no parent
            // will delete it either, hence the check for WA_DeleteOnClose.
            QVERIFY(!r->parentWidget());
            QVERIFY(r->isVisible());
            QVERIFY(r->testAttribute(Qt::WA_DeleteOnClose));
            r->close();
        }
    }
    // close() only posts the deletion, and no event loop runs here to carry it out, so the
    // deferred deletes are sent by hand before the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(windows().size(), before);
}

void tst_RFParaConfig::logButtonOpensLogWindows()
{
    QVERIFY(f->connectWindow(false));
    f->button("drpr_log_create")->click();
    f->button("drpr_log_create")->click();
    QList<logWidget *> logs;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *l = qobject_cast<logWidget *>(top)) logs << l;
    QCOMPARE(logs.size(), 2);
    for (logWidget *l : logs) {
        QVERIFY(!l->parentWidget());
        QVERIFY(l->isVisible());
        QVERIFY(!l->isConnected()); // its own connection, not the window's
        QVERIFY(l->testAttribute(Qt::WA_DeleteOnClose));
        l->close();
    }
    // Deletes the closed log windows now; left alive, they would be found by a later search of the
    // top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_RFParaConfig::lastAddressIsRemembered()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("selvane.conf"));
    UserSettings::useFile(ini);
    // Undoes the redirection on each way out, also when a failed QVERIFY returns early. Being
    // declared after dir, the guard runs before the directory is removed.
    auto off = qScopeGuard([] { UserSettings::useFile(QString()); });
    // Nothing kept yet: the first-run address.
    {
        // A window takes the address when it is built, so each check needs a new one; the
        // fixture's window was made before the switch to this file.
        RFParaConfig fresh;
        QCOMPARE(fresh.findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->text(),
                 QStringLiteral("192.168.168.11"));
    }
    // A connection that worked is kept for both kinds of window.
    QVERIFY(f->connectWindow(false));
    const QString address = f->w<QLineEdit>("lineEdit_ip")->text();
    QVERIFY(address.startsWith(QLatin1String("127.0.0.1")));
    {
        RFParaConfig next;
        QCOMPARE(next.findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->text(), address);
        logWidget log;
        QCOMPARE(log.findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->text(), address);
    }
    // What the settings file holds is read as outside input: no address, no use.
    QSettings(ini, QSettings::IniFormat)
        .setValue(QStringLiteral("radio/address"), QStringLiteral("1.2.3.4/../x\nHost: evil"));
    // The temporary QSettings has written the file by the end of its statement. The stored text
    // starts like an address, but is refused whole rather than cut to its valid front, and the
    // first-run address takes its place.
    RFParaConfig edited;
    QCOMPARE(edited.findChild<QLineEdit *>(QStringLiteral("lineEdit_ip"))->text(),
             QStringLiteral("192.168.168.11"));
}

QTEST_MAIN(tst_RFParaConfig)
#include "tst_rfparaconfig.moc"
