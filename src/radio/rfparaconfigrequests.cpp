// SPDX-License-Identifier: GPL-3.0-or-later
// The radio window's requests: posting to the module, judging its answers, the
// poll, and the reads of every row with what their replies show.
#include "rfparaconfig.h"

#include "dialogs/prompts.h"
#include "radio/atclient.h"
#include "radio/atreply.h"
#include "radio/radiolog.h"
#include "ui_rfparaconfig.h"

#include <QPointer>
#include <QTcpSocket>

namespace {
// Turns button clicks into AT commands and the module's replies into label text. Reads and writes
// alike go out through post(), which parses the address field afresh. A read uses query(), whose
// callback parses the body with AtReply and changes the row only when something usable came back.
// A write uses write(), which reports the verdict and, on success, clicks the row's refresh
// button, so the label shows what the module reports and not what was sent. The last key is kept
// in m_key, so showKey() can redraw it without asking again.
QString bracketed(const QString &prefix, const QString &value)
{
    return prefix + QStringLiteral("[ ") + value + QStringLiteral(" ]");
}
} // namespace

ModuleAddress RFParaConfig::address(bool warnIfInvalid)
{
    const ModuleAddress a = ModuleAddress::parse(ui->lineEdit_ip->text());
    if (!a.isValid() && warnIfInvalid)
        warn(tr("模块地址无效：请输入主机名、IPv4 或 IPv6 地址，可带 \":端口\"。"));
    return a;
}

// True means only that the request was handed to the client; its outcome arrives later in the
// handler. False means the address did not parse: the user has been warned, nothing was sent and
// the handler will not run.
bool RFParaConfig::post(const char *path, const QByteArray &body, AtClient::Handler handler)
{
    const ModuleAddress a = address(true);
    if (!a.isValid()) return false;
    m_client->post(a, path, body, handler ? this : nullptr, std::move(handler));
    return true;
}

// A failed request is dropped in silence and the row keeps its old text. A caller that has to
// report failure uses post() directly, as on_atCmd_config_clicked() does.
void RFParaConfig::query(const QString &command, BodyHandler show)
{
    post(AtReply::AtPath, AtReply::atBody(command), [show](const AtClient::Reply &reply) {
        if (reply.ok) show(reply.body);
    });
}

// A null reread means no refresh after success. logLabel is held as a bare pointer until the reply
// arrives, so it has to outlive the request, as a string literal does.
void RFParaConfig::write(const char *path, const QByteArray &body, QPushButton *reread,
                         const char *logLabel)
{
    // The reply comes after this method has returned, when the button may be gone; QPointer is
    // null by then and the refresh is skipped.
    QPointer<QPushButton> button(reread);
    post(path, body, [this, button, logLabel](const AtClient::Reply &reply) {
        if (!reply.ok) {
            qCDebug(lcRadio).noquote() << "write failed:" << reply.error;
            updated(false);
            return;
        }
        if (logLabel) qCDebug(lcRadio) << logLabel << AtReply::excerpt(reply.body);
        // A reply classed as neither success nor failure brings up no message and no refresh, so
        // the row goes on showing its last reading.
        switch (AtReply::classifyWrite(reply.body)) {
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

void RFParaConfig::updated(bool ok)
{
    Prompts::information(this, tr("更新"), ok ? tr("更新成功") : tr("更新失败"));
}

// --- Poll -----------------------------------------------------------------------

void RFParaConfig::on_timeout()
{
    // A tick during a running probe does nothing, so probes started here do not overlap.
    if (m_probing) return;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        post(AtReply::ShellCmdPath, AtReply::temperatureBody(),
             [this](const AtClient::Reply &reply) {
                 // A failed request blanks the label so that no stale temperature stays on show. A
                 // reply without a readable temperature leaves the previous text.
                 if (!reply.ok) {
                     ui->temperature->clear();
                     return;
                 }
                 if (const auto value = AtReply::temperature(reply.body))
                     ui->temperature->setText(tr("Temperature: ") + *value + QStringLiteral(" °C"));
             });
        return;
    }
    startProbe(ReconnectTimeout, true);
}

// --- Reads ----------------------------------------------------------------------

void RFParaConfig::showDeviceState(int state)
{
    // Only 1 counts as on; any other number reads as off. The switch and restart rows show the
    // same state, so their labels are set together.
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

void RFParaConfig::on_device_restart_flush_clicked()
{
    // The restart row has no query of its own: the switch row's reply fills both labels through
    // showDeviceState().
    clickQueued(ui->device_switch_flush);
}

void RFParaConfig::on_passwd_flush_clicked()
{
    query(QStringLiteral("AT^DAPI?"), [this](const QByteArray &body) {
        const auto key = AtReply::key(body);
        if (!key) return;
        m_key = *key;
        // The module may report an empty key, so an empty m_key cannot stand for "not read yet";
        // this flag does.
        m_keyKnown = true;
        showKey();
    });
}

void RFParaConfig::showKey()
{
    if (!m_keyKnown) return;
    // The key stays hidden unless the user asks to see it.
    QString shown = QString(8, QChar(0x25CF));
    // The mask has eight dots whatever the key's length, so it does not give the length away. An
    // empty key shows as empty brackets even with the box unticked.
    if (ui->passwd_show->isChecked() || m_key.isEmpty()) {
        // Break points every 16 digits, so a long key wraps inside the row.
        shown.clear();
        const QString key = QString::fromUtf8(m_key);
        // A key of 40 characters becomes pieces of 16, 16 and 8, with a zero-width space before
        // the second and the third.
        for (int i = 0; i < key.size(); i += 16)
            shown += (i ? QString(QChar(0x200B)) : QString()) + key.mid(i, 16);
    }
    ui->passwd_info->setText(bracketed(tr("当前值 : "), shown));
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
    // Working type 1 enables the hopping and DSTC rows and disables DSSMTP; type 2 does the
    // reverse. Any other type has returned above and leaves the rows as they were.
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

void RFParaConfig::on_hopping_flush_clicked()
{
    query(QStringLiteral("AT^DFHC?"), [this](const QByteArray &body) {
        qCDebug(lcRadio) << "hopping" << AtReply::excerpt(body);
        const QVector<int> v = AtReply::hopping(body);
        if (v.isEmpty()) return;
        ui->hopping_info->setText(
            bracketed(tr("当前值 : "), v.first() == 1 ? tr("打开") : tr("关闭")));
    });
}

void RFParaConfig::on_group_flush_clicked()
{
    query(QStringLiteral("AT^DRPS?"), [this](const QByteArray &body) {
        const QVector<int> v = AtReply::linkGroup(body, ui->crane_series->isChecked());
        const QString prefix = tr("当前值 : ");
        // Each field has its own size check, so a short reply still updates what it covers: two
        // values set the frequency point and the bandwidth and leave the power alone.
        if (v.size() >= 1) ui->fre_point_info->setText(bracketed(prefix, QString::number(v.at(0))));
        if (v.size() >= 2)
            ui->baud_info->setText(bracketed(
                prefix, ui->baud->itemText(AtReply::bandwidthIndex(v.at(1), ui->baud->count()))));
        if (v.size() >= 3) ui->power_info->setText(bracketed(prefix, QString::number(v.at(2))));
    });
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

void RFParaConfig::on_atCmd_config_clicked()
{
    const QString command = ui->atCmd->text();
    if (command.isEmpty()) {
        warn(tr("请输入AT指令!"));
        return;
    }
    // The reply is shown as text without being classified, so an error answer from the module
    // lands in the display too; only a failed request gives the failure message.
    post(AtReply::AtPath, AtReply::atBody(command), [this](const AtClient::Reply &reply) {
        if (!reply.ok) {
            updated(false);
            return;
        }
        ui->display->setText(QString::fromUtf8(reply.body));
    });
}

void RFParaConfig::on_dstc_flush_clicked()
{
    query(QStringLiteral("AT^DSTC?"), [this](const QByteArray &body) {
        const QVector<int> v = AtReply::ratio(body);
        if (v.isEmpty()) return;
        // The value serves directly as an index, so the box's entries have to stay in the order of
        // the module's numbers. An index outside the list gives empty text between the brackets.
        ui->dstc_info->setText(bracketed(tr("当前值 : "), ui->dstc->itemText(v.first())));
    });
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
        // Either of the two lowest bits ticks 800M. Mask 5 ticks 800M (5 & 3 = 1) and 1400M (5 & 4
        // = 4), while 5 & 8 = 0 leaves 2400M unticked.
        if (*mask & 3) ui->radio_800M->setChecked(true);
        if (*mask & 4) ui->radio_1400M->setChecked(true);
        if (*mask & 8) ui->radio_2400M->setChecked(true);
        ui->band_info->setText(tr("当前值 : ") + QLatin1Char('[') + AtReply::bandText(*mask) +
                               QLatin1Char(']'));
    });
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
