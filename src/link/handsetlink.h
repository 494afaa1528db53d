// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "codeid.h"
#include "dispatcher.h"
#include "frame.h"
#include "framequeue.h"
#include "sequences.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <functional>

/// The serial link to the handset: owns the port, cuts what it reads into
/// frames, queues and dispatches them, and sends requests and sequences with
/// their waits. Nothing above it touches the port.
///
/// Every reply reaches views and pages as signal_information; the module
/// variant and the model identifier are announced separately for whoever sets
/// the window up for the handset.
class HandsetLink : public QObject
{
    Q_OBJECT
public:
    explicit HandsetLink(QObject *parent = nullptr);
    ~HandsetLink() override;

    /// Opens the named port with the fixed settings (115200 8N1, no flow
    /// control), read and write. A port opened before is closed first. False
    /// when it cannot be opened; the port object stays (serialPort()) with its
    /// error, and nothing is sent on it.
    bool open(const QString &name);
    /// The port of the last open(); nullptr before the first.
    QSerialPort *serialPort() const { return m_port; }
    bool isOpen() const;
    QString portName() const;

    /// Sends one request, built as its code requires. Lost without an open
    /// port, and while no frames may go out (see stop()).
    void send(quint8 code, const QByteArray &payload = QByteArray());
    /// Who watches a running sequence (both may be empty).
    struct Watch
    {
        /// Told after each frame went out, before its wait.
        std::function<void()> sent;
        /// Asked before each frame: true ends the sequence there.
        std::function<bool()> stop;
    };
    /// Sends the steps of a sequence with their waits, payloads taken from
    /// items where a step refers to one. False when the sequence was cut short:
    /// the link was stopped or destroyed during a wait, or watch.stop asked for
    /// it. sent, when given, receives the number of steps that went out.
    bool run(const Sequence &steps, const QList<QByteArray> &items = {}, int *sent = nullptr,
             const Watch &watch = {});
    /// The module variant and model identifier queries, when the port is open.
    /// False when it was cut short or the port is not open.
    bool handshake();

    /// From now on every running sequence stops after its current wait; frames
    /// sent one by one still go out (the closing frames).
    void stopSequences();
    bool sequencesStopped() const { return m_stopped; }

    /// The frames waiting to be dispatched.
    const FrameQueue &queue() const { return m_rxFrames; }

signals:
    /// A reply for views and pages (synchronous: receivers run in dispatch).
    void signal_information(CodeID code, QByteArray data);
    /// A 0xDF reply with a module variant of 0, 1 or 2.
    void moduleVariant(int variant);
    /// A 0xDF reply whose variant is none of them (the variant stays).
    void moduleVariantRefused(const QByteArray &payload);
    /// A 0xFF reply: the handset's model identifier (first five bytes).
    void modelIdentified(const QString &modelId);
    /// Any 0x26 frame arrived; before canFrameReceived.
    void canReceiveAnnounced();
    /// A CAN frame the accessory module received.
    void canFrameReceived(const QByteArray &payload);

public slots:
    /// Takes every available byte into the parser and queues the frames.
    void slot_readyRead();

private:
    void onPortError(QSerialPort::SerialPortError error);

    QSerialPort *m_port = nullptr;
    FrameParser m_rx;
    FrameQueue m_rxFrames; // handed to m_dispatcher from the event loop
    Dispatcher m_dispatcher;
    bool m_stopped = false;
    bool m_loggedPortError = false;
};
