// SPDX-License-Identifier: GPL-3.0-or-later
#include "moduleaddress.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {
// RFC 1123 host names: dot-separated labels of letters, digits and inner
// hyphens, at most 253 characters in all.
bool isHostName(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)(\\.[A-Za-z0-9]("
                       "[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return re.match(text).hasMatch();
}

bool parsePort(const QString &text, quint16 &port)
{
    if (text.isEmpty() || text.size() > 5) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const int value = text.toInt();
    if (value < 1 || value > 65535) return false;
    port = quint16(value);
    return true;
}

bool isIpv4Literal(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    QHostAddress a;
    return re.match(text).hasMatch() && a.setAddress(text) &&
           a.protocol() == QAbstractSocket::IPv4Protocol;
}

bool isIpv6Literal(const QString &text)
{
    // Scope ids ("%eth0") are refused: they would carry arbitrary text.
    if (text.contains(QLatin1Char('%'))) return false;
    QHostAddress a;
    return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv6Protocol;
}
} // namespace

ModuleAddress ModuleAddress::parse(const QString &input)
{
    ModuleAddress out;
    const QString text = input.trimmed();
    if (text.isEmpty()) return out;

    QString host = text;
    quint16 port = DefaultPort;
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        if (close < 0) return out;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty() &&
            (!rest.startsWith(QLatin1Char(':')) || !parsePort(rest.mid(1), port)))
            return out;
        if (!isIpv6Literal(host)) return out;
    } else if (text.count(QLatin1Char(':')) > 1) {
        if (!isIpv6Literal(host)) // a bare IPv6 literal takes no port
            return out;
    } else {
        const int colon = text.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            host = text.left(colon);
            if (!parsePort(text.mid(colon + 1), port)) return out;
        }
        // Dotted digits must be a real IPv4 address, not a host name.
        static const QRegularExpression digits(QStringLiteral("^[0-9.]+$"));
        if (digits.match(host).hasMatch() ? !isIpv4Literal(host) : !isHostName(host)) return out;
    }
    out.m_host = host;
    out.m_port = port;
    return out;
}

QString ModuleAddress::authority() const
{
    QString a = isIpv6() ? QLatin1Char('[') + m_host + QLatin1Char(']') : m_host;
    if (m_port != DefaultPort) a += QLatin1Char(':') + QString::number(m_port);
    return a;
}

QUrl ModuleAddress::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://") + authority() + path);
}

QString ModuleAddress::fileName() const
{
    QString name = m_host;
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    if (m_port != DefaultPort) name += QLatin1Char('_') + QString::number(m_port);
    return name;
}
