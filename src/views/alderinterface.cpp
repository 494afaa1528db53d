// SPDX-License-Identifier: GPL-3.0-or-later
#include "alderinterface.h"

#include "widgets/ctlbutton.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/switch.h"

#include <QPainter>

#include <algorithm>

namespace {
// Maps a 30-byte header to the handset's controls and places them. The layout fills the header
// without gaps: four sticks of four bytes, two knobs and four switches of two, then a mask word
// whose bits 0 to 7 are F1 to F8. The constructor creates the controls in the same order, since
// decoded lists and widgets are paired by position. layoutMiddle() sets geometry and paints
// captions from the same coordinates, so a control and its caption move together.
HeaderLayout alderLayout()
{
    HeaderLayout l;
    l.size = 30;
    l.sticks = {0, 4, 8, 12};
    l.knobs = {16, 18};
    l.switches = {20, 22, 24, 26};
    for (int b = 0; b < 8; ++b)
        l.buttons.append({28, b});
    return l;
}
} // namespace

AlderInterface::AlderInterface(QWidget *parent)
    : ModelView(
          alderLayout(),
          QStringLiteral("Channel is being calibrated : T1  T2  T3  T4  T5  T6  T7  T8 LD RD"),
          parent)
{
    for (int i = 1; i <= 4; ++i)
        addStick(QStringLiteral("stick%1").arg(i));
    addKnob(QStringLiteral("LD"));
    addKnob(QStringLiteral("RD"));
    addSwitch(QStringLiteral("SA"), true);
    addSwitch(QStringLiteral("SB"), true);
    addSwitch(QStringLiteral("SC"), false);
    addSwitch(QStringLiteral("SD"), false);
    for (int i = 1; i <= 8; ++i)
        addButton(QStringLiteral("F%1").arg(i));
}

void AlderInterface::layoutMiddle(QPainter &p, const Units &un)
{
    const int u = un.u, c = un.c, bh = un.bh;
    // The 5 taken off leaves room between buttons: with c = 200, b is 45, so F5 spans 205 to 250
    // and F6 starts at 260.
    const int b = c / 4 - 5;
    const int k = std::min(c / 4, 3 * u) + 5;
    const int s = std::min(8 * u, c);
    const int t = std::min(4 * u, c / 2);
    const int e = (c - 3 * u / 2) / 5;
    // Right-hand positions mirror the left ones: the left side starts at c + 5 and the right side
    // ends at 3 * c + 55. Move one control and its partner has to follow.
    const int xR = 3 * c - b + 55;
    const auto &F = buttons();

    const int topRow = 5 * u / 2 + 5;
    F[4]->setGeometry(c + 5, topRow, b, bh);
    F[5]->setGeometry(5 * c / 4 + 10, topRow, b, bh);
    F[6]->setGeometry(11 * c / 4 - b + 50, topRow, b, bh);
    F[7]->setGeometry(xR, topRow, b, bh);

    // SC and SD lie across, captioned above.
    const int scX = 3 * c / 2 + u + 5;
    const int sdX = 5 * c / 2 - 7 * u / 2 + 55;
    switches()[2]->setGeometry(scX, topRow, 5 * u / 2, u);
    switches()[3]->setGeometry(sdX, topRow, 5 * u / 2, u);
    const int bottom = Qt::AlignHCenter | Qt::AlignBottom;
    // This rectangle ends exactly at topRow, so bottom alignment sets the text right above the
    // switch.
    caption(p, QRect(scX, 3 * u / 2 + 5, 5 * u / 2, u), QStringLiteral("SC"), bottom);
    caption(p, QRect(sdX, 3 * u / 2 + 5, 5 * u / 2, u), QStringLiteral("SD"), bottom);

    const int knobY = 9 * u / 2 + 10;
    const int ldX = 9 * c / 8 + 5;
    const int rdX = 3 * c - c / 8 - k + 55;
    knobs()[0]->setGeometry(ldX, knobY, k, k);
    knobs()[1]->setGeometry(rdX, knobY, k, k);
    caption(p, QRect(ldX, 7 * u / 2 + 10, k, u), QStringLiteral("LD"), bottom);
    caption(p, QRect(rdX, 7 * u / 2 + 10, k, u), QStringLiteral("RD"), bottom);

    const int swY = 9 * u / 2 + 5;
    switches()[0]->setGeometry(3 * c / 2 + 2 * u + 5, swY, u, 5 * u / 2);
    switches()[1]->setGeometry(5 * c / 2 - 3 * u + 55, swY, u, 5 * u / 2);
    caption(p, QRect(3 * c / 2 + u + 5, swY, u, 5 * u / 2), QStringLiteral("SA"), Qt::AlignCenter);
    caption(p, QRect(5 * c / 2 - 2 * u + 55, swY, u, 5 * u / 2), QStringLiteral("SB"),
            Qt::AlignCenter);

    placeMainSticks(p, un, 7 * u + 5, s, QStringLiteral("T1"), QStringLiteral("T3"), 5);

    F[0]->setGeometry(c + 5, 15 * u + 5, b, bh);
    F[1]->setGeometry(c + 5, 35 * u / 2 + 5, b, bh);
    F[2]->setGeometry(xR, 15 * u + 5, b, bh);
    F[3]->setGeometry(xR, 35 * u / 2 + 5, b, bh);

    // With c = 200 and u = 20, t is 80 and e is 34, so stick3 spans 269 to 349 and stick4 spans
    // 511 to 591, mirrored about x = 430.
    const QRect stick3(c + 3 * u / 2 + e + 5, 31 * u / 2 + 5, t, t);
    const QRect stick4(3 * c - t - 3 * u / 2 - e + 55, 31 * u / 2 + 5, t, t);
    sticks()[2]->setGeometry(stick3);
    sticks()[3]->setGeometry(stick4);
    stickCaptions(p, stick3, u, QStringLiteral("T5"), QStringLiteral("T6"), true, 5);
    stickCaptions(p, stick4, u, QStringLiteral("T7"), QStringLiteral("T8"), false, 5);
}
