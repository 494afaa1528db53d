// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/handsetlink.h"

#include <QWidget>

class QLabel;

/// The line at the bottom of the main window: which handset is connected on
/// which port with which module, and what the last action did.
class StatusLine : public QWidget
{
    Q_OBJECT
public:
    explicit StatusLine(QWidget *parent = nullptr);

    /// The handset link: where it stands, on which port (empty: none), the
    /// model identifier (empty: not identified yet) and the module variant
    /// (0 none, 1 radio, 2 accessory).
    void setConnection(HandsetLink::State state, const QString &port, const QString &model,
                       int module);
    /// A connected handset that stopped sending (true) or sends again.
    void setSilent(bool silent);
    /// The result of the last action, in plain words.
    void showResult(const QString &text);

    QString connectionText() const;
    QString resultText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void showConnection();

    QLabel *m_connection = nullptr;
    QLabel *m_result = nullptr;
    QString m_port;
    QString m_model;
    int m_module = 0;
    bool m_silent = false;
    HandsetLink::State m_state = HandsetLink::State::NoPort;
};
