// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"
#include "link/codeid.h"
#include "link/sequences.h"

#include <QObject>
#include <QString>
#include <QVector>

class HandsetLink;

/// Pairs the replies of a read with its requests. The frames go out as they
/// always do; the tracker only listens. A read is complete when every request
/// that the handset answers with a value got a reply that was accepted (it has
/// the form its code requires), within AnswerMs of the read's last request.
///
/// Accepted replies go into the tracker's own set as the handset reported
/// them: unlike the set the pages are fitted from, a throttle hold without a
/// switch keeps its gear, value and speeds, so that a copy of the handset
/// gives the same bytes back.
class ReplyTracker : public QObject
{
public:
    /// How long after a read's last request its replies may come.
    static constexpr int AnswerMs = 1000;

    ReplyTracker(HandsetLink *link, ParameterSet &into, QObject *parent = nullptr);

    /// The replies of these requests are expected from now on (requests the
    /// handset does not answer with a value are left out).
    void expect(const Sequence &requests);
    /// Called right after the last request went out: processes events for at
    /// least minMs and then until every expected reply was accepted or AnswerMs
    /// passed or the handset was lost. True when every one was; the
    /// expectations are then cleared.
    bool settle(int minMs = Sequences::Wait);
    /// The request codes still without an accepted reply, in request order.
    QVector<quint8> silent() const;

    /// The handset's own device information (0xFE): boot and application
    /// texts, empty before a reply was accepted.
    QString firmware() const { return m_firmware; }
    /// Every accepted reply as it came, in order.
    struct Reply
    {
        CodeID code;
        QByteArray payload;
    };
    const QVector<Reply> &accepted() const { return m_accepted; }

private:
    struct Pending
    {
        quint8 request = 0;
        CodeID reply = DeviceInfo;
        bool accepted = false;
    };

    void onReply(CodeID code, const QByteArray &payload);
    bool complete() const;

    HandsetLink *m_link;
    ParameterSet &m_set;
    QVector<Pending> m_pending;
    QString m_firmware;
    QVector<Reply> m_accepted;
};
