// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame.h"

#include "byteorder.h"
#include "linklog.h"
#include "messagetable.h"

namespace FrameBuilder {

static QByteArray header(quint8 code, int length)
{
    QByteArray f;
    f.reserve(length + 5);
    f.append(Start);
    f.append(char(code));
    ByteOrder::append16(f, quint16(length));
    return f;
}

QByteArray empty(quint8 code)
{
    QByteArray f = header(code, 0);
    f.append(End);
    return f;
}

QByteArray oneByte(quint8 code, const QByteArray &payload)
{
    return oneByte(code, payload.isEmpty() ? quint8(0) : quint8(payload.at(0)));
}

QByteArray oneByte(quint8 code, quint8 b)
{
    QByteArray f = header(code, 1);
    f.append(char(b));
    f.append(End);
    return f;
}

QByteArray twoBytes(quint8 code, quint8 b0, quint8 b1)
{
    QByteArray f = header(code, 2);
    f.append(char(b0));
    f.append(char(b1));
    f.append(End);
    return f;
}

QByteArray variable(quint8 code, const QByteArray &payload)
{
    // The length field cannot tell a longer payload; a cut one would carry
    // different values than the caller meant.
    if (payload.size() > MaxPayload) {
        qCWarning(lcLink) << "frame" << Qt::hex << code << Qt::dec << "not sent: payload of"
                          << payload.size() << "bytes exceeds" << MaxPayload;
        return QByteArray();
    }
    QByteArray f = header(code, payload.size());
    f.append(payload);
    f.append(End);
    return f;
}

QByteArray fixedSeven(const QByteArray &payload)
{
    if (payload.size() != 7) {
        qCWarning(lcLink) << "frame 35 not sent: payload of" << payload.size()
                          << "bytes, seven expected";
        return QByteArray();
    }
    QByteArray f = header(0x35, 7);
    f.append(payload);
    f.append(End);
    return f;
}

QByteArray request(quint8 code, const QByteArray &payload)
{
    using MessageTable::Builder;
    switch (MessageTable::requestBuilder(code)) {
    case Builder::Empty:
        return empty(code);
    case Builder::OneByte:
        return oneByte(code, payload);
    case Builder::TwoBytes:
        return twoBytes(code, payload.size() > 0 ? quint8(payload.at(0)) : 0,
                        payload.size() > 1 ? quint8(payload.at(1)) : 0);
    case Builder::FixedSeven:
        return fixedSeven(payload);
    case Builder::Variable:
        break;
    }
    return variable(code, payload);
}

} // namespace FrameBuilder

int FrameParser::maxPayload(quint8 code)
{
    if (!MessageTable::isKnown(code)) return -1;
    if (code == MessageTable::Code::DeviceInfo || code == MessageTable::Code::ModelId)
        return MaxTextPayload;
    return MaxReplyPayload;
}

void FrameParser::append(const QByteArray &bytes)
{
    // Drop what was consumed before growing, so the buffer holds at most one
    // incomplete frame plus the new read.
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(bytes);
}

bool FrameParser::next(Frame &frame)
{
    const int n = m_buffer.size();
    const auto *b = reinterpret_cast<const quint8 *>(m_buffer.constData());
    int i = m_pos;
    while (i < n) {
        if (b[i] != 0xFA) {
            ++i;
            continue;
        }
        if (i + 3 >= n) break; // header incomplete: keep from the start byte
        const int length = ByteOrder::u16(b + i + 2);
        if (length > maxPayload(b[i + 1])) {
            ++i; // no reply is that long (or the code is not one): noise
            continue;
        }
        const int end = i + 4 + length;
        if (end >= n) break; // frame runs past the buffer: keep it
        if (b[end] != 0x5F) {
            ++i; // noise start byte or unknown code: look again from the next byte
            continue;
        }
        frame.code = b[i + 1];
        frame.payload = m_buffer.mid(i + 4, length);
        m_pos = end + 1;
        return true;
    }
    m_pos = i;
    if (m_pos >= n) {
        m_buffer.clear();
        m_pos = 0;
    }
    return false;
}

QVector<Frame> FrameParser::takeAll()
{
    QVector<Frame> frames;
    Frame f;
    while (next(f))
        frames.append(f);
    return frames;
}

void FrameParser::clear()
{
    m_buffer.clear();
    m_pos = 0;
}
