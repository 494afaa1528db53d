// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame.h"

#include <QList>
#include <QObject>

/// Received frames waiting to be handled, in arrival order.
///
/// The port's read handler cuts bytes into frames, pushes them here and asks
/// for them to be handed on at once, one at a time. A handler that waits while
/// processing events lets further reads push meanwhile, but is never entered
/// again: the next frame is handed on only once the handler before it has
/// returned, and then by the pass that is running, without waiting for more
/// bytes.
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

    /// Queues a frame; handlePending() hands it on.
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
    QList<Frame> m_frames;
    int m_bytes = 0;
    int m_dropped = 0;
    bool m_handling = false;
    bool m_overflowLogged = false;
};
