// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QColor>
#include <QWidget>

// A knob: a 270-degree scale open at the bottom and a triangular pointer, 0..100.
class RotaryKnob : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(QBrush m_pointerBrush READ pointerBrush WRITE setPointerBrush)
    Q_PROPERTY(int m_position READ position WRITE setPosition)

public:
    explicit RotaryKnob(QWidget *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    QBrush pointerBrush() const { return m_pointerBrush; }
    void setPointerBrush(const QBrush &brush);
    // Clamped to [0, 100]; always repaints.
    int position() const { return m_position; }
    void setPosition(int position);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_penColor;
    QBrush m_pointerBrush;
    int m_position = 0;
};
