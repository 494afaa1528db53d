// SPDX-License-Identifier: GPL-3.0-or-later
#include "canprotocolitem.h"

#include "accessory/canframe.h"
#include "data/accessorycodec.h"
#include "data/parameterset.h"

#include <QPushButton>

CanProtocolItem::CanProtocolItem(ParameterSet &data, int index, QWidget *parent)
    : QWidget(parent), m_data(data)
{
    m_delete = new QPushButton(this);
    m_delete->setObjectName(QStringLiteral("delFrame"));
    m_delete->setToolTip(tr("删除帧"));
    m_delete->setAccessibleName(m_delete->toolTip());
    m_frame = new CanFrame(data, index, this);
    connect(m_delete, &QPushButton::clicked, this, &CanProtocolItem::on_delButton_clicked);
}

void CanProtocolItem::on_delButton_clicked()
{
    if (m_deleted) return; // a second click before the row is gone
    m_deleted = true;
    // Before the handset's frames are fetched its count stays: a row deleted
    // then must not let a write tell the handset it has fewer frames.
    const bool fetched = AccessoryCodec::framesFetched(m_data);
    const int index = m_frame->index();
    if (index >= 0 && index < m_data.canFrames.size()) {
        m_data.canFrames.removeAt(index);
        for (int i = index; i < m_data.canFrames.size(); ++i)
            m_data.canFrames[i].index = quint8(i);
    }
    if (fetched) m_data.CANFrameCnt = quint8(m_data.canFrames.size());
    hide();
    emit signal_deleted(this);
    deleteLater();
}

void CanProtocolItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void CanProtocolItem::paintEvent(QPaintEvent *)
{
    layoutChildren();
}

void CanProtocolItem::layoutChildren()
{
    const int w = width();
    const int h = height();
    m_delete->setFont(font());
    m_frame->setFont(font());
    m_delete->setGeometry(w / 24, h / 2 - w / 48, w / 24, w / 24);
    m_frame->setGeometry(w / 8, 0, 7 * w / 8, h);
}
