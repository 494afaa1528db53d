// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "accessory/canreceive.h"
#include "app/applog.h"
#include "app/hubpages.h"
#include "app/diagnostics.h"
#include "app/windowmemory.h"
#include "data/accessorycodec.h"
#include "app/statusline.h"
#include "app/writeprogress.h"
#include "app/writereport.h"
#include "data/appfolder.h"
#include "dialogs/mdlg.h"
#include "dialogs/prompts.h"
#include "link/eventwait.h"
#include "link/handsetlink.h"
#include "link/messagetable.h"
#include "link/modelidentity.h"
#include "link/portfile.h"
#include "pages/channellisteninterface.h"
#include "pages/comprehensiveconfig.h"
#include "pages/customconfig.h"
#include "pages/edittracker.h"
#include "pages/parameterpage.h"
#include "pages/rfradioconfig.h"
#include "radio/rfparaconfig.h"
#include "ui_mainwindow.h"
#include "views/modelview.h"
#include "views/modelviewfactory.h"
#include "widgets/focusorder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSerialPort>
#include <QStatusBar>
#include <QUrl>

#include <utility>

Q_LOGGING_CATEGORY(lcApp, "selvane.app")

namespace {
// The hub's page buttons by page index.
const char *const pageButtons[7] = {"sbus1Config",  "sbus2Config",         "holdConfig",
                                    "buttonConfig", "comprehensiveConfig", "rfradioConfig",
                                    "customConfig"};

const char *const modelDebugNames[7] = {"Alder", "Birch", "Cedar", "Maple",
                                        "Hazel", "Rowan", "LARCH"};
} // namespace

MainWindow::MainWindow(QWidget *parent, const QString &portOverride)
    : QMainWindow(parent), m_session(new HandsetSession(this)), m_data(m_session->working()),
      ui(new Ui::MainWindow), m_portOverride(portOverride)
{
    // 1. Widgets, empty link state.
    ui->setupUi(this);
    // Below this the pages no longer fit their editors and column titles.
    setMinimumSize(MinimumWidth, MinimumHeight);
    m_canReceive = nullptr;
    m_dialogResult = false;
    m_data.m_module = 0;

    m_link = m_session->link();
    m_pages = new HubPages([this] { return m_hub.data(); });
    m_session->setQuestions(this);
    m_session->setPages(m_pages);
    connect(m_session, &HandsetSession::modelAnswered, this, &MainWindow::onModelAnswered);
    connect(m_session, &HandsetSession::handsetSetUp, this, &MainWindow::onHandsetSetUp);
    connect(m_session, &HandsetSession::handsetBack, this, &MainWindow::resumeModel);
    connect(m_session, &HandsetSession::pageWritten, this, &MainWindow::showPageWrite);
    // After the session has set up or picked up the handset that answered:
    // the line names the model that answered now, not one set up before.
    connect(m_link, &HandsetLink::modelIdentified, this, [this] { showConnection(); });
    connect(m_link, &HandsetLink::canReceiveAnnounced, this, &MainWindow::onCanReceiveAnnounced);
    connect(m_link, &HandsetLink::canFrameReceived, this, [this](const QByteArray &p) {
        if (m_canReceive) m_canReceive->addFrame(p);
    });
    connect(m_link, &HandsetLink::stateChanged, this, &MainWindow::onLinkState);
    buildConnectionWidgets();
    Diagnostics::install(this); // F12: what a bug report needs

    // 2.-3. Title and the start of the parameter file dialogs.
    m_title = QStringLiteral("Orvane-remote controller 1.5.0");
    setWindowTitle(m_title);
    // Below the central area, so it never covers a page.
    m_statusLine = new StatusLine(this);
    statusBar()->addWidget(m_statusLine, 1);
    connect(m_link, &HandsetLink::stateChanged, this, &MainWindow::showConnection);
    m_lastPath = AppFolder::parameterFolder();

    // 4. Style sheet: a missing file leaves the default look.
    m_styleSheet = styleSheet();
    QFile qss(AppFolder::file(QStringLiteral("/config/StyleSheets.qss")));
    if (qss.open(QIODevice::ReadOnly)) {
        m_styleSheet = QString::fromUtf8(qss.readAll());
        setStyleSheet(m_styleSheet);
        qss.close();
    }

    // 5. Model identifiers; their positions are the model indices.
    m_modelList = ModelIdentity::modelIds();

    // 6.-9. Link, placement, settle, handshake.
    openLink();
    showConnection();
    placeWindow();
    // Shown before the settle so the start screen is there at once (and any
    // warning of the hub's set-up has a window behind it).
    show();
    waitWithEvents(1000);
    if (!m_closing) m_session->identify();
}

MainWindow::~MainWindow()
{
    // Empty the scratch folder; the folder itself stays.
    QDir temp(AppFolder::writableFile(QStringLiteral("/temp")));
    if (temp.exists()) {
        const QFileInfoList entries = temp.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &e : entries) {
            if (!QFile::remove(e.absoluteFilePath()))
                QDir(e.absoluteFilePath()).removeRecursively();
        }
    }
    // Views, the hub and the link are children; the viewer has no parent.
    delete m_canReceive;
    m_session->setQuestions(nullptr);
    m_session->setPages(nullptr);
    delete m_pages;
    delete ui;
}

ChannelListenInterface *MainWindow::hub() const
{
    return m_hub.data();
}

ModelView *MainWindow::modelView(int index) const
{
    return index >= 0 && index < 7 ? m_modelViews[index] : nullptr;
}

// --- Serial link ------------------------------------------------------------

QRect MainWindow::placementFor(const QRect &available)
{
    if (available.width() > 1280 && available.height() > 800)
        return QRect(available.left() + (available.width() - 1280) / 2,
                     available.top() + (available.height() - 800) / 2, 1280, 800);
    return QRect();
}

int MainWindow::screenFor(const QList<QRect> &availableAreas, const QPoint &pointer)
{
    int chosen = -1;
    for (int i = 0; i < availableAreas.size(); ++i)
        if (availableAreas.at(i).contains(pointer))
            chosen = i; // the last one that holds the pointer
    if (chosen < 0 && !availableAreas.isEmpty())
        chosen = 0; // pointer off every screen: the primary one comes first
    return chosen;
}

void MainWindow::placeWindow()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRect> areas;
    for (QScreen *s : screens)
        areas << s->availableGeometry();
    const int index = screenFor(areas, QCursor::pos());
    // A window the user placed before comes back there, within today's screens.
    const WindowMemory::State kept = WindowMemory::load();
    const QSize wanted(MinimumWidth, MinimumHeight);
    const QRect geometry = WindowMemory::fit(kept.geometry, areas, index, wanted);
    // A screen smaller than the pages would like (a small one, or a large
    // scale factor) still holds the whole window: its minimum gives way, and
    // the pages lay out in the room there is.
    QRect area = index >= 0 ? areas.at(index) : QRect();
    for (const QRect &a : areas)
        if (geometry.isValid() && a.contains(geometry.center())) area = a;
    setMinimumSize(area.isValid() ? wanted.boundedTo(area.size()) : wanted);
    if (geometry.isValid())
        placeAt(geometry, kept.maximised);
    else
        placeOn(area);
}

void MainWindow::placeOn(const QRect &available)
{
    QRect geometry = placementFor(available);
    const bool maximised = !geometry.isValid();
    // Maximised, its normal place fits the area too: the window is back
    // there when it is restored, and where nothing maximises it (no window
    // manager yet) it still fits the screen.
    if (maximised && available.isValid())
        geometry = QRect(available.topLeft(), size().boundedTo(available.size()));
    placeAt(geometry, maximised);
}

void MainWindow::placeAt(const QRect &geometry, bool maximised)
{
    if (geometry.isValid()) {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        setGeometry(geometry);
    }
    if (maximised) setWindowState(Qt::WindowMaximized);
    // The announcement box fills the window below the top row. Its minimum
    // leaves room for that row and the layout's spacing and margins (measured,
    // not guessed), or the window would grow past the size it was just given.
    QGroupBox *box = ui->AdvertiseGroupBox;
    const int target = qMax(0, height() - 40);
    box->setMinimumHeight(target);
    // The status line below takes its own row.
    const int around = ui->centralwidget->layout()->totalMinimumSize().height() - target +
                       statusBar()->minimumSizeHint().height();
    box->setMinimumHeight(qMax(0, height() - qMax(40, around)));
}

void MainWindow::onModelAnswered(const QString &modelId, bool known)
{
    m_modelId = modelId;
    qCDebug(lcApp).noquote() << m_modelId;
    if (known) savePortChoice();
}

void MainWindow::onHandsetSetUp()
{
    if (m_hub || std::any_of(std::begin(m_modelViews), std::end(m_modelViews),
                             [](ModelView *v) { return v != nullptr; })) {
        // Another handset answered where one was set up: set up as at start.
        hideDisconnected();
        tearDownModel();
    }
    setUpModel();
}

void MainWindow::setUpModel()
{
    const int index = m_data.modelIndex;
    if (index < 0 || index >= 7) return;
    qCDebug(lcApp) << modelDebugNames[index];
    ModelView *view = createModelView(index, this);
    if (!view) return;
    m_modelViews[index] = view;
    connect(view, &ModelView::signal_startupCalibration, this,
            &MainWindow::slot_startupCalibration);
    connect(view, &ModelView::signal_finishCalibration, this, &MainWindow::slot_finishCalibration);
    connect(view, &ModelView::signal_closeEvent, this, &MainWindow::slot_closeEvent);
    connect(view, &ModelView::signal_showHub, this, &MainWindow::showHubPage);
    view->setHubReady(false);
    connect(m_link, &HandsetLink::signal_information, view, &ModelView::slot_information);
    setCentralWidget(view);
    FocusOrder::focusFirst(view); // the start screen's control had it

    // Closing ends the set-up here; a handset lost meanwhile does not: the hub
    // is there when it comes back.
    QPointer<MainWindow> self(this);
    m_session->returnToModelView();
    if (!self || m_closing) return;

    m_hub = new ChannelListenInterface(m_data, this);
    m_hub->hide();
    connectHub();
    view->setHubReady(true);
    connect(m_hub, &QObject::destroyed, view, [view] { view->setHubReady(false); });
}

void MainWindow::connectHub()
{
    struct Binding
    {
        const char *button;
        void (MainWindow::*slot)();
    };
    const Binding bindings[] = {
        {"saveData", &MainWindow::slot_saveData},
        {"readData", &MainWindow::slot_readData},
        {"saveConfigFile", &MainWindow::slot_saveConfigFile},
        {"loadConfigFile", &MainWindow::slot_loadConfigFile},
        {"factoryReset", &MainWindow::slot_restoreFactory},
    };
    for (const Binding &b : bindings)
        if (QPushButton *button = m_hub->button(QString::fromLatin1(b.button)))
            connect(button, &QPushButton::clicked, this, b.slot);

    // Every page hears the replies from the link: the module page first, then
    // the four every model has.
    // A write read back changes the known set only: the pages keep what was
    // written.
    for (int i : {5, 6, 0, 2, 3, 4})
        if (ParameterPage *p = m_hub->page(i))
            connect(m_link, &HandsetLink::signal_information, p,
                    [this, p](CodeID code, const QByteArray &data) {
                        if (!m_session->isReadingBack()) p->slot_information(code, data);
                    });
    connect(m_hub, &ChannelListenInterface::signal_closeEvent, this, &MainWindow::slot_closeEvent);
    connect(m_hub, &ChannelListenInterface::signal_showModelView, this, &MainWindow::showModelView);

    // Unwritten edits: marked, and asked about before they would be lost.
    EditTracker *edits = m_hub->editTracker();
    connect(m_link, &HandsetLink::signal_information, edits, [this, edits](CodeID code) {
        if (!m_session->isReadingBack()) edits->noteReply(code);
    });
    connect(edits, &EditTracker::changedStateChanged, this, &MainWindow::showChangedPages);
    // The window alone goes to a page: asks about unwritten edits, lets the
    // hub show the page, then sends its opening.
    m_hub->setNavigated(true);
    connect(m_hub, &ChannelListenInterface::pageRequested, this, &MainWindow::goToPage);
    connect(m_hub, &ChannelListenInterface::modelViewRequested, this, [this] {
        if (m_hub && mayLeavePage()) m_hub->leaveForModelView();
    });

    // Page controls that ask the main window for requests of their own.
    if (auto *radio = qobject_cast<RFRadioConfig *>(m_hub->page(pageNumber(PageId::RadioModule)))) {
        connect(radio, &RFRadioConfig::signal_resetModule_ground, this,
                &MainWindow::slot_moduleGroundReset);
        connect(radio, &RFRadioConfig::signal_resetModule_air, this,
                &MainWindow::slot_moduleAirReset);
    }
    if (auto *page =
            qobject_cast<ComprehensiveConfig *>(m_hub->page(pageNumber(PageId::Comprehensive))))
        connect(page->searchButton(), &QPushButton::clicked, this, &MainWindow::slot_searchDevices);
    if (auto *page = qobject_cast<CustomConfig *>(m_hub->page(pageNumber(PageId::Accessory))))
        connect(page->flushFrameButton(), &QPushButton::clicked, this,
                &MainWindow::slot_flushFrameButton_clicked);
}

void MainWindow::onCanReceiveAnnounced()
{
    if (!m_canReceive) m_canReceive = new canReceive(nullptr);
    m_canReceive->show();
}

// --- Views ------------------------------------------------------------------

void MainWindow::parkCentralWidget(QWidget *next)
{
    // Taking the central widget out hands it over without a parent; keep it a
    // hidden child so it lives on and is destroyed with the window.
    QWidget *current = centralWidget();
    if (!current || current == next) return;
    takeCentralWidget();
    current->hide();
    current->setParent(this);
}

void MainWindow::showHubPage()
{
    if (!m_hub) return;
    parkCentralWidget(m_hub);
    setCentralWidget(m_hub);
    m_hub->show();
    // The model view's control had the focus: the current page's button takes
    // it (the hub places its buttons when it paints, so reading order waits).
    if (QPushButton *current = m_hub->button(QLatin1String(pageButtons[m_hub->pageIndex()])))
        current->setFocus(Qt::OtherFocusReason);
    else
        FocusOrder::focusFirst(m_hub);
    m_session->openHub();
}

void MainWindow::showModelView()
{
    ModelView *view = modelView(m_data.modelIndex);
    if (!view) return;
    parkCentralWidget(view);
    setCentralWidget(view);
    view->show();
    FocusOrder::focusFirst(view);
    m_session->returnToModelView();
}

// --- Confirmation -------------------------------------------------------------

void MainWindow::slot_dialog(bool state)
{
    m_dialogResult = state;
}

bool MainWindow::confirm(const QString &title, const QString &text, bool yesIsDefault)
{
    MDlg dlg(true, this);
    dlg.setStyleSheet(m_styleSheet);
    dlg.setWindowTitle(title);
    dlg.setText(text);
    dlg.setDefaultAnswer(yesIsDefault);
    connect(&dlg, &MDlg::signal_dialog, this, &MainWindow::slot_dialog);
    Prompts::exec(&dlg);
    const bool yes = m_dialogResult;
    m_dialogResult = false;
    return yes && !m_closing;
}

// --- Pages ------------------------------------------------------------------

void MainWindow::goToPage(PageId page)
{
    // A page the user chose to stay on (unwritten edits) is left as it is.
    if (!m_hub || !mayLeavePage() || !m_hub) return;
    m_hub->goTo(page);
    m_session->openPage(page);
}

void MainWindow::readCurrentPage()
{
    // The button is disabled while its read runs. A read asked for meanwhile
    // (the factory reset's, from inside the running read's wait) follows once
    // the running one has ended.
    if (!m_hub) return;
    const std::optional<PageId> page = pageFromNumber(m_hub->pageIndex());
    if (!page) return;
    if (m_session->isReading()) {
        m_session->readPage(*page);
        return;
    }
    QPointer<MainWindow> self(this);
    QPointer<QPushButton> read = m_hub->button(QStringLiteral("readData"));
    if (read) read->setEnabled(false);
    const Outcome outcome = m_session->readPage(*page);
    if (read) read->setEnabled(true);
    if (self && !m_closing && m_hub) showRead(outcome);
}

void MainWindow::showRead(const Outcome &outcome)
{
    if (!m_hub || outcome.reason == Outcome::Reason::Closing) return;
    const QString page = m_hub->caption(m_hub->pageIndex());
    m_statusLine->showResult(outcome.isDone() ? tr("%1：已发送读取请求").arg(page)
                                              : tr("读取已取消：遥控器已断开"));
}

void MainWindow::slot_readData()
{
    if (mayLeavePage()) readCurrentPage();
}

void MainWindow::slot_saveData()
{
    if (!m_hub || m_writing) return;
    const std::optional<PageId> page = pageFromNumber(m_hub->pageIndex());
    if (!page) return;
    m_writing = true;
    QPointer<QPushButton> save = m_hub->button(QStringLiteral("saveData"));
    if (save) save->setEnabled(false);
    m_session->writePage(*page);
    if (save) save->setEnabled(true);
    m_writing = false;
}

void MainWindow::writeAll()
{
    if (!m_hub) return;
    QPointer<ChannelListenInterface> hub = m_hub;
    writeAll([hub](int page) { return hub ? hub->page(page) : nullptr; });
}

QString MainWindow::pageTitle(int page) const
{
    // The hub's navigation captions, as the user knows the pages.
    auto caption = [this](int i) { return m_hub ? m_hub->caption(i) : QString::number(i); };
    if (page == 0) // the one SBUS list holds both outputs
        return caption(0) + QStringLiteral(" / ") + caption(1);
    return caption(page);
}

void MainWindow::writeAll(const std::function<ParameterPage *(int)> &pageOf)
{
    const Outcome outcome = m_session->writeAll(
        writeAllWatch(), [pageOf](PageId page) -> std::optional<QList<QByteArray>> {
            ParameterPage *p = pageOf(pageNumber(page));
            if (!p) return std::nullopt;
            return p->fullWriteList();
        });
    finishWriteAll();
    showWriteAll(outcome);
}

HandsetSession::WriteAllWatch MainWindow::writeAllWatch()
{
    // The progress box opens once every list was checked; it follows the
    // frames and its Cancel stops the write before the next one.
    HandsetSession::WriteAllWatch watch;
    watch.started = [this](int total) {
        m_progress = new WriteProgress(total, this);
        m_progress->setStyleSheet(m_styleSheet);
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->show();
    };
    watch.pageStarted = [this](PageId page, int) {
        if (m_progress) m_progress->setPage(pageTitle(pageNumber(page)));
    };
    watch.frames.sent = [this] {
        if (m_progress) m_progress->frameSent();
    };
    watch.frames.stop = [this] { return m_progress && m_progress->isCancelled(); };
    return watch;
}

void MainWindow::finishWriteAll()
{
    delete m_progress.data();
}

void MainWindow::slot_restoreFactory()
{
    if (!m_hub) return;
    const std::optional<PageId> page = pageFromNumber(m_hub->pageIndex());
    if (!page) return;
    QPointer<MainWindow> self(this);
    const Outcome outcome = m_session->factoryReset(*page);
    if (!self || m_closing || !m_hub) return;
    if (outcome.isDone())
        m_statusLine->showResult(
            tr("已恢复出厂设置：%1 已重新读取").arg(m_hub->caption(m_hub->pageIndex())));
    else if (outcome.reason == Outcome::Reason::NotConnected)
        showNotConnected(tr("未恢复出厂设置：遥控器未连接，未发送任何数据。"));
    else if (outcome.isLost())
        showRead(outcome);
}

void MainWindow::showNotConnected(const QString &text)
{
    m_statusLine->showResult(text);
    Prompts::warning(this, tr("遥控器未连接"), text);
}

// --- Small commands -----------------------------------------------------------

void MainWindow::slot_startupCalibration()
{
    m_session->send(HandsetSession::Command::StartCalibration);
}
void MainWindow::slot_finishCalibration()
{
    m_session->send(HandsetSession::Command::FinishCalibration);
}
void MainWindow::slot_moduleGroundReset()
{
    m_session->send(HandsetSession::Command::GroundModuleReset);
}
void MainWindow::slot_moduleAirReset()
{
    m_session->send(HandsetSession::Command::AirModuleReset);
}
void MainWindow::slot_searchDevices()
{
    m_session->send(HandsetSession::Command::DeviceInfo);
}

void MainWindow::slot_flushFrameButton_clicked()
{
    m_session->refreshCanFrames();
}

// --- Start screen ---------------------------------------------------------------

void MainWindow::on_pushButton_clicked()
{
    // A window of its own per press, each with its own connection.
    auto *window = new RFParaConfig();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void MainWindow::on_label_website_linkActivated(const QString &link)
{
    QDesktopServices::openUrl(QUrl(link));
}

// --- Closing ------------------------------------------------------------------

void MainWindow::shutDown()
{
    if (m_closing) return;
    // Whatever sequence is waiting stops after these two frames.
    m_closing = true;
    // Maximised because the screen had no room for the usual window is no
    // choice of the user's: the next start, maybe on a larger screen or at
    // another scale, places the window afresh.
    const QScreen *on = screen();
    const bool forced = isMaximized() && on && !placementFor(on->availableGeometry()).isValid();
    WindowMemory::save({forced ? QRect() : normalGeometry(), isMaximized() && !forced});
    m_session->close();
    if (m_canReceive) m_canReceive->hide();
    QCoreApplication::quit();
}

void MainWindow::slot_closeEvent()
{
    shutDown();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closing && !mayClose()) {
        event->ignore();
        return;
    }
    shutDown();
    QMainWindow::closeEvent(event);
}
