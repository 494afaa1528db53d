// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

/// The radio module's address as the user types it: a host name, an IPv4
/// literal or an IPv6 literal, with an optional ":port" (IPv6 with a port in
/// brackets, "[::1]:8080"). A link-local IPv6 literal may carry a zone, an
/// interface name or number ("fe80::1%eth0"). Anything else is refused before
/// a request is built, so no control character, blank, slash or other byte a
/// host cannot hold reaches a URL, a hand-built request or a file name.
class ModuleAddress
{
public:
    static constexpr quint16 DefaultPort = 80;

    /// Parses the field's text (surrounding white space ignored); an invalid
    /// address when the text is none of the forms above.
    static ModuleAddress parse(const QString &text);

    bool isValid() const { return !m_host.isEmpty(); }
    /// The host without brackets, to connect to ("192.168.1.5", "::1",
    /// "fe80::1%eth0", "module.local").
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    bool isIpv6() const { return m_host.contains(QLatin1Char(':')); }

    /// host[:port] as it goes into a URL authority or a Host header: IPv6 in
    /// brackets and without its zone, the port only when it is not 80.
    QString authority() const;
    /// "http://" + authority() + path.
    QUrl url(const QString &path) const;
    /// The address for file names: the host, with ':' turned into '-', '%'
    /// into '_' and, when not 80, "_" and the port. Only letters, digits, '.',
    /// '-' and '_', and never "..".
    QString fileName() const;

    /// The address the user last connected to in either radio window, as
    /// typed; empty when none is kept (or what is kept is no address). New
    /// windows start with it; without one they keep their first-run address.
    static QString remembered();
    /// Keeps text as the last address, for this user, when it is a valid one.
    static void remember(const QString &text);

private:
    QString m_host;
    quint16 m_port = DefaultPort;
};
