// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QStringList>

namespace Ui {
class HelpWidget;
}

/// The help window: a topic tree on the left, the topic's text (read from a
/// file beside the executable) on the right.
class HelpWidget : public QMainWindow
{
    Q_OBJECT
public:
    /// Uses the system locale to choose the Chinese or the English texts.
    explicit HelpWidget(QWidget *parent = nullptr);
    /// Chooses the texts for localeName ("zh_CN" gives the Chinese ones).
    HelpWidget(const QString &localeName, QWidget *parent);
    ~HelpWidget() override;

    /// The eight help file names in topic order, each starting with "/".
    static QStringList helpFileNames(const QString &localeName);
    /// The topic an item text stands for (Chinese or English), -1 if none.
    static int topicOf(const QString &itemText);

    /// The full paths of the eight help files, in topic order.
    QStringList helpFiles() const { return m_helpFiles; }

signals:
    void signal_helpWidget();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_treeWidget_itemSelectionChanged();

private:
    Ui::HelpWidget *ui = nullptr;
    QStringList m_helpFiles;
};
