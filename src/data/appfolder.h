// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// Where the application's files are read and written.
///
/// Shipped files (config/, translations/, image/, the help texts) are read
/// beside the executable first, then from the installed data folder
/// (share/selvane beside bin/). Written files (config/port.xml,
/// config/lastAddr.tmp, log/, temp/) go beside the executable when it is a
/// portable folder (the shipped config/ beside it) that can be written;
/// otherwise into the user's own folders: the application data folder, and
/// the cache folder for temp/. There a written file also wins over a shipped
/// one of the same name.
namespace AppFolder {
/// The executable's folder without a trailing slash (or the test override).
QString path();
/// Where relative (which starts with "/", for example "/config/port.xml") is
/// read: the first of readFolders() that holds it; beside the executable when
/// none does.
QString file(const QString &relative);
/// Where relative is written; the folder it goes into is made when missing.
QString writableFile(const QString &relative);
/// True when written files go beside the executable.
bool isPortable();
/// The folders file() looks in, in order: the user's folder when the
/// installation is not portable, the executable's folder, the installed data folder.
QStringList readFolders();
/// Where the parameter file dialogs start before lastAddr.tmp names a place:
/// config/ of a portable folder, else the user's documents folder.
QString parameterFolder();
/// Overrides the executable's folder (tests); an empty path restores the default.
void setPath(const QString &folder);
} // namespace AppFolder
