// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hostedpart.h"
#include "staticlayer.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QWidget>

class QPainter;

// A stick: a ball inside a dashed travel square, with an optional twist scale.
class Rocker : public QWidget, public HostedPart
{
    Q_OBJECT
    Q_PROPERTY(int m_radius READ radius WRITE setRadius)
    Q_PROPERTY(bool m_is_z_axis READ isZAxis WRITE setIsZAxis)
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(QBrush m_brush READ brush WRITE setBrush)
    Q_PROPERTY(QPoint m_position READ position WRITE setPosition)
    Q_PROPERTY(double m_z_axis_per READ zAxisPer WRITE setZAxisPer)

public:
    explicit Rocker(QWidget *parent = nullptr);

    int radius() const { return m_radius; }
    void setRadius(int radius);
    bool isZAxis() const { return m_is_z_axis; }
    void setIsZAxis(bool on);
    QColor penColor() const { return m_framePen.color(); }
    void setPenColor(const QColor &color);
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush);
    // Each coordinate is clamped to [-30, 30]; repaints only the ball, and only on a change.
    QPoint position() const { return m_position; }
    void setPosition(const QPoint &position);
    // Twist in [-1.0, 1.0]; values outside are ignored.
    double zAxisPer() const { return m_z_axis_per; }
    void setZAxisPer(double per);

    // Paints opaque over the parent's picture, which it bakes into its static layer.
    void setBackdrop(const Backdrop *backdrop);

    void paintPart(QPainter &painter, const QRegion &region) override;
    void releasePictures() override;
    QRect overdraw() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Hidden with its view: the pictures it keeps are drawn again over the view's new one.
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintStatic(QPainter &p) const;
    // The blue ring segment: pies from twelve o'clock turning by span (1/16 degree).
    void paintSector(QPainter &p, int span) const;
    QRect sectorRect() const;
    // Where the sector differs between two twists: the thin wedge between their angles.
    QRegion sectorChange(double before, double after) const;
    static int sectorSpan(double per) { return int(-45.0 * per * 16.0); }
    static constexpr int FullSpan = 45 * 16;
    static constexpr int Beyond = 20 * 16;
    void noteRingOnly();
    QRect ballRect() const;
    void applyBackdrop();

    StaticLayer m_layer; // frame over the backdrop (or transparent)
    StaticLayer m_lit;   // over the backdrop, the sector lit all the way both ways
    const Backdrop *m_backdrop = nullptr;
    bool m_ringOnly = false; // a twist changes only the ring
    // The pictures m_ringOnly was worked out for, by their generations.
    quint64 m_ringCheckedLit = ~quint64(0);
    quint64 m_ringCheckedBare = ~quint64(0);
    QPixmap m_ball;
    int m_radius = 8;
    bool m_is_z_axis = false;
    QPen m_framePen;
    QPen m_ballPen;
    QBrush m_brush;
    QPoint m_position;
    double m_z_axis_per = 0.0;
    QBrush m_ballBrush;
};
