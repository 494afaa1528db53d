// SPDX-License-Identifier: GPL-3.0-or-later
#include "runguard.h"

#include "app/applog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSystemSemaphore>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#endif

namespace {

// The segment under its platform name. QSharedMemory opened by key guards
// every attach, create and detach with a semaphore of its own, which it waits
// for without end; this guard's own lock already serialises those steps, and
// the platform name reaches the very same segment.
QString platformKey(const QString &key)
{
    return QSharedMemory(key).nativeKey();
}

// Qt's System V segment is found through ftok() of a key file in the temp
// folder, and ftok() keeps only the low 16 bits of the file's inode. A copy
// that was killed leaves its segment behind; once its key file is swept away
// that segment can no longer be reached by name, yet it may sit under the very
// key a new key file gets, and creating ours then fails as "already exists"
// although no copy runs. No process is attached to such a segment: remove it.
// Only under the guard's lock, so a copy in the middle of creating its
// segment (attached a moment later) is not mistaken for one. The key file is
// made first, so the key stays the one the segment is then created under.
// Does nothing where the platform name is not a key file (POSIX or Windows
// shared memory goes with its last user).
void removeAbandonedSegment(const QString &nativeKey)
{
#ifdef Q_OS_UNIX
    const QString tempDir = QDir::tempPath();
    if (tempDir == QLatin1String("/") || !nativeKey.startsWith(tempDir + QLatin1Char('/')))
        return;
    const QByteArray path = QFile::encodeName(nativeKey);
    const int fd = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0640);
    if (fd == -1) return;
    ::close(fd);
    const key_t key = ::ftok(path.constData(), 'Q');
    if (key == -1) return;
    const int id = ::shmget(key, 0, 0);
    if (id == -1) return;
    struct shmid_ds info;
    if (::shmctl(id, IPC_STAT, &info) != 0) return;
    if (info.shm_nattch != 0 || info.shm_perm.uid != ::geteuid()) return;
    if (::shmctl(id, IPC_RMID, nullptr) == 0)
        qCInfo(lcApp) << "removed a shared memory segment nobody was attached to";
#else
    Q_UNUSED(nativeKey)
#endif
}

} // namespace

QString RunGuard::hashKey(const QString &key, const QString &suffix)
{
    QByteArray data = key.toUtf8();
    data.append(suffix.toUtf8());
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

RunGuard::RunGuard(const QString &key, int lockTimeoutMs)
    : m_key(key), m_memLockKey(hashKey(key, QStringLiteral("_memLockKey"))),
      m_sharedmemKey(hashKey(key, QStringLiteral("_sharedmemKey"))), m_lockTimeoutMs(lockTimeoutMs),
      m_memLock(std::make_shared<QSystemSemaphore>(m_memLockKey, 1))
{
    m_sharedMem.setNativeKey(platformKey(m_sharedmemKey));
    // On Unix a segment left by a killed copy survives it; attaching and
    // dropping a second handle lets Qt remove such a stale segment.
    const bool locked = lock();
    {
        QSharedMemory fix;
        fix.setNativeKey(m_sharedMem.nativeKey());
        fix.attach();
    }
    if (locked) unlock();
}

RunGuard::~RunGuard()
{
    release();
}

bool RunGuard::lock()
{
    if (m_lockBroken) return false;

    // QSystemSemaphore has no timed acquire: a helper thread waits, this one
    // waits for the helper at most m_lockTimeoutMs. A helper that is given up
    // on keeps the semaphore object alive and hands back what it gets later.
    struct Wait
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool acquired = false;
        bool abandoned = false;
    };
    auto wait = std::make_shared<Wait>();
    std::shared_ptr<QSystemSemaphore> semaphore = m_memLock;
    std::thread helper([wait, semaphore] {
        const bool acquired = semaphore->acquire();
        std::lock_guard<std::mutex> hold(wait->mutex);
        if (wait->abandoned) {
            if (acquired) semaphore->release();
            return;
        }
        wait->acquired = acquired;
        wait->finished = true;
        wait->done.notify_all();
    });

    std::unique_lock<std::mutex> hold(wait->mutex);
    if (wait->done.wait_for(hold, std::chrono::milliseconds(m_lockTimeoutMs),
                            [&wait] { return wait->finished; })) {
        hold.unlock();
        helper.join();
        if (!wait->acquired)
            qCWarning(lcApp).noquote()
                << "single-instance lock unusable:" << m_memLock->errorString()
                << "- going on without it";
        return wait->acquired;
    }
    wait->abandoned = true;
    hold.unlock();
    helper.detach();
    m_lockBroken = true;
    qCWarning(lcApp).noquote()
        << "single-instance lock" << m_memLockKey << "stayed taken for" << m_lockTimeoutMs
        << "ms (held by a copy that does not finish, or another program's semaphore under the "
           "same system key); going on without it";
    return false;
}

void RunGuard::unlock()
{
    m_memLock->release();
}

bool RunGuard::isAnotherRunning()
{
    if (m_sharedMem.isAttached())
        return false;
    const bool locked = lock();
    if (locked) removeAbandonedSegment(m_sharedMem.nativeKey());
    const bool isRunning = m_sharedMem.attach();
    if (isRunning)
        m_sharedMem.detach();
    if (locked) unlock();
    return isRunning;
}

bool RunGuard::tryToRun()
{
    if (isAnotherRunning())
        return false;
    const bool locked = lock();
    if (locked) removeAbandonedSegment(m_sharedMem.nativeKey());
    const bool result = m_sharedMem.create(8);
    if (locked) unlock();
    if (!result) {
        release();
        return false;
    }
    return true;
}

void RunGuard::release()
{
    const bool locked = lock();
    if (m_sharedMem.isAttached())
        m_sharedMem.detach();
    if (locked) unlock();
}
