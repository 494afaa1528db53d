// SPDX-License-Identifier: GPL-3.0-or-later
// Replies of the button settings of any length and content. The first byte
// picks the reply and the model, the rest is its payload; what a decoder
// accepts must encode back to the same bytes wherever the encoding is one to one.
#include "data/buttoncodec.h"

#include <cstddef>
#include <cstdint>

namespace {
void check(bool ok)
{
    if (!ok) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const QByteArray p(reinterpret_cast<const char *>(data) + 1, int(size) - 1);
    const int model = (data[0] >> 2) % 7;
    switch (data[0] % 3) {
    case 0: {
        int keys[5][3] = {};
        const bool ok = ButtonCodec::decodeComboKeys(p, keys);
        check(ok == (p.size() == ButtonCodec::ComboKeysSize));
        if (ok) check(ButtonCodec::encodeComboKeys(keys) == p);
        break;
    }
    case 1: {
        int keys[2][12] = {};
        const bool ok = ButtonCodec::decodeSuperComboKeys(p, keys);
        check(ok == (p.size() == ButtonCodec::SuperComboKeysSize));
        if (!ok) break;
        bool exact = true;
        for (int k = 0; k < 2; ++k)
            for (int s = 0; s < 6; ++s) {
                const int sign = quint8(p.at(18 * k + 6 + s));
                const int magnitude = quint8(p.at(18 * k + 12 + s));
                check(keys[k][6 + s] == (sign ? -magnitude : magnitude));
                exact = exact && (sign == 0 || (sign == 1 && magnitude > 0));
            }
        if (exact) check(ButtonCodec::encodeSuperComboKeys(keys) == p);
        break;
    }
    default: {
        int gear[24];
        for (int &g : gear)
            g = -1;
        const int n = ButtonCodec::decodeKeyProperties(p, model, gear);
        const int wire = ButtonCodec::keyPropertySize(model);
        if (model == ButtonCodec::MapleModel) {
            // Exactly 24 bytes or nothing: the rest cannot be placed.
            check(n == (p.size() == wire ? 24 : 0));
            if (n) {
                check(ButtonCodec::encodeKeyProperties(gear, model) == p);
            } else {
                for (int g : gear)
                    check(g == -1);
            }
        } else {
            check(n == qMin(int(p.size()), 24));
            for (int i = n; i < 24; ++i)
                check(gear[i] == -1);
            if (n >= wire) check(ButtonCodec::encodeKeyProperties(gear, model) == p.left(wire));
        }
        break;
    }
    }
    return 0;
}
