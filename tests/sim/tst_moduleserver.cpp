// SPDX-License-Identifier: GPL-3.0-or-later
// The radio module emulator's HTTP handling and its answers, over a raw socket.
#include "moduleserver.h"

#include <QTcpSocket>
#include <QtTest>

// Drives a ModuleServer over loopback TCP with hand-written requests and checks the raw bytes that
// come back, so framing, refusals, delays and misbehaviour are seen as a client sees them. Qt Test
// runs init() and cleanup() around each test and each data row, which gives each a new listening
// server. Tests of ordinary replies go through post() and exchange(); those on endless or held
// replies keep sockets of their own, since exchange() closes its socket on return. answers() skips
// the network and calls the state's handler directly.
class tst_ModuleServer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void loopbackOnly();
    void requestInPieces();
    void pipelinedKeepAlive();
    void refusedRequests_data();
    void refusedRequests();
    void answers_data();
    void answers();
    void lateAnswer();
    void hostileAnswers_data();
    void hostileAnswers();
    void stallThenRecover();
    void hangHoldsTheOpenConnectionOnly();

private:
    /// Sends bytes (in pieces of chunk bytes, 0: whole) and collects what comes
    /// back until count replies are complete or the peer closes.
    QByteArray exchange(const QByteArray &bytes, int count = 1, int chunk = 0);
    static QByteArray post(const QByteArray &path, const QByteArray &body,
                           const QByteArray &extra = QByteArray());

    QScopedPointer<ModuleServer> m_server;
};

void tst_ModuleServer::init()
{
    m_server.reset(new ModuleServer);
    QVERIFY(m_server->listen());
}

void tst_ModuleServer::cleanup()
{
    m_server.reset();
}

QByteArray tst_ModuleServer::post(const QByteArray &path, const QByteArray &body,
                                  const QByteArray &extra)
{
    // extra goes straight in front of Content-Length, so each header in it must end with its own
    // CR LF.
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray tst_ModuleServer::exchange(const QByteArray &bytes, int count, int chunk)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_server->port());
    // A text rather than an empty array, so that a test which expects silence, such as
    // stallThenRecover(), can't mistake a failed connection for it.
    if (!s.waitForConnected(3000)) return "no connection";
    // With chunk 0 the step is the whole size and the loop runs once; with 7, a 20-byte request
    // would go out as 7, 7 and 6 bytes. The flush and the wait give each piece a chance to arrive
    // on its own.
    for (int i = 0; i < bytes.size(); i += chunk ? chunk : bytes.size()) {
        s.write(bytes.mid(i, chunk ? chunk : bytes.size()));
        s.flush();
        QTest::qWait(5);
    }
    QByteArray in;
    QElapsedTimer t;
    t.start();
    // Counts status lines, not finished replies. After three seconds it gives up and returns what
    // has come, which is empty for a server that stays silent.
    while (t.elapsed() < 3000 && in.count("HTTP/1.1 ") < count &&
           s.state() == QAbstractSocket::ConnectedState) {
        QTest::qWait(10);
        in += s.readAll();
    }
    // Wait for the body of the last reply too.
    QTest::qWait(20);
    in += s.readAll();
    return in;
}

void tst_ModuleServer::loopbackOnly()
{
    QCOMPARE(m_server->address(), QStringLiteral("127.0.0.1:%1").arg(m_server->port()));
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(s.waitForConnected(3000));
    QCOMPARE(s.peerAddress(), QHostAddress(QHostAddress::LocalHost));
}

void tst_ModuleServer::requestInPieces()
{
    const QByteArray reply =
        exchange(post("/boafrm/formAtcmdProcess", "FormAtcmd_Param_Atcmd=AT+CFUN?\r\n"), 1, 7);
    QVERIFY2(reply.startsWith("HTTP/1.1 200 OK\r\n"), reply.constData());
    QVERIFY(reply.endsWith("\r\n\r\n\r\n+CFUN: 1\r\n\r\nOK\r\n"));
    // CR LF, the eight characters of +CFUN: 1, CR LF, CR LF, OK, CR LF: 2 + 8 + 2 + 2 + 2 + 2 =
    // 18.
    QVERIFY(reply.contains("Content-Length: 18\r\n"));
    QCOMPARE(m_server->received().size(), 1);
    QCOMPARE(m_server->received().first().body, QByteArray("FormAtcmd_Param_Atcmd=AT+CFUN?\r\n"));
}

void tst_ModuleServer::pipelinedKeepAlive()
{
    // A report command as a hand-built request sends it without CR LF.
    const QByteArray reply =
        exchange(post("/boafrm/formAtcmdProcess", "FormAtcmd_Param_Atcmd=AT^DFHC=0") +
                     post("/boafrm/formAtcmdProcess", "FormAtcmd_Param_Atcmd=AT^DFHC?\r\n"),
                 2);
    // Both requests are written together and the first body has no line end, so only its
    // Content-Length tells where the second POST begins.
    QCOMPARE(reply.count("HTTP/1.1 200 OK"), 2);
    QVERIFY(reply.contains("\r\n\r\n\r\nOK\r\n"));
    QVERIFY(reply.endsWith("\r\n^DFHC: 0\r\n\r\nOK\r\n"));
    QCOMPARE(m_server->state().hopping, 0);
}

void tst_ModuleServer::refusedRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");

    QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << QByteArray("400");
    QTest::newRow("GET") << QByteArray("GET /boafrm/formAtcmdProcess HTTP/1.1\r\n\r\n")
                         << QByteArray("405");
    QTest::newRow("other path") << post("/index.htm", "x") << QByteArray("404");
    // No body follows, so the refusal must come from the announced length alone.
    QTest::newRow("body too large")
        << QByteArray("POST /boafrm/formAtcmdProcess HTTP/1.1\r\nContent-Length: 9999999\r\n\r\n")
        << QByteArray("413");
    // No blank line ends this header, so the server has to refuse on size while the header is
    // still incomplete.
    QTest::newRow("header too large")
        << "POST / HTTP/1.1\r\nX: " + QByteArray(ModuleServer::MaxHeader + 10, 'a')
        << QByteArray("413");
}

void tst_ModuleServer::refusedRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    const QByteArray reply = exchange(request);
    QVERIFY2(reply.startsWith("HTTP/1.1 " + status), reply.left(80).constData());
}

void tst_ModuleServer::answers_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("answer");

    const QByteArray at("/boafrm/formAtcmdProcess");
    const QByteArray cme("\r\n+CME ERROR: 100\r\n");
    QTest::newRow("band") << at << QByteArray("FormAtcmd_Param_Atcmd=AT^DAOCNDI=04\r\n")
                          << QByteArray("\r\nOK\r\n");
    // Read as hex, 04 above has a single bit set, while 0C has two (08 and 04).
    QTest::newRow("band of two") << at << QByteArray("FormAtcmd_Param_Atcmd=AT^DAOCNDI=0C\r\n")
                                 << cme;
    QTest::newRow("power out of range")
        << at << QByteArray("FormAtcmd_Param_Atcmd=AT^DSSMTP=\"41\"\r\n") << cme;
    QTest::newRow("link group") << at << QByteArray("FormAtcmd_Param_Atcmd=AT^DRPS=24015,5,\r\n")
                                << QByteArray("\r\nOK\r\n");
    QTest::newRow("link group code 4")
        << at << QByteArray("FormAtcmd_Param_Atcmd=AT^DRPS=24015,4,\r\n") << cme;
    QTest::newRow("unknown command")
        << at << QByteArray("FormAtcmd_Param_Atcmd=AT^XYZ?\r\n") << QByteArray("\r\nERROR\r\n");
    QTest::newRow("key") << QByteArray("/boafrm/formDapiProcess")
                         << QByteArray("FormDapi_Param_Key=0A1b") << QByteArray("OK");
    QTest::newRow("odd key") << QByteArray("/boafrm/formDapiProcess")
                             << QByteArray("FormDapi_Param_Key=0A1") << cme;
    QTest::newRow("module IP") << QByteArray("/boafrm/formNetifcfgProcess")
                               << QByteArray("FormNetifcfg_Param_Ip=10.1.1.5") << QByteArray("OK");
    QTest::newRow("bad module IP") << QByteArray("/boafrm/formNetifcfgProcess")
                                   << QByteArray("FormNetifcfg_Param_Ip=10.1.1") << cme;
    QTest::newRow("other shell command")
        << QByteArray("/boafrm/formShellCmdProcess")
        << QByteArray("FormShellcmd_Param_Shellcmd=reboot") << QByteArray("sh: not permitted\n");
}

void tst_ModuleServer::answers()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, answer);
    QCOMPARE(m_server->state().handle(path, body).body, answer);
}

void tst_ModuleServer::lateAnswer()
{
    m_server->setDelay(300);
    QElapsedTimer t;
    t.start();
    const QByteArray reply =
        exchange(post("/boafrm/formAtcmdProcess", "FormAtcmd_Param_Atcmd=AT^DSTC?\r\n"));
    // The clock starts before the connection is made; 290 rather than 300 leaves room for a timer
    // that fires slightly early. The delay must stay well under the three seconds exchange()
    // waits.
    QVERIFY(t.elapsed() >= 290);
    QVERIFY(reply.endsWith("\r\n^DSTC: 1\r\n\r\nOK\r\n"));
}

void tst_ModuleServer::hostileAnswers_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("start"); // the answer begins so
    QTest::addColumn<QByteArray>("then");  // and goes on with this, again and again
    using H = ModuleServer::Hostile;
    // The announced length is 1 GiB (1 << 30), far beyond the 1 MiB cap the test sets, so the body
    // never completes. Matches may overlap when counted: 1010 x in a row already hold 11 runs of
    // 1000.
    QTest::newRow("huge length") << int(H::HugeLength)
                                 << QByteArray("Content-Length: 1073741824\r\n\r\nxxxx")
                                 << QByteArray(1000, 'x');
    // 3ff8 is 16376 bytes; with the six bytes of the size line and the CR LF after the data a
    // chunk takes 16384, so 1 MiB holds about 64 of them, well over the ten the test asks for.
    QTest::newRow("endless chunked")
        << int(H::EndlessChunked) << QByteArray("Transfer-Encoding: chunked\r\n\r\n3ff8\r\nxx")
        << QByteArray("\r\n3ff8\r\n");
    QTest::newRow("endless headers")
        << int(H::EndlessHeaders) << QByteArray("HTTP/1.1 200 OK\r\nX-Pad-0: ")
        << QByteArray("pp\r\nX-Pad-");
    // The body itself is complete: one chunk of six bytes (CR LF, OK, CR LF) and the closing zero
    // chunk. Only the trailers go on, so a client that waits for their end never finishes.
    QTest::newRow("endless trailers")
        << int(H::EndlessTrailers) << QByteArray("\r\n\r\n6\r\n\r\nOK\r\n\r\n0\r\nX-Pad-0: ")
        << QByteArray("pp\r\nX-Pad-");
    QTest::newRow("drop") << int(H::Drop) << QByteArray() << QByteArray();
}

void tst_ModuleServer::hostileAnswers()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, then);
    m_server->setHostile(ModuleServer::Hostile(mode));
    m_server->setStreamCap(1 << 20);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(s.waitForConnected(3000));
    s.write(post("/boafrm/formAtcmdProcess", "FormAtcmd_Param_Atcmd=AT^DFHC?\r\n"));
    QByteArray in;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && in.size() < (1 << 20) &&
           s.state() == QAbstractSocket::ConnectedState) {
        QTest::qWait(5);
        in += s.readAll();
    }
    QCOMPARE(m_server->received().size(), 1);
    if (start.isEmpty()) {
        QVERIFY(in.isEmpty());
        QTRY_COMPARE(s.state(), QAbstractSocket::UnconnectedState);
        return;
    }
    QVERIFY2(in.contains(start), in.left(200).constData());
    QVERIFY(in.count(then) > 10);
    // Up to the cap, then the connection stays open and quiet.
    QTRY_VERIFY(m_server->streamed() >= (1 << 20));
    QTest::qWait(50);
    in += s.readAll();
    // The last write may overshoot the cap, by 64 KiB at most: 1048576 + 65536 = 1114112 bytes.
    QVERIFY(in.size() <= (1 << 20) + 64 * 1024);
    QCOMPARE(s.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(m_server->streamsCutByPeer(), 0);

    // A peer that goes away ends the stream early.
    m_server->setStreamCap(0);
    // With the cap at 0 the stream has to keep running until this socket aborts. The first socket
    // stays open meanwhile, so the one cut counted below is this one's.
    QTcpSocket early;
    early.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(early.waitForConnected(3000));
    early.write(post("/boafrm/formAtcmdProcess", "FormAtcmd_Param_Atcmd=AT^DFHC?\r\n"));
    QTRY_VERIFY(early.bytesAvailable() > 1000);
    early.abort();
    QTRY_COMPARE(m_server->streamsCutByPeer(), 1);
}

void tst_ModuleServer::stallThenRecover()
{
    const QByteArray request =
        post("/boafrm/formAtcmdProcess", "FormAtcmd_Param_Atcmd=AT^DSTC?\r\n");
    m_server->stallAfter(1, 600);
    QVERIFY(exchange(request).endsWith("OK\r\n"));
    QVERIFY(m_server->isStalled());
    // exchange() waits up to three seconds, longer than the 600 ms stall, so an answer merely put
    // off until the stall ended would show up here.
    QVERIFY(exchange(request).isEmpty()); // read, never answered
    QCOMPARE(m_server->received().size(), 2);
    QTRY_VERIFY(!m_server->isStalled());
    QVERIFY(exchange(request).endsWith("\r\n^DSTC: 1\r\n\r\nOK\r\n"));
}

void tst_ModuleServer::hangHoldsTheOpenConnectionOnly()
{
    const QByteArray request =
        post("/boafrm/formAtcmdProcess", "FormAtcmd_Param_Atcmd=AT^DSTC?\r\n");
    m_server->holdConnectionsAfter(1);
    QTcpSocket hung;
    hung.connectToHost(QHostAddress::LocalHost, m_server->port());
    QVERIFY(hung.waitForConnected(3000));
    hung.write(request);
    QByteArray answer;
    QTRY_VERIFY((answer += hung.readAll()).endsWith("OK\r\n")); // the one answer before the hang
    // The second request must wait for this: sent before the connection is held, it might still be
    // answered.
    QTRY_COMPARE(m_server->heldConnections(), 1);
    hung.write(request);
    // A new connection is answered while the old one stays open and silent.
    QVERIFY(exchange(request).endsWith("\r\n^DSTC: 1\r\n\r\nOK\r\n"));
    // Two requests on hung and one on the new connection: a held connection is still read and its
    // requests counted.
    QCOMPARE(m_server->received().size(), 3);
    QCOMPARE(hung.state(), QAbstractSocket::ConnectedState);
    // The exchange() above ran the event loop, so an answer to the second request on hung would
    // have had time to arrive.
    QCOMPARE(hung.bytesAvailable(), qint64(0));
    hung.abort();
    QTRY_COMPARE(m_server->heldConnections(), 0);
}

QTEST_MAIN(tst_ModuleServer)
#include "tst_moduleserver.moc"
