// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the serial port, cut into reads of varying size, through the
// parser and the dispatch.
#include "link/dispatcher.h"
#include "link/frame.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        // The log would cost more than the parsing.
        QLoggingCategory::setFilterRules(QStringLiteral("selvane.*=false"));
        return true;
    }();
    (void)quiet;
    static Dispatcher dispatcher;
    FrameParser parser;
    size_t pos = 0;
    // The first byte chooses the read size, so splits fall everywhere.
    const size_t chunk = size > 0 ? (data[0] % 64) + 1 : 1;
    while (pos < size) {
        const size_t n = chunk < size - pos ? chunk : size - pos;
        parser.append(QByteArray(reinterpret_cast<const char *>(data + pos), int(n)));
        pos += n;
        Frame f;
        while (parser.next(f))
            dispatcher.dispatch(f);
        if (parser.pending().size() > FrameParser::MaxKept)
            __builtin_trap();
    }
    return 0;
}
