// SPDX-License-Identifier: GPL-3.0-or-later
#include "fulldisk.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/mount.h>
#endif

// Puts a 256 KiB tmpfs over a folder, the given one or its own temporary one, so that writes there
// can be made to fail for lack of space. The constructor mounts it, or leaves the reason in
// m_unavailable; fill() then uses up the room, and the destructor unmounts only what was mounted.
FullDisk::FullDisk(const QString &folder) : m_path(folder.isEmpty() ? m_dir.path() : folder)
{
#ifndef __linux__
    m_unavailable = QStringLiteral("a full disk is made with a Linux tmpfs");
    return;
#else
    if (::geteuid() != 0) {
        m_unavailable = QStringLiteral("a full disk needs a tmpfs of its own, which only root "
                                       "may mount; run the suite as root to check it");
        return;
    }
    // The mount hides what the folder holds, so its files are read first and written back onto the
    // tmpfs. Subfolders are not carried over.
    QHash<QString, QByteArray> files;
    const QStringList names = QDir(m_path).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        QFile f(m_path + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly)) files.insert(name, f.readAll());
    }
    const QByteArray dir = QFile::encodeName(m_path);
    if (::mount("tmpfs", dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
        m_unavailable = QStringLiteral("cannot mount a tmpfs: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(m_path + QLatin1Char('/') + it.key());
        if (f.open(QIODevice::WriteOnly)) f.write(it.value());
    }
#endif
}

FullDisk::~FullDisk()
{
#ifdef __linux__
    // MNT_DETACH works even while files there are still open, when a plain unmount would fail as
    // busy.
    if (m_mounted) ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
#endif
}

void FullDisk::fill()
{
    const QByteArray filler = QFile::encodeName(m_path + QStringLiteral("/filler"));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const QByteArray block(4096, 'x');
    // Both loops end only when a write fails, so fill() needs the small tmpfs in place.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last partial block too.
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
}
