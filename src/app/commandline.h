// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// What the command line asks of this run. Parsed before any application
/// object exists, so --help and --version need neither a display nor the
/// single-instance guard.
struct CommandLine
{
    enum class Action
    {
        Run,
        Help,
        Version,
        Error
    };
    Action action = Action::Run;
    /// The port to open instead of the one in config/port.xml; empty: the file's.
    QString port;
    /// "zh", "en", or empty to follow the system's locale.
    QString language;
    bool verbose = false;
    /// For Help and Version the text for standard output, for Error the
    /// complaint (usage() follows it on standard error).
    QString message;

    /// Parses the program's arguments (the first is the program itself).
    /// Qt's own options (-platform, -style, ...) are let through for QApplication.
    static CommandLine parse(const QStringList &arguments);
    static QStringList fromArgv(int argc, char *argv[]);
    /// The option summary that --help prints and an error repeats.
    static QString usage();
    /// "selvane 1.5.0".
    static QString versionText();
};
