// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

/// The files the program writes, written so that neither a failed write (a
/// full disk, a folder that cannot be written) nor a symbolic link planted at
/// the path costs the user anything.
namespace SafeFile {

/// Replaces the file at path with bytes: they go into a new file beside it
/// (the name followed by "." and six random letters of both cases), are
/// flushed to the disk and checked, and only then is that file renamed over
/// path. A link at path is replaced by the file itself and whatever it
/// pointed to stays as it was; on any failure the old file stays whole and
/// the new one is removed. The file keeps the permissions of the one it
/// replaces. False on failure, with the reason in error.
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

/// Opens path for appending (created when missing) without following a link:
/// a path that is a link, or whose folder is one, is refused, and so is
/// anything that is not a regular file. file is opened on the descriptor and
/// closes it. False on failure, with the reason in error.
bool openAppend(QFile &file, const QString &path, QString *error = nullptr);

} // namespace SafeFile
