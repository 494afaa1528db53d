// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The scale of a channel's output as the handset reports it, takes it and the
/// channel bars show it: percent of travel, Min … Max, 0 at the centre. Trips,
/// failsafe values, button outputs and the throttle hold are on this scale too.
namespace ChannelRange {
constexpr int Max = 150;
constexpr int Min = -Max;
/// How many values the scale has, Min and Max included.
constexpr int Count = Max - Min + 1;
/// The place of a value in a table of Count entries, Min first.
constexpr int index(int value)
{
    return value - Min;
}
} // namespace ChannelRange
