// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QTextStream;

// What the live view costs: one full paint of each model view (with and without the
// painted widgets' static layers) and the process CPU time per streamed frame at the
// handset's 50 frames/s through the real event loop, next to an empty window.
// only: one model id, or empty for every model.
void benchViewCost(QTextStream &out, int seconds, const QString &only);
// Then the pages that show live bars (the channel hold page, the comprehensive page's
// throttle) in the hub, streamed the same way.

// The resident memory of a Qt hello-world and of the tool's windows (the model view,
// then every page shown in turn), each measured in a process of its own.
void benchMemory(QTextStream &out);
// The child's part of it: what is "hello" or "tool"; prints the figures.
int memoryChild(const QString &what);
// Pictures of the hub with the channel hold page and the comprehensive page's throttle,
// streamed, as DIR/page_hold.png and DIR/page_throttle.png.
void savePageShots(const QString &dir);
