// SPDX-License-Identifier: GPL-3.0-or-later
#include "messagetable.h"

#include <array>

namespace MessageTable {
namespace {

// Keeps one row for each of the 256 possible codes, so a quint8 indexes the table without a range
// check. The table is built on the first lookup and only read after that; entry(), isKnown() and
// errorText() all look at the same row. A code that is given no row of its own keeps the default
// kind Unknown, which is what makes isKnown() false for it. requestBuilder() is separate: a switch
// that does not consult the table, so a new message may need a change in both places.
struct Row
{
    Entry entry;
    const char *error = nullptr; // UTF-8; nullptr: "code_XX错误"
};

using Table = std::array<Row, 256>;

Table buildTable()
{
    // The braces matter: they run the default member initialisers, so untouched rows start as
    // Unknown with no error text.
    Table t{};
    auto delivered = [&t](quint8 code, CodeID id, const char *error = nullptr) {
        t[code] = {{Kind::Delivered, id}, error};
    };
    // DeviceInfo only fills the id here, as it does in the Consumed and later rows; for these
    // kinds the id carries no meaning, so callers must look at the kind first.
    auto acked = [&t](quint8 code, const char *error) {
        t[code] = {{Kind::Acknowledged, DeviceInfo}, error};
    };

    delivered(0xFE, DeviceInfo, "读取调参数据失败");
    delivered(0xA3, TuningData, "读取调参数据失败");
    delivered(0xAD, BatteryLevel, "读取电池电量错误");
    delivered(0xC0, ComboKeys, "读取组合键及单步增量错误");
    delivered(0xC2, SuperComboKeys, "读取超级组合键错误");
    delivered(0xC4, SbusOutputState, "读取SBUS输出状态错误");
    delivered(0xC6, HidMapping, "读取HID映射值错误");
    delivered(0xCA, KeyProperties, "读取按键属性错误");
    delivered(0xA7, NoneValues, "读取调参数据None错误");
    delivered(0xB4, ChannelHold, "通道保持读取错误");
    delivered(0xB6, ThrottleHold, "油门保持读取错误");
    delivered(0xE9, IdleAlarm, "空闲报警读取失败");
    delivered(0xEB, LowVoltageAlarm, "读取低压报警电压错误");
    delivered(0xEE, ChargeControl, "对外充电控制指令读取错误");
    delivered(0x13, BaudRate, "读取波特率错误");
    delivered(0x15, AccessoryMode);
    delivered(0x16, AccessoryModeAck);
    delivered(0x17, HidOutputState, "读取HID输出状态错误");
    delivered(0x19, ExternalSbusInput, "读取外部sbus输入状态错误");
    // The position in the list decides the code, counted up from 0xD1: index 3, CanFrequencyAck,
    // lands on 0xD4, and the last, index 13, on 0xDE. Inserting or reordering an id shifts every
    // code after it. No text is given, so errorText() makes one from the code.
    const CodeID accessory[] = {
        AccessoryOutputs,  AccessoryOutputsAck, CanFrequency,    CanFrequencyAck,   CanFrameHeader,
        CanFrameHeaderAck, TtlStream,           TtlStreamAck,    TtlChannels,       TtlChannelsAck,
        CanFrameData,      CanFrameDataAck,     CanFrameMapping, CanFrameMappingAck};
    for (int i = 0; i < 14; ++i)
        delivered(quint8(0xD1 + i), accessory[i]);
    // Covers 0x20 to 0x25 by position. The run stops before 0x26, which has a kind of its own and
    // is set further down.
    const CodeID canValues[] = {CanFrameValuesA, CanFrameValuesAAck,
                                CanFrameValuesB, CanFrameValuesBAck,
                                CanBaud,         CanBaudAck};
    for (int i = 0; i < 6; ++i)
        delivered(quint8(0x20 + i), canValues[i]);
    delivered(0x27, Code27);
    // Covers 0x30 to 0x39 by position, each read code followed by its acknowledgement: SbusControl
    // is index 4, so 0x34, and SbusControlAck 0x35.
    const CodeID sbusAndModule[] = {
        SbusPriority,          SbusPriorityAck,         SbusVersion,      SbusVersionAck,
        SbusControl,           SbusControlAck,          ModulePowerState, ModulePowerStateAck,
        ModulePhysicalControl, ModulePhysicalControlAck};
    for (int i = 0; i < 10; ++i)
        delivered(quint8(0x30 + i), sbusAndModule[i]);

    t[0xA5] = {{Kind::ChannelData, ChannelData}, nullptr};
    t[0xE6] = {{Kind::CalibrationStart, CalibrationStart}, "请求通道校准失败"};
    t[0xE7] = {{Kind::CalibrationFinish, CalibrationFinish}, "请求完成校准失败"};
    t[0x11] = {{Kind::ModuleReset, GroundModuleReset}, nullptr};
    t[0x12] = {{Kind::ModuleReset, AirModuleReset}, nullptr};

    acked(0xA4, "写入调参数据失败");
    acked(0xA8, "写入调参数据None错误");
    acked(0xB5, "通道保持写入错误");
    acked(0xB7, "油门保持写入错误");
    acked(0xC1, "写入组合键及单步增量错误");
    acked(0xC3, "写入超级组合键错误");
    acked(0xC5, "写入SBUS输出状态错误");
    acked(0xC7, "写入HID映射值错误");
    acked(0xCB, "写入按键属性错误");
    acked(0xE4, "停止通道数据上传失败");
    acked(0xE5, "开始通道数据上传失败");
    acked(0xE8, "空闲报警写入失败");
    acked(0xEA, "恢复出厂设置错误");
    acked(0xEC, "低压报警电压写入错误");
    acked(0xED, "对外充电控制指令写入错误");
    acked(0x14, "写入波特率错误");
    acked(0x18, "写入HID输出状态错误");
    acked(0x1A, "写入外部sbus输入状态错误");

    t[0xC8] = {{Kind::Consumed, DeviceInfo}, nullptr};
    t[0xC9] = {{Kind::Consumed, DeviceInfo}, nullptr};
    t[0xDF] = {{Kind::ModuleVariant, DeviceInfo}, nullptr};
    t[0xFF] = {{Kind::ModelId, DeviceInfo}, nullptr};
    // Needs its text spelled out, because errorText() generates one only for the Delivered kind.
    t[0x26] = {{Kind::CanReceive, DeviceInfo}, "code_26 错误"};
    return t;
}

const Table &table()
{
    // A function-local static is initialised exactly once, on first use, even when several threads
    // call at the same time.
    static const Table t = buildTable();
    return t;
}

} // namespace

Entry entry(quint8 code)
{
    return table()[code].entry;
}

bool isKnown(quint8 code)
{
    return table()[code].entry.kind != Kind::Unknown;
}

QString errorText(quint8 code)
{
    const Row &r = table()[code];
    if (r.entry.kind == Kind::Unknown) return QString();
    if (r.error) return QString::fromUtf8(r.error);
    // A Delivered row without its own text gets one from its code in two upper-case hex digits:
    // 0xD4 gives "code_D4错误". Other kinds without a text, such as the module resets, fall through
    // to an empty string.
    if (r.entry.kind == Kind::Delivered)
        return QStringLiteral("code_") +
               QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0')) +
               QStringLiteral("错误");
    return QString();
}

// Describes the frame to send, not the reply: 0xA3 takes one byte as a request, though its reply
// is an ordinary Delivered row. Codes that are not listed, unknown ones included, end up as
// Variable, so a new request with a fixed size has to be added to a case.
Builder requestBuilder(quint8 code)
{
    switch (code) {
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x15:
    case 0x17:
    case 0x19:
    case 0x24:
    case 0x30:
    case 0x32:
    case 0x34:
    case 0x36:
    case 0x38:
    case 0xC0:
    case 0xC2:
    case 0xC4:
    case 0xC6:
    case 0xCA:
    case 0xD1:
    case 0xD3:
    case 0xD7:
    case 0xD9:
    case 0xDF:
    case 0xE4:
    case 0xE6:
    case 0xE7:
    case 0xE9:
    case 0xEA:
    case 0xEB:
    case 0xFE:
    case 0xFF:
        return Builder::Empty;
    case 0x16:
    case 0x18:
    case 0x20:
    case 0x22:
    case 0x25:
    case 0x31:
    case 0x33:
    case 0xA3:
    case 0xA7:
    case 0xAD:
    case 0xB4:
    case 0xB6:
    case 0xC5:
    case 0xD2:
    case 0xD4:
    case 0xD5:
    case 0xDB:
    case 0xDD:
        return Builder::OneByte;
    case 0xE5:
        return Builder::TwoBytes;
    case 0x35:
        return Builder::FixedSeven;
    default:
        return Builder::Variable;
    }
}

} // namespace MessageTable
