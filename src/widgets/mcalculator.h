// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QRect>

class QKeyEvent;
class QLineEdit;

// The pop-up keypad of MSpinBox. It deletes itself after enter or when it loses the focus;
// only enter hands the value over.
class MCalculator : public QDialog
{
    Q_OBJECT

public:
    enum Key
    {
        Sign = 10,
        Clear = 11,
        Enter = 12,
        Point = 13,
        KeyCount = 14
    };

    explicit MCalculator(QWidget *parent = nullptr);

    bool allowNegative() const { return m_allowNegative; }
    void setAllowNegative(bool on);
    bool allowPoint() const { return m_allowPoint; }
    void setAllowPoint(bool on);

    // Key rectangle by index: 0-9 digits, 10 sign, 11 clear, 12 enter, 13 point.
    QRect keyRect(int key) const;
    QString displayText() const;
    // The key under the pressed pointer, -1 for none.
    int pressedKey() const { return m_pressedKey; }

    // The keypad key a key of the keyboard stands for (digits, "-" for the sign, "." or ","
    // for the point, Delete for "C", Enter), -1 for none.
    static int keyFor(const QKeyEvent *event);
    // Acts on a key of the keyboard as on a click on its keypad key (a dimmed key does
    // nothing); Backspace takes the last character back, Escape closes without the value.
    // Returns whether the key was one of the keypad's.
    bool takeKey(const QKeyEvent *event);
    // Acts as a click on keypad key `key` does; a dimmed key does nothing (returns false).
    bool pressKey(int key);
    // What key `key` says, for a screen reader.
    static QString keyName(int key);
    bool isKeyEnabled(int key) const { return keyEnabled(key); }

signals:
    void signal_calculatorMsg(double value);

public slots:
    // Escape: closes like a loss of focus, without the value.
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QRect keyRectFor(const QSize &size, int key);
    void layoutKeys();
    bool keyEnabled(int key) const;
    void act(int key);
    void dismiss();

    QRect m_keys[KeyCount];
    QLineEdit *m_display = nullptr;
    bool m_allowNegative = true;
    bool m_allowPoint = false;
    bool m_pointEntered = false;
    int m_pressedKey = -1;
    bool m_pressedHighlight = false;
    bool m_closing = false;
};
