// SPDX-License-Identifier: GPL-3.0-or-later
#include "atclient.h"

#include "radio/atreply.h"
#include "radio/radiolog.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

Q_LOGGING_CATEGORY(lcRadio, "selvane.radio")

AtClient::AtClient(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // The module is on the local network: no proxy may see its key or commands.
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

AtClient::~AtClient()
{
    for (QNetworkReply *reply : m_manager->findChildren<QNetworkReply *>())
        reply->disconnect(this);
}

QNetworkReply *AtClient::post(const ModuleAddress &address, const char *path,
                              const QByteArray &body, QObject *context, Handler handler)
{
    QNetworkRequest request(address.url(QLatin1String(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(AtReply::ContentType));
    QNetworkReply *reply = m_manager->post(request, body);
    QPointer<QObject> guard(context);
    const bool bound = context != nullptr;
    connect(reply, &QNetworkReply::finished, this, [reply, guard, bound, handler] {
        // A modal box in the handler runs a nested event loop; the reply is
        // released only once the handler is back.
        if (handler && (!bound || guard)) handler(reply);
        reply->deleteLater();
    });
    return reply;
}
