// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modelview.h"

// The CEDAR handset: two sticks, two wheels, two knobs, six switches, eight buttons and a
// return key that the view paints itself.
class CedarInterface : public ModelView
{
    Q_OBJECT
public:
    explicit CedarInterface(QWidget *parent = nullptr);

    bool returnKeyLit() const { return m_returnKeyLit; }
    // The square the return key was last painted in.
    QRect returnKeyRect() const { return m_returnKeyRect; }

protected:
    void layoutMiddle(QPainter &p, const Units &units) override;
    void applyIndicators(const QVector<bool> &lit) override;

private:
    bool m_returnKeyLit = false;
    QRect m_returnKeyRect;
};
