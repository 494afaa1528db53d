// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"
#include "link/frame.h"

#include <QByteArray>
#include <QMap>
#include <QVector>

/// The parameter memory of the emulated handset, kept as the payloads it
/// answers: every read returns the stored bytes, every write of the documented
/// length replaces them and is acknowledged with 00, anything else gets EE.
class HandsetState
{
public:
    explicit HandsetState(int modelIndex = 0, const ParameterSet &defaults = ParameterSet(),
                          int accessorySlots = 16);

    /// Whether code is a read or write of a parameter group handled here.
    static bool handles(quint8 code);
    /// The read code a write code stores into (A4 → A3 …); 0 for a read code.
    static quint8 readCodeOf(quint8 writeCode);

    /// The reply to a request of a parameter group (handles(code) must hold).
    Frame answer(quint8 code, const QByteArray &request);
    /// Restores the factory settings.
    void reset();

    /// The payload a read of readCode answers now; index selects the SBUS output
    /// (A3, A7) or the CAN frame (D5 header, DB, DD, 20, 22).
    QByteArray stored(quint8 readCode, int index = 0) const;
    /// Length a write must have; -1 when it varies (D6: 1 or 11).
    int writeLength(quint8 writeCode) const;
    int canFrameCount() const { return m_canHeaders.size(); }
    int modelIndex() const { return m_model; }

private:
    QByteArray encodeDefault(quint8 readCode, int index) const;
    bool store(quint8 code, const QByteArray &p);

    int m_model;
    ParameterSet m_defaults;
    int m_accessorySlots;
    QMap<quint8, QByteArray> m_groups; // single-payload groups, by read code
    QByteArray m_tuning[2];            // A3
    QByteArray m_none[2];              // A7
    // Per CAN frame: header (D5, 11 bytes), data (DB), bit sources (DD),
    // byte sources (20) and fixed values (22).
    QVector<QByteArray> m_canHeaders, m_canData, m_canMapping, m_canValuesA, m_canValuesB;
};
