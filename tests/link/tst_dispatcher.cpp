// SPDX-License-Identifier: GPL-3.0-or-later
// Which frames reach the views and pages, with which bytes, and what is logged.
#include "link/dispatcher.h"
#include "link/frame.h"
#include "link/messagetable.h"

#include <QtTest>

namespace {
// Shared by the message handler and the tests, since a plain function handler cannot capture a
// test object. Cleared before each test function and each data row, so a row sees just its own
// messages.
QStringList g_log;

// Keeps messages of the link category and swallows the rest, so unrelated Qt output cannot upset
// the exact comparisons of g_log. The category pointer is checked for null before it is turned
// into a byte array.
void captureLog(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category) == "selvane.link")
        g_log << message;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
} // namespace

// Frames go in either as raw bytes through FrameParser or directly as code and payload. What comes
// out is seen through the dispatcher's signals and through g_log, and most tests check both,
// because a frame may be delivered, logged, both or neither.
class tst_Dispatcher : public QObject
{
    Q_OBJECT
private slots:
    void init() { g_log.clear(); }
    void initTestCase() { qInstallMessageHandler(captureLog); }
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }
    void dispatch_data();
    void dispatch();
    void everyPayloadLength();
    void errorTexts_data();
    void errorTexts();
    void canReceive();
    void handshakeReplies();
};

void tst_Dispatcher::dispatch_data()
{
    QTest::addColumn<QByteArray>("frame");
    // The id is the number of the CodeID, not the frame's code. "1:" means delivered with no
    // bytes, while an empty string means no signal at all.
    QTest::addColumn<QString>("emitted"); // "id:hex" or empty
    QTest::addColumn<QString>("logged");

    // EE as the first payload byte is what marks an error reply; the rows below show the codes
    // that treat it differently.
    QTest::newRow("error reply is logged, not delivered") << hex("FA C6 01 00 EE 5F") << "" << "读取HID映射值错误";
    // The payload 07 10 20 arrives as 10 20.
    QTest::newRow("channel data loses its first byte") << hex("FA A5 03 00 07 10 20 5F") << "3:1020" << "";
    // EE here is the byte that gets dropped, so it must not be taken for an error: 01 is still
    // delivered and nothing is logged.
    QTest::newRow("channel data is never an error") << hex("FA A5 02 00 EE 01 5F") << "3:01" << "";
    // Unlike other error replies this one is both logged and delivered, so a receiver of id 24
    // must expect EE as well as the success bytes.
    QTest::newRow("calibration finish error") << hex("FA E7 01 00 EE 5F") << "24:ee" << "请求完成校准失败";
    QTest::newRow("calibration finish ok") << hex("FA E7 02 00 00 01 5F") << "24:0001" << "";
    // A finish status that is neither 00 nor EE vanishes without a signal or a log line.
    QTest::newRow("calibration finish other") << hex("FA E7 01 00 03 5F") << "" << "";
    // The status byte 00 is used up by the check, so the receiver gets an empty payload.
    QTest::newRow("calibration start ok") << hex("FA E6 01 00 00 5F") << "23:" << "";
    QTest::newRow("calibration start other") << hex("FA E6 01 00 05 5F") << "" << "";
    QTest::newRow("calibration start error") << hex("FA E6 01 00 EE 5F") << "" << "请求通道校准失败";
    // The same code with one byte is delivered in the next row; the length decides here, not the
    // value.
    QTest::newRow("module reset of two bytes") << hex("FA 11 02 00 01 00 5F") << "" << "";
    QTest::newRow("ground module reset") << hex("FA 11 01 00 01 5F") << "34:01" << "";
    // For this code EE is ordinary data: it is passed on unchanged and not logged.
    QTest::newRow("air module reset, EE passes") << hex("FA 12 01 00 EE 5F") << "35:ee" << "";
    QTest::newRow("consumed C8") << hex("FA C8 00 00 5F") << "" << "";
    QTest::newRow("consumed C9") << hex("FA C9 00 00 5F") << "" << "";
    // With no first byte there is nothing to test for EE, and the frame still reaches its
    // receiver.
    QTest::newRow("empty payload is delivered") << hex("FA A3 00 00 5F") << "1:" << "";
    QTest::newRow("ack is silent") << hex("FA A4 01 00 00 5F") << "" << "";
    QTest::newRow("ack error") << hex("FA A4 01 00 EE 5F") << "" << "写入调参数据失败";
    QTest::newRow("ack of charge control") << hex("FA ED 01 00 EE 5F") << "" << "对外充电控制指令写入错误";
    QTest::newRow("charge control delivered") << hex("FA EE 01 00 01 5F") << "32:01" << "";
    QTest::newRow("accessory ack delivered") << hex("FA D2 01 00 00 5F") << "45:00" << "";
    QTest::newRow("accessory error") << hex("FA D1 01 00 EE 5F") << "" << "code_D1错误";
    QTest::newRow("CAN values error") << hex("FA 20 01 00 EE 5F") << "" << "code_20错误";
    QTest::newRow("module power") << hex("FA 36 02 00 01 02 5F") << "74:0102" << "";
    QTest::newRow("device info error") << hex("FA FE 01 00 EE 5F") << "" << "读取调参数据失败";
    QTest::newRow("code 27") << hex("FA 27 01 00 09 5F") << "66:09" << "";
}

void tst_Dispatcher::dispatch()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, emitted);
    QFETCH(QString, logged);
    Dispatcher d;
    // Every signal is collected, so a frame delivered twice fails as surely as one not delivered.
    QStringList got;
    connect(&d, &Dispatcher::information, this, [&got](CodeID id, const QByteArray &data) {
        got << QStringLiteral("%1:%2").arg(int(id)).arg(QString::fromLatin1(data.toHex()));
    });
    FrameParser p;
    p.append(frame);
    for (const Frame &f : p.takeAll())
        d.dispatch(f);
    QCOMPARE(got, emitted.isEmpty() ? QStringList() : QStringList{emitted});
    QCOMPARE(g_log, logged.isEmpty() ? QStringList() : QStringList{logged});
}

void tst_Dispatcher::everyPayloadLength()
{
    // Every code of the table with payloads of 0..300 bytes: nothing reads
    // past the end (the sanitizers watch), and what is delivered is whole.
    Dispatcher d;
    int delivered = 0;
    connect(&d, &Dispatcher::information, this, [&delivered](CodeID, const QByteArray &) { ++delivered; });
    for (int code = 0; code < 256; ++code) {
        if (!MessageTable::isKnown(quint8(code)))
            continue;
        // Lengths 0 to 8 are tried one by one, where fixed-size reads run out of bytes, then 81,
        // 154, 227 and 300.
        for (int n = 0; n <= 300; n += (n < 8 ? 1 : 73)) {
            QByteArray payload(n, char(0x00));
            d.dispatch(quint8(code), payload);
            // An empty payload has no first byte to overwrite. For the others the second pass
            // sends the same length as an error reply, to reach the error branch too.
            if (n > 0) {
                payload[0] = char(0xEE);
                d.dispatch(quint8(code), payload);
            }
        }
    }
    QVERIFY(delivered > 0);
}

// Asks the table directly, without a dispatch, so texts can be checked whether or not a frame of
// that code would log them. The comparison is exact: code_26 has a space before the Chinese word,
// while code_15, code_DE, code_27 and code_39 have none.
void tst_Dispatcher::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::newRow("A3") << 0xA3 << "读取调参数据失败";
    QTest::newRow("A7") << 0xA7 << "读取调参数据None错误";
    QTest::newRow("A8") << 0xA8 << "写入调参数据None错误";
    QTest::newRow("AD") << 0xAD << "读取电池电量错误";
    QTest::newRow("B4") << 0xB4 << "通道保持读取错误";
    QTest::newRow("B7") << 0xB7 << "油门保持写入错误";
    QTest::newRow("C3") << 0xC3 << "写入超级组合键错误";
    QTest::newRow("CB") << 0xCB << "写入按键属性错误";
    QTest::newRow("E4") << 0xE4 << "停止通道数据上传失败";
    QTest::newRow("E5") << 0xE5 << "开始通道数据上传失败";
    QTest::newRow("E8") << 0xE8 << "空闲报警写入失败";
    QTest::newRow("E9") << 0xE9 << "空闲报警读取失败";
    QTest::newRow("EA") << 0xEA << "恢复出厂设置错误";
    QTest::newRow("EB") << 0xEB << "读取低压报警电压错误";
    QTest::newRow("EC") << 0xEC << "低压报警电压写入错误";
    QTest::newRow("EE") << 0xEE << "对外充电控制指令读取错误";
    QTest::newRow("13") << 0x13 << "读取波特率错误";
    QTest::newRow("14") << 0x14 << "写入波特率错误";
    QTest::newRow("17") << 0x17 << "读取HID输出状态错误";
    QTest::newRow("1A") << 0x1A << "写入外部sbus输入状态错误";
    QTest::newRow("26") << 0x26 << "code_26 错误";
    QTest::newRow("15") << 0x15 << "code_15错误";
    QTest::newRow("DE") << 0xDE << "code_DE错误";
    QTest::newRow("27") << 0x27 << "code_27错误";
    QTest::newRow("39") << 0x39 << "code_39错误";
}

void tst_Dispatcher::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(MessageTable::errorText(quint8(code)), text);
}

// The announcement comes before the bytes, and comes for an error reply too; the error's bytes are
// logged instead of delivered.
void tst_Dispatcher::canReceive()
{
    Dispatcher d;
    // Both signals write into one list, since two separate counters could not show which came
    // first.
    QStringList order;
    connect(&d, &Dispatcher::canReceiveAnnounced, this, [&order] { order << "shown"; });
    connect(&d, &Dispatcher::canFrameReceived, this,
            [&order](const QByteArray &p) { order << QString::fromLatin1(p.toHex()); });
    d.dispatch(0x26, hex("0102"));
    d.dispatch(0x26, hex("EE"));
    // The first frame gives "shown" and "0102"; the EE frame adds just the second "shown".
    QCOMPARE(order, (QStringList{"shown", "0102", "shown"}));
    QCOMPARE(g_log, QStringList{"code_26 错误"});
}

void tst_Dispatcher::handshakeReplies()
{
    Dispatcher d;
    QSignalSpy variant(&d, &Dispatcher::moduleVariantReply);
    QSignalSpy model(&d, &Dispatcher::modelIdReply);
    QSignalSpy info(&d, &Dispatcher::information);
    // EE on this code still counts as a reply: it raises the variant signal and logs no error.
    // Neither handshake reply may also appear as general information.
    d.dispatch(0xDF, hex("EE"));
    d.dispatch(0xFF, QByteArray("HAZELX"));
    QCOMPARE(variant.count(), 1);
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.at(0).at(0).toByteArray(), QByteArray("HAZELX"));
    QCOMPARE(info.count(), 0);
    QVERIFY(g_log.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Dispatcher)
#include "tst_dispatcher.moc"
