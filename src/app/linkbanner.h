// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class PortChooser;
class QLabel;
class QPushButton;

/// The strip across the top of the window while the handset is disconnected:
/// what happened, what the tool does about it, and the port chooser for
/// another port.
class LinkBanner : public QFrame
{
    Q_OBJECT
public:
    explicit LinkBanner(QWidget *parent = nullptr);

    void setHeadline(const QString &text);
    void setDetail(const QString &text);
    QString headline() const;
    QString detail() const;
    PortChooser *chooser() const { return m_chooser; }
    QPushButton *chooseButton() const { return m_choose; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_headline = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_choose = nullptr;
    PortChooser *m_chooser = nullptr;
};
