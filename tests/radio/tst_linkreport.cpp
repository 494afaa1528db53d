// SPDX-License-Identifier: GPL-3.0-or-later
// The link report exchange without a window: the request, the reply framing,
// the three report parsers with their columns, and the SNR colours.
#include "linkreports.h"
#include "radio/linkreport.h"
#include "radio/moduleaddress.h"

#include <QtTest>

using namespace LinkReport;

namespace {
// A documented reply: a 280-byte HTTP header, then the body.
QByteArray reply280(const QByteArray &body)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nServer: Boa/0.94.14rc21\r\nContent-Type: text/plain\r\n"
                      "Cache-Control: no-cache\r\nPragma: no-cache\r\nConnection: keep-alive\r\n"
                      "Content-Length: " +
                      QByteArray::number(body.size()) + "\r\nX-Pad: ";
    head += QByteArray(280 - head.size() - 4, 'p') + "\r\n\r\n";
    Q_ASSERT(head.size() == 280);
    return head + body;
}

const QByteArray heronAccess1 =
    "^DRPR: 1,2,3,\"-61\",5,\"-86\",\"7\",\"21\",1234,\"17\",11,12,13,14,15,"
    "16,\"17\",\"18\",19";
// Three-digit RSSI, longer values throughout.
const QByteArray heronAccess2 =
    "^DRPR: 10,20,30,\"-105\",50,\"-120\",\"70\",\"-3\",1234,\"-5\",110,"
    "120,130,140,150,160,\"170\",\"180\",190";
} // namespace

class tst_LinkReport : public QObject
{
    Q_OBJECT
private slots:
    void requestText();
    void commandsAndFiles_data();
    void commandsAndFiles();
    void scanRules_data();
    void scanRules();
    void rows_data();
    void rows();
    void snrColour_data();
    void snrColour();
    void framing_data();
    void framing();
    void framingAnySplit();
    void framingBounds_data();
    void framingBounds();
    void trailersInPieces();
    void generatorMatchesParsers_data();
    void generatorMatchesParsers();
};

void tst_LinkReport::requestText()
{
    const QByteArray r = request(ModuleAddress::parse("127.0.0.1:8080"), "AT^DRPR=2");
    const QByteArray expected =
        "POST /boafrm/formAtcmdProcess HTTP/1.1\r\nAccept:*/*\r\nReferer: "
        "http://127.0.0.1:8080/index/chn/modem_at_debug.htm\r\nAccept-Language: "
        "zh-Hans-CN,zh-Hans;q=0.8,en-US;q=0.5,en;q=0.2\r\nContent-Type:text/plain;charset=UTF-8\r\n"
        "UA-CPU: AMD64\r\nAccept-Encoding:gzip, deflate\r\nUser-Agent: Mozilla/5.0 (Windows NT "
        "10.0; Win64; x64; Trident/7.0; rv:11.0) like Gecko\r\nHost: 127.0.0.1:8080\r\n"
        "Content-Length: 31\r\nConnection: Keep-Alive\r\nCache-Control: no-cache\r\nCookie: "
        "user_choose=block\r\n\r\nFormAtcmd_Param_Atcmd=AT^DRPR=2";
    QCOMPARE(r, expected);
    QCOMPARE(r.mid(r.indexOf("\r\n\r\n") + 4).size(), 31);
    // The default port stays out; IPv6 goes in brackets.
    QVERIFY(request(ModuleAddress::parse("192.168.168.11"), "AT^DAPR=2")
                .contains("\r\nHost: 192.168.168.11\r\n"));
    QVERIFY(
        request(ModuleAddress::parse("[::1]:81"), "AT^DAPR=2").contains("\r\nHost: [::1]:81\r\n"));
}

void tst_LinkReport::commandsAndFiles_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::newRow("heron centre") << 1 << true << "AT^DAPR=2"
                                  << "/log/log_center_10.0.0.5.txt";
    QTest::newRow("heron access") << 1 << false << "AT^DRPR=2"
                                  << "/log/log_access_10.0.0.5.txt";
    QTest::newRow("crane centre") << 3 << true << "AT^DAPR=2"
                                  << "/log/log_center_10.0.0.5.txt";
    QTest::newRow("egret centre") << 2 << true << "AT^DRPR=2"
                                  << "/log/log_mesh_10.0.0.5.txt";
    QTest::newRow("egret access") << 2 << false << "AT^DRPR=2"
                                  << "/log/log_mesh_10.0.0.5.txt";
}

void tst_LinkReport::commandsAndFiles()
{
    QFETCH(int, module);
    QFETCH(bool, centre);
    QFETCH(QString, command);
    QFETCH(QString, file);
    const Kind kind = kindFor(module, centre);
    QCOMPARE(LinkReport::command(kind), command);
    QCOMPARE(command.size(), 9);
    QCOMPARE(logFileName(kind, ModuleAddress::parse("10.0.0.5")), file);
    // Names come from the checked address only: no separator, no "..".
    const QString v6 = logFileName(kind, ModuleAddress::parse("[fe80::1]:9000"));
    QCOMPARE(v6.count(QLatin1Char('/')), 2);
    QVERIFY(!v6.contains(QLatin1String("..")));
}

void tst_LinkReport::scanRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QVector<qint64>>("values");
    using V = QVector<qint64>;
    QTest::newRow("white space any run") << "a:\r\n  7,  -8"
                                         << "a: %d,%d" << V{7, -8};
    QTest::newRow("white space none") << "a:7"
                                      << "a: %d" << V{7};
    QTest::newRow("stops at difference") << "1,2;3"
                                         << "%d,%d,%d" << V{1, 2};
    QTest::newRow("nothing before") << "x1"
                                    << "%d" << V{};
    QTest::newRow("short wraps") << "70000,-1"
                                 << "%hd,%hd" << V{4464, -1};
    QTest::newRow("int wraps") << "4294967297"
                               << "%d" << V{1};
    QTest::newRow("hex") << "1F,0xff,c"
                         << "%x,%x,%x" << V{31, 255, 12};
    QTest::newRow("quotes literal") << "\"12\",\"-3\""
                                    << "\"%hd\",\"%hd\"" << V{12, -3};
    QTest::newRow("sign alone") << "-,5"
                                << "%d,%d" << V{};
    QTest::newRow("endless digits") << QString(500, QLatin1Char('9')) + ",1"
                                    << "%d,%d" << V{-1, 1}; // value wraps, nothing overflows
}

void tst_LinkReport::scanRules()
{
    QFETCH(QString, text);
    QFETCH(QString, format);
    QFETCH(QVector<qint64>, values);
    const QVector<qint64> got = scan(text, format);
    if (QByteArray(QTest::currentDataTag()) == "endless digits") {
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(1), qint64(1));
        return;
    }
    QCOMPARE(got, values);
}

void tst_LinkReport::rows_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<QStringList>>("rows");
    const QByteArray sep = "\r\n\r\n";

    QTest::newRow("access heron, different lengths")
        << 1 << false << heronAccess1 + sep + heronAccess2 + sep + "OK\r\n"
        << QList<QStringList>{
               {"1", "", "-61", "-105", "-86", "-120", "21", "-3", "17", "-5", "1234"}};
    QTest::newRow("three reports, two rows")
        << 1 << false << heronAccess2 + sep + heronAccess1 + sep + heronAccess1 + sep + "OK\r\n"
        << QList<QStringList>{
               {"1", "", "-105", "-61", "-120", "-86", "-3", "21", "-5", "17", "1234"},
               {"2", "", "-61", "", "-86", "", "21", "", "17", "", "1234"}};
    QTest::newRow("access crane")
        << 3 << false
        << QByteArray("^DRPR: 1,2,3,4,\"-70\",6,\"-90\",8,\"15\",555,\"20\",12,13,14,15,16,17,18,"
                      "\"19\",\"20\",21") +
               sep +
               "^DRPR: 1,2,3,4,\"-71\",6,\"-91\",8,\"14\",556,\"19\",12,13,14,15,16,17,18,\"19\","
               "\"20\",21" +
               sep + "OK\r\n"
        << QList<QStringList>{{"1", "", "-70", "-71", "-90", "-91", "15", "14", "20", "19", "555"}};
    QTest::newRow("centre heron, two links")
        << 1 << true
        << QByteArray(
               "^DAPR: \"ABCDEFGHIJKLMNOPQRSTUVWX10.0.0.7\",9,\"-50\",3,\"-80\",\"25\",\"7\",900,"
               "\"23\",11,12,13,14,15,16,17,\"18\",\"19\",20") +
               sep +
               "^DAPR: "
               "\"ABCDEFGHIJKLMNOPQRSTUVWX10.0.0.7\",9,\"-52\",3,\"-82\",\"24\",\"6\",901,\"22\","
               "11,12,13,14,15,16,17,\"18\",\"19\",20" +
               sep +
               "^DAPR: "
               "\"ABCDEFGHIJKLMNOPQRSTUVWX10.0.0.8\",9,\"-60\",3,\"-90\",\"12\",\"5\",700,\"10\","
               "11" +
               sep + "^DAPR: \"ABCDEFGHIJKLMNOPQRSTUVWX10.0.0.8\",broken" + sep + "OK\r\n"
        << QList<QStringList>{
               {"1", "10.0.0.7", "-50", "-52", "-80", "-82", "7", "6", "23", "22", "900"},
               {"2", "10.0.0.8", "-60", "", "-90", "", "5", "", "10", "", "700"}};
    QTest::newRow("centre crane")
        << 3 << true
        << QByteArray(
               "^DAPR: \"ABCDEFGHIJKLMNOPQRSTUVWX10.0.0.9\",1,2,\"-44\",4,\"-74\",6,\"30\",1500,"
               "\"23\",11,12,13,14,15,16,17,\"18\",\"19\",20") +
               sep +
               "^DAPR: "
               "\"ABCDEFGHIJKLMNOPQRSTUVWX10.0.0.9\",1,2,\"-45\",4,\"-75\",6,\"29\",1501,\"22\","
               "11,12,13,14,15,16,17,\"18\",\"19\",20" +
               sep + "OK\r\n"
        << QList<QStringList>{
               {"1", "10.0.0.9", "-44", "-45", "-74", "-75", "30", "29", "23", "22", "1500"}};
    QTest::newRow("mesh egret")
        << 2 << true
        << QByteArray(
               "^DRPR: \"ABCDEFGHIJKLMNOPQRSTUVWX10.1.1.2\",1,2,3,A0F,5,\"-66\",7,\"-96\",\"13\","
               "2000,\"21\",12,13,14,15,16,17,18,19,20,\"21\",\"22\"") +
               sep +
               "^DRPR: "
               "\"ABCDEFGHIJKLMNOPQRSTUVWX10.1.1.2\",1,2,3,A0F,5,\"-67\",7,\"-97\",\"12\",2001,"
               "\"20\",12,13,14,15,16,17,18,19,20,\"21\",\"22\"" +
               sep + "OK\r\n"
        << QList<QStringList>{
               {"1", "10.1.1.2", "-66", "-67", "-96", "-97", "13", "12", "21", "20", "2000"}};
    QTest::newRow("no marker, no rows")
        << 1 << false << QByteArray("\r\n+CME ERROR: 100\r\n") << QList<QStringList>{};
    QTest::newRow("leading line keeps the row, not the values")
        << 1 << false << QByteArray("\r\n") + heronAccess1 + sep + "OK\r\n"
        << QList<QStringList>{{"1", "", "", "", "", "", "", "", "", "", ""}};
}

void tst_LinkReport::rows()
{
    QFETCH(int, module);
    QFETCH(bool, centre);
    QFETCH(QByteArray, body);
    QFETCH(QList<QStringList>, rows);
    const Kind kind = kindFor(module, centre);
    const QList<Record> records = parse(kind, module, QString::fromUtf8(body));
    QCOMPARE(records.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rowTexts(i + 1, records.at(i), kind, module), rows.at(i));
}

void tst_LinkReport::snrColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("style");
    QTest::newRow("19 grey") << "19"
                             << "background-color:#F0F0F0;";
    QTest::newRow("40 grey") << "40"
                             << "background-color:#F0F0F0;";
    QTest::newRow("18 light yellow") << "18"
                                     << "background-color:#FFF68F;";
    QTest::newRow("13 light yellow") << "13"
                                     << "background-color:#FFF68F;";
    QTest::newRow("12 orange") << "12"
                               << "background-color:#FFA500;";
    QTest::newRow("7 orange") << "7"
                              << "background-color:#FFA500;";
    QTest::newRow("6 red") << "6"
                           << "background-color:#FF3400;";
    QTest::newRow("0 red") << "0"
                           << "background-color:#FF3400;";
    QTest::newRow("-1 dark red") << "-1"
                                 << "background-color:#CD3000;";
    QTest::newRow("missing: no colour") << ""
                                        << "";
}

void tst_LinkReport::snrColour()
{
    QFETCH(QString, text);
    QFETCH(QString, style);
    QCOMPARE(snrStyle(text), style);
}

void tst_LinkReport::framing_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<bool>("close");
    QTest::addColumn<QList<QByteArray>>("bodies");
    const QByteArray body = heronAccess1 + "\r\n\r\n" + heronAccess2 + "\r\n\r\nOK\r\n";
    const QByteArray doc = reply280(body);
    const QByteArray shortHead =
        "HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;

    QTest::newRow("documented shape, one read")
        << QList<QByteArray>{doc} << false << QList<QByteArray>{body};
    QTest::newRow("header not 280 bytes")
        << QList<QByteArray>{shortHead} << false << QList<QByteArray>{body};
    QTest::newRow("split over reads")
        << QList<QByteArray>{doc.left(100), doc.mid(100, 250), doc.mid(350)} << false
        << QList<QByteArray>{body};
    QTest::newRow("two replies in one read")
        << QList<QByteArray>{shortHead + doc} << false << QList<QByteArray>{body, body};
    QTest::newRow("no length: until close")
        << QList<QByteArray>{"HTTP/1.0 200 OK\r\n\r\n^DRPR: 1", ",2,3\r\n\r\n^DRPR"} << true
        << QList<QByteArray>{"^DRPR: 1,2,3\r\n\r\n^DRPR"};
    QTest::newRow("no length: final result line")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r\nConnection: keep-alive\r\n\r\n", body} << false
        << QList<QByteArray>{body};
    QTest::newRow("chunked")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n^DRPR\r\n",
                             "3;x=1\r\n: 1\r\n0\r\n", "\r\n"}
        << false << QList<QByteArray>{"^DRPR: 1"};
    QTest::newRow("blank line between replies, cut after its CR")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK\r\n\r",
                             "\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK"}
        << false << QList<QByteArray>{"OK", "OK"};
    QTest::newRow("incomplete body waits")
        << QList<QByteArray>{doc.left(doc.size() - 1)} << false << QList<QByteArray>{};
    QTest::newRow("not HTTP") << QList<QByteArray>{"garbage\r\n\r\n" + body} << false
                              << QList<QByteArray>{};
    QTest::newRow("length too big")
        << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\nxx"} << true
        << QList<QByteArray>{};
}

void tst_LinkReport::framing()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(bool, close);
    QFETCH(QList<QByteArray>, bodies);
    ReplyReader reader;
    QList<QByteArray> got;
    for (const QByteArray &r : reads)
        for (const ReplyReader::Reply &reply : reader.feed(r))
            got << reply.body;
    if (close)
        for (const ReplyReader::Reply &reply : reader.finish())
            got << reply.body;
    QCOMPARE(got, bodies);
}

void tst_LinkReport::framingAnySplit()
{
    // However a documented reply is cut, it gives the same rows as in one read.
    const QByteArray body = LinkReports::centre(LinkReports::Heron, 3, 4000);
    const QByteArray doc = reply280(body) + reply280(body);
    for (int cut = 1; cut < doc.size(); cut += 7) {
        ReplyReader reader;
        QList<ReplyReader::Reply> got = reader.feed(doc.left(cut));
        got += reader.feed(doc.mid(cut));
        QCOMPARE(got.size(), 2);
        QCOMPARE(got.at(0).body, body);
        QCOMPARE(got.at(1).body, body);
    }
}

void tst_LinkReport::framingBounds_data()
{
    QTest::addColumn<QByteArray>("head");   // the reply begins so
    QTest::addColumn<QByteArray>("repeat"); // and repeats this without end
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    QTest::newRow("huge length") << QByteArray(
                                        "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n")
                                 << QByteArray(100, 'x');
    QTest::newRow("endless chunked") << chunked << "10\r\n" + QByteArray(16, 'x') + "\r\n";
    QTest::newRow("endless headers") << QByteArray("HTTP/1.1 200 OK\r\n")
                                     << QByteArray("X-Pad: ppppppppppppppppppppppppppppp\r\n");
    QTest::newRow("endless trailers") << chunked + "6\r\n\r\nOK\r\n\r\n0\r\n"
                                      << QByteArray("X-Trailer: tttttttttttttttttttttttt\r\n");
    QTest::newRow("endless chunk size line") << chunked << QByteArray("0000000000");
    QTest::newRow("endless body without length")
        << QByteArray("HTTP/1.1 200 OK\r\n\r\n") << QByteArray("x\r\n");
    QTest::newRow("endless blank lines between replies") << QByteArray() << QByteArray("\r\n");
}

void tst_LinkReport::framingBounds()
{
    // However long the peer goes on, the reader holds no more than its limits
    // and, past them, fails: the window then drops the connection.
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, repeat);
    ReplyReader reader;
    reader.feed(head);
    const QByteArray piece = repeat.repeated(4096 / repeat.size() + 1);
    int largest = 0;
    for (int sent = 0; sent < 4 * ReplyReader::BodyLimit && !reader.failed();
         sent += piece.size()) {
        QVERIFY(reader.feed(piece).isEmpty());
        largest = qMax(largest, reader.held());
    }
    QVERIFY(largest <= ReplyReader::BodyLimit + piece.size());
    if (!repeat.startsWith("\r\n")) {
        QVERIFY(reader.failed());
        QCOMPARE(reader.held(), 0);
        QVERIFY(reader.feed(piece).isEmpty()); // takes nothing more
        QCOMPARE(reader.held(), 0);
    }
    // A new connection reads as before.
    reader.reset();
    QCOMPARE(reader.feed("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK").value(0).body,
             QByteArray("OK"));
}

void tst_LinkReport::trailersInPieces()
{
    // Trailers are read to their empty line however the reads cut them, and
    // the next reply follows.
    const QByteArray trailers = QByteArray("X-T: 1\r\n").repeated(300) + "\r\n";
    const QByteArray doc = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                           "6\r\n\r\nOK\r\n\r\n0\r\n" +
                           trailers + "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK";
    for (int piece : {1, 3, 4, 7, 1000}) {
        ReplyReader reader;
        QList<QByteArray> bodies;
        for (int i = 0; i < doc.size(); i += piece)
            for (const ReplyReader::Reply &r : reader.feed(doc.mid(i, piece)))
                bodies << r.body;
        QCOMPARE(bodies, (QList<QByteArray>{"\r\nOK\r\n", "OK"}));
        QVERIFY(!reader.failed());
    }
}

void tst_LinkReport::generatorMatchesParsers_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<bool>("centre");
    QTest::newRow("heron centre") << 1 << true;
    QTest::newRow("heron access") << 1 << false;
    QTest::newRow("crane centre") << 3 << true;
    QTest::newRow("crane access") << 3 << false;
    QTest::newRow("egret mesh") << 2 << true;
}

void tst_LinkReport::generatorMatchesParsers()
{
    // The emulator's reports read back as the values it meant, at every time.
    QFETCH(int, module);
    QFETCH(bool, centre);
    const Kind kind = kindFor(module, centre);
    for (qint64 ms : {0, 1500, 61000, 3600000}) {
        const QByteArray body = LinkReports::answer(command(kind), module, centre, 3, ms);
        const QList<Record> records = parse(kind, module, QString::fromUtf8(body));
        const int links = kind == Kind::Access ? 1 : 3;
        QCOMPARE(records.size(), links);
        for (int l = 0; l < links; ++l) {
            const LinkReports::Values v = LinkReports::values(l, ms);
            const QString peer = kind == Kind::Access ? QString() : LinkReports::peerAddress(l);
            const QStringList expected = {
                QString::number(l + 1),       peer,
                QString::number(v.rssiMain),  QString::number(v.rssiSecond),
                QString::number(v.rsrpMain),  QString::number(v.rsrpSecond),
                QString::number(v.snrMain),   QString::number(v.snrSecond),
                QString::number(v.powerMain), QString::number(v.powerSecond),
                QString::number(v.distance)};
            QCOMPARE(rowTexts(l + 1, records.at(l), kind, module), expected);
        }
    }
    // Values move with time.
    QVERIFY(LinkReports::answer(command(kind), module, centre, 3, 0) !=
            LinkReports::answer(command(kind), module, centre, 3, 9000));
}

QTEST_MAIN(tst_LinkReport)
#include "tst_linkreport.moc"
