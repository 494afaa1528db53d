// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

/// A small tmpfs of its own, mounted while it lives (root only): files are
/// put in it, then fill() takes the rest of its room, so the next write
/// fails as it does on a full disk.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();

    /// Empty when mounted; otherwise why not (for QSKIP).
    QString unavailable() const { return m_unavailable; }
    QString path() const { return m_dir.path(); }
    /// Writes a filler file until no byte more fits.
    void fill();

private:
    QTemporaryDir m_dir;
    QString m_unavailable;
    bool m_mounted = false;

    Q_DISABLE_COPY(FullDisk)
};
