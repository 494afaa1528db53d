// SPDX-License-Identifier: GPL-3.0-or-later
#include "dial.h"
#include "palette.h"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

#include <cmath>

Dial::Dial(QWidget *parent)
    : QWidget(parent), HostedPart(this), m_penColor(Palette::Scale), m_brush(Palette::Accent)
{}

void Dial::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    m_layer.invalidate();
    m_pointers.invalidate();
    repaintPart();
}

void Dial::setBrush(const QBrush &brush)
{
    if (m_brush == brush) return;
    m_brush = brush;
    m_pointers.invalidate();
    repaintPart();
}

void Dial::setPosition(int position)
{
    const int clamped = m_direction == 0 ? qBound(-90, position, 0) : qBound(0, position, 90);
    if (clamped == m_position) return;
    // Only the pointer and its arc move: repaint where they were and where they go.
    const QRect before = movingRect();
    m_position = clamped;
    repaintPart(before.united(movingRect()));
}

QRect Dial::movingRect() const
{
    // The pointer (a narrow pie from the centre) and the arc lie on the circle between
    // 45 and 135 degrees turned back by the position; the box around the centre and that
    // stretch of the circle, with its extreme points, holds both.
    const int r = qMin(width(), height()) / 2;
    const double R = r - 5;
    const int lo = 45 - m_position;
    const int hi = 135 - m_position;
    QPolygonF points;
    points << QPointF(r, r);
    const auto onCircle = [&](int degrees) {
        const double t = qDegreesToRadians(double(degrees));
        points << QPointF(r + R * std::cos(t), r - R * std::sin(t));
    };
    onCircle(lo);
    onCircle(hi);
    for (int extreme = -360; extreme <= 360; extreme += 90) // the circle's outermost points
        if (extreme > lo && extreme < hi) onCircle(extreme);
    // The pens are 2 px wide and antialiased.
    return points.boundingRect().toAlignedRect().adjusted(-3, -3, 3, 3) & rect();
}

void Dial::setDirection(int direction)
{
    if ((direction != 0 && direction != 1) || direction == m_direction) return;
    m_direction = direction;
    m_layer.invalidate();
    m_pointers.invalidate();
    repaintPart();
}

void Dial::setBackdrop(const Backdrop *backdrop)
{
    m_layer.setBackdrop(backdrop);
    markOpaque(this, backdrop != nullptr);
}

void Dial::resizeEvent(QResizeEvent *event)
{
    m_layer.invalidate();
    QWidget::resizeEvent(event);
}

void Dial::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintPart(p, event->region());
}

void Dial::paintPart(QPainter &p, const QRegion &region)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    m_layer.draw(p, this, region, [this](QPainter &q) { paintStatic(q); });
    m_pointers.draw(p, this, m_position, movingRect(), [this](QPainter &q) { paintMoving(q); });
}

// The pointer, a narrow pie from the centre, and the arc of the wheel's travel.
void Dial::paintMoving(QPainter &p) const
{
    const int r = qMin(width(), height()) / 2;
    p.translate(r, r);
    const QRect D = QRect(-r, -r, 2 * r, 2 * r).adjusted(5, 5, -5, -5);
    QPen pen(m_penColor, 2);
    p.setPen(pen);
    p.setBrush(m_brush);
    p.drawPie(D, (82 - m_position) * 16, 16 * 16);
    p.setPen(QPen(m_brush.color(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(D, (45 - m_position) * 16, 90 * 16);
}

void Dial::paintStatic(QPainter &p) const
{
    const int r = qMin(width(), height()) / 2;
    p.translate(r, r);
    const QRect D = QRect(-r, -r, 2 * r, 2 * r).adjusted(5, 5, -5, -5);
    QPen pen(m_penColor, 1, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(D);
    p.drawLine(-r, 0, r, 0);
    p.drawLine(0, -r, 0, r);
    pen.setWidth(5);
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    p.drawArc(D, (m_direction == 0 ? 45 : -45) * 16, 180 * 16);
}

void Dial::releasePictures()
{
    m_layer.release();
    m_pointers.invalidate();
}

void Dial::hideEvent(QHideEvent *event)
{
    releasePictures();
    QWidget::hideEvent(event);
}
