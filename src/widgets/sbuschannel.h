// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "staticlayer.h"

#include <QColor>
#include <QStaticText>

#include <QWidget>
#include <memory>

class QPainter;
struct SbusValueTexts;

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
    // Clamped to [-150, 150]; repaints only on a change.
    int val() const { return m_val; }
    void setVal(int val);
    int hold() const { return m_hold; }
    void setHold(int hold);
    int index() const { return m_index; }
    void setIndex(int index);
    bool throttleEnable() const { return m_throttleEnable; }
    void setThrottleEnable(bool on);

    // Paints opaque over the parent's picture, which it bakes into its static layer.
    void setBackdrop(const Backdrop *backdrop);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintStatic(QPainter &p) const;
    // Where the bar's fill lies for a value (empty for 0), and where the value is written.
    QRect fillRect(int val) const;
    QRect textRect() const;
    QRect changedStretch(const QRect &before, const QRect &after) const;
    const QStaticText &valueText(int val);

    StaticLayer m_layer;
    void paintHorizontal(QPainter &p);
    void paintFill(QPainter &p);

    QColor m_penColor;
    int m_val = 0;
    int m_hold = 0;
    int m_index = 0;
    bool m_throttleEnable = false;
    std::shared_ptr<SbusValueTexts> m_texts; // this font's texts, by value + 150
};
