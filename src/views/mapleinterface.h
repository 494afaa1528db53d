// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modelview.h"

class SteeringWheel;

// The MAPLE handset: two sticks, two wheels, four knobs, fifteen F keys, four S keys, a
// five-way hat and a stop light.
class MapleInterface : public ModelView
{
    Q_OBJECT
public:
    explicit MapleInterface(QWidget *parent = nullptr);

    SteeringWheel *hat() const { return m_hat; }
    bool stopLight() const { return m_stopLight; }
    // Where the stop light was last painted.
    QRect stopLightRect() const { return m_stopLightRect; }

protected:
    void layoutMiddle(QPainter &p, const Units &units) override;
    void applyIndicators(const QVector<bool> &lit) override;

private:
    SteeringWheel *m_hat = nullptr;
    bool m_stopLight = true;
    QRect m_stopLightRect;
};
