// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapleinterface.h"

#include "widgets/ctlbutton.h"
#include "widgets/dial.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/steeringwheel.h"
#include "widgets/widgetpicture.h"

#include <QPainter>

#include <algorithm>

namespace {
// Maps this handset's header to its widgets, lays them out and shows the hat and the stop light,
// which are driven by indicator bits instead of the control lists. The order of the layout's
// lists, of the add calls in the constructor and of the indexes in layoutMiddle() must agree,
// since values reach widgets by position. applyIndicators() takes indicators 0 to 4 for the hat
// and 5 for the stop light, and repaints each only when it changed.
constexpr int Mask2 = 20;
constexpr int Mask1 = 22;
constexpr int StopLightSide = 125;

// Hat bits of mask 2 in the order of the indicators: up, down, left, right, centre.
constexpr int HatBits[5] = {4, 5, 6, 7, 8};
// Indexed like HatBits: down is indicator 1 but flag 2, and left is indicator 2 but flag 1.
constexpr int HatFlags[5] = {0, 2, 1, 3, 4}; // the hat's own direction indexes

HeaderLayout mapleLayout()
{
    HeaderLayout l;
    // The last field is the mask word at 22, so the header ends at 24.
    l.size = 24;
    l.sticks = {0, 4};
    l.wheels = {8, 10};
    l.knobs = {12, 14, 16, 18};
    // F1 to F15 take button indexes 0 to 14 from one mask word; S1 to S4 follow as 15 to 18 from
    // the other.
    for (int b = 0; b < 15; ++b)
        l.buttons.append({Mask1, b});
    for (int b = 0; b < 4; ++b)
        l.buttons.append({Mask2, b});
    for (int bit : HatBits)
        l.indicators.append({Mask2, bit});
    // Must stay last: it becomes indicator 5, where applyIndicators() looks for the stop light.
    l.indicators.append({Mask2, 9});
    return l;
}
} // namespace

MapleInterface::MapleInterface(QWidget *parent)
    : ModelView(mapleLayout(),
                QStringLiteral("Channel is being calibrated : T1 T2 LW RW R1 R2 R3 R4"), parent)
{
    addStick(QStringLiteral("stick1"));
    addStick(QStringLiteral("stick2"));
    addWheel(QStringLiteral("leftWheel"), 0);
    addWheel(QStringLiteral("rightWheel"), 1);
    for (int i = 1; i <= 4; ++i)
        addKnob(QStringLiteral("R%1").arg(i));
    for (int i = 1; i <= 15; ++i)
        addButton(QStringLiteral("F%1").arg(i));
    for (int i = 1; i <= 4; ++i)
        addButton(QStringLiteral("S%1").arg(i));
    // The hat belongs to none of the base class's control lists, so the backdrop and hosting that
    // the add methods provide are set up here.
    m_hat = new SteeringWheel(this, 1);
    m_hat->setObjectName(QStringLiteral("hat"));
    m_hat->setBackdrop(this);
    takeReducedFont(m_hat);
    hostPart(m_hat);
}

void MapleInterface::applyIndicators(const QVector<bool> &lit)
{
    // Moving the hat from up to down changes two flags but asks for one repaint; a frame that
    // changes none asks for none.
    bool hatChanged = false;
    for (int i = 0; i < 5; ++i) {
        if (m_hat->directionFlag(HatFlags[i]) != lit.value(i)) {
            m_hat->setDirectionFlag(HatFlags[i], lit.value(i));
            hatChanged = true;
        }
    }
    // The hat leaves repainting to its owner after a batch of flags.
    if (hatChanged) m_hat->showFlags();
    if (m_stopLight != lit.value(5)) {
        m_stopLight = lit.value(5);
        invalidatePicture(m_stopLightRect);
    }
}

void MapleInterface::layoutMiddle(QPainter &p, const Units &un)
{
    const int u = un.u, c = un.c, q = un.q, bh = un.bh;
    const int w = std::min(3 * u, c / 2);
    const int s = std::min(6 * u, c);
    // The key block splits s into 17 parts: three keys of 5 and two gaps of 1. With s = 170 the
    // keys are 50 wide and start at 0, 60 and 120, so the last ends at 170.
    const int f = 5 * s / 17;
    const int t = std::min(c, 4 * u);
    // Knob rows are 2 * u apart, so a knob of 9 * u / 5 leaves a small gap: 36 of 40 for u = 20.
    const int kr = 9 * u / 5;
    const int kl = 4 * u / 5;
    const auto &keys = buttons(); // F1..F15, then S1..S4

    keys[15]->setGeometry(c + 5, 2 * u + 5, q - 5, bh);
    keys[16]->setGeometry(c + 5, 7 * u / 2 + 5, q - 5, bh);
    keys[17]->setGeometry(11 * c / 4 + 55, 2 * u + 5, q - 5, bh);
    keys[18]->setGeometry(11 * c / 4 + 55, 7 * u / 2 + 5, q - 5, bh);

    const int lwX = 5 * c / 4 + 15;
    const int rwX = 11 * c / 4 - w + 45;
    wheels()[0]->setGeometry(lwX, 2 * u + 5, w, w);
    wheels()[1]->setGeometry(rwX, 2 * u + 5, w, w);
    caption(p, QRect(lwX + w / 2, 2 * u + w / 2 + 5, w / 2 - 10, w / 2 - 10), QStringLiteral("LW"),
            Qt::AlignCenter);
    caption(p, QRect(rwX, 2 * u + w / 2 + 5, w / 2 + 10, w / 2 - 10), QStringLiteral("RW"),
            Qt::AlignCenter);

    // The stop light keeps its picture's size whatever the window.
    m_stopLightRect = QRect(2 * c + 30 - w / 2, 2 * u + 5, StopLightSide, StopLightSide);
    paintStopLight(p, m_stopLightRect, m_stopLight);

    placeMainSticks(p, un, 6 * u + 5, s);

    const int columns[3] = {c + 5, c + 5 + 6 * s / 17, c + 5 + 12 * s / 17};
    const int rows[5] = {12 * u + 5, 27 * u / 2 + 5, 15 * u + 5, 33 * u / 2 + 5, 18 * u + 5};
    // Fills row by row, three keys each: i = 4, j = 2 is index 14, which is F15.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            keys[3 * i + j]->setGeometry(columns[j], rows[i], f, bh);

    // Centres the hat in the strip of width s that ends at 3 * c + 55: s = 120 and t = 80 leave 20
    // on either side.
    m_hat->setGeometry(3 * c - (s - t) / 2 - t + 55, 12 * u + 5, t, t);

    const int k1 = 3 * c - s + s / 10 + 55;
    const int k2 = 3 * c - s + 6 * s / 10 + 55;
    knobs()[0]->setGeometry(k1, 16 * u + 5, kr, kr);
    knobs()[1]->setGeometry(k2, 16 * u + 5, kr, kr);
    knobs()[2]->setGeometry(k1, 18 * u + 5, kr, kr);
    knobs()[3]->setGeometry(k2, 18 * u + 5, kr, kr);
    // The smaller font is for the knob captions only; restore() gives the painter its former font
    // back.
    p.save();
    p.setFont(reducedFont(4));
    const int bottom = Qt::AlignHCenter | Qt::AlignBottom;
    // The captions lie inside the knobs: for u = 20 this box runs from 16 to 32 of the knob's 36.
    caption(p, QRect(k1, 16 * u + kl + 5, kr, kl), QStringLiteral("R1"), bottom);
    caption(p, QRect(k2, 16 * u + kl + 5, kr, kl), QStringLiteral("R2"), bottom);
    caption(p, QRect(k1, 18 * u + kl + 5, kr, kl), QStringLiteral("R3"), bottom);
    caption(p, QRect(k2, 18 * u + kl + 5, kr, kl), QStringLiteral("R4"), bottom);
    p.restore();
}
