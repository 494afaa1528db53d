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
    return true;
}

void PseudoTerminal::close()
{
    delete m_notifier;
    m_notifier = nullptr;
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
    int done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            // EAGAIN: the tool does not read and the line is full; the handset
            // would lose these bytes too.
            qCDebug(lcSim) << "write to the line failed:" << std::strerror(errno);
            return false;
        }
        done += int(n);
    }
    return true;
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
