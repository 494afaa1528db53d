// SPDX-License-Identifier: GPL-3.0-or-later
#include "lastpathfile.h"

#include "appfolder.h"
#include "link/safefile.h"

#include <QFile>

// Keeps the dialogs' start path in a small file: refresh() reads it through decode(), or has
// store() create it through encode() when it does not exist.
std::optional<QString> LastPathFile::decode(const QByteArray &contents)
{
    if (contents.size() > MaxBytes) return std::nullopt;
    const int nul = contents.indexOf('\0');
    return QString::fromLocal8Bit(nul < 0 ? contents : contents.left(nul));
}

QByteArray LastPathFile::encode(const QString &path)
{
    return path.toLocal8Bit();
}

QString LastPathFile::filePath()
{
    return AppFolder::file(QStringLiteral("/config/lastAddr.tmp"));
}

void LastPathFile::refresh(QString &lastPath)
{
    // Neither failure matters enough to bother the user: the dialogs then
    // start where they would have anyway.
    QFile file(filePath());
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) return;
        // Reading one byte past the limit lets decode() recognise an oversized file without
        // loading all of it. The path is replaced only when decode() returns one.
        if (const std::optional<QString> path = decode(file.read(MaxBytes + 1))) lastPath = *path;
    } else {
        store(lastPath);
    }
}

void LastPathFile::store(const QString &lastPath)
{
    // Replaced whole: a full disk keeps the previous path rather than an empty
    // file, and a link planted at the name is replaced, not written through.
    SafeFile::write(AppFolder::writableFile(QStringLiteral("/config/lastAddr.tmp")),
                    encode(lastPath));
}
