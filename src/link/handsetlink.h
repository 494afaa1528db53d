// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "codeid.h"
#include "devicewatcher.h"
#include "dispatcher.h"
#include "frame.h"
#include "framequeue.h"
#include "sequences.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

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
    /// Where the connection stands.
    enum class State
    {
        NoPort,     ///< no port open (none named, or it could not be opened)
        Connecting, ///< the port is open; the handset has not answered yet
        NoAnswer,   ///< the port is open, but nothing answered the handshake in time
        Connected,  ///< the handset answered the model identifier query
        Lost,       ///< the port went away; it is reopened as soon as it is back
    };
    Q_ENUM(State)

    /// Why a port could not be opened.
    enum class Failure
    {
        None,
        NotFound,          ///< no such port
        InUse,             ///< another program holds it
        PermissionDenied,  ///< the user may not open it
        NotSerial,         ///< it exists, but is no serial port (a file, /dev/null)
        NameTooLong,       ///< no port can have a name this long
        ControlCharacters, ///< the name holds line breaks or other control characters
        Other,             ///< see failureText()
    };
    Q_ENUM(Failure)

    /// How long the handset has to answer the handshake.
    static constexpr int AnswerMs = 3000;
    /// A lost port is noticed from the port itself (an error, a hang-up) and
    /// from its device node leaving its folder, and looked for again when a
    /// node appears there. Where ports are not files (Windows) a lost port is
    /// looked for this often instead.
    static constexpr int WatchMs = 250;
    /// How often a node that appeared but cannot be opened yet (its
    /// permissions still being set) is tried again, and how many times.
    static constexpr int RetryMs = 250;
    static constexpr int Retries = 8;
    /// The pause between opening a port and the handshake (the handset's USB
    /// side settles), as at start-up.
    static constexpr int SettleMs = 1000;

    explicit HandsetLink(QObject *parent = nullptr);
    ~HandsetLink() override;

    /// Opens the named port with the fixed settings (115200 8N1, no flow
    /// control), read and write. A port opened before is closed first. False
    /// when it cannot be opened; the port object stays (serialPort()) with its
    /// error, and nothing is sent on it.
    bool open(const QString &name);
    /// Why the last open() failed (None after a success), the system's own
    /// words for it, and for PermissionDenied the group that owns the device
    /// (empty where there is none).
    Failure failure() const { return m_failure; }
    QString failureText() const { return m_failureText; }
    QString failureGroup() const { return m_failureGroup; }
    /// Opens the named port and, after SettleMs, runs the handshake: what a
    /// start does, for a port the user chose. False when it cannot be opened
    /// (see failure()); a port lost before is then still watched for.
    bool connectTo(const QString &name);

    State state() const { return m_state; }
    /// The port of the last open(); nullptr before the first.
    QSerialPort *serialPort() const { return m_port; }
    bool isOpen() const;
    /// The port's name as it was given to open() ("/dev/null" stays whole).
    QString portName() const;

    /// Sends one request, built as its code requires; false when it did not
    /// go out (no open port, a refused payload, a failed write, or a port that
    /// came back after a loss and has not answered the handshake yet).
    bool send(quint8 code, const QByteArray &payload = QByteArray());
    /// Who watches a running sequence (both may be empty).
    struct Watch
    {
        /// Told after each frame that went out, before its wait.
        std::function<void()> sent;
        /// Asked before each frame: true ends the sequence there.
        std::function<bool()> stop;
    };
    /// Sends the steps of a sequence with their waits, payloads taken from
    /// items where a step refers to one. False when the sequence was cut short:
    /// the link was stopped, its port lost or changed, the link destroyed
    /// during a wait, or watch.stop asked for it. sent, when given, receives
    /// the number of frames that went out.
    bool run(const Sequence &steps, const QList<QByteArray> &items = {}, int *sent = nullptr,
             const Watch &watch = {});
    /// The module variant and model identifier queries, when the port is open.
    /// False when it was cut short or the port is not open. The handset then
    /// has AnswerMs to answer before the state turns NoAnswer.
    bool handshake();

    /// From now on every running sequence stops after its current wait; frames
    /// sent one by one still go out (the closing frames). Also ends watching
    /// for a lost port.
    void stopSequences();
    bool sequencesStopped() const { return m_stopped; }

    /// The frames waiting to be dispatched.
    const FrameQueue &queue() const { return m_rxFrames; }
    /// True while the link looks for a lost port on a timer, because the
    /// system tells nothing about its device node.
    bool isPolling() const { return m_watch.isActive(); }
    /// The folders whose changes the link is told of (empty where none).
    QStringList watchedFolders() const { return m_devices.folders(); }

signals:
    /// The connection changed; portName is the port it is about.
    void stateChanged(HandsetLink::State state, const QString &portName);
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
    /// A request went out on the port (code and payload as asked for).
    void requestSent(quint8 code, const QByteArray &payload);
    /// One read brought at least one complete frame (before they are dispatched).
    void framesReceived();

public slots:
    /// Takes every available byte into the parser and queues the frames.
    void slot_readyRead();

private:
    void onPortError(QSerialPort::SerialPortError error);
    void setState(State state);
    void lose();
    void watch();
    void watchNode(const QString &name);
    void devicesChanged();
    bool reopen();
    void classifyFailure();
    bool write(quint8 code, const QByteArray &payload);
    bool takeBytes();

    QSerialPort *m_port = nullptr;
    QString m_name; // as given to open(); the port itself drops a /dev/ in front
    State m_state = State::NoPort;
    Failure m_failure = Failure::None;
    QString m_failureText;
    QString m_failureGroup;
    QString m_lostName; // the port to reopen while Lost
    int m_session = 0;  // a new one for every port opened or lost: sequences of an older one stop
    DeviceWatcher m_devices{this}; // the port's device folder: nodes leaving and coming back
    QTimer m_watch{this};          // looks for a lost port where nothing tells of it
    QTimer m_retry{this};          // a node that came back but did not open yet
    int m_retriesLeft = 0;
    QTimer m_answer{this}; // the handshake's time to answer
    QTimer m_settle{this}; // between a reopen and its handshake
    FrameParser m_rx;
    FrameQueue m_rxFrames; // handed to m_dispatcher from the event loop
    Dispatcher m_dispatcher;
    bool m_stopped = false;
    bool m_handlingInRead = false; // frames are being handled inside the read handler
    bool m_loggedPortError = false;
    // After a loss, until the handset has answered again, only the handshake
    // goes out: a handset that comes back gets what a start sends first.
    bool m_handshakeOnly = false;
};
