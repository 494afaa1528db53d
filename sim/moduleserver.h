// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modulestate.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>

class QTcpServer;
class QTcpSocket;

/// The radio module's web server on loopback: reads HTTP/1.x requests by hand
/// and answers them from a ModuleState. It runs in the caller's event loop, so
/// a test and the window under test share one thread.
class ModuleServer : public QObject
{
    Q_OBJECT
public:
    /// One request as it arrived.
    struct Received
    {
        QByteArray method;
        QByteArray path;
        QByteArray body;
        QHash<QByteArray, QByteArray> headers; ///< names in lower case
    };

    explicit ModuleServer(QObject *parent = nullptr);
    ~ModuleServer() override;

    /// Listens on 127.0.0.1 (port 0: any free one). Loopback only.
    bool listen(quint16 port = 0);
    void close();
    quint16 port() const;
    /// "127.0.0.1:PORT", the text to type into the address field.
    QString address() const;
    QString errorString() const;

    ModuleState &state() { return m_state; }

    /// Answers every request ms milliseconds late.
    void setDelay(int ms) { m_delay = ms; }
    /// Reads requests but never answers (connections stay open).
    void setSilent(bool silent) { m_silent = silent; }
    /// Answers every request with HTTP 500.
    void setHttpError(bool on) { m_httpError = on; }

    /// Faults of a broken or hostile module, for every request while set.
    enum class Hostile
    {
        None,
        HugeLength,      ///< "Content-Length: 1073741824", then bytes without end
        EndlessChunked,  ///< a chunked body whose chunks never end
        EndlessHeaders,  ///< a status line, then header lines without end
        EndlessTrailers, ///< a short chunked body, then trailer lines without end
        Drop,            ///< reads the request and closes without a byte of answer
    };
    void setHostile(Hostile mode) { m_hostile = mode; }
    /// The endless answers stop after this many bytes per connection and
    /// leave it open (0: they never stop), so a test cannot run away.
    void setStreamCap(qint64 bytes) { m_streamCap = bytes; }
    /// Bytes the endless answers have written so far, over all connections.
    qint64 streamed() const { return m_streamed; }
    /// Endless answers that ended because the peer closed the connection.
    int streamsCutByPeer() const { return m_streamsCut; }
    /// After `after` more answers the module stops answering (requests are
    /// read and dropped, connections stay open) for ms milliseconds, then it
    /// answers again. stallAfter(0, ms) stalls at once.
    void stallAfter(int after, int ms);
    bool isStalled() const;
    /// A module that hangs on a connection: every connection open now stays
    /// open and silent for good (its requests are read and dropped), while
    /// connections made later are answered as ever.
    void holdOpenConnections();
    /// holdOpenConnections() once `after` more answers have gone out.
    void holdConnectionsAfter(int after);
    /// Connections held silent that are still open.
    int heldConnections() const { return int(m_held.size()); }
    /// The hostile mode by its command-line name ("huge-length", …).
    static bool hostileFromName(const QString &name, Hostile &mode);

    const QVector<Received> &received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    /// Connections accepted so far (probe connections included).
    int connectionCount() const { return m_connections; }

    static constexpr int MaxHeader = 16 * 1024;
    static constexpr int MaxBody = 64 * 1024;

signals:
    void requestReceived(const ModuleServer::Received &request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, int status, const QByteArray &body, bool keepAlive);
    void answerHostile(QTcpSocket *socket);
    void pump(QTcpSocket *socket);
    void countAnswer();

    QTcpServer *m_server;
    ModuleState m_state;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QVector<Received> m_received;
    int m_delay = 0;
    bool m_silent = false;
    bool m_httpError = false;
    int m_connections = 0;
    Hostile m_hostile = Hostile::None;
    qint64 m_streamCap = 0;
    qint64 m_streamed = 0;
    int m_streamsCut = 0;
    int m_stallAfter = -1; // answers left before the stall; -1: none planned
    int m_stallMs = 0;
    QElapsedTimer m_stallClock; // runs while stalled
    struct Stream
    {
        Hostile mode;
        qint64 sent = 0;
    };
    QHash<QTcpSocket *, Stream> m_streams;
    QSet<QTcpSocket *> m_held;
    int m_holdAfter = -1; // answers left before the open connections are held; -1: none
};
