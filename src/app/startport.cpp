// SPDX-License-Identifier: GPL-3.0-or-later
#include "startport.h"

#include "data/appfolder.h"

#include <QFileInfo>
#include <QRegularExpression>

// Picks port names by their form and by whether a device exists, without opening a port. Outside
// Windows, a name of COM and digits, in either case, is dropped unless it comes from the user's
// own file or /dev has an entry so called.
bool StartPort::isWindowsName(const QString &name)
{
    static const QRegularExpression com(QStringLiteral("^COM[0-9]+$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return com.match(name).hasMatch();
}

QStringList StartPort::toOpen(const QStringList &names, bool usersOwnFile)
{
#ifdef Q_OS_WIN
    Q_UNUSED(usersOwnFile)
    return names;
#else
    if (usersOwnFile) return names;
    QStringList kept;
    for (const QString &name : names)
        // A device that is really called so (a link made by hand) is tried.
        if (!isWindowsName(name) || QFileInfo::exists(QStringLiteral("/dev/") + name)) kept << name;
    return kept;
#endif
}

bool StartPort::isUsersOwn(const QString &path)
{
    if (AppFolder::isPortable()) return false;
    const QStringList folders = AppFolder::readFolders();
    // The slash keeps a sibling out: /a/conf does not match /a/conf2/port.xml.
    return !folders.isEmpty() && path.startsWith(folders.first() + QLatin1Char('/'));
}
