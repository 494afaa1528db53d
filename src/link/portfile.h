// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

/// The port file config/port.xml: the texts of its `port` elements name the
/// serial ports to open. Nothing else in the document counts.
namespace PortFile {

/// Failed ports that get a box of their own; the rest share one.
constexpr int WarnedFailures = 3;

/// The text of every `port` element, at any depth and in document order,
/// without surrounding blanks. Reading stops at the first XML error; the
/// elements before it count.
QStringList read(QIODevice *device);
QStringList read(const QByteArray &xml);

/// The port file that names port: existing (the file as it is, empty when
/// there is none) with the text of its first `port` element replaced and any
/// further `port` elements taken out, everything else kept as it was. Without
/// a `port` element one goes at the end of the root element; a file that is
/// not XML, or no file, gives the shipped form.
QByteArray withPort(const QByteArray &existing, const QString &port);

/// Writes the port file at path naming port, in the form of existing (as
/// withPort), through SafeFile::write: a full disk or a link at path never
/// costs the file it replaces or the one a link points to. False on failure,
/// with the reason in error.
bool save(const QString &path, const QByteArray &existing, const QString &port,
          QString *error = nullptr);

} // namespace PortFile
