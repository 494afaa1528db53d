// SPDX-License-Identifier: GPL-3.0-or-later
#include "rocker.h"

#include "palette.h"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>

#include <cmath>

namespace {
constexpr double kPi = 3.1416;
} // namespace

Rocker::Rocker(QWidget *parent)
    : QWidget(parent), HostedPart(this), m_framePen(Palette::Scale, 2, Qt::DashLine),
      m_ballPen(Palette::Scale, 1, Qt::SolidLine), m_brush(Qt::NoBrush),
      m_ballBrush(Palette::Accent)
{}

void Rocker::setRadius(int radius)
{
    if (m_radius == radius) return;
    m_radius = radius;
    m_layer.invalidate();
    m_lit.invalidate();
    m_ball = QPixmap();
    repaintPart();
}

void Rocker::setIsZAxis(bool on)
{
    if (m_is_z_axis == on) return;
    m_is_z_axis = on;
    m_layer.invalidate();
    m_lit.invalidate();
    applyBackdrop();
}

void Rocker::setPenColor(const QColor &color)
{
    if (m_framePen.color() == color) return;
    m_framePen.setColor(color);
    m_ballPen.setColor(color);
    m_layer.invalidate();
    m_lit.invalidate();
    m_ball = QPixmap();
    repaintPart();
}

void Rocker::setBrush(const QBrush &brush)
{
    if (m_brush == brush) return;
    m_brush = brush;
    m_layer.invalidate();
    m_lit.invalidate();
    repaintPart();
}

void Rocker::setPosition(const QPoint &position)
{
    const QPoint clamped(qBound(-30, position.x(), 30), qBound(-30, position.y(), 30));
    if (clamped == m_position) return;
    // Only the ball moves: repaint where it was and where it goes.
    const QRect before = ballRect();
    m_position = clamped;
    repaintPart(before.united(ballRect()));
}

QRect Rocker::ballRect() const
{
    const int r = qMin(width(), height()) / 2;
    const int m = m_radius;
    const int R = r - m;
    const QPoint centre(r + m_position.x() * R / 30, r - m_position.y() * R / 30);
    // The ball's outline is antialiased: two pixels of margin on every side.
    return QRect(centre.x() - m - 2, centre.y() - m - 2, 2 * m + 5, 2 * m + 5);
}

void Rocker::setZAxisPer(double per)
{
    // Written this way round so that NaN is refused as well.
    if (!(per >= -1.0 && per <= 1.0)) return;
    if (m_z_axis_per == per) return;
    const double before = m_z_axis_per;
    m_z_axis_per = per;
    repaintPart(sectorChange(before, per));
}

QRegion Rocker::sectorChange(double before, double after) const
{
    // Pies start at the top (90 degrees) and turn by the span, in 1/16 degree.
    const double a0 = 90.0 + sectorSpan(before) / 16.0;
    const double a1 = 90.0 + sectorSpan(after) / 16.0;
    if (a0 == a1) return QRegion();
    const double lo = qDegreesToRadians(std::min(a0, a1));
    const double hi = qDegreesToRadians(std::max(a0, a1));
    const int r = qMin(width(), height()) / 2;
    const double R = r - m_radius;
    // The wedge runs from the centre out to the frame circle: a box for each stretch
    // of the radius hugs it far closer than one box would. Where the lit picture
    // differs from the bare one only in the ring, the wedge starts at the ring.
    const int Slices = m_ringOnly ? 2 : 4;
    const double start = m_ringOnly ? std::max(0.0, R - 2 * m_radius - 3) : 0.0;
    QRegion change;
    const auto at = [r](double angle, double radius) {
        return QPointF(r + radius * std::cos(angle), r - radius * std::sin(angle));
    };
    // Where the two pies agree (both lit from the top to the nearer end) nothing
    // changes: only the stretch between their ends repaints. When the ends lie on both
    // sides of the top, that stretch reaches highest there.
    const double top = qDegreesToRadians(90.0);
    const bool overTop = lo <= top && top <= hi;
    for (int i = 0; i < Slices; ++i) {
        const double inner = start + (R - start) * i / Slices;
        const double outer = start + (R - start) * (i + 1) / Slices;
        QPolygonF corners;
        corners << at(lo, inner) << at(lo, outer) << at(hi, inner) << at(hi, outer);
        if (overTop) corners << at(top, inner) << at(top, outer);
        // Three pixels more for the antialiased edges of both pies.
        change += corners.boundingRect().toAlignedRect().adjusted(-3, -3, 3, 3);
    }
    return change & sectorRect();
}

void Rocker::setBackdrop(const Backdrop *backdrop)
{
    m_backdrop = backdrop;
    applyBackdrop();
}

void Rocker::applyBackdrop()
{
    m_layer.setBackdrop(m_backdrop);
    m_lit.setBackdrop(m_backdrop);
    markOpaque(this, m_backdrop != nullptr);
}

QRect Rocker::sectorRect() const
{
    // The sector spans 45 degrees either side of the top, out to the frame circle;
    // two pixels more for the antialiased edge.
    const int r = qMin(width(), height()) / 2;
    const int R = r - m_radius;
    const int half = int(std::ceil(R * std::sqrt(0.5)));
    return QRect(r - half - 2, r - R - 2, 2 * half + 5, R + 5);
}

QRect Rocker::overdraw() const
{
    // The twist's wedge reaches past the frame circle, and past the widget.
    if (m_is_z_axis && sectorSpan(m_z_axis_per) != 0) return rect().adjusted(-1, -1, 1, 1);
    return ballRect();
}

void Rocker::resizeEvent(QResizeEvent *event)
{
    m_layer.invalidate();
    m_lit.invalidate();
    QWidget::resizeEvent(event);
}

void Rocker::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    paintPart(p, event->region());
}

void Rocker::paintPart(QPainter &p, const QRegion &region)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const auto frame = [this](QPainter &q) { paintStatic(q); };

    if (!m_is_z_axis) {
        m_layer.draw(p, this, region, frame);
    } else if (!m_backdrop) {
        // Over whatever the parent painted: the sector, then the frame blended on top.
        paintSector(p, sectorSpan(m_z_axis_per));
        m_layer.draw(p, this, region, frame);
    } else {
        // The twist sector over the picture: the part of the fully lit picture within
        // the pie of the twist. Only the pie's moving edge is drawn anew; the ring's
        // own edges, and the frame over it, come from the lit picture.
        m_layer.draw(p, this, region, frame);
        const int span = sectorSpan(m_z_axis_per);
        if (span != 0 && region.intersects(sectorRect())) {
            m_lit.prepare(this, [this, &frame](QPainter &q) {
                // A little past both ends: the pie's cut at the end of the scale is the
                // only edge there, and what the inner pie leaves along an edge of its
                // own stays outside the scale.
                paintSector(q, FullSpan + Beyond);
                paintSector(q, -FullSpan - Beyond);
                frame(q);
            });
            if (m_lit.generation() != m_ringCheckedLit || m_layer.generation() != m_ringCheckedBare)
                noteRingOnly();
            // The pie's two edges from the centre, as far as past the frame circle (the
            // ring's outer edge is the lit picture's): a triangle whose far side, even
            // for the widest twist, stays outside the circle.
            const int r = qMin(width(), height()) / 2;
            const double reach = (r - m_radius + 4) / std::cos(qDegreesToRadians(22.5));
            const double end = qDegreesToRadians(90.0 + span / 16.0);
            const QPointF wedge[3] = {
                QPointF(r, r), QPointF(r, r - reach),
                QPointF(r + reach * std::cos(end), r - reach * std::sin(end))};
            // A texture brush takes the pixmap's device pixel ratio into account.
            p.setPen(Qt::NoPen);
            p.setBrush(QBrush(m_lit.pixmap()));
            p.drawPolygon(wedge, 3);
        }
    }

    const int m = m_radius;
    // The ball sits on whole pixels, so one picture of it serves every position.
    const qreal ratio = devicePixelRatioF();
    const int side = 2 * m + 5;
    if (m_ball.isNull() || m_ball.devicePixelRatio() != ratio ||
        m_ball.size() != QSize(side, side) * ratio) {
        m_ball = QPixmap(QSize(side, side) * ratio);
        m_ball.setDevicePixelRatio(ratio);
        m_ball.fill(Qt::transparent);
        QPainter b(&m_ball);
        b.setRenderHint(QPainter::Antialiasing, true);
        b.setPen(m_ballPen);
        b.setBrush(m_ballBrush);
        b.drawEllipse(QPoint(m + 2, m + 2), m, m);
    }
    p.drawPixmap(ballRect().topLeft(), m_ball);
}

// Whether the lit picture is the bare one everywhere inside the ring (the inner pie
// paints the colour the picture under the stick has there): then a twist changes
// only the ring, and only the ring is repainted.
void Rocker::noteRingOnly()
{
    const bool was = m_ringOnly;
    m_ringCheckedLit = m_lit.generation();
    m_ringCheckedBare = m_layer.generation();
    m_ringOnly = false;
    const QImage lit = m_lit.pixmap().toImage();
    const QImage bare = m_layer.pixmap().toImage();
    if (lit.size() != bare.size() || lit.format() != bare.format() || lit.depth() != 32) return;
    const qreal ratio = lit.devicePixelRatio();
    const int r = qMin(width(), height()) / 2;
    const double inside = (r - m_radius - 2 * m_radius - 3) * ratio;
    const QRect area = devicePixels(sectorRect(), ratio) & lit.rect();
    const double centre = r * ratio;
    bool same = true;
    for (int y = area.top(); same && y <= area.bottom(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(lit.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(bare.constScanLine(y));
        const double dy = y + 0.5 - centre;
        for (int x = area.left(); x <= area.right(); ++x) {
            const double dx = x + 0.5 - centre;
            // Within the scale (45 degrees either side of the top, and a pixel's
            // antialiasing more): the lit picture is never shown beyond it.
            const bool onScale = -dy > 0 && std::abs(dx) <= -dy + 1.5 * ratio;
            if (onScale && dx * dx + dy * dy < inside * inside && a[x] != b[x]) {
                same = false;
                break;
            }
        }
    }
    m_ringOnly = same;
    // A wider change than the last repaints covered: show all of it once.
    if (was && !m_ringOnly) repaintPart();
}

void Rocker::paintSector(QPainter &p, int span) const
{
    const int r = qMin(width(), height()) / 2;
    const int m = m_radius;
    const int R = r - m;
    const QRect F(-R, -R, 2 * R, 2 * R);
    const QRect Z = F.adjusted(2 * m, 2 * m, -2 * m, -2 * m);
    p.save();
    p.translate(r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(m_ballBrush);
    p.drawPie(F, 90 * 16, span);
    p.setPen(Palette::Background);
    p.setBrush(Palette::Background);
    p.drawPie(Z, 90 * 16, span);
    p.restore();
}

void Rocker::paintStatic(QPainter &p) const
{
    const int r = qMin(width(), height()) / 2;
    const int m = m_radius;
    const int R = r - m;
    p.translate(r, r);
    const QRect F(-R, -R, 2 * R, 2 * R);

    QPen solidPen = m_framePen;
    solidPen.setStyle(Qt::SolidLine);

    if (m_is_z_axis) {
        const QRect Z = F.adjusted(2 * m, 2 * m, -2 * m, -2 * m);
        p.setPen(solidPen);
        p.setBrush(m_brush);
        p.drawArc(Z, 45 * 16, 90 * 16);
        for (int i = 0; i <= 20; ++i) {
            const double a = (45.0 + 4.5 * i) * kPi / 180.0;
            const double inner = R - 2 * m;
            p.drawLine(QPointF(inner * qCos(a), -inner * qSin(a)),
                       QPointF(R * qCos(a), -R * qSin(a)));
        }
    }

    p.setPen(m_framePen);
    p.setBrush(m_brush);
    p.drawRect(F);
    p.drawEllipse(F);

    p.setPen(solidPen);
    p.drawLine(-R, 0, R, 0);
    p.drawLine(0, -R, 0, R);
    const int third = R / 3;
    const int ticks[7] = {-R, -R + third, -R + 2 * third, 0, -R + 4 * third, -R + 5 * third, R};
    for (int t : ticks) {
        p.drawLine(t, -m, t, m);
        p.drawLine(-m, t, m, t);
    }

    p.setBrush(m_framePen.color());
    p.drawEllipse(QPoint(0, 0), m, m);
}

void Rocker::releasePictures()
{
    m_layer.release();
    m_lit.release();
}

void Rocker::hideEvent(QHideEvent *event)
{
    releasePictures();
    QWidget::hideEvent(event);
}
