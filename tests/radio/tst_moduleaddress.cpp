// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/moduleaddress.h"

#include <QtTest>

// Two tables drive ModuleAddress::parse(): the one for parse() gives the parts expected of
// accepted addresses and mixes in refused ones, the one for hostile() holds refusals only. The
// parts are checked because authority() goes into a URL and fileName() has to serve as a plain
// file name.
class tst_ModuleAddress : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void hostile_data();
    void hostile();
};

void tst_ModuleAddress::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host"); // empty: refused
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("authority");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("ipv4") << "192.168.168.11"
                          << "192.168.168.11" << 80 << "192.168.168.11"
                          << "192.168.168.11";
    // Blanks around the text are dropped, those inside are not, see "space inside". The colon
    // before the port becomes an underscore in the file name.
    QTest::newRow("ipv4 port") << " 127.0.0.1:8080 "
                               << "127.0.0.1" << 8080 << "127.0.0.1:8080"
                               << "127.0.0.1_8080";
    // 80 is the default, so an address typed with or without it yields the same authority and the
    // same file name.
    QTest::newRow("port 80 kept out") << "127.0.0.1:80"
                                      << "127.0.0.1" << 80 << "127.0.0.1"
                                      << "127.0.0.1";
    QTest::newRow("host name") << "module.local"
                               << "module.local" << 80 << "module.local"
                               << "module.local";
    // Without brackets, ::1 is all address and no port. In the file name each colon of the address
    // turns into a hyphen: ::1 gives --1, and with port 9000 it gives --1_9000.
    QTest::newRow("ipv6 bare") << "::1"
                               << "::1" << 80 << "[::1]"
                               << "--1";
    QTest::newRow("ipv6 port") << "[::1]:9000"
                               << "::1" << 9000 << "[::1]:9000"
                               << "--1_9000";
    QTest::newRow("empty") << ""
                           << "" << 0 << ""
                           << "";
    // Digits and dots must form a whole IPv4 address; this text and the three octets below are not
    // let through as host names instead.
    QTest::newRow("ipv4 out of range") << "192.168.1.300"
                                       << "" << 0 << ""
                                       << "";
    QTest::newRow("three octets") << "10.1.1"
                                  << "" << 0 << ""
                                  << "";
    // 0 and 65536 lie just outside either end of the valid range, 1 to 65535.
    QTest::newRow("port zero") << "127.0.0.1:0"
                               << "" << 0 << ""
                               << "";
    QTest::newRow("port too big") << "127.0.0.1:65536"
                                  << "" << 0 << ""
                                  << "";
    QTest::newRow("port not digits") << "127.0.0.1:8a"
                                     << "" << 0 << ""
                                     << "";
    QTest::newRow("space inside") << "127.0.0.1 x"
                                  << "" << 0 << ""
                                  << "";
    QTest::newRow("CR LF") << "127.0.0.1\r\nHost: evil"
                           << "" << 0 << ""
                           << "";
    QTest::newRow("path") << "127.0.0.1/../x"
                          << "" << 0 << ""
                          << "";
    QTest::newRow("dots") << ".."
                          << "" << 0 << ""
                          << "";
    // The zone stays in host() but is left out of the authority. The file name turns the percent
    // sign into an underscore: fe80::1%eth0 gives fe80--1_eth0.
    QTest::newRow("zone of a link-local address") << "fe80::1%eth0"
                                                  << "fe80::1%eth0" << 80 << "[fe80::1]"
                                                  << "fe80--1_eth0";
    QTest::newRow("zone in brackets, port") << "[fe80::1%2]:8080"
                                            << "fe80::1%2" << 8080 << "[fe80::1]:8080"
                                            << "fe80--1_2_8080";
    QTest::newRow("mapped ipv4 in brackets")
        << "[::ffff:127.0.0.1]:18510"
        << "::ffff:127.0.0.1" << 18510 << "[::ffff:127.0.0.1]:18510"
        << "--ffff-127.0.0.1_18510";
    QTest::newRow("bracket unclosed") << "[::1:80"
                                      << "" << 0 << ""
                                      << "";
    QTest::newRow("bracket ipv4") << "[127.0.0.1]"
                                  << "" << 0 << ""
                                  << "";
    QTest::newRow("url") << "http://127.0.0.1"
                         << "" << 0 << ""
                         << "";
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
    // A refused row has only fillers in the other columns, so they are not compared.
    if (host.isEmpty()) return;
    QCOMPARE(a.host(), host);
    QCOMPARE(int(a.port()), port);
    QCOMPARE(a.authority(), authority);
    QCOMPARE(a.fileName(), fileName);
    // The file name of an address that passes is a plain name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    QVERIFY(plain.match(a.fileName()).hasMatch());
    QVERIFY(!a.fileName().contains(QLatin1String("..")));
    QCOMPARE(a.url(QStringLiteral("/boafrm/formAt")).toString(),
             QStringLiteral("http://") + authority + QStringLiteral("/boafrm/formAt"));
}

void tst_ModuleAddress::hostile_data()
{
    QTest::addColumn<QString>("text");
    // A one-character string holding NUL. Written inside a plain literal, NUL would end the C
    // string and cut the row's text short.
    const QString nul(QChar(0));
    QTest::newRow("CR LF inside brackets") << "[::ffff:127.0.0.1\r\n]:18510";
    QTest::newRow("LF inside brackets") << "[::1\n]";
    QTest::newRow("blank inside brackets") << "[::1 ]:80";
    QTest::newRow("tab inside brackets") << "[\t::1]";
    QTest::newRow("NUL and a path inside brackets") << "[::ffff:127.0.0.1" + nul + "/../../x]";
    QTest::newRow("NUL after ipv4") << "127.0.0.1" + nul;
    QTest::newRow("NUL in a host name") << "module" + nul + ".local";
    QTest::newRow("CR LF after ipv4") << "127.0.0.1\r\nHost: x";
    QTest::newRow("CR LF after the port") << "127.0.0.1:80\r\nX: y";
    QTest::newRow("slash") << "127.0.0.1/x";
    QTest::newRow("backslash") << "module\\..\\x";
    QTest::newRow("dot dot") << "../../etc/passwd";
    QTest::newRow("brackets inside brackets") << "[[::1]]:80";
    QTest::newRow("bracket inside brackets") << "[::1[]";
    QTest::newRow("second bracket pair") << "[::1]:80[::2]";
    QTest::newRow("bracket in a host name") << "mod]ule";
    // A zone belongs to a link-local address, so one on a global or IPv4 address is refused. As
    // the zone goes into the file name, a slash, two dots or a line break in it would reach the
    // path.
    QTest::newRow("zone on a global address") << "2001:db8::1%eth0";
    QTest::newRow("zone with a slash") << "fe80::1%../x";
    QTest::newRow("zone with dots") << "fe80::1%a..b";
    QTest::newRow("zone with CR LF") << "[fe80::1%eth0\r\n]";
    QTest::newRow("empty zone") << "fe80::1%";
    QTest::newRow("zone on ipv4") << "127.0.0.1%eth0";
    QTest::newRow("port 0") << "[::1]:0";
    // Squeezed into 16 bits unchecked, 65536 would wrap to 0, and the 99999 below to 34463, which
    // is a valid port.
    QTest::newRow("port 65536") << "[::1]:65536";
    QTest::newRow("port 99999") << "module.local:99999";
    // Number conversions such as QString::toInt() take a leading sign, so a successful conversion
    // alone does not prove that the port is all digits.
    QTest::newRow("port with a sign") << "127.0.0.1:+80";
    QTest::newRow("two ports") << "127.0.0.1:80:81";
    // In a URL these three would give the text another meaning: what precedes the @ is a user
    // name, and ? and # end the path.
    QTest::newRow("user info") << "user@127.0.0.1";
    QTest::newRow("query") << "127.0.0.1?x=1";
    QTest::newRow("fragment") << "127.0.0.1#x";
    QTest::newRow("percent-encoded CR") << "127.0.0.1%0d";
    QTest::newRow("non-ASCII") << QStringLiteral("modul\u00e9.local");
    // U+FF0E counts as an ordinary dot once IDNA mapping has run, so the text has to be refused
    // before that turns it into an IPv4 address.
    QTest::newRow("full-width dot") << QStringLiteral("127\uff0e0.0.1");
    QTest::newRow("DEL") << "127.0.0.1" + QString(QChar(0x7f));
    // A DNS label holds at most 63 characters; this one has 64.
    QTest::newRow("long label") << QString(64, QLatin1Char('a')) + ".local";
}

void tst_ModuleAddress::hostile()
{
    // Whatever is typed, nothing that could break a header line or a path
    // comes out of a parsed address.
    QFETCH(QString, text);
    const ModuleAddress a = ModuleAddress::parse(text);
    QVERIFY2(!a.isValid(), qPrintable(a.host()));
}

QTEST_MAIN(tst_ModuleAddress)
#include "tst_moduleaddress.moc"
