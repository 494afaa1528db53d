// SPDX-License-Identifier: GPL-3.0-or-later
#include "buttoncodec.h"

// Converts the button settings between the int arrays of the parameter set and the byte payloads.
// The encoders keep the low byte of each value; encodeAll() runs all three on one parameter set.
// The decoders test the payload length before they store, so a refused reply leaves the arrays
// alone. keyPropertyCombo() serves encoding and Maple decoding alike, which keeps the two
// directions inverse.
int ButtonCodec::keyPropertySize(int modelIndex)
{
    return modelIndex == MapleModel ? 24 : 12;
}

int ButtonCodec::keyPropertyCombo(int modelIndex, int position)
{
    if (modelIndex != MapleModel) return position;
    // Positions 0..8 give combos 15..23 and positions 9..23 give 0..14, so each of the 24 combos
    // is met exactly once.
    return position < 9 ? position + 15 : position - 9;
}

QByteArray ButtonCodec::encodeComboKeys(const int (&ckeyMap)[5][3])
{
    QByteArray out;
    out.reserve(ComboKeysSize);
    for (const auto &key : ckeyMap)
        for (int v : key)
            out.append(char(quint8(v)));
    return out;
}

QByteArray ButtonCodec::encodeSuperComboKeys(const int (&sckeyMap)[2][12])
{
    QByteArray out;
    out.reserve(SuperComboKeysSize);
    for (const auto &key : sckeyMap) {
        for (int i = 0; i < 6; ++i)
            out.append(char(quint8(key[i])));
        // A stored -5 goes out as sign 1 here and as magnitude 5 in the next loop.
        for (int i = 6; i < 12; ++i)
            out.append(char(key[i] < 0 ? 1 : 0));
        // Unsigned negation: a value from an edited file may be any int.
        for (int i = 6; i < 12; ++i)
            out.append(char(quint8(key[i] < 0 ? 0u - unsigned(key[i]) : unsigned(key[i]))));
    }
    return out;
}

QByteArray ButtonCodec::encodeKeyProperties(const int (&keyGear)[24], int modelIndex)
{
    // With a size of 12, entries 12..23 of keyGear are not sent.
    const int size = keyPropertySize(modelIndex);
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char(quint8(keyGear[keyPropertyCombo(modelIndex, i)]));
    return out;
}

QList<QByteArray> ButtonCodec::encodeAll(const ParameterSet &data)
{
    return {encodeComboKeys(data.ckeyMap), encodeSuperComboKeys(data.sckeyMap),
            encodeKeyProperties(data.keyGear, data.modelIndex)};
}

bool ButtonCodec::decodeComboKeys(const QByteArray &payload, int (&ckeyMap)[5][3])
{
    if (payload.size() != ComboKeysSize) return false;
    // Byte 7, for example, lands in key 2, field 1.
    for (int i = 0; i < ComboKeysSize; ++i)
        ckeyMap[i / 3][i % 3] = quint8(payload.at(i));
    return true;
}

bool ButtonCodec::decodeSuperComboKeys(const QByteArray &payload, int (&sckeyMap)[2][12])
{
    if (payload.size() != SuperComboKeysSize) return false;
    const auto u = [&payload](int i) { return int(quint8(payload.at(i))); };
    for (int k = 0; k < 2; ++k) {
        // Each key takes 18 bytes: buttons at 0..5, signs at 6..11, magnitudes at 12..17, so the
        // second key starts at 18.
        const int base = 18 * k;
        for (int slot = 0; slot < 6; ++slot) {
            sckeyMap[k][slot] = u(base + slot);
            const int magnitude = u(base + 12 + slot);
            // Any non-zero sign byte makes the value negative, not just 1.
            sckeyMap[k][6 + slot] = u(base + 6 + slot) != 0 ? -magnitude : magnitude;
        }
    }
    return true;
}

int ButtonCodec::decodeKeyProperties(const QByteArray &payload, int modelIndex, int (&keyGear)[24])
{
    if (modelIndex == MapleModel) {
        // The Maple's bytes come in another order than the combos: a reply of
        // any other length cannot be placed, and reading it as zeros would
        // reset every property on the next write.
        if (payload.size() != keyPropertySize(modelIndex)) return 0;
        for (int i = 0; i < KeyPropertyCount; ++i)
            keyGear[keyPropertyCombo(modelIndex, i)] = quint8(payload.at(i));
        return KeyPropertyCount;
    }
    // A 12-byte reply sets combos 0..11 and leaves the others as they were.
    const int n = qMin(int(payload.size()), int(KeyPropertyCount));
    for (int i = 0; i < n; ++i)
        keyGear[i] = quint8(payload.at(i));
    return n;
}
