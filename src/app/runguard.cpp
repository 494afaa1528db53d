// SPDX-License-Identifier: GPL-3.0-or-later
#include "runguard.h"

#include <QCryptographicHash>

QString RunGuard::hashKey(const QString &key, const QString &suffix)
{
    QByteArray data = key.toUtf8();
    data.append(suffix.toUtf8());
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

RunGuard::RunGuard(const QString &key)
    : m_key(key), m_memLockKey(hashKey(key, QStringLiteral("_memLockKey"))),
      m_sharedmemKey(hashKey(key, QStringLiteral("_sharedmemKey"))), m_sharedMem(m_sharedmemKey),
      m_memLock(m_memLockKey, 1)
{
    // On Unix a segment left by a killed copy survives it; attaching and
    // dropping a second handle lets Qt remove such a stale segment.
    m_memLock.acquire();
    {
        QSharedMemory fix(m_sharedmemKey);
        fix.attach();
    }
    m_memLock.release();
}

RunGuard::~RunGuard()
{
    release();
}

bool RunGuard::isAnotherRunning()
{
    if (m_sharedMem.isAttached())
        return false;
    m_memLock.acquire();
    const bool isRunning = m_sharedMem.attach();
    if (isRunning)
        m_sharedMem.detach();
    m_memLock.release();
    return isRunning;
}

bool RunGuard::tryToRun()
{
    if (isAnotherRunning())
        return false;
    m_memLock.acquire();
    const bool result = m_sharedMem.create(8);
    m_memLock.release();
    if (!result) {
        release();
        return false;
    }
    return true;
}

void RunGuard::release()
{
    m_memLock.acquire();
    if (m_sharedMem.isAttached())
        m_sharedMem.detach();
    m_memLock.release();
}
