// SPDX-License-Identifier: GPL-3.0-or-later
#include "larchinterface.h"

#include "widgets/ctlbutton.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/switch.h"

#include <QPainter>

#include <algorithm>

namespace {
// Spreads a 30-byte header over sticks, knobs, switches and buttons and places them. Bits 0 to 9
// of the mask word at byte 28 are F1 to F10. layoutMiddle() derives the small sticks, the switches
// beside them and their captions from the same few sizes, so a change to t or s moves the whole
// lower group.
HeaderLayout larchLayout()
{
    HeaderLayout l;
    l.size = 30;
    l.sticks = {0, 4, 8, 12};
    l.knobs = {16, 18};
    l.switches = {20, 22, 24, 26};
    for (int b = 0; b < 10; ++b)
        l.buttons.append({28, b});
    return l;
}
} // namespace

LarchInterface::LarchInterface(QWidget *parent)
    : ModelView(larchLayout(),
                QStringLiteral("Channel is being calibrated : T1  T2  T3  T4  LD  LW  RW  RD"),
                parent)
{
    setMinimumSize(900, 600);
    for (int i = 1; i <= 4; ++i)
        addStick(QStringLiteral("stick%1").arg(i));
    addKnob(QStringLiteral("LD"));
    addKnob(QStringLiteral("RD"));
    for (const char *name : {"SA", "SB", "SC", "SD"})
        addSwitch(QString::fromLatin1(name), true);
    for (int i = 1; i <= 10; ++i)
        addButton(QStringLiteral("F%1").arg(i));
}

void LarchInterface::layoutMiddle(QPainter &p, const Units &un)
{
    const int u = un.u, c = un.c, q = un.q, bh = un.bh;
    const int k = std::min(q, 3 * u) + 5;
    const int s = std::min(8 * u, c);
    const int t = std::min(c / 2, 4 * u);
    // Half the height left over when a switch of 5 * u / 2 stands beside a small stick of side t.
    // With c = 200 and u = 20, t is 80 and e is 15. In a narrow window t shrinks to c / 2 and e
    // can turn negative, which moves the switches up.
    const int e = (t - 5 * u / 2) / 2;
    const auto &F = buttons();

    // Upper rows: F1 F2 F3 ... F6 F7 F8, and below them F4 F5 ... F9 F10.
    const int leftX[3] = {c + 5, c + q + 5, c + c / 2 + 5};
    const int rightX[3] = {3 * c - q + 60, 3 * c - c / 2 + 60, 3 * c - 3 * c / 4 + 60};
    for (int i = 0; i < 3; ++i) {
        F[i]->setGeometry(leftX[i], 2 * u + 5, q - 5, bh);
        // rightX runs from the outer edge inwards, so the index counts down: F8 is outermost, then
        // F7 and F6, and the numbers still rise from left to right.
        F[7 - i]->setGeometry(rightX[i], 2 * u + 5, q - 5, bh);
    }
    F[3]->setGeometry(leftX[0], 4 * u + 5, q - 5, bh);
    F[4]->setGeometry(leftX[1], 4 * u + 5, q - 5, bh);
    // Outer position first again: F10 takes rightX[0] and F9 rightX[1].
    F[9]->setGeometry(rightX[0], 4 * u + 5, q - 5, bh);
    F[8]->setGeometry(rightX[1], 4 * u + 5, q - 5, bh);

    const int ldX = 2 * c - q - 20;
    const int rdX = 9 * c / 4 + u / 2 - k + 55;
    knobs()[0]->setGeometry(ldX, 9 * u / 2 + 10, k, k);
    knobs()[1]->setGeometry(rdX, 9 * u / 2 + 10, k, k);
    caption(p, QRect(ldX, 7 * u / 2 + 10, k, u), QStringLiteral("LD"), Qt::AlignCenter);
    caption(p, QRect(rdX, 7 * u / 2 + 10, k, u), QStringLiteral("RD"), Qt::AlignCenter);

    placeMainSticks(p, un, 7 * u + 5, s);

    const QRect stick3(c + 5 + s / 2 - t / 2, 16 * u + 5, t, t);
    const QRect stick4(3 * c - s / 2 - t / 2 + 55, 16 * u + 5, t, t);
    sticks()[2]->setGeometry(stick3);
    sticks()[3]->setGeometry(stick4);
    // T6 sits at the column's centre plus half a small stick, which for an odd side is one
    // pixel left of the stick's right edge.
    stickCaptions(p, stick3, u, QStringLiteral("T5"), QString(), true);
    caption(p, QRect(c + 5 + s / 2 + t / 2, 16 * u + 5, u, t), QStringLiteral("T6"),
            Qt::AlignLeft | Qt::AlignVCenter);
    stickCaptions(p, stick4, u, QStringLiteral("T7"), QStringLiteral("T8"), false);

    // The switches stand at the outer edges of the two stick columns, captioned above.
    const int swY = 16 * u + 10 + e;
    // SA and SB stand at the two edges of the left column of width s, SC and SD at those of the
    // right one, with a small stick between each pair. The order has to match the order in which
    // the switches were added.
    const int swX[4] = {c + 5, c + s - u + 5, 3 * c - s + 55, 3 * c - u + 55};
    for (int i = 0; i < 4; ++i) {
        switches()[i]->setGeometry(swX[i], swY, u, 5 * u / 2);
        caption(p, QRect(swX[i], 15 * u + 10 + e, u, u), switches()[i]->objectName(),
                Qt::AlignCenter);
    }
}
