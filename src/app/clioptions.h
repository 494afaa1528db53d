// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// What one command line asks for.
struct CliOptions
{
    QString command; ///< "info", "backup", "restore", "verify" or "diff"
    QString port;    ///< --port; empty: the port file's
    QStringList files;
    QString model;    ///< diff --model
    QString language; ///< --lang: "zh", "en" or empty
    bool json = false;
    bool force = false;
    bool verbose = false;
    bool help = false;
    QString error; ///< set when the arguments are not a command line of this command

    /// The commands, in the order --help lists them.
    static const QStringList &commands();
    /// Parses the arguments (the program first, then the command).
    static CliOptions parse(const QStringList &arguments);
    /// The help of one command, or the summary of all for an empty one.
    static QString helpText(const QString &command);
};
