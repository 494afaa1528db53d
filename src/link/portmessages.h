// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/handsetlink.h"

#include <QCoreApplication>
#include <QString>

/// What the user reads about a serial port: its name as it can be shown, and
/// why it could not be opened. The one table for the window and the command
/// line, so both say the same thing in the same words.
class PortMessages
{
    Q_DECLARE_TR_FUNCTIONS(PortMessages)
public:
    /// Longest port name shown in full.
    static constexpr int ShownLength = 80;

    /// What is wrong with a name before any open is tried: None, NameTooLong
    /// (no device can have it: past the file system's limits) or
    /// ControlCharacters (a pasted line break and the like).
    static HandsetLink::Failure checkName(const QString &name);

    /// The name on one line: control characters written as \n, \t or \xNN,
    /// and past maxLength characters its middle gives way to "…". A full path
    /// stays a full path ("/dev/null", never "null").
    static QString shown(const QString &name, int maxLength = ShownLength);

    /// Why a port could not be opened, one sentence; for a permission the user
    /// lacks, with the group to join and the command that does it. Other gives
    /// the system's own words.
    static QString reason(HandsetLink::Failure failure, const QString &systemText,
                          const QString &group);
    /// The command that adds the user to group.
    static QString groupCommand(const QString &group);

    /// Why a file could not be written at path, for the user: a folder on the
    /// way that is read-only says so (the system only says the file is not
    /// there); otherwise the system's own words.
    static QString notWritten(const QString &path, const QString &systemText);
};
