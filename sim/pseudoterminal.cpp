// SPDX-License-Identifier: GPL-3.0-or-later
#include "pseudoterminal.h"

#include "simlog.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSim, "selvane.sim")

PseudoTerminal::PseudoTerminal(QObject *parent) : QObject(parent) {}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::fail(const QString &what)
{
    m_error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
    qCWarning(lcSim).noquote() << m_error;
    close();
    return false;
}

bool PseudoTerminal::open(const QString &linkPath)
{
    close();
    m_error.clear();
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) return fail(QStringLiteral("posix_openpt"));
    if (grantpt(m_master) != 0) return fail(QStringLiteral("grantpt"));
    if (unlockpt(m_master) != 0) return fail(QStringLiteral("unlockpt"));
    char name[128] = {};
    if (ptsname_r(m_master, name, sizeof name) != 0) return fail(QStringLiteral("ptsname"));
    m_slaveName = QString::fromLocal8Bit(name);

    // Raw before anyone else opens the slave: no echo, no line editing, no
    // CR/LF translation, so every byte arrives as sent.
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) return fail(QStringLiteral("open ") + m_slaveName);
    termios tio;
    if (tcgetattr(m_slave, &tio) != 0) return fail(QStringLiteral("tcgetattr"));
    cfmakeraw(&tio);
    cfsetspeed(&tio, B115200);
    if (tcsetattr(m_slave, TCSANOW, &tio) != 0) return fail(QStringLiteral("tcsetattr"));

    const int flags = fcntl(m_master, F_GETFL);
    if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail(QStringLiteral("fcntl"));

    if (!linkPath.isEmpty()) {
        const QByteArray link = QFile::encodeName(linkPath);
        const QFileInfo existing(linkPath);
        if (existing.isSymLink()) {
            ::unlink(link.constData());
        } else if (existing.exists()) {
            errno = EEXIST;
            return fail(QStringLiteral("link ") + linkPath);
        }
        if (::symlink(name, link.constData()) != 0)
            return fail(QStringLiteral("symlink ") + linkPath);
        m_linkPath = linkPath;
    }

    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PseudoTerminal::readMaster);
    m_writable = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writable->setEnabled(false);
    connect(m_writable, &QSocketNotifier::activated, this, &PseudoTerminal::flushPending);
    return true;
}

void PseudoTerminal::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    delete m_writable;
    m_writable = nullptr;
    m_pending.clear();
    if (!m_linkPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_linkPath).constData());
        m_linkPath.clear();
    }
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
    m_slave = m_master = -1;
}

bool PseudoTerminal::write(const QByteArray &bytes)
{
    if (m_master < 0) return false;
    if (!m_pending.isEmpty()) {
        // Keep the order: new bytes queue behind the backlog. Cutting a frame
        // short would garble the line, so whole writes are dropped instead.
        if (m_pending.size() + bytes.size() > MaxBacklog) {
            qCDebug(lcSim) << "line backlog full, dropped" << bytes.size() << "bytes";
            return false;
        }
        m_pending.append(bytes);
        return true;
    }
    m_pending = bytes;
    flushPending();
    return true;
}

void PseudoTerminal::flushPending()
{
    while (!m_pending.isEmpty()) {
        const ssize_t n = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN) {
                qCDebug(lcSim) << "write to the line failed:" << std::strerror(errno);
                m_pending.clear(); // the line is broken; waiting would spin
            }
            break;
        }
        m_pending.remove(0, int(n));
    }
    // Waiting for room only while there is a backlog: a writable notifier that
    // stays enabled would fire all the time.
    if (m_writable) m_writable->setEnabled(!m_pending.isEmpty());
}

void PseudoTerminal::readMaster()
{
    QByteArray all;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            all.append(buf, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break; // EAGAIN (drained) or EIO (no slave open besides ours: cannot happen)
    }
    if (!all.isEmpty()) emit bytesReceived(all);
}
