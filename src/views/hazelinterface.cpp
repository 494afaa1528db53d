// SPDX-License-Identifier: GPL-3.0-or-later
#include "hazelinterface.h"

#include "widgets/ctlbutton.h"
#include "widgets/rocker.h"

#include <QPainter>

#include <algorithm>

namespace {
// Sets out an 18-byte header, four sticks of four bytes and a mask word whose bits 0 to 11 are F1
// to F12, and places those controls. The constructor has to create them in the layout's order, as
// decoded lists and widgets are paired by position.
HeaderLayout hazelLayout()
{
    HeaderLayout l;
    l.size = 18;
    l.sticks = {0, 4, 8, 12};
    for (int b = 0; b < 12; ++b)
        l.buttons.append({16, b});
    return l;
}
} // namespace

HazelInterface::HazelInterface(QWidget *parent)
    : ModelView(hazelLayout(),
                QStringLiteral("Channel is being calibrated : T1  T2  T3  T4  T5  T6  T7  T8"),
                parent)
{
    for (int i = 1; i <= 4; ++i)
        addStick(QStringLiteral("stick%1").arg(i));
    for (int i = 1; i <= 12; ++i)
        addButton(QStringLiteral("F%1").arg(i));
}

void HazelInterface::layoutMiddle(QPainter &p, const Units &un)
{
    const int u = un.u, c = un.c, q = un.q, bh = un.bh;
    const int s = std::min(8 * u, c);
    const auto &F = buttons();

    for (int j = 0; j < 3; ++j) {
        // Multiplying before dividing keeps rounding from adding up: c = 200 gives offsets 0, 66
        // and 133. The upper row gets F1 to F6 and the lower one F7 to F12, three on each side.
        const int leftX = c + 5 + j * c / 3;
        const int rightX = 3 * c - s + 55 + j * c / 3;
        F[j]->setGeometry(leftX, 2 * u + 5, q - 5, bh);
        F[3 + j]->setGeometry(rightX, 2 * u + 5, q - 5, bh);
        F[6 + j]->setGeometry(leftX, 4 * u + 5, q - 5, bh);
        F[9 + j]->setGeometry(rightX, 4 * u + 5, q - 5, bh);
    }

    placeMainSticks(p, un, 13 * u / 2 + 5, s);

    // The small sticks sit centred under the main ones.
    const QRect stick3(c + 5 + s / 2 - 2 * u, 15 * u + 5, 4 * u, 4 * u);
    const QRect stick4(3 * c - s / 2 - 2 * u + 55, 15 * u + 5, 4 * u, 4 * u);
    sticks()[2]->setGeometry(stick3);
    sticks()[3]->setGeometry(stick4);
    stickCaptions(p, stick3, u, QStringLiteral("T5"), QStringLiteral("T6"), true);
    stickCaptions(p, stick4, u, QStringLiteral("T7"), QStringLiteral("T8"), false);
}
