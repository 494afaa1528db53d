// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modelview.h"

// The LARCH ground station: four sticks, two knobs, four switches and ten buttons.
class LarchInterface : public ModelView
{
    Q_OBJECT
public:
    explicit LarchInterface(QWidget *parent = nullptr);

protected:
    void layoutMiddle(QPainter &p, const Units &units) override;
};
