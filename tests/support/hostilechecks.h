// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "moduleserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QtTest>

// What a hostile peer must not do to the window: make it hold its bytes, or
// stop its event loop.
namespace HostileChecks {

/// The process's resident memory in KB (0 where the system does not say).
inline qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

/// Ticks every 20 ms from its creation and remembers the longest time the
/// event loop let pass between two ticks.
class LoopWatch : public QObject
{
public:
    LoopWatch()
    {
        m_clock.start();
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = qMax(m_longest, m_clock.restart()); });
        m_timer.start();
    }
    qint64 longestGapMs() const { return qMax(m_longest, m_clock.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

/// A data column "mode" (ModuleServer::Hostile) with a row for each answer
/// that never ends.
inline void addStreamingRows()
{
    using H = ModuleServer::Hostile;
    QTest::addColumn<int>("mode");
    QTest::newRow("huge length") << int(H::HugeLength);
    QTest::newRow("endless chunked") << int(H::EndlessChunked);
    QTest::newRow("endless headers") << int(H::EndlessHeaders);
    QTest::newRow("endless trailers") << int(H::EndlessTrailers);
}

} // namespace HostileChecks
