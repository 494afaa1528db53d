// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;

/// Tells when entries come and go in a few folders: device nodes appearing and
/// leaving. The system's own notices drive it (inotify on Linux), so nothing is
/// polled and an idle program stays asleep.
///
/// A folder that does not exist yet (/dev/serial/by-id before the first USB
/// serial device) is watched through its nearest existing parent and taken up
/// as soon as it appears. Where no folder can be watched (ports that are not
/// files, as on Windows) isWatching() is false and the user must look for
/// itself now and then.
class DeviceWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DeviceWatcher(QObject *parent = nullptr);
    ~DeviceWatcher() override;

    /// Replaces the folders watched; an empty list stops watching.
    void setFolders(const QStringList &folders);
    QStringList folders() const { return m_folders; }
    /// True while at least one folder (or a parent standing in for it) is watched.
    bool isWatching() const;

    /// The folders that tell about the port name: the node's own folder.
    /// Empty where ports are not files.
    static QStringList foldersOf(const QString &portName);
    /// Where the named port lives in the file system ("ttyUSB0" is
    /// /dev/ttyUSB0); empty where ports are not files.
    static QString nodeOf(const QString &portName);

signals:
    /// Something changed in one of the folders (several notices of one change
    /// may each give one).
    void changed();

private:
    void rewatch();

    QFileSystemWatcher *m_watcher = nullptr;
    QStringList m_folders;
};
