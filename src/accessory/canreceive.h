// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QTimer>

#include <deque>

namespace Ui {
class canReceive;
}

/// Lists the CAN frames the accessory module received, one text line each,
/// with a running count. Closing only hides it.
class canReceive : public QDialog
{
    Q_OBJECT
public:
    /// Frames kept on screen at most; older lines give way (the count counts
    /// them all), TrimStep frames more than needed at a time, so that between
    /// MaxFrames - TrimStep and MaxFrames of the newest frames stay.
    static constexpr int MaxFrames = 1000;
    static constexpr int TrimStep = MaxFrames / 4;
    /// The lines and the count are brought up to date at most this often: a
    /// module may report hundreds of frames a second, more than anyone reads.
    static constexpr int UpdateInterval = 100; // ms

    explicit canReceive(QWidget *parent = nullptr);
    ~canReceive() override;

    /// Formats one received frame as tab-separated fields ending in a line break.
    static QString formatFrame(const QByteArray &payload);

    /// Counts one frame (payload of code 0x26) and queues it for the screen.
    /// A frame after a quiet spell shows at once; the frames that follow it
    /// within UpdateInterval show together when it has passed.
    void addFrame(const QByteArray &payload);
    qint64 count() const { return m_count; }
    /// The lines on screen.
    QString text() const;

private slots:
    void on_pushButton_clicked();

private:
    void showPending();

    Ui::canReceive *ui;
    qint64 m_count = 0; // at 500 frames/s an int would overflow within two months
    // Frames not on screen yet, the newest MaxFrames at most.
    std::deque<QByteArray> m_pending;
    QTimer m_update;
    // Whether the view keeps the newest line in sight (until the user scrolls up).
    bool m_follow = true;
};
