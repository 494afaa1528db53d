// SPDX-License-Identifier: GPL-3.0-or-later
#include "rowaninterface.h"

#include "widgets/ctlbutton.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/switch.h"
#include "widgets/widgetpicture.h"

#include <QPainter>

#include <algorithm>

namespace {
// Sets up one handset view: this function hands the base class its layout, the constructor creates
// the controls, and layoutMiddle() places them while painting captions, stop light and main
// sticks. Controls are looked up by creation order, so the constructor's add calls and the indices
// must change together. layoutMiddle() stores the stop light's rectangle, and applyIndicators()
// invalidates that area when the light changes.
HeaderLayout rowanLayout()
{
    HeaderLayout l;
    l.size = 30;
    l.sticks = {0, 4};
    l.twists = {8, 10};
    l.knobs = {12, 14};
    l.switches = {16, 18, 20, 22, 24, 26};
    for (int b = 0; b < 12; ++b)
        l.buttons.append({28, b});
    l.indicators = {{28, 12}};
    return l;
}
} // namespace

RowanInterface::RowanInterface(QWidget *parent)
    : ModelView(rowanLayout(),
                QStringLiteral("Channel is being calibrated : T1  T2  T3  T4  T5 T6 LD RD"), parent)
{
    addStick(QStringLiteral("stick1"), true);
    addStick(QStringLiteral("stick2"), true);
    addKnob(QStringLiteral("LD"));
    addKnob(QStringLiteral("RD"));
    for (const char *name : {"SA", "SB", "SC", "SD", "SE", "SF"})
        addSwitch(QString::fromLatin1(name), true);
    for (int i = 1; i <= 12; ++i)
        addButton(QStringLiteral("F%1").arg(i));
}

void RowanInterface::applyIndicators(const QVector<bool> &lit)
{
    // An empty vector reads as unlit, because value() returns false for a missing index. As
    // m_stopLight starts true, a first unlit report counts as a change.
    if (lit.value(0) == m_stopLight) return;
    m_stopLight = lit.value(0);
    invalidatePicture(m_stopLightRect);
}

void RowanInterface::layoutMiddle(QPainter &p, const Units &un)
{
    const int u = un.u, c = un.c, q = un.q, bh = un.bh;
    const int k = std::min(q, 3 * u) + 5;
    const int s = std::min(8 * u, c);
    const int swW = u, swH = 5 * u / 2;
    const auto &F = buttons();
    const auto &sw = switches(); // SA SB SC SD SE SF

    // With c = 400 and q = 100, F1 to F4 start at x 405, 505, 605 and 705, and F5 to F8 at 855,
    // 955, 1055 and 1155. The width q - 5 leaves 5 px between neighbours.
    for (int i = 0; i < 4; ++i) {
        F[i]->setGeometry(c + 5 + i * q, 3 * u + 5, q - 5, bh);
        F[4 + i]->setGeometry(3 * c - (4 - i) * q + 55, 3 * u + 5, q - 5, bh);
    }

    knobs()[0]->setGeometry(c + 5, 6 * u + 5, k, k);
    knobs()[1]->setGeometry(3 * c - k + 55, 6 * u + 5, k, k);
    caption(p, QRect(c + 5, 9 * u / 2 + 5, k, u), QStringLiteral("LD"), Qt::AlignCenter);
    caption(p, QRect(3 * c - k + 55, 9 * u / 2 + 5, k, u), QStringLiteral("RD"), Qt::AlignCenter);

    // The upper switches are captioned in a square above them.
    const int upperY = 11 * u / 2 + 5;
    // The index need not follow x: with u = 30, c = 400 and k = 95, SC is listed last at 1040,
    // left of SD at 1100.
    const struct
    {
        int index;
        int x;
    } upper[] = {
        {0, c + k + u + 10},
        {1, c + k + 3 * u + 15},
        {3, 3 * c - 2 * u - k + 55},
        {2, 3 * c - 4 * u - k + 55},
    };
    for (const auto &sp : upper) {
        sw[sp.index]->setGeometry(sp.x, upperY, swW, swH);
        caption(p, QRect(sp.x, 9 * u / 2 + 5, u, u), sw[sp.index]->objectName(), Qt::AlignCenter);
    }

    const int side = 5 * u / 2;
    m_stopLightRect = QRect(2 * c - 5 * u / 4 + 25, 11 * u / 2 + 5, side, side);
    paintStopLight(p, m_stopLightRect, m_stopLight);

    sw[4]->setGeometry(c + u + 5, 17 * u / 2 + 5, swW, swH);
    caption(p, QRect(c + 5, 9 * u + 5, u, swH), QStringLiteral("SE"), Qt::AlignLeft | Qt::AlignTop);
    // F9 and F10 line up under F3 and F4, as F11 and F12 do under F5 and F6.
    F[8]->setGeometry(c + 5 + 2 * q, 9 * u + 5, q - 5, bh);
    F[9]->setGeometry(c + 5 + 3 * q, 9 * u + 5, q - 5, bh);
    sw[5]->setGeometry(3 * c - 2 * u + 55, 17 * u / 2 + 5, swW, swH);
    caption(p, QRect(3 * c - u + 55, 9 * u + 5, u, swH), QStringLiteral("SF"),
            Qt::AlignRight | Qt::AlignTop);
    F[10]->setGeometry(3 * c - 4 * q + 55, 9 * u + 5, q - 5, bh);
    F[11]->setGeometry(3 * c - 3 * q + 55, 9 * u + 5, q - 5, bh);

    placeMainSticks(p, un, 23 * u / 2 + 5, s, QStringLiteral("T1(T5)"), QStringLiteral("T3(T6)"));
}
