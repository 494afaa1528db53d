// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/moduleaddress.h"

#include <QObject>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

/// Posts form bodies to the radio module's web server through one network
/// access manager. Each reply goes to its handler once it has finished and is
/// released right after the handler returns, whatever the handler did.
class AtClient : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QNetworkReply *reply)>;

    explicit AtClient(QObject *parent = nullptr);
    /// Replies still outstanding are dropped without calling their handlers.
    ~AtClient() override;

    /// Posts body to path at address with the form content type. Without a
    /// handler the reply is only released when it ends. context bounds the
    /// handler's life: a handler whose context is gone is not called.
    QNetworkReply *post(const ModuleAddress &address, const char *path, const QByteArray &body,
                        QObject *context = nullptr, Handler handler = nullptr);

    QNetworkAccessManager *manager() const { return m_manager; }

private:
    QNetworkAccessManager *m_manager;
};
