// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "codeid.h"

#include <QString>

/// The message codes the tool accepts from the handset, how each is
/// dispatched, and the text logged when the handset reports a failure.
namespace MessageTable {

enum class Kind
{
    Unknown,     ///< not a message of the table: the parser skips it
    Delivered,   ///< emitted with its CodeID unless the payload starts with EE
    ChannelData, ///< 0xA5: delivered without its first byte, no error test
    CalibrationStart,
    CalibrationFinish,
    ModuleReset,   ///< 0x11, 0x12: delivered only as a single byte
    Acknowledged,  ///< write/command acks: only an EE is acted on (logged)
    Consumed,      ///< 0xC8, 0xC9
    ModuleVariant, ///< 0xDF
    ModelId,       ///< 0xFF
    CanReceive,    ///< 0x26
};

struct Entry
{
    Kind kind = Kind::Unknown;
    CodeID id = DeviceInfo; ///< meaningful for Delivered, ChannelData, calibration and resets
};

/// The entry of a code.
Entry entry(quint8 code);
/// Whether the parser accepts frames with this code.
bool isKnown(quint8 code);
/// The text logged for an error reply (payload byte 0 = EE) to code; empty if none.
QString errorText(quint8 code);

/// How a request's frame is built (see FrameBuilder).
enum class Builder
{
    Empty,
    OneByte,
    TwoBytes,
    Variable,
    FixedSeven
};

/// The builder of a request code; Variable for codes the tool never sends.
Builder requestBuilder(quint8 code);

/// Codes of the requests the tool sends.
namespace Code {
enum : quint8
{
    GroundModuleReset = 0x11,
    AirModuleReset = 0x12,
    ReadBaud = 0x13,
    WriteBaud = 0x14,
    ReadAccessoryMode = 0x15,
    WriteAccessoryMode = 0x16,
    ReadHidOutput = 0x17,
    WriteHidOutput = 0x18,
    ReadExternalInput = 0x19,
    WriteExternalInput = 0x1A,
    ReadCanValuesA = 0x20,
    WriteCanValuesA = 0x21,
    ReadCanValuesB = 0x22,
    WriteCanValuesB = 0x23,
    ReadCanBaud = 0x24,
    WriteCanBaud = 0x25,
    CanReceive = 0x26,
    ReadSbusPriority = 0x30,
    WriteSbusPriority = 0x31,
    ReadSbusVersion = 0x32,
    WriteSbusVersion = 0x33,
    ReadSbusControl = 0x34,
    WriteSbusControl = 0x35,
    ReadModulePower = 0x36,
    WriteModulePower = 0x37,
    ReadModulePhysical = 0x38,
    WriteModulePhysical = 0x39,
    ReadTuning = 0xA3,
    WriteTuning = 0xA4,
    ChannelData = 0xA5,
    ReadNone = 0xA7,
    WriteNone = 0xA8,
    BatteryReports = 0xAD,
    ReadChannelHold = 0xB4,
    WriteChannelHold = 0xB5,
    ReadThrottleHold = 0xB6,
    WriteThrottleHold = 0xB7,
    ReadComboKeys = 0xC0,
    WriteComboKeys = 0xC1,
    ReadSuperComboKeys = 0xC2,
    WriteSuperComboKeys = 0xC3,
    ReadSbusOutput = 0xC4,
    WriteSbusOutput = 0xC5,
    ReadHidMap = 0xC6,
    WriteHidMap = 0xC7,
    ReadKeyProperties = 0xCA,
    WriteKeyProperties = 0xCB,
    ReadAccessoryOutputs = 0xD1,
    WriteAccessoryOutputs = 0xD2,
    ReadCanFrequency = 0xD3,
    WriteCanFrequency = 0xD4,
    ReadCanFrameHeader = 0xD5,
    WriteCanFrameHeader = 0xD6,
    ReadTtlStream = 0xD7,
    WriteTtlStream = 0xD8,
    ReadTtlChannels = 0xD9,
    WriteTtlChannels = 0xDA,
    ReadCanFrameData = 0xDB,
    WriteCanFrameData = 0xDC,
    ReadCanFrameMapping = 0xDD,
    WriteCanFrameMapping = 0xDE,
    ModuleVariant = 0xDF,
    StopChannelData = 0xE4,
    StartChannelData = 0xE5,
    StartCalibration = 0xE6,
    FinishCalibration = 0xE7,
    WriteIdleAlarm = 0xE8,
    ReadIdleAlarm = 0xE9,
    FactoryReset = 0xEA,
    ReadLowVoltage = 0xEB,
    WriteLowVoltage = 0xEC,
    DeviceInfo = 0xFE,
    ModelId = 0xFF,
};
} // namespace Code

} // namespace MessageTable
