// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSharedMemory>
#include <QString>

#include <memory>

class QSystemSemaphore;

/// Lets one copy of the tool run per logged-in user: the first copy holds a
/// named shared memory segment; a second one finds it and gives up.
///
/// A system semaphore serialises the test-and-create between copies that start
/// at the same time. It is never waited for without end: a semaphore that stays
/// taken (a copy stuck while exiting, or a foreign semaphore that happens to get
/// the same system key) is given up on after lockTimeoutMs, logged, and the
/// guard goes on without it; the segment's own create still lets only one copy
/// through.
class RunGuard
{
public:
    explicit RunGuard(const QString &key, int lockTimeoutMs = DefaultLockTimeoutMs);
    ~RunGuard();

    static constexpr int DefaultLockTimeoutMs = 1500;

    /// Lower-case hex SHA-1 of the UTF-8 key followed by the UTF-8 suffix.
    static QString hashKey(const QString &key, const QString &suffix);

    bool isAnotherRunning();
    bool tryToRun();
    void release();

    QString key() const { return m_key; }
    /// False once the semaphore did not come free in time; it is not waited
    /// for again by this guard.
    bool lockUsable() const { return !m_lockBroken; }

private:
    bool lock();
    void unlock();

    const QString m_key;
    const QString m_memLockKey;
    const QString m_sharedmemKey;
    const int m_lockTimeoutMs;
    QSharedMemory m_sharedMem;
    // Shared with a waiting helper thread, which may outlive the guard when the
    // semaphore never comes free.
    std::shared_ptr<QSystemSemaphore> m_memLock;
    bool m_lockBroken = false;

    Q_DISABLE_COPY(RunGuard)
};
