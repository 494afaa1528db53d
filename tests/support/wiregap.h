// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// How close a wait seen on the wire must come to the one asked for; shared by the
// link's own tests and the end-to-end ones.
namespace WireGap {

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

} // namespace WireGap
