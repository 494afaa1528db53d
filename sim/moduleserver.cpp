// SPDX-License-Identifier: GPL-3.0-or-later
#include "moduleserver.h"

#include "simlog.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// The phrase is for human readers, as clients act on the number. A status not listed still gets a
// word, so the status line stays well formed.
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    }
    return "Error";
}
} // namespace

// Each accepted socket gets an entry in m_buffers, and that entry marks the connection as still
// being read. onReadyRead() cuts requests out of the buffer and respond() answers them. Closing or
// handing the socket to a hostile stream removes the entry, after which further input is ignored.
ModuleServer::ModuleServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ModuleServer::onNewConnection);
}

ModuleServer::~ModuleServer()
{
    close();
}

bool ModuleServer::listen(quint16 port)
{
    // Binds to loopback only, so other machines cannot connect. Port 0 lets the system pick one,
    // which port() then reports.
    return m_server->listen(QHostAddress::LocalHost, port);
}

void ModuleServer::close()
{
    m_server->close();
    m_buffers.clear();
    // Accepted sockets are the server's children, also those already closing.
    for (QTcpSocket *s : m_server->findChildren<QTcpSocket *>()) {
        // Must come before abort(), which emits disconnected: the handler would otherwise run
        // during the teardown and count an unfinished stream as cut by the peer.
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

quint16 ModuleServer::port() const
{
    return m_server->serverPort();
}

QString ModuleServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QString ModuleServer::errorString() const
{
    return m_server->errorString();
}

void ModuleServer::onNewConnection()
{
    // One newConnection signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connections;
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // The sets and maps are keyed by pointer. An entry left behind could match a later
            // socket allocated at the same address.
            m_held.remove(socket);
            const auto stream = m_streams.find(socket);
            if (stream != m_streams.end()) {
                // Counts streams the peer ended before the cap was reached. With a cap of 0 a
                // stream has no end of its own, so any disconnect counts.
                if (m_streamCap == 0 || stream->sent < m_streamCap) ++m_streamsCut;
                m_streams.erase(stream);
            }
            // Deferred because the socket is still emitting the signal that runs this handler.
            socket->deleteLater();
        });
        // Drives the hostile streams: whenever the socket has passed on some bytes, pump() tops it
        // up. For ordinary connections pump() finds no stream and returns.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
    }
}

void ModuleServer::onReadyRead(QTcpSocket *socket)
{
    if (!m_buffers.contains(socket)) return;
    // A reference into m_buffers, valid only while the entry exists. respond() without keep-alive
    // and answerHostile() remove the entry, so each such path must return without touching buffer
    // again.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Runs once per complete request, since one read may bring several requests or only part of
    // one.
    for (;;) {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // Without this limit a peer that never sends the blank line would make the buffer grow
            // without end. The second check below covers an oversized header that arrives together
            // with its end.
            if (buffer.size() > MaxHeader) respond(socket, 413, "header too large", false);
            return;
        }
        if (end > MaxHeader) {
            respond(socket, 413, "header too large", false);
            return;
        }
        // Splitting at \n leaves a \r on the lines, which trimmed() removes. The request line must
        // give exactly three parts, so a doubled blank is answered with 400.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
            respond(socket, 400, "bad request", false);
            return;
        }
        Received r;
        r.method = requestLine.at(0);
        r.path = requestLine.at(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0)
                r.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                 lines.at(i).mid(colon + 1).trimmed());
        }
        bool ok = true;
        // A missing length means no body. A value that is not a number clears ok and is answered
        // with 413, like one out of range.
        const int length =
            r.headers.contains("content-length") ? r.headers.value("content-length").toInt(&ok) : 0;
        if (!ok || length < 0 || length > MaxBody) {
            respond(socket, 413, "body too large", false);
            return;
        }
        // Nothing has been removed yet, so the next readyRead parses the header again from the
        // start. With the blank line at 100 and a length of 20, the request is complete at 124
        // bytes.
        if (buffer.size() < end + 4 + length) return; // the rest of the body is still on its way
        r.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);

        const QByteArray connection = r.headers.value("connection").toLower();
        // HTTP/1.1 keeps the connection unless told to close; older 1.x closes unless asked to
        // keep it.
        const bool keepAlive =
            requestLine.at(2) == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
        // Recorded and announced before the fault checks, so requests that get no answer are seen
        // too.
        m_received << r;
        emit requestReceived(r);
        // Drops the request but goes on with the next one in the buffer. These requests do not
        // reach countAnswer(), so they do not advance the stall or hold counters.
        if (m_silent || isStalled() || m_held.contains(socket)) continue;
        if (m_hostile != Hostile::None) {
            answerHostile(socket);
            return;
        }
        countAnswer();
        int status = 200;
        QByteArray body;
        if (m_httpError) {
            status = 500;
            body = "error";
        } else if (r.method != "POST") {
            status = 405;
            body = "POST only";
        } else {
            const ModuleState::Reply reply = m_state.handle(r.path, r.body);
            status = reply.status;
            body = reply.body;
        }
        if (m_delay > 0) {
            // The socket may be gone when the timer fires. The pointer covers a deleted socket,
            // the m_buffers test one that is closing or already disconnected.
            QPointer<QTcpSocket> s(socket);
            QTimer::singleShot(m_delay, this, [this, s, status, body, keepAlive] {
                if (s && m_buffers.contains(s)) respond(s, status, body, keepAlive);
            });
        } else {
            respond(socket, status, body, keepAlive);
        }
        // respond() has closed the connection and removed the entry, so buffer refers to nothing
        // now.
        if (!m_buffers.contains(socket)) return;
    }
}

void ModuleServer::respond(QTcpSocket *socket, int status, const QByteArray &body, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    head += "Server: selvane-module-sim\r\nContent-Type: text/html\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket->write(head + body);
    if (!keepAlive) {
        // Removed first so that input arriving during the close is ignored. disconnectFromHost()
        // still sends what has been written before it closes.
        m_buffers.remove(socket);
        socket->disconnectFromHost();
    }
}

void ModuleServer::stallAfter(int after, int ms)
{
    m_stallAfter = after;
    m_stallMs = ms;
    m_stallClock.invalidate();
    // Zero or less starts the stall at once. -1 marks the counter as unused, so countAnswer() will
    // not start a second one.
    if (after <= 0) {
        m_stallAfter = -1;
        m_stallClock.start();
    }
}

bool ModuleServer::isStalled() const
{
    // The clock is never stopped when the time is up; the elapsed time alone ends the stall.
    return m_stallClock.isValid() && m_stallClock.elapsed() < m_stallMs;
}

void ModuleServer::holdOpenConnections()
{
    // Turns the counter off so the hold happens once; connections accepted later are not in m_held
    // and are answered.
    m_holdAfter = -1;
    for (auto it = m_buffers.cbegin(); it != m_buffers.cend(); ++it)
        m_held.insert(it.key());
}

void ModuleServer::holdConnectionsAfter(int after)
{
    if (after <= 0)
        holdOpenConnections();
    else
        m_holdAfter = after;
}

void ModuleServer::countAnswer()
{
    // The answer being counted still goes out; what follows on its connection does not.
    if (m_holdAfter > 0 && --m_holdAfter == 0) holdOpenConnections();
    if (m_stallAfter < 0) return;
    // With a count of 2, the second answer starts the clock. That answer still goes out, because
    // onReadyRead() tested isStalled() before counting it.
    if (--m_stallAfter <= 0) {
        m_stallAfter = -1;
        m_stallClock.start();
    }
}

// The match is exact, including case. mode is left untouched when the name is unknown.
bool ModuleServer::hostileFromName(const QString &name, Hostile &mode)
{
    static const struct
    {
        const char *name;
        Hostile mode;
    } names[] = {{"huge-length", Hostile::HugeLength},
                 {"endless-chunked", Hostile::EndlessChunked},
                 {"endless-headers", Hostile::EndlessHeaders},
                 {"endless-trailers", Hostile::EndlessTrailers},
                 {"drop", Hostile::Drop}};
    for (const auto &n : names)
        if (name == QLatin1String(n.name)) {
            mode = n.mode;
            return true;
        }
    return false;
}

void ModuleServer::answerHostile(QTcpSocket *socket)
{
    // What follows the request on this connection is not read any more.
    m_buffers.remove(socket);
    QByteArray head;
    switch (m_hostile) {
    case Hostile::None:
        return;
    case Hostile::Drop:
        socket->disconnectFromHost();
        return;
    case Hostile::HugeLength:
        // Announces 1 GiB, but the body sent by pump() does not stop there unless a cap is set.
        head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 1073741824\r\n\r\n";
        break;
    case Hostile::EndlessChunked:
        head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n";
        break;
    case Hostile::EndlessHeaders:
        head = "HTTP/1.1 200 OK\r\n";
        break;
    case Hostile::EndlessTrailers:
        // One valid chunk of 6 bytes, the text OK between two line breaks, then the final chunk of
        // size 0. The blank line that would end the message is left out, so the header lines from
        // pump() count as trailers.
        head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n"
               "6\r\n\r\nOK\r\n\r\n0\r\n";
        break;
    }
    // Registered before pump() is called, which does nothing for a socket without an entry.
    m_streams.insert(socket, Stream{m_hostile, 0});
    socket->write(head);
    pump(socket);
}

void ModuleServer::pump(QTcpSocket *socket)
{
    // Keeps a little in flight, never more: the emulator's memory stays flat
    // however long the peer goes on reading.
    const auto stream = m_streams.find(socket);
    if (stream == m_streams.end()) return;
    constexpr int Block = 16 * 1024;
    // Refills while less than 64 KiB is waiting, so at most one 16 KiB block goes beyond that. The
    // cap is tested before each block, so the total may pass it by less than a block.
    while (socket->bytesToWrite() < 4 * Block && (m_streamCap == 0 || stream->sent < m_streamCap)) {
        QByteArray block;
        switch (stream->mode) {
        case Hostile::HugeLength:
            block = QByteArray(Block, 'x');
            break;
        case Hostile::EndlessChunked:
            // 16376 is 3ff8 in hexadecimal: four digits, two line ends of two bytes and the data
            // make exactly 16384 bytes.
            block =
                QByteArray::number(Block - 8, 16) + "\r\n" + QByteArray(Block - 8, 'x') + "\r\n";
            break;
        case Hostile::EndlessHeaders:
        case Hostile::EndlessTrailers:
            // 256 lines of 61 to 63 bytes, 16018 in all. The block holds no blank line, so the
            // header or trailer section never ends.
            for (int i = 0; i < Block / 64; ++i)
                block += "X-Pad-" + QByteArray::number(i) + ": " + QByteArray(50, 'p') + "\r\n";
            break;
        default:
            return;
        }
        socket->write(block);
        stream->sent += block.size();
        m_streamed += block.size();
    }
}
