// SPDX-License-Identifier: GPL-3.0-or-later
#include "moduleaddress.h"

#include "data/usersettings.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>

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

// Only hex digits, colons and the dots of an embedded IPv4 part: the address
// class itself trims blanks and line ends, so it is never asked first.
bool isIpv6Literal(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f:.]{2,45}$"));
    QHostAddress a;
    return re.match(text).hasMatch() && a.setAddress(text) &&
           a.protocol() == QAbstractSocket::IPv6Protocol;
}

// A zone ("%eth0", "%2") names the interface of a link-local address: an
// interface name or number, nothing that could become a path or a header.
bool isZone(const QString &zone, const QString &address)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.-]{0,14}$"));
    QHostAddress a(address);
    return re.match(zone).hasMatch() && !zone.contains(QLatin1String("..")) &&
           a.isInSubnet(QHostAddress(QStringLiteral("fe80::")), 10);
}

// Letters, digits and the punctuation of host names and address literals.
bool hasOnlyAddressCharacters(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9.:%_\\[\\]-]+$"));
    return re.match(text).hasMatch();
}

// An IPv6 literal with an optional zone; host gets the literal with its zone.
bool parseIpv6(const QString &text, QString &host)
{
    const int percent = text.indexOf(QLatin1Char('%'));
    const QString address = percent < 0 ? text : text.left(percent);
    if (!isIpv6Literal(address)) return false;
    if (percent >= 0 && !isZone(text.mid(percent + 1), address)) return false;
    host = text;
    return true;
}
} // namespace

ModuleAddress ModuleAddress::parse(const QString &input)
{
    ModuleAddress out;
    const QString text = input.trimmed();
    // Nothing but what a host name, an address literal and a port are made of:
    // no control character, blank, slash or byte above ASCII anywhere.
    if (text.isEmpty() || text.size() > 260 || !hasOnlyAddressCharacters(text)) return out;

    QString host = text;
    quint16 port = DefaultPort;
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        if (close < 0 || text.indexOf(QLatin1Char('['), 1) >= 0 ||
            text.indexOf(QLatin1Char(']'), close + 1) >= 0)
            return out;
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty() &&
            (!rest.startsWith(QLatin1Char(':')) || !parsePort(rest.mid(1), port)))
            return out;
        if (!parseIpv6(text.mid(1, close - 1), host)) return out;
    } else if (text.contains(QLatin1Char('[')) || text.contains(QLatin1Char(']'))) {
        return out;
    } else if (text.count(QLatin1Char(':')) > 1) {
        if (!parseIpv6(text, host)) // a bare IPv6 literal takes no port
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
    // A zone means something on this computer only: the module never sees it.
    const QString host = isIpv6() ? m_host.section(QLatin1Char('%'), 0, 0) : m_host;
    QString a = isIpv6() ? QLatin1Char('[') + host + QLatin1Char(']') : host;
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
    name.replace(QLatin1Char('%'), QLatin1Char('_'));
    if (m_port != DefaultPort) name += QLatin1Char('_') + QString::number(m_port);
    // parse() lets nothing else through; kept here too, as the name becomes a path.
    for (QChar &c : name) {
        const ushort u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || u == '.' || u == '-' || u == '_';
        if (!plain) c = QLatin1Char('_');
    }
    name.replace(QLatin1String(".."), QLatin1String("__"));
    return name;
}

namespace {
const char *const rememberedKey = "radio/address";
} // namespace

QString ModuleAddress::remembered()
{
    const std::unique_ptr<QSettings> s = UserSettings::open();
    if (!s) return QString();
    // Read back from a file anyone may edit: only an address passes.
    const QString text = s->value(QLatin1String(rememberedKey)).toString().trimmed();
    return parse(text).isValid() ? text : QString();
}

void ModuleAddress::remember(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!parse(trimmed).isValid()) return;
    // Every reconnect of a log window lands here: written only when it changes.
    const std::unique_ptr<QSettings> s = UserSettings::open();
    if (s && s->value(QLatin1String(rememberedKey)).toString() != trimmed)
        s->setValue(QLatin1String(rememberedKey), trimmed);
}
