// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

/// Stands while a loaded file is written to the handset: which page, how many
/// frames of the total have gone out, and a button that stops the write once
/// the frame in flight is out.
class WriteProgress : public QDialog
{
    Q_OBJECT
public:
    /// reading: the pages are read (before a save), not written.
    explicit WriteProgress(int total, QWidget *parent = nullptr, bool reading = false);

    void setPage(const QString &page);
    /// One more frame went out.
    void frameSent();
    int sent() const { return m_sent; }
    int total() const { return m_total; }
    bool isCancelled() const { return m_cancelled; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    /// Escape and the window's frame cancel as the button does; the dialog
    /// itself stays until the frame in flight is out.
    void reject() override;

private:
    void showCount();

    QLabel *m_page = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_reading = false;
    int m_total = 0;
    int m_sent = 0;
    bool m_cancelled = false;
};
