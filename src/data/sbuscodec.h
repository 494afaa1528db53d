// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"

#include <QByteArray>

/// Payloads of the SBUS channel settings: 0xA3 (reply) / 0xA4 (write) carry the
/// settings of one output, 0xA7 / 0xA8 its none values. Byte 0 of both is the
/// output index.
namespace SbusCodec {

constexpr int TuningSize = 85;
constexpr int NoneValuesSize = 17;
/// `safeProtectionValue` meaning "failsafe off".
constexpr int FailsafeOff = 255;
/// `channelMap` meaning "mapped to nothing".
constexpr int MapNone = 254;

/// Bit 7 set for negative, bits 0..6 the magnitude.
quint8 encodeSignMagnitude(int value);
int decodeSignMagnitude(quint8 byte);

/// Stores a 0xA3 reply into the output its byte 0 names. False (and nothing
/// stored) unless it has 85 bytes and byte 0 is 0 or 1.
bool decodeTuning(const QByteArray &payload, ParameterSet &data);
/// Stores a 0xA7 reply; false (nothing stored) unless 17 bytes with byte 0 of 0 or 1.
bool decodeNoneValues(const QByteArray &payload, ParameterSet &data);

/// The 0xA4 payload of one output, from the parameter set alone.
QByteArray encodeTuning(const ParameterSet &data, int output);
/// The 0xA8 payload of one output, from the parameter set alone.
QByteArray encodeNoneValues(const ParameterSet &data, int output);

} // namespace SbusCodec
