// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

/// What the emulator needs to know about one of the seven handsets: its
/// identifier and the controls that lead its channel data, in wire order.
struct HandsetModel
{
    /// One 16-bit value of the channel data header.
    enum Kind
    {
        StickVertical,
        StickHorizontal,
        Knob,
        LeftWheel,
        RightWheel,
        Switch,
        Twist,
        Mask
    };
    struct Slot
    {
        Kind kind;
        int index; ///< which stick, knob, switch … of its kind (0-based)
        int bits;  ///< Mask: number of buttons and lights in it
    };

    QString id;        ///< "ALDER" …
    QString shortName; ///< "Alder" …, as the default file and the module file name it
    QVector<Slot> header;
    int keyProperties; ///< length of the key property payload (0xCA / 0xCB)

    int headerSize() const { return header.size() * 2; }

    static int count() { return 7; }
    /// The model at an index (0 ALDER … 6 LARCH); index is clamped.
    static const HandsetModel &at(int index);
    /// Index of an identifier, case-insensitive; -1 when unknown.
    static int indexOf(const QString &id);
};
