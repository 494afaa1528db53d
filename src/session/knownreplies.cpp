// SPDX-License-Identifier: GPL-3.0-or-later
#include "knownreplies.h"

#include "data/accessorycodec.h"
#include "data/buttoncodec.h"
#include "data/comprehensivecodec.h"
#include "data/holdcodec.h"
#include "data/sbuscodec.h"

namespace KnownReplies {

// Turns single handset replies into values of a parameter set and relates reply codes to pages in
// both directions. accept() picks the decoding by code, either checking the payload here or
// handing it to a codec, and its result tells the caller whether the reply was taken. ofPage() is
// the table of page groups, and pageOf() searches that table backwards, so a code added to a group
// is found in reverse too. The CAN frame replies are the exception: pageOf() names them itself.
// Nothing is kept between calls; all results land in the set passed in.
bool accept(CodeID code, const QByteArray &p, ParameterSet &d)
{
    // Reads a byte as unsigned, so 0xF0 gives 240 and not -16 where char is signed. at() needs a
    // valid index, which is why the size checks come first.
    const auto u = [&p](int i) { return int(quint8(p.at(i))); };
    switch (code) {
    case TuningData:
        return SbusCodec::decodeTuning(p, d);
    case NoneValues:
        return SbusCodec::decodeNoneValues(p, d);
    case ChannelHold:
        return HoldCodec::decode(p, d);
    case ComboKeys:
        return ButtonCodec::decodeComboKeys(p, d.ckeyMap);
    case SuperComboKeys:
        return ButtonCodec::decodeSuperComboKeys(p, d.sckeyMap);
    case KeyProperties:
        // Only a result above zero counts as accepted. The decoding takes the set's model index,
        // so that has to be right before this reply arrives.
        return ButtonCodec::decodeKeyProperties(p, d.modelIndex, d.keyGear) > 0;
    case HidMapping:
        // Checked before the loop, so a short payload cannot leave the map half overwritten.
        if (p.size() != 8) return false;
        for (int i = 0; i < 8; ++i)
            d.hidMap[i] = u(i);
        return true;
    case HidOutputState:
        if (p.size() != 1) return false;
        d.hidOutput = u(0);
        return true;
    case ThrottleHold: {
        const auto t = ComprehensiveCodec::decodeThrottle(p);
        if (!t) return false;
        d.throttleIndex = t->switchByte;
        // Without a switch only the index changes; gear, value, recovery and hold keep what the
        // set had before.
        if (t->switchByte != ComprehensiveCodec::NoSwitch) {
            d.throttleGear = t->gear;
            d.throttleData[0] = t->value;
            d.throttleData[1] = t->recovery;
            d.throttleData[2] = t->hold;
        }
        return true;
    }
    case IdleAlarm:
        if (p.size() != 1) return false;
        d.freeWarning = u(0);
        return true;
    case LowVoltageAlarm: {
        const auto volts = ComprehensiveCodec::decodeVoltage(p);
        if (!volts) return false;
        d.lowVoltage = *volts;
        return true;
    }
    case BaudRate: {
        const auto baud = ComprehensiveCodec::decodeBaud(p);
        if (!baud) return false;
        d.baud = int(*baud);
        return true;
    }
    case SbusOutputState: {
        bool one = false, two = false;
        // The size test must stay first: it stops u(0) from reading an empty payload. Decoding
        // into locals leaves both outputs untouched when the code is refused.
        if (p.size() != 1 || !ComprehensiveCodec::decodeOutputCode(quint8(u(0)), one, two))
            return false;
        d.sbusOutput[0] = one ? 1 : 0;
        d.sbusOutput[1] = two ? 1 : 0;
        return true;
    }
    case ExternalSbusInput:
        if (p.size() != 1) return false;
        // Stored inverted: a 0 byte becomes 1, and any other byte becomes 0.
        d.externalInput = u(0) == 0 ? 1 : 0;
        return true;
    case SbusPriority:
        if (p.size() != 1) return false;
        d.sbusPriority = quint8(u(0));
        return true;
    case SbusVersion:
        if (p.size() != 1) return false;
        // Keeps only the upper four bits, so 0x2F is stored as 0x20.
        d.sbusVersion = quint8(u(0) & 0xF0);
        return true;
    case SbusControl:
        return ComprehensiveCodec::decodeControl(p, d);
    case ModulePowerState:
        if (p.size() != 2) return false;
        d.modulePowerState[0] = u(0);
        d.modulePowerState[1] = u(1);
        return true;
    case ModulePhysicalControl:
        if (p.size() != 2) return false;
        d.modulePhysicalCtl[0] = u(0);
        d.modulePhysicalCtl[1] = u(1);
        return true;
    case AccessoryMode:
        return AccessoryCodec::decodeMode(p, d);
    case AccessoryOutputs:
        return AccessoryCodec::decodeOutputs(p, d);
    case CanFrequency:
        return AccessoryCodec::decodeCanFrequency(p, d);
    case CanFrameHeader:
        return AccessoryCodec::decodeFrameHeader(p, d);
    case TtlStream:
        return AccessoryCodec::decodeTtlStream(p, d);
    case TtlChannels:
        return AccessoryCodec::decodeTtlChannels(p, d);
    case CanFrameData:
        return AccessoryCodec::decodeFrameData(p, d);
    case CanFrameMapping:
        return AccessoryCodec::decodeFrameMapping(p, d);
    case CanFrameValuesA:
        return AccessoryCodec::decodeFrameSources(p, d);
    case CanFrameValuesB:
        return AccessoryCodec::decodeFrameValues(p, d);
    case CanBaud:
        return AccessoryCodec::decodeBaud(p, d);
    default:
        return false;
    }
}

QList<CodeID> ofPage(PageId page)
{
    switch (page) {
    case PageId::Sbus1:
    case PageId::Sbus2:
        return {TuningData, NoneValues};
    case PageId::Hold:
        return {ChannelHold};
    case PageId::Button:
        return {ComboKeys, SuperComboKeys, KeyProperties};
    case PageId::Comprehensive:
        return {HidMapping,      HidOutputState, ThrottleHold,    IdleAlarm,
                LowVoltageAlarm, BaudRate,       SbusOutputState, ExternalSbusInput,
                SbusPriority,    SbusVersion,    SbusControl};
    case PageId::RadioModule:
        return {ModulePowerState, ModulePhysicalControl};
    case PageId::Accessory:
        return {AccessoryMode, AccessoryOutputs, CanFrequency, TtlStream, TtlChannels, CanBaud};
    }
    return {};
}

std::optional<PageId> pageOf(CodeID code)
{
    for (PageId page : allPages) {
        // Both SBUS pages list the same codes, so without this skip the answer would depend on the
        // order of allPages.
        if (page == PageId::Sbus2) continue; // the SBUS replies are SBUS1's group
        if (ofPage(page).contains(code)) return page;
    }
    // These codes are in no group of ofPage(), so the loop cannot find them; a further code of
    // this kind has to be added here.
    if (code == CanFrameHeader || code == CanFrameData || code == CanFrameMapping ||
        code == CanFrameValuesA || code == CanFrameValuesB)
        return PageId::Accessory;
    return std::nullopt;
}

} // namespace KnownReplies
