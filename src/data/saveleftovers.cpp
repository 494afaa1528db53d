// SPDX-License-Identifier: GPL-3.0-or-later
#include "saveleftovers.h"

#include "parameterfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

// Finds the temporary files an interrupted save left beside its target and deletes them. remove()
// works through the list from find(), which narrows a folder listing by wildcard, then by exact
// name, then by content. The tests run from cheap to costly, so a file is opened only once its
// name has passed.
Q_LOGGING_CATEGORY(lcSaveLeftovers, "selvane.data.parameterfile")

namespace {
// Used by both the length test and the wildcard, which must agree.
constexpr int RandomLength = 6;

bool ourContents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = ParameterFile::header().toUtf8();
    // Reads at most the header's length. An empty file gives an empty array, which every header
    // starts with, so it passes.
    const QByteArray start = file.read(header.size());
    // A save cut short may have written nothing or only part of the header.
    return header.startsWith(start) || start.startsWith(header);
}
} // namespace

bool SaveLeftovers::isLeftoverName(const QString &target, const QString &fileName)
{
    // The length test comes first so that at(target.size()) stays in range. For "a.cfg" (5
    // characters) only 12-character names such as "a.cfg.aBcDeF" get through.
    if (target.isEmpty() || fileName.size() != target.size() + 1 + RandomLength ||
        !fileName.startsWith(target) || fileName.at(target.size()) != QLatin1Char('.'))
        return false;
    bool upper = false, lower = false;
    for (const QChar c : QStringView(fileName).mid(target.size() + 1)) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            upper = true;
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            lower = true;
        else
            return false;
    }
    return upper && lower;
}

QStringList SaveLeftovers::find(const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QString name = target.fileName();
    QStringList found;
    // A path ending in a slash has no file name.
    if (name.isEmpty()) return found;
    // Only names of the right shape are looked at, so a crowded folder costs
    // one listing.
    const QString filter = name + QStringLiteral(".") + QString(RandomLength, QLatin1Char('?'));
    // "?" matches any character, digits included, so the names are tested again below.
    const QFileInfoList candidates =
        target.dir().entryInfoList({filter}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &c : candidates)
        if (isLeftoverName(name, c.fileName()) && !c.isSymLink() &&
            ourContents(c.absoluteFilePath()))
            found << c.absoluteFilePath();
    return found;
}

int SaveLeftovers::remove(const QString &targetPath)
{
    int removed = 0;
    for (const QString &path : find(targetPath)) {
        // A file that can't be deleted is left out of the count, and the loop goes on.
        if (QFile::remove(path)) {
            ++removed;
            qCDebug(lcSaveLeftovers).noquote()
                << "removed the leftover of a save cut short:" << path;
        }
    }
    return removed;
}
