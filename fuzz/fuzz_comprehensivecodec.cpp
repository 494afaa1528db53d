// SPDX-License-Identifier: GPL-3.0-or-later
// Replies of the comprehensive settings of any length and content. The first
// byte picks the reply, the rest is its payload; what a decoder accepts must
// encode back to the same bytes wherever the encoding is one to one.
#include "data/comprehensivecodec.h"

#include <cstddef>
#include <cstdint>

namespace Codec = ComprehensiveCodec;

namespace {
void check(bool ok)
{
    if (!ok) __builtin_trap();
}

// Folds each half of a byte to 0 or 1, so 0x30 becomes 0x10 and 0x25 becomes 0x11.
char nibbles(char b)
{
    return char(((b & 0x0F) ? 0x01 : 0) | ((b & 0xF0) ? 0x10 : 0));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const QByteArray p(reinterpret_cast<const char *>(data) + 1, int(size) - 1);
    // Reads a payload byte as 0 to 255 without a length check of its own, so a successful decode
    // has to prove the length first.
    const auto u = [&p](int i) { return int(quint8(p.at(i))); };
    switch (data[0] % 6) {
    case 0: {
        const auto t = Codec::decodeThrottle(p);
        check(t.has_value() == (p.size() == 7 && p.at(0) == 0));
        if (!t) break;
        // Payloads outside these limits may decode but need not come back byte for byte, for
        // instance byte 3 = 1 with byte 4 = 0; they must still encode to seven bytes starting with
        // 0.
        const bool exact =
            (u(3) == 0 || (u(3) == 1 && u(4) > 0)) && u(4) <= 150 && u(5) <= 48 && u(6) <= 48;
        const QByteArray back =
            Codec::encodeThrottle(t->switchByte, t->gear, t->value, t->recovery, t->hold);
        check(back.size() == 7 && back.at(0) == 0);
        if (exact) check(back == p);
        break;
    }
    case 1: {
        const auto v = Codec::decodeVoltage(p);
        check(v.has_value() == (p.size() == 2));
        // v is tested first, so u(1) is not read from a payload of another length.
        if (v && u(1) < 100) check(Codec::encodeVoltage(*v) == p);
        const auto b = Codec::decodeBaud(p);
        check(b.has_value() == (p.size() == 4));
        if (b) check(Codec::encodeBaud(*b) == p);
        break;
    }
    case 2: {
        ParameterSet set;
        const bool ok = Codec::decodeControl(p, set);
        check(ok == (p.size() == 7));
        if (!ok) break;
        // Bytes 1 to 6 count only as zero or non-zero per half, so the comparison uses the folded
        // payload; byte 0 has to return unchanged.
        QByteArray normal = p;
        for (int i = 1; i < 7; ++i)
            normal[i] = nibbles(p.at(i));
        check(Codec::encodeControl(set.sbusControlSwitch, set.sbusControl) == normal);
        break;
    }
    case 3: {
        // A null string marks a refused length: six bytes must satisfy both readers, three only
        // the battery one.
        const QString battery = Codec::batteryText(p);
        check(battery.isNull() == (p.size() != 3 && p.size() != 6));
        check(Codec::signalText(p).isNull() == (p.size() != 6));
        break;
    }
    case 4: {
        const auto info = Codec::decodeDeviceInfo(p);
        if (info) check(!info->boot.contains(QLatin1String("\r\n")));
        break;
    }
    default: {
        // Each payload byte is tried as a code by itself, and refused ones are skipped.
        bool one = false, two = false;
        for (int i = 0; i < p.size(); ++i)
            if (Codec::decodeOutputCode(quint8(p.at(i)), one, two))
                check(Codec::outputCode(one, two) == quint8(p.at(i)));
        break;
    }
    }
    return 0;
}
