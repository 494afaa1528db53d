// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

/// Payloads of the accessory output module (codes 0x15 … 0x25). Decoders
/// check the size (and the values the handset cannot mean) first and leave
/// the set untouched when they refuse a reply; every multi-byte number is
/// little-endian.
namespace AccessoryCodec {

/// At most this many CAN frames, and this many serial stream slots.
constexpr int MaxFrames = 10;
constexpr int MaxSlots = 40;

/// "50K" … "1M": the position in this list is the baud byte on the wire.
const QStringList &baudNames();
/// Position of text in baudNames(), or -1.
int baudIndex(const QString &text);
/// Stream slots the model has: one per channel name of the module file, at most 40.
int slotCount(const ParameterSet &data);

// --- Replies ----------------------------------------------------------------

/// 0x15, 1 byte: mode 1, 2 or 3.
bool decodeMode(const QByteArray &p, ParameterSet &d);
/// 0xD1, 1 byte: bit 0 serial output, bit 4 CAN output.
bool decodeOutputs(const QByteArray &p, ParameterSet &d);
/// 0xD3, 1 byte: CAN send frequency 10..200.
bool decodeCanFrequency(const QByteArray &p, ParameterSet &d);

/// 0xD5. One byte: the handset's frame count (0..10); CANFrameCnt takes it so
/// that the frame refresh asks for every frame, and records beyond it are
/// dropped (the refresh adds the missing ones). Eleven bytes: count, index and
/// the frame's header; the records are made exactly count, then record
/// [index] takes the header when it exists. *filled gets that index or -1.
bool decodeFrameHeader(const QByteArray &p, ParameterSet &d, int *filled = nullptr);
/// 0xD7, 14 bytes: the serial stream layout.
bool decodeTtlStream(const QByteArray &p, ParameterSet &d);
/// 0xD9, one byte per stream slot.
bool decodeTtlChannels(const QByteArray &p, ParameterSet &d);
/// 0xDB, 12 bytes: configured and nonlinear masks and the packed phases.
bool decodeFrameData(const QByteArray &p, ParameterSet &d);
/// 0xDD, 65 bytes: the 64 bit sources.
bool decodeFrameMapping(const QByteArray &p, ParameterSet &d);
/// 0x20, 9 bytes: the 8 byte sources (254 none).
bool decodeFrameSources(const QByteArray &p, ParameterSet &d);
/// 0x22, 9 bytes: the 8 fixed byte values (signed).
bool decodeFrameValues(const QByteArray &p, ParameterSet &d);
/// 0x24, 1 byte: the baud's position in baudNames().
bool decodeBaud(const QByteArray &p, ParameterSet &d);

// --- Writes -----------------------------------------------------------------

QByteArray encodeMode(const ParameterSet &d);
QByteArray encodeOutputs(const ParameterSet &d);
QByteArray encodeCanFrequency(const ParameterSet &d);
/// 0xD6 of frame i, 11 bytes (the count is the number of records).
QByteArray encodeFrameHeader(const ParameterSet &d, int i);
QByteArray encodeTtlStream(const ParameterSet &d);
QByteArray encodeTtlChannels(const ParameterSet &d);
QByteArray encodeFrameData(const ParameterSet &d, int i);
QByteArray encodeFrameMapping(const ParameterSet &d, int i);
QByteArray encodeFrameSources(const ParameterSet &d, int i);
QByteArray encodeFrameValues(const ParameterSet &d, int i);
/// The baud byte; a text outside the list gives 0, the list's first entry,
/// which is also what the page shows before any baud is known.
QByteArray encodeBaud(const ParameterSet &d);

/// False while the handset has reported more frames (CANFrameCnt) than
/// records were fetched: a write would tell it that it has only the fetched
/// ones and erase the others, so nothing may be written before a refresh.
bool framesFetched(const ParameterSet &d);

/// The module's write list in sending order: mode, outputs, CAN frequency,
/// the N frame headers (or the single byte 0 without frames), serial stream,
/// slot channels, N frame data, N bit sources, N byte sources, N fixed values,
/// baud: 5N + 6 items, or 7 without frames.
QList<QByteArray> writeList(const ParameterSet &d);

} // namespace AccessoryCodec
