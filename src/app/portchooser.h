// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

/// The serial ports there are, a field for a name the list does not show, and
/// a connect button. The list follows ports as they come and go while it is
/// shown.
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
    /// How often the list is read again while shown.
    static constexpr int RefreshMs = 1000;

    explicit PortChooser(QWidget *parent = nullptr);

    /// The ports the system offers now.
    static QList<Port> systemPorts();
    /// Tests: where the list comes from (nullptr: the system).
    void setPortSource(std::function<QList<Port>()> source);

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

    QLabel *m_title = nullptr;
    QTreeWidget *m_list = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_connect = nullptr;
    QLabel *m_status = nullptr;
    QTimer m_refresh;
    QList<Port> m_shown;
    std::function<QList<Port>()> m_source;
};
