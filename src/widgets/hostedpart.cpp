// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostedpart.h"

#include <QPainter>
#include <QWidget>

void HostedPart::setPartHost(PartHost *host)
{
    if (host == m_host) return;
    m_host = host;
    m_self->setVisible(host == nullptr);
    if (host) host->partChanged(this, QRegion(m_self->rect()));
}

void HostedPart::repaintPart()
{
    repaintPart(QRegion(m_self->rect()));
}

void HostedPart::repaintPart(const QRegion &area)
{
    if (m_host)
        m_host->partChanged(this, area & m_self->rect());
    else
        m_self->update(area);
}

void HostedPart::paintHosted(QPainter &painter, const QRegion &region)
{
    const QRect geometry = m_self->geometry();
    if (!region.intersects(geometry)) return;
    const QRegion local = (region & geometry).translated(-geometry.topLeft());
    painter.save();
    painter.translate(geometry.topLeft());
    const QRect over = overdraw();
    if (!over.isEmpty() && !(QRegion(over) - local).isEmpty()) painter.setClipRegion(local);
    // What QPainter::begin() gives on the widget itself.
    painter.setRenderHints(painter.renderHints(), false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(m_self->palette().color(m_self->foregroundRole()));
    painter.setBrush(Qt::NoBrush);
    painter.setBackground(m_self->palette().brush(m_self->backgroundRole()));
    painter.setFont(m_self->font());
    painter.setOpacity(1.0);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    paintPart(painter, local);
    painter.restore();
}
