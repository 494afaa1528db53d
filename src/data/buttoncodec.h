// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"

#include <QByteArray>
#include <QList>

/// Payloads of the button settings: 0xC0 (reply) / 0xC1 (write) the five
/// combination keys, 0xC2 / 0xC3 the two super combination keys, 0xCA / 0xCB
/// the key properties. Button values index `keyMapNames`; 255 is no button.
namespace ButtonCodec {

constexpr int ComboKeysSize = 15;
constexpr int SuperComboKeysSize = 36;
/// Key property combos on the page and values in the file, on every model.
constexpr int KeyPropertyCount = 24;
constexpr int NoButton = 255;
/// The model whose key properties cover F1..F15, S1..S4 and the hat.
constexpr int MapleModel = 3;

/// Bytes of the key property payload: 24 on the Maple, 12 elsewhere.
int keyPropertySize(int modelIndex);
/// The key property combo (0 = the first, F1) that byte `position` of the
/// payload stands for. The Maple sends S1..S4 and the hat (combos 15..23)
/// before F1..F15; the other models F1..F12 in order.
int keyPropertyCombo(int modelIndex, int position);

/// Per combination key: increase button, decrease button, step (low bytes).
QByteArray encodeComboKeys(const int (&ckeyMap)[5][3]);
/// Per super combination key: six buttons, six signs (1 = negative), six magnitudes.
QByteArray encodeSuperComboKeys(const int (&sckeyMap)[2][12]);
/// The key properties in the model's payload order.
QByteArray encodeKeyProperties(const int (&keyGear)[24], int modelIndex);
/// The 0xC1, 0xC3 and 0xCB payloads from the parameter set alone.
QList<QByteArray> encodeAll(const ParameterSet &data);

/// A 0xC0 reply as bytes 0..255; false (nothing stored) unless 15 bytes.
bool decodeComboKeys(const QByteArray &payload, int (&ckeyMap)[5][3]);
/// A 0xC2 reply with signed output values; false (nothing stored) unless 36 bytes.
bool decodeSuperComboKeys(const QByteArray &payload, int (&sckeyMap)[2][12]);
/// A 0xCA reply into the combos it covers; returns how many combos were set.
/// On the Maple all 24 are set from a 24-byte reply and a reply of another
/// length sets nothing; on the other models the first min(size, 24), so an
/// empty reply sets nothing.
int decodeKeyProperties(const QByteArray &payload, int modelIndex, int (&keyGear)[24]);

} // namespace ButtonCodec
