// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/moduleaddress.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

/// Posts form bodies to the radio module's web server, one connection per
/// request. Every request goes out exactly once: a connection the module
/// drops is a failed request, never a reason to send the command again (a
/// restart or a node-type change must not be applied twice). A request ends,
/// and its handler runs once, when the answer is complete, when the module
/// closes or refuses the connection, when the answer passes
/// ReplyReader::BodyLimit or HeaderLimit (the connection is dropped at once),
/// or after TimeoutMs without a complete answer.
class AtClient : public QObject
{
    Q_OBJECT
public:
    /// How a request ended.
    struct Reply
    {
        bool ok = false; ///< a complete answer with a 2xx status
        int status = 0;  ///< the HTTP status, 0 without an answer
        QByteArray body;
        QString error; ///< why it failed, for the debug log
    };
    using Handler = std::function<void(const Reply &reply)>;

    /// The module answers in milliseconds; this is its every chance.
    static constexpr int TimeoutMs = 5000;

    explicit AtClient(QObject *parent = nullptr);
    /// Requests still outstanding are dropped without calling their handlers.
    ~AtClient() override;

    /// Posts body to path at address with the form content type. context
    /// bounds the handler's life: a handler whose context is gone is not
    /// called. Without a handler the request only runs to its end.
    void post(const ModuleAddress &address, const char *path, const QByteArray &body,
              QObject *context = nullptr, Handler handler = nullptr);

    /// Ends every outstanding request that has a handler at once, closing its
    /// connection; the handlers are not called. A request posted without a
    /// handler reports to no one and runs to its end.
    void abortAll();
    /// Requests sent or being sent whose end has not come yet.
    int outstanding() const;

    /// The request's bytes: request line, Host, Content-Type, Content-Length,
    /// "Connection: close", the blank line and the body.
    static QByteArray requestBytes(const ModuleAddress &address, const char *path,
                                   const QByteArray &body);
};
