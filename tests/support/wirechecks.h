// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "handsetfixture.h"
#include "link/codeid.h"

#include <QSignalSpy>
#include <QtTest>

// Checks the end-to-end tests share: the waits between requests on the wire, and
// replies reaching the pages.
namespace WireChecks {

/// A wait on the wire: never much early, but late by the scheduling slack of a
/// busy machine, which under the sanitizers and a parallel suite reaches tens
/// of milliseconds. "Early" has slack too: a frame is stamped when the
/// emulator's reader thread gets to it, and a reader held up on one frame and
/// not on the next shortens the gap between them (seen: 73 ms under a load of
/// twice the cores). A missing wait still shows as a gap near 0.
inline bool gapIs(qint64 gap, int expected)
{
    return gap >= expected - 30 && gap <= expected + 60;
}

/// Every gap between frames[from] … frames[to - 1] (to −1: the last) is 100 ms.
inline void checkGaps(const QVector<HandsetFixture::Frame> &frames, int from = 0, int to = -1)
{
    if (to < 0) to = frames.size();
    for (int i = from + 1; i < to; ++i) {
        const qint64 gap = frames[i].ms - frames[i - 1].ms;
        QVERIFY2(gapIs(gap, 100),
                 qPrintable(QStringLiteral("gap before frame %1: %2 ms").arg(i).arg(gap)));
    }
}

/// Waits until the window has handed a reply of this kind to the pages.
inline bool waitForReply(QSignalSpy &spy, CodeID code, int ms = 3000)
{
    return QTest::qWaitFor(
        [&] {
            for (const QList<QVariant> &args : spy)
                if (args.at(0).value<CodeID>() == code) return true;
            return false;
        },
        ms);
}

} // namespace WireChecks
