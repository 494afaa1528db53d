// SPDX-License-Identifier: GPL-3.0-or-later
#include "channellisteninterface.h"

#include "parameterpage.h"

#include <QCloseEvent>
#include <QPushButton>

ChannelListenInterface::ChannelListenInterface(QWidget *parent) : QWidget(parent) {}

ParameterPage *ChannelListenInterface::page(int) const
{
    return nullptr;
}

QPushButton *ChannelListenInterface::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName, Qt::FindDirectChildrenOnly);
}

void ChannelListenInterface::closeEvent(QCloseEvent *event)
{
    emit signal_closeEvent();
    deleteLater();
    QWidget::closeEvent(event);
}
