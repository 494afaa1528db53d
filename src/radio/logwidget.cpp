// SPDX-License-Identifier: GPL-3.0-or-later
#include "logwidget.h"

#include "data/appfolder.h"
#include "dialogs/prompts.h"
#include "link/safefile.h"
#include "radio/log_item.h"
#include "radio/log_title.h"
#include "ui_logwidget.h"
#include "widgets/accessiblename.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSpacerItem>
#include <QStyle>
#include <QTcpSocket>
#include <QTimer>

// Polls a radio module over one TCP socket and turns its answers into table rows and log text.
// on_link_clicked() fixes the address and module code and starts the poll timer; on_timeout() then
// writes a request, or opens the connection and leaves the request in m_pending for onConnected().
// Received bytes pass through m_reader to handleReply(), which logs, parses and shows them. The
// "urgent" property of the link button holds the on/off state that handleReply() checks, so it is
// cleared before the socket is aborted.
Q_LOGGING_CATEGORY(lcRadioLog, "selvane.radio.log")

namespace {
// Slot of a kind in m_records: Centre 0, Access 1, Mesh 2.
int kindIndex(LinkReport::Kind kind)
{
    return kind == LinkReport::Kind::Centre ? 0 : kind == LinkReport::Kind::Access ? 1 : 2;
}
} // namespace

logWidget::logWidget(QWidget *parent) : QWidget(parent), ui(new Ui::logWidget)
{
    ui->setupUi(this);
    resize(700, 600);
    ui->link->setProperty("urgent", false);
    AccessibleName::set(ui->lineEdit_ip, {ui->label->text()});
    ui->link->setToolTip(tr("连接或断开模块"));
    ui->link->setAccessibleName(ui->link->toolTip());
    ui->scrollArea->setAccessibleName(windowTitle());
    const QString last = ModuleAddress::remembered();
    if (!last.isEmpty()) ui->lineEdit_ip->setText(last);

    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &logWidget::ReadData);
    connect(m_socket, &QTcpSocket::connected, this, &logWidget::onConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &logWidget::onDisconnected);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &logWidget::on_timeout);
    // A connect that has not succeeded within its time is given up; the next
    // tick tries again.
    m_connectTimer = new QTimer(this);
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, [this] {
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            qCDebug(lcRadioLog) << "connect to" << m_address.authority() << "timed out";
            m_pending.clear();
            m_socket->abort();
        }
    });

    // A module that keeps the connection open but stops answering would
    // otherwise be polled on it for ever.
    m_answerTimer = new QTimer(this);
    m_answerTimer->setSingleShot(true);
    m_answerTimer->setInterval(AnswerMs);
    connect(m_answerTimer, &QTimer::timeout, this, &logWidget::onNoAnswer);

    m_nodeGroup = new QButtonGroup(this);
    m_nodeGroup->addButton(ui->mode_center, 0);
    m_nodeGroup->addButton(ui->mode_access, 1);
    connect(m_nodeGroup, &QButtonGroup::idToggled, this, &logWidget::slot_btn1Toggled);
    m_moduleGroup = new QButtonGroup(this);
    m_moduleGroup->addButton(ui->module_heron, 0);
    m_moduleGroup->addButton(ui->module_egret, 1);
    m_moduleGroup->addButton(ui->module_crane, 2);
    connect(m_moduleGroup, &QButtonGroup::idToggled, this, &logWidget::slot_btn2Toggled);
    // The form's five buttons share one parent; only the groups keep the two
    // choices apart, so the initial ones are checked once the groups exist.
    ui->module_heron->setChecked(true);
    ui->mode_center->setChecked(true);

    resetTable();
}

logWidget::~logWidget()
{
    // The socket goes with the window's children, after this class is gone:
    // its last signals must not reach here.
    m_socket->disconnect(this);
    m_socket->abort();
    delete ui;
}

// Tells whether polling is switched on, not whether the socket is connected: it is also true while
// an attempt is running or has failed.
bool logWidget::isConnected() const
{
    return ui->link->property("urgent").toBool();
}

QList<LOG_ITEM *> logWidget::rows() const
{
    QList<LOG_ITEM *> out;
    QLayout *column = ui->verticalLayout_rows;
    // The header fails the cast and the spacer has no widget, so both are skipped.
    for (int i = 0; i < column->count(); ++i)
        if (auto *row = qobject_cast<LOG_ITEM *>(column->itemAt(i)->widget())) out.append(row);
    return out;
}

const QList<LinkReport::Record> &logWidget::records(LinkReport::Kind kind) const
{
    return m_records[kindIndex(kind)];
}

QString logWidget::logFilePath() const
{
    if (!m_address.isValid()) return QString();
    const QString path = AppFolder::writableFile(LinkReport::logFileName(currentKind(), m_address));
    // The name comes from the typed address: it may never lead out of the log folder.
    const QString folder = QDir::cleanPath(AppFolder::writableFile(QStringLiteral("/log")));
    const QFileInfo info(path);
    if (QDir::cleanPath(info.absolutePath()) != folder) return QString();
    return path;
}

LinkReport::Kind logWidget::currentKind() const
{
    return LinkReport::kindFor(m_moduleCode, ui->mode_center->isChecked());
}

void logWidget::slot_btn1Toggled(int btn, bool checked)
{
    if (!checked) return;
    qCDebug(lcRadioLog) << (btn == 0 ? "mode_center is checked." : "mode_access is checked.");
}

void logWidget::slot_btn2Toggled(int btn, bool checked)
{
    // The group also signals the button that goes off; only the one that comes on names the new
    // choice.
    if (!checked) return;
    static const char *const names[] = {"module_heron is checked.", "module_egret is checked.",
                                        "module_crane is checked."};
    if (btn >= 0 && btn < 3) qCDebug(lcRadioLog) << names[btn];
    // Egret modules form a mesh: there is no centre or access node to choose.
    const bool nodes = btn != 1;
    ui->mode_center->setEnabled(nodes);
    ui->mode_access->setEnabled(nodes);
}

void logWidget::setUrgent(bool on)
{
    // isConnected() reads this property back, so it is program state as well as a styling hook.
    ui->link->setProperty("urgent", on);
    ui->link->setStyleSheet(on ? QStringLiteral("image: url(:/button/image/disconnect.svg);")
                               : QStringLiteral("image: url(:/button/image/connect.svg);"));
    // A changed property does not by itself make the style apply its rules again; unpolish and
    // polish do.
    ui->link->style()->unpolish(ui->link);
    ui->link->style()->polish(ui->link);
}

void logWidget::setControlsEnabled(bool on)
{
    for (QWidget *w :
         {static_cast<QWidget *>(ui->lineEdit_ip), static_cast<QWidget *>(ui->mode_center),
          static_cast<QWidget *>(ui->mode_access), static_cast<QWidget *>(ui->module_heron),
          static_cast<QWidget *>(ui->module_egret), static_cast<QWidget *>(ui->module_crane)})
        w->setEnabled(on);
}

void logWidget::on_link_clicked()
{
    if (!isConnected()) {
        // The address goes into a request written by hand: only a host name or
        // an IP literal with an optional port may pass.
        const ModuleAddress address = ModuleAddress::parse(ui->lineEdit_ip->text());
        if (!address.isValid()) {
            Prompts::warning(this, tr("警告"), tr("请输入正确的IP地址!"));
            return;
        }
        m_address = address;
        ui->link->setEnabled(false);
        setUrgent(true);
        setControlsEnabled(false);
        for (auto &list : m_records)
            list.clear();
        m_moduleCode = ui->module_heron->isChecked()   ? LinkReport::Heron
                       : ui->module_egret->isChecked() ? LinkReport::Egret
                                                       : LinkReport::Crane;
        m_logFailureShown = false;
        ui->label_status->clear();
        ui->label_status->hide();
        m_reader.reset();
        // The first tick connects.
        m_timer->start(PollMs);
    } else {
        ui->link->setEnabled(false);
        setUrgent(false);
        setControlsEnabled(true);
        m_timer->stop();
        m_connectTimer->stop();
        m_answerTimer->stop();
        showNoAnswer(false);
        m_pending.clear();
        m_socket->abort();
        m_reader.reset();
    }
    // Pressing again within the hold is impossible; events keep running meanwhile.
    QTimer::singleShot(LinkHoldMs, this, [this] { ui->link->setEnabled(true); });
}

void logWidget::on_timeout()
{
    const LinkReport::Kind kind = currentKind();
    const QByteArray request = LinkReport::request(m_address, LinkReport::command(kind));
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        sendPoll(request);
    } else if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        // Sent once connected; given up after ConnectMs, so the window never waits.
        m_pending = request;
        m_reader.reset();
        m_socket->connectToHost(m_address.host(), m_address.port());
        m_connectTimer->start(ConnectMs);
    }
    resetTable();
}

void logWidget::onConnected()
{
    m_connectTimer->stop();
    ModuleAddress::remember(ui->lineEdit_ip->text());
    if (!m_pending.isEmpty()) sendPoll(m_pending);
    m_pending.clear();
}

void logWidget::sendPoll(const QByteArray &request)
{
    m_socket->write(request);
    // Timed from the oldest poll still without an answer: later polls on the
    // same connection do not move it.
    if (!m_answerTimer->isActive()) m_answerTimer->start();
}

void logWidget::onNoAnswer()
{
    if (!isConnected()) return;
    qCDebug(lcRadioLog) << "no answer from" << m_address.authority() << "within" << AnswerMs
                        << "ms; the connection is given up";
    m_pending.clear();
    m_socket->abort();
    m_reader.reset();
    showNoAnswer(true);
}

void logWidget::showNoAnswer(bool on)
{
    ui->label_noAnswer->setText(on ? tr("模块没有应答") : QString());
    ui->label_noAnswer->setVisible(on);
}

QString logWidget::noAnswerText() const
{
    return ui->label_noAnswer->isHidden() ? QString() : ui->label_noAnswer->text();
}

void logWidget::onDisconnected()
{
    // A reply that runs to the close is complete now.
    for (const LinkReport::ReplyReader::Reply &reply : m_reader.finish())
        handleReply(reply.body);
}

void logWidget::ReadData()
{
    const QByteArray bytes = m_socket->readAll();
    if (!bytes.isEmpty()) m_answerTimer->stop();
    for (const LinkReport::ReplyReader::Reply &reply : m_reader.feed(bytes))
        handleReply(reply.body);
    if (!m_reader.failed()) return;
    // Past any real answer's size, or not an answer at all: the connection is
    // dropped, and the next tick connects afresh.
    qCDebug(lcRadioLog) << "reply from" << m_address.authority()
                        << "dropped:" << m_reader.failure();
    m_pending.clear();
    m_socket->abort();
    m_reader.reset();
}

void logWidget::handleReply(const QByteArray &body)
{
    if (!isConnected()) return;
    showNoAnswer(false);
    const QString text = QString::fromUtf8(body);
    appendToLog(text);
    const LinkReport::Kind kind = currentKind();
    QList<LinkReport::Record> &list = m_records[kindIndex(kind)];
    list = LinkReport::parse(kind, m_moduleCode, text);

    clearRows();
    for (int i = 0; i < list.size(); ++i) {
        auto *row = new LOG_ITEM(ui->scrollAreaWidgetContents);
        row->setTexts(LinkReport::rowTexts(i + 1, list.at(i), kind, m_moduleCode));
        ui->verticalLayout_rows->insertWidget(i + 1, row);
    }
}

QString logWidget::olderLogFilePath(const QString &path)
{
    QString older = path;
    if (older.endsWith(QLatin1String(".txt"))) older.chop(4);
    return older + QStringLiteral("_old.txt");
}

void logWidget::appendToLog(const QString &text)
{
    const QString path = logFilePath();
    if (path.isEmpty()) return;
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    // A window left open for weeks must not fill the disk: past the limit the
    // file becomes the older one beside it (replacing the one before) and a
    // new file starts. Links are left alone; the open below refuses them.
    const QFileInfo current(path);
    if (!current.isSymLink() && !QFileInfo(folder).isSymLink() && current.isFile() &&
        current.size() >= LogFileLimit) {
        const QString older = olderLogFilePath(path);
        QFile::remove(older);
        if (!QFile::rename(path, older))
            qCWarning(lcRadioLog).noquote() << "log file" << path << "could not be renamed";
    }
    // The names are predictable: a link planted at the file or at log/ must
    // not send the reports into a file of someone else's choosing.
    QFile file;
    QString error;
    const QByteArray bytes = text.toUtf8();
    bool ok = SafeFile::openAppend(file, path, &error);
    if (ok) {
        ok = file.write(bytes) >= bytes.size() && file.flush();
        if (!ok) error = file.errorString();
        file.close();
    }
    if (ok || m_logFailureShown) return;
    // Shown once per connection: the table goes on, the user knows the file misses it.
    m_logFailureShown = true;
    qCWarning(lcRadioLog).noquote() << "log file" << path << "failed:" << error;
    ui->label_status->setText(tr("日志文件写入失败: %1").arg(QDir::toNativeSeparators(path)));
    ui->label_status->show();
}

void logWidget::clearRows()
{
    // rows() returns a list of its own, so taking widgets out of the layout does not disturb the
    // loop.
    for (LOG_ITEM *row : rows()) {
        ui->verticalLayout_rows->removeWidget(row);
        delete row;
    }
}

// Rebuilds the column as header plus spacer. It runs at each tick, so pointers got from title() or
// rows() do not outlive the next one.
void logWidget::resetTable()
{
    QLayout *column = ui->verticalLayout_rows;
    // takeAt() hands over the item, and deleting an item does not delete its widget, so both are
    // deleted. For the spacer, widget() is null and that delete does nothing.
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_title = new LOG_TITLE(ui->scrollAreaWidgetContents);
    ui->verticalLayout_rows->addWidget(m_title);
    // The expanding spacer takes the free height and keeps the rows at the top.
    ui->verticalLayout_rows->addSpacerItem(
        new QSpacerItem(20, 20, QSizePolicy::Preferred, QSizePolicy::Expanding));
}

void logWidget::closeEvent(QCloseEvent *event)
{
    m_timer->stop();
    m_connectTimer->stop();
    m_answerTimer->stop();
    m_socket->close();
    QWidget::closeEvent(event);
}
