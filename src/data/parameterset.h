// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

/// One CAN frame of the accessory output module, as edited on the accessory
/// page and carried by the `CANFrame` element of a parameter file.
struct CanFrameRecord
{
    quint8 index = 0;
    quint16 standardId = 0;
    quint32 extendedId = 0;
    quint8 idType = 0;      ///< 0 standard, 4 extended
    quint8 messageType = 0; ///< 0 data frame, 2 remote frame
    quint8 dataLength = 0;  ///< configured data bytes, 0..8
    quint8 configuredBytes = 0;
    quint8 nonlinearBytes = 0;
    quint8 bitPhase[64] = {};
    quint8 bitSource[64] = {};
    quint8 bytePhase[8] = {};
    quint8 byteSource[8] = {};
    qint8 byteValue[8] = {};

    bool operator==(const CanFrameRecord &o) const;
    bool operator!=(const CanFrameRecord &o) const { return !(*this == o); }
};

/// Everything the tool knows about the handset's configuration. A plain
/// record: pages, the file code and the model default reader read and write
/// the fields directly. [2] is the SBUS output, [16] the channel (0 = CH01).
struct ParameterSet
{
    int modelIndex = 0;
    int m_module = 0; ///< 0 none, 1 radio module, 2 accessory output module

    // SBUS channel settings
    QStringList channelMapNames;
    int phase[2][16] = {};
    int fineTuning[2][16] = {};
    int leftTrip[2][16] = {};
    int rightTrip[2][16] = {};
    int safeProtectionState[2][16] = {};
    int safeProtectionValue[2][16] = {};
    int channelMap[2][16] = {};
    int noneValue[2][16] = {};

    // Channel hold
    QStringList holdSwitchNames;
    int sbusHoldSwitch[2] = {};
    int sbusHold[2][3][16] = {}; ///< [output][switch position][channel]: 1 held

    // Buttons
    QStringList keyMapNames;
    int ckeyMap[5][3] = {};
    int sckeyMap[2][12] = {};
    int keyGear[24] = {};

    // HID, SBUS control names and battery range
    QStringList hidMapNames;
    QStringList sbusControlNames;
    double minVolt = 0;
    double maxVolt = 0;
    double lowVoltage = 0;
    int hidMap[8] = {};
    int throttleIndex = 0;
    int hidOutput = 0;
    int throttleGear = 0;        ///< switch position in which throttle hold is active
    double throttleData[3] = {}; ///< hold value, recovery speed, hold speed
    int freeWarning = 0;
    int baud = 0;

    // SBUS output and control
    int sbusOutput[2] = {};
    int externalInput = 0;
    quint8 sbusVersion = 0;
    quint8 sbusPriority = 0;
    int sbusControlSwitch = 0;
    int sbusControl[3][4] = {};

    // Radio module
    int modulePowerState[2] = {};
    /// Switch (255 none) and number (1 … 10), as the page starts: a file saved
    /// without the radio module page carries values that page can show.
    int modulePhysicalCtl[2] = {255, 3};

    // Accessory output module
    int TernGOutputMode = 0;
    quint8 CANEnable = 0;
    quint8 TTLEnable = 0;
    quint8 CANFrequency = 20;
    /// canFrames.size(), except right after the handset reported its frame
    /// count: then the count it holds, so that the frame refresh asks for
    /// every frame (the replies bring the records).
    quint8 CANFrameCnt = 0;
    QString canBaudText;
    QStringList nonlinearNames;
    QStringList linearNames;
    QStringList accessoryChannelNames;
    QList<CanFrameRecord> canFrames;
    quint8 ttlFrameHead = 0;
    quint8 ttlFrameEnd = 0;
    quint8 ttlFrequency = 0;
    quint8 ttlDataFormat = 0; ///< 0 little-endian, 1 big-endian
    qint16 ttlRangeMin = 0;
    qint16 ttlRangeMax = 0;
    quint8 ttlSlotPhase[40] = {};
    quint8 ttlSlotChannel[40] = {};
    quint8 ttlCheckMode = 0; ///< 0 sum, 1 XOR, 2 CRC16, 3 CRC32

    /// The eight SBUS settings rows in the order the files carry them: phase,
    /// fineTuning, leftTrip, rightTrip, safeProtectionState,
    /// safeProtectionValue, channelMap, noneValue.
    static constexpr int SbusRowCount = 8;
    static const char *const sbusRowNames[SbusRowCount];
    int (&sbusRow(int row))[2][16];
    const int (&sbusRow(int row) const)[2][16];

    /// Grows or shrinks canFrames to n records (new ones numbered by position,
    /// all else zero) and keeps CANFrameCnt equal to the record count.
    void resizeCanFrames(int n);
};
