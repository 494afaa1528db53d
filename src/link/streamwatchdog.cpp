// SPDX-License-Identifier: GPL-3.0-or-later
#include "streamwatchdog.h"

#include "linklog.h"

StreamWatchdog::StreamWatchdog(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(SilenceMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_armed) return;
        // Frames only note their time; the timer is moved on here, not 50
        // times a second.
        const qint64 left = SilenceMs - m_lastFrame.elapsed();
        if (left > 0) {
            m_timer.start(int(left));
            return;
        }
        qCWarning(lcLink) << "no frame from the handset for" << SilenceMs << "ms";
        setSilent(true);
    });
}

void StreamWatchdog::watch(HandsetLink *link)
{
    connect(link, &HandsetLink::requestSent, this, &StreamWatchdog::requestSent);
    connect(link, &HandsetLink::framesReceived, this, &StreamWatchdog::framesReceived);
    connect(link, &HandsetLink::stateChanged, this, [this](HandsetLink::State state) {
        // A loss and a new connection are told by the link itself.
        if (state != HandsetLink::State::Connected) disarm();
    });
}

void StreamWatchdog::requestSent(quint8 code, const QByteArray &payload)
{
    if (code == 0xE4) {
        disarm();
    } else if (code == 0xE5 && !payload.isEmpty() && (payload.at(0) == 1 || payload.at(0) == 2)) {
        // A stream asked for anew has its full time again; while silent
        // nothing is timed: the next frame ends the silence.
        if (!m_silent) {
            m_lastFrame.start();
            if (!m_timer.isActive()) m_timer.start(SilenceMs);
        }
        m_armed = true;
    }
}

void StreamWatchdog::framesReceived()
{
    if (!m_armed) return;
    m_lastFrame.start();
    if (m_silent) {
        setSilent(false);
        m_timer.start(SilenceMs);
    }
}

void StreamWatchdog::disarm()
{
    m_armed = false;
    m_timer.stop();
    setSilent(false);
}

void StreamWatchdog::setSilent(bool silent)
{
    if (m_silent == silent) return;
    m_silent = silent;
    emit silenceChanged(silent);
}
