// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace Ui {
class canReceive;
}

/// Lists the CAN frames the accessory module received, one text line each,
/// with a running count. Closing only hides it.
class canReceive : public QDialog
{
    Q_OBJECT
public:
    /// Frames kept on screen; older lines give way (the count counts them all).
    static constexpr int MaxFrames = 1000;

    explicit canReceive(QWidget *parent = nullptr);
    ~canReceive() override;

    /// Formats one received frame as tab-separated fields ending in a line break.
    static QString formatFrame(const QByteArray &payload);

    /// Appends one frame (payload of code 0x26) and counts it.
    void addFrame(const QByteArray &payload);
    int count() const { return m_count; }
    QString text() const;

private slots:
    void on_pushButton_clicked();

private:
    Ui::canReceive *ui;
    int m_count = 0;
};
