// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"
#include "link/codeid.h"
#include "link/dispatcher.h"
#include "link/frame.h"
#include "link/framequeue.h"
#include "link/sequences.h"

#include <QMainWindow>
#include <QPointer>
#include <QSerialPort>
#include <QStringList>

#include <functional>

namespace Ui {
class MainWindow;
}
class ChannelListenInterface;
class ModelView;
class canReceive;
class MDlg;
class ParameterPage;
class StatusLine;

/// The one top-level window: owns the serial link, the parameter set, the model
/// view and the hub, and is the only object that sends frames to the handset.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /// The process's main window (pages reach the parameter set through it).
    static MainWindow *instance();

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
    bool confirm(const QString &title, const QString &text);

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

    /// Sends one request, built as its code requires.
    void send(quint8 code, const QByteArray &payload = QByteArray());
    /// Sends the steps of a sequence with their waits; false when it was cut
    /// short because the window is closing.
    bool run(const Sequence &steps);

    QSerialPort *serialPort() const { return m_serialPort; }
    ChannelListenInterface *hub() const;
    ModelView *modelView(int index) const;
    canReceive *canReceiveWindow() const { return m_canReceive; }
    StatusLine *statusLine() const { return m_statusLine; }
    bool isClosing() const { return m_closing; }

signals:
    void signal_information(CodeID code, QByteArray data);

public slots:
    void slot_readyRead();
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
    void openLink();
    void placeWindow();
    void onPortError(QSerialPort::SerialPortError error);
    void onModuleVariant(const QByteArray &payload);
    void onModelId(const QByteArray &payload);
    void setUpModel();
    void onCanReceiveAnnounced();
    void connectHub();
    void readCurrentPage();
    void openPage(int page);
    void parkCentralWidget(QWidget *next);
    /// sent runs after every frame that went out; a true stop before a frame
    /// ends the run there (false returned).
    bool runWith(const Sequence &steps, const QList<QByteArray> &items,
                 const std::function<void()> &sent = {}, const std::function<bool()> &stop = {});
    bool writePage(int page);
    bool mayLeavePage();
    bool mayClose();
    void showChangedPages();
    void showConnection();
    bool confirmLoad(const QString &fileName, const ParameterSet &shown);
    void shutDown();
    QString pageTitle(int page) const;

    Ui::MainWindow *ui = nullptr;
    QSerialPort *m_serialPort = nullptr;
    QList<QSerialPort *> m_earlierPorts;
    FrameParser m_rx;
    Dispatcher m_dispatcher;
    FrameQueue m_rxFrames; // handed to m_dispatcher from the event loop
    ModelView *m_modelViews[7] = {};
    QPointer<ChannelListenInterface> m_hub; // the hub deletes itself when it is closed
    canReceive *m_canReceive = nullptr;
    StatusLine *m_statusLine = nullptr;
    QString m_title;
    bool m_dialogResult = false;
    bool m_closing = false;
    bool m_loggedPortError = false;
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_writing = false;
};
