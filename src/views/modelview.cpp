// SPDX-License-Identifier: GPL-3.0-or-later
#include "modelview.h"

#include <QCloseEvent>

ModelView::ModelView(QWidget *parent) : QWidget(parent) {}

void ModelView::slot_information(CodeID, QByteArray) {}

void ModelView::closeEvent(QCloseEvent *event)
{
    emit signal_closeEvent();
    QWidget::closeEvent(event);
}

ModelView *createModelView(int modelIndex, QWidget *parent)
{
    if (modelIndex < 0 || modelIndex > 6)
        return nullptr;
    return new ModelView(parent);
}
