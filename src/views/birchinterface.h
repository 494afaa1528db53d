// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modelview.h"

// The BIRCH handset: two sticks, two wheels and ten buttons.
class BirchInterface : public ModelView
{
    Q_OBJECT
public:
    explicit BirchInterface(QWidget *parent = nullptr);

protected:
    void layoutMiddle(QPainter &p, const Units &units) override;
};
