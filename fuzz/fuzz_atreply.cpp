// SPDX-License-Identifier: GPL-3.0-or-later
// Reply bodies from the radio module through every reply reader.
#include "radio/atreply.h"

#include <cstddef>
#include <cstdint>

// Passes one copy of the input to the AtReply readers in turn and traps when a result breaks a
// property that has to hold for arbitrary bytes; an empty optional counts as a valid answer and is
// not checked further.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    // Each reader returns at most the values its format holds.
    const struct
    {
        QVector<int> values;
        int most;
    } reads[] = {{AtReply::cfun(body), 1},
                 {AtReply::nodeType(body), 2},
                 {AtReply::moduleIp(body), 4},
                 {AtReply::hopping(body), 1},
                 {AtReply::ratio(body), 1},
                 {AtReply::maxPower(body), 1},
                 {AtReply::linkGroup(body, false), 3},
                 {AtReply::linkGroup(body, true), 3},
                 {AtReply::caMimo(body), 1}};
    for (const auto &r : reads)
        if (r.values.size() > r.most) __builtin_trap();
    if (const auto mask = AtReply::bandMask(body))
        if (AtReply::bandText(*mask).size() > 32) __builtin_trap();
    // The key has to occur in the body byte for byte, so an altered copy traps.
    if (const auto key = AtReply::key(body))
        if (!body.contains(*key) || key->contains('"')) __builtin_trap();
    if (const auto t = AtReply::temperature(body))
        if (t->contains(QLatin1Char(' '))) __builtin_trap();
    // One direction only: Success for a 3-byte body traps, but a 2- or 6-byte body may get any
    // verdict.
    if (AtReply::classifyWrite(body) == AtReply::WriteAck::Success && body.size() != 2 &&
        body.size() != 6)
        __builtin_trap();
    return 0;
}
