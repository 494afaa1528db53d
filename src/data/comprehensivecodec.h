// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

/// Payloads of the comprehensive settings: HID map and mode, throttle hold,
/// idle and low-voltage alarms, baud rate, SBUS output, priority, protocol
/// version and control switch, and the handset's battery and device reports.
///
/// Values the user edits with a fixed resolution (0.01 V, 0.1 s) are encoded
/// at that resolution, so a value such as 4.35 V that double arithmetic holds
/// as 4.34999… still goes out as 04 23.
namespace ComprehensiveCodec {

constexpr int WriteCount = 11; ///< items of the page's write lists
constexpr int NoSwitch = 255;  ///< switch byte meaning "no switch"

/// The baud rates the handset offers, in the order of the page's list.
const QList<quint32> &baudRates();

/// Speed code of a time in seconds (clamped to 0 … 30): below 2 s the tenths
/// (0 … 19), from 2 s on the whole seconds plus 18 (20 … 48).
quint8 speedCode(double seconds);
/// The time a speed code stands for: up to 20 tenths of a second, above that
/// the code less 18 seconds.
double speedSeconds(quint8 code);

/// A 7-byte throttle hold payload (0xB6 reply, 0xB7 write).
struct ThrottleHold
{
    int switchByte = NoSwitch; ///< index into holdSwitchNames, 255 none
    int gear = 0;
    int value = 0; ///< hold value, -255 … 255 as received
    double recovery = 0;
    double hold = 0;
};
/// 00, switch, gear, sign, magnitude, recovery code, hold code. The value is
/// clamped to the channel scale (ChannelRange) and truncated toward zero.
QByteArray encodeThrottle(int switchByte, int gear, double value, double recovery, double hold);
/// nullopt unless 7 bytes with byte 0 equal to 0.
std::optional<ThrottleHold> decodeThrottle(const QByteArray &payload);

/// Whole volts and hundredths (0xEB reply, 0xEC write).
QByteArray encodeVoltage(double volts);
std::optional<double> decodeVoltage(const QByteArray &payload);

/// Unsigned 32-bit little-endian (0x13 reply, 0x14 write).
QByteArray encodeBaud(quint32 baud);
std::optional<quint32> decodeBaud(const QByteArray &payload);

/// 0 SBUS1 only, 1 SBUS2 only, 2 both, 3 neither.
quint8 outputCode(bool sbus1, bool sbus2);
/// The two outputs of a code; false for a code above 3.
bool decodeOutputCode(quint8 code, bool &sbus1, bool &sbus2);

/// SBUS1 priority in bits 0 … 3, SBUS2 in bits 4 … 7 (each clamped to 0 … 15).
quint8 priorityByte(int sbus1, int sbus2);

/// 0x35 payload: the switch byte, then per gear byte A (SBUS1 output in the
/// low nibble, SBUS2 output in the high one) and byte B (external SBUS1 and
/// SBUS2 input), each nibble 0 or 1.
QByteArray encodeControl(int switchByte, const int (&flags)[3][4]);
/// Stores a 7-byte 0x34 reply into sbusControlSwitch and sbusControl (a flag
/// keeps its nibble, non-zero meaning set); false and nothing stored otherwise.
bool decodeControl(const QByteArray &payload, ParameterSet &data);

/// Battery text of a 0xAD report: "7.45 V     80%"; null for another length
/// than 3 or 6.
QString batteryText(const QByteArray &report);
/// Signal text of a 6-byte 0xAD report: "-60 dbm     70%"; null otherwise.
QString signalText(const QByteArray &report);

/// The boot and application texts of a 0xFE reply: two leading bytes, the
/// boot text, CR LF, the application text (UTF-8).
struct DeviceInfo
{
    QString boot;
    QString app;
};
/// nullopt when the reply is too short or holds no CR LF.
std::optional<DeviceInfo> decodeDeviceInfo(const QByteArray &payload);

/// The eleven write payloads (C7, 18, B7, E8, EC, 14, 1A, C5, 31, 33, 35) from
/// the parameter set alone.
QList<QByteArray> writeList(const ParameterSet &data);

} // namespace ComprehensiveCodec
