// SPDX-License-Identifier: GPL-3.0-or-later
// The radio window's form: its widgets and their names, the connection state and the
// controls it unlocks, and the write buttons that check their fields. What goes to the
// module and what its replies show are in rfparaconfigrequests.cpp.
#include "rfparaconfig.h"

#include "data/appfolder.h"
#include "dialogs/prompts.h"
#include "radio/atclient.h"
#include "radio/atreply.h"
#include "radio/logwidget.h"
#include "radio/radiolog.h"
#include "ui_rfparaconfig.h"
#include "widgets/accessiblename.h"

#include <QCloseEvent>
#include <QFile>
#include <QIntValidator>
#include <QPointer>
#include <QStyle>
#include <QTcpSocket>
#include <QTimer>

namespace {
// Shows a button's picture for its state by style sheet. The picture's base name comes from the
// button's "buttonImage" property: with the value "x", an enabled button shows x.svg and a
// disabled one x_gray.svg, so both files must be in the resources.
void setButtonImage(QPushButton *button, bool enabled)
{
    const QString image = button->property("buttonImage").toString();
    // A button without the property keeps its own look, so setRowEnabled() can pass text buttons
    // here too.
    if (image.isEmpty()) return;
    button->setStyleSheet(QStringLiteral("image: url(:/button/image/%1%2.svg);")
                              .arg(image, enabled ? QString() : QStringLiteral("_gray")));
}
} // namespace

// Builds the form in its disconnected state. The timers are set up but not started: startProbe()
// starts the probe timer, startReadAll() the read-all timer, and readAllStep() starts the poll
// once the first reads are out.
RFParaConfig::RFParaConfig(QWidget *parent)
    : QWidget(parent), ui(new Ui::RFParaConfig), m_socket(new QTcpSocket(this)),
      m_pollTimer(new QTimer(this)), m_probeTimer(new QTimer(this)),
      m_readAllTimer(new QTimer(this)), m_client(new AtClient(this))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    QFile qss(AppFolder::file(QStringLiteral("/config/StyleSheets.qss")));
    // The style file is optional: when it cannot be opened, the form keeps the look it got from
    // setupUi().
    if (qss.open(QIODevice::ReadOnly)) setStyleSheet(QString::fromUtf8(qss.readAll()));

    // Module replies are shown as they come: never as rich text.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // 0 is a fine middle octet (192.168.0.50); the write checks the whole address.
    for (QLineEdit *field : {ui->ip_1, ui->ip_2, ui->ip_3, ui->ip_4})
        field->setValidator(new QIntValidator(0, 255, field));
    // Current values wrap in their column rather than being cut (long translations, keys).
    for (QLabel *label : findChildren<QLabel *>())
        if (label->objectName().endsWith(QLatin1String("_info"))) label->setWordWrap(true);

    // This row belongs to the crane series and stays hidden until that box is ticked.
    // on_crane_series_stateChanged() shows and hides the same five widgets, so a widget added to
    // the row goes into both lists.
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->label_11, ui->dsonscap_info, ui->dsonscap_mode,
                                          ui->dsonscap_flush, ui->dsonscap_config})
        w->hide();

    m_pollTimer->setInterval(PollInterval);
    connect(m_pollTimer, &QTimer::timeout, this, &RFParaConfig::on_timeout);
    m_probeTimer->setSingleShot(true);
    // A probe that has neither connected nor failed by the timeout counts as failed.
    connect(m_probeTimer, &QTimer::timeout, this, [this] { probeFinished(false); });
    m_readAllTimer->setInterval(ReadAllGap);
    connect(m_readAllTimer, &QTimer::timeout, this, &RFParaConfig::readAllStep);
    // The socket's signals count only while a probe runs. Outside one they must not touch the
    // form, as probeFinished() locks, unlocks and prompts.
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        if (m_probing) probeFinished(true);
    });
    // An error on a socket that is already connected says nothing against reachability, so it does
    // not end the probe as failed.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_probing && m_socket->state() != QAbstractSocket::ConnectedState) probeFinished(false);
    });
    setLinkImage();
    nameControls();
    // With no remembered address the field keeps the text the form was designed with.
    const QString last = ModuleAddress::remembered();
    if (!last.isEmpty()) ui->lineEdit_ip->setText(last);
}

void RFParaConfig::nameControls()
{
    // Each row's controls are named by the row's title; its two picture buttons read
    // and write what the row shows.
    using AccessibleName::set;
    // One entry per row of the form. A null read or write means that no such button is listed for
    // the row, and an empty field list that it has no input to name here. A new row needs an
    // entry, or its controls get no name from this function.
    const struct
    {
        QLabel *title;
        QList<QWidget *> fields;
        QPushButton *read;
        QPushButton *write;
    } rows[] = {
        {ui->label, {ui->lineEdit_ip}, nullptr, nullptr},
        {ui->label_2, {ui->device_switch}, ui->device_switch_flush, ui->device_switch_config},
        {ui->label_3, {}, ui->device_restart_flush, ui->device_restart_config},
        {ui->label_4, {}, ui->band_flush, ui->band_config},
        {ui->label_5, {ui->passwd}, ui->passwd_flush, ui->passwd_config},
        {ui->label_6, {ui->mode}, ui->mode_flush, ui->mode_config},
        {ui->label_7, {ui->ip_1, ui->ip_2, ui->ip_3, ui->ip_4}, ui->ip_flush, ui->ip_config},
        {ui->fit_center, {ui->hopping}, ui->hopping_flush, ui->hopping_config},
        {ui->fit_center_2, {ui->dstc}, ui->dstc_flush, ui->dstc_config},
        {ui->fit_access, {ui->dssmtp}, ui->dssmtp_flush, ui->dssmtp_config},
        {ui->label_9, {ui->baud}, nullptr, nullptr},
        {ui->label_10, {ui->power}, nullptr, nullptr},
        {ui->label_12, {ui->fre_point}, nullptr, nullptr},
        {ui->label_8, {}, ui->group_flush, ui->group_config},
        {ui->label_11, {ui->dsonscap_mode}, ui->dsonscap_flush, ui->dsonscap_config},
        {ui->label_13, {}, nullptr, ui->drpr_log_create},
        {ui->label_15, {ui->atCmd}, nullptr, nullptr},
    };
    for (const auto &row : rows) {
        const QString title = AccessibleName::fromLabel(row.title->text());
        // Several fields under one title are told apart by number: the four boxes of the IP
        // address get the title with 1 to 4, while a lone field gets the title and an empty second
        // part.
        for (int i = 0; i < row.fields.size(); ++i)
            set(row.fields.at(i),
                {title, row.fields.size() > 1 ? QString::number(i + 1) : QString()});
        if (row.read) row.read->setToolTip(tr("读取：%1").arg(title));
        // The log button opens a window and writes nothing to the module, so its tip uses the
        // other verb.
        if (row.write)
            row.write->setToolTip(row.write == ui->drpr_log_create ? tr("打开：%1").arg(title)
                                                                   : tr("写入：%1").arg(title));
        // The accessible name copies the tool tip, so this has to run after both tips are set.
        for (QPushButton *b : {row.read, row.write})
            if (b) b->setAccessibleName(b->toolTip());
    }
    set(ui->atCmd_config, {ui->label_15->text(), ui->atCmd_config->text()});
    ui->link->setToolTip(tr("连接或断开模块"));
    ui->link->setAccessibleName(ui->link->toolTip());
    ui->passwd_show->setAccessibleName(ui->passwd_show->toolTip());
    // The form's frame: its controls are the stops, and the frame scrolls to them.
    ui->scrollArea->setFocusPolicy(Qt::NoFocus);
    set(ui->scrollArea_2, {ui->label_14->text()});
}

RFParaConfig::~RFParaConfig()
{
    // Nothing may reach the form once its destruction has begun.
    m_socket->disconnect(this);
    // abort() can emit signals, which is why the disconnect comes first: a lambda run from here
    // would use a form that is going away.
    m_socket->abort();
    // As a child object the client would otherwise live until the base class destructor, after ui
    // is deleted, and a late reply could then reach freed widgets.
    delete m_client;
    delete ui;
}

// The connection state has no variable of its own: it is the "urgent" property of the link button,
// set by setConnected(). An unset property reads as false, so a form that never connected counts
// as disconnected.
bool RFParaConfig::isConnected() const
{
    return ui->link->property("urgent").toBool();
}

int RFParaConfig::outstandingRequests() const
{
    return m_client->outstanding();
}

// Closing a widget normally just hides it, so the timers and requests have to be stopped here
// rather than left to the destructor.
void RFParaConfig::closeEvent(QCloseEvent *event)
{
    stopConnection();
    QWidget::closeEvent(event);
}

// --- Form helpers ---------------------------------------------------------------

void RFParaConfig::clickQueued(QPushButton *button)
{
    // The signal is emitted from the event loop, after the calling function has returned. Invoking
    // it directly also skips the check a real press goes through, so the slot runs even if the
    // button is disabled.
    QMetaObject::invokeMethod(button, "clicked", Qt::QueuedConnection);
}

void RFParaConfig::warn(const QString &text)
{
    Prompts::information(this, tr("警告"), text);
}

// --- Connection -----------------------------------------------------------------

void RFParaConfig::on_link_clicked()
{
    // The button is disabled during a probe, but a queued click gets through all the same and
    // would start a second probe over the first.
    if (m_probing) return;
    // The same button disconnects. This path needs no probe: it stops the traffic first, then
    // frees the address and locks the module's controls.
    if (isConnected()) {
        stopConnection();
        ui->lineEdit_ip->setEnabled(true);
        setConnected(false);
        applyControlSet(false);
        return;
    }
    if (!address(true).isValid()) return;
    // The probe connects in the background; the button and the address stay
    // locked meanwhile, so the reads go where the probe went.
    ui->lineEdit_ip->setEnabled(false);
    startProbe(ConnectTimeout, false);
}

// Tests whether the module can be reached by opening a TCP connection, and returns at once; the
// result arrives in probeFinished(). The reconnect flag decides what happens there: a first
// connect sets up the form, a reconnect leaves it as it is when it succeeds.
void RFParaConfig::startProbe(int timeout, bool reconnect)
{
    const ModuleAddress a = address(false);
    m_probing = true;
    m_reconnecting = reconnect;
    ui->link->setEnabled(false);
    setLinkImage();
    // connectToHost() needs an unconnected socket, so whatever an earlier probe left open is
    // dropped first.
    m_socket->abort();
    m_probeTimer->start(timeout);
    if (!a.isValid()) {
        // An invalid address fails through the event loop, so the caller has returned before a
        // prompt opens, just as with a real connection attempt. The flag is checked again because
        // stopConnection() may have ended the probe in between.
        QTimer::singleShot(0, this, [this] {
            if (m_probing) probeFinished(false);
        });
        return;
    }
    m_socket->connectToHost(a.host(), a.port(), QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
}

// The one end of a probe, reached from the socket's signals, the timeout and the queued failure.
// The first to arrive clears m_probing and decides the result; later ones return at the check.
void RFParaConfig::probeFinished(bool connected)
{
    if (!m_probing) return;
    m_probing = false;
    m_probeTimer->stop();
    ui->link->setEnabled(true);
    if (!connected) m_socket->abort();
    // After a successful reconnect only the link button needs its picture back, since controls,
    // state and polling were left alone. After a failed one the poll must stop before the prompt
    // opens, or it would go on behind it.
    if (m_reconnecting) {
        if (connected) {
            setLinkImage();
            return;
        }
        m_pollTimer->stop();
        ui->temperature->clear();
        connectionFailed();
        return;
    }
    if (!connected) {
        connectionFailed();
        return;
    }
    ui->lineEdit_ip->setEnabled(false);
    // The address is remembered only once it has answered. The field was locked during the probe,
    // so its text is still the address that was tried.
    ModuleAddress::remember(ui->lineEdit_ip->text());
    setConnected(true);
    applyControlSet(true);
    // The reads come last, when the form is marked connected and its controls are unlocked.
    startReadAll();
}

void RFParaConfig::connectionFailed()
{
    // The prompt may let events run while it is open, and the window can be destroyed meanwhile.
    // After it, no member may be touched before this pointer is checked.
    QPointer<RFParaConfig> self(this);
    Prompts::information(this, tr("连接失败"), tr("无法访问主机"));
    if (!self) return;
    // A lost module leaves the address free to be changed.
    ui->lineEdit_ip->setEnabled(true);
    setConnected(false);
    m_socket->abort();
    applyControlSet(false);
}

// Ends requests, timers and the socket, but leaves the "urgent" property, the address field and
// the other controls alone. A caller that wants the form to look disconnected has to do that
// itself, as on_link_clicked() does.
void RFParaConfig::stopConnection()
{
    // Nothing of the old connection may answer into the next one.
    m_client->abortAll();
    m_readAllTimer->stop();
    m_readAll.clear();
    m_probeTimer->stop();
    // Cleared before the abort, so that no signal from the socket is taken for a probe result.
    m_probing = false;
    m_socket->abort();
    m_pollTimer->stop();
    ui->temperature->clear();
    // A probe cut short never reaches probeFinished(), which would have unlocked the button.
    ui->link->setEnabled(true);
    setLinkImage();
}

void RFParaConfig::setConnected(bool connected)
{
    // The property has to be set first, as setLinkImage() picks the picture from it.
    ui->link->setProperty("urgent", connected);
    setLinkImage();
}

// The picture shows what a press would do: "disconnect" while connected, "connect" otherwise. A
// disabled button gets the gray one, so a first probe shows connect_gray and a reconnect
// disconnect_gray. Call it after each change of the state or of the button's enabled flag.
void RFParaConfig::setLinkImage()
{
    QString image = isConnected() ? QStringLiteral("disconnect") : QStringLiteral("connect");
    if (!ui->link->isEnabled()) image += QStringLiteral("_gray");
    ui->link->setStyleSheet(QStringLiteral("image: url(:/button/image/%1.svg);").arg(image));
    // Qt does not apply style rules again when a dynamic property changes, so rules that select on
    // "urgent" take effect only through this repolish.
    ui->link->style()->unpolish(ui->link);
    ui->link->style()->polish(ui->link);
}

// Enables or disables the widgets and keeps the pictures in step. Only push buttons have a gray
// picture to swap; the other widgets are drawn disabled by the style.
void RFParaConfig::setRowEnabled(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *w : widgets) {
        w->setEnabled(enabled);
        if (auto *button = qobject_cast<QPushButton *>(w)) setButtonImage(button, enabled);
    }
}

void RFParaConfig::applyControlSet(bool connected)
{
    // The series box works the other way round: it is locked while connected, because the list of
    // reads and the band command both depend on it and must not change in mid-connection.
    ui->crane_series->setEnabled(!connected);
    setRowEnabled({ui->device_switch_flush,
                   ui->device_switch_config,
                   ui->device_restart_flush,
                   ui->device_restart_config,
                   ui->band_flush,
                   ui->band_config,
                   ui->passwd_flush,
                   ui->passwd_config,
                   ui->mode_flush,
                   ui->mode_config,
                   ui->ip_flush,
                   ui->ip_config,
                   ui->hopping_flush,
                   ui->hopping_config,
                   ui->dstc_flush,
                   ui->dstc_config,
                   ui->dssmtp_flush,
                   ui->dssmtp_config,
                   ui->group_flush,
                   ui->group_config,
                   ui->dsonscap_flush,
                   ui->dsonscap_config,
                   ui->device_switch,
                   ui->passwd,
                   ui->passwd_show,
                   ui->mode,
                   ui->ip_1,
                   ui->ip_2,
                   ui->ip_3,
                   ui->ip_4,
                   ui->hopping,
                   ui->dstc,
                   ui->dssmtp,
                   ui->baud,
                   ui->power,
                   ui->fre_point,
                   ui->dsonscap_mode,
                   ui->drpr_log_create,
                   ui->atCmd,
                   ui->atCmd_config},
                  connected);
}

// Queues a click on the read buttons one after another. The first goes out at once and the rest on
// the timer: ten reads at 100 ms leave between 0 and 900 ms, and the tick at 1000 ms finds the
// list empty and starts the poll. With the crane row there are eleven, and the poll starts at 1100
// ms.
void RFParaConfig::startReadAll()
{
    m_readAll = {ui->device_switch_flush,
                 ui->device_restart_flush,
                 ui->band_flush,
                 ui->passwd_flush,
                 ui->ip_flush,
                 ui->mode_flush,
                 ui->hopping_flush,
                 ui->group_flush,
                 ui->dssmtp_flush,
                 ui->dstc_flush};
    if (ui->crane_series->isChecked()) m_readAll << ui->dsonscap_flush;
    readAllStep();
    m_readAllTimer->start();
}

void RFParaConfig::readAllStep()
{
    // One read every 100 ms; the poll starts once the last one has had its gap.
    if (m_readAll.isEmpty()) {
        m_readAllTimer->stop();
        m_pollTimer->start(PollInterval);
        return;
    }
    clickQueued(m_readAll.takeFirst());
}

// --- Writes and row controls ----------------------------------------------------

void RFParaConfig::on_device_switch_config_clicked()
{
    // The list position is itself the command's parameter: the second entry sends AT+CFUN=1. The
    // order of the entries in the form is therefore part of the protocol, here and in the other
    // handlers that send an index. An index of -1 means nothing is selected.
    const int index = ui->device_switch->currentIndex();
    if (index < 0) {
        warn(tr("请选择一个选项!"));
        return;
    }
    atWrite(QStringLiteral("AT+CFUN=%1").arg(index), ui->device_switch_flush);
}

void RFParaConfig::on_device_restart_config_clicked()
{
    // A restart the module refuses is no success: its answer is judged like any write's.
    write(AtReply::CfunPath, AtReply::restartBody(), ui->device_switch_flush);
}

void RFParaConfig::on_passwd_show_toggled(bool checked)
{
    ui->passwd->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
    showKey();
}

void RFParaConfig::on_passwd_config_clicked()
{
    const QString key = ui->passwd->text();
    // By the rule in the warning, "0aF1" is two bytes and passes, while "0aF" has an odd number of
    // digits and is refused before anything is sent.
    if (!AtReply::isValidKey(key)) {
        warn(tr("十六进制输入，即0~9，A~F或a~f，长度不超过64个字符，即32个字节。必须偶数"));
        return;
    }
    write(AtReply::DapiPath, AtReply::keyBody(key), ui->passwd_flush);
}

void RFParaConfig::on_mode_config_clicked()
{
    const int index = ui->mode->currentIndex();
    if (index < 0) {
        warn(tr("请选择一个选项!"));
        return;
    }
    write(AtReply::DdtcPath, AtReply::nodeTypeBody(index), ui->mode_flush);
}

void RFParaConfig::on_hopping_config_clicked()
{
    const int index = ui->hopping->currentIndex();
    if (index < 0) {
        warn(tr("请选择一个选项!"));
        return;
    }
    atWrite(QStringLiteral("AT^DFHC=%1").arg(index), ui->hopping_flush, "hopping");
}

void RFParaConfig::on_group_config_clicked()
{
    // Frequency, bandwidth and power share one command, so changing one of them also sends the
    // other two as the form shows them.
    atWrite(AtReply::linkGroupCommand(ui->fre_point->text(), ui->baud->currentIndex(),
                                      ui->baud->count(), ui->power->text()),
            ui->group_flush);
}

void RFParaConfig::on_dssmtp_config_clicked()
{
    atWrite(QStringLiteral("AT^DSSMTP=\"%1\"").arg(ui->dssmtp->text()), ui->dssmtp_flush);
}

void RFParaConfig::on_drpr_log_create_clicked()
{
    // A log window of its own per press, with its own address and connection.
    auto *log = new logWidget();
    // The window has no parent that would delete it, so closing it is what frees it. It also stays
    // open when this form closes.
    log->setAttribute(Qt::WA_DeleteOnClose);
    log->show();
}

void RFParaConfig::on_dstc_config_clicked()
{
    const int index = ui->dstc->currentIndex();
    if (index < 0) {
        warn(tr("请选择一个选项!"));
        return;
    }
    atWrite(QStringLiteral("AT^DSTC=%1").arg(index), ui->dstc_flush);
}

void RFParaConfig::on_band_config_clicked()
{
    // The position in this array is the band number handed to bandCommand(), so the order must not
    // change.
    const QRadioButton *buttons[] = {ui->radio_800M, ui->radio_1400M, ui->radio_2400M};
    // checked holds the last ticked button and means something only when count is 1. With just
    // radio_1400M ticked the result is count 1 and checked 1; with none ticked it is 0 and -1.
    int count = 0, checked = -1;
    for (int i = 0; i < 3; ++i)
        if (buttons[i]->isChecked()) {
            ++count;
            checked = i;
        }
    qCDebug(lcRadio) << "count:" << count;
    if (count != 1) {
        warn(tr("请选择一个频段!"));
        return;
    }
    // Position 0 stands for 800M or, with the crane series, 500/600M, so the index is complete
    // only together with the series flag.
    const QString command = AtReply::bandCommand(checked, ui->crane_series->isChecked());
    qCDebug(lcRadio) << "cmd:" << AtReply::atBody(command);
    atWrite(command, ui->band_flush, "band:");
}

void RFParaConfig::on_crane_series_stateChanged(int arg1)
{
    // The argument is a check state, where 0 is unticked and other values count as ticked.
    const bool crane = arg1 != 0;
    ui->radio_800M->setText(crane ? QStringLiteral("500/600M") : QStringLiteral("800M"));
    ui->radio_2400M->setVisible(!crane);
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->label_11, ui->dsonscap_info, ui->dsonscap_mode,
                                          ui->dsonscap_flush, ui->dsonscap_config})
        w->setVisible(crane);
}

void RFParaConfig::on_dsonscap_config_clicked()
{
    const int index = ui->dsonscap_mode->currentIndex();
    if (index < 0) {
        warn(tr("请选择一个选项!"));
        return;
    }
    atWrite(QStringLiteral("AT^DSONSCAP=%1").arg(index), ui->dsonscap_flush);
}

void RFParaConfig::on_ip_config_clicked()
{
    QStringList parts;
    for (QLineEdit *field : {ui->ip_1, ui->ip_2, ui->ip_3, ui->ip_4}) {
        // The boxes are checked from left to right, and the first empty one ends the write with
        // one warning.
        if (field->text().isEmpty()) {
            warn(tr("请输入完整的IP地址!"));
            return;
        }
        parts << field->text();
    }
    const std::optional<QString> ip = AtReply::moduleIpAddress(parts);
    if (!ip) {
        warn(tr("请输入正确的IP地址!"));
        return;
    }
    // Once the module takes its new address the reply may never come: no handler.
    if (!post(AtReply::NetifcfgPath, AtReply::ipBody(*ip), nullptr)) return;
    // updated() may also let events run, so the window is checked before its button is used.
    QPointer<RFParaConfig> self(this);
    updated(true);
    // The form is still connected to the old address, so this click takes the disconnect path and
    // unlocks the address field for the new one. Being queued, it runs after this handler has
    // returned.
    if (self) clickQueued(ui->link);
}
