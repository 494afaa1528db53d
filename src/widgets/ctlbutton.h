// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "hostedpart.h"
#include <QColor>
#include <QString>
#include <QWidget>

#include "staticlayer.h"

// A push button display: framed caption, inner frame blue (state 1), green (2) or empty.
class CtlButton : public QWidget, public HostedPart
{
    Q_OBJECT
    Q_PROPERTY(QColor PenColor READ penColor WRITE setPenColor)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int m_state READ state WRITE setState)

public:
    explicit CtlButton(QWidget *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    QString text() const { return m_text; }
    void setText(const QString &text);
    int state() const { return m_state; }
    void setState(int state);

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
    QString m_text;
    int m_state = 1;
    // The button's whole look, one per lit state (none, blue, green), each built the
    // first time the button shows it: a press only copies a picture.
    StateLooks<3> m_looks{this};
};
