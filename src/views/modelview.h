// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/codeid.h"

#include <QByteArray>
#include <QWidget>

/// The picture of the connected handset: the base every model view derives from.
class ModelView : public QWidget
{
    Q_OBJECT
public:
    explicit ModelView(QWidget *parent = nullptr);

signals:
    void signal_startupCalibration();
    void signal_finishCalibration();
    void signal_closeEvent();

public slots:
    virtual void slot_information(CodeID code, QByteArray data);

protected:
    void closeEvent(QCloseEvent *event) override;
};

/// Creates the view of a model index (0 ALDER … 6 LARCH); nullptr for another index.
ModelView *createModelView(int modelIndex, QWidget *parent);
