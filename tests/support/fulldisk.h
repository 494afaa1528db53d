// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

/// A small tmpfs, mounted while it lives (root only): files are put in it,
/// then fill() takes the rest of its room, so the next write fails as it does
/// on a full disk. Mounted on a folder of its own, or over folder, whose files
/// it then holds copies of.
class FullDisk
{
public:
    explicit FullDisk(const QString &folder = QString());
    ~FullDisk();

    /// Empty when mounted; otherwise why not (for QSKIP).
    QString unavailable() const { return m_unavailable; }
    QString path() const { return m_path; }
    /// Writes a filler file until no byte more fits.
    void fill();

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_unavailable;
    bool m_mounted = false;

    Q_DISABLE_COPY(FullDisk)
};
