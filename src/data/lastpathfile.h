// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// config/lastAddr.tmp: the path the file dialogs start from, as 8-bit text in
/// the local encoding, without a line end.
namespace LastPathFile {

/// Contents longer than this are no path the tool wrote; they are ignored.
constexpr int MaxBytes = 64 * 1024;

/// The path in the file's contents (up to a NUL byte, if any); none for
/// contents too long to be one.
std::optional<QString> decode(const QByteArray &contents);
QByteArray encode(const QString &path);

/// The file as it is read: the user's own copy where written files go there.
QString filePath();
/// Refreshes lastPath from the file; when there is no file yet, creates it
/// with lastPath. A file that cannot be read or is too long changes nothing.
void refresh(QString &lastPath);
/// Rewrites the file with lastPath.
void store(const QString &lastPath);

} // namespace LastPathFile
