// SPDX-License-Identifier: GPL-3.0-or-later
#include "dispatcher.h"

#include "linklog.h"
#include "messagetable.h"

// Routes a received frame by the kind its code has in the message table. The kind decides which
// payload lengths and first bytes count, and the outcome is signals, a log line, both or nothing.
// No state is kept between frames.
Q_LOGGING_CATEGORY(lcLink, "selvane.link")

namespace {
// Kept as char to match QByteArray::at(): where char is signed both sides are -18, while a plain
// 0xEE would be 238 and never match.
constexpr char ErrorByte = char(0xEE);

bool isError(const QByteArray &payload)
{
    return !payload.isEmpty() && payload.at(0) == ErrorByte;
}

void logError(quint8 code)
{
    qCWarning(lcLink).noquote() << MessageTable::errorText(code);
}
} // namespace

void Dispatcher::dispatch(quint8 code, const QByteArray &payload)
{
    using MessageTable::Kind;
    const MessageTable::Entry e = MessageTable::entry(code);
    switch (e.kind) {
    case Kind::Unknown:
    case Kind::Consumed:
        return;
    case Kind::Delivered:
        if (isError(payload))
            logError(code);
        else
            emit information(e.id, payload);
        return;
    case Kind::ChannelData:
        // Drops the first byte, so 95 bytes arrive as 94; an empty payload still emits, with empty
        // data.
        emit information(ChannelData, payload.mid(1));
        return;
    case Kind::CalibrationStart:
        if (payload.isEmpty()) return;
        if (payload.at(0) == 0)
            emit information(CalibrationStart, QByteArray());
        else if (payload.at(0) == ErrorByte)
            logError(code);
        return;
    case Kind::CalibrationFinish:
        if (payload.isEmpty()) return;
        if (payload.at(0) == 0) {
            emit information(CalibrationFinish, payload);
        } else if (payload.at(0) == ErrorByte) {
            // Unlike a failed start, a failed finish also reaches the receivers, cut to a lone
            // 0xEE byte.
            emit information(CalibrationFinish, QByteArray(1, ErrorByte));
            logError(code);
        }
        return;
    case Kind::ModuleReset:
        // Any single byte passes, even 0xEE, which is not logged here; other lengths are ignored.
        if (payload.size() == 1) emit information(e.id, payload);
        return;
    case Kind::Acknowledged:
        if (isError(payload)) logError(code);
        return;
    case Kind::ModuleVariant:
        emit moduleVariantReply(payload);
        return;
    case Kind::ModelId:
        emit modelIdReply(payload);
        return;
    case Kind::CanReceive:
        emit canReceiveAnnounced();
        if (isError(payload))
            logError(code);
        else
            emit canFrameReceived(payload);
        return;
    }
}
