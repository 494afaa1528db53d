// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"
#include "link/handsetlink.h"
#include "link/sequences.h"
#include "session/handsetsession.h"
#include "session/sessionquestions.h"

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
class HubPages;
class WriteProgress;
class StreamWatchdog;
struct PageWrite;

/// The one top-level window: shows the handset session (the link, the
/// parameter sets and every operation) with the model view and the hub, and
/// answers the session's questions with its dialogs.
class MainWindow : public QMainWindow, private SessionQuestions
{
    Q_OBJECT
    // First: the parameter set below is the session's working set.
    HandsetSession *const m_session;

public:
    /// portOverride, when given, is the port to use instead of the one
    /// config/port.xml names (for this run only: the file is left as it is).
    explicit MainWindow(QWidget *parent = nullptr, const QString &portOverride = QString());
    ~MainWindow() override;

    /// The session's working set: what the pages show.
    ParameterSet &m_data;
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
    /// The session the window shows (never null).
    HandsetSession *session() const { return m_session; }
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
    void onModelAnswered(const QString &modelId, bool known);
    void onHandsetSetUp();

    void placeWindow();
    void placeAt(const QRect &geometry, bool maximised);
    void setUpModel();
    void onCanReceiveAnnounced();
    void connectHub();
    void readCurrentPage();
    void goToPage(PageId page);
    void parkCentralWidget(QWidget *next);
    /// What the user is told of a page write (every one, also those the
    /// question about unwritten edits started).
    void showPageWrite(PageId page, const Outcome &outcome);
    /// What the user is told of a write-all; false when it said nothing.
    bool showWriteAll(const Outcome &outcome);
    void showRead(const Outcome &outcome);
    /// In the status line and a box: nothing went out, no handset answers.
    void showNotConnected(const QString &text);
    HandsetSession::WriteAllWatch writeAllWatch();
    void finishWriteAll();
    bool mayLeavePage();
    bool mayClose();
    void showChangedPages();
    void showConnection();
    bool confirmLoad(const QString &fileName, const ParameterSet &shown, const ParameterSet &loaded,
                     const QString &note);
    void shutDown();
    QString pageTitle(int page) const;

    // The session's questions, with the window's dialogs.
    bool confirmWrite(PageId page) override;
    bool readBackAfterWrite() const override;
    /// What a read back found: the status line when every field took, a box
    /// listing those that did not or saying that the handset did not answer.
    void showReadBack(const Outcome::ReadBack &readBack, const QString &what);
    bool confirmFactoryReset() override;
    EditsChoice unwrittenEdits(const QList<PageId> &pages) override;
    bool confirmLoad(const QString &fileName, const ParameterSet &shown, const ParameterSet &loaded,
                     int fitted) override;
    void refreshCanFramesFirst(bool writeAll) override;
    void incompleteData(PageId page) override;
    void fileUnreadable(const QString &fileName, bool format) override;
    void saveFailed(const QString &fileName) override;
    void writing(PageId page, bool started) override;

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
    HubPages *m_pages = nullptr;
    QPointer<MDlg> m_writingNote;
    QPointer<WriteProgress> m_progress;
    ModelView *m_modelViews[7] = {};
    QPointer<ChannelListenInterface> m_hub; // the hub deletes itself when it is closed
    canReceive *m_canReceive = nullptr;
    StatusLine *m_statusLine = nullptr;
    QString m_title;
    QString m_loadingPath; // the file being loaded, for its confirmation
    bool m_dialogResult = false;
    bool m_closing = false;
    bool m_writing = false;
};
