// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging.h"

#include <QFile>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

QString Logging::rules(bool verbose, const QStringList &iniContents)
{
    QString text = verbose ? QStringLiteral("[Rules]\nselvane.*.debug=true\ndefault.debug=true\n")
                           // The link's events go to the log file (not the terminal).
                           : QStringLiteral("[Rules]\n*.debug=false\nselvane.link.debug=true\n");
    // Each file may have sections of its own; its rules are only those of
    // its [Rules] section, which its text opens or names itself.
    for (const QString &ini : iniContents)
        text += QStringLiteral("[Rules]\n") + ini + QLatin1Char('\n');
    return text;
}

QStringList Logging::iniContents()
{
    QStringList paths;
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    paths << QLibraryInfo::path(QLibraryInfo::DataPath) + QStringLiteral("/qtlogging.ini");
#else
    paths << QLibraryInfo::location(QLibraryInfo::DataPath) + QStringLiteral("/qtlogging.ini");
#endif
    // locate() returns an empty path when the user has no such file; the loop below skips that, as
    // it does a file that can't be opened.
    paths << QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                    QStringLiteral("QtProject/qtlogging.ini"));
    QStringList contents;
    for (const QString &path : paths) {
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
            contents << QString::fromUtf8(file.readAll());
    }
    return contents;
}

void Logging::setUp(bool verbose)
{
    // Replaces whatever rules an earlier setFilterRules() call installed.
    QLoggingCategory::setFilterRules(rules(verbose, iniContents()));
}
