// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the connection: which port to open, what the user
// is told when it fails or goes away, and picking up again when it is back.
#include "mainwindow.h"

#include "app/applog.h"
#include "app/connectiontexts.h"
#include "app/linkbanner.h"
#include "app/notliveveil.h"
#include "app/portchooser.h"
#include "app/startport.h"
#include "app/statusline.h"
#include "app/writereport.h"
#include "data/appfolder.h"
#include "dialogs/prompts.h"
#include "link/portfile.h"
#include "link/portmessages.h"
#include "link/streamwatchdog.h"
#include "pages/channellisteninterface.h"
#include "pages/edittracker.h"
#include "ui_mainwindow.h"
#include "views/modelview.h"

#include <QFile>
#include <QLabel>
#include <QTimer>

void MainWindow::buildConnectionWidgets()
{
    // Below the start screen's text: which port is tried, and the chooser
    // when there is none that answers.
    m_connectionLabel = new QLabel(ui->AdvertiseGroupBox);
    m_connectionLabel->setObjectName(QStringLiteral("label_connection"));
    m_connectionLabel->setAlignment(Qt::AlignCenter);
    m_connectionLabel->setWordWrap(true);
    QFont small = ui->AdvertiseGroupBox->font();
    small.setPointSize(12);
    m_connectionLabel->setFont(small);
    m_startChooser = new PortChooser(ui->AdvertiseGroupBox);
    small.setPointSize(11);
    m_startChooser->setFont(small);
    m_startChooser->hide();
    ui->advertiseLayout->addWidget(m_connectionLabel);
    ui->advertiseLayout->addWidget(m_startChooser);
    connect(m_startChooser, &PortChooser::connectRequested, this, &MainWindow::connectToPort);

    m_banner = new LinkBanner(this);
    m_banner->hide();
    setMenuWidget(m_banner);
    connect(m_banner->chooser(), &PortChooser::connectRequested, this, &MainWindow::connectToPort);

    m_watchdog = new StreamWatchdog(this);
    m_watchdog->watch(m_link);
    connect(m_watchdog, &StreamWatchdog::silenceChanged, this, &MainWindow::showSilence);
}

PortChooser *MainWindow::startChooser() const
{
    return m_startChooser.data();
}

QLabel *MainWindow::connectionLabel() const
{
    return m_connectionLabel.data();
}

NotLiveVeil *MainWindow::notLiveVeil() const
{
    return m_veil && m_veil->isVisible() ? m_veil.data() : nullptr;
}

void MainWindow::openLink()
{
    QStringList names;
    if (!m_portOverride.isEmpty()) {
        names << m_portOverride;
    } else {
        QFile file(AppFolder::file(QStringLiteral("/config/port.xml")));
        if (!file.open(QIODevice::ReadOnly)) {
            Prompts::warning(this, QStringLiteral("port.xml"), QStringLiteral("open file failed!"));
            offerPorts(QString());
            return;
        }
        names = StartPort::toOpen(PortFile::read(&file), StartPort::isUsersOwn(file.fileName()));
        file.close();
    }
    int failed = 0;
    for (const QString &name : names) {
        // Several port elements are opened in turn; the last one is kept.
        if (m_link->open(name) || ++failed > PortFile::WarnedFailures) continue;
        // A file full of bad ports gets a few boxes and then one that counts
        // the rest; a name of any length stays readable in a box.
        warnOpenFailed(name);
    }
    if (failed > PortFile::WarnedFailures) {
        const int more = failed - PortFile::WarnedFailures;
        qCWarning(lcApp) << more << "more serial ports could not be opened";
        Prompts::warning(this, QStringLiteral("Open serial"),
                         tr("另有 %1 个串口打开失败!").arg(more));
    }
    if (!m_link->isOpen())
        offerPorts(names.isEmpty()
                       ? QString()
                       : ConnectionTexts::reason(m_link->failure(), m_link->failureText(),
                                                 m_link->failureGroup()));
}

void MainWindow::warnOpenFailed(const QString &name)
{
    // The box of old, its reason in the user's words below.
    const QString reason =
        ConnectionTexts::reason(m_link->failure(), m_link->failureText(), m_link->failureGroup());
    QString text = QStringLiteral("%1 open failed!").arg(PortMessages::shown(name));
    if (!reason.isEmpty()) text += QStringLiteral("\n") + reason;
    Prompts::warning(this, QStringLiteral("Open serial"), text);
}

void MainWindow::offerPorts(const QString &status)
{
    const bool setUp = modelView(m_data.modelIndex) != nullptr || !m_startChooser;
    PortChooser *chooser = setUp ? m_banner->chooser() : m_startChooser.data();
    if (!m_link->portName().isEmpty() && chooser->portName().isEmpty())
        chooser->setPortName(m_link->portName());
    chooser->setStatus(status);
    if (setUp) {
        m_banner->chooseButton()->setChecked(true);
        m_banner->show();
    } else {
        m_startChooser->show();
    }
}

void MainWindow::connectToPort(const QString &name)
{
    if (m_closing || name.isEmpty()) return;
    m_chosenPort = name;
    if (!m_link->connectTo(name)) {
        m_chosenPort.clear();
        warnOpenFailed(name);
        offerPorts(ConnectionTexts::reason(m_link->failure(), m_link->failureText(),
                                           m_link->failureGroup()));
    }
}

void MainWindow::onLinkState(HandsetLink::State state, const QString &portName)
{
    switch (state) {
    case HandsetLink::State::Connecting:
        if (m_connectionLabel) m_connectionLabel->setText(ConnectionTexts::trying(portName));
        if (m_startChooser) m_startChooser->setStatus(ConnectionTexts::trying(portName));
        m_banner->chooser()->setStatus(ConnectionTexts::trying(portName));
        break;
    case HandsetLink::State::NoAnswer:
        // Said once: on the start screen by the line above the chooser.
        if (m_connectionLabel) m_connectionLabel->setText(ConnectionTexts::noAnswer(portName));
        offerPorts(m_connectionLabel ? QString() : ConnectionTexts::noAnswer(portName));
        break;
    case HandsetLink::State::Connected:
        if (m_connectionLabel) m_connectionLabel->clear();
        if (m_startChooser) {
            m_startChooser->setStatus(QString());
            m_startChooser->hide();
        }
        m_banner->chooser()->setStatus(QString());
        break;
    case HandsetLink::State::Lost:
        showDisconnected(portName);
        break;
    case HandsetLink::State::NoPort:
        break;
    }
}

void MainWindow::showDisconnected(const QString &portName)
{
    qCWarning(lcApp).noquote() << "handset disconnected from" << portName;
    m_banner->setHeadline(ConnectionTexts::disconnected());
    m_banner->setDetail(ConnectionTexts::waitingFor(portName));
    ModelView *view = modelView(m_data.modelIndex);
    if (!view && m_connectionLabel) {
        // Not set up yet: the start screen's heading says it, the line below
        // what happens next, and the ports are offered.
        m_connectionLabel->setText(ConnectionTexts::waitingFor(portName));
        offerPorts(QString());
        return;
    }
    m_banner->chooseButton()->setChecked(false);
    m_banner->show();
    if (!view) return;
    if (!m_veil) m_veil = new NotLiveVeil(view);
    m_veil->setGeometry(view->rect());
    m_veil->show();
    m_veil->raise();
}

void MainWindow::hideDisconnected()
{
    m_banner->hide();
    m_banner->chooseButton()->setChecked(false);
    if (m_veil) m_veil->hide();
}

void MainWindow::showSilence(bool silent)
{
    // A loss has its own banner; this one is for a handset still connected.
    if (m_link->state() != HandsetLink::State::Connected) return;
    m_statusLine->setSilent(silent);
    m_banner->chooseButton()->setChecked(false);
    if (!silent) {
        m_banner->hide();
        return;
    }
    qCWarning(lcApp).noquote() << "the handset on" << m_link->portName() << "does not answer";
    m_banner->setHeadline(ConnectionTexts::silent());
    m_banner->setDetail(ConnectionTexts::silentDetail());
    m_banner->show();
}

void MainWindow::savePortChoice()
{
    // Only a port the user chose, once a handset answered on it.
    if (m_chosenPort.isEmpty() || m_chosenPort != m_link->portName()) return;
    const QString name = m_chosenPort;
    m_chosenPort.clear();
    // The file keeps its own form: the one read now (the user's, or the
    // shipped one) is written back with the port, where this user may write.
    const QString path = AppFolder::writableFile(QStringLiteral("/config/port.xml"));
    QByteArray existing;
    QFile old(AppFolder::file(QStringLiteral("/config/port.xml")));
    if (old.open(QIODevice::ReadOnly)) existing = old.readAll();
    old.close();
    QString error;
    if (PortFile::save(path, existing, name, &error)) {
        qCInfo(lcApp).noquote() << "port" << name << "written to" << path;
        return;
    }
    qCWarning(lcApp).noquote() << error;
    // A read-only folder on the way is named; the system would only say
    // that the file is not there. Told from the event loop: this runs inside
    // the frame handling.
    const QString why = PortMessages::notWritten(path, error);
    QPointer<MainWindow> self(this);
    QTimer::singleShot(0, this, [self, path, why] {
        if (self)
            Prompts::warning(
                self, QStringLiteral("port.xml"),
                tr("save file failed!") + QStringLiteral("\n") +
                    tr("%1 不能写入: 这次的连接照常工作, 下次启动还要再选择串口。").arg(path) +
                    QStringLiteral("\n") + why);
    });
}

void MainWindow::resumeModel()
{
    // The same handset: what a start sends, then the page that was shown is
    // opened again; everything on the pages stays.
    hideDisconnected();
    const bool onHub = m_hub && centralWidget() == m_hub;
    if (!m_session->returnToModelView().isDone() || !onHub || !m_hub) return;
    const std::optional<PageId> page = pageFromNumber(m_hub->pageIndex());
    if (!page) return;
    // A page with unwritten edits keeps them (and its mark) rather than being
    // read over; Read Data asks about them. Its live parts move again.
    m_session->openPage(*page, !m_hub->editTracker()->isChanged(pageNumber(*page)));
}

void MainWindow::tearDownModel()
{
    takeCentralWidget();
    delete m_hub.data();
    for (ModelView *&v : m_modelViews) {
        delete v;
        v = nullptr;
    }
}

void MainWindow::reportStoppedWrite(int sent, int total, const QVector<PageWrite> &parts)
{
    Prompts::warning(this, tr("写入配置文件"), WriteReport::lost(sent, total, parts));
}
