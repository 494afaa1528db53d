// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// A channel bar on the -150..150 scale, filled from the centre. Index 0 is horizontal with
// the value as text (and an optional hold marker); any other index is vertical, no text.
class SbusChannel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor PenColor READ penColor WRITE setPenColor)
    Q_PROPERTY(int m_val READ val WRITE setVal)
    Q_PROPERTY(int m_hold READ hold WRITE setHold)
    Q_PROPERTY(int m_index READ index WRITE setIndex)
    Q_PROPERTY(bool m_throttleEnable READ throttleEnable WRITE setThrottleEnable)

public:
    explicit SbusChannel(QWidget *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    // Clamped to [-150, 150]; always repaints.
    int val() const { return m_val; }
    void setVal(int val);
    int hold() const { return m_hold; }
    void setHold(int hold);
    int index() const { return m_index; }
    void setIndex(int index);
    bool throttleEnable() const { return m_throttleEnable; }
    void setThrottleEnable(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintHorizontal(QPainter &p);
    void paintVertical(QPainter &p);

    QColor m_penColor;
    int m_val = 0;
    int m_hold = 0;
    int m_index = 0;
    bool m_throttleEnable = false;
};
