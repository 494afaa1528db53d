// SPDX-License-Identifier: GPL-3.0-or-later
#include "rfparaconfig.h"

#include "data/appfolder.h"
#include "dialogs/prompts.h"
#include "radio/atclient.h"
#include "radio/atreply.h"
#include "radio/logwidget.h"
#include "radio/radiolog.h"
#include "ui_rfparaconfig.h"

#include <QCloseEvent>
#include <QFile>
#include <QIntValidator>
#include <QNetworkReply>
#include <QPointer>
#include <QStyle>
#include <QTcpSocket>
#include <QTimer>

namespace {
void setButtonImage(QPushButton *button, bool enabled)
{
    const QString image = button->property("buttonImage").toString();
    if (image.isEmpty()) return;
    button->setStyleSheet(QStringLiteral("image: url(:/button/image/%1%2.svg);")
                              .arg(image, enabled ? QString() : QStringLiteral("_gray")));
}

QString bracketed(const QString &prefix, const QString &value)
{
    return prefix + QStringLiteral("[ ") + value + QStringLiteral(" ]");
}
} // namespace

RFParaConfig::RFParaConfig(QWidget *parent)
    : QWidget(parent), ui(new Ui::RFParaConfig), m_socket(new QTcpSocket(this)),
      m_pollTimer(new QTimer(this)), m_probeTimer(new QTimer(this)),
      m_readAllTimer(new QTimer(this)), m_client(new AtClient(this))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    QFile qss(AppFolder::file(QStringLiteral("/config/StyleSheets.qss")));
    if (qss.open(QIODevice::ReadOnly)) setStyleSheet(QString::fromUtf8(qss.readAll()));

    // Module replies are shown as they come: never as rich text.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    for (QLineEdit *field : {ui->ip_1, ui->ip_2, ui->ip_3, ui->ip_4})
        field->setValidator(new QIntValidator(1, 255, field));
    // Current values wrap in their column rather than being cut (long translations, keys).
    for (QLabel *label : findChildren<QLabel *>())
        if (label->objectName().endsWith(QLatin1String("_info"))) label->setWordWrap(true);

    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->label_11, ui->dsonscap_info, ui->dsonscap_mode,
                                          ui->dsonscap_flush, ui->dsonscap_config})
        w->hide();

    m_pollTimer->setInterval(PollInterval);
    connect(m_pollTimer, &QTimer::timeout, this, &RFParaConfig::on_timeout);
    m_probeTimer->setSingleShot(true);
    connect(m_probeTimer, &QTimer::timeout, this, [this] { probeFinished(false); });
    m_readAllTimer->setInterval(ReadAllGap);
    connect(m_readAllTimer, &QTimer::timeout, this, &RFParaConfig::readAllStep);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        if (m_probing) probeFinished(true);
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_probing && m_socket->state() != QAbstractSocket::ConnectedState) probeFinished(false);
    });
    setLinkImage();
}

RFParaConfig::~RFParaConfig()
{
    // Nothing may reach the form once its destruction has begun.
    m_socket->disconnect(this);
    m_socket->abort();
    delete m_client;
    delete ui;
}

bool RFParaConfig::isConnected() const
{
    return ui->link->property("urgent").toBool();
}

void RFParaConfig::closeEvent(QCloseEvent *event)
{
    stopConnection();
    QWidget::closeEvent(event);
}

// --- Requests -------------------------------------------------------------------

ModuleAddress RFParaConfig::address(bool warnIfInvalid)
{
    const ModuleAddress a = ModuleAddress::parse(ui->lineEdit_ip->text());
    if (!a.isValid() && warnIfInvalid)
        warn(tr("模块地址无效：请输入主机名、IPv4 或 IPv6 地址，可带 \":端口\"。"));
    return a;
}

bool RFParaConfig::post(const char *path, const QByteArray &body,
                        std::function<void(QNetworkReply *)> handler)
{
    const ModuleAddress a = address(true);
    if (!a.isValid()) return false;
    m_client->post(a, path, body, handler ? this : nullptr, std::move(handler));
    return true;
}

void RFParaConfig::query(const QString &command, BodyHandler show)
{
    post(AtReply::AtPath, AtReply::atBody(command), [show](QNetworkReply *reply) {
        if (reply->error() != QNetworkReply::NoError) return;
        show(reply->readAll());
    });
}

void RFParaConfig::write(const char *path, const QByteArray &body, QPushButton *reread,
                         const char *logLabel)
{
    QPointer<QPushButton> button(reread);
    post(path, body, [this, button, logLabel](QNetworkReply *reply) {
        if (reply->error() != QNetworkReply::NoError) {
            qCDebug(lcRadio) << "write failed:" << reply->errorString();
            updated(false);
            return;
        }
        const QByteArray answer = reply->readAll();
        if (logLabel) qCDebug(lcRadio) << logLabel << answer;
        switch (AtReply::classifyWrite(answer)) {
        case AtReply::WriteAck::Failure:
            updated(false);
            break;
        case AtReply::WriteAck::Success:
            updated(true);
            if (button) clickQueued(button);
            break;
        case AtReply::WriteAck::Other:
            break;
        }
    });
}

void RFParaConfig::atWrite(const QString &command, QPushButton *reread, const char *logLabel)
{
    write(AtReply::AtPath, AtReply::atBody(command), reread, logLabel);
}

void RFParaConfig::clickQueued(QPushButton *button)
{
    QMetaObject::invokeMethod(button, "clicked", Qt::QueuedConnection);
}

void RFParaConfig::warn(const QString &text)
{
    Prompts::information(this, tr("警告"), text);
}

void RFParaConfig::updated(bool ok)
{
    Prompts::information(this, tr("更新"), ok ? tr("更新成功") : tr("更新失败"));
}

// --- Connection -----------------------------------------------------------------

void RFParaConfig::on_link_clicked()
{
    if (m_probing) return;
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

void RFParaConfig::startProbe(int timeout, bool reconnect)
{
    const ModuleAddress a = address(false);
    m_probing = true;
    m_reconnecting = reconnect;
    ui->link->setEnabled(false);
    setLinkImage();
    m_socket->abort();
    m_probeTimer->start(timeout);
    if (!a.isValid()) {
        QTimer::singleShot(0, this, [this] {
            if (m_probing) probeFinished(false);
        });
        return;
    }
    m_socket->connectToHost(a.host(), a.port(), QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
}

void RFParaConfig::probeFinished(bool connected)
{
    if (!m_probing) return;
    m_probing = false;
    m_probeTimer->stop();
    ui->link->setEnabled(true);
    if (!connected) m_socket->abort();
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
    setConnected(true);
    applyControlSet(true);
    startReadAll();
}

void RFParaConfig::connectionFailed()
{
    QPointer<RFParaConfig> self(this);
    Prompts::information(this, tr("连接失败"), tr("无法访问主机"));
    if (!self) return;
    // A lost module leaves the address free to be changed.
    ui->lineEdit_ip->setEnabled(true);
    setConnected(false);
    m_socket->abort();
    applyControlSet(false);
}

void RFParaConfig::stopConnection()
{
    m_readAllTimer->stop();
    m_readAll.clear();
    m_probeTimer->stop();
    m_probing = false;
    m_socket->abort();
    m_pollTimer->stop();
    ui->temperature->clear();
    ui->link->setEnabled(true);
    setLinkImage();
}

void RFParaConfig::setConnected(bool connected)
{
    ui->link->setProperty("urgent", connected);
    setLinkImage();
}

void RFParaConfig::setLinkImage()
{
    QString image = isConnected() ? QStringLiteral("disconnect") : QStringLiteral("connect");
    if (!ui->link->isEnabled()) image += QStringLiteral("_gray");
    ui->link->setStyleSheet(QStringLiteral("image: url(:/button/image/%1.svg);").arg(image));
    ui->link->style()->unpolish(ui->link);
    ui->link->style()->polish(ui->link);
}

void RFParaConfig::setRowEnabled(std::initializer_list<QWidget *> widgets, bool enabled)
{
    for (QWidget *w : widgets) {
        w->setEnabled(enabled);
        if (auto *button = qobject_cast<QPushButton *>(w)) setButtonImage(button, enabled);
    }
}

void RFParaConfig::applyControlSet(bool connected)
{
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

void RFParaConfig::on_timeout()
{
    if (m_probing) return;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        post(AtReply::ShellCmdPath, AtReply::temperatureBody(), [this](QNetworkReply *reply) {
            if (reply->error() != QNetworkReply::NoError) {
                ui->temperature->clear();
                return;
            }
            if (const auto value = AtReply::temperature(reply->readAll()))
                ui->temperature->setText(tr("Temperature: ") + *value + QStringLiteral(" °C"));
        });
        return;
    }
    startProbe(ReconnectTimeout, true);
}

// --- Rows -----------------------------------------------------------------------

void RFParaConfig::showDeviceState(int state)
{
    const QString text = bracketed(tr("当前值 : "), state == 1 ? tr("打开") : tr("关闭"));
    ui->device_switch_info->setText(text);
    ui->device_restart_info->setText(text);
}

void RFParaConfig::on_device_switch_flush_clicked()
{
    query(QStringLiteral("AT+CFUN?"), [this](const QByteArray &body) {
        const QVector<int> v = AtReply::cfun(body);
        // A reply that does not read leaves the last known state on show.
        if (v.isEmpty()) return;
        m_deviceState = v.first();
        showDeviceState(m_deviceState);
    });
}

void RFParaConfig::on_device_switch_config_clicked()
{
    const int index = ui->device_switch->currentIndex();
    if (index < 0) {
        warn(tr("请选择一个选项!"));
        return;
    }
    atWrite(QStringLiteral("AT+CFUN=%1").arg(index), ui->device_switch_flush);
}

void RFParaConfig::on_device_restart_flush_clicked()
{
    clickQueued(ui->device_switch_flush);
}

void RFParaConfig::on_device_restart_config_clicked()
{
    QPointer<QPushButton> reread(ui->device_switch_flush);
    post(AtReply::CfunPath, AtReply::restartBody(), [this, reread](QNetworkReply *reply) {
        if (reply->error() != QNetworkReply::NoError) {
            updated(false);
            return;
        }
        updated(true);
        if (reread) clickQueued(reread);
    });
}

void RFParaConfig::on_passwd_flush_clicked()
{
    query(QStringLiteral("AT^DAPI?"), [this](const QByteArray &body) {
        const auto key = AtReply::key(body);
        if (!key) return;
        m_key = *key;
        m_keyKnown = true;
        showKey();
    });
}

void RFParaConfig::showKey()
{
    if (!m_keyKnown) return;
    // The key stays hidden unless the user asks to see it.
    QString shown = QString(8, QChar(0x25CF));
    if (ui->passwd_show->isChecked() || m_key.isEmpty()) {
        // Break points every 16 digits, so a long key wraps inside the row.
        shown.clear();
        const QString key = QString::fromUtf8(m_key);
        for (int i = 0; i < key.size(); i += 16)
            shown += (i ? QString(QChar(0x200B)) : QString()) + key.mid(i, 16);
    }
    ui->passwd_info->setText(bracketed(tr("当前值 : "), shown));
}

void RFParaConfig::on_passwd_show_toggled(bool checked)
{
    ui->passwd->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
    showKey();
}

void RFParaConfig::on_passwd_config_clicked()
{
    const QString key = ui->passwd->text();
    if (!AtReply::isValidKey(key)) {
        warn(tr("十六进制输入，即0~9，A~F或a~f，长度不超过64个字符，即32个字节。必须偶数"));
        return;
    }
    write(AtReply::DapiPath, AtReply::keyBody(key), ui->passwd_flush);
}

void RFParaConfig::showNodeType(const QVector<int> &v)
{
    auto typeText = [this](int type) {
        switch (type) {
        case 0:
            return tr("自动");
        case 1:
            return tr("中心节点");
        case 2:
            return tr("接入节点");
        }
        return QString::number(type);
    };
    if (v.size() >= 1) ui->mode_cur_info->setText(bracketed(tr("当前类型 : "), typeText(v.at(0))));
    if (v.size() < 2) return;
    const int work = v.at(1);
    ui->mode_set_info->setText(bracketed(tr("工作类型 : "), typeText(work)));
    // A late reply does not unlock rows of a disconnected window.
    if ((work != 1 && work != 2) || !isConnected()) return;
    const bool centre = work == 1;
    setRowEnabled({ui->hopping, ui->hopping_flush, ui->hopping_config, ui->dstc, ui->dstc_flush,
                   ui->dstc_config},
                  centre);
    setRowEnabled({ui->dssmtp, ui->dssmtp_flush, ui->dssmtp_config}, !centre);
}

void RFParaConfig::on_mode_flush_clicked()
{
    query(QStringLiteral("AT^DDTC?"),
          [this](const QByteArray &body) { showNodeType(AtReply::nodeType(body)); });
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

void RFParaConfig::on_hopping_flush_clicked()
{
    query(QStringLiteral("AT^DFHC?"), [this](const QByteArray &body) {
        qCDebug(lcRadio) << "hopping" << body;
        const QVector<int> v = AtReply::hopping(body);
        if (v.isEmpty()) return;
        ui->hopping_info->setText(
            bracketed(tr("当前值 : "), v.first() == 1 ? tr("打开") : tr("关闭")));
    });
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

void RFParaConfig::on_group_flush_clicked()
{
    query(QStringLiteral("AT^DRPS?"), [this](const QByteArray &body) {
        const QVector<int> v = AtReply::linkGroup(body, ui->crane_series->isChecked());
        const QString prefix = tr("当前值 : ");
        if (v.size() >= 1) ui->fre_point_info->setText(bracketed(prefix, QString::number(v.at(0))));
        if (v.size() >= 2)
            ui->baud_info->setText(bracketed(
                prefix, ui->baud->itemText(AtReply::bandwidthIndex(v.at(1), ui->baud->count()))));
        if (v.size() >= 3) ui->power_info->setText(bracketed(prefix, QString::number(v.at(2))));
    });
}

void RFParaConfig::on_group_config_clicked()
{
    atWrite(AtReply::linkGroupCommand(ui->fre_point->text(), ui->baud->currentIndex(),
                                      ui->baud->count(), ui->power->text()),
            ui->group_flush);
}

void RFParaConfig::on_dssmtp_flush_clicked()
{
    query(QStringLiteral("AT^DSSMTP?"), [this](const QByteArray &body) {
        const QVector<int> v = AtReply::maxPower(body);
        if (v.isEmpty()) return;
        ui->dssmtp_info->setText(tr("当前值(- 40 ~ 40) : [ ") + QString::number(v.first()) +
                                 QStringLiteral(" ]"));
    });
}

void RFParaConfig::on_dssmtp_config_clicked()
{
    atWrite(QStringLiteral("AT^DSSMTP=\"%1\"").arg(ui->dssmtp->text()), ui->dssmtp_flush);
}

void RFParaConfig::on_drpr_log_create_clicked()
{
    // A log window of its own per press, with its own address and connection.
    auto *log = new logWidget();
    log->setAttribute(Qt::WA_DeleteOnClose);
    log->show();
}

void RFParaConfig::on_atCmd_config_clicked()
{
    const QString command = ui->atCmd->text();
    if (command.isEmpty()) {
        warn(tr("请输入AT指令!"));
        return;
    }
    post(AtReply::AtPath, AtReply::atBody(command), [this](QNetworkReply *reply) {
        if (reply->error() != QNetworkReply::NoError) {
            updated(false);
            return;
        }
        ui->display->setText(QString::fromUtf8(reply->readAll()));
    });
}

void RFParaConfig::on_dstc_flush_clicked()
{
    query(QStringLiteral("AT^DSTC?"), [this](const QByteArray &body) {
        const QVector<int> v = AtReply::ratio(body);
        if (v.isEmpty()) return;
        ui->dstc_info->setText(bracketed(tr("当前值 : "), ui->dstc->itemText(v.first())));
    });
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

void RFParaConfig::on_band_flush_clicked()
{
    query(QStringLiteral("AT^DAOCNDI?"), [this](const QByteArray &body) {
        const auto mask = AtReply::bandMask(body);
        if (!mask) return;
        qCDebug(lcRadio) << "daocndi:" << *mask;
        ui->radio_800M->setChecked(false);
        ui->radio_1400M->setChecked(false);
        ui->radio_2400M->setChecked(false);
        if (*mask & 3) ui->radio_800M->setChecked(true);
        if (*mask & 4) ui->radio_1400M->setChecked(true);
        if (*mask & 8) ui->radio_2400M->setChecked(true);
        ui->band_info->setText(tr("当前值 : ") + QLatin1Char('[') + AtReply::bandText(*mask) +
                               QLatin1Char(']'));
    });
}

void RFParaConfig::on_band_config_clicked()
{
    const QRadioButton *buttons[] = {ui->radio_800M, ui->radio_1400M, ui->radio_2400M};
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
    const QString command = AtReply::bandCommand(checked, ui->crane_series->isChecked());
    qCDebug(lcRadio) << "cmd:" << AtReply::atBody(command);
    atWrite(command, ui->band_flush, "band:");
}

void RFParaConfig::on_crane_series_stateChanged(int arg1)
{
    const bool crane = arg1 != 0;
    ui->radio_800M->setText(crane ? QStringLiteral("500/600M") : QStringLiteral("800M"));
    ui->radio_2400M->setVisible(!crane);
    for (QWidget *w :
         std::initializer_list<QWidget *>{ui->label_11, ui->dsonscap_info, ui->dsonscap_mode,
                                          ui->dsonscap_flush, ui->dsonscap_config})
        w->setVisible(crane);
}

void RFParaConfig::on_dsonscap_flush_clicked()
{
    query(QStringLiteral("AT^DSONSCAP?"), [this](const QByteArray &body) {
        const QVector<int> v = AtReply::caMimo(body);
        if (v.isEmpty()) return;
        ui->dsonscap_info->setText(
            bracketed(tr("当前状态: "), ui->dsonscap_mode->itemText(v.first())));
    });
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

void RFParaConfig::on_ip_flush_clicked()
{
    query(QStringLiteral("AT^NETIFCFG?"), [this](const QByteArray &body) {
        const QVector<int> v = AtReply::moduleIp(body);
        if (v.size() < 4) return;
        QStringList parts;
        for (int b : v)
            parts << QString::number(b);
        ui->ip_info->setText(bracketed(tr("当前IP: "), parts.join(QLatin1Char('.'))));
    });
}

void RFParaConfig::on_ip_config_clicked()
{
    QStringList parts;
    for (QLineEdit *field : {ui->ip_1, ui->ip_2, ui->ip_3, ui->ip_4}) {
        // A field left at an in-between value (0, 300) counts as incomplete.
        if (field->text().isEmpty() || !field->hasAcceptableInput()) {
            warn(tr("请输入完整的IP地址!"));
            return;
        }
        parts << field->text();
    }
    // Once the module takes its new address the reply may never come: no handler.
    if (!post(AtReply::NetifcfgPath, AtReply::ipBody(parts.join(QLatin1Char('.'))), nullptr))
        return;
    QPointer<RFParaConfig> self(this);
    updated(true);
    if (self) clickQueued(ui->link);
}
