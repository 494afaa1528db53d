// SPDX-License-Identifier: GPL-3.0-or-later
#include "appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef SELVANE_DATA_FROM_BIN
// Decides where files are read and written, depending on whether the program's folder is portable,
// that is, holds a writable config folder. path() is the base for this: the folder given to
// setPath(), or else the executable's. file() takes the first match in readFolders(), while
// writableFile() names a place for writing and makes its folder. Relative names are appended as
// they are and so must begin with a slash.
#define SELVANE_DATA_FROM_BIN "../share/selvane"
#endif

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}

QString withoutSlash(QString p)
{
    // Stops at one character, so the root "/" stays whole.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// The installed data folder, found from the executable's folder so that a
// relocated installation (a scratch root, another prefix) still finds it.
QString dataFolder()
{
    // cleanPath() resolves the "..": with the default above, /opt/x/bin gives
    // /opt/x/share/selvane. readFolders() compares the result with path() as text.
    return QDir::cleanPath(AppFolder::path() + QStringLiteral("/" SELVANE_DATA_FROM_BIN));
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    return withoutSlash(QStandardPaths::writableLocation(location));
}
} // namespace

QString AppFolder::path()
{
    if (!overridePath().isEmpty()) return overridePath();
    return QCoreApplication::applicationDirPath();
}

bool AppFolder::isPortable()
{
    // An installed bin/ holds the executable alone; writing config/ or log/
    // there would be wrong even where it is allowed (root).
    const QFileInfo folder(path());
    const QFileInfo config(path() + QStringLiteral("/config"));
    return config.isDir() && config.isWritable() && folder.isWritable();
}

QStringList AppFolder::readFolders()
{
    QStringList folders;
    // The user's folder comes first, so a copy written there wins over the one that was installed.
    if (!isPortable()) folders << userFolder(QStandardPaths::AppDataLocation);
    folders << path();
    const QString data = dataFolder();
    if (data != path()) folders << data;
    return folders;
}

QString AppFolder::file(const QString &relative)
{
    const QStringList folders = readFolders();
    for (const QString &folder : folders)
        if (QFileInfo::exists(folder + relative)) return folder + relative;
    // Found nowhere: the result is then a path that does not exist, not an empty string.
    return path() + relative;
}

QString AppFolder::writableFile(const QString &relative)
{
    QString base = path();
    if (!isPortable()) {
        // The slash in the second test keeps a name such as "/temperature" out of the cache
        // folder.
        const bool scratch =
            relative == QLatin1String("/temp") || relative.startsWith(QLatin1String("/temp/"));
        base =
            userFolder(scratch ? QStandardPaths::CacheLocation : QStandardPaths::AppDataLocation);
    }
    const QString result = base + relative;
    // Makes the parent folders only, not the file itself.
    QDir().mkpath(QFileInfo(result).absolutePath());
    return result;
}

QString AppFolder::parameterFolder()
{
    if (isPortable()) return path() + QStringLiteral("/config/");
    const QString documents = userFolder(QStandardPaths::DocumentsLocation);
    // The home folder stands in when there is no documents folder on disk. The result ends in a
    // slash, as in the portable case.
    return (!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath()) +
           QLatin1Char('/');
}

void AppFolder::setPath(const QString &folder)
{
    // An empty folder ends the override, and path() goes back to the executable's folder.
    overridePath() = withoutSlash(folder);
}
