// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessorycodec.h"
#include "link/byteorder.h"

#include <QLoggingCategory>

// Turns reply payloads of the module into ParameterSet fields and the fields back into payloads.
// Decoders check the size, and where it matters the range or the frame index, before they store
// anything; false means that the set is as it was. Encoders mirror those layouts, with packBits()
// as the reverse of unpackBits(). writeList() strings the encoders together in sending order.
Q_LOGGING_CATEGORY(lcAccessory, "selvane.data.accessory")

namespace {

// Goes through quint8 so that a byte from 0x80 up does not turn negative where char is signed:
// 0xFE gives 254, not -2. The index is not checked here, so callers check the size first.
int u(const QByteArray &p, int i)
{
    return quint8(p.at(i));
}

// Refuses a reply of the wrong size, with a note in the debug log only.
bool sized(const char *what, const QByteArray &p, int size)
{
    if (p.size() == size) return true;
    qCDebug(lcAccessory) << what << "reply of" << p.size() << "bytes, expected" << size;
    return false;
}

// The record a per-frame reply is about, or null when the index is not in the list.
CanFrameRecord *frameOf(const char *what, const QByteArray &p, ParameterSet &d)
{
    const int i = u(p, 0);
    // The pointer leads into d.canFrames and holds only until that list is changed.
    if (i < d.canFrames.size()) return &d.canFrames[i];
    qCDebug(lcAccessory) << what << "reply for frame" << i << "of" << d.canFrames.size();
    return nullptr;
}

void put16(QByteArray &b, int v)
{
    ByteOrder::append16(b, quint16(v));
}

void put32(QByteArray &b, quint32 v)
{
    ByteOrder::append32(b, v);
}

// n flags packed least significant bit first, bit j of byte m is flag 8m + j.
QByteArray packBits(const quint8 *flags, int n)
{
    // Rounds up to whole bytes: 40 flags take 5 bytes, 64 take 8.
    QByteArray b((n + 7) / 8, '\0');
    // Any non-zero flag sets its bit; flag 10 is bit 2 of byte 1.
    for (int i = 0; i < n; ++i)
        if (flags[i]) b[i / 8] = char(quint8(b.at(i / 8)) | (1 << (i % 8)));
    return b;
}

// Reads n flags starting at byte from, each stored as exactly 0 or 1. The payload must hold (n +
// 7) / 8 bytes from there on.
void unpackBits(const QByteArray &p, int from, quint8 *flags, int n)
{
    for (int i = 0; i < n; ++i)
        flags[i] = (u(p, from + i / 8) >> (i % 8)) & 1;
}

// An index outside the list gives a shared default record, so an encoder still builds a payload of
// full length. A reference into d holds only while its list is unchanged.
const CanFrameRecord &record(const ParameterSet &d, int i)
{
    static const CanFrameRecord empty;
    return i >= 0 && i < d.canFrames.size() ? d.canFrames.at(i) : empty;
}

} // namespace

const QStringList &AccessoryCodec::baudNames()
{
    static const QStringList names = {QStringLiteral("50K"),  QStringLiteral("100K"),
                                      QStringLiteral("125K"), QStringLiteral("200K"),
                                      QStringLiteral("250K"), QStringLiteral("500K"),
                                      QStringLiteral("800K"), QStringLiteral("1M")};
    return names;
}

int AccessoryCodec::baudIndex(const QString &text)
{
    return baudNames().indexOf(text);
}

int AccessoryCodec::slotCount(const ParameterSet &data)
{
    // The cap bounds the loop and the raw copy over ttlSlotChannel, however many names the set
    // holds.
    return qMin(int(data.accessoryChannelNames.size()), MaxSlots);
}

// --- Replies ----------------------------------------------------------------

bool AccessoryCodec::decodeMode(const QByteArray &p, ParameterSet &d)
{
    if (!sized("mode", p, 1)) return false;
    const int mode = u(p, 0);
    if (mode < 1 || mode > 3) return false;
    d.TernGOutputMode = mode;
    return true;
}

bool AccessoryCodec::decodeOutputs(const QByteArray &p, ParameterSet &d)
{
    if (!sized("outputs", p, 1)) return false;
    // Each bit is tested by itself: 0x11 turns both outputs on, 0x10 CAN alone. Other bits are
    // ignored.
    d.TTLEnable = u(p, 0) & 0x01 ? 1 : 0;
    d.CANEnable = u(p, 0) & 0x10 ? 1 : 0;
    return true;
}

bool AccessoryCodec::decodeCanFrequency(const QByteArray &p, ParameterSet &d)
{
    if (!sized("CAN frequency", p, 1)) return false;
    const int f = u(p, 0);
    if (f < 10 || f > 200) return false;
    d.CANFrequency = quint8(f);
    return true;
}

bool AccessoryCodec::decodeFrameHeader(const QByteArray &p, ParameterSet &d, int *filled)
{
    // Set before any check, so the caller sees -1 after a refused reply, a count-only reply and an
    // index without a record.
    if (filled) *filled = -1;
    if (p.size() != 1 && p.size() != 11) {
        qCDebug(lcAccessory) << "frame header reply of" << p.size() << "bytes";
        return false;
    }
    const int count = u(p, 0);
    // Checked before the list is touched, so a count byte of 255 cannot grow it.
    if (count > MaxFrames) {
        qCDebug(lcAccessory) << "frame count" << count << "ignored";
        return false;
    }
    if (p.size() == 1) {
        // Only shrinks the list. With 3 records and a count of 5 the 3 records stay while
        // CANFrameCnt becomes 5, and the difference shows that frames are still to be fetched.
        while (d.canFrames.size() > count)
            d.canFrames.removeLast();
        d.CANFrameCnt = quint8(count);
        return true;
    }
    // The list gets its size before a reference into it is taken below, since changing it later
    // could invalidate that reference.
    d.resizeCanFrames(count);
    const int i = u(p, 1);
    // An index at or past the count, such as 3 of 3, drops the header, but the reply still
    // succeeds because its count was taken.
    if (i < d.canFrames.size()) {
        CanFrameRecord &r = d.canFrames[i];
        r.standardId = ByteOrder::u16(p, 2);
        r.extendedId = ByteOrder::u32(p, 4);
        r.idType = quint8(u(p, 8));
        r.messageType = quint8(u(p, 9));
        r.dataLength = quint8(u(p, 10));
        if (filled) *filled = i;
    }
    return true;
}

bool AccessoryCodec::decodeTtlStream(const QByteArray &p, ParameterSet &d)
{
    if (!sized("serial stream", p, 14)) return false;
    d.ttlFrameHead = quint8(u(p, 0));
    d.ttlFrameEnd = quint8(u(p, 1));
    d.ttlFrequency = quint8(u(p, 2));
    d.ttlDataFormat = quint8(u(p, 3));
    // The qint16 cast restores the sign of a negative limit: 0xFF9C becomes -100.
    d.ttlRangeMin = qint16(ByteOrder::u16(p, 4));
    d.ttlRangeMax = qint16(ByteOrder::u16(p, 6));
    // The 40 phases fill bytes 8 to 12, which puts the check mode at byte 13.
    unpackBits(p, 8, d.ttlSlotPhase, MaxSlots);
    d.ttlCheckMode = quint8(u(p, 13));
    return true;
}

bool AccessoryCodec::decodeTtlChannels(const QByteArray &p, ParameterSet &d)
{
    // The expected size follows the channel names in d, so they have to be in place before this
    // reply is decoded. Without names only an empty payload passes.
    if (!sized("stream channels", p, slotCount(d))) return false;
    for (int i = 0; i < p.size(); ++i)
        d.ttlSlotChannel[i] = quint8(u(p, i));
    return true;
}

bool AccessoryCodec::decodeFrameData(const QByteArray &p, ParameterSet &d)
{
    if (!sized("frame data", p, 12)) return false;
    CanFrameRecord *r = frameOf("frame data", p, d);
    if (!r) return false;
    r->configuredBytes = quint8(u(p, 1));
    r->nonlinearBytes = quint8(u(p, 2));
    // The 64 bit phases fill bytes 3 to 10 and the 8 byte phases byte 11, after the index and the
    // two masks: 3 + 8 + 1 = 12 bytes.
    unpackBits(p, 3, r->bitPhase, 64);
    unpackBits(p, 11, r->bytePhase, 8);
    return true;
}

bool AccessoryCodec::decodeFrameMapping(const QByteArray &p, ParameterSet &d)
{
    if (!sized("bit sources", p, 65)) return false;
    CanFrameRecord *r = frameOf("bit sources", p, d);
    if (!r) return false;
    for (int b = 0; b < 64; ++b)
        r->bitSource[b] = quint8(u(p, 1 + b));
    return true;
}

bool AccessoryCodec::decodeFrameSources(const QByteArray &p, ParameterSet &d)
{
    if (!sized("byte sources", p, 9)) return false;
    CanFrameRecord *r = frameOf("byte sources", p, d);
    if (!r) return false;
    for (int k = 0; k < 8; ++k)
        r->byteSource[k] = quint8(u(p, 1 + k));
    return true;
}

bool AccessoryCodec::decodeFrameValues(const QByteArray &p, ParameterSet &d)
{
    if (!sized("byte values", p, 9)) return false;
    CanFrameRecord *r = frameOf("byte values", p, d);
    if (!r) return false;
    // Stored as signed, unlike the sources: 0xFF becomes -1.
    for (int k = 0; k < 8; ++k)
        r->byteValue[k] = qint8(quint8(u(p, 1 + k)));
    return true;
}

bool AccessoryCodec::decodeBaud(const QByteArray &p, ParameterSet &d)
{
    if (!sized("baud", p, 1)) return false;
    const int i = u(p, 0);
    if (i >= baudNames().size()) return false;
    d.canBaudText = baudNames().at(i);
    return true;
}

// --- Writes -----------------------------------------------------------------

QByteArray AccessoryCodec::encodeMode(const ParameterSet &d)
{
    return QByteArray(1, char(d.TernGOutputMode));
}

QByteArray AccessoryCodec::encodeOutputs(const ParameterSet &d)
{
    return QByteArray(1, char((d.TTLEnable ? 0x01 : 0) | (d.CANEnable ? 0x10 : 0)));
}

QByteArray AccessoryCodec::encodeCanFrequency(const ParameterSet &d)
{
    return QByteArray(1, char(d.CANFrequency));
}

QByteArray AccessoryCodec::encodeFrameHeader(const ParameterSet &d, int i)
{
    const CanFrameRecord &r = record(d, i);
    QByteArray b;
    // Taken from the list, not from CANFrameCnt; the two differ after a count-only reply that
    // named more frames than there are records.
    b.append(char(d.canFrames.size()));
    b.append(char(i));
    put16(b, r.standardId);
    put32(b, r.extendedId);
    b.append(char(r.idType));
    b.append(char(r.messageType));
    b.append(char(r.dataLength));
    return b;
}

QByteArray AccessoryCodec::encodeTtlStream(const ParameterSet &d)
{
    QByteArray b;
    b.append(char(d.ttlFrameHead));
    b.append(char(d.ttlFrameEnd));
    b.append(char(d.ttlFrequency));
    b.append(char(d.ttlDataFormat));
    // The cast keeps the bit pattern, so -100 goes out as 0xFF9C and decodeTtlStream() reads -100
    // again.
    put16(b, quint16(d.ttlRangeMin));
    put16(b, quint16(d.ttlRangeMax));
    b.append(packBits(d.ttlSlotPhase, MaxSlots));
    b.append(char(d.ttlCheckMode));
    return b;
}

QByteArray AccessoryCodec::encodeTtlChannels(const ParameterSet &d)
{
    // The length is given by slotCount(), the same one decodeTtlChannels() demands.
    return QByteArray(reinterpret_cast<const char *>(d.ttlSlotChannel), slotCount(d));
}

QByteArray AccessoryCodec::encodeFrameData(const ParameterSet &d, int i)
{
    const CanFrameRecord &r = record(d, i);
    QByteArray b;
    b.append(char(i));
    b.append(char(r.configuredBytes));
    b.append(char(r.nonlinearBytes));
    b.append(packBits(r.bitPhase, 64));
    b.append(packBits(r.bytePhase, 8));
    return b;
}

QByteArray AccessoryCodec::encodeFrameMapping(const ParameterSet &d, int i)
{
    const CanFrameRecord &r = record(d, i);
    QByteArray b(1, char(i));
    // The explicit length is needed: without it append() would take the array for a C string and
    // stop at the first source that is 0.
    b.append(reinterpret_cast<const char *>(r.bitSource), 64);
    return b;
}

QByteArray AccessoryCodec::encodeFrameSources(const ParameterSet &d, int i)
{
    const CanFrameRecord &r = record(d, i);
    QByteArray b(1, char(i));
    b.append(reinterpret_cast<const char *>(r.byteSource), 8);
    return b;
}

QByteArray AccessoryCodec::encodeFrameValues(const ParameterSet &d, int i)
{
    const CanFrameRecord &r = record(d, i);
    QByteArray b(1, char(i));
    b.append(reinterpret_cast<const char *>(r.byteValue), 8);
    return b;
}

QByteArray AccessoryCodec::encodeBaud(const ParameterSet &d)
{
    // An unknown text has index -1, which would go out as 255, a value decodeBaud() refuses;
    // qMax() turns it into 0. "500K" gives 5.
    return QByteArray(1, char(qMax(0, baudIndex(d.canBaudText))));
}

QList<QByteArray> AccessoryCodec::writeList(const ParameterSet &d)
{
    const int n = d.canFrames.size();
    QList<QByteArray> items{encodeMode(d), encodeOutputs(d), encodeCanFrequency(d)};
    // The count normally travels inside each frame header. Without frames there is no header to
    // carry it, so a single 0 byte does, the one-byte form decodeFrameHeader() also reads.
    if (n == 0) items << QByteArray(1, '\0');
    for (int i = 0; i < n; ++i)
        items << encodeFrameHeader(d, i);
    items << encodeTtlStream(d) << encodeTtlChannels(d);
    // The frame payloads are grouped by kind, not by frame. With 2 frames the list has 3 + 2 + 2 +
    // 8 + 1 = 16 items.
    for (int i = 0; i < n; ++i)
        items << encodeFrameData(d, i);
    for (int i = 0; i < n; ++i)
        items << encodeFrameMapping(d, i);
    for (int i = 0; i < n; ++i)
        items << encodeFrameSources(d, i);
    for (int i = 0; i < n; ++i)
        items << encodeFrameValues(d, i);
    items << encodeBaud(d);
    return items;
}
