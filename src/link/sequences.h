// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QVector>

/// One request of a sequence: its code, its payload (fixed, or item `item` of a
/// page's write list) and the wait that follows it. The code decides how the
/// frame is built, so one-byte codes send the first byte of their item.
struct Step
{
    quint8 code = 0;
    QByteArray payload;
    int item = -1; ///< index into the write list, or -1 for the fixed payload
    int wait = 0;  ///< ms to wait after sending

    bool operator==(const Step &o) const
    {
        return code == o.code && payload == o.payload && item == o.item && wait == o.wait;
    }
};
using Sequence = QVector<Step>;

/// The request sequences of the main window, as data. Page indices:
/// 0 SBUS1, 1 SBUS2, 2 channel hold, 3 buttons, 4 comprehensive, 5 radio module,
/// 6 accessory output.
namespace Sequences {
constexpr int Wait = 100;

Sequence handshake();
/// Sent after the hub has shown the page.
Sequence pageOpening(int page);
Sequence readGroup(int page);
/// The opening without its read requests, each frame followed by Wait: what
/// makes the page's live parts move when its values must not be read over.
Sequence pageOpeningWithoutReads(int page);
/// Length the page's write list must have; canFrames matters for page 6 only.
int expectedWriteLength(int page, int canFrames);
/// The write of one page, items referring to the page's write list.
Sequence writePage(int page, int canFrames);
/// Write-all of the four fixed pages (items 0..18 of their joined full lists).
Sequence writeAllPages();
/// Write-all tail: the accessory module (moduleVariant 2) or the radio module.
Sequence writeAllModule(int moduleVariant, int canFrames);
Sequence hubOpening();
Sequence modelViewReturn();
Sequence closing();
/// Refresh of every CAN frame of the accessory module.
Sequence flushFrames(int canFrames);
/// Resolves a step's payload against a list.
QByteArray payloadOf(const Step &step, const QList<QByteArray> &items);
} // namespace Sequences
