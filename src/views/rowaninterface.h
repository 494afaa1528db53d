// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modelview.h"

// The ROWAN handset: two twisting sticks, two knobs, six switches, twelve buttons and a stop
// light.
class RowanInterface : public ModelView
{
    Q_OBJECT
public:
    explicit RowanInterface(QWidget *parent = nullptr);

    bool stopLight() const { return m_stopLight; }
    // Where the stop light was last painted.
    QRect stopLightRect() const { return m_stopLightRect; }

protected:
    void layoutMiddle(QPainter &p, const Units &units) override;
    void applyIndicators(const QVector<bool> &lit) override;

private:
    bool m_stopLight = true;
    QRect m_stopLightRect;
};
