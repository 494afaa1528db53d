// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"

#include <QByteArray>

/// The channel hold payload: 0xB4 (reply) and 0xB5 (write), 15 bytes. Byte 0
/// is 0 in a write and ignored in a reply; then per SBUS output the hold
/// switch (0xFF = none) and the masks of switch positions 0, 1 and 2, each
/// 16-bit little-endian with bit i standing for channel i + 1.
namespace HoldCodec {

constexpr int PayloadSize = 15;
/// `sbusHoldSwitch` meaning "no hold switch".
constexpr int NoSwitch = 255;

/// Bit i set when flags[i] is non-zero.
quint16 mask(const int (&flags)[16]);
/// flags[i] = bit i of mask (0 or 1).
void setFlags(quint16 mask, int (&flags)[16]);

/// The byte a stored switch goes out as. A value that no byte can carry (a
/// hand-edited file) goes out as "no switch" rather than as some other switch.
quint8 switchByte(int stored);

/// The entry of a switch list with `count` names (entry 0 the no-switch entry)
/// that shows a stored switch: 0 for no switch, stored + 1 for a listed one,
/// -1 for a switch the list does not name.
int comboIndex(int stored, int count);

/// Stores a 0xB4 reply (switches as they came, all six masks). False, and
/// nothing stored, unless it has 15 bytes.
bool decode(const QByteArray &payload, ParameterSet &data);
/// The 0xB5 payload from the parameter set alone.
QByteArray encode(const ParameterSet &data);

} // namespace HoldCodec
