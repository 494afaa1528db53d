// SPDX-License-Identifier: GPL-3.0-or-later
#include "sbuscodec.h"

namespace {
// Channel i is bit i mod 8 of the (i div 8)-th byte.
void appendBits(QByteArray &out, const int (&flags)[16])
{
    // Any nonzero flag sets its bit. With only channels 0 and 9 set, the bytes are 0x01 and 0x02.
    for (int group = 0; group < 2; ++group) {
        quint8 byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (flags[group * 8 + bit] != 0) byte |= quint8(1u << bit);
        out.append(char(byte));
    }
}

void readBits(const QByteArray &in, int offset, int (&flags)[16])
{
    // Reads the bytes at offset and offset + 1 without a bounds check, so callers test the payload
    // size first.
    for (int c = 0; c < 16; ++c)
        flags[c] = (quint8(in.at(offset + c / 8)) >> (c % 8)) & 1;
}

bool validOutput(const QByteArray &payload, int size)
{
    // The size test must come first: at(0) needs a non-empty payload. Byte 0 later indexes the [2]
    // arrays, hence the limit to 0 or 1.
    return payload.size() == size && (payload.at(0) == 0 || payload.at(0) == 1);
}
} // namespace

// -5 becomes 5 | 0x80 = 0x85. Only -127 to 127 survive a round trip, since bit 7 is the sign.
quint8 SbusCodec::encodeSignMagnitude(int value)
{
    // Unsigned negation: a value from an edited file may be any int.
    return value >= 0 ? quint8(value) : quint8((0u - unsigned(value)) | 0x80u);
}

int SbusCodec::decodeSignMagnitude(quint8 byte)
{
    // 0x85 gives -5; 0x80, a negative zero, gives plain 0.
    const int magnitude = byte & 0x7F;
    return (byte & 0x80) ? -magnitude : magnitude;
}

bool SbusCodec::decodeTuning(const QByteArray &payload, ParameterSet &data)
{
    if (!validOutput(payload, TuningSize)) return false;
    const int k = payload.at(0);
    // Four 16-byte rows start at 1, 17, 33 and 49. The jump to 69 for channelMap leaves bytes 65
    // to 68 for the two bit fields read after the loop.
    for (int c = 0; c < 16; ++c) {
        data.fineTuning[k][c] = decodeSignMagnitude(quint8(payload.at(1 + c)));
        data.leftTrip[k][c] = quint8(payload.at(17 + c));
        data.rightTrip[k][c] = quint8(payload.at(33 + c));
        data.safeProtectionValue[k][c] = quint8(payload.at(49 + c));
        data.channelMap[k][c] = quint8(payload.at(69 + c));
    }
    readBits(payload, 65, data.safeProtectionState[k]);
    readBits(payload, 67, data.phase[k]);
    return true;
}

bool SbusCodec::decodeNoneValues(const QByteArray &payload, ParameterSet &data)
{
    if (!validOutput(payload, NoneValuesSize)) return false;
    const int k = payload.at(0);
    for (int c = 0; c < 16; ++c)
        data.noneValue[k][c] = decodeSignMagnitude(quint8(payload.at(1 + c)));
    return true;
}

QByteArray SbusCodec::encodeTuning(const ParameterSet &data, int output)
{
    // Q_ASSERT does nothing in release builds, so the caller must pass 0 or 1.
    Q_ASSERT(output == 0 || output == 1);
    const int k = output;
    QByteArray out;
    out.reserve(TuningSize);
    out.append(char(k));
    // The append order has to mirror the offsets in decodeTuning(): 1 + 4 * 16 + 2 * 2 + 16 = 85
    // bytes.
    for (int c = 0; c < 16; ++c)
        out.append(char(encodeSignMagnitude(data.fineTuning[k][c])));
    for (int c = 0; c < 16; ++c)
        out.append(char(quint8(data.leftTrip[k][c])));
    for (int c = 0; c < 16; ++c)
        out.append(char(quint8(data.rightTrip[k][c])));
    for (int c = 0; c < 16; ++c)
        out.append(char(quint8(data.safeProtectionValue[k][c])));
    // 65 bytes are in place here, so the flags land at 65 and the phases at 67.
    appendBits(out, data.safeProtectionState[k]);
    appendBits(out, data.phase[k]);
    for (int c = 0; c < 16; ++c)
        out.append(char(quint8(data.channelMap[k][c])));
    return out;
}

QByteArray SbusCodec::encodeNoneValues(const ParameterSet &data, int output)
{
    Q_ASSERT(output == 0 || output == 1);
    QByteArray out;
    out.reserve(NoneValuesSize);
    // The index byte and 16 values make up the 17 bytes decodeNoneValues() requires.
    out.append(char(output));
    for (int c = 0; c < 16; ++c)
        out.append(char(encodeSignMagnitude(data.noneValue[output][c])));
    return out;
}
