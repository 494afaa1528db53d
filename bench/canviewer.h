// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTextStream;

// The CAN receive window fed 500 frames/s through the parser, the receive queue and the
// dispatch for the given time: the process CPU per frame and share of a core (next to the
// same pacing with nothing fed), and whether every frame was counted and the newest shown.
void benchCanViewer(QTextStream &out, int seconds);
