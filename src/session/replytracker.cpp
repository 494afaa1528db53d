// SPDX-License-Identifier: GPL-3.0-or-later
#include "replytracker.h"

#include "data/comprehensivecodec.h"
#include "link/eventwait.h"
#include "link/handsetlink.h"
#include "link/messagetable.h"
#include "session/knownreplies.h"

#include <QElapsedTimer>

// Matches replies from the handset link to the requests of a read and keeps the values that pass.
// The constructor connects onReply() to the link's signal; expect() queues one entry per request
// answered with a value, onReply() ticks entries off and settle() runs the event loop until none
// is open. Call expect() before events can deliver the replies, because a reply that finds no open
// entry is dropped. The parameter set is held by reference, so it must outlive the tracker.
ReplyTracker::ReplyTracker(HandsetLink *link, ParameterSet &into, QObject *parent)
    : QObject(parent), m_link(link), m_set(into)
{
    connect(link, &HandsetLink::signal_information, this, &ReplyTracker::onReply);
}

void ReplyTracker::expect(const Sequence &requests)
{
    for (const Step &s : requests) {
        const MessageTable::Entry e = MessageTable::entry(s.code);
        // Entries are appended, so several calls add up, and a request listed twice needs two
        // replies.
        if (e.kind == MessageTable::Kind::Delivered) m_pending.append({s.code, e.id, false});
    }
}

bool ReplyTracker::complete() const
{
    // An empty list counts as complete, so a read that expects nothing settles right after the
    // minimum wait.
    return std::all_of(m_pending.begin(), m_pending.end(),
                       [](const Pending &p) { return p.accepted; });
}

bool ReplyTracker::settle(int minMs)
{
    QElapsedTimer clock;
    clock.start();
    // The clock already runs, so this minimum wait is part of AnswerMs, not added to it.
    waitWithEvents(minMs);
    // A handset that went away answers nothing more.
    while (!complete() && clock.elapsed() < AnswerMs &&
           m_link->state() == HandsetLink::State::Connected)
        waitWithEvents(int(qMin<qint64>(10, AnswerMs - clock.elapsed())));
    // On failure the entries stay, so that silent() can still name the unanswered requests.
    if (!complete()) return false;
    m_pending.clear();
    return true;
}

QVector<quint8> ReplyTracker::silent() const
{
    QVector<quint8> codes;
    for (const Pending &p : m_pending)
        if (!p.accepted) codes << p.request;
    return codes;
}

void ReplyTracker::onReply(CodeID code, const QByteArray &payload)
{
    // The first request still waiting for a reply of this kind gets it.
    const auto waiting = std::find_if(m_pending.begin(), m_pending.end(), [code](const Pending &p) {
        return !p.accepted && p.reply == code;
    });
    if (waiting == m_pending.end()) return;
    bool accepted = false;
    if (code == DeviceInfo) {
        const auto info = ComprehensiveCodec::decodeDeviceInfo(payload);
        accepted = bool(info);
        if (info) m_firmware = info->boot + QStringLiteral(" / ") + info->app;
    } else {
        accepted = KnownReplies::accept(code, payload, m_set);
        if (accepted && code == ThrottleHold) {
            // Kept as reported also without a switch.
            const auto t = ComprehensiveCodec::decodeThrottle(payload);
            m_set.throttleGear = t->gear;
            m_set.throttleData[0] = t->value;
            m_set.throttleData[1] = t->recovery;
            m_set.throttleData[2] = t->hold;
        }
    }
    // A rejected reply leaves its entry open; a later good one with the same code can still fill
    // it.
    if (!accepted) return;
    waiting->accepted = true;
    m_accepted.append({code, payload});
}
