// SPDX-License-Identifier: GPL-3.0-or-later
#include "framequeue.h"

#include "linklog.h"
#include "messagetable.h"

#include <QPointer>

void FrameQueue::push(const Frame &frame)
{
    // Only the newest picture of the channel stream matters; an older one
    // still waiting is stale. The new one takes its place at the back, so the
    // order of everything else is kept.
    if (frame.code == MessageTable::Code::ChannelData) {
        for (int i = m_frames.size() - 1; i >= 0; --i) {
            if (m_frames.at(i).code == MessageTable::Code::ChannelData) {
                m_bytes -= m_frames.at(i).payload.size();
                m_frames.removeAt(i);
                break; // there is never more than one
            }
        }
    }
    m_frames.append(frame);
    m_bytes += frame.payload.size();
    while (m_frames.size() > 1 && (m_frames.size() > MaxFrames || m_bytes > MaxBytes)) {
        m_bytes -= m_frames.constFirst().payload.size();
        m_frames.removeFirst();
        ++m_dropped;
        if (!m_overflowLogged)
            qCWarning(lcLink)
                << "frames arrive faster than they are handled; the oldest are dropped";
        m_overflowLogged = true;
    }
}

void FrameQueue::handlePending()
{
    if (m_handling) return;
    m_handling = true;
    QPointer<FrameQueue> self(this);
    while (!m_frames.isEmpty()) {
        const Frame frame = m_frames.takeFirst();
        m_bytes -= frame.payload.size();
        emit frameReady(frame);
        if (!self) return; // the owner went away while the frame was handled
    }
    m_handling = false;
    m_overflowLogged = false;
}
