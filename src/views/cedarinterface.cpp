// SPDX-License-Identifier: GPL-3.0-or-later
#include "cedarinterface.h"

#include "widgets/ctlbutton.h"
#include "widgets/dial.h"
#include "widgets/palette.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/switch.h"
#include "widgets/widgetpicture.h"

#include <QPainter>

#include <algorithm>

namespace {
// Describes where the channel-data header keeps this handset's controls, creates the matching
// widgets and places them around a return key painted by hand. ModelView pairs decoded values with
// widgets by index, so the order of the add calls in the constructor must follow the order of the
// offsets in the layout, and layoutMiddle() relies on the same indexes. The return key has no
// widget: applyIndicators() stores its state and invalidates the rectangle that layoutMiddle()
// last painted it in.
HeaderLayout cedarLayout()
{
    HeaderLayout l;
    // The last field is the mask word at 28, two bytes long, so the header ends at 30 and a valid
    // payload has 30 + 64 = 94 bytes.
    l.size = 30;
    l.sticks = {0, 4};
    l.wheels = {8, 14};
    l.knobs = {10, 12};
    l.switches = {16, 18, 20, 22, 24, 26};
    for (int b = 0; b < 8; ++b)
        l.buttons.append({28, b});
    // Bit 8 of the word that carries F1 to F8 in bits 0 to 7; it arrives as indicator 0.
    l.indicators = {{28, 8}};
    return l;
}
} // namespace

CedarInterface::CedarInterface(QWidget *parent)
    : ModelView(cedarLayout(),
                QStringLiteral("Channel is being calibrated : T1  T2  T3  T4  LD  LW  RW  RD"),
                parent)
{
    addStick(QStringLiteral("stick1"));
    addStick(QStringLiteral("stick2"));
    addWheel(QStringLiteral("leftWheel"), 0);
    addWheel(QStringLiteral("rightWheel"), 1);
    addKnob(QStringLiteral("LD"));
    addKnob(QStringLiteral("RD"));
    // These names also serve as the painted captions, which layoutMiddle() reads back from
    // objectName().
    for (const char *name : {"SA", "SB", "SC", "SD", "SE", "SF"})
        addSwitch(QString::fromLatin1(name), true);
    for (int i = 1; i <= 8; ++i)
        addButton(QStringLiteral("F%1").arg(i));
}

void CedarInterface::applyIndicators(const QVector<bool> &lit)
{
    // Frames arrive as a stream, so an unchanged state returns before anything is invalidated.
    // value(0) gives false for an empty vector.
    if (lit.value(0) == m_returnKeyLit) return;
    m_returnKeyLit = lit.value(0);
    invalidatePicture(m_returnKeyRect);
}

void CedarInterface::layoutMiddle(QPainter &p, const Units &un)
{
    const int u = un.u, c = un.c, q = un.q, bh = un.bh;
    const int k = std::min(q, 3 * u) + 5;
    const int w = std::min(3 * u, c / 2);
    const int s = std::min(8 * u, c);
    const auto &F = buttons();
    const auto &sw = switches(); // SA SB SC SD SE SF
    // Multiplying before dividing keeps the half unit: u = 15 gives 75 / 2 = 37, while 5 * (15 /
    // 2) would give 35.
    const int swW = u, swH = 5 * u / 2;

    // Indexes count from 0, so these are F7 and F8. The left one starts at c + 5 and the right one
    // ends at 3 * c + 55, the same outer edges the wheels use below.
    F[6]->setGeometry(c + 5, 3 * u + 5, q - 5, bh);
    F[7]->setGeometry(3 * c - q + 60, 3 * u + 5, q - 5, bh);

    // Each switch is captioned in a rectangle of its own size beside it.
    struct Placed
    {
        int index;
        int x;
        int y;
        int captionX;
    };
    // SC, SD, SE and SF form the upper row, SA and SB the lower one. SC, SD and SA have their
    // caption one switch width to the left, the others directly to the right.
    const Placed placed[] = {
        {2, 3 * c / 2 + 5, 2 * u + 5, 3 * c / 2 - u + 5},
        {3, 2 * c - q + 5, 2 * u + 5, 2 * c - q - u + 5},
        {4, 9 * c / 4 - u + 55, 2 * u + 5, 9 * c / 4 + 55},
        {5, 5 * c / 2 - u + 55, 2 * u + 5, 5 * c / 2 + 55},
        {0, 3 * c / 2 + 5, 5 * u + 5, 3 * c / 2 - u + 5},
        {1, 5 * c / 2 - u + 55, 5 * u + 5, 5 * c / 2 + 55},
    };
    for (const Placed &sp : placed) {
        sw[sp.index]->setGeometry(sp.x, sp.y, swW, swH);
        caption(p, QRect(sp.captionX, sp.y, swW, swH), sw[sp.index]->objectName(), Qt::AlignCenter);
    }

    const int ldX = 2 * c - q - 20;
    const int rdX = 9 * c / 4 + u / 2 - k + 55;
    knobs()[0]->setGeometry(ldX, 11 * u / 2 + 10, k, k);
    knobs()[1]->setGeometry(rdX, 11 * u / 2 + 10, k, k);
    // The caption is u high and starts u above the knob, so it ends exactly at the knob's top
    // edge.
    caption(p, QRect(ldX, 9 * u / 2 + 10, k, u), QStringLiteral("LD"), Qt::AlignCenter);
    caption(p, QRect(rdX, 9 * u / 2 + 10, k, u), QStringLiteral("RD"), Qt::AlignCenter);

    wheels()[0]->setGeometry(c + 5, 5 * u + 5, w, w);
    wheels()[1]->setGeometry(3 * c - w + 55, 5 * u + 5, w, w);
    caption(p, QRect(c + 5, 13 * u / 2 + 5, q, bh), QStringLiteral("LW"), Qt::AlignCenter);
    caption(p, QRect(3 * c - w + 55, 13 * u / 2 + 5, q, bh), QStringLiteral("RW"), Qt::AlignCenter);

    placeMainSticks(p, un, 9 * u + 5, s);

    const int rowY = 35 * u / 2 + 5;
    const int offsets[3] = {0, q, c / 2};
    // Each pass places a pair at the same offset in both halves: i = 1 puts F2 at c + 5 + q and F5
    // at 2 * c + 55 + q.
    for (int i = 0; i < 3; ++i) {
        F[i]->setGeometry(c + 5 + offsets[i], rowY, q - 5, bh);
        F[3 + i]->setGeometry(2 * c + 55 + offsets[i], rowY, q - 5, bh);
    }

    const int r = std::min(3 * u / 2 - 5, q - 10);
    // Kept in the member because applyIndicators() needs it to repaint the key later.
    m_returnKeyRect = QRect(3 * c - r + 40, rowY, r, r);
    p.save();
    p.setBrush(m_returnKeyLit ? QBrush(Palette::Accent) : QBrush(Qt::NoBrush));
    p.drawEllipse(m_returnKeyRect);
    const QPixmap arrow = WidgetPicture::load(QStringLiteral("/image/comeback.png"));
    // Without the picture the circle still shows the key and its state.
    if (!arrow.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawPixmap(m_returnKeyRect.adjusted(5, 5, -5, -5), arrow);
    }
    p.restore();
    caption(p, QRect(m_returnKeyRect.x() + r, m_returnKeyRect.y() + r / 2, r / 2, r / 2),
            QStringLiteral("F9"), Qt::AlignLeft | Qt::AlignTop);
}
