// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class ParameterPage;
class QPushButton;

/// The page container shown instead of the model view while the user works on
/// parameters: navigation bar, the current page, and the action bar.
class ChannelListenInterface : public QWidget
{
    Q_OBJECT
public:
    explicit ChannelListenInterface(QWidget *parent = nullptr);

    /// 0 SBUS1, 1 SBUS2, 2 channel hold, 3 buttons, 4 comprehensive,
    /// 5 radio module, 6 accessory output.
    int pageIndex() const { return m_pageIndex; }
    /// The page that serves a page index; nullptr where the page does not exist.
    ParameterPage *page(int pageIndex) const;
    /// One of the 14 buttons, by object name ("sbus1Config" … "factoryReset").
    QPushButton *button(const QString &objectName) const;

signals:
    void signal_closeEvent();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_pageIndex = 0;
};
