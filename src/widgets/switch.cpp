// SPDX-License-Identifier: GPL-3.0-or-later
#include "switch.h"

#include "palette.h"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>

// Draws a three-position switch from one kept picture per position. A new index just selects
// another picture, while a new colour or direction shows in all three and so makes them stale
// first. Hiding the widget gives the pictures back.
Switch::Switch(QWidget *parent) : QWidget(parent), HostedPart(this), m_penColor(Palette::Scale) {}

void Switch::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    m_looks.restyle();
    repaintPart();
}

void Switch::setIndex(int index)
{
    // The index also selects the look in paintPart(), so it must stay within the three that exist.
    if (index < 0 || index > 2 || index == m_index) return;
    m_index = index;
    repaintPart();
}

void Switch::setDirection(bool vertical)
{
    if (m_direction == vertical) return;
    m_direction = vertical;
    m_looks.restyle();
    repaintPart();
}

void Switch::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintPart(p, event->region());
}

void Switch::paintPart(QPainter &p, const QRegion &region)
{
    m_looks[m_index].draw(p, this, region, [this](QPainter &q) { paintLook(q); });
}

void Switch::paintLook(QPainter &p) const
{
    // Drawn as the vertical form; the horizontal one swaps the axes on the way out.
    const bool vertical = m_direction;
    const int w = vertical ? width() : height();
    const int h = vertical ? height() : width();
    auto out = [vertical](const QRect &r) {
        return vertical ? r : QRect(r.y(), r.x(), r.height(), r.width());
    };
    auto line = [&p, vertical](int x1, int y1, int x2, int y2) {
        if (vertical)
            p.drawLine(x1, y1, x2, y2);
        else
            p.drawLine(y1, x1, y2, x2);
    };

    const int t = h / 3;
    // With h = 100, t is 33 and the knob's slot starts at 1, 34 or 67.
    const QRect K(1, t * m_index + 1, w - 2, t - 2);

    QPen pen(m_penColor, 2, Qt::SolidLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(out(QRect(0, 0, w, h).adjusted(w / 5, 1, -(w / 5), -1)));

    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    line(0, t, w, t);
    // Measured from the far end, so the middle slot takes what the division by 3 leaves over:
    // dashes at 33 and 67 for h = 100.
    line(0, h - t, w, h - t);

    p.setPen(QPen(Qt::white));
    p.setBrush(Palette::Accent);
    // K already starts at 1, so the knob lies 2 pixels inside the frame's sides: with w = 50 the
    // frame starts at 10 and the knob at 12.
    p.drawRect(out(K.adjusted(w / 5 + 1, 1, -(w / 5 + 1), -1)));
}

void Switch::releasePictures()
{
    m_looks.release();
}

void Switch::hideEvent(QHideEvent *event)
{
    releasePictures();
    QWidget::hideEvent(event);
}
