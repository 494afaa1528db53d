// SPDX-License-Identifier: GPL-3.0-or-later
// The radio module's reply texts and request bodies, without a window.
#include "radio/atreply.h"

#include <QtTest>

using IntList = QVector<int>;
Q_DECLARE_METATYPE(IntList)

class tst_AtReply : public QObject
{
    Q_OBJECT

private slots:
    void queries_data();
    void queries();
    void bandMask_data();
    void bandMask();
    void key_data();
    void key();
    void writeAck_data();
    void writeAck();
    void temperature_data();
    void temperature();
    void linkGroupCommand_data();
    void linkGroupCommand();
    void validKey_data();
    void validKey();
    void moduleIpAddress_data();
    void moduleIpAddress();
    void bodies();
    void bandText();
};

namespace {
IntList parse(const QString &kind, const QByteArray &body)
{
    if (kind == "cfun") return AtReply::cfun(body);
    if (kind == "ddtc") return AtReply::nodeType(body);
    if (kind == "ip") return AtReply::moduleIp(body);
    if (kind == "dfhc") return AtReply::hopping(body);
    if (kind == "dstc") return AtReply::ratio(body);
    if (kind == "dssmtp") return AtReply::maxPower(body);
    if (kind == "drps") return AtReply::linkGroup(body, false);
    if (kind == "drps crane") return AtReply::linkGroup(body, true);
    if (kind == "dsonscap") return AtReply::caMimo(body);
    return {-999};
}
} // namespace

void tst_AtReply::queries_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<IntList>("values");

    QTest::newRow("cfun 0") << "cfun" << QByteArray("\r\n+CFUN: 0\r\n\r\nOK\r\n") << IntList{0};
    QTest::newRow("cfun marker blank digit") << "cfun" << QByteArray("+CFUN: 1") << IntList{1};
    QTest::newRow("cfun no white space") << "cfun" << QByteArray("+CFUN:1") << IntList{1};
    QTest::newRow("cfun after another line")
        << "cfun" << QByteArray("\r\nBUSY\r\n+CFUN: 1\r\n\r\nOK\r\n") << IntList{};
    QTest::newRow("cfun without marker") << "cfun" << QByteArray("\r\nOK\r\n") << IntList{};
    QTest::newRow("cfun sign only") << "cfun" << QByteArray("\r\n+CFUN: -\r\n") << IntList{};
    QTest::newRow("cfun negative") << "cfun" << QByteArray("\r\n+CFUN: -7") << IntList{-7};
    QTest::newRow("cfun int32 max")
        << "cfun" << QByteArray("+CFUN: 2147483647") << IntList{2147483647};
    QTest::newRow("cfun overflow") << "cfun" << QByteArray("+CFUN: 2147483648") << IntList{};
    QTest::newRow("cfun empty") << "cfun" << QByteArray() << IntList{};
    QTest::newRow("ddtc both") << "ddtc" << QByteArray("\r\n^DDTC: 1,2\r\n\r\nOK\r\n")
                               << IntList{1, 2};
    QTest::newRow("ddtc cut after first") << "ddtc" << QByteArray("\r\n^DDTC: 2,") << IntList{2};
    QTest::newRow("ddtc blank before comma")
        << "ddtc" << QByteArray("\r\n^DDTC: 2 ,1") << IntList{2};
    QTest::newRow("ip") << "ip" << QByteArray("\r\n^NETIFCFG: 2,\"192.168.168.11\"\r\n\r\nOK\r\n")
                        << IntList{192, 168, 168, 11};
    QTest::newRow("ip partial") << "ip" << QByteArray("\r\n^NETIFCFG: 2,\"10.0.") << IntList{10, 0};
    QTest::newRow("ip other interface")
        << "ip" << QByteArray("\r\n^NETIFCFG: 1,\"10.0.0.1\"") << IntList{};
    QTest::newRow("dfhc") << "dfhc" << QByteArray("\r\n^DFHC: 1\r\n\r\nOK\r\n") << IntList{1};
    QTest::newRow("dfhc no marker") << "dfhc" << QByteArray("\r\n^DFH: 1\r\n") << IntList{};
    QTest::newRow("dstc") << "dstc" << QByteArray("\r\n^DSTC: 3\r\n\r\nOK\r\n") << IntList{3};
    QTest::newRow("dssmtp negative")
        << "dssmtp" << QByteArray("\r\n^DSSMTP: \"-12\"\r\n\r\nOK\r\n") << IntList{-12};
    QTest::newRow("dssmtp unquoted") << "dssmtp" << QByteArray("\r\n^DSSMTP: 12\r\n") << IntList{};
    QTest::newRow("drps plain") << "drps" << QByteArray("\r\n^DRPS: 24015,2,\"23\"\r\n\r\nOK\r\n")
                                << IntList{24015, 2, 23};
    QTest::newRow("drps crane without parentheses")
        << "drps crane" << QByteArray("\r\n^DRPS: 24015,2,\"23\"\r\n\r\nOK\r\n") << IntList{};
    QTest::newRow("drps crane") << "drps crane"
                                << QByteArray("\r\n^DRPS: (8060,5,\"-3\")\r\n\r\nOK\r\n")
                                << IntList{8060, 5, -3};
    QTest::newRow("drps plain with parentheses")
        << "drps" << QByteArray("\r\n^DRPS: (24015,2,\"23\")\r\n") << IntList{};
    QTest::newRow("dsonscap") << "dsonscap" << QByteArray("\r\n^DSONSCAP: 2\r\n\r\nOK\r\n")
                              << IntList{2};
}

void tst_AtReply::queries()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, body);
    QFETCH(IntList, values);
    QCOMPARE(parse(kind, body), values);
}

void tst_AtReply::bandMask_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("mask"); // -1: nothing read

    QTest::newRow("0C") << QByteArray("\r\n^DAOCNDI: 0C\r\n\r\nOK\r\n") << 12;
    QTest::newRow("lower case") << QByteArray("\r\n^DAOCNDI: 0c") << 12;
    QTest::newRow("0x prefix") << QByteArray("\r\n^DAOCNDI: 0x08") << 8;
    QTest::newRow("16 bits") << QByteArray("\r\n^DAOCNDI: FFFF") << 0xFFFF;
    QTest::newRow("too wide") << QByteArray("\r\n^DAOCNDI: 10000") << -1;
    QTest::newRow("not hex") << QByteArray("\r\n^DAOCNDI: G1") << -1;
    QTest::newRow("no marker") << QByteArray("\r\n^DAOCND: 0C") << -1;
}

void tst_AtReply::bandMask()
{
    QFETCH(QByteArray, body);
    QFETCH(int, mask);
    const auto m = AtReply::bandMask(body);
    QCOMPARE(m ? int(*m) : -1, mask);
}

void tst_AtReply::key_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("read");

    QTest::newRow("quoted") << QByteArray("\r\n^DAPI: \"00AABB\"\r\n\r\nOK\r\n")
                            << QByteArray("00AABB") << true;
    QTest::newRow("empty key") << QByteArray("\r\n^DAPI: \"\"\r\n") << QByteArray() << true;
    QTest::newRow("one quote") << QByteArray("\r\n^DAPI: \"00AA") << QByteArray() << false;
    QTest::newRow("no marker") << QByteArray("\r\n\"00AA\"") << QByteArray() << false;
}

void tst_AtReply::key()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, key);
    QFETCH(bool, read);
    const auto k = AtReply::key(body);
    QCOMPARE(bool(k), read);
    if (k) QCOMPARE(*k, key);
}

void tst_AtReply::writeAck_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("ack");
    const int failure = int(AtReply::WriteAck::Failure), success = int(AtReply::WriteAck::Success),
              other = int(AtReply::WriteAck::Other);

    QTest::newRow("OK alone") << QByteArray("OK") << success;
    QTest::newRow("CR LF OK CR LF") << QByteArray("\r\nOK\r\n") << success;
    QTest::newRow("OK and a byte") << QByteArray("OK\n") << other;
    QTest::newRow("CR LF OK CR LF and a byte") << QByteArray("\r\nOK\r\n ") << other;
    QTest::newRow("lower case") << QByteArray("ok") << other;
    QTest::newRow("CME line") << QByteArray("\r\n+CME ERROR: 100\r\n") << failure;
    QTest::newRow("CME bare") << QByteArray("+CME ERROR: 100") << other;
    QTest::newRow("CME other code") << QByteArray("\r\n+CME ERROR: 101\r\n") << other;
    QTest::newRow("ERROR") << QByteArray("\r\nERROR\r\n") << other;
    QTest::newRow("empty") << QByteArray() << other;
}

void tst_AtReply::writeAck()
{
    QFETCH(QByteArray, body);
    QFETCH(int, ack);
    QCOMPARE(int(AtReply::classifyWrite(body)), ack);
}

void tst_AtReply::temperature_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("value"); // null: not found

    QTest::newRow("last of two")
        << QByteArray("[ 1.0] thermal: temperature is 40 C\n[ 6.0] thermal: temperature is 43 C\n")
        << "43";
    QTest::newRow("to the end") << QByteArray("thermal: temperature is 51") << "51";
    QTest::newRow("empty value") << QByteArray("thermal: temperature is  C") << "";
    QTest::newRow("no key") << QByteArray("thermal: temperature 40 C") << QString();
    QTest::newRow("key without blank") << QByteArray("thermal: temperature is") << QString();
}

void tst_AtReply::temperature()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, value);
    const auto t = AtReply::temperature(body);
    QCOMPARE(bool(t), !value.isNull());
    if (t) QCOMPARE(*t, value);
}

void tst_AtReply::linkGroupCommand_data()
{
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("power");
    QTest::addColumn<QString>("command");

    QTest::newRow("20M no power") << "24015" << 4 << ""
                                  << "AT^DRPS=24015,5,";
    QTest::newRow("1.4M power") << "8060" << 0 << "-3"
                                << "AT^DRPS=8060,0,\"-3\"";
    QTest::newRow("10M") << "14279" << 3 << "40"
                         << "AT^DRPS=14279,3,\"40\"";
    QTest::newRow("nothing selected") << "24015" << -1 << "1"
                                      << "AT^DRPS=24015,,\"1\"";
    QTest::newRow("all empty") << "" << -1 << ""
                               << "AT^DRPS=,,";
}

void tst_AtReply::linkGroupCommand()
{
    QFETCH(QString, point);
    QFETCH(int, index);
    QFETCH(QString, power);
    QFETCH(QString, command);
    QCOMPARE(AtReply::linkGroupCommand(point, index, 5, power), command);
    // Reading the code back selects the same entry.
    if (index >= 0) QCOMPARE(AtReply::bandwidthIndex(AtReply::bandwidthCode(index, 5), 5), index);
}

void tst_AtReply::validKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("valid");

    QTest::newRow("two digits") << "0a" << true;
    QTest::newRow("64 digits") << QString(64, QLatin1Char('F')) << true;
    QTest::newRow("mixed case") << "aBcDeF0189" << true;
    QTest::newRow("odd") << "ABC" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("66 digits") << QString(66, QLatin1Char('1')) << false;
    QTest::newRow("letter after F") << "0G" << false;
    QTest::newRow("blank") << "0A 1" << false;
    QTest::newRow("full-width digit") << QString::fromUtf8("０1") << false;
}

void tst_AtReply::validKey()
{
    QFETCH(QString, key);
    QFETCH(bool, valid);
    QCOMPARE(AtReply::isValidKey(key), valid);
}

void tst_AtReply::moduleIpAddress_data()
{
    QTest::addColumn<QString>("fields");  // the four fields, '|' between them
    QTest::addColumn<QString>("address"); // empty: refused

    QTest::newRow("0 in a middle octet") << "192|168|0|50"
                                         << "192.168.0.50";
    QTest::newRow("0 in both middle octets") << "10|0|0|1"
                                             << "10.0.0.1";
    QTest::newRow("leading zeros dropped") << "010|001|000|009"
                                           << "10.1.0.9";
    QTest::newRow("top of the range") << "223|255|255|254"
                                      << "223.255.255.254";
    QTest::newRow("first octet 0") << "0|168|1|5"
                                   << "";
    QTest::newRow("loopback") << "127|0|0|1"
                              << "";
    QTest::newRow("multicast") << "224|0|0|1"
                               << "";
    QTest::newRow("broadcast") << "255|255|255|255"
                               << "";
    QTest::newRow("last octet 0") << "192|168|1|0"
                                  << "";
    QTest::newRow("last octet 255") << "192|168|1|255"
                                    << "";
    QTest::newRow("octet 256") << "192|168|256|1"
                               << "";
    QTest::newRow("empty field") << "192|168||1"
                                 << "";
    QTest::newRow("sign") << "192|+1|1|1"
                          << "";
    QTest::newRow("blank") << "192|1 |1|1"
                           << "";
    QTest::newRow("four digits") << "192|0001|1|1"
                                 << "";
    QTest::newRow("three fields") << "192|168|1"
                                  << "";
}

void tst_AtReply::moduleIpAddress()
{
    QFETCH(QString, fields);
    QFETCH(QString, address);
    const std::optional<QString> got = AtReply::moduleIpAddress(fields.split(QLatin1Char('|')));
    QCOMPARE(got.value_or(QString()), address);
}

void tst_AtReply::bodies()
{
    // Raw: "+", "^", "=", "?", quotes and blanks as they are, then CR LF.
    QCOMPARE(AtReply::atBody(QStringLiteral("AT+CFUN=1")),
             QByteArray("FormAtcmd_Param_Atcmd=AT+CFUN=1\r\n"));
    QCOMPARE(AtReply::atBody(QStringLiteral("AT^DSSMTP=\"1 2\"")),
             QByteArray("FormAtcmd_Param_Atcmd=AT^DSSMTP=\"1 2\"\r\n"));
    QCOMPARE(AtReply::restartBody(), QByteArray("FormCfun_Param_DebugSwitch=3"));
    QCOMPARE(AtReply::nodeTypeBody(2), QByteArray("FormDdtc_Param_Type=2"));
    QCOMPARE(AtReply::temperatureBody(),
             QByteArray("FormShellcmd_Param_Shellcmd=dmesg | busybox grep \"temperature\""));
    QCOMPARE(AtReply::bandCommand(0, false), QStringLiteral("AT^DAOCNDI=01"));
    QCOMPARE(AtReply::bandCommand(0, true), QStringLiteral("AT^DAOCNDI=02"));
    QCOMPARE(AtReply::bandCommand(2, true), QStringLiteral("AT^DAOCNDI=08"));
}

void tst_AtReply::bandText()
{
    QCOMPARE(AtReply::bandText(3), QStringLiteral(" 800M  500/600M "));
    QCOMPARE(AtReply::bandText(12), QStringLiteral(" 1.4G  2.4G "));
    QCOMPARE(AtReply::bandText(0), QString());
    QCOMPARE(AtReply::bandText(0xFFF0), QString());
}

QTEST_MAIN(tst_AtReply)
#include "tst_atreply.moc"
