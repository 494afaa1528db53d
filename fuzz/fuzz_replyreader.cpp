// SPDX-License-Identifier: GPL-3.0-or-later
// What the radio module's web server sends back on a connection, as the radio
// parameter window's client and the link report log read it: any bytes, cut
// into reads of varying size (the first byte sets the cuts). The reader never
// holds more than its limits and hands on no body past them.
#include "radio/replyreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    const int step = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    ReplyReader reader;
    QList<ReplyReader::Reply> replies;
    // Each read may complete replies; none may be held past the limits.
    const int bound = ReplyReader::HeaderLimit + ReplyReader::BodyLimit + step + 8;
    for (int at = 0; at < bytes.size(); at += step) {
        const bool failedBefore = reader.failed();
        const QList<ReplyReader::Reply> got = reader.feed(bytes.mid(at, step));
        if (failedBefore && !got.isEmpty()) __builtin_trap();
        replies += got;
        if (reader.held() > bound) __builtin_trap();
    }
    if (!reader.failed()) replies += reader.finish();
    int total = 0;
    for (const ReplyReader::Reply &r : replies) {
        if (r.body.size() > ReplyReader::BodyLimit) __builtin_trap();
        total += r.body.size();
    }
    // No reply is made of bytes that were not sent.
    if (total > bytes.size()) __builtin_trap();
    // A new connection starts clean.
    reader.reset();
    if (reader.failed() || reader.held() != 0) __builtin_trap();
    return 0;
}
