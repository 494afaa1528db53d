// SPDX-License-Identifier: GPL-3.0-or-later
#include "handsetstate.h"
#include "link/byteorder.h"

#include <QStringList>

#include <cmath>

namespace {
// Keeps the handset's settings as the raw payloads that travel on the wire. reset() encodes the
// defaults into those payloads, answer() returns them for reads and hands writes to store(), which
// checks a payload and then replaces the stored one whole. Most settings sit in m_groups under
// their read code; the two tuning tables and the CAN frames have their own members, selected by an
// index byte. The five CAN lists must keep the same length, since a frame's data is spread over
// the same position in each.
constexpr char Ack = 0x00;
constexpr char Failed = char(0xEE);
constexpr int MaxCanFrames = 10;

// The position is the wire value of 0x24 and 0x25, so 500K is sent as 5; reordering the list
// changes the protocol.
const QStringList &canBauds()
{
    static const QStringList b = {QStringLiteral("50K"),  QStringLiteral("100K"),
                                  QStringLiteral("125K"), QStringLiteral("200K"),
                                  QStringLiteral("250K"), QStringLiteral("500K"),
                                  QStringLiteral("800K"), QStringLiteral("1M")};
    return b;
}

// Bit 7 is the sign and the low seven bits the amount: -5 becomes 0x85, 5 stays 0x05. Only -127 to
// 127 fits.
char signMagnitude(int v)
{
    return v < 0 ? char(((-v) & 0x7F) | 0x80) : char(v & 0x7F);
}

// Tenths below 2 s, whole seconds plus 18 from there: 1.5 gives 15, 2 gives 20, 5 gives 23. The
// scales meet at 20 without overlapping, and fractions above 2 s are cut off.
char speedCode(double seconds)
{
    return seconds < 2.0 ? char(int(seconds * 10)) : char(int(seconds) + 18);
}

void put16(QByteArray &out, int v)
{
    ByteOrder::append16(out, quint16(v));
}

/// Bits of 16 flags in two bytes, channel i in bit i mod 8 of byte i div 8.
void putBits16(QByteArray &out, const int *flags)
{
    int m = 0;
    for (int i = 0; i < 16; ++i)
        if (flags[i]) m |= 1 << i;
    put16(out, m);
}

// Makes the blank payloads store() uses for frames that have been announced but not written.
QByteArray withIndex(int i, int zeros)
{
    QByteArray b(1, char(i));
    b.append(QByteArray(zeros, '\0'));
    return b;
}

/// Which read each write stores into; the acknowledged writes of the table.
struct Pair
{
    quint8 write;
    quint8 read;
};
// Codes listed here belong to HandsetState; the emulator deals with the others. The read code is
// one below the write code except for E8, which stores into E9, so it has to be looked up. A new
// pair also needs its length in writeLength() and its default in encodeDefault().
constexpr Pair pairs[] = {
    {0xA4, 0xA3}, {0xA8, 0xA7}, {0xB5, 0xB4}, {0xB7, 0xB6}, {0xC1, 0xC0}, {0xC3, 0xC2},
    {0xCB, 0xCA}, {0xC5, 0xC4}, {0xC7, 0xC6}, {0xE8, 0xE9}, {0xEC, 0xEB}, {0x14, 0x13},
    {0x18, 0x17}, {0x1A, 0x19}, {0x31, 0x30}, {0x33, 0x32}, {0x35, 0x34}, {0x37, 0x36},
    {0x39, 0x38}, {0x16, 0x15}, {0xD2, 0xD1}, {0xD4, 0xD3}, {0xD6, 0xD5}, {0xD8, 0xD7},
    {0xDA, 0xD9}, {0xDC, 0xDB}, {0xDE, 0xDD}, {0x21, 0x20}, {0x23, 0x22}, {0x25, 0x24},
};
} // namespace

// reset() encodes from m_defaults and m_accessorySlots, so both must be set before it runs. The
// limit of 40 matches the five bytes of slot phase bits in 0xD7.
HandsetState::HandsetState(int modelIndex, const ParameterSet &defaults, int accessorySlots)
    : m_model(modelIndex), m_defaults(defaults), m_accessorySlots(qBound(1, accessorySlots, 40))
{
    reset();
}

bool HandsetState::handles(quint8 code)
{
    for (const Pair &p : pairs)
        if (p.write == code || p.read == code) return true;
    return false;
}

// 0 means that the code is not a write; this works because no read code in the table is 0.
quint8 HandsetState::readCodeOf(quint8 writeCode)
{
    for (const Pair &p : pairs)
        if (p.write == writeCode) return p.read;
    return 0;
}

// The lengths include the leading index or zero byte. For 0xA4 that is 1 index, four rows of 16
// values, two 2-byte flag fields and 16 map entries: 1 + 64 + 4 + 16 = 85.
int HandsetState::writeLength(quint8 writeCode) const
{
    switch (writeCode) {
    case 0xA4:
        return 85;
    case 0xA8:
        return 17;
    case 0xB5:
        return 15;
    case 0xB7:
        return 7;
    case 0xC1:
        return 15;
    case 0xC3:
        return 36;
    case 0xCB:
        return m_model == 3 ? 24 : 12;
    case 0xC7:
        return 8;
    case 0xEC:
        return 2;
    case 0x14:
        return 4;
    case 0x35:
        return 7;
    case 0x37:
    case 0x39:
        return 2;
    case 0xD8:
        return 14;
    case 0xDC:
        return 12;
    case 0xDE:
        return 65;
    case 0x21:
    case 0x23:
        return 9;
    case 0xD6:
        return -1; // the single byte 0, or one frame header of 11 bytes
    case 0xDA:
        return m_accessorySlots; // one channel per stream slot
    default:
        return 1; // E8 18 1A C5 31 33 16 D2 D4 25
    }
}

void HandsetState::reset()
{
    m_groups.clear();
    // The codes left out are kept per table or per frame, where stored() looks for them. Encoding
    // one of the CAN codes here would also read frame 0 of a list that may be empty.
    for (const Pair &p : pairs)
        if (p.read != 0xA3 && p.read != 0xA7 && p.read != 0xD5 && p.read != 0xDB &&
            p.read != 0xDD && p.read != 0x20 && p.read != 0x22)
            m_groups.insert(p.read, encodeDefault(p.read, 0));
    for (int k = 0; k < 2; ++k) {
        m_tuning[k] = encodeDefault(0xA3, k);
        m_none[k] = encodeDefault(0xA7, k);
    }
    m_canHeaders.clear();
    m_canData.clear();
    m_canMapping.clear();
    m_canValuesA.clear();
    m_canValuesB.clear();
    // Frames beyond the tenth in the defaults are left out, the same limit store() sets for
    // writes.
    const int frames = qMin(m_defaults.canFrames.size(), MaxCanFrames);
    for (int i = 0; i < frames; ++i) {
        m_canHeaders << encodeDefault(0xD5, i);
        m_canData << encodeDefault(0xDB, i);
        m_canMapping << encodeDefault(0xDD, i);
        m_canValuesA << encodeDefault(0x20, i);
        m_canValuesB << encodeDefault(0x22, i);
    }
}

// index selects the tuning table or the CAN frame and is ignored for the other codes. A code
// without a case gives an empty payload.
QByteArray HandsetState::encodeDefault(quint8 code, int index) const
{
    const ParameterSet &p = m_defaults;
    QByteArray b;
    switch (code) {
    case 0xA3: {
        b.append(char(index));
        for (int c = 0; c < 16; ++c)
            b.append(signMagnitude(p.fineTuning[index][c]));
        for (int c = 0; c < 16; ++c)
            b.append(char(p.leftTrip[index][c]));
        for (int c = 0; c < 16; ++c)
            b.append(char(p.rightTrip[index][c]));
        for (int c = 0; c < 16; ++c)
            b.append(char(p.safeProtectionValue[index][c]));
        putBits16(b, p.safeProtectionState[index]);
        putBits16(b, p.phase[index]);
        for (int c = 0; c < 16; ++c)
            b.append(char(p.channelMap[index][c]));
        break;
    }
    case 0xA7:
        b.append(char(index));
        for (int c = 0; c < 16; ++c)
            b.append(signMagnitude(p.noneValue[index][c]));
        break;
    case 0xB4:
        b.append(Ack);
        for (int out = 0; out < 2; ++out) {
            b.append(char(p.sbusHoldSwitch[out]));
            for (int g = 0; g < 3; ++g)
                putBits16(b, p.sbusHold[out][g]);
        }
        break;
    case 0xB6: {
        // The hold value is sent as a sign flag and an amount: -30 becomes 01 1E.
        const int hold = int(p.throttleData[0]);
        b.append(Ack);
        b.append(char(p.throttleIndex));
        b.append(char(p.throttleGear));
        b.append(char(hold < 0 ? 1 : 0));
        b.append(char(std::abs(hold)));
        b.append(speedCode(p.throttleData[1]));
        b.append(speedCode(p.throttleData[2]));
        break;
    }
    case 0xC0:
        for (const auto &k : p.ckeyMap)
            for (int v : k)
                b.append(char(v));
        break;
    case 0xC2:
        // Each key takes 18 bytes: six plain values, six sign flags, then the six amounts those
        // flags belong to. The 36 bytes of a 0xC3 write hold two keys.
        for (const auto &key : p.sckeyMap) {
            for (int i = 0; i < 6; ++i)
                b.append(char(key[i]));
            for (int i = 6; i < 12; ++i)
                b.append(char(key[i] < 0 ? 1 : 0));
            for (int i = 6; i < 12; ++i)
                b.append(char(std::abs(key[i])));
        }
        break;
    case 0xCA:
        // Model 3 sends 9 + 15 = 24 bytes, the others 12, the same lengths writeLength() demands
        // for 0xCB.
        if (m_model == 3) {
            // S keys and the hat first, then F1..F15.
            for (int i = 15; i < 24; ++i)
                b.append(char(p.keyGear[i]));
            for (int i = 0; i < 15; ++i)
                b.append(char(p.keyGear[i]));
        } else {
            for (int i = 0; i < 12; ++i)
                b.append(char(p.keyGear[i]));
        }
        break;
    case 0xC4: {
        const bool one = p.sbusOutput[0], two = p.sbusOutput[1];
        // Both outputs give 2, the first alone 0, the second alone 1 and neither 3, which is why
        // store() takes 0 to 3.
        b.append(char(one && two ? 2 : one ? 0 : two ? 1 : 3));
        break;
    }
    case 0xC6:
        for (int v : p.hidMap)
            b.append(char(v));
        break;
    case 0x17:
        b.append(char(p.hidOutput));
        break;
    case 0xE9:
        b.append(char(p.freeWarning));
        break;
    case 0xEB: {
        // Rounding before the split keeps a product just under 740 from becoming 7 and 39; 7.4 V
        // is sent as 7 and 40.
        const int hundredths = int(std::lround(p.lowVoltage * 100));
        b.append(char(hundredths / 100));
        b.append(char(hundredths % 100));
        break;
    }
    case 0x13:
        ByteOrder::append32(b, quint32(p.baud));
        break;
    case 0x19:
        // Inverted on the wire: a setting of 0 is sent as 1, anything else as 0.
        b.append(char(p.externalInput == 0 ? 1 : 0));
        break;
    case 0x30:
        b.append(char(p.sbusPriority));
        break;
    case 0x32:
        b.append(char(p.sbusVersion));
        break;
    case 0x34:
        b.append(char(p.sbusControlSwitch));
        for (const auto &g : p.sbusControl) {
            // Two flags share a byte, one in each half: first only 0x01, second only 0x10, both
            // 0x11.
            b.append(char((g[0] ? 0x01 : 0) | (g[1] ? 0x10 : 0)));
            b.append(char((g[2] ? 0x01 : 0) | (g[3] ? 0x10 : 0)));
        }
        break;
    case 0x36:
        b.append(char(p.modulePowerState[0]));
        b.append(char(p.modulePowerState[1]));
        break;
    case 0x38:
        b.append(char(p.modulePhysicalCtl[0]));
        b.append(char(p.modulePhysicalCtl[1]));
        break;
    case 0x15:
        b.append(char(p.TernGOutputMode));
        break;
    case 0xD1:
        b.append(char((p.TTLEnable ? 0x01 : 0) | (p.CANEnable ? 0x10 : 0)));
        break;
    case 0xD3:
        b.append(char(p.CANFrequency));
        break;
    case 0xD5: {
        const CanFrameRecord &f = p.canFrames.at(index);
        // Capped like the list in reset(), so the count agrees with the frames that are kept.
        b.append(char(qMin(p.canFrames.size(), MaxCanFrames)));
        b.append(char(index));
        put16(b, f.standardId);
        ByteOrder::append32(b, f.extendedId);
        b.append(char(f.idType));
        b.append(char(f.messageType));
        b.append(char(f.dataLength));
        break;
    }
    case 0xDB: {
        const CanFrameRecord &f = p.canFrames.at(index);
        b.append(char(index));
        b.append(char(f.configuredBytes));
        b.append(char(f.nonlinearBytes));
        // Bit j of byte k comes from bitPhase[8 * k + j]; entry 10 alone sets byte 1 to 0x04.
        for (int k = 0; k < 8; ++k) {
            int m = 0;
            for (int j = 0; j < 8; ++j)
                if (f.bitPhase[8 * k + j]) m |= 1 << j;
            b.append(char(m));
        }
        int m = 0;
        for (int k = 0; k < 8; ++k)
            if (f.bytePhase[k]) m |= 1 << k;
        b.append(char(m));
        break;
    }
    case 0xDD:
        b.append(char(index));
        for (int i = 0; i < 64; ++i)
            b.append(char(p.canFrames.at(index).bitSource[i]));
        break;
    case 0x20:
        b.append(char(index));
        for (int i = 0; i < 8; ++i)
            b.append(char(p.canFrames.at(index).byteSource[i]));
        break;
    case 0x22:
        b.append(char(index));
        for (int i = 0; i < 8; ++i)
            b.append(char(p.canFrames.at(index).byteValue[i]));
        break;
    case 0xD7:
        b.append(char(p.ttlFrameHead));
        b.append(char(p.ttlFrameEnd));
        b.append(char(p.ttlFrequency));
        b.append(char(p.ttlDataFormat));
        put16(b, quint16(p.ttlRangeMin));
        put16(b, quint16(p.ttlRangeMax));
        // Five bytes carry 40 slot flags, lowest slot in bit 0, however many slots are in use.
        for (int m = 0; m < 5; ++m) {
            int bits = 0;
            for (int j = 0; j < 8; ++j)
                if (p.ttlSlotPhase[8 * m + j]) bits |= 1 << j;
            b.append(char(bits));
        }
        b.append(char(p.ttlCheckMode));
        break;
    case 0xD9:
        for (int i = 0; i < m_accessorySlots; ++i)
            b.append(char(p.ttlSlotChannel[i]));
        break;
    case 0x24:
        // A text that is not in the list has index -1 and is sent as 0, the 50K entry.
        b.append(char(qMax(0, canBauds().indexOf(p.canBaudText))));
        break;
    default:
        break;
    }
    return b;
}

// An empty result means there is no such table or frame; answer() turns it into EE for the indexed
// reads.
QByteArray HandsetState::stored(quint8 readCode, int index) const
{
    const auto frameOf = [index](const QVector<QByteArray> &v) {
        return index >= 0 && index < v.size() ? v.at(index) : QByteArray();
    };
    switch (readCode) {
    case 0xA3:
        return index == 0 || index == 1 ? m_tuning[index] : QByteArray();
    case 0xA7:
        return index == 0 || index == 1 ? m_none[index] : QByteArray();
    case 0xD5: {
        QByteArray h = frameOf(m_canHeaders);
        // h is a copy, so the stored header keeps its own count byte; the test is needed because
        // an empty array has no first byte.
        if (!h.isEmpty())
            h[0] = char(m_canHeaders.size()); // the count is the handset's, not the writer's
        return h;
    }
    case 0xDB:
        return frameOf(m_canData);
    case 0xDD:
        return frameOf(m_canMapping);
    case 0x20:
        return frameOf(m_canValuesA);
    case 0x22:
        return frameOf(m_canValuesB);
    default:
        return m_groups.value(readCode);
    }
}

Frame HandsetState::answer(quint8 code, const QByteArray &request)
{
    const quint8 read = readCodeOf(code);
    if (read) {
        const bool ok = store(code, request);
        return {code, QByteArray(1, ok ? Ack : Failed)};
    }
    // Without an index byte the value is -1, which fails the range checks in stored() and below.
    const int index = request.isEmpty() ? -1 : quint8(request.at(0));
    switch (code) {
    case 0xA3:
    case 0xA7:
    case 0xDB:
    case 0xDD:
    case 0x20:
    case 0x22: {
        const QByteArray s = stored(code, index);
        return {code, s.isEmpty() ? QByteArray(1, Failed) : s};
    }
    case 0xD5:
        // 0A asks for the frame count; a frame index for that frame's header.
        if (index >= 0 && index < m_canHeaders.size()) return {code, stored(code, index)};
        // Frames are numbered 0 to 9 at most, so 0A can never name one. An empty request or an
        // index past the end gets the count as well, and its single byte sets it apart from an
        // 11-byte header.
        return {code, QByteArray(1, char(m_canHeaders.size()))};
    default:
        return {code, stored(code)};
    }
}

// A refused write returns before anything is changed.
bool HandsetState::store(quint8 code, const QByteArray &p)
{
    const int expected = writeLength(code);
    // Fixed lengths are at least 1, so u(0) has a byte to read below; 0xD6 passes with -1 and
    // checks its size itself.
    if (expected >= 0 && p.size() != expected) return false;
    const auto u = [&p](int i) { return int(quint8(p.at(i))); };
    switch (code) {
    case 0xA4:
    case 0xA8:
        if (u(0) > 1) return false;
        (code == 0xA4 ? m_tuning : m_none)[u(0)] = p;
        return true;
    case 0xD6: {
        // A single 0 removes all frames.
        if (p.size() == 1 && u(0) == 0) {
            m_canHeaders.clear();
            m_canData.clear();
            m_canMapping.clear();
            m_canValuesA.clear();
            m_canValuesB.clear();
            return true;
        }
        // The first byte is the new frame count, the second the frame described; a count of 0 in
        // this long form fails, as no index is below it.
        if (p.size() != 11 || u(0) > MaxCanFrames || u(1) >= u(0)) return false;
        const int n = u(0);
        // A lower count drops frames from the end, in all five lists together.
        while (m_canHeaders.size() > n) {
            m_canHeaders.removeLast();
            m_canData.removeLast();
            m_canMapping.removeLast();
            m_canValuesA.removeLast();
            m_canValuesB.removeLast();
        }
        // With two frames stored, a header for index 3 of 4 adds blank frames 2 and 3; frame 3 is
        // then replaced below and frame 2 stays blank until its own header comes. The blanks have
        // the full lengths of real writes, so reading them works at once.
        while (m_canHeaders.size() < n) {
            const int i = m_canHeaders.size();
            m_canHeaders << withIndex(n, 0) + withIndex(i, 9);
            m_canData << withIndex(i, 11);
            m_canMapping << withIndex(i, 64);
            m_canValuesA << withIndex(i, 8);
            m_canValuesB << withIndex(i, 8);
        }
        m_canHeaders[u(1)] = p;
        return true;
    }
    case 0xDC:
    case 0xDE:
    case 0x21:
    case 0x23: {
        // The frame must exist, so its 0xD6 header, or a later one that raises the count past it,
        // has to come before its data.
        if (u(0) >= m_canHeaders.size()) return false;
        QVector<QByteArray> &v = code == 0xDC   ? m_canData
                                 : code == 0xDE ? m_canMapping
                                 : code == 0x21 ? m_canValuesA
                                                : m_canValuesB;
        v[u(0)] = p;
        return true;
    }
    case 0xB7:
        // The leading byte must be 0, as in the payload encodeDefault() builds for 0xB6.
        if (u(0) != 0) return false;
        break;
    case 0xC5:
        if (u(0) > 3) return false;
        break;
    case 0x16:
        if (u(0) < 1 || u(0) > 3) return false;
        break;
    case 0x25:
        // The value is a position in canBauds(), so 0 to 7 are accepted.
        if (u(0) >= canBauds().size()) return false;
        break;
    default:
        break;
    }
    // Stored as received under the read code, so the next read returns exactly these bytes.
    m_groups.insert(readCodeOf(code), p);
    return true;
}
