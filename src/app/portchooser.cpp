// SPDX-License-Identifier: GPL-3.0-or-later
#include "portchooser.h"

#include "link/devicewatcher.h"
#include "widgets/accessiblename.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Four lower-case hex digits with leading zeros: 1155 (hex 483) gives "0483". A negative id, the
// mark for none, gives an empty cell, while a real id of 0 gives "0000".
QString usbId(int id)
{
    return id < 0 ? QString() : QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}
} // namespace

PortChooser::PortChooser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("portChooser"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("portChooserTitle"));
    m_title->setWordWrap(true);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("portList"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(6);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setMinimumHeight(120);
    m_nameLabel = new QLabel(this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("portName"));
    m_connect = new QPushButton(this);
    m_connect->setObjectName(QStringLiteral("connectPort"));
    m_connect->setMinimumHeight(30);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("portStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *row = new QHBoxLayout;
    row->addWidget(m_nameLabel);
    row->addWidget(m_name, 1);
    row->addWidget(m_connect);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_list, 1);
    layout->addLayout(row);
    layout->addWidget(m_status);

    // A row the user selects names the port. Tabbing into the list only makes
    // its first row current, unselected: what was typed stays.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
        // An emptied selection leaves the field alone, so a typed name outlives a deselected row.
        if (!selected.isEmpty()) m_name->setText(selected.first()->text(0));
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Sets the field itself rather than relying on the selection: double-clicking a row that
        // was already selected changes no selection, and the field may hold other text by then.
        m_name->setText(item->text(0));
        request();
    });
    connect(m_name, &QLineEdit::returnPressed, this, &PortChooser::request);
    connect(m_connect, &QPushButton::clicked, this, &PortChooser::request);
    m_refresh.setInterval(RefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &PortChooser::refresh);
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &PortChooser::refresh);
    m_devices = new DeviceWatcher(this);
    // Each notice starts the single-shot timer afresh. Notices at 0, 50 and 100 ms therefore lead
    // to one refresh at about 250 ms, not three.
    connect(m_devices, &DeviceWatcher::changed, &m_settle, qOverload<>(&QTimer::start));
    retranslate();
}

QList<PortChooser::Port> PortChooser::systemPorts()
{
    QList<Port> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &i : infos) {
        Port p;
        p.name = i.portName();
        p.description = i.description();
        p.manufacturer = i.manufacturer();
        p.serialNumber = i.serialNumber();
        // Without an identifier the field keeps its -1, which usbId() turns into an empty cell.
        if (i.hasVendorIdentifier()) p.vendorId = i.vendorIdentifier();
        if (i.hasProductIdentifier()) p.productId = i.productIdentifier();
        ports.append(p);
    }
    return ports;
}

QStringList PortChooser::systemFolders()
{
#ifdef Q_OS_UNIX
    return {QStringLiteral("/dev")};
#else
    return {};
#endif
}

// The new source is read at once, even while hidden. Watching moves to the new folders right away
// only if the widget is visible; otherwise showEvent() passes them on later.
void PortChooser::setPortSource(std::function<QList<Port>()> source, const QStringList &folders)
{
    m_source = std::move(source);
    m_folders = folders;
    refresh();
    if (isVisible()) follow(true);
}

// Shown, it watches the folders and falls back to the repeating timer only if that watching did
// not take; hidden, it does neither. Folders are set before isWatching() is asked, because the
// answer depends on them. A pending settle is dropped: when hidden nobody sees the list, and both
// callers that pass true have just refreshed.
void PortChooser::follow(bool shown)
{
    m_settle.stop();
    m_devices->setFolders(shown ? m_folders : QStringList());
    if (shown && !m_devices->isWatching())
        m_refresh.start();
    else
        m_refresh.stop();
}

QString PortChooser::portName() const
{
    return m_name->text().trimmed();
}

void PortChooser::setPortName(const QString &name)
{
    m_name->setText(name);
}

void PortChooser::setStatus(const QString &text)
{
    m_status->setText(text);
}

QString PortChooser::status() const
{
    return m_status->text();
}

// Rebuilds the rows only when the ports differ from those last shown. The comparison includes the
// order, so the same ports in another order count as a change. The current row is found again by
// its port name; if that port is gone, no row is made current.
void PortChooser::refresh()
{
    const QList<Port> ports = m_source ? m_source() : systemPorts();
    if (ports == m_shown) return; // unchanged: keep the selection and the scroll
    m_shown = ports;
    // Copied before clear(), which deletes the items the text comes from.
    const QString current = m_list->currentItem() ? m_list->currentItem()->text(0) : QString();
    const QString typed = m_name->text();
    m_list->clear();
    for (const Port &p : ports) {
        // Given the list as parent, the item adds itself as the last row and belongs to the list.
        // Column 0 must stay the port name: the selection handlers and the search for the current
        // row read it there.
        auto *item =
            new QTreeWidgetItem(m_list, {p.name, p.description, p.manufacturer, p.serialNumber,
                                         usbId(p.vendorId), usbId(p.productId)});
        // Making a row current also selects it, which runs the selection handler and writes the
        // port's name into the field. With "ttyUSB0" current and "ttyS5" typed, the field would
        // turn to "ttyUSB0" here; the saved text is put back after the loop.
        if (p.name == current) m_list->setCurrentItem(item);
    }
    m_name->setText(typed); // a list that changed does not overwrite what was typed
}

// Return in the field, the button and a double click all end here. The name is trimmed, so a field
// of blanks asks for nothing.
void PortChooser::request()
{
    const QString name = portName();
    if (!name.isEmpty()) emit connectRequested(name);
}

void PortChooser::showEvent(QShowEvent *event)
{
    // Changes were not followed while hidden, so the list is read before watching starts.
    refresh();
    follow(true);
    QWidget::showEvent(event);
}

void PortChooser::hideEvent(QHideEvent *event)
{
    follow(false);
    QWidget::hideEvent(event);
}

void PortChooser::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

// Runs at the end of the constructor and on each language change. The label texts are set first,
// since the accessible names are made from them.
void PortChooser::retranslate()
{
    m_title->setText(tr("选择遥控器所在的串口:"));
    m_list->setHeaderLabels(
        {tr("端口"), tr("描述"), tr("制造商"), tr("序列号"), tr("USB 厂商"), tr("USB 产品")});
    m_nameLabel->setText(tr("端口名:"));
    m_name->setPlaceholderText(tr("列表中没有的端口可在此输入"));
    m_connect->setText(tr("连接"));
    // A screen reader names the list and the field by the texts beside them.
    AccessibleName::set(m_list, {m_title->text()});
    AccessibleName::set(m_name, {m_nameLabel->text()});
}
