// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/atclient.h"
#include "radio/moduleaddress.h"

#include <QByteArray>
#include <QWidget>
#include <functional>

namespace Ui {
class RFParaConfig;
}
class QPushButton;
class QTcpSocket;
class QTimer;

/// The radio parameter window: connects to the radio module's web server by
/// its address, reads every parameter row on connect and writes one row at a
/// time. A window of its own; every press of an opening button makes another.
class RFParaConfig : public QWidget
{
    Q_OBJECT
public:
    explicit RFParaConfig(QWidget *parent = nullptr);
    ~RFParaConfig() override;

    /// True while connected (the link button's "urgent" property).
    bool isConnected() const;
    /// Module requests not yet ended.
    int outstandingRequests() const;

    static constexpr int PollInterval = 5000;
    static constexpr int ConnectTimeout = 5000;
    static constexpr int ReconnectTimeout = 3000;
    static constexpr int ReadAllGap = 100;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_timeout();
    void on_link_clicked();
    void on_device_switch_flush_clicked();
    void on_device_switch_config_clicked();
    void on_device_restart_flush_clicked();
    void on_device_restart_config_clicked();
    void on_passwd_flush_clicked();
    void on_passwd_config_clicked();
    void on_mode_flush_clicked();
    void on_mode_config_clicked();
    void on_hopping_flush_clicked();
    void on_hopping_config_clicked();
    void on_group_flush_clicked();
    void on_group_config_clicked();
    void on_dssmtp_flush_clicked();
    void on_dssmtp_config_clicked();
    void on_drpr_log_create_clicked();
    void on_atCmd_config_clicked();
    void on_dstc_flush_clicked();
    void on_dstc_config_clicked();
    void on_band_flush_clicked();
    void on_band_config_clicked();
    void on_crane_series_stateChanged(int arg1);
    void on_dsonscap_flush_clicked();
    void on_dsonscap_config_clicked();
    void on_ip_flush_clicked();
    void on_ip_config_clicked();

    void on_passwd_show_toggled(bool checked);

private:
    using BodyHandler = std::function<void(const QByteArray &body)>;

    /// Posts body to path at the typed address; false (after a warning) when
    /// the address is not one.
    bool post(const char *path, const QByteArray &body, AtClient::Handler handler);
    /// A query: the body goes to show unless the request failed.
    void query(const QString &command, BodyHandler show);
    /// A write: success and failure boxes, then a queued click on reread.
    void write(const char *path, const QByteArray &body, QPushButton *reread,
               const char *logLabel = nullptr);
    void atWrite(const QString &command, QPushButton *reread, const char *logLabel = nullptr);

    // Connection.
    void startProbe(int timeout, bool reconnect);
    void probeFinished(bool connected);
    void setConnected(bool connected);
    void connectionFailed();
    void applyControlSet(bool connected);
    void startReadAll();
    void readAllStep();
    void stopConnection();

    // Displays.
    void showDeviceState(int state);
    void showNodeType(const QVector<int> &values);
    void showKey();
    void setLinkImage();
    void nameControls();

    void setRowEnabled(std::initializer_list<QWidget *> widgets, bool enabled);
    void clickQueued(QPushButton *button);
    void warn(const QString &text);
    void updated(bool ok);
    ModuleAddress address(bool warnIfInvalid);

    Ui::RFParaConfig *ui;
    QTcpSocket *m_socket;
    QTimer *m_pollTimer;
    QTimer *m_probeTimer;
    QTimer *m_readAllTimer;
    AtClient *m_client;
    QList<QPushButton *> m_readAll;
    bool m_probing = false;
    bool m_reconnecting = false;
    int m_deviceState = 0;
    QByteArray m_key;
    bool m_keyKnown = false;
};
