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

void HostedPart::paintHosted(QPainter &painter, const QRegion &local)
{
    if (local.isEmpty()) return;
    painter.save();
    painter.translate(m_self->pos());
    const QRect over = overdraw();
    if (!over.isEmpty() && !(QRegion(over) - local).isEmpty())
        painter.setClipRegion(local);
    else if (!over.isEmpty())
        // Within the host's many-rectangle paint a clip of one rectangle keeps the
        // moving picture on the painter's fast path for plain rectangles.
        painter.setClipRect(local.boundingRect());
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
