// SPDX-License-Identifier: GPL-3.0-or-later
#include "handsetlink.h"

#include "eventwait.h"
#include "linklog.h"
#include "modelidentity.h"
#include "portfile.h"

#include <QPointer>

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
    connect(&m_dispatcher, &Dispatcher::modelIdReply, this,
            [this](const QByteArray &p) { emit modelIdentified(ModelIdentity::modelId(p)); });
    connect(&m_dispatcher, &Dispatcher::canReceiveAnnounced, this,
            &HandsetLink::canReceiveAnnounced);
    connect(&m_dispatcher, &Dispatcher::canFrameReceived, this, &HandsetLink::canFrameReceived);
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
    m_rx = FrameParser();
    m_loggedPortError = false;
    m_port = new QSerialPort(this);
    m_port->setPortName(name);
    m_port->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    connect(m_port, &QSerialPort::readyRead, this, &HandsetLink::slot_readyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &HandsetLink::onPortError);
    if (m_port->open(QIODevice::ReadWrite)) return true;
    qCWarning(lcLink).noquote() << PortFile::shown(name) << "-" << m_port->errorString()
                                << "(on Linux the user must be in the dialout group to open "
                                   "serial ports)";
    return false;
}

bool HandsetLink::isOpen() const
{
    return m_port && m_port->isOpen();
}

QString HandsetLink::portName() const
{
    return m_port ? m_port->portName() : QString();
}

void HandsetLink::send(quint8 code, const QByteArray &payload)
{
    if (!isOpen()) return; // frames are lost without an open port
    const QByteArray frame = FrameBuilder::request(code, payload);
    if (frame.isEmpty()) return; // refused by the builder (logged there)
    m_port->write(frame);
    // Out now, not when the event loop next gets to it: the waits between
    // requests are measured on the wire.
    m_port->flush();
}

bool HandsetLink::run(const Sequence &steps, const QList<QByteArray> &items, int *sent,
                      const Watch &watch)
{
    QPointer<HandsetLink> self(this);
    if (sent) *sent = 0;
    for (const Step &s : steps) {
        if (!self || m_stopped || (watch.stop && watch.stop())) return false;
        send(s.code, Sequences::payloadOf(s, items));
        if (sent) ++*sent;
        if (watch.sent) watch.sent();
        waitWithEvents(s.wait);
    }
    return self && !m_stopped;
}

bool HandsetLink::handshake()
{
    return isOpen() && run(Sequences::handshake());
}

void HandsetLink::stopSequences()
{
    m_stopped = true;
}

void HandsetLink::slot_readyRead()
{
    if (!m_port) return;
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty()) return;
    // Only cut and queue here: a handler that waits or opens a box must not
    // keep the port from being read, and the port raises no new ready-read
    // while this slot is still running.
    m_rx.append(bytes);
    Frame frame;
    while (m_rx.next(frame))
        m_rxFrames.push(frame);
}

void HandsetLink::onPortError(QSerialPort::SerialPortError error)
{
    if (!m_port || !m_port->isOpen()) return; // open failures are reported where the port is opened
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::PermissionError:
    case QSerialPort::DeviceNotFoundError:
        // The handset went away. The port must stop reading, or its notifier
        // fires without end.
        if (!m_loggedPortError)
            qCWarning(lcLink).noquote() << "serial port error" << error << m_port->errorString()
                                        << "- the handset is no longer reachable";
        m_loggedPortError = true;
        m_port->close();
        break;
    default:
        if (!m_loggedPortError)
            qCWarning(lcLink).noquote() << "serial port error" << error << m_port->errorString();
        m_loggedPortError = true;
        break;
    }
}
