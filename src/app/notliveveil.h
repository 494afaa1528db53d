// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

/// Lies over the model view while the handset is disconnected: the picture is
/// dimmed and says it is not live, and it takes no clicks.
class NotLiveVeil : public QWidget
{
    Q_OBJECT
public:
    /// Covers view and follows its size.
    explicit NotLiveVeil(QWidget *view);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
