// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameterset.h"

#include <cstring>

// Compares CAN frame records, keeps the frame list at a bounded length, and lets callers reach the
// SBUS tables by row number. Records are compared field by field, because a memcmp over the whole
// struct would also read padding bytes. The names in sbusRowNames and the tables in sbusRow() are
// matched by position alone, so a change to one order needs the same change in the other.
bool CanFrameRecord::operator==(const CanFrameRecord &o) const
{
    return index == o.index && standardId == o.standardId && extendedId == o.extendedId &&
           idType == o.idType && messageType == o.messageType && dataLength == o.dataLength &&
           configuredBytes == o.configuredBytes && nonlinearBytes == o.nonlinearBytes &&
           std::memcmp(bitPhase, o.bitPhase, sizeof bitPhase) == 0 &&
           std::memcmp(bitSource, o.bitSource, sizeof bitSource) == 0 &&
           std::memcmp(bytePhase, o.bytePhase, sizeof bytePhase) == 0 &&
           std::memcmp(byteSource, o.byteSource, sizeof byteSource) == 0 &&
           std::memcmp(byteValue, o.byteValue, sizeof byteValue) == 0;
}

void ParameterSet::resizeCanFrames(int n)
{
    // Out-of-range counts are clamped, not refused: 12 gives ten records, -3 gives none.
    n = qBound(0, n, 10);
    while (canFrames.size() > n)
        canFrames.removeLast();
    while (canFrames.size() < n) {
        CanFrameRecord r;
        // The size before the append is the new position: growing from 2 to 4 records numbers them
        // 2 and 3.
        r.index = quint8(canFrames.size());
        canFrames.append(r);
    }
    CANFrameCnt = quint8(canFrames.size());
}

const char *const ParameterSet::sbusRowNames[SbusRowCount] = {"phase",
                                                              "fineTuning",
                                                              "leftTrip",
                                                              "rightTrip",
                                                              "safeProtectionState",
                                                              "safeProtectionValue",
                                                              "channelMap",
                                                              "noneValue"};

int (&ParameterSet::sbusRow(int row))[2][16]
{
    int(*const rows[SbusRowCount])[2][16] = {
        &phase,      &fineTuning, &leftTrip, &rightTrip, &safeProtectionState, &safeProtectionValue,
        &channelMap, &noneValue};
    // Clamping keeps the reference valid for a bad row: -1 yields phase, 8 yields noneValue.
    return *rows[qBound(0, row, SbusRowCount - 1)];
}

const int (&ParameterSet::sbusRow(int row) const)[2][16]
{
    // Shares the one table list; the result is const again, and the shared function writes
    // nothing.
    return const_cast<ParameterSet *>(this)->sbusRow(row);
}
