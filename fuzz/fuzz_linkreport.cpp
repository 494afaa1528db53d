// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the radio module's report connection, cut into reads of varying
// size, through the HTTP reply framing and every report parser.
#include "radio/linkreport.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("selvane.*=false"));
        return true;
    }();
    (void)quiet;
    // The first byte chooses the read size and whether the connection closes.
    const size_t chunk = size > 0 ? (data[0] % 97) + 1 : 1;
    const bool close = size > 0 && (data[0] & 0x80);
    LinkReport::ReplyReader reader;
    QList<LinkReport::ReplyReader::Reply> replies;
    for (size_t pos = size > 0 ? 1 : 0; pos < size;) {
        const size_t n = chunk < size - pos ? chunk : size - pos;
        replies += reader.feed(QByteArray(reinterpret_cast<const char *>(data + pos), int(n)));
        pos += n;
        // Whatever the peer sends, the reader holds no more than its limits.
        if (reader.held() >
            LinkReport::ReplyReader::BodyLimit + LinkReport::ReplyReader::HeaderLimit + int(chunk))
            __builtin_trap();
    }
    if (close) replies += reader.finish();
    // The bytes themselves as a body too: parsers must hold on any text.
    replies.append({200, QByteArray(reinterpret_cast<const char *>(data), int(size))});
    for (const auto &reply : replies) {
        if (reply.body.size() > LinkReport::ReplyReader::BodyLimit) __builtin_trap();
        const QString text = QString::fromUtf8(reply.body);
        for (int module : {1, 2, 3}) {
            for (bool centre : {true, false}) {
                const LinkReport::Kind kind = LinkReport::kindFor(module, centre);
                const QList<LinkReport::Record> records = LinkReport::parse(kind, module, text);
                int n = 0;
                for (const LinkReport::Record &r : records) {
                    const QStringList row = LinkReport::rowTexts(++n, r, kind, module);
                    if (row.size() != 11) __builtin_trap();
                    LinkReport::snrStyle(row.at(6));
                }
            }
        }
    }
    return 0;
}
