// SPDX-License-Identifier: GPL-3.0-or-later
#include "rotaryknob.h"

#include "palette.h"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

namespace {
// Draws a dial in two cached parts: ring, scale arc, top mark and hub in m_layer, and the turning
// pointer in m_pointers, one picture per position. A colour change drops both and asks for a
// repaint, while a new position keeps them. paintPart() lays the pointer over the static layer.
// The geometry starts from half the shorter side, so in a widget that isn't square the dial sits
// at the top left.
constexpr double kPi = 3.1416;

QPointF polar(double degrees, double rho)
{
    // Angles run counterclockwise from the right; y is negated because widget rows grow downwards,
    // so 90 degrees gives (0, -rho).
    const double t = degrees * kPi / 180.0;
    return QPointF(rho * qCos(t), -rho * qSin(t));
}
} // namespace

RotaryKnob::RotaryKnob(QWidget *parent)
    : QWidget(parent), HostedPart(this), m_penColor(Palette::Scale),
      m_pointerBrush(Palette::Accent)
{}

void RotaryKnob::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    m_layer.invalidate();
    m_pointers.invalidate();
    repaintPart();
}

void RotaryKnob::setPointerBrush(const QBrush &brush)
{
    if (m_pointerBrush == brush) return;
    m_pointerBrush = brush;
    // The hub in the static layer is filled with this brush too, so both caches go.
    m_layer.invalidate();
    m_pointers.invalidate();
    repaintPart();
}

void RotaryKnob::setPosition(int position)
{
    const int clamped = qBound(0, position, 100);
    if (clamped == m_position) return;
    // Only the pointer turns: repaint where it was and where it goes.
    const QRect before = pointerRect();
    // pointerRect() reads m_position, so the old rectangle has to be taken before this line.
    m_position = clamped;
    repaintPart(before.united(pointerRect()));
}

void RotaryKnob::setBackdrop(const Backdrop *backdrop)
{
    m_layer.setBackdrop(backdrop);
    markOpaque(this, backdrop != nullptr);
}

void RotaryKnob::resizeEvent(QResizeEvent *event)
{
    // m_pointers needs no call here: its draw() compares the widget's size and clears itself.
    m_layer.invalidate();
    QWidget::resizeEvent(event);
}

void RotaryKnob::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintPart(p, event->region());
}

void RotaryKnob::paintPart(QPainter &p, const QRegion &region)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    m_layer.draw(p, this, region, [this](QPainter &q) { paintStatic(q); });
    m_pointers.draw(p, this, m_position, pointerRect(), [this](QPainter &q) {
        const int r = qMin(width(), height()) / 2;
        q.translate(r, r);
        q.setPen(QPen(m_penColor, 1));
        q.setBrush(m_pointerBrush);
        q.drawPolygon(pointer());
    });
}

// The pointer turns clockwise over the scale: 0 at its lower left end (225 degrees),
// 50 on the top mark, 100 at its lower right end (-45). Around the knob's centre.
QPolygonF RotaryKnob::pointer() const
{
    const int r = qMin(width(), height()) / 2;
    // Integer division drops the fraction: position 1 gives 2 degrees, 50 gives 135, which puts
    // the tip at 90.
    const int a = m_position * 270 / 100;
    return QPolygonF() << polar(225 - a, r - 8) << polar(135 - a, 3) << polar(315 - a, 3);
}

QRect RotaryKnob::pointerRect() const
{
    const int r = qMin(width(), height()) / 2;
    // Two pixels more for the antialiased outline.
    return pointer().boundingRect().translated(r, r).toAlignedRect().adjusted(-2, -2, 2, 2) &
           rect();
}

void RotaryKnob::paintStatic(QPainter &p) const
{
    const int r = qMin(width(), height()) / 2;
    p.translate(r, r);
    const QRectF K = QRectF(-r, -r, 2.0 * r, 2.0 * r).adjusted(5, 5, -5, -5);
    QPen pen(m_penColor, 1);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(K);
    pen.setWidth(5);
    p.setPen(pen);
    // Qt counts arcs in sixteenths of a degree, counterclockwise from the right: from -45 through
    // the top to 225.
    p.drawArc(K, -45 * 16, 270 * 16);
    pen.setWidth(3);
    p.setPen(pen);
    p.drawLine(QPointF(0, -r), QPointF(0, 10 - r));
    pen.setWidth(1);
    p.setPen(pen);
    p.setBrush(m_pointerBrush);
    p.drawEllipse(QPointF(0, 0), 5, 5);
}

void RotaryKnob::releasePictures()
{
    m_layer.release();
    m_pointers.invalidate();
}

void RotaryKnob::hideEvent(QHideEvent *event)
{
    releasePictures();
    QWidget::hideEvent(event);
}
