// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QVector>

/// One message on the serial link: FA, code, length (LE 16), payload, 5F.
struct Frame
{
    quint8 code = 0;
    QByteArray payload;

    bool operator==(const Frame &o) const { return code == o.code && payload == o.payload; }
};

/// Builders of the frames the tool sends. Nothing is escaped; there is no checksum.
namespace FrameBuilder {
constexpr char Start = char(0xFA);
constexpr char End = char(0x5F);
constexpr int MaxPayload = 0xFFFF;

/// FA code 00 00 5F
QByteArray empty(quint8 code);
/// FA code 01 00 b 5F, b the first byte of payload (00 when payload is empty)
QByteArray oneByte(quint8 code, const QByteArray &payload);
QByteArray oneByte(quint8 code, quint8 b);
/// FA code 02 00 b0 b1 5F
QByteArray twoBytes(quint8 code, quint8 b0, quint8 b1);
/// FA code len-lo len-hi payload 5F. A payload past MaxPayload bytes is
/// refused: logged, and the result is empty (nothing to send).
QByteArray variable(quint8 code, const QByteArray &payload);
/// FA 35 07 00 seven bytes 5F. A payload of any other size is refused: logged,
/// and the result is empty.
QByteArray fixedSeven(const QByteArray &payload);
/// The frame of a request, with the builder its code uses (two-byte requests
/// take the first two payload bytes, zero-padded); empty when refused.
QByteArray request(quint8 code, const QByteArray &payload = QByteArray());
} // namespace FrameBuilder

/// Cuts a received byte stream into frames. Bytes in, frames out, no I/O.
///
/// Scanning follows the handset's framing: bytes before a start byte are noise;
/// a start byte whose frame does not end in 5F, or whose code is not a known
/// message, is skipped and the scan goes on from the next byte; an incomplete
/// frame is kept until the rest arrives.
///
/// A header that no reply can carry (an unknown code, or a length past what its
/// code ever holds) is noise at once: waiting for that many bytes would hold
/// back every real frame behind it.
class FrameParser
{
public:
    /// Longest payload of a fixed-layout reply: the channel stream's
    /// (1 + 30 + 64 bytes).
    static constexpr int MaxReplyPayload = 95;
    /// Longest payload taken for the device information (0xFE) and model
    /// identification (0xFF) texts, which have no fixed length.
    static constexpr int MaxTextPayload = 1024;
    /// Longest tail ever kept: the header and payload of the longest frame.
    static constexpr int MaxKept = 4 + MaxTextPayload;

    /// The longest payload a frame of this code may declare; -1 for codes that
    /// are not messages.
    static int maxPayload(quint8 code);

    /// Appends newly read bytes.
    void append(const QByteArray &bytes);
    /// Takes the next complete known frame; false when none is complete.
    bool next(Frame &frame);
    /// All frames complete so far, in order.
    QVector<Frame> takeAll();
    /// Unscanned bytes kept for the next read (at most one incomplete frame after next() fails).
    QByteArray pending() const { return m_buffer.mid(m_pos); }
    void clear();

private:
    QByteArray m_buffer;
    int m_pos = 0;
};
