// SPDX-License-Identifier: GPL-3.0-or-later
#include "handsetmodel.h"

#include <algorithm>

namespace {
using K = HandsetModel::Kind;
using Slots = QVector<HandsetModel::Slot>;

// Holds the fixed table of handsets and looks entries up by index or identifier. Small helpers
// build runs of slots that buildModels() joins into each header, and slot order there is wire
// order. For each stick the vertical value precedes the horizontal one. The table is built on
// first use and then shared by reference.
Slots sticks(int from, int n)
{
    Slots s;
    for (int i = from; i < from + n; ++i)
        s << HandsetModel::Slot{K::StickVertical, i, 0}
          << HandsetModel::Slot{K::StickHorizontal, i, 0};
    return s;
}

Slots many(K kind, int from, int n)
{
    Slots s;
    for (int i = from; i < from + n; ++i)
        s << HandsetModel::Slot{kind, i, 0};
    return s;
}

HandsetModel::Slot mask(int index, int bits)
{
    return {K::Mask, index, bits};
}

// The position in this list is the model index used everywhere, so the order must stay and the
// number of entries must match count(), which bounds at() and indexOf().
QVector<HandsetModel> buildModels()
{
    QVector<HandsetModel> m;
    // Alder and Larch: four sticks, two knobs, four switches, one button mask.
    m.append({QStringLiteral("ALDER"), QStringLiteral("Alder"),
              sticks(0, 4) + many(K::Knob, 0, 2) + many(K::Switch, 0, 4) + Slots{mask(0, 8)}, 12});
    m.append({QStringLiteral("BIRCH"), QStringLiteral("Birch"),
              sticks(0, 2) + Slots{{K::LeftWheel, 0, 0}, {K::RightWheel, 1, 0}, mask(0, 10)}, 12});
    m.append(
        {QStringLiteral("CEDAR"), QStringLiteral("Cedar"),
         sticks(0, 2) +
             Slots{{K::LeftWheel, 0, 0}, {K::Knob, 0, 0}, {K::Knob, 1, 0}, {K::RightWheel, 1, 0}} +
             many(K::Switch, 0, 6) + Slots{mask(0, 9)},
         12});
    // Maple: mask 2 (S keys, hat, stop light) comes before mask 1 (F keys).
    m.append({QStringLiteral("MAPLE"), QStringLiteral("Maple"),
              sticks(0, 2) + Slots{{K::LeftWheel, 0, 0}, {K::RightWheel, 1, 0}} +
                  many(K::Knob, 0, 4) + Slots{mask(1, 10), mask(0, 15)},
              24});
    // Eight stick values and one mask make 9 slots, a headerSize() of 18 bytes.
    m.append(
        {QStringLiteral("HAZEL"), QStringLiteral("Hazel"), sticks(0, 4) + Slots{mask(0, 12)}, 12});
    m.append({QStringLiteral("ROWAN"), QStringLiteral("Rowan"),
              sticks(0, 2) + many(K::Twist, 0, 2) + many(K::Knob, 0, 2) + many(K::Switch, 0, 6) +
                  Slots{mask(0, 13)},
              12});
    m.append({QStringLiteral("LARCH"), QStringLiteral("LARCH"),
              sticks(0, 4) + many(K::Knob, 0, 2) + many(K::Switch, 0, 4) + Slots{mask(0, 10)}, 12});
    return m;
}

const QVector<HandsetModel> &models()
{
    // A function-local static is initialised once, and the references at() hands out stay valid
    // until the program ends.
    static const QVector<HandsetModel> m = buildModels();
    return m;
}
} // namespace

const HandsetModel &HandsetModel::at(int index)
{
    // An index of -1 gives the first model and 99 the last, so an unknown id from indexOf() must
    // be caught before it gets here.
    return models().at(std::clamp(index, 0, count() - 1));
}

int HandsetModel::indexOf(const QString &id)
{
    for (int i = 0; i < count(); ++i)
        if (models().at(i).id.compare(id, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
