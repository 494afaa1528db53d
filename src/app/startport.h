// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// Which of the ports a port file names are worth opening at start.
///
/// The shipped port.xml names COM3, the Windows name of the handset's port.
/// No port elsewhere has a name like it: trying it would only greet a new
/// user with a failed open. Until the user has a port file of their own, such
/// names are passed over and the start screen offers the ports instead.
namespace StartPort {
/// True for a Windows port name ("COM3", "com12").
bool isWindowsName(const QString &name);
/// The names to open: all of them on Windows and from the user's own file;
/// elsewhere, from a shipped file, without the Windows names no device here
/// answers to.
QStringList toOpen(const QStringList &names, bool usersOwnFile);
/// True when path is a file in the user's own folders rather than a shipped
/// one (an installed program reads shipped files from its data folder; a
/// portable folder's own config/ counts as shipped).
bool isUsersOwn(const QString &path);
} // namespace StartPort
