// SPDX-License-Identifier: GPL-3.0-or-later
#include "steeringwheel.h"

#include "palette.h"

#include <QEvent>
#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>

// Shows which directions are lit by copying a kept picture instead of drawing the hat each time.
// paintPart() packs the flags and the button state into one number that picks the look, and
// paintLook() runs when that look has to be built. Flag changes are stored without a repaint,
// while the other setters ask for one themselves. Hiding the widget gives the pictures back.
SteeringWheel::SteeringWheel(QWidget *parent, int state)
    : QWidget(parent), HostedPart(this), m_penColor(Qt::white), m_state(state)
{}

void SteeringWheel::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    m_looks.restyle();
    repaintPart();
}

void SteeringWheel::setState(int state)
{
    if (m_state == state) return;
    m_state = state;
    // With or without its centre button the hat keeps a look of its own per lit set.
    repaintPart();
}

void SteeringWheel::changeEvent(QEvent *event)
{
    // The letters are translated and drawn in the widget's font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) {
        m_looks.restyle();
        repaintPart();
    }
    QWidget::changeEvent(event);
}

void SteeringWheel::setDirectionFlag(int index, bool on)
{
    if (index < 0 || index > 4) return;
    m_flags[index] = on;
}

bool SteeringWheel::directionFlag(int index) const
{
    return index >= 0 && index <= 4 && m_flags[index];
}

void SteeringWheel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintPart(p, event->region());
}

void SteeringWheel::paintPart(QPainter &p, const QRegion &region)
{
    int lit = 0;
    // A centre flag without a button is left out, so one look is not kept under two numbers. Up
    // and right lit with a button give 1 + 8 + 32 = 41; the highest sum, 63, still fits the 64
    // looks.
    for (int i = 0; i < 5; ++i)
        if (m_flags[i] && (i != Centre || m_state != 0)) lit |= 1 << i;
    if (m_state != 0) lit |= 1 << 5;
    m_looks[lit].draw(p, this, region, [this](QPainter &q) { paintLook(q); });
}

void SteeringWheel::paintLook(QPainter &p) const
{
    const QRect E = rect().adjusted(5, 5, -5, -5);
    const int starts[4] = {135, 225, 315, 45}; // up, left, down, right
    p.setPen(Palette::Neutral);
    for (int i = 0; i < 4; ++i) {
        p.setBrush(m_flags[i] ? Palette::Accent : Palette::Neutral);
        // Qt takes sixteenths of a degree, anticlockwise from three o'clock, so the negative span
        // runs clockwise: up goes from 135 to 45 degrees.
        p.drawPie(E, starts[i] * 16, -90 * 16);
    }

    p.setPen(QPen(Palette::Background, 8));
    p.drawLine(E.topLeft(), E.bottomRight());
    p.drawLine(E.topRight(), E.bottomLeft());
    p.setBrush(Palette::Background);
    const int qw = E.width() / 4;
    const int qh = E.height() / 4;
    p.drawEllipse(E.adjusted(qw, qh, -qw, -qh));

    // Lying 8 pixels further in than the hub leaves a ring of background around the button: a
    // widget 110 wide gives an E of 100, a hub of 50 and a centre of 34.
    const QRect centre = E.adjusted(qw + 8, qh + 8, -(qw + 8), -(qh + 8));
    if (m_state != 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_flags[Centre] ? Palette::Accent : Palette::Neutral);
        p.drawEllipse(centre);
    }

    const int fw = E.width() / 5;
    const int fh = E.height() / 5;
    p.setPen(Qt::white);
    p.drawText(QRect(E.x(), E.y(), E.width(), fh), Qt::AlignCenter, tr("U"));
    p.drawText(QRect(E.x(), E.y(), fw, E.height()), Qt::AlignCenter, tr("L"));
    p.drawText(QRect(E.x() + E.width() - fw, E.y(), fw, E.height()), Qt::AlignCenter, tr("R"));
    p.drawText(QRect(E.x(), E.y() + E.height() - fh, E.width(), fh), Qt::AlignCenter, tr("D"));
    p.drawText(centre, Qt::AlignCenter, tr("O"));
}

void SteeringWheel::releasePictures()
{
    m_looks.release();
}

void SteeringWheel::hideEvent(QHideEvent *event)
{
    releasePictures();
    QWidget::hideEvent(event);
}
