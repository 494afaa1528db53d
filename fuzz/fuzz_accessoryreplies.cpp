// SPDX-License-Identifier: GPL-3.0-or-later
// Replies of the accessory output module: the first byte picks the decoder,
// the rest is the payload; a run of them goes into one parameter set.
#include "data/accessorycodec.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

// Decoders share state across one input, so a reply can meet whatever earlier ones left behind.
// Their return values are ignored: the frame list must hold its rules after a refused payload too,
// and the write list is built from the final state. A broken rule traps, which libFuzzer reports
// as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A static initialiser runs once per process, so later inputs skip setting the filter.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("selvane.*=false"));
        return true;
    }();
    (void)quiet;
    using Decoder = bool (*)(const QByteArray &, ParameterSet &);
    static const Decoder decoders[] = {
        AccessoryCodec::decodeMode,         AccessoryCodec::decodeOutputs,
        AccessoryCodec::decodeCanFrequency, nullptr,
        AccessoryCodec::decodeTtlStream,    AccessoryCodec::decodeTtlChannels,
        AccessoryCodec::decodeFrameData,    AccessoryCodec::decodeFrameMapping,
        AccessoryCodec::decodeFrameSources, AccessoryCodec::decodeFrameValues,
        AccessoryCodec::decodeBaud,
    };
    ParameterSet d;
    for (int i = 0; i < 16; ++i)
        d.accessoryChannelNames << QStringLiteral("C%1").arg(i);
    // Records: [kind][length][payload...]
    size_t pos = 0;
    while (pos + 2 <= size) {
        const int kind = data[pos] % 11;
        // The length is cut to the bytes left: in a 5-byte input claiming 200, n is 3 and pos ends
        // at 5.
        const size_t n = data[pos + 1] < size - pos - 2 ? data[pos + 1] : size - pos - 2;
        const QByteArray p(reinterpret_cast<const char *>(data + pos + 2), int(n));
        pos += 2 + n;
        // Kind 3 is the null entry and goes to decodeFrameHeader.
        if (decoders[kind])
            decoders[kind](p, d);
        else
            AccessoryCodec::decodeFrameHeader(p, d);
        if (d.canFrames.size() > AccessoryCodec::MaxFrames || d.CANFrameCnt > 10) __builtin_trap();
        for (int f = 0; f < d.canFrames.size(); ++f)
            if (d.canFrames.at(f).index != f) __builtin_trap();
    }
    const QList<QByteArray> items = AccessoryCodec::writeList(d);
    const int frames = d.canFrames.size();
    // Two frames must give 16 items, no frames 7.
    if (items.size() != (frames ? 5 * frames + 6 : 7)) __builtin_trap();
    return 0;
}
