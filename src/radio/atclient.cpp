// SPDX-License-Identifier: GPL-3.0-or-later
#include "atclient.h"

#include "radio/atreply.h"
#include "radio/radiolog.h"
#include "radio/replyreader.h"

#include <QNetworkProxy>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

// Sends a body to the module over a socket made for that one request and hands the outcome to the
// caller's handler. post() builds the bytes and creates a request object owned by the client; from
// there the socket's signals and one timer drive it. Arriving bytes go through a ReplyReader, and
// answer, timeout, socket error and abort all meet in end(), where the first one wins. The client
// keeps no list of requests: it finds them among its children.
Q_LOGGING_CATEGORY(lcRadio, "selvane.radio")

namespace {
/// One request on a connection of its own; it deletes itself once ended.
class AtRequest : public QObject
{
public:
    // m_bound remembers that a context was given, because m_context is null both when there was
    // none and when it has since been destroyed.
    AtRequest(AtClient *client, const ModuleAddress &address, QByteArray bytes, QObject *context,
              AtClient::Handler handler)
        : QObject(client), m_bytes(std::move(bytes)), m_context(context),
          m_bound(context != nullptr), m_handler(std::move(handler)),
          m_socket(new QTcpSocket(this)), m_timer(new QTimer(this))
    {
        // The module is on the local network: no proxy may see its key or commands.
        m_socket->setProxy(QNetworkProxy::NoProxy);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this,
                [this] { end(failure(QStringLiteral("no answer in time"))); });
        connect(m_socket, &QTcpSocket::connected, this, [this] { m_socket->write(m_bytes); });
        connect(m_socket, &QTcpSocket::readyRead, this, &AtRequest::read);
        connect(m_socket, &QTcpSocket::disconnected, this, &AtRequest::closed);
        connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
            // The module closing after its answer is the normal end.
            if (e == QAbstractSocket::RemoteHostClosedError) return closed();
            end(failure(m_socket->errorString()));
        });
        // Started before connecting and not restarted later, so the time covers the connection and
        // the whole answer; one that trickles in gains nothing.
        m_timer->start(AtClient::TimeoutMs);
        m_socket->connectToHost(address.host(), address.port());
    }

    bool ended() const { return m_ended; }
    bool reports() const { return bool(m_handler); }

    /// Ends without a word: no handler runs.
    void abort()
    {
        // With no handler and an empty error, end() tears the request down without a call or a log
        // line.
        m_handler = nullptr;
        end(AtClient::Reply());
    }

private:
    static AtClient::Reply failure(const QString &why)
    {
        AtClient::Reply r;
        r.error = why;
        return r;
    }

    void read()
    {
        if (m_ended) return;
        const QList<ReplyReader::Reply> replies = m_reader.feed(m_socket->readAll());
        if (!replies.isEmpty()) return done(replies.first());
        if (m_reader.failed())
            end(failure(
                QStringLiteral("answer dropped: %1").arg(QLatin1String(m_reader.failure()))));
    }

    void closed()
    {
        if (m_ended) return;
        // Bytes may still wait in the socket when the close is reported; they can complete the
        // answer or make the reader fail.
        read();
        if (m_ended) return;
        // An answer without a length runs to the close.
        const QList<ReplyReader::Reply> replies = m_reader.finish();
        if (!replies.isEmpty()) return done(replies.first());
        end(failure(QStringLiteral("connection closed without an answer")));
    }

    void done(const ReplyReader::Reply &answer)
    {
        AtClient::Reply r;
        r.status = answer.status;
        r.body = answer.body;
        // 204 is ok; 404 is not and gives the error "HTTP status 404", with the body still passed
        // on.
        r.ok = answer.status >= 200 && answer.status < 300;
        if (!r.ok) r.error = QStringLiteral("HTTP status %1").arg(answer.status);
        end(r);
    }

    void end(const AtClient::Reply &reply)
    {
        if (m_ended) return;
        m_ended = true;
        m_timer->stop();
        // Cut the signals before abort(), which can emit disconnected and would lead back into
        // closed().
        m_socket->disconnect(this);
        m_socket->abort();
        m_reader.reset();
        if (!reply.ok && !reply.error.isEmpty())
            qCDebug(lcRadio).noquote() << "request failed:" << reply.error;
        // A modal box in the handler runs a nested event loop; this object goes
        // only once the handler is back.
        QPointer<AtRequest> self(this);
        // Moved out before the call, so reports() is false while the handler runs and an
        // abortAll() made from inside it passes this request by.
        const AtClient::Handler handler = std::move(m_handler);
        m_handler = nullptr;
        if (handler && (!m_bound || m_context)) handler(reply);
        // The handler may have deleted the client and this request with it; self is null then, and
        // no member may be touched.
        if (self) deleteLater();
    }

    QByteArray m_bytes;
    QPointer<QObject> m_context;
    bool m_bound;
    AtClient::Handler m_handler;
    QTcpSocket *m_socket;
    QTimer *m_timer;
    ReplyReader m_reader;
    bool m_ended = false;
};
} // namespace

AtClient::AtClient(QObject *parent) : QObject(parent) {}

AtClient::~AtClient()
{
    // AtRequest has no Q_OBJECT, so qobject_cast cannot pick it out.
    for (QObject *child : children())
        if (auto *request = dynamic_cast<AtRequest *>(child)) request->abort();
}

QByteArray AtClient::requestBytes(const ModuleAddress &address, const char *path,
                                  const QByteArray &body)
{
    QByteArray r = "POST " + QByteArray(path) + " HTTP/1.1\r\n";
    r += "Host: " + address.authority().toLatin1() + "\r\n";
    r += "Content-Type: " + QByteArray(AtReply::ContentType) + "\r\n";
    // The size counts encoded bytes: the restart body "FormCfun_Param_DebugSwitch=3" gives 28.
    r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // One connection per request: nothing is left on a kept-alive connection
    // that a dropped connection could make anyone send again.
    r += "Connection: close\r\n\r\n";
    return r + body;
}

void AtClient::post(const ModuleAddress &address, const char *path, const QByteArray &body,
                    QObject *context, Handler handler)
{
    if (!address.isValid()) return;
    new AtRequest(this, address, requestBytes(address, path, body), context, std::move(handler));
}

void AtClient::abortAll()
{
    // abort() deletes the request later, not at once, so the list of children does not change
    // under this loop.
    for (QObject *child : children())
        if (auto *request = dynamic_cast<AtRequest *>(child); request && request->reports())
            request->abort();
}

int AtClient::outstanding() const
{
    int n = 0;
    // An ended request stays a child until the event loop deletes it, so being a child is not
    // enough to count.
    for (QObject *child : children())
        if (auto *request = dynamic_cast<AtRequest *>(child); request && !request->ended()) ++n;
    return n;
}
