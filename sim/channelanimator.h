// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct HandsetModel;

/// Makes the channel data of a handset whose user keeps moving every control:
/// sticks circle, knobs and wheels sweep, switches step through their three
/// positions and one button after another is held. A pure function of time,
/// smooth at any frame rate.
namespace ChannelAnimator {
/// Raw value of the centre position (the range is 0 to 1200).
constexpr int Centre = 600;

/// The 0xA5 payload at time ms: one leading byte (the upload mode), the model's
/// header when withHeader, then 16 SBUS1 and 16 SBUS2 values, all 16-bit
/// little-endian.
QByteArray payload(const HandsetModel &model, bool withHeader, qint64 ms);
/// Header value of one slot at time ms (exposed for tests).
int headerValue(const HandsetModel &model, int slot, qint64 ms);
/// SBUS value of channel 0..31 (SBUS1 0..15, SBUS2 16..31) at time ms.
int sbusValue(const HandsetModel &model, int channel, qint64 ms);
} // namespace ChannelAnimator
