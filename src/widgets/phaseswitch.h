// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

// Channel phase, normal (0) or reverse (1). A click on the lit half flips it; the pages
// read m_index when they collect their values, so there is no signal.
class PhaseSwitch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(int m_index READ index WRITE setIndex)
    Q_PROPERTY(QString m_positive READ positive WRITE setPositive)
    Q_PROPERTY(QString m_negative READ negative WRITE setNegative)

public:
    explicit PhaseSwitch(QWidget *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    // 0 or 1; values above 1 are ignored.
    int index() const { return m_index; }
    void setIndex(int index);
    QString positive() const { return m_positive; }
    void setPositive(const QString &text);
    QString negative() const { return m_negative; }
    void setNegative(const QString &text);

    // Flips the phase, as a click on the lit half does; Space does the same.
    void toggle();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect leftHalf() const;
    QRect rightHalf() const;

    QColor m_penColor;
    int m_index = 0;
    QString m_positive;
    QString m_negative;
};
