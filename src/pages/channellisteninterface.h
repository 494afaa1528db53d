// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class EditHistory;
class EditTracker;
class HelpWidget;
class ParameterPage;
class QPushButton;
struct ParameterSet;

/// The page container shown instead of the model view while the user works on
/// parameters: navigation bar, the current page, and the action bar.
class ChannelListenInterface : public QWidget
{
    Q_OBJECT
public:
    /// Entries of the navigation bar: the first eight buttons.
    enum Interface
    {
        Sbus1 = 0,
        Sbus2,
        Hold,
        Button,
        Comprehensive,
        RfRadio,
        Custom,
        Help,
    };

    /// Works on data, which must outlive the hub.
    explicit ChannelListenInterface(ParameterSet &data, QWidget *parent = nullptr);
    ~ChannelListenInterface() override;

    /// 0 SBUS1, 1 SBUS2, 2 channel hold, 3 buttons, 4 comprehensive,
    /// 5 radio module, 6 accessory output.
    int pageIndex() const { return m_pageIndex; }
    /// The page that serves a page index; nullptr where the page does not exist.
    ParameterPage *page(int pageIndex) const;
    /// One of the 14 buttons, by object name ("sbus1Config" … "factoryReset"),
    /// or a scroll button.
    QPushButton *button(const QString &objectName) const;

    /// The navigation bar's entries in display order.
    QList<Interface> navigationList() const { return m_navigation; }
    /// Index of the first navigation entry shown.
    int scrollOffset() const { return m_scrollOffset; }
    /// The open help window, if any.
    HelpWidget *helpWidget() const;

    /// Which pages show edits the handset does not hold yet.
    EditTracker *editTracker() const { return m_editTracker; }
    /// The user's edits of each page, to be taken back and made again.
    EditHistory *editHistory() const { return m_editHistory; }
    /// Takes back the last edit of the page shown (redo false) or makes the
    /// last one taken back again.
    void undoEdit(bool redo = false);
    /// Goes to the next page of the navigation bar (or the previous one), as
    /// a click on its button; round at the ends.
    void stepPage(int direction);
    /// The page's fields become those of from and the page shows them; its
    /// steps are dropped.
    void revertPage(PageId page, const ParameterSet &from);
    /// A page's navigation caption without the mark of unwritten edits.
    QString caption(int pageIndex) const;
    /// With navigated true, a navigation button or Back only asks
    /// (pageRequested, modelViewRequested) and whoever navigates decides;
    /// otherwise the hub goes there itself.
    void setNavigated(bool navigated) { m_navigated = navigated; }
    /// Shows a page (the SBUS page for the output it stands for).
    void goTo(PageId page);
    /// Hides the hub for the model view, the navigation bar from its start.
    void leaveForModelView();

signals:
    void signal_closeEvent();
    /// The return button: the hub has hidden itself for the model view.
    void signal_showModelView();
    /// A navigation button asks for a page, the return button for the model
    /// view (when navigated).
    void pageRequested(PageId page);
    void modelViewRequested();

public slots:
    void on_sbus1Config_clicked();
    void on_sbus2Config_clicked();
    void on_holdConfig_clicked();
    void on_buttonConfig_clicked();
    void on_comprehensiveConfig_clicked();
    void on_rfRadioConfig_clicked();
    void on_customConfig_clicked();
    void on_channelListen_return_clicked();
    void on_helpInformation_clicked();
    void on_leftScaleButton_clicked();
    void on_rightScaleButton_clicked();
    void slot_helpWidget();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void construct();
    void trackEdits();
    void addShortcuts();
    void markChanged(int pageIndex, bool changed);
    void requestPage(PageId page);
    void showPage(int pageIndex);
    void layoutChildren();
    int textWidth(const QString &text) const;

    ParameterSet *m_data = nullptr;

    QPushButton *m_buttons[14] = {};
    QPushButton *m_leftScaleButton = nullptr;
    QPushButton *m_rightScaleButton = nullptr;

    ParameterPage *m_sbusConfig = nullptr;
    ParameterPage *m_sbusHold = nullptr;
    ParameterPage *m_buttonConfig = nullptr;
    ParameterPage *m_comprehensiveConfig = nullptr;
    ParameterPage *m_rfRadioConfig = nullptr;
    ParameterPage *m_customConfig = nullptr;

    int m_pageIndex = 0;
    QList<Interface> m_navigation;
    int m_scrollOffset = 0;
    int m_availableWidth = 0;

    QPointer<HelpWidget> m_helpWidget;
    bool m_helpWidgetOpen = false;

    EditTracker *m_editTracker = nullptr;
    EditHistory *m_editHistory = nullptr;
    bool m_navigated = false;
};
