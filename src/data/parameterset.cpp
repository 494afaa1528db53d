// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameterset.h"

#include <cstring>

bool CanFrameRecord::operator==(const CanFrameRecord &o) const
{
    return index == o.index && standardId == o.standardId && extendedId == o.extendedId
           && idType == o.idType && messageType == o.messageType && dataLength == o.dataLength
           && configuredBytes == o.configuredBytes && nonlinearBytes == o.nonlinearBytes
           && std::memcmp(bitPhase, o.bitPhase, sizeof bitPhase) == 0
           && std::memcmp(bitSource, o.bitSource, sizeof bitSource) == 0
           && std::memcmp(bytePhase, o.bytePhase, sizeof bytePhase) == 0
           && std::memcmp(byteSource, o.byteSource, sizeof byteSource) == 0
           && std::memcmp(byteValue, o.byteValue, sizeof byteValue) == 0;
}

void ParameterSet::resizeCanFrames(int n)
{
    n = qBound(0, n, 10);
    while (canFrames.size() > n)
        canFrames.removeLast();
    while (canFrames.size() < n) {
        CanFrameRecord r;
        r.index = quint8(canFrames.size());
        canFrames.append(r);
    }
    CANFrameCnt = quint8(canFrames.size());
}
