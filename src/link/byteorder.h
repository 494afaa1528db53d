// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtEndian>

/// Multi-byte values on the wire are little-endian. Every codec, the frame
/// parser and the emulator read and write them through these, and nowhere by
/// hand.
namespace ByteOrder {

/// The 16-bit value stored at at.
inline quint16 u16(const void *at)
{
    return qFromLittleEndian<quint16>(at);
}

namespace Detail {
template <typename T> T read(const QByteArray &data, int offset)
{
    constexpr int n = int(sizeof(T));
    if (offset >= 0 && offset <= data.size() - n)
        return qFromLittleEndian<T>(data.constData() + offset);
    uchar b[n] = {};
    for (int k = 0; k < n; ++k)
        if (offset + k >= 0 && offset + k < data.size()) b[k] = uchar(data.at(offset + k));
    return qFromLittleEndian<T>(b);
}
} // namespace Detail

/// The 16-bit / 32-bit value at offset; bytes past either end of data count as 0
/// (a short reply reads as zeros, never past its end).
inline quint16 u16(const QByteArray &data, int offset)
{
    return Detail::read<quint16>(data, offset);
}

inline quint32 u32(const QByteArray &data, int offset)
{
    return Detail::read<quint32>(data, offset);
}

/// Appends the value's two / four bytes, low byte first.
inline void append16(QByteArray &out, quint16 v)
{
    uchar b[2];
    qToLittleEndian(v, b);
    out.append(reinterpret_cast<const char *>(b), 2);
}

inline void append32(QByteArray &out, quint32 v)
{
    uchar b[4];
    qToLittleEndian(v, b);
    out.append(reinterpret_cast<const char *>(b), 4);
}

} // namespace ByteOrder
