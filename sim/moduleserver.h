// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modulestate.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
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

    QTcpServer *m_server;
    ModuleState m_state;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QVector<Received> m_received;
    int m_delay = 0;
    bool m_silent = false;
    bool m_httpError = false;
    int m_connections = 0;
};
