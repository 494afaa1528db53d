// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "handsetfixture.h"
#include "link/codeid.h"
#include "wireframes.h"

#include <QSignalSpy>
#include <QtTest>

// Checks the end-to-end tests share: the waits between requests on the wire, and
// replies reaching the pages.
namespace WireChecks {

using WireFrames::gapIs;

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
