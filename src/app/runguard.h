// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

/// Lets one copy of the tool run per logged-in user: the first copy holds a
/// named shared memory segment; a second one finds it and gives up.
class RunGuard
{
public:
    explicit RunGuard(const QString &key);
    ~RunGuard();

    /// Lower-case hex SHA-1 of the UTF-8 key followed by the UTF-8 suffix.
    static QString hashKey(const QString &key, const QString &suffix);

    bool isAnotherRunning();
    bool tryToRun();
    void release();

    QString key() const { return m_key; }

private:
    const QString m_key;
    const QString m_memLockKey;
    const QString m_sharedmemKey;
    QSharedMemory m_sharedMem;
    QSystemSemaphore m_memLock;

    Q_DISABLE_COPY(RunGuard)
};
