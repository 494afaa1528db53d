// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QTextStream;

// What the live view costs: one full paint of each model view (with and without the
// painted widgets' static layers) and the process CPU time per streamed frame at the
// handset's 50 frames/s through the real event loop, next to an empty window.
// only: one model id, or empty for every model.
void benchViewCost(QTextStream &out, int seconds, const QString &only);
