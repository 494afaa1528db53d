// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QString;
class QTextStream;

// What the tool costs while nothing happens, and while it only shows the live
// view: each figure is the tool itself (its main window) in a process of its own,
// against the handset emulator on a pseudo-terminal served by this process. A
// wake-up is one voluntary context switch of the tool's main thread.

// The three idle states: the start screen without a handset, the live view of a
// handset that answered but sends nothing, and the hub.
void benchIdle(QTextStream &out, int seconds);
// The live view at 50 frames/s against a floor program of the bench's own (a
// widget that reads the same stream and fills 32 rectangles).
void benchLive(QTextStream &out, int seconds, const QString &only);
// The child's part of both: args are what ("start", "view", "hub", "floor"),
// the port and the seconds; prints "cpu-ms wall-ms wake-ups".
int idleChild(const QStringList &args);
