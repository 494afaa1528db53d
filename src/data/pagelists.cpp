// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagelists.h"

#include "data/accessorycodec.h"
#include "data/buttoncodec.h"
#include "data/comprehensivecodec.h"
#include "data/holdcodec.h"
#include "data/parameterfile.h"
#include "data/sbuscodec.h"

#include <algorithm>
#include <iterator>

namespace {
// Keeps the low eight bits of each int, first element first: {258, -1} becomes 02 FF.
// Describer::radioModule in parametercompare.cpp starts from the same low bytes, so a change of
// this form has to be made in both places.
QByteArray lowBytes(const int (&pair)[2])
{
    QByteArray b;
    b.append(char(pair[0] & 0xFF));
    b.append(char(pair[1] & 0xFF));
    return b;
}

// Both arrays are taken by reference, so N is deduced from each of them and a field whose size
// differs between source and target does not compile. The overloads below are for nested arrays,
// whose rows cannot be assigned whole; overload resolution picks the one with the most matching
// dimensions.
template <typename T, size_t N> void copyArray(const T (&from)[N], T (&to)[N])
{
    std::copy(std::begin(from), std::end(from), std::begin(to));
}
template <typename T, size_t N, size_t M> void copyArray(const T (&from)[N][M], T (&to)[N][M])
{
    for (size_t i = 0; i < N; ++i)
        copyArray(from[i], to[i]);
}
// The loop calls the two-dimensional overload, which has to stay declared above this one: for
// built-in element types a later overload would not be found.
template <typename T, size_t N, size_t M, size_t K>
void copyArray(const T (&from)[N][M][K], T (&to)[N][M][K])
{
    for (size_t i = 0; i < N; ++i)
        copyArray(from[i], to[i]);
}
} // namespace

namespace PageLists {

// The order of the four SBUS payloads is a contract with pageWriteList, which cuts the list in the
// middle: entries 0 and 1 belong to output 0, entries 2 and 3 to output 1. Both SBUS pages return
// the same list, so asking for each of them yields every payload twice.
QList<QByteArray> fullWriteList(PageId page, const ParameterSet &set)
{
    switch (page) {
    case PageId::Sbus1:
    case PageId::Sbus2:
        return {SbusCodec::encodeTuning(set, 0), SbusCodec::encodeNoneValues(set, 0),
                SbusCodec::encodeTuning(set, 1), SbusCodec::encodeNoneValues(set, 1)};
    case PageId::Hold:
        return {HoldCodec::encode(set)};
    case PageId::Button:
        return ButtonCodec::encodeAll(set);
    case PageId::Comprehensive:
        return ComprehensiveCodec::writeList(set);
    case PageId::RadioModule:
        // No codec is involved here: the power state goes first and the physical control second,
        // two bytes each.
        return {lowBytes(set.modulePowerState), lowBytes(set.modulePhysicalCtl)};
    case PageId::Accessory:
        return AccessoryCodec::writeList(set);
    }
    // Reached only by a value outside the enumerators, since each enumerator returns above. Having
    // no default label lets the compiler warn when a page is added.
    return {};
}

QList<QByteArray> pageWriteList(PageId page, const ParameterSet &set)
{
    const QList<QByteArray> all = fullWriteList(page, set);
    if (page == PageId::Sbus1) return all.mid(0, 2);
    if (page == PageId::Sbus2) return all.mid(2, 2);
    return all;
}

QString fileSection(PageId page, const ParameterSet &set)
{
    switch (page) {
    case PageId::Sbus1:
    case PageId::Sbus2:
        return ParameterFile::sbusSection(set);
    case PageId::Hold:
        return ParameterFile::holdSection(set);
    case PageId::Button:
        return ParameterFile::buttonSection(set);
    case PageId::Comprehensive:
        return ParameterFile::comprehensiveSection(set);
    case PageId::RadioModule:
        return ParameterFile::radioModuleSection(set);
    case PageId::Accessory:
        return ParameterFile::accessorySection(set);
    }
    return QString();
}

// Whatever the page's case does not name stays as it is in the target. That includes the name
// lists, so a copied index is afterwards looked up in the target's own lists.
void copyFields(PageId page, const ParameterSet &from, ParameterSet &to)
{
    switch (page) {
    case PageId::Sbus1:
    case PageId::Sbus2: {
        const int output = page == PageId::Sbus1 ? 0 : 1;
        // sbusRow(row)[output] is itself an array, so each step copies one row's values for this
        // output and leaves the other output's alone.
        for (int row = 0; row < ParameterSet::SbusRowCount; ++row)
            copyArray(from.sbusRow(row)[output], to.sbusRow(row)[output]);
        return;
    }
    case PageId::Hold:
        copyArray(from.sbusHoldSwitch, to.sbusHoldSwitch);
        copyArray(from.sbusHold, to.sbusHold);
        return;
    case PageId::Button:
        copyArray(from.ckeyMap, to.ckeyMap);
        copyArray(from.sckeyMap, to.sckeyMap);
        copyArray(from.keyGear, to.keyGear);
        return;
    case PageId::Comprehensive:
        to.lowVoltage = from.lowVoltage;
        copyArray(from.hidMap, to.hidMap);
        to.throttleIndex = from.throttleIndex;
        to.hidOutput = from.hidOutput;
        to.throttleGear = from.throttleGear;
        copyArray(from.throttleData, to.throttleData);
        to.freeWarning = from.freeWarning;
        to.baud = from.baud;
        copyArray(from.sbusOutput, to.sbusOutput);
        to.externalInput = from.externalInput;
        to.sbusVersion = from.sbusVersion;
        to.sbusPriority = from.sbusPriority;
        to.sbusControlSwitch = from.sbusControlSwitch;
        copyArray(from.sbusControl, to.sbusControl);
        return;
    case PageId::RadioModule:
        copyArray(from.modulePowerState, to.modulePowerState);
        copyArray(from.modulePhysicalCtl, to.modulePhysicalCtl);
        return;
    case PageId::Accessory:
        to.TernGOutputMode = from.TernGOutputMode;
        to.CANEnable = from.CANEnable;
        to.TTLEnable = from.TTLEnable;
        to.CANFrequency = from.CANFrequency;
        to.CANFrameCnt = from.CANFrameCnt;
        to.canBaudText = from.canBaudText;
        // Replaces the whole container, so frames the target had beyond the source's number go
        // away. CANFrameCnt is a separate field, copied above, so count and frames come from the
        // same set.
        to.canFrames = from.canFrames;
        to.ttlFrameHead = from.ttlFrameHead;
        to.ttlFrameEnd = from.ttlFrameEnd;
        to.ttlFrequency = from.ttlFrequency;
        to.ttlDataFormat = from.ttlDataFormat;
        to.ttlRangeMin = from.ttlRangeMin;
        to.ttlRangeMax = from.ttlRangeMax;
        copyArray(from.ttlSlotPhase, to.ttlSlotPhase);
        copyArray(from.ttlSlotChannel, to.ttlSlotChannel);
        to.ttlCheckMode = from.ttlCheckMode;
        return;
    }
}

} // namespace PageLists
