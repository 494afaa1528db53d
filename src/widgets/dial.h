// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hostedpart.h"
#include "staticlayer.h"

#include <QBrush>
#include <QColor>
#include <QWidget>

class QPainter;

// A slider wheel: a half-circle scale with a pointer; direction 0 is the upper-left half,
// direction 1 the upper-right half.
class Dial : public QWidget, public HostedPart
{
    Q_OBJECT
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(QBrush m_brush READ brush WRITE setBrush)
    Q_PROPERTY(int m_position READ position WRITE setPosition)
    Q_PROPERTY(int m_direction READ direction WRITE setDirection)

public:
    explicit Dial(QWidget *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush);
    // Clamped to [-90, 0] for direction 0 and [0, 90] for direction 1; repaints only on a change.
    int position() const { return m_position; }
    void setPosition(int position);
    // Only 0 and 1 are taken.
    int direction() const { return m_direction; }
    void setDirection(int direction);

    // Paints opaque over the parent's picture, which it bakes into its static layer.
    void setBackdrop(const Backdrop *backdrop);

    void paintPart(QPainter &painter, const QRegion &region) override;
    void releasePictures() override;
    QRect overdraw() const override { return movingRect(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Hidden with its view: the pictures it keeps are drawn again over the view's new one.
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where the moving pointer and arc lie at the current position.
    QRect movingRect() const;
    void paintStatic(QPainter &p) const;
    void paintMoving(QPainter &p) const;

    StaticLayer m_layer;
    PartPictures m_pointers; // pointer and arc, per position
    QColor m_penColor;
    QBrush m_brush;
    int m_position = 0;
    int m_direction = 0;
};
