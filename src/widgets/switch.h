// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hostedpart.h"
#include <QColor>
#include <QWidget>

#include "staticlayer.h"

// A three-position switch; vertical puts position 0 at the top, horizontal at the left.
class Switch : public QWidget, public HostedPart
{
    Q_OBJECT
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(int m_index READ index WRITE setIndex)
    Q_PROPERTY(bool m_direction READ direction WRITE setDirection)

public:
    explicit Switch(QWidget *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    // 0, 1 or 2; anything else is ignored.
    int index() const { return m_index; }
    void setIndex(int index);
    // true: vertical, false: horizontal.
    bool direction() const { return m_direction; }
    void setDirection(bool vertical);

    // Paints opaque over the parent's picture, which it bakes into its pictures.
    void setBackdrop(const Backdrop *backdrop) { m_looks.setBackdrop(backdrop); }

    void paintPart(QPainter &painter, const QRegion &region) override;
    void releasePictures() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Hidden with its view: the pictures it keeps are drawn again over the view's new one.
    void hideEvent(QHideEvent *event) override;

private:
    void paintLook(QPainter &p) const;

    QColor m_penColor;
    int m_index = 1;
    bool m_direction = true;
    // The switch's whole look in each position, each built the first time it shows.
    StateLooks<3> m_looks{this};
};
