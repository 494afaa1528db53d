// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/handsetlink.h"

#include <QCoreApplication>
#include <QString>

/// What the user reads about the connection to the handset, in their language.
class ConnectionTexts
{
    Q_DECLARE_TR_FUNCTIONS(ConnectionTexts)
public:
    /// Why a port could not be opened, one sentence; for a permission the user
    /// lacks, with the group to join and the command that does it.
    static QString reason(HandsetLink::Failure failure, const QString &systemText,
                          const QString &group);
    /// The command that adds the user to group.
    static QString groupCommand(const QString &group);
    /// The start screen's heading for the link's state; it agrees with the
    /// status line (connecting, or no handset connected, or disconnected).
    static QString heading(HandsetLink::State state);
    /// "Trying port X…" and "No handset answered on X."
    static QString trying(const QString &port);
    static QString noAnswer(const QString &port);
    /// The disconnected state: headline and what the tool does about it.
    static QString disconnected();
    static QString waitingFor(const QString &port);
    /// A connected handset that stopped sending: headline and what happens.
    static QString silent();
    static QString silentDetail();
};
