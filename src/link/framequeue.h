// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame.h"

#include <QList>
#include <QObject>

/// Received frames waiting to be handled, in arrival order.
///
/// The port's read handler only cuts bytes into frames and pushes them here;
/// the frames are handed on from the event loop, one at a time. A handler that
/// waits while processing events (or opens a modal box) lets further reads push
/// meanwhile, but the next frame is handed on only once the handler before it
/// has returned, and then at once, without waiting for more bytes.
///
/// What is held stays bounded: of the channel stream (0xA5) only the newest
/// frame is kept, and beyond MaxFrames frames or MaxBytes payload bytes the
/// oldest frames are dropped (counted, and logged once per overflow).
class FrameQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxFrames = 512;
    static constexpr int MaxBytes = 256 * 1024;

    using QObject::QObject;

    /// Queues a frame and makes sure a handling pass is scheduled.
    void push(const Frame &frame);
    /// Hands on every queued frame, in order. Calls made while a frame is being
    /// handled return at once: the running pass goes on with the new frames.
    void handlePending();

    int size() const { return m_frames.size(); }
    /// Payload bytes held.
    int bytes() const { return m_bytes; }
    /// Frames dropped since construction because the queue was full.
    int dropped() const { return m_dropped; }
    /// Whether a frame is being handled right now.
    bool isHandling() const { return m_handling; }

signals:
    /// One frame to handle (connect directly: it is the handling itself).
    void frameReady(const Frame &frame);

private:
    void schedule();

    QList<Frame> m_frames;
    int m_bytes = 0;
    int m_dropped = 0;
    bool m_handling = false;
    bool m_scheduled = false;
    bool m_overflowLogged = false;
};
