// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

/// The program's log file, something to attach to a bug report: every
/// warning, and the handset link's events and errors, each line with its time.
/// It lives in the user's state folder, is rotated past MaxBytes and keeps
/// Kept older files, so it never grows without bound. It is opened for
/// appending only, never through a symbolic link: a planted link makes the
/// file refused, not its target written. Messages still go where Qt sends
/// them (the terminal); the link's debug lines only with --verbose.
namespace LogFile {
/// Size past which the file is rotated (selvane.log becomes selvane.log.1).
constexpr qint64 MaxBytes = 512 * 1024;
/// Rotated files kept beside the current one.
constexpr int Kept = 2;

/// $XDG_STATE_HOME/selvane/selvane.log (~/.local/state/...) on Linux; the
/// application's local data folder elsewhere.
QString defaultPath();
/// Starts writing to path (its folder is made when missing); verbose as the
/// command line's --verbose. False, with a warning on the terminal, when the
/// file cannot be opened; the program runs on without it.
bool install(const QString &path, bool verbose, qint64 maxBytes = MaxBytes);
/// Stops writing and gives Qt its previous message handler back.
void uninstall();
/// The file written to; empty when none is.
QString path();
} // namespace LogFile
