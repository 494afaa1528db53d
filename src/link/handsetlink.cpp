// SPDX-License-Identifier: GPL-3.0-or-later
#include "handsetlink.h"

#include "eventwait.h"
#include "linklog.h"
#include "modelidentity.h"
#include "portfile.h"
#include "portmessages.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
QString deviceNode(const QString &name)
{
    return DeviceWatcher::nodeOf(name);
}
} // namespace

HandsetLink::HandsetLink(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<CodeID>("CodeID");
    connect(&m_rxFrames, &FrameQueue::frameReady, this,
            [this](const Frame &frame) { m_dispatcher.dispatch(frame); });
    connect(&m_dispatcher, &Dispatcher::information, this, &HandsetLink::signal_information);
    connect(&m_dispatcher, &Dispatcher::moduleVariantReply, this, [this](const QByteArray &p) {
        if (const std::optional<int> v = ModelIdentity::moduleVariant(p))
            emit moduleVariant(*v);
        else
            emit moduleVariantRefused(p);
    });
    connect(&m_dispatcher, &Dispatcher::modelIdReply, this, [this](const QByteArray &p) {
        if (m_state == State::Connecting || m_state == State::NoAnswer) {
            m_answer.stop();
            m_handshakeOnly = false;
            setState(State::Connected);
        }
        emit modelIdentified(ModelIdentity::modelId(p));
    });
    connect(&m_dispatcher, &Dispatcher::canReceiveAnnounced, this,
            &HandsetLink::canReceiveAnnounced);
    connect(&m_dispatcher, &Dispatcher::canFrameReceived, this, &HandsetLink::canFrameReceived);

    m_watch.setInterval(WatchMs);
    connect(&m_watch, &QTimer::timeout, this, &HandsetLink::watch);
    connect(&m_devices, &DeviceWatcher::changed, this, &HandsetLink::devicesChanged);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_state == State::Lost && !reopen() && --m_retriesLeft > 0) m_retry.start(RetryMs);
    });
    m_answer.setSingleShot(true);
    connect(&m_answer, &QTimer::timeout, this, [this] {
        if (m_state == State::Connecting) setState(State::NoAnswer);
    });
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &HandsetLink::handshake);
    // The port raises no ready-read while its own is still running: while a
    // handler called from the read handler waits, the port is drained each
    // time the event loop is about to sleep, so it never fills behind a box.
    if (QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance(thread()))
        connect(events, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (m_handlingInRead) takeBytes();
        });
}

HandsetLink::~HandsetLink() = default;

bool HandsetLink::open(const QString &name)
{
    // An earlier port is closed: it would hold its device otherwise.
    if (m_port) {
        m_port->disconnect(this);
        m_port->close();
        delete m_port;
    }
    ++m_session; // whatever ran on the earlier port stops
    m_lostName.clear();
    m_answer.stop();
    m_settle.stop();
    m_retry.stop();
    m_rx = FrameParser();
    m_loggedPortError = false;
    m_name = name;
    m_port = new QSerialPort(this);
    m_port->setPortName(name);
    m_port->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    connect(m_port, &QSerialPort::readyRead, this, &HandsetLink::slot_readyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &HandsetLink::onPortError);
    // A name no port can have is not tried: the port would only report the
    // lock it could not take, or a device it could not find under a name
    // shown on several lines.
    if (const Failure bad = PortMessages::checkName(name); bad != Failure::None) {
        m_failure = bad;
        m_failureText = PortMessages::reason(bad, QString(), QString());
        m_failureGroup.clear();
        qCWarning(lcLink).noquote() << PortMessages::shown(name) << "-" << m_failureText;
        m_watch.stop();
        setState(State::NoPort);
        return false;
    }
    if (m_port->open(QIODevice::ReadWrite)) {
        m_failure = Failure::None;
        m_failureText.clear();
        m_failureGroup.clear();
        setState(State::Connecting);
        watchNode(name);
        return true;
    }
    classifyFailure();
    qCWarning(lcLink).noquote() << PortMessages::shown(name) << "-" << m_port->errorString()
                                << "(on Linux the user must be in the dialout group to open "
                                   "serial ports)";
    m_watch.stop();
    m_devices.setFolders({});
    setState(State::NoPort);
    return false;
}

bool HandsetLink::connectTo(const QString &name)
{
    const bool afterLoss = m_state == State::Lost || m_handshakeOnly;
    const QString lost = m_state == State::Lost ? m_lostName : QString();
    if (!open(name)) {
        if (!lost.isEmpty()) {
            // The port that went away is still looked for: the failure stays
            // to be read, and the lost port comes back by itself.
            m_port->setPortName(lost);
            m_name = lost;
            m_lostName = lost;
            setState(State::Lost);
            watchNode(lost);
        }
        return false;
    }
    m_handshakeOnly = afterLoss;
    m_settle.start(SettleMs);
    return true;
}

void HandsetLink::classifyFailure()
{
    m_failureText = m_port->errorString();
    m_failureGroup.clear();
#ifdef Q_OS_UNIX
    // A regular file or a device that is no terminal (/dev/null) opens, and
    // then refuses the terminal settings: the port calls that an
    // inappropriate ioctl. Say what it is instead.
    const QString path = deviceNode(m_name);
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        bool serial = S_ISCHR(st.st_mode);
        if (serial) {
            const int fd =
                ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            if (fd >= 0) {
                serial = ::isatty(fd) == 1;
                ::close(fd);
            }
        }
        if (!serial) {
            m_failure = Failure::NotSerial;
            return;
        }
    }
#endif
    switch (m_port->error()) {
    case QSerialPort::DeviceNotFoundError:
        m_failure = Failure::NotFound;
        return;
    case QSerialPort::PermissionError:
        break;
    default:
        m_failure = Failure::Other;
        return;
    }
#ifdef Q_OS_UNIX
    // The port says "permission" both for a device the user may not open and
    // for one another program holds (busy, or its lock file): ask the device.
    const QString node = deviceNode(m_name);
    const int fd = ::open(QFile::encodeName(node).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const int error = errno;
    if (fd >= 0) {
        ::close(fd);
        m_failure = Failure::InUse; // only the lock file stood in the way
    } else if (error == EACCES || error == EPERM) {
        m_failure = Failure::PermissionDenied;
        m_failureGroup = QFileInfo(node).group();
    } else if (error == ENOENT || error == ENODEV || error == ENXIO) {
        m_failure = Failure::NotFound;
    } else if (error == EBUSY) {
        m_failure = Failure::InUse;
    } else {
        m_failure = Failure::Other;
    }
#else
    // Serial ports are exclusive there: access denied means another program has it.
    m_failure = Failure::InUse;
#endif
}

bool HandsetLink::isOpen() const
{
    return m_port && m_port->isOpen();
}

QString HandsetLink::portName() const
{
    return m_port ? m_name : QString();
}

bool HandsetLink::send(quint8 code, const QByteArray &payload)
{
    return !m_handshakeOnly && write(code, payload);
}

bool HandsetLink::write(quint8 code, const QByteArray &payload)
{
    if (!isOpen()) return false; // frames are lost without an open port
    const QByteArray frame = FrameBuilder::request(code, payload);
    if (frame.isEmpty()) return false; // refused by the builder (logged there)
    if (m_port->write(frame) != frame.size()) return false;
    // Out now, not when the event loop next gets to it: the waits between
    // requests are measured on the wire.
    if (!m_port->flush() && m_port->bytesToWrite() != 0) return false;
    emit requestSent(code, payload);
    return true;
}

bool HandsetLink::run(const Sequence &steps, const QList<QByteArray> &items, int *sent,
                      const Watch &watch)
{
    QPointer<HandsetLink> self(this);
    const int session = m_session;
    if (sent) *sent = 0;
    for (const Step &s : steps) {
        // A lost or changed port ends the sequence: the handset that comes back
        // gets what a start sends, never the rest of this.
        if (!self || m_stopped || m_session != session || (watch.stop && watch.stop()))
            return false;
        if (send(s.code, Sequences::payloadOf(s, items))) {
            if (sent) ++*sent;
            if (watch.sent) watch.sent();
        }
        waitWithEvents(s.wait);
    }
    return self && !m_stopped && m_session == session;
}

bool HandsetLink::handshake()
{
    if (!isOpen() || m_stopped) return false;
    if (m_state == State::NoAnswer) setState(State::Connecting);
    m_answer.start(AnswerMs);
    QPointer<HandsetLink> self(this);
    const int session = m_session;
    for (const Step &s : Sequences::handshake()) {
        if (!self || m_stopped || m_session != session) return false;
        write(s.code, s.payload);
        waitWithEvents(s.wait);
    }
    return self && !m_stopped && m_session == session;
}

void HandsetLink::stopSequences()
{
    m_stopped = true;
    m_handshakeOnly = false; // the closing frames go out whatever the state
    m_watch.stop();
    m_retry.stop();
    m_devices.setFolders({});
    m_settle.stop();
    m_answer.stop();
}

void HandsetLink::setState(State state)
{
    if (state == m_state) return;
    m_state = state;
    qCDebug(lcLink) << "link" << state << portName();
    emit stateChanged(state, m_state == State::Lost ? m_lostName : portName());
}

void HandsetLink::lose()
{
    if (!m_port || m_state == State::Lost || m_state == State::NoPort) return;
    m_lostName = m_name;
    if (m_port->isOpen()) m_port->close();
    ++m_session;
    m_answer.stop();
    m_settle.stop();
    m_rx = FrameParser();
    setState(State::Lost);
    watchNode(m_lostName);
}

void HandsetLink::watchNode(const QString &name)
{
    if (m_stopped) return;
    m_devices.setFolders(DeviceWatcher::foldersOf(name));
    // Where nothing tells of the node (ports that are not files, or no notices
    // to be had), a lost port is looked for on a timer, and an open one that
    // is a file is checked the same way.
    const bool poll =
        !m_devices.isWatching() && (m_state == State::Lost || !deviceNode(name).isEmpty());
    if (poll)
        m_watch.start();
    else
        m_watch.stop();
}

void HandsetLink::devicesChanged()
{
    if (!m_port || m_stopped) return;
    const QString node = deviceNode(m_name);
    if (m_state != State::Lost) {
        // A device that went away without an error on the port (its node
        // removed) is lost too.
        if (m_port->isOpen() && !node.isEmpty() && !QFileInfo::exists(node)) lose();
        return;
    }
    if (reopen()) return;
    // The node is there but not ready (its permissions still being set): a
    // few more tries, then the next notice.
    if (!node.isEmpty() && QFileInfo::exists(node) && !m_retry.isActive()) {
        m_retriesLeft = Retries;
        m_retry.start(RetryMs);
    }
}

void HandsetLink::watch()
{
    if (!m_port || m_stopped) return;
    if (m_state != State::Lost) {
        const QString node = deviceNode(m_port->portName());
        if (m_port->isOpen() && !node.isEmpty() && !QFileInfo::exists(node)) lose();
        return;
    }
    reopen();
}

bool HandsetLink::reopen()
{
    if (!m_port || m_stopped || m_state != State::Lost) return false;
    const QString node = deviceNode(m_port->portName());
    if (!node.isEmpty() && !QFileInfo::exists(node)) return false; // not back yet
    // Back, but maybe not ready (its permissions still being set).
    if (!m_port->open(QIODevice::ReadWrite)) return false;
    qCInfo(lcLink).noquote() << "port" << m_lostName << "is back";
    ++m_session; // a sequence begun while it was away does not go on here
    m_handshakeOnly = true;
    m_lostName.clear();
    m_loggedPortError = false;
    m_retry.stop();
    m_watch.stop();
    setState(State::Connecting);
    watchNode(m_port->portName());
    m_settle.start(SettleMs);
    return true;
}

bool HandsetLink::takeBytes()
{
    if (!m_port) return false;
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty()) return false;
    m_rx.append(bytes);
    Frame frame;
    bool any = false;
    while (m_rx.next(frame)) {
        m_rxFrames.push(frame);
        any = true;
    }
    if (any) emit framesReceived();
    return true;
}

void HandsetLink::slot_readyRead()
{
    // Handled here and now, without another turn of the event loop, unless a
    // handler is running already (one that waits let this read in): then that
    // pass takes the new frames once it returns, in order.
    if (!takeBytes() || m_rxFrames.isHandling()) return;
    QPointer<HandsetLink> self(this);
    m_handlingInRead = true;
    m_rxFrames.handlePending();
    if (!self) return;
    m_handlingInRead = false;
    // What came in during the last turn of a handler that waited.
    if (m_port && m_port->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HandsetLink::slot_readyRead, Qt::QueuedConnection);
}

void HandsetLink::onPortError(QSerialPort::SerialPortError error)
{
    if (!m_port || !m_port->isOpen()) return; // open failures are reported where the port is opened
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::PermissionError:
    case QSerialPort::DeviceNotFoundError:
        // The handset went away. The port must stop reading, or its notifier
        // fires without end.
        if (!m_loggedPortError)
            qCWarning(lcLink).noquote() << "serial port error" << error << m_port->errorString()
                                        << "- the handset is no longer reachable";
        m_loggedPortError = true;
        // Closed at once, or its notifier fires without end; the rest once the
        // port has returned from its own handler.
        m_port->close();
        ++m_session; // a running sequence stops before its next frame
        QTimer::singleShot(0, this, [this, session = m_session] {
            if (session == m_session) lose();
        });
        break;
    default:
        if (!m_loggedPortError)
            qCWarning(lcLink).noquote() << "serial port error" << error << m_port->errorString();
        m_loggedPortError = true;
        break;
    }
}
