// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "handsetemulator.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The frames a handset received, as the link's own tests and the end-to-end ones
// look at them: how close a wait seen on the wire must come to the one asked for,
// and the frames as text for failure messages.
namespace WireFrames {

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

/// "E4 @0, A3 00 @201, …": hex, payloads past 8 bytes shortened, times relative to
/// the first frame.
inline QString dump(const QVector<HandsetEmulator::Received> &frames)
{
    QStringList parts;
    for (const HandsetEmulator::Received &f : frames) {
        QString text = QString::number(f.code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        if (!f.payload.isEmpty())
            text += QLatin1Char(' ') + QString::fromLatin1(f.payload.left(8).toHex(' ')).toUpper() +
                    (f.payload.size() > 8 ? QStringLiteral(" …") : QString());
        parts << text + QStringLiteral(" @") + QString::number(f.ms - frames.first().ms);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace WireFrames
