// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "handsetlink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

/// Notices a handset that stops sending while its stream was asked for: a
/// one-shot timer armed by a stream request (E5 01 or E5 02), put off by
/// every frame that arrives and disarmed by a stop (E4) or a connection that
/// changes. It fires once per silence, so a silent handset costs one wake-up,
/// and the first frame after it ends the silence.
class StreamWatchdog : public QObject
{
    Q_OBJECT
public:
    /// The stream brings 50 frames a second: this long without one is silence.
    static constexpr int SilenceMs = 2000;

    explicit StreamWatchdog(QObject *parent = nullptr);

    /// Follows what link sends and receives, and its state.
    void watch(HandsetLink *link);
    bool isArmed() const { return m_armed; }
    bool isSilent() const { return m_silent; }

    /// A request went out: a stream request arms, a stop disarms.
    void requestSent(quint8 code, const QByteArray &payload);
    /// Frames came in.
    void framesReceived();
    /// Nothing is expected any more (a stop, a loss, another port).
    void disarm();

signals:
    /// The handset went silent (true) or sends again (false).
    void silenceChanged(bool silent);

private:
    void setSilent(bool silent);

    QTimer m_timer;
    QElapsedTimer m_lastFrame;
    bool m_armed = false;
    bool m_silent = false;
};
