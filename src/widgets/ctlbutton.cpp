// SPDX-License-Identifier: GPL-3.0-or-later
#include "ctlbutton.h"
#include "palette.h"

#include <QEvent>
#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>

// Draws the button from pictures kept per look, so a repaint need not draw the frames and caption
// again. Both the widget's own paint and a host's go through paintPart(), which picks the look and
// passes paintLook() to fill it. A new colour, text or font restyles the looks before
// repaintPart(); a new state only repaints.
CtlButton::CtlButton(QWidget *parent)
    : QWidget(parent), HostedPart(this), m_penColor(Qt::white), m_text(QStringLiteral("Fx"))
{}

void CtlButton::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    m_looks.restyle();
    repaintPart();
}

void CtlButton::setText(const QString &text)
{
    if (m_text == text) return;
    m_text = text;
    m_looks.restyle();
    repaintPart();
}

void CtlButton::setState(int state)
{
    // Compares the raw values: going from 0 to 3 still repaints, though both show look 0.
    if (m_state == state) return;
    m_state = state;
    repaintPart();
}

void CtlButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_looks.restyle();
        repaintPart();
    }
    QWidget::changeEvent(event);
}

void CtlButton::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintPart(p, event->region());
}

void CtlButton::paintPart(QPainter &p, const QRegion &region)
{
    // States other than 1 and 2 look like 0.
    StaticLayer &look = m_looks[m_state == 1 || m_state == 2 ? m_state : 0];
    look.draw(p, this, region, [this](QPainter &q) { paintLook(q); });
}

void CtlButton::paintLook(QPainter &p) const
{
    p.setPen(m_penColor);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect().adjusted(5, 5, -5, -5), 5, 5);

    // In a 60 by 30 button the outer frame is 50 by 20 and this one 46 by 16.
    const QRect inner = rect().adjusted(7, 7, -7, -7);
    if (m_state == 1)
        p.setBrush(Palette::Accent);
    else if (m_state == 2)
        p.setBrush(Palette::Pressed);
    // Only the pen changes here: without a lit state the brush is still NoBrush, leaving the frame
    // empty.
    p.setPen(Palette::Neutral);
    p.drawRoundedRect(inner, 5, 5);

    p.setPen(Qt::white);
    p.drawText(inner, Qt::AlignCenter, m_text);
}

void CtlButton::releasePictures()
{
    m_looks.release();
}

void CtlButton::hideEvent(QHideEvent *event)
{
    releasePictures();
    QWidget::hideEvent(event);
}
