// SPDX-License-Identifier: GPL-3.0-or-later
#include "holdcodec.h"
#include "link/byteorder.h"

namespace {
// Where each output's switch byte stands: after byte 0, one switch byte and three 2-byte masks
// make seven bytes per output, hence 1 and 8.
constexpr int SwitchOffset[2] = {1, 8};
} // namespace

quint16 HoldCodec::mask(const int (&flags)[16])
{
    quint16 m = 0;
    for (int c = 0; c < 16; ++c)
        if (flags[c] != 0) m |= quint16(1u << c);
    return m;
}

void HoldCodec::setFlags(quint16 mask, int (&flags)[16])
{
    // All 16 entries are written, so flags set earlier are cleared.
    for (int c = 0; c < 16; ++c)
        flags[c] = (mask >> c) & 1;
}

quint8 HoldCodec::switchByte(int stored)
{
    return stored >= 0 && stored <= 255 ? quint8(stored) : quint8(NoSwitch);
}

int HoldCodec::comboIndex(int stored, int count)
{
    // Values outside 0..255 count as no switch here too, because switchByte() maps them to 255.
    if (switchByte(stored) == NoSwitch) return 0;
    // With count 4, stored 0..2 give entries 1..3 and stored 3 gives -1.
    return stored < count - 1 ? stored + 1 : -1;
}

bool HoldCodec::decode(const QByteArray &payload, ParameterSet &data)
{
    if (payload.size() != PayloadSize) return false;
    const auto byte = [&payload](int i) { return quint8(payload.at(i)); };
    for (int k = 0; k < 2; ++k) {
        const int at = SwitchOffset[k];
        data.sbusHoldSwitch[k] = byte(at);
        for (int g = 0; g < 3; ++g) {
            // Output 1, position 2 reads at 8 + 1 + 4 = 13, the last two bytes.
            const int lo = at + 1 + 2 * g;
            setFlags(ByteOrder::u16(payload, lo), data.sbusHold[k][g]);
        }
    }
    return true;
}

QByteArray HoldCodec::encode(const ParameterSet &data)
{
    QByteArray out;
    out.reserve(PayloadSize);
    out.append('\0');
    for (int k = 0; k < 2; ++k) {
        out.append(char(switchByte(data.sbusHoldSwitch[k])));
        for (int g = 0; g < 3; ++g) {
            ByteOrder::append16(out, mask(data.sbusHold[k][g]));
        }
    }
    return out;
}
