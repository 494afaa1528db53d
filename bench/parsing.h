// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTextStream;

/// Throughput of the frame parser on noise and the model default reader's time
/// on 1 MB name lists.
void benchParsing(QTextStream &out);
