// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hostedpart.h"
#include "staticlayer.h"

#include <QBrush>
#include <QColor>
#include <QPolygonF>
#include <QWidget>

class QPainter;

// A knob: a 270-degree scale open at the bottom and a triangular pointer, 0..100.
class RotaryKnob : public QWidget, public HostedPart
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
    // Clamped to [0, 100]; repaints only on a change.
    int position() const { return m_position; }
    void setPosition(int position);

    // Paints opaque over the parent's picture, which it bakes into its static layer.
    void setBackdrop(const Backdrop *backdrop);

    void paintPart(QPainter &painter, const QRegion &region) override;
    void releasePictures() override;
    QRect overdraw() const override { return pointerRect(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // Hidden with its view: the pictures it keeps are drawn again over the view's new one.
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPolygonF pointer() const;
    QRect pointerRect() const;
    void paintStatic(QPainter &p) const;

    StaticLayer m_layer;
    PartPictures m_pointers; // the needle, per position
    QColor m_penColor;
    QBrush m_pointerBrush;
    int m_position = 0;
};
