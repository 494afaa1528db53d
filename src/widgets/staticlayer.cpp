// SPDX-License-Identifier: GPL-3.0-or-later
#include "staticlayer.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <cmath>

namespace {
bool g_enabled = true;
} // namespace

void StaticLayer::setEnabled(bool on)
{
    g_enabled = on;
}

bool StaticLayer::isEnabled()
{
    return g_enabled;
}

void StaticLayer::setBackdrop(const Backdrop *backdrop)
{
    if (m_backdrop == backdrop) return;
    m_backdrop = backdrop;
    m_valid = false;
}

void StaticLayer::prepare(const QWidget *widget, const Painter &paint)
{
    const QSize size = widget->size();
    const QPoint position = widget->pos();
    const qreal ratio = widget->devicePixelRatioF();
    const quint64 version = m_backdrop ? m_backdrop->backdropVersion(widget->geometry()) : 0;
    const bool current = g_enabled && m_valid && size == m_size && ratio == m_ratio &&
                         (!m_backdrop || (version == m_backdropVersion && position == m_position));
    const QRect whole(QPoint(0, 0), size);
    const QRect stale = m_stale & whole;
    m_stale = QRect();
    if (current && stale.isEmpty()) return;
    const QColor base = m_backdrop ? QColor(Qt::black) : m_base;
    if (current) {
        // Only part of the picture changed: paint just that part again, the rest stays.
        QPainter p(&m_pixmap);
        p.setClipRect(stale);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(stale, base);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintInto(p, widget, paint);
        m_lastRebuilt = stale;
        ++m_generation;
        return;
    }
    m_size = size;
    m_position = position;
    m_ratio = ratio;
    m_backdropVersion = version;
    if (m_pixmap.size() != size * ratio) m_pixmap = QPixmap(size * ratio);
    m_pixmap.setDevicePixelRatio(ratio);
    m_pixmap.fill(base);
    QPainter p(&m_pixmap);
    paintInto(p, widget, paint);
    m_valid = true;
    m_lastRebuilt = whole;
    ++m_generation;
}

void StaticLayer::paintInto(QPainter &p, const QWidget *widget, const Painter &paint) const
{
    if (m_backdrop) m_backdrop->drawBackdrop(p, widget->geometry());
    p.setFont(widget->font());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    paint(p);
}

void StaticLayer::draw(QPainter &painter, const QWidget *widget, const QRegion &region,
                       const Painter &paint)
{
    prepare(widget, paint);
    for (const QRect &r : region)
        copy(painter, r);
}

void StaticLayer::copy(QPainter &painter, const QRect &r) const
{
    drawPixmapPart(painter, m_pixmap, QPoint(0, 0), r);
}

QRect devicePixels(const QRect &area, qreal ratio)
{
    return QRect(QPoint(int(area.left() * ratio), int(area.top() * ratio)),
                 QPoint(int(std::ceil((area.right() + 1) * ratio)) - 1,
                        int(std::ceil((area.bottom() + 1) * ratio)) - 1));
}

void drawPixmapPart(QPainter &painter, const QPixmap &pixmap, const QPoint &origin,
                    const QRect &area)
{
    const QRect source = area.translated(-origin);
    const qreal ratio = pixmap.devicePixelRatio();
    if (ratio == 1) {
        painter.drawPixmap(area.topLeft(), pixmap, source);
        return;
    }
    painter.drawPixmap(QRectF(area), pixmap,
                       QRectF(source.x() * ratio, source.y() * ratio, source.width() * ratio,
                              source.height() * ratio));
}

void PartPictures::draw(QPainter &painter, const QWidget *widget, int position, const QRect &box,
                        const Painter &paint)
{
    if (box.isEmpty()) return;
    const qreal ratio = widget->devicePixelRatioF();
    if (!g_enabled || ratio != std::floor(ratio)) {
        painter.save();
        paint(painter);
        painter.restore();
        return;
    }
    if (ratio != m_ratio || widget->size() != m_size) {
        m_pictures.clear();
        m_ratio = ratio;
        m_size = widget->size();
    }
    Picture &picture = m_pictures[position];
    if (picture.pixmap.isNull() || picture.box != box) {
        picture.box = box;
        picture.pixmap = QPixmap(box.size() * ratio);
        picture.pixmap.setDevicePixelRatio(ratio);
        picture.pixmap.fill(Qt::transparent);
        QPainter p(&picture.pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(-box.topLeft());
        paint(p);
    }
    painter.drawPixmap(box.topLeft(), picture.pixmap);
}

void markOpaque(QWidget *widget, bool opaque)
{
    widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    widget->update();
}

void paintEachRect(QPainter &painter, const QRegion &region,
                   const std::function<void(const QRect &)> &paint)
{
    if (region.rectCount() <= 1) {
        if (!region.isEmpty()) paint(region.boundingRect());
        return;
    }
    painter.save();
    for (const QRect &r : region) {
        painter.setClipRect(r);
        paint(r);
    }
    painter.restore();
}
