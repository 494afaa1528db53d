// SPDX-License-Identifier: GPL-3.0-or-later
#include "canframe.h"

#include "accessory/datawidget.h"
#include "data/parameterset.h"
#include "link/eventwait.h"
#include "widgets/accessiblename.h"
#include "widgets/palette.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

// Shows one CAN frame of the parameter set as a small painted table and writes an identifier back
// when editing of its field finishes. The record is looked up by index at each use rather than
// kept, so a deletion in the list calls for a new setIndex(). The button opens a DataWidget on the
// same record, which reports a new data length back by signal. That window has no Qt parent, so
// the editor tracks it with a QPointer and disposes of it in the destructor.
Q_LOGGING_CATEGORY(lcCanFrame, "selvane.accessory")

namespace {
// The pattern also matches an empty text, so an emptied field still finishes editing and the
// handlers pad it to zeros. The length limit keeps the value within its type: 4 digits reach at
// most 0xFFFF, which fits a quint16.
QLineEdit *hexField(const QString &text, int digits, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]*")), edit));
    edit->setMaxLength(digits);
    return edit;
}

QComboBox *combo(const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setView(new QListView(box));
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}
} // namespace

CanFrame::CanFrame(ParameterSet &data, int index, QWidget *parent)
    : QWidget(parent), m_data(data), m_index(index)
{
    m_std = hexField(QStringLiteral("0000"), 4, this);
    m_ext = hexField(QStringLiteral("00000000"), 8, this);
    m_length = new QLabel(QStringLiteral("0"), this);
    m_length->setAlignment(Qt::AlignCenter);
    m_idType = combo({tr("标准标识符"), tr("扩展标识符")}, this);
    m_messageType = combo({tr("数据帧"), tr("远程帧")}, this);
    m_dataParse = new QPushButton(this);
    m_dataParse->setObjectName(QStringLiteral("dataPrase"));
    connect(m_std, &QLineEdit::editingFinished, this, &CanFrame::on_editFinished_Std);
    connect(m_ext, &QLineEdit::editingFinished, this, &CanFrame::on_editFinished_Ext);
    connect(m_dataParse, &QPushButton::clicked, this, &CanFrame::on_buttonClicked_dataPrase);
    nameControls();
}

// The names contain the index, so the constructor and setIndex() both come through here. Index 0
// is announced as frame 1.
void CanFrame::nameControls()
{
    // The frame's number and the column headings it paints.
    const QString frame = tr("CAN帧 %1").arg(m_index + 1);
    AccessibleName::set(m_std, {frame, tr("标准标识符")});
    AccessibleName::set(m_ext, {frame, tr("扩展标识符")});
    AccessibleName::set(m_idType, {frame, tr("标识符类型")});
    AccessibleName::set(m_messageType, {frame, tr("消息类型")});
    m_dataParse->setToolTip(title());
    m_dataParse->setAccessibleName(title());
}

CanFrame::~CanFrame()
{
    // The window edits this frame's record; it goes with the editor.
    if (m_dataWidget) {
        // Deletion waits for the event loop because the window may still be inside one of its own
        // handlers; hiding takes it off the screen at once.
        m_dataWidget->hide();
        m_dataWidget->deleteLater();
    }
}

DataWidget *CanFrame::dataWidget() const
{
    return m_dataWidget.data();
}

QString CanFrame::title() const
{
    return tr("数据解析 - %1").arg(m_index);
}

void CanFrame::setIndex(int index)
{
    m_index = index;
    nameControls();
    if (m_dataWidget) {
        m_dataWidget->setFrameIndex(index);
        m_dataWidget->setWindowTitle(title());
    }
}

void CanFrame::showRecord()
{
    if (m_index < 0 || m_index >= m_data.canFrames.size()) return;
    const CanFrameRecord &r = m_data.canFrames.at(m_index);
    // Zero-padded hexadecimal: 0x1A becomes "001a". setText() does not emit editingFinished, so
    // showing a record does not write it back.
    m_std->setText(QStringLiteral("%1").arg(r.standardId, 4, 16, QLatin1Char('0')));
    m_ext->setText(QStringLiteral("%1").arg(r.extendedId, 8, 16, QLatin1Char('0')));
    m_idType->setCurrentIndex(r.idType ? 1 : 0);
    m_messageType->setCurrentIndex(r.messageType ? 1 : 0);
    setDataLength(r.dataLength);
}

// Changes the label alone; when signal_saved arrives here, DataWidget has already stored the
// length in the record.
void CanFrame::setDataLength(int length)
{
    m_length->setText(QString::number(length));
}

void CanFrame::on_editFinished_Std()
{
    // Typing "1F" gives "001F" and stores 31; an empty field gives "0000" and stores 0.
    const QString text = m_std->text().rightJustified(4, QLatin1Char('0'));
    m_std->setText(text);
    if (m_index >= 0 && m_index < m_data.canFrames.size())
        m_data.canFrames[m_index].standardId = quint16(text.toUInt(nullptr, 16));
}

void CanFrame::on_editFinished_Ext()
{
    const QString text = m_ext->text().rightJustified(8, QLatin1Char('0'));
    m_ext->setText(text);
    qCDebug(lcCanFrame).noquote() << "extended identifier" << text;
    // All 32 bits: eight hexadecimal digits fit an unsigned int exactly.
    if (m_index >= 0 && m_index < m_data.canFrames.size())
        m_data.canFrames[m_index].extendedId = quint32(text.toUInt(nullptr, 16));
}

void CanFrame::on_buttonClicked_dataPrase()
{
    m_dataParse->setEnabled(false);
    if (m_dataWidget) {
        // Changing the window flags hides a visible window, so showNormal() has to follow; it also
        // restores a minimised one.
        m_dataWidget->setWindowFlags(m_dataWidget->windowFlags() | Qt::WindowStaysOnTopHint);
        m_dataWidget->showNormal();
    } else {
        // Created without a parent so that it is a window of its own; the last argument only lends
        // it the style sheet and font.
        m_dataWidget = new DataWidget(m_data, m_index, nullptr, this);
        m_dataWidget->setWindowTitle(title());
        connect(m_dataWidget, &DataWidget::signal_saved, this, &CanFrame::setDataLength);
        // Over the window the frame editor is shown in.
        m_dataWidget->setGeometry(window()->geometry());
        m_dataWidget->show();
    }
    // A double click opens one window.
    QPointer<CanFrame> self(this);
    // This editor can be deleted during the wait, so no member may be touched until self has been
    // checked.
    waitWithEvents(500);
    if (self) m_dataParse->setEnabled(true);
}

void CanFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void CanFrame::layoutChildren()
{
    // Six columns inside a 5 pixel margin, the sixth for the button. At 610 by 90, c is 100, r is
    // 40 and y is 45; the first field starts at x 30 because a quarter of its column is left for
    // the painted "0x". paintEvent() repeats this arithmetic, so both must change together.
    const int c = (width() - 10) / 6;
    const int r = (height() - 10) / 2;
    const int y = r + 5;
    for (QWidget *w : {static_cast<QWidget *>(m_std), static_cast<QWidget *>(m_ext),
                       static_cast<QWidget *>(m_length), static_cast<QWidget *>(m_idType),
                       static_cast<QWidget *>(m_messageType), static_cast<QWidget *>(m_dataParse)})
        w->setFont(font());
    m_std->setGeometry(QRect(c / 4 + 5, y, 3 * c / 4, r).adjusted(0, 2, -15, -2));
    m_ext->setGeometry(QRect(c + c / 4 + 5, y, 3 * c / 4, r).adjusted(0, 2, -15, -2));
    m_idType->setGeometry(QRect(2 * c + 5, y, c, r).adjusted(15, 2, -15, -2));
    m_messageType->setGeometry(QRect(3 * c + 5, y, c, r).adjusted(15, 2, -15, -2));
    m_length->setGeometry(QRect(4 * c + 5, y, c, r).adjusted(15, 2, -15, -2));
    m_dataParse->setGeometry(5 * c + 15, y, r, r);
}

void CanFrame::paintEvent(QPaintEvent *)
{
    // Placing the children again here lets them pick up a font changed since the last resize.
    layoutChildren();
    const int c = (width() - 10) / 6;
    const int r = (height() - 10) / 2;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::Outline, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRect(5, 5, 5 * c, 2 * r), 3, 3);
    p.setPen(QPen(Palette::Outline, 1));
    p.drawLine(5, r + 5, 5 * c + 5, r + 5);
    for (int k = 1; k <= 4; ++k)
        p.drawLine(k * c + 5, 5, k * c + 5, 2 * r + 5);
    const QString headings[5] = {tr("标准标识符"), tr("扩展标识符"), tr("标识符类型"),
                                 tr("消息类型"), tr("数据长度")};
    p.setFont(font());
    for (int k = 0; k < 5; ++k)
        p.drawText(QRect(k * c + 5, 5, c, r), Qt::AlignCenter, headings[k]);
    p.drawText(QRect(5, r + 5, c / 4, r), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0x"));
    p.drawText(QRect(c + 5, r + 5, c / 4, r), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("0x"));
}
