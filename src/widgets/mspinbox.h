// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

class MCalculator;
class QTimer;

// A numeric field with minus and plus buttons (a press takes one step; held, they repeat
// every 50 ms after a short pause), an optional check box that enables the buttons, and a
// pop-up keypad opened by a press on the value field.
class MSpinBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor PenColor READ penColor WRITE setPenColor)
    Q_PROPERTY(QBrush m_brush READ brush WRITE setBrush)
    Q_PROPERTY(bool m_checked READ checked WRITE setChecked)
    Q_PROPERTY(bool m_checkEnable READ checkEnable WRITE setCheckEnable)
    Q_PROPERTY(double m_minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double m_maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(
        double m_currentValue READ currentValue WRITE setCurrentValue NOTIFY currentValueChanged)
    Q_PROPERTY(int m_decimal READ decimal WRITE setDecimal)
    Q_PROPERTY(bool m_buttonState READ buttonState WRITE setButtonState)

public:
    explicit MSpinBox(QWidget *parent = nullptr);
    ~MSpinBox() override;

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    QBrush brush() const { return m_brush; }
    void setBrush(const QBrush &brush);
    bool checked() const { return m_checked; }
    void setChecked(bool on);
    bool checkEnable() const { return m_checkEnable; }
    void setCheckEnable(bool on);
    // Changing the range does not re-clamp the current value.
    double minValue() const { return m_minValue; }
    void setMinValue(double value);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value);
    // Every write rounds to m_decimal decimals, clamps to the range, stores, emits
    // currentValueChanged() (even when unchanged) and repaints. Set m_decimal first.
    double currentValue() const { return m_currentValue; }
    void setCurrentValue(double value);
    // Decimals shown and step size (1, 0.1, 0.01); clamped to 0..2.
    int decimal() const { return m_decimal; }
    void setDecimal(int decimal);
    bool buttonState() const { return m_buttonState; }
    void setButtonState(bool on);
    // The owner turned the buttons off (no built-in check box does it): the value
    // cannot be changed by the user at all, not even on the keypad.
    bool locked() const { return !m_buttonState && !m_checkEnable; }

    // The step of one repeat tick for the current m_decimal.
    double step() const;
    // The value as shown.
    QString valueText() const;
    // What the keys Up and Down (one step), PageUp and PageDown (ten, not with Ctrl) do: the
    // buttons step, only while the buttons are enabled.
    void stepBy(int steps);

    // Layout rectangles for the current size.
    QRect checkRect() const;
    QRect minusRect() const;
    QRect valueRect() const;
    QRect plusRect() const;

    // Opens the keypad as a press on the value field does (not on a locked box).
    void openKeypad();
    // The open keypad, or null.
    MCalculator *calculator() const;

signals:
    void currentValueChanged();

public slots:
    void slot_calculatorMsg(double value);
    void slot_timeout();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Layout
    {
        QRect check, minus, value, plus;
    };
    Layout layoutFor(const QSize &size) const;
    void layoutRects();
    void openCalculator();
    void stepHeld();
    void toggleCheck();

    QColor m_penColor;
    QBrush m_brush;
    bool m_checked = false;
    bool m_checkEnable = false;
    double m_minValue = 0.0;
    double m_maxValue = 150.0;
    double m_currentValue = 0.0;
    int m_decimal = 0;
    bool m_buttonState = true;

    QRect m_checkRect;
    QRect m_minusRect;
    QRect m_valueRect;
    QRect m_plusRect;
    int m_checkPressed = 0;
    int m_minusPressed = 0;
    int m_plusPressed = 0;
    QTimer *m_timer = nullptr;
    QPointer<MCalculator> m_calculator;
};
