// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// The command line: `selvane info|backup|restore|verify|diff …` runs one
/// command without a display, without a window and without the window's
/// single-instance guard, and ends with one of these exit codes.
namespace Cli {

enum Exit
{
    Ok = 0,
    Different = 1,   ///< verify, diff: the two differ
    Usage = 2,       ///< the command line is not one
    NotTaken = 3,    ///< restore: a field did not take
    NoHandset = 4,   ///< the port cannot be opened or no handset answers
    Lost = 5,        ///< the handset went away or stopped answering midway
    FileRefused = 6, ///< a malformed file, or one of another model or module
};

/// True when the arguments (the program first) name a command.
bool isCommand(const QStringList &arguments);
/// Runs the command; the exit code.
int run(int argc, char *argv[]);

} // namespace Cli
