// SPDX-License-Identifier: GPL-3.0-or-later
#include "birchinterface.h"

#include "widgets/ctlbutton.h"
#include "widgets/dial.h"
#include "widgets/rocker.h"

#include <QPainter>

#include <algorithm>

namespace {
// Describes a 14-byte header and arranges the controls it feeds. The sticks fill bytes 0 to 7, the
// wheels take the next two words, and bits 0 to 9 of the last word are F1 to F10. The left wheel
// has to come first here and in the constructor, because the decoder scales the first wheel
// negatively and the second positively.
HeaderLayout birchLayout()
{
    HeaderLayout l;
    l.size = 14;
    l.sticks = {0, 4};
    l.wheels = {8, 10};
    for (int b = 0; b < 10; ++b)
        l.buttons.append({12, b});
    return l;
}
} // namespace

BirchInterface::BirchInterface(QWidget *parent)
    : ModelView(birchLayout(),
                QStringLiteral("Channel is being calibrated : T1  T2  T3  T4  LW  RW"), parent)
{
    addStick(QStringLiteral("stick1"));
    addStick(QStringLiteral("stick2"));
    addWheel(QStringLiteral("leftWheel"), 0);
    addWheel(QStringLiteral("rightWheel"), 1);
    for (int i = 1; i <= 10; ++i)
        addButton(QStringLiteral("F%1").arg(i));
}

void BirchInterface::layoutMiddle(QPainter &p, const Units &un)
{
    const int u = un.u, c = un.c, q = un.q, bh = un.bh;
    const int h = std::min(8 * u, c) / 2;
    // Doubling the halved side makes S even, so h is exactly half of it: a limit of 201 gives h =
    // 100 and S = 200.
    const int S = 2 * h;
    const int d = std::min(3 * u, c / 2);
    const int g = (h - q) / 2;
    const auto &F = buttons();

    F[6]->setGeometry(c + 5, 3 * u + 5, q - 5, bh);
    F[7]->setGeometry(c + 5, 5 * u + 5, q - 5, bh);
    F[8]->setGeometry(3 * c - q + 55, 3 * u + 5, q - 5, bh);
    F[9]->setGeometry(3 * c - q + 55, 5 * u + 5, q - 5, bh);

    const int leftX = c + h + 5;
    const int rightX = 3 * c - d - h + 55;
    wheels()[0]->setGeometry(leftX, 3 * u + 5, d, d);
    wheels()[1]->setGeometry(rightX, 3 * u + 5, d, d);
    caption(p, QRect(leftX, 9 * u / 2 + 5, q, bh), QStringLiteral("T5"), Qt::AlignCenter);
    caption(p, QRect(rightX, 9 * u / 2 + 5, q, bh), QStringLiteral("T6"), Qt::AlignCenter);

    placeMainSticks(p, un, 8 * u + 5, S);

    const int rowY = 33 * u / 2 + 5;
    // g centres a slot of width q within h. With c = 200, u = 25 and q = 50, g is 25 and the left
    // buttons start at 230, 280 and 330.
    const int left[3] = {c + 5 + g, 5 * c / 4 + 5 + g, 3 * c / 2 + 5 + g};
    const int right[3] = {3 * c - S + 55 + g, 13 * c / 4 - S + 55 + g, 7 * c / 2 - S + 55 + g};
    for (int i = 0; i < 3; ++i) {
        F[i]->setGeometry(left[i], rowY, q - 5, bh);
        F[3 + i]->setGeometry(right[i], rowY, q - 5, bh);
    }
}
