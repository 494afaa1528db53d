// SPDX-License-Identifier: GPL-3.0-or-later
#include "sbuschannel.h"

#include <QPainter>
#include <QPolygon>

#include <cstdlib>

namespace {
const QColor kAccent(66, 170, 249);
}

SbusChannel::SbusChannel(QWidget *parent) : QWidget(parent), m_penColor(155, 155, 155) {}

void SbusChannel::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    update();
}

void SbusChannel::setVal(int val)
{
    m_val = qBound(-150, val, 150);
    update();
}

void SbusChannel::setHold(int hold)
{
    if (m_hold == hold) return;
    m_hold = hold;
    update();
}

void SbusChannel::setIndex(int index)
{
    if (m_index == index) return;
    m_index = index;
    update();
}

void SbusChannel::setThrottleEnable(bool on)
{
    if (m_throttleEnable == on) return;
    m_throttleEnable = on;
    update();
}

void SbusChannel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (m_index == 0)
        paintHorizontal(p);
    else
        paintVertical(p);
}

void SbusChannel::paintHorizontal(QPainter &p)
{
    const int w = width();
    const int h = height();
    const int m = h / 5;
    const int span = w - 62;
    const int half = span / 2;
    const QRect B(1, m, span, h - 2 * m);
    const QRect T(w - 55, m, 55, h - 2 * m);

    QPen pen(m_penColor);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(B);
    p.drawText(T, Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_val));

    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    for (int x : {span / 6 + 1, half + 1, 5 * span / 6 + 1})
        p.drawLine(x, 0, x, h);

    if (m_val != 0) {
        const int length = (half - 1) * std::abs(m_val) / 150;
        const int x = m_val > 0 ? 1 + half : 1 + half - length;
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRect(QRect(x, B.y() + 1, length, B.height() - 2));
    }

    if (m_throttleEnable) {
        // The hold value is not bounded on write; the marker stays within the
        // scale's ends (and the multiply within int).
        const int hold = qBound(-150, m_hold, 150);
        const QPoint tip(1 + half + hold * span / 300, h - m);
        p.setPen(Qt::NoPen);
        p.setBrush(m_penColor);
        p.drawPolygon(QPolygon() << tip << QPoint(tip.x() - m, h) << QPoint(tip.x() + m, h));
    }
}

void SbusChannel::paintVertical(QPainter &p)
{
    const int w = width();
    const int h = height();
    const int m = w / 5;
    const int span = h - 2;
    const int half = span / 2;
    const QRect B(m, 1, w - 2 * m, span);

    QPen pen(m_penColor);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(B);

    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    for (int y : {span / 6 + 1, half + 1, 5 * span / 6 + 1})
        p.drawLine(0, y, w, y);

    if (m_val != 0) {
        const int length = (half - 1) * std::abs(m_val) / 150;
        const int y = m_val > 0 ? 1 + half - length : 1 + half;
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRect(QRect(B.x() + 1, y, B.width() - 2, length));
    }
}
