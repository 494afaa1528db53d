// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/linkreport.h"
#include "radio/moduleaddress.h"

#include <QList>
#include <QWidget>

class LOG_ITEM;
class LOG_TITLE;
class QButtonGroup;
class QTcpSocket;
class QTimer;

namespace Ui {
class logWidget;
}

/// The link report log: polls the radio module for its link reports every
/// 1.5 s over a TCP connection of its own, shows each link's antennas as a
/// coloured table and appends what the module sends to a log file per address.
class logWidget : public QWidget
{
    Q_OBJECT
public:
    explicit logWidget(QWidget *parent = nullptr);
    ~logWidget() override;

    static constexpr int PollMs = 1500;
    static constexpr int ConnectMs = 1000;
    static constexpr int LinkHoldMs = 3000;
    /// A poll without a byte of answer for this long gives the connection up
    /// (two ticks); the next tick connects afresh.
    static constexpr int AnswerMs = 3000;
    /// A log file past this size becomes the older file beside it.
    static constexpr qint64 LogFileLimit = 8 * 1024 * 1024;
    /// "log_center_X.txt" → "log_center_X_old.txt".
    static QString olderLogFilePath(const QString &path);

    /// The module code fixed at the last connect: 1 Heron, 2 Egret, 3 Crane, 0 before.
    int moduleCode() const { return m_moduleCode; }
    bool isConnected() const;
    /// The rows of the table below the header, in order.
    QList<LOG_ITEM *> rows() const;
    LOG_TITLE *title() const { return m_title; }
    /// The records of one kind, as the latest reply brought them.
    const QList<LinkReport::Record> &records(LinkReport::Kind kind) const;
    /// The log file this connection appends to (empty before the first connect).
    QString logFilePath() const;
    /// The line shown while the module does not answer (hidden otherwise).
    QString noAnswerText() const;

public slots:
    void ReadData();
    void on_timeout();
    void slot_btn1Toggled(int btn, bool checked);
    void slot_btn2Toggled(int btn, bool checked);
    void on_link_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void resetTable();
    void clearRows();
    void handleReply(const QByteArray &body);
    void appendToLog(const QString &text);
    void setUrgent(bool on);
    void setControlsEnabled(bool on);
    void onConnected();
    void onDisconnected();
    void sendPoll(const QByteArray &request);
    void onNoAnswer();
    void showNoAnswer(bool on);
    LinkReport::Kind currentKind() const;

    Ui::logWidget *ui;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    QTimer *m_connectTimer = nullptr;
    QTimer *m_answerTimer = nullptr; // runs from an unanswered poll to its first byte
    QButtonGroup *m_nodeGroup = nullptr;
    QButtonGroup *m_moduleGroup = nullptr;
    LOG_TITLE *m_title = nullptr;
    int m_moduleCode = 0;
    ModuleAddress m_address;
    LinkReport::ReplyReader m_reader;
    QByteArray m_pending; // the request waiting for the connection
    QList<LinkReport::Record> m_records[3];
    bool m_logFailureShown = false;
};
