// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"

#include "accessory/canreceive.h"
#include "app/applog.h"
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
#include "pages/edittracker.h"
#include "pages/parameterpage.h"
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
    : QMainWindow(parent), ui(new Ui::MainWindow), m_portOverride(portOverride)
{
    // 1. Widgets, empty link state.
    ui->setupUi(this);
    // Below this the pages no longer fit their editors and column titles.
    setMinimumSize(MinimumWidth, MinimumHeight);
    m_canReceive = nullptr;
    m_dialogResult = false;
    m_data.m_module = 0;

    m_link = new HandsetLink(this);
    connect(m_link, &HandsetLink::moduleVariant, this, &MainWindow::onModuleVariant);
    connect(m_link, &HandsetLink::moduleVariantRefused, this,
            [this] { qCDebug(lcApp) << "m_data.m_module = " << m_data.m_module; });
    connect(m_link, &HandsetLink::modelIdentified, this, &MainWindow::onModelId);
    connect(m_link, &HandsetLink::canReceiveAnnounced, this, &MainWindow::onCanReceiveAnnounced);
    connect(m_link, &HandsetLink::canFrameReceived, this, [this](const QByteArray &p) {
        if (m_canReceive)
            m_canReceive->addFrame(p);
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
    if (!m_closing) m_link->handshake();
}

MainWindow::~MainWindow()
{
    // Empty the scratch folder; the folder itself stays.
    QDir temp(AppFolder::writableFile(QStringLiteral("/temp")));
    if (temp.exists()) {
        const QFileInfoList entries =
            temp.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &e : entries) {
            if (!QFile::remove(e.absoluteFilePath()))
                QDir(e.absoluteFilePath()).removeRecursively();
        }
    }
    // Views, the hub and the link are children; the viewer has no parent.
    delete m_canReceive;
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
    if (maximised)
        setWindowState(Qt::WindowMaximized);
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

bool MainWindow::run(const Sequence &steps, const QList<QByteArray> &items, int *sent,
                     const HandsetLink::Watch &watch)
{
    QPointer<MainWindow> self(this);
    const bool done = m_link->run(steps, items, sent, watch);
    return done && self && !m_closing;
}

void MainWindow::onModuleVariant(int variant)
{
    m_data.m_module = variant;
    qCDebug(lcApp) << "m_data.m_module = " << m_data.m_module;
}

void MainWindow::onModelId(const QString &modelId)
{
    m_modelId = modelId;
    qCDebug(lcApp).noquote() << m_modelId;
    if (m_modelList.contains(m_modelId)) savePortChoice();
    QPointer<MainWindow> self(this);
    if (m_resumePending) {
        m_resumePending = false;
        resumeModel();
    } else {
        setUpModel();
    }
    // The link said Connected before this answer: the line names the model
    // that answered now, not the one set up before a replug.
    if (self) showConnection();
}

void MainWindow::setUpModel()
{
    const int index = m_modelList.indexOf(m_modelId);
    if (index < 0)
        return;
    // The handset is asked once; a repeated answer must not build a second view.
    if (m_hub || std::any_of(std::begin(m_modelViews), std::end(m_modelViews),
                             [](ModelView *v) { return v != nullptr; })) {
        qCWarning(lcApp) << "model identified again, ignored:" << m_modelId;
        return;
    }
    qCDebug(lcApp) << modelDebugNames[index];
    m_data.modelIndex = index;
    m_setUpModule = m_data.m_module;
    ModelView *view = createModelView(index, this);
    if (!view)
        return;
    m_modelViews[index] = view;
    connect(view, &ModelView::signal_startupCalibration, this, &MainWindow::slot_startupCalibration);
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
    run(Sequences::modelViewReturn());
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
        {"sbus1Config", &MainWindow::slot_sbus1Config},
        {"sbus2Config", &MainWindow::slot_sbus2Config},
        {"holdConfig", &MainWindow::slot_channelHold},
        {"buttonConfig", &MainWindow::slot_buttonSetting},
        {"comprehensiveConfig", &MainWindow::slot_comprehensiveSetting},
        {"rfradioConfig", &MainWindow::slot_rfRadioConfig},
        {"customConfig", &MainWindow::slot_customConfig},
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
    for (int i : {5, 6, 0, 2, 3, 4})
        if (ParameterPage *p = m_hub->page(i))
            connect(m_link, &HandsetLink::signal_information, p, &ParameterPage::slot_information,
                    Qt::UniqueConnection);
    connect(m_hub, &ChannelListenInterface::signal_closeEvent, this, &MainWindow::slot_closeEvent);
    connect(m_hub, &ChannelListenInterface::signal_showModelView, this, &MainWindow::showModelView);

    // Unwritten edits: marked, and asked about before they would be lost.
    EditTracker *edits = m_hub->editTracker();
    connect(m_link, &HandsetLink::signal_information, edits,
            [edits](CodeID code) { edits->noteReply(code); });
    connect(edits, &EditTracker::changedStateChanged, this, &MainWindow::showChangedPages);
    m_hub->setLeaveGuard([this] { return mayLeavePage(); });

    // Page controls that ask the main window for requests of their own.
    if (ParameterPage *radio = m_hub->page(5)) {
        const QMetaObject *mo = radio->metaObject();
        if (mo->indexOfSignal("signal_resetModule_ground()") >= 0)
            connect(radio, SIGNAL(signal_resetModule_ground()), this, SLOT(slot_moduleGroundReset()));
        if (mo->indexOfSignal("signal_resetModule_air()") >= 0)
            connect(radio, SIGNAL(signal_resetModule_air()), this, SLOT(slot_moduleAirReset()));
    }
    if (auto *search = m_hub->findChild<QPushButton *>(QStringLiteral("searchDevices")))
        connect(search, &QPushButton::clicked, this, &MainWindow::slot_searchDevices);
    if (auto *flush = m_hub->findChild<QPushButton *>(QStringLiteral("flushFrame")))
        connect(flush, &QPushButton::clicked, this, &MainWindow::slot_flushFrameButton_clicked);
}

void MainWindow::onCanReceiveAnnounced()
{
    if (!m_canReceive)
        m_canReceive = new canReceive(nullptr);
    m_canReceive->show();
}

// --- Views ------------------------------------------------------------------

void MainWindow::parkCentralWidget(QWidget *next)
{
    // Taking the central widget out hands it over without a parent; keep it a
    // hidden child so it lives on and is destroyed with the window.
    QWidget *current = centralWidget();
    if (!current || current == next)
        return;
    takeCentralWidget();
    current->hide();
    current->setParent(this);
}

void MainWindow::showHubPage()
{
    if (!m_hub)
        return;
    parkCentralWidget(m_hub);
    setCentralWidget(m_hub);
    m_hub->show();
    // The model view's control had the focus: the current page's button takes
    // it (the hub places its buttons when it paints, so reading order waits).
    if (QPushButton *current = m_hub->button(QLatin1String(pageButtons[m_hub->pageIndex()])))
        current->setFocus(Qt::OtherFocusReason);
    else
        FocusOrder::focusFirst(m_hub);
    run(Sequences::hubOpening());
}

void MainWindow::showModelView()
{
    ModelView *view = modelView(m_data.modelIndex);
    if (!view)
        return;
    parkCentralWidget(view);
    setCentralWidget(view);
    view->show();
    FocusOrder::focusFirst(view);
    run(Sequences::modelViewReturn());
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

// A page the user chose to stay on (unwritten edits) is not read again.
void MainWindow::openPage(int page)
{
    if (m_hub && m_hub->switchRefused()) return;
    run(Sequences::pageOpening(page));
}

void MainWindow::slot_sbus1Config() { openPage(0); }
void MainWindow::slot_sbus2Config() { openPage(1); }
void MainWindow::slot_channelHold() { openPage(2); }
void MainWindow::slot_buttonSetting() { openPage(3); }
void MainWindow::slot_comprehensiveSetting() { openPage(4); }
void MainWindow::slot_rfRadioConfig() { openPage(5); }
void MainWindow::slot_customConfig() { openPage(6); }

void MainWindow::readCurrentPage()
{
    // The button is disabled while its read runs; the flag also holds when
    // something re-enables widgets meanwhile. A read asked for meanwhile (the
    // factory reset's, from inside the running read's wait) follows once the
    // running one has ended, so the page shows what the handset holds after it.
    if (!m_hub)
        return;
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    QPointer<MainWindow> self(this);
    QPointer<QPushButton> read = m_hub->button(QStringLiteral("readData"));
    if (read)
        read->setEnabled(false);
    bool going = true;
    do {
        m_readAgain = false;
        going = run(Sequences::readGroup(m_hub->pageIndex()));
    } while (going && m_readAgain && m_hub);
    if (read)
        read->setEnabled(true);
    if (self) {
        m_reading = false;
        m_readAgain = false;
        if (!m_closing && m_hub) {
            const QString page = m_hub->caption(m_hub->pageIndex());
            const bool lost = !m_link->isOpen() || m_link->state() == HandsetLink::State::Lost;
            m_statusLine->showResult(!lost
                                         ? tr("%1：已发送读取请求").arg(page)
                                         : tr("读取已取消：遥控器已断开"));
        }
    }
}

void MainWindow::slot_readData()
{
    if (mayLeavePage()) readCurrentPage();
}

void MainWindow::slot_saveData()
{
    if (!m_hub || m_writing)
        return;
    m_writing = true;
    QPointer<QPushButton> save = m_hub->button(QStringLiteral("saveData"));
    if (save)
        save->setEnabled(false);
    const int page = m_hub->pageIndex();
    if (page >= 0 && page <= 6 && framesFetchedFor(page, tr("写入数据"))
        && confirm(tr("写入数据"), tr("确认要写入数据吗!")))
        writePage(page);
    if (save)
        save->setEnabled(true);
    m_writing = false;
}

void MainWindow::writeAll()
{
    if (!m_hub)
        return;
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
    // Every list is checked before anything goes out. A page this handset does
    // not have is left out (its part never shifts the codes of the others); a
    // page whose list has not its documented length stops the write, and the
    // user is told which one, rather than the handset getting part of a file.
    struct Part
    {
        int page;
        int length;
        Sequence steps;
        QList<QByteArray> items;
    };
    const int frames = m_data.canFrames.size();
    const int modulePage = m_data.m_module == 2 ? 6 : 5;
    const Sequence all = Sequences::writeAllPages();
    QVector<Part> parts;
    int first = 0;
    for (int page : {0, 2, 3, 4}) {
        // The SBUS page's full list holds both outputs.
        const int length = (page == 0 ? 2 : 1) * Sequences::expectedWriteLength(page, frames);
        Sequence steps = all.mid(first, length);
        for (Step &s : steps)
            s.item -= first;
        first += length;
        parts.append({page, length, steps, {}});
    }
    parts.append({modulePage,
                  Sequences::expectedWriteLength(modulePage, frames),
                  Sequences::writeAllModule(m_data.m_module, frames),
                  {}});

    QVector<Part> ready;
    for (Part &part : parts) {
        ParameterPage *p = pageOf(part.page);
        if (!p) {
            qCDebug(lcApp) << "write-all: no page" << part.page << "on this handset";
            continue;
        }
        if (!framesFetchedFor(part.page, tr("写入配置文件"))) return;
        part.items = p->fullWriteList();
        if (part.items.size() != part.length) {
            qCWarning(lcApp) << "write-all stopped: page" << part.page << "gave"
                             << part.items.size() << "items," << part.length << "expected";
            m_statusLine->showResult(
                tr("%1: incomplete data, nothing written!").arg(pageTitle(part.page)));
            Prompts::warning(this, tr("写入配置文件"),
                             tr("%1: incomplete data, nothing written!").arg(pageTitle(part.page)));
            return;
        }
        ready.append(part);
    }

    int total = 0;
    for (const Part &part : ready)
        total += part.steps.size();
    QPointer<WriteProgress> progress = new WriteProgress(total, this);
    progress->setStyleSheet(m_styleSheet);
    progress->setWindowModality(Qt::WindowModal);
    progress->show();
    const HandsetLink::Watch watch{[progress] {
                                       if (progress) progress->frameSent();
                                   },
                                   [progress] { return progress && progress->isCancelled(); }};
    // A handset lost on the way or a cancel stops it; the user learns how far
    // each page got.
    QVector<PageWrite> reached;
    for (const Part &part : ready)
        reached.append({pageTitle(part.page), 0, int(part.steps.size())});
    bool done = true;
    for (int i = 0; i < ready.size() && done; ++i) {
        if (progress) progress->setPage(reached[i].page);
        done = run(ready[i].steps, ready[i].items, &reached[i].sent, watch);
    }
    const int sentAll = progress ? progress->sent() : 0;
    const bool cancelled = progress && progress->isCancelled();
    delete progress;
    if (m_closing) return;
    if (done) {
        // The handset now holds what every page shows.
        if (m_hub) m_hub->editTracker()->settleAll();
        m_statusLine->showResult(tr("配置文件已写入遥控器：已发送 %1 帧").arg(sentAll));
    } else if (m_link->state() == HandsetLink::State::Lost) {
        m_statusLine->showResult(tr("写入已停止：遥控器已断开，已发送 %1 / %2 帧").arg(sentAll).arg(total));
        reportStoppedWrite(sentAll, total, reached);
    } else if (cancelled) {
        m_statusLine->showResult(tr("已取消写入配置文件：已发送 %1 / %2 帧").arg(sentAll).arg(total));
        Prompts::information(this, WriteReport::cancelledTitle(),
                             WriteReport::cancelled(sentAll, total, reached));
    }
}

void MainWindow::slot_restoreFactory()
{
    // A reset cannot be undone: one stray Return or Space must not do it.
    if (!confirm(tr("恢复出厂设置"), tr("确认要恢复出厂设置吗！"), false) || !mayLeavePage())
        return;
    m_link->send(MessageTable::Code::FactoryReset);
    waitWithEvents(500);
    if (!m_closing && m_hub) {
        readCurrentPage();
        if (!m_closing && m_hub)
            m_statusLine->showResult(
                tr("已恢复出厂设置：%1 已重新读取").arg(m_hub->caption(m_hub->pageIndex())));
    }
}

// --- Small commands -----------------------------------------------------------

void MainWindow::slot_startupCalibration()
{
    m_link->send(MessageTable::Code::StartCalibration);
}
void MainWindow::slot_finishCalibration()
{
    m_link->send(MessageTable::Code::FinishCalibration);
}
void MainWindow::slot_moduleGroundReset()
{
    m_link->send(MessageTable::Code::GroundModuleReset);
}
void MainWindow::slot_moduleAirReset()
{
    m_link->send(MessageTable::Code::AirModuleReset);
}
void MainWindow::slot_searchDevices()
{
    m_link->send(MessageTable::Code::DeviceInfo);
}

void MainWindow::slot_flushFrameButton_clicked()
{
    run(Sequences::flushFrames(m_data.CANFrameCnt));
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
    if (m_closing)
        return;
    // Whatever sequence is waiting stops after these two frames.
    m_closing = true;
    m_link->stopSequences();
    // Maximised because the screen had no room for the usual window is no
    // choice of the user's: the next start, maybe on a larger screen or at
    // another scale, places the window afresh.
    const QScreen *on = screen();
    const bool forced = isMaximized() && on && !placementFor(on->availableGeometry()).isValid();
    WindowMemory::save({forced ? QRect() : normalGeometry(), isMaximized() && !forced});
    m_link->send(MessageTable::Code::StopChannelData);
    waitWithEvents(Sequences::Wait);
    m_link->send(MessageTable::Code::BatteryReports, QByteArray(1, '\0'));
    waitWithEvents(Sequences::Wait);
    if (QSerialPort *port = m_link->serialPort(); port && port->isOpen()) port->flush();
    if (m_canReceive)
        m_canReceive->hide();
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
