// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class DeviceWatcher;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

/// The serial ports there are, a field for a name the list does not show, and
/// a connect button. While it is shown the list follows ports as they come
/// and go: it is read again when a device node appears in or leaves the
/// device folder, never on a timer where the system tells of such changes.
class PortChooser : public QWidget
{
    Q_OBJECT
public:
    /// One port as the system describes it.
    struct Port
    {
        QString name;
        QString description;
        QString manufacturer;
        QString serialNumber;
        int vendorId = -1; ///< USB vendor, -1 where there is none
        int productId = -1;
        bool operator==(const Port &o) const
        {
            return name == o.name && description == o.description &&
                   manufacturer == o.manufacturer && serialNumber == o.serialNumber &&
                   vendorId == o.vendorId && productId == o.productId;
        }
    };
    /// Where the system tells nothing of devices coming and going (no device
    /// folder, as on Windows), how often the list is read again while shown.
    static constexpr int RefreshMs = 1000;
    /// One device brings several notices (its node, its permissions, its
    /// links): the list is read once they have settled.
    static constexpr int SettleMs = 150;

    explicit PortChooser(QWidget *parent = nullptr);

    /// The ports the system offers now.
    static QList<Port> systemPorts();
    /// The folders whose changes mean ports came or went (/dev; none where
    /// ports are not files).
    static QStringList systemFolders();
    /// Tests: where the list comes from (nullptr: the system) and the folders
    /// that tell of its changes.
    void setPortSource(std::function<QList<Port>()> source,
                       const QStringList &folders = systemFolders());
    /// True while the list is read again on a timer, for want of notices.
    bool isPolling() const { return m_refresh.isActive(); }

    /// The name in the field.
    QString portName() const;
    void setPortName(const QString &name);
    /// A line under the list: which port is being tried, why one failed.
    void setStatus(const QString &text);
    QString status() const;
    /// Reads the list again now.
    void refresh();

    QTreeWidget *list() const { return m_list; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *connectButton() const { return m_connect; }

signals:
    /// The user asked to connect to this port.
    void connectRequested(const QString &portName);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void request();
    void follow(bool shown);

    QLabel *m_title = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_connect = nullptr;
    QLabel *m_status = nullptr;
    QTimer m_refresh;
    QTimer m_settle;
    DeviceWatcher *m_devices = nullptr;
    QStringList m_folders = systemFolders();
    QList<Port> m_shown;
    std::function<QList<Port>()> m_source;
};
