// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"
#include "link/handsetlink.h"
#include "link/sequences.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace Ui {
class MainWindow;
}
class ChannelListenInterface;
class LinkBanner;
class NotLiveVeil;
class PortChooser;
class QLabel;
class ModelView;
class canReceive;
class MDlg;
class ParameterPage;
class StatusLine;
class StreamWatchdog;
struct PageWrite;

/// The one top-level window: owns the link to the handset, the parameter set,
/// the model view and the hub, and runs the flow between them; it is the only
/// object that asks the link to send.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    /// portOverride, when given, is the port to use instead of the one
    /// config/port.xml names (for this run only: the file is left as it is).
    explicit MainWindow(QWidget *parent = nullptr, const QString &portOverride = QString());
    ~MainWindow() override;

    ParameterSet m_data;
    QString m_lastPath;
    QString m_styleSheet;
    QString m_modelId;
    QStringList m_modelList;

    /// Switches the central area from the model view to the hub.
    void showHubPage();
    /// Switches the central area from the hub back to the model view.
    void showModelView();
    /// Writes every page's full write list (after a parameter file was loaded).
    void writeAll();
    /// The same with the pages that pageOf gives for a page index (nullptr
    /// where the handset has none).
    void writeAll(const std::function<ParameterPage *(int)> &pageOf);
    /// What the pages show, as a parameter set (the set itself is left as it is).
    ParameterSet shownParameters();
    /// Asks a yes/no question with the confirmation dialog; true for yes.
    /// yesIsDefault false: Return or Space on the opened dialog answer no.
    bool confirm(const QString &title, const QString &text, bool yesIsDefault = true);

    /// Where the window goes on a screen with this available area: 1280 x 800
    /// centred when the area is larger in both directions, else a null rect
    /// (maximised).
    static QRect placementFor(const QRect &available);
    /// Places the window on a screen with this available area (a null area
    /// maximises it) and sizes the start screen's announcement box to fit.
    void placeOn(const QRect &available);
    /// The smallest window in which every page keeps its editors readable.
    static constexpr int MinimumWidth = 1140;
    static constexpr int MinimumHeight = 600;
    /// The screen to place the window on: the last whose available area holds
    /// the pointer; the first when none does; -1 without screens.
    static int screenFor(const QList<QRect> &availableAreas, const QPoint &pointer);

    /// The link to the handset (never null).
    HandsetLink *link() const { return m_link; }
    /// The port chooser of the start screen, the banner shown while the handset
    /// is disconnected (with a chooser of its own) and the start screen's line
    /// about the connection.
    /// (The start screen's are nullptr once the model view has replaced it.)
    PortChooser *startChooser() const;
    LinkBanner *linkBanner() const { return m_banner; }
    QLabel *connectionLabel() const;
    /// Over the model view while disconnected; nullptr when not shown.
    NotLiveVeil *notLiveVeil() const;
    /// Opens a port the user chose and runs the handshake; once a model
    /// answers, the choice is written to config/port.xml.
    void connectToPort(const QString &name);
    ChannelListenInterface *hub() const;
    ModelView *modelView(int index) const;
    canReceive *canReceiveWindow() const { return m_canReceive; }
    StatusLine *statusLine() const { return m_statusLine; }
    bool isClosing() const { return m_closing; }

public slots:
    void slot_dialog(bool state);
    void slot_startupCalibration();
    void slot_finishCalibration();
    void slot_sbus1Config();
    void slot_sbus2Config();
    void slot_channelHold();
    void slot_buttonSetting();
    void slot_comprehensiveSetting();
    void slot_rfRadioConfig();
    void slot_customConfig();
    void slot_saveData();
    void slot_readData();
    void slot_saveConfigFile();
    void slot_loadConfigFile();
    void slot_restoreFactory();
    void slot_closeEvent();
    void slot_moduleGroundReset();
    void slot_moduleAirReset();
    void slot_searchDevices();
    void slot_flushFrameButton_clicked();

private slots:
    void on_pushButton_clicked();
    void on_label_website_linkActivated(const QString &link);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The connection (mainwindowlink.cpp).
    void buildConnectionWidgets();
    void openLink();
    void onLinkState(HandsetLink::State state, const QString &portName);
    void offerPorts(const QString &status);
    void showDisconnected(const QString &portName);
    void hideDisconnected();
    void showSilence(bool silent);
    void warnOpenFailed(const QString &name);
    void savePortChoice();
    void resumeModel();
    void tearDownModel();
    void reportStoppedWrite(int sent, int total, const QVector<PageWrite> &parts);

    void placeWindow();
    void placeAt(const QRect &geometry, bool maximised);
    void onModuleVariant(int variant);
    void onModelId(const QString &modelId);
    void setUpModel();
    void onCanReceiveAnnounced();
    void connectHub();
    void readCurrentPage();
    void openPage(int page);
    void parkCentralWidget(QWidget *next);
    bool run(const Sequence &steps, const QList<QByteArray> &items = {}, int *sent = nullptr,
             const HandsetLink::Watch &watch = {});
    bool writePage(int page);
    /// False, after a warning with this title, when page is the accessory page
    /// and the handset reports more CAN frames than have been fetched.
    bool framesFetchedFor(int page, const QString &title);
    bool mayLeavePage();
    bool mayClose();
    void showChangedPages();
    void showConnection();
    bool confirmLoad(const QString &fileName, const ParameterSet &shown, const ParameterSet &loaded,
                     const QString &note);
    void shutDown();
    QString pageTitle(int page) const;

    Ui::MainWindow *ui = nullptr;
    HandsetLink *m_link = nullptr;
    QString m_portOverride;
    QString m_chosenPort; // chosen in a chooser, written to port.xml once it answers
    // On the start screen: gone with it once a model is set up.
    QPointer<PortChooser> m_startChooser;
    QPointer<QLabel> m_connectionLabel;
    LinkBanner *m_banner = nullptr;
    StreamWatchdog *m_watchdog = nullptr; // a handset that stops streaming
    QPointer<NotLiveVeil> m_veil;
    bool m_resumePending = false; // a model is set up and the link is reconnecting
    int m_setUpModule = 0;        // the module variant the pages were built for
    ModelView *m_modelViews[7] = {};
    QPointer<ChannelListenInterface> m_hub; // the hub deletes itself when it is closed
    canReceive *m_canReceive = nullptr;
    StatusLine *m_statusLine = nullptr;
    QString m_title;
    bool m_dialogResult = false;
    bool m_closing = false;
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_writing = false;
};
