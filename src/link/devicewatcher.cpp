// SPDX-License-Identifier: GPL-3.0-or-later
#include "devicewatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace {
// The folder itself when it exists, else its nearest existing parent.
QString nearestExisting(QString folder)
{
    while (!folder.isEmpty()) {
        if (QFileInfo(folder).isDir()) return folder;
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) break;
        folder = parent;
    }
    return QString();
}
} // namespace

DeviceWatcher::DeviceWatcher(QObject *parent) : QObject(parent) {}

DeviceWatcher::~DeviceWatcher() = default;

void DeviceWatcher::setFolders(const QStringList &folders)
{
    QStringList clean;
    for (const QString &f : folders) {
        const QString path = QDir::cleanPath(f);
        if (!path.isEmpty() && !clean.contains(path)) clean << path;
    }
    if (clean == m_folders && (m_folders.isEmpty() || isWatching())) return;
    m_folders = clean;
    rewatch();
}

bool DeviceWatcher::isWatching() const
{
    return m_watcher && !m_watcher->directories().isEmpty();
}

void DeviceWatcher::rewatch()
{
    QStringList wanted;
    for (const QString &f : qAsConst(m_folders)) {
        const QString existing = nearestExisting(f);
        if (!existing.isEmpty() && !wanted.contains(existing)) wanted << existing;
    }
    if (wanted.isEmpty()) {
        delete m_watcher; // its notifier goes with it
        m_watcher = nullptr;
        return;
    }
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            // A folder waited for may have appeared, or a watched one gone.
            rewatch();
            emit changed();
        });
    }
    const QStringList current = m_watcher->directories();
    QStringList gone;
    for (const QString &d : current)
        if (!wanted.contains(d)) gone << d;
    if (!gone.isEmpty()) m_watcher->removePaths(gone);
    QStringList added;
    for (const QString &d : qAsConst(wanted))
        if (!current.contains(d)) added << d;
    if (!added.isEmpty()) m_watcher->addPaths(added);
}

QString DeviceWatcher::nodeOf(const QString &portName)
{
#ifdef Q_OS_UNIX
    if (portName.isEmpty()) return QString();
    return portName.startsWith(QLatin1Char('/')) ? portName : QStringLiteral("/dev/") + portName;
#else
    Q_UNUSED(portName)
    return QString();
#endif
}

QStringList DeviceWatcher::foldersOf(const QString &portName)
{
    // Only the node's own folder: a link's target folder (/dev/pts for a
    // pseudo-terminal) may change with every terminal opened anywhere, and a
    // target that goes takes its links (by-id) or its line (a hang-up) with it.
    const QString node = nodeOf(portName);
    if (node.isEmpty()) return {};
    return {QFileInfo(node).absolutePath()};
}
