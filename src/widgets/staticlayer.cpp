// SPDX-License-Identifier: GPL-3.0-or-later
#include "staticlayer.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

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

void StaticLayer::rebuild(const QWidget *widget, const Painter &paint)
{
    const QSize size = widget->size();
    const QPoint position = widget->pos();
    const qreal ratio = widget->devicePixelRatioF();
    const quint64 version = m_backdrop ? m_backdrop->backdropVersion(widget->geometry()) : 0;
    if (g_enabled && m_valid && size == m_size && ratio == m_ratio &&
        (!m_backdrop || (version == m_backdropVersion && position == m_position)))
        return;
    m_size = size;
    m_position = position;
    m_ratio = ratio;
    m_backdropVersion = version;
    if (m_pixmap.size() != size * ratio) m_pixmap = QPixmap(size * ratio);
    m_pixmap.setDevicePixelRatio(ratio);
    m_pixmap.fill(m_backdrop ? QColor(Qt::black) : m_base);
    QPainter p(&m_pixmap);
    if (m_backdrop) m_backdrop->drawBackdrop(p, widget->geometry());
    p.setFont(widget->font());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    paint(p);
    m_valid = true;
    ++m_generation;
}

void StaticLayer::draw(QPainter &painter, const QWidget *widget, const QRegion &region,
                       const Painter &paint)
{
    rebuild(widget, paint);
    for (const QRect &r : region) {
        const QRectF source(r.x() * m_ratio, r.y() * m_ratio, r.width() * m_ratio,
                            r.height() * m_ratio);
        painter.drawPixmap(QRectF(r), m_pixmap, source);
    }
}
