// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/moduleaddress.h"

#include <QtTest>

// Runs a table of address texts through ModuleAddress::parse() and compares the parts that come
// out. parse_data() fills the table and QtTest then calls parse() once per row, so a new case
// needs only a new row. An empty host column marks a text that must give an invalid address. In
// accepted rows a missing port becomes 80, and port 80 is left out of the authority and the file
// name.
class tst_ModuleAddress : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void tst_ModuleAddress::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host"); // empty: refused
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("authority");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("ipv4") << "192.168.168.11" << "192.168.168.11" << 80 << "192.168.168.11"
                          << "192.168.168.11";
    QTest::newRow("ipv4 port") << " 127.0.0.1:8080 " << "127.0.0.1" << 8080 << "127.0.0.1:8080"
                               << "127.0.0.1_8080";
    QTest::newRow("port 80 kept out") << "127.0.0.1:80" << "127.0.0.1" << 80 << "127.0.0.1"
                                      << "127.0.0.1";
    QTest::newRow("host name") << "module.local" << "module.local" << 80 << "module.local"
                               << "module.local";
    // A bare IPv6 host gets brackets in the authority, since its colons would otherwise read as a
    // port separator. In the file name colons turn into dashes and the port follows an underscore:
    // [::1]:9000 becomes --1_9000.
    QTest::newRow("ipv6 bare") << "::1" << "::1" << 80 << "[::1]" << "--1";
    QTest::newRow("ipv6 port") << "[::1]:9000" << "::1" << 9000 << "[::1]:9000" << "--1_9000";
    QTest::newRow("empty") << "" << "" << 0 << "" << "";
    QTest::newRow("ipv4 out of range") << "192.168.1.300" << "" << 0 << "" << "";
    QTest::newRow("three octets") << "10.1.1" << "" << 0 << "" << "";
    QTest::newRow("port zero") << "127.0.0.1:0" << "" << 0 << "" << "";
    QTest::newRow("port too big") << "127.0.0.1:65536" << "" << 0 << "" << "";
    QTest::newRow("port not digits") << "127.0.0.1:8a" << "" << 0 << "" << "";
    QTest::newRow("space inside") << "127.0.0.1 x" << "" << 0 << "" << "";
    QTest::newRow("CR LF") << "127.0.0.1\r\nHost: evil" << "" << 0 << "" << "";
    QTest::newRow("path") << "127.0.0.1/../x" << "" << 0 << "" << "";
    QTest::newRow("dots") << ".." << "" << 0 << "" << "";
    QTest::newRow("scope id") << "fe80::1%eth0" << "" << 0 << "" << "";
    QTest::newRow("bracket unclosed") << "[::1:80" << "" << 0 << "" << "";
    QTest::newRow("bracket ipv4") << "[127.0.0.1]" << "" << 0 << "" << "";
    QTest::newRow("url") << "http://127.0.0.1" << "" << 0 << "" << "";
}

void tst_ModuleAddress::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, authority);
    QFETCH(QString, fileName);

    const ModuleAddress a = ModuleAddress::parse(text);
    QCOMPARE(a.isValid(), !host.isEmpty());
    // A refused row ends here, so its port 0 and empty strings are mere fillers that are not
    // compared with anything.
    if (host.isEmpty())
        return;
    QCOMPARE(a.host(), host);
    QCOMPARE(int(a.port()), port);
    QCOMPARE(a.authority(), authority);
    QCOMPARE(a.fileName(), fileName);
    QVERIFY(!a.fileName().contains(QLatin1Char('/')));
    QCOMPARE(a.url(QStringLiteral("/boafrm/formAt")).toString(),
             QStringLiteral("http://") + authority + QStringLiteral("/boafrm/formAt"));
}

QTEST_MAIN(tst_ModuleAddress)
#include "tst_moduleaddress.moc"
