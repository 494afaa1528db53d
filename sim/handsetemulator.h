// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "handsetstate.h"
#include "link/frame.h"

#include <QHash>
#include <QObject>
#include <QVector>

class PseudoTerminal;
class QTimer;

/// A handset on a pseudo-terminal: answers the tool's requests as the real one
/// would, streams live channel data and battery reports, and records every
/// frame it receives. It runs in the caller's event loop, so a test and the
/// tool under test share one thread.
///
/// Faults can be scripted per request code (error replies, lost or late
/// replies) and for the line as a whole (noise bytes, frames cut into pieces).
class HandsetEmulator : public QObject
{
    Q_OBJECT
public:
    /// One frame as it arrived from the tool.
    struct Received
    {
        quint8 code = 0;
        QByteArray payload;
        /// Milliseconds since the emulator was created at which the frame's last
        /// byte came off the line (taken by a reader thread, so the tool's own
        /// load on the shared event loop does not shift it).
        qint64 ms = 0;
    };

    explicit HandsetEmulator(QObject *parent = nullptr);
    ~HandsetEmulator() override;

    /// The handset to play: model index 0..6 and module variant (0 none,
    /// 1 radio module, 2 accessory output module). configDir, when given, holds
    /// the model default files and TernModule.xml the factory settings come from.
    void setHandset(int modelIndex, int moduleVariant, const QString &configDir = QString());
    /// Answers 0xFF with this identifier instead of the model's (for unknown ones).
    void setModelId(const QByteArray &id) { m_modelId = id; }
    /// Answers 0xDF with this byte (values other than 0..2 test the tool's check).
    void setModuleVariant(int variant) { m_module = variant; }
    int modelIndex() const { return m_state.modelIndex(); }
    int moduleVariant() const { return m_module; }

    /// Opens the line; linkPath, when given, becomes a symbolic link to it.
    bool open(const QString &linkPath = QString());
    void close();
    bool isOpen() const;
    /// Pulls the cable: the line and its link go, as a USB port does when the
    /// handset is unplugged; the handset's settings stay. replugAfterMs >= 0
    /// plugs it back in that much later.
    void unplug(int replugAfterMs = -1);
    /// Plugs it back in: a new line behind the same link. False when it cannot
    /// be opened (see errorString()).
    bool replug();
    bool isUnplugged() const { return m_unplugged; }
    /// The name the tool opens (the link, or the pseudo-terminal's slave).
    QString portName() const;
    QString errorString() const;

    HandsetState &state() { return m_state; }

    // --- What the handset is doing ------------------------------------------
    bool isStreaming() const;
    /// Whether the stream carries the model's header (E5 02 ..) or only channels (E5 01 ..).
    bool streamHasHeader() const { return m_streamHeader; }
    /// Frames per second of the running stream.
    int streamRate() const { return m_streamRate; }
    /// Stops sending the stream's frames without being asked to (the handset
    /// still counts as streaming); resumes them resumeAfterMs later (-1: only
    /// on resumeStream()).
    void holdStream(int resumeAfterMs = -1);
    void resumeStream();
    bool isStreamHeld() const { return m_streamHeld; }
    /// Forces a frame rate instead of the one asked for by E5 (0: as asked).
    void setStreamRate(int framesPerSecond) { m_forcedRate = framesPerSecond; }
    bool reportsOn() const;
    void setReportInterval(int ms);
    /// Sends a received CAN frame (0x26) every ms milliseconds; 0 stops it.
    void setCanInterval(int ms);
    /// Number of 0xA5 frames sent since the emulator was created.
    int channelFramesSent() const { return m_channelFrames; }
    /// The payload of the last 0xA5 frame sent.
    QByteArray lastChannelPayload() const { return m_lastChannel; }

    // --- Scripting ----------------------------------------------------------
    /// The next `times` requests of code fail: the handset changes nothing and
    /// replies with the single byte EE (-1: always).
    void failReplies(quint8 code, int times = 1);
    /// The next `times` requests of code are carried out but their replies are
    /// lost (-1: always).
    void dropReplies(quint8 code, int times = 1);
    /// Replies to code leave ms later (0: at once).
    void delayReplies(quint8 code, int ms);
    /// Puts a few junk bytes (never FA) in front of every n-th frame sent (0: off).
    void setNoiseEvery(int n) { m_noiseEvery = n; }
    /// Cuts every frame sent into pieces written one by one a few ms apart.
    void setSplitFrames(bool on) { m_split = on; }
    /// The occurrence-th request of code from now on (1: the next) is lost on
    /// the line: the handset neither carries it out nor answers it.
    void loseRequest(quint8 code, int occurrence = 1);
    /// After `frames` more frames the handset falls silent: it still takes
    /// frames off the line (and records them) but carries out and answers
    /// none, and its stream and reports stop. 0: at once.
    void goSilentAfter(int frames);
    bool isSilent() const { return m_silent; }
    /// Forgets every scripted fault.
    void clearScript();

    /// Sends a frame of the handset's own accord (0x26, 0x27, a stray reply …).
    void sendFrame(quint8 code, const QByteArray &payload);
    /// Writes raw bytes to the line, in order with the frames.
    void sendRaw(const QByteArray &bytes);

    // --- Recorder -----------------------------------------------------------
    const QVector<Received> &received() const { return m_received; }
    /// Writes the handset refused (wrong length or content) and answered with EE;
    /// scripted error replies are not counted.
    const QVector<Received> &refusedWrites() const { return m_refused; }
    void clearReceived()
    {
        m_received.clear();
        m_refused.clear();
    }
    qint64 elapsedMs() const;

    /// The CAN frame payload sent for 0x26 number n.
    static QByteArray canFramePayload(int n);
    /// The 0xFE reply: two bytes, boot text, CR LF, application text.
    QByteArray deviceInfoPayload() const;
    /// A battery and signal report (6-byte form) at time ms.
    static QByteArray batteryReport(qint64 ms);

signals:
    /// Emitted for every frame received, after it was recorded and answered.
    void frameReceived(quint8 code, const QByteArray &payload, qint64 ms);

private:
    struct Fault
    {
        int fail = 0; ///< replies still to fail; -1 always
        int drop = 0;
        int delayMs = 0;
    };

    void onBytes(const QByteArray &bytes, qint64 arrivedMs);
    /// True when this request goes unheard (lost on the line or silence).
    bool unheard(quint8 code);
    void fallSilent();
    void handle(const Frame &request, qint64 ms);
    void send(quint8 code, const QByteArray &payload, int delayMs);
    void transmit(const QByteArray &bytes);
    void pump();
    void sendChannelFrame();
    void sendReport();
    void startStream(const QByteArray &request);
    void stopStream();

    PseudoTerminal *m_line = nullptr;
    QString m_linkPath; // kept for a replug
    bool m_unplugged = false;
    FrameParser m_parser;
    HandsetState m_state;
    QByteArray m_modelId;
    int m_module = 1;
    qint64 m_start = 0; // monotonic ms at construction
    QVector<Received> m_received;
    QVector<Received> m_refused;

    QTimer *m_streamTimer = nullptr;
    QTimer *m_reportTimer = nullptr;
    QTimer *m_canTimer = nullptr;
    QTimer *m_pumpTimer = nullptr;
    bool m_streamHeader = true;
    bool m_streamHeld = false;
    QTimer *m_resumeTimer = nullptr;
    int m_streamRate = 0;
    int m_forcedRate = 0;
    int m_channelFrames = 0;
    QByteArray m_lastChannel;
    int m_canSent = 0;

    QHash<quint8, Fault> m_faults;
    QHash<quint8, int> m_lost; // requests of a code still to pass before one is lost
    int m_silentAfter = -1;    // frames still to take before silence; -1: never
    bool m_silent = false;
    int m_noiseEvery = 0;
    int m_framesSent = 0;
    bool m_split = false;
    QVector<QByteArray> m_queue; // pieces waiting for the pump, in order
    quint32 m_noiseSeed = 0x2545F491u;
};
