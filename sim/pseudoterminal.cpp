// SPDX-License-Identifier: GPL-3.0-or-later
#include "pseudoterminal.h"

#include "simlog.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

// Offers a serial line to another program through a pseudoterminal, optionally under a fixed
// symlink. A reader thread waits on the master side, stamps what it reads and queues it to the
// object's own thread, where deliver() emits the signals. Writes stay in the object's thread: what
// the line does not take at once waits in m_pending until the notifier calls flushPending().
// open() begins with close(), and close() joins the reader before it releases the descriptors both
// threads use.
Q_LOGGING_CATEGORY(lcSim, "selvane.sim")

PseudoTerminal::PseudoTerminal(QObject *parent) : QObject(parent) {}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::fail(const QString &what)
{
    // errno has to be read before close(), whose own system calls may overwrite it. close() then
    // undoes whatever part of open() had succeeded.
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
    // The slave cannot be opened until the master has been granted and unlocked, so these steps
    // keep their order.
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
    // Non-blocking mode is what ends the drain loop in readLoop(); otherwise its second read would
    // wait for more input and hold back the first bytes. It also keeps write() from stopping the
    // event loop.
    if (flags < 0 || fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail(QStringLiteral("fcntl"));

    if (!linkPath.isEmpty()) {
        const QByteArray link = QFile::encodeName(linkPath);
        const QFileInfo existing(linkPath);
        // Tested before exists(), which follows links and reports false for one whose target is
        // gone, such as a link left by an ended run. Any symlink is replaced; a real file is kept
        // and makes open() fail.
        if (existing.isSymLink()) {
            ::unlink(link.constData());
        } else if (existing.exists()) {
            // No system call failed here, so errno is set by hand for fail() to report.
            errno = EEXIST;
            return fail(QStringLiteral("link ") + linkPath);
        }
        if (::symlink(name, link.constData()) != 0)
            return fail(QStringLiteral("symlink ") + linkPath);
        // Remembered only once the link has been made, so close() never removes a file that this
        // object did not create.
        m_linkPath = linkPath;
    }

    // The pipe must exist before the thread starts, as readLoop() polls its reading end from the
    // first pass.
    if (::pipe(m_wake) != 0) return fail(QStringLiteral("pipe"));
    m_reader = std::thread([this] { readLoop(); });
    m_writable = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writable->setEnabled(false);
    connect(m_writable, &QSocketNotifier::activated, this, &PseudoTerminal::flushPending);
    return true;
}

void PseudoTerminal::close()
{
    // The reader has to be gone before any descriptor is closed, or it could poll a number that
    // the system has since given to another file.
    if (m_reader.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &stop, 1);
        m_reader.join();
    }
    // Deliveries already queued by the old reader carry the previous number and are dropped when
    // they run, so a reopened line never sees them. Raised after the join, so the reader never
    // reads it during the change.
    ++m_session;
    for (int &fd : m_wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // The notifier watches m_master and so has to go before that descriptor is closed.
    delete m_writable;
    m_writable = nullptr;
    m_pending.clear();
    if (!m_linkPath.isEmpty()) {
        ::unlink(QFile::encodeName(m_linkPath).constData());
        m_linkPath.clear();
    }
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
    // With everything back at -1, close() can be called again, as open(), fail() and the
    // destructor do.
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
    // Goes through the queue even when the line is free, so that the rest of a partial write is
    // already in its place. True means accepted, not yet sent.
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
            // EAGAIN only means that the line is full: the bytes stay queued and the notifier
            // resumes later.
            if (errno != EAGAIN) {
                qCDebug(lcSim) << "write to the line failed:" << std::strerror(errno);
                m_pending.clear(); // the line is broken; waiting would spin
            }
            break;
        }
        // The line may take only part: of 100 bytes with 60 written, the last 40 stay at the front
        // for the next pass.
        m_pending.remove(0, int(n));
    }
    // Waiting for room only while there is a backlog: a writable notifier that
    // stays enabled would fire all the time.
    if (m_writable) m_writable->setEnabled(!m_pending.isEmpty());
}

qint64 PseudoTerminal::monotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole milliseconds, rounded down: 12 s and 345678901 ns give 12345. Changes to the wall
    // clock do not affect it.
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void PseudoTerminal::readLoop()
{
    // Runs in the reader thread: only the two descriptors are touched here.
    for (;;) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The stop byte wins over waiting input, so bytes that arrive together with it are not
        // delivered.
        if (fds[1].revents) return;
        // Collects until the line is empty, so a burst longer than buf still goes out as one
        // delivery with one time.
        QByteArray all;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) {
                all.append(buf, int(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            break; // drained (EAGAIN)
        }
        // The short wait watches only the wake pipe, so close() can still end it at once.
        if (all.isEmpty()) {
            // POLLHUP/POLLERR without data cannot last while we hold the slave;
            // do not spin if it does.
            ::poll(fds + 1, 1, 10);
            continue;
        }
        // Taken in this thread, so a busy event loop delays the delivery but not the recorded
        // time.
        const qint64 at = monotonicMs();
        const int session = m_session;
        // The lambda holds its own copy of the bytes and runs in the object's thread, where the
        // session can be compared and the signals emitted.
        QMetaObject::invokeMethod(
            this,
            [this, all, at, session] {
                if (session == m_session) deliver(all, at);
            },
            Qt::QueuedConnection);
    }
}

void PseudoTerminal::deliver(const QByteArray &bytes, qint64 at)
{
    // Both signals carry the same bytes; slots that need the time of reading run before those
    // connected to the plain one.
    emit bytesArrived(bytes, at);
    emit bytesReceived(bytes);
}
