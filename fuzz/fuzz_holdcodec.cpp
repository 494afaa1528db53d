// SPDX-License-Identifier: GPL-3.0-or-later
// Channel hold replies (0xB4) of any length into the parameter set; what is
// accepted must go out again unchanged.
#include "data/holdcodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    const QByteArray reply(reinterpret_cast<const char *>(data), int(size));
    ParameterSet set;
    if (!HoldCodec::decode(reply, set)) {
        if (size == size_t(HoldCodec::PayloadSize)) __builtin_trap();
        return 0;
    }
    const QByteArray back = HoldCodec::encode(set);
    if (back.size() != HoldCodec::PayloadSize || back.at(0) != 0 || back.mid(1) != reply.mid(1))
        __builtin_trap();
    return 0;
}
