// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modelview.h"

// The HAZEL handset: two main sticks, two small sticks and twelve buttons.
class HazelInterface : public ModelView
{
    Q_OBJECT
public:
    explicit HazelInterface(QWidget *parent = nullptr);

protected:
    void layoutMiddle(QPainter &p, const Units &units) override;
};
