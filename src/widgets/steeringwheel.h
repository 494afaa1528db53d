// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hostedpart.h"
#include <QColor>
#include <QWidget>

#include "staticlayer.h"

// A five-way hat: four quarter pies (up, left, down, right) and an optional centre button.
class SteeringWheel : public QWidget, public HostedPart
{
    Q_OBJECT
    Q_PROPERTY(QColor PenColor READ penColor WRITE setPenColor)
    Q_PROPERTY(int m_state READ state WRITE setState)

public:
    enum Direction
    {
        Up = 0,
        Left = 1,
        Down = 2,
        Right = 3,
        Centre = 4
    };

    // state non-zero: the hat has a centre push button.
    SteeringWheel(QWidget *parent, int state);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    int state() const { return m_state; }
    void setState(int state);

    // Index 0 up, 1 left, 2 down, 3 right, 4 centre. Does not repaint: the owner
    // calls showFlags() once after a batch of changes. Other indexes are ignored.
    void setDirectionFlag(int index, bool on);
    void showFlags() { repaintPart(); }
    bool directionFlag(int index) const;

    // Paints opaque over the parent's picture, which it bakes into its pictures.
    void setBackdrop(const Backdrop *backdrop) { m_looks.setBackdrop(backdrop); }

    void paintPart(QPainter &painter, const QRegion &region) override;
    void releasePictures() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Hidden with its view: the pictures it keeps are drawn again over the view's new one.
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintLook(QPainter &p) const;

    QColor m_penColor;
    int m_state = 0;
    bool m_flags[5] = {false, false, false, false, false};
    // The hat's whole look for each set of lit directions (bit i: flag i) without and
    // with its centre button (bit 5), each built the first time the hat shows it.
    StateLooks<64> m_looks{this};
};
