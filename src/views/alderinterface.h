// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modelview.h"

// The ALDER handset: four sticks, two knobs, four switches and eight buttons.
class AlderInterface : public ModelView
{
    Q_OBJECT
public:
    explicit AlderInterface(QWidget *parent = nullptr);

protected:
    void layoutMiddle(QPainter &p, const Units &units) override;
};
