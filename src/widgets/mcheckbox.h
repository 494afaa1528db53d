// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A painted check box; in radio mode one box of a group that the owner keeps exclusive
// by name (checkedChange carries the object name).
class MCheckBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor PenColor READ penColor WRITE setPenColor)
    Q_PROPERTY(bool m_checkEnable READ checkEnable WRITE setCheckEnable)
    Q_PROPERTY(bool m_checked READ checked WRITE setChecked)
    Q_PROPERTY(QString m_text READ text WRITE setText)
    Q_PROPERTY(bool m_radio READ radio WRITE setRadio)

public:
    explicit MCheckBox(QWidget *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    // Reacts to clicks and is drawn enabled.
    bool checkEnable() const { return m_checkEnable; }
    void setCheckEnable(bool on);
    // Setting it by program emits nothing.
    bool checked() const { return m_checked; }
    void setChecked(bool on);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool radio() const { return m_radio; }
    void setRadio(bool on);

    // What a click on the box does (nothing while disabled); Space does the same.
    void toggle();

    // The box square, (0, 0, h, h).
    QRect boxRect() const;
    QRect textRect() const;

signals:
    // A radio-mode box was turned on by a click.
    void checkedChange(QString name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QColor m_penColor;
    bool m_checkEnable = false;
    bool m_checked = false;
    QString m_text;
    bool m_radio = false;
};
