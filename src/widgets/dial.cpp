// SPDX-License-Identifier: GPL-3.0-or-later
#include "dial.h"

#include <QPaintEvent>
#include <QPainter>

Dial::Dial(QWidget *parent)
    : QWidget(parent), m_penColor(155, 155, 155), m_brush(QColor(66, 170, 249))
{}

void Dial::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    m_layer.invalidate();
    update();
}

void Dial::setBrush(const QBrush &brush)
{
    if (m_brush == brush) return;
    m_brush = brush;
    update();
}

void Dial::setPosition(int position)
{
    const int clamped = m_direction == 0 ? qBound(-90, position, 0) : qBound(0, position, 90);
    if (clamped == m_position) return;
    m_position = clamped;
    update();
}

void Dial::setDirection(int direction)
{
    if ((direction != 0 && direction != 1) || direction == m_direction) return;
    m_direction = direction;
    m_layer.invalidate();
    update();
}

void Dial::setBackdrop(const Backdrop *backdrop)
{
    m_layer.setBackdrop(backdrop);
    setAttribute(Qt::WA_OpaquePaintEvent, backdrop != nullptr);
    update();
}

void Dial::resizeEvent(QResizeEvent *event)
{
    m_layer.invalidate();
    QWidget::resizeEvent(event);
}

void Dial::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    m_layer.draw(p, this, event->region(), [this](QPainter &q) { paintStatic(q); });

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
