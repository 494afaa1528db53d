// SPDX-License-Identifier: GPL-3.0-or-later
#include "datawidget.h"

#include "data/parameterset.h"
#include "dialogs/mdlg.h"
#include "dialogs/prompts.h"
#include "link/eventwait.h"
#include "widgets/accessiblename.h"
#include "widgets/focusorder.h"
#include "widgets/mcalculator.h" // mspinbox.h needs the complete type
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/palette.h"
#include "widgets/phaseswitch.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QListView>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

// Edits how the eight data bytes of one CAN frame are filled: a byte is unused, linear (one source
// for the whole byte) or nonlinear (a source for each bit). The constructor copies the length and
// two bit masks from the record, while phases, sources and values live in widgets made when a byte
// gets its kind. Nothing reaches the record before a confirmed save, and closing discards the
// rest. Painting also positions the widgets, through layout(), so changes to the tables request a
// repaint.
Q_LOGGING_CATEGORY(lcDataWidget, "selvane.accessory")

namespace {
const QString noneName = QStringLiteral("NONE");
// Stored in place of a list index when a byte has no channel. createLinear() shows it as the last
// list entry and saving recognises it by name, so the linear list has to end with "NONE" for the
// value to survive loading and saving.
constexpr quint8 NoSource = 254;

QComboBox *sourceCombo(const QStringList &names, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setView(new QListView(box));
    box->addItems(names);
    return box;
}

// A stored source the list does not have shows as no choice and is kept on save.
void showSource(QComboBox *box, int source)
{
    box->setCurrentIndex(source < box->count() ? source : -1);
}
} // namespace

DataWidget::DataWidget(ParameterSet &data, int frameIndex, QWidget *parent, const QWidget *lookOf)
    : QWidget(parent), m_data(data), m_frameIndex(frameIndex)
{
    // A window without a parent inherits no style sheet or font from the editor, so both are
    // copied.
    if (lookOf) {
        setStyleSheet(lookOf->window()->styleSheet());
        setFont(lookOf->window()->font());
    }
    // 1. The working copy.
    if (frameIndex >= 0 && frameIndex < data.canFrames.size()) {
        const CanFrameRecord &r = data.canFrames.at(frameIndex);
        m_dataLength = r.dataLength;
        m_configured = r.configuredBytes;
        m_nonlinear = r.nonlinearBytes;
    }
    // 2. Byte buttons, their two boxes (disabled), save and return.
    m_group = new QButtonGroup(this);
    for (int k = 0; k < 8; ++k) {
        auto *b = new QPushButton(tr("数据 %1").arg(k), this);
        b->setObjectName(QStringLiteral("dataConfig_%1").arg(k));
        b->setProperty("urgent", false);
        m_group->addButton(b, k);
        m_linearBox[k] = new MCheckBox(this);
        // slot_checkedChange() reads the kind and the byte from this name, so prefix and number
        // must stay in step with it.
        m_linearBox[k]->setObjectName(QStringLiteral("dataLinear_%1").arg(k));
        m_linearBox[k]->setText(tr("线性"));
        m_nonlinearBox[k] = new MCheckBox(this);
        m_nonlinearBox[k]->setObjectName(QStringLiteral("dataNonlinear_%1").arg(k));
        m_nonlinearBox[k]->setText(tr("非线性"));
        for (MCheckBox *box : {m_linearBox[k], m_nonlinearBox[k]}) {
            AccessibleName::set(box, {b->text(), box->text()});
            box->setRadio(true);
            box->setCheckEnable(false);
            connect(box, &MCheckBox::checkedChange, this, &DataWidget::slot_checkedChange);
        }
    }
    connect(m_group, &QButtonGroup::idClicked, this, &DataWidget::on_buttonClicked);
    m_save = new QPushButton(tr("保存"), this);
    m_save->setObjectName(QStringLiteral("canRestore"));
    m_return = new QPushButton(tr("返回"), this);
    m_return->setObjectName(QStringLiteral("canReturn"));
    connect(m_save, &QPushButton::clicked, this, &DataWidget::on_buttonClicked_save);
    connect(m_return, &QPushButton::clicked, this, &DataWidget::on_buttonClicked_return);

    // 3. The configured bytes as the record has them.
    for (int k = 0; k < 8; ++k) {
        // Bit k of each mask stands for byte k: with m_configured 0x05 and m_nonlinear 0x04, byte
        // 0 is linear, byte 2 is nonlinear and the others are unused.
        if (!(m_configured & (1 << k))) continue;
        QPushButton *b = byteButton(k);
        b->setProperty("urgent", true);
        restyle(b);
        m_linearBox[k]->setCheckEnable(true);
        m_nonlinearBox[k]->setCheckEnable(true);
        const bool nonlinear = m_nonlinear & (1 << k);
        m_nonlinearBox[k]->setChecked(nonlinear);
        m_linearBox[k]->setChecked(!nonlinear);
        if (nonlinear)
            createNonlinear(k);
        else
            createLinear(k);
    }
}

DataWidget::~DataWidget() = default;

QPushButton *DataWidget::byteButton(int k) const
{
    return qobject_cast<QPushButton *>(m_group->button(k));
}

// The tests run from wide to narrow and the first match wins: 1200 gives 17, 1201 gives 18, and
// anything below 901 gives 14.
int DataWidget::fontSizeFor(int width)
{
    if (width >= 1901) return 20;
    if (width >= 1501) return 19;
    if (width >= 1201) return 18;
    if (width >= 1101) return 17;
    if (width >= 1001) return 16;
    if (width >= 901) return 15;
    return 14;
}

// Style sheet rules that select on a property such as "urgent" are not evaluated again when the
// property changes; removing and reapplying the style forces that.
void DataWidget::restyle(QPushButton *button)
{
    button->style()->unpolish(button);
    button->style()->polish(button);
}

// --- Widgets on demand ----------------------------------------------------------

void DataWidget::createLinear(int k)
{
    // Missing widgets are created and existing ones reused, but either way they are filled from
    // the stored record, so unsaved settings of this byte are replaced.
    ByteWidgets &w = m_byte[k];
    if (!w.phase) w.phase = new PhaseSwitch(this);
    if (!w.source) {
        w.source = sourceCombo(m_data.linearNames, this);
        // Connected before w.value exists, so the slot has to cope with a row that lacks it.
        connect(w.source, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &DataWidget::slot_checkNoChannel);
    }
    if (!w.value) {
        w.value = new MSpinBox(this);
        w.value->setCheckEnable(false);
        w.value->setDecimal(0);
        // This range fits the qint8 that saving casts to.
        w.value->setMinValue(-127);
        w.value->setMaxValue(127);
        w.value->setMouseTracking(true);
    }
    CanFrameRecord r;
    if (m_frameIndex >= 0 && m_frameIndex < m_data.canFrames.size())
        r = m_data.canFrames.at(m_frameIndex);
    w.phase->setIndex(r.bytePhase[k] ? 1 : 0);
    w.value->setCurrentValue(r.byteValue[k]);
    if (r.byteSource[k] == NoSource)
        w.source->setCurrentIndex(w.source->count() - 1);
    else
        showSource(w.source, r.byteSource[k]);
    w.value->setVisible(w.source->currentText() == noneName);
    const QString byte = byteButton(k)->text();
    AccessibleName::set(w.phase, {byte, tr("相位")});
    AccessibleName::set(w.source, {byte, tr("通道映射")});
    AccessibleName::set(w.value, {byte, tr("输出值")});
    // Children added to a window already on screen stay hidden until shown; the repaint requested
    // here places and shows them through layout().
    update();
}

void DataWidget::createNonlinear(int k)
{
    CanFrameRecord r;
    if (m_frameIndex >= 0 && m_frameIndex < m_data.canFrames.size())
        r = m_data.canFrames.at(m_frameIndex);
    for (int j = 0; j < 8; ++j) {
        BitWidgets &w = m_bits[k][j];
        if (!w.phase) w.phase = new PhaseSwitch(this);
        if (!w.source) w.source = sourceCombo(m_data.nonlinearNames, this);
        // The bits of all bytes lie in one array, eight per byte: byte 3, bit 5 is entry 29.
        w.phase->setIndex(r.bitPhase[8 * k + j] ? 1 : 0);
        showSource(w.source, r.bitSource[8 * k + j]);
        const QStringList bit{byteButton(k)->text(), tr("数据位"), QString::number(j)};
        AccessibleName::set(w.phase, bit + QStringList{tr("相位")});
        AccessibleName::set(w.source, bit + QStringList{tr("通道映射")});
    }
    update();
}

void DataWidget::deleteLinear(int k)
{
    // Deleting null does nothing, so a byte without these widgets is accepted. The reset pointers
    // tell createLinear(), saving and layout() that the widgets are gone. The callers are started
    // by the byte button or its boxes, not by these widgets, which allows an immediate delete.
    ByteWidgets &w = m_byte[k];
    delete w.phase;
    delete w.source;
    delete w.value;
    w = ByteWidgets();
}

void DataWidget::deleteNonlinear(int k)
{
    for (BitWidgets &w : m_bits[k]) {
        delete w.phase;
        delete w.source;
        w = BitWidgets();
    }
}

bool DataWidget::focusNextPrevChild(bool next)
{
    // The byte tables are made on demand: Tab follows what the window shows, not that.
    return FocusOrder::moveFocus(this, next, true) || QWidget::focusNextPrevChild(next);
}

// --- User actions -----------------------------------------------------------------

void DataWidget::on_buttonClicked(int k)
{
    QPushButton *b = byteButton(k);
    if (!b) return;
    // Blocks further clicks until the wait at the end is over, so a double click does not add a
    // byte and remove it again.
    b->setEnabled(false);
    const quint8 bit = quint8(1 << k);
    if (!(m_configured & bit)) {
        // Mask and count change together: 0x05 with length 2 becomes 0x07 with length 3 when byte
        // 1 is added.
        m_configured |= bit;
        ++m_dataLength;
        b->setProperty("urgent", true);
        m_linearBox[k]->setCheckEnable(true);
        m_nonlinearBox[k]->setCheckEnable(true);
        m_linearBox[k]->setChecked(true);
        m_nonlinearBox[k]->setChecked(false);
        // Removing a byte leaves its nonlinear bit as it was, so it is cleared here to make the
        // added byte start as linear.
        m_nonlinear &= quint8(~bit);
        createLinear(k);
    } else {
        m_configured &= quint8(~bit);
        --m_dataLength;
        b->setProperty("urgent", false);
        m_linearBox[k]->setCheckEnable(false);
        m_nonlinearBox[k]->setCheckEnable(false);
        deleteLinear(k);
        deleteNonlinear(k);
    }
    restyle(b);
    update();
    qCDebug(lcDataWidget) << "dataCnt : " << m_dataLength;
    QPointer<DataWidget> self(this);
    waitWithEvents(500);
    // The window may be deleted during the wait. The button is its child, so self is checked
    // before b is used.
    if (self && b) b->setEnabled(true);
}

void DataWidget::slot_checkedChange(QString name)
{
    const int us = name.lastIndexOf(QLatin1Char('_'));
    bool ok = false;
    // "dataNonlinear_5" yields 5. Without an underscore the position is -1 and the whole name is
    // tried as a number; a result that is not 0 to 7 is ignored.
    const int k = name.mid(us + 1).toInt(&ok);
    if (!ok || k < 0 || k > 7) return;
    const quint8 bit = quint8(1 << k);
    if (name.startsWith(QLatin1String("dataLinear_"))) {
        // The two boxes exclude each other here: ticking one clears the other, updates the byte's
        // bit and swaps its widgets. The new widgets start from the record, not from what the old
        // ones showed.
        m_nonlinear &= quint8(~bit);
        m_nonlinearBox[k]->setChecked(false);
        createLinear(k);
        deleteNonlinear(k);
    } else if (name.startsWith(QLatin1String("dataNonlinear_"))) {
        m_nonlinear |= bit;
        m_linearBox[k]->setChecked(false);
        createNonlinear(k);
        deleteLinear(k);
    }
    update();
}

void DataWidget::slot_checkNoChannel(int)
{
    // The signal does not tell which list changed, so every linear row is brought up to date.
    for (ByteWidgets &w : m_byte)
        if (w.source && w.value) w.value->setVisible(w.source->currentText() == noneName);
}

void DataWidget::slot_dialog(bool state)
{
    m_dialogResult = state;
}

void DataWidget::on_buttonClicked_save()
{
    // On the heap: the window may go (its frame deleted) while the dialog
    // runs, and takes the dialog with it.
    QPointer<MDlg> dlg = new MDlg(true, this);
    dlg->setStyleSheet(window()->styleSheet());
    dlg->setWindowTitle(tr("保存数据解析"));
    dlg->setText(tr("确认要保存数据解析吗！"));
    connect(dlg, &MDlg::signal_dialog, this, &DataWidget::slot_dialog);
    QPointer<DataWidget> self(this);
    Prompts::exec(dlg);
    if (!self) return;
    delete dlg;
    const bool yes = m_dialogResult;
    // Reset so that a later dialog that ends without an answer counts as no.
    m_dialogResult = false;
    // The frame list may have changed while the dialog ran, so the index is checked now and the
    // reference below is taken only afterwards.
    if (!yes || m_frameIndex < 0 || m_frameIndex >= m_data.canFrames.size()) return;

    CanFrameRecord &r = m_data.canFrames[m_frameIndex];
    r.dataLength = quint8(m_dataLength);
    r.configuredBytes = m_configured;
    r.nonlinearBytes = m_nonlinear;
    // Bytes that are not configured keep their old phases, sources and values in the record, as do
    // the fields of the kind a byte does not use.
    for (int k = 0; k < 8; ++k) {
        if (!(m_configured & (1 << k))) continue;
        if (m_nonlinear & (1 << k)) {
            for (int j = 0; j < 8; ++j) {
                const BitWidgets &w = m_bits[k][j];
                if (!w.phase) continue;
                r.bitPhase[8 * k + j] = quint8(w.phase->index());
                if (w.source->currentIndex() >= 0)
                    r.bitSource[8 * k + j] = quint8(w.source->currentIndex());
            }
        } else if (m_byte[k].phase) {
            const ByteWidgets &w = m_byte[k];
            r.bytePhase[k] = quint8(w.phase->index());
            // "NONE" has a list index too, so it is tested first: as entry 9 in a list of 10 it is
            // stored as 254, not 9.
            if (w.source->currentText() == noneName)
                r.byteSource[k] = NoSource;
            else if (w.source->currentIndex() >= 0)
                r.byteSource[k] = quint8(w.source->currentIndex());
            r.byteValue[k] = qint8(int(w.value->currentValue()));
        }
    }
    emit signal_saved(m_dataLength);
}

void DataWidget::on_buttonClicked_return()
{
    // Leads to closeEvent(), as closing from the title bar does.
    close();
}

void DataWidget::closeEvent(QCloseEvent *event)
{
    // Unsaved changes go with the window.
    deleteLater();
    QWidget::closeEvent(event);
}

// --- Size, scrolling, layout --------------------------------------------------------

void DataWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QFont f = font();
    f.setPointSize(fontSizeFor(width()));
    setFont(f);
    clampOffset();
}

void DataWidget::clampOffset()
{
    // With 900 pixels of content in a window 600 high, the offset runs from 0 to 300. The inner
    // qMax() keeps the upper bound from going negative when everything fits. The content height is
    // the one measured by the last paint.
    m_scrollOffset = qBound(0, m_scrollOffset, qMax(0, m_contentHeight - height()));
}

void DataWidget::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_lastY = event->pos().y();
    QWidget::mousePressEvent(event);
}

void DataWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const int before = m_scrollOffset;
        // The content follows the pointer: dragging from y 300 up to 280 adds 20 to the offset.
        // Moving m_lastY along makes each event count only its own step.
        m_scrollOffset += m_lastY - event->pos().y();
        m_lastY = event->pos().y();
        clampOffset();
        if (m_scrollOffset != before) update();
    }
    QWidget::mouseMoveEvent(event);
}

void DataWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void DataWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // A QWidget subclass with its own paintEvent() has to draw its style sheet background
    // explicitly.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int before = m_scrollOffset;
    m_contentHeight = layout(&painter);
    clampOffset();
    // If the content shrank, clamping pulled the offset back after this paint had used the old
    // one. The next paint starts from the clamped offset, so the repeats end.
    if (m_scrollOffset != before) update();
}

// Works in content coordinates, with y growing from section to section; the helpers add top just
// before drawing or placing. The returned height therefore does not depend on the scroll position.
// At 810 by 600, c is 100 and R is 30.
int DataWidget::layout(QPainter *p)
{
    const int W = width();
    const int c = (W - 10) / 8;
    const int R = height() / 30 + 10;
    const int top = -m_scrollOffset;
    int y = 10;
    const QFont f = font();
    p->setFont(f);
    auto place = [&](QWidget *w, const QRect &r, int dx, int dy) {
        if (!w) return;
        w->setFont(f);
        w->setGeometry(r.translated(0, top).adjusted(dx, dy, -dx, -dy));
        w->show();
    };
    // Leaves the thin pen set, which the grid lines drawn after it rely on.
    auto frame = [&](const QRect &r) {
        p->setPen(QPen(Palette::Outline, 2));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(r.translated(0, top), 3, 3);
        p->setPen(QPen(Palette::Outline, 1));
    };
    auto hline = [&](int x1, int x2, int yy) { p->drawLine(x1, yy + top, x2, yy + top); };
    auto vline = [&](int x, int y1, int y2) { p->drawLine(x, y1 + top, x, y2 + top); };
    auto text = [&](const QRect &r, const QString &t, int align = Qt::AlignCenter) {
        // A heading wider than its column (longer translations) gets a smaller font.
        QFont small = f;
        // Shrinks one point at a time, keeps 4 pixels spare and stops at 6 points even if the text
        // is still too wide.
        while (small.pointSize() > 6 && QFontMetrics(small).horizontalAdvance(t) > r.width() - 4)
            small.setPointSize(small.pointSize() - 1);
        p->setFont(small);
        p->setPen(Qt::white);
        p->drawText(r.translated(0, top), align, t);
        p->setPen(QPen(Palette::Outline, 1));
        p->setFont(f);
    };

    // 1. Byte buttons and their boxes: 4 columns of 2c, 4 rows.
    frame(QRect(10, y, 8 * c, 4 * R));
    for (int row = 1; row < 4; ++row)
        hline(10, 10 + 8 * c, y + row * R);
    for (int col = 1; col < 4; ++col)
        vline(10 + 2 * col * c, y, y + 4 * R);
    for (int k = 0; k < 8; ++k) {
        const int col = k % 4;
        // Each byte takes a button row and a box row, so bytes 4 to 7 start at row 2. With c at
        // 100, byte 5 falls in column 1: its button starts at x 210, its boxes at 210 and 310.
        const int row = k < 4 ? 0 : 2;
        const int x = 10 + 2 * col * c;
        place(byteButton(k), QRect(x, y + row * R, 2 * c, R), 5, 5);
        place(m_linearBox[k], QRect(x, y + (row + 1) * R, c, R), 5, 5);
        place(m_nonlinearBox[k], QRect(x + c, y + (row + 1) * R, c, R), 5, 5);
    }
    y += 4 * R;

    // 2.-3. Nonlinear bytes, four rows of two bits each.
    text(QRect(10, y, W - 10, R), tr("非线性设置"), Qt::AlignLeft | Qt::AlignVCenter);
    y += R;
    const QString nonlinearHeads[7] = {tr("数据下标"), tr("数据位"), tr("相位"),    tr("通道映射"),
                                       tr("数据位"),   tr("相位"),   tr("通道映射")};
    // The frame is drawn before its rows, so the bytes are counted first: one nonlinear byte makes
    // it 5 * R high, the heading plus four rows. Including m_configured leaves out removed bytes
    // whose nonlinear bit is still set.
    int blocks = 0;
    for (int k = 0; k < 8; ++k)
        blocks += (m_configured & m_nonlinear & (1 << k)) ? 1 : 0;
    frame(QRect(10, y, 7 * c, R + 4 * R * blocks));
    for (int i = 0; i < 7; ++i)
        text(QRect(10 + i * c, y, c, R), nonlinearHeads[i]);
    for (int i = 1; i < 7; ++i)
        vline(10 + i * c, y, y + R + 4 * R * blocks);
    y += R;
    for (int k = 0; k < 8; ++k) {
        if (!(m_configured & m_nonlinear & (1 << k))) continue;
        hline(10, 10 + 7 * c, y);
        text(QRect(10, y, c, 4 * R), QString::number(k));
        for (int j = 0; j < 4; ++j) {
            const int yy = y + j * R;
            text(QRect(10 + c, yy, c, R), QStringLiteral("Bit %1").arg(j));
            place(m_bits[k][j].phase, QRect(10 + 2 * c, yy, c, R), 10, 5);
            place(m_bits[k][j].source, QRect(10 + 3 * c, yy, c, R), 10, 5);
            text(QRect(10 + 4 * c, yy, c, R), QStringLiteral("Bit %1").arg(j + 4));
            place(m_bits[k][j + 4].phase, QRect(10 + 5 * c, yy, c, R), 10, 5);
            place(m_bits[k][j + 4].source, QRect(10 + 6 * c, yy, c, R), 10, 5);
        }
        y += 4 * R;
    }
    y += R / 2;

    // 4.-5. Linear bytes, one row each.
    text(QRect(10, y, W - 10, R), tr("线性设置"), Qt::AlignLeft | Qt::AlignVCenter);
    y += R;
    const QString linearHeads[4] = {tr("数据下标"), tr("相位"), tr("通道映射"), tr("输出值")};
    int rows = 0;
    for (int k = 0; k < 8; ++k)
        rows += (m_configured & ~m_nonlinear & (1 << k)) ? 1 : 0;
    frame(QRect(10, y, 4 * c, R + R * rows));
    for (int i = 0; i < 4; ++i)
        text(QRect(10 + i * c, y, c, R), linearHeads[i]);
    for (int i = 1; i < 4; ++i)
        vline(10 + i * c, y, y + R + R * rows);
    y += R;
    for (int k = 0; k < 8; ++k) {
        if (!(m_configured & ~m_nonlinear & (1 << k))) continue;
        const ByteWidgets &w = m_byte[k];
        hline(10, 10 + 4 * c, y);
        text(QRect(10, y, c, R), QString::number(k));
        place(w.phase, QRect(10 + c, y, c, R), 10, 5);
        place(w.source, QRect(10 + 2 * c, y, c, R), 10, 5);
        // place() would show the box in any case, so the value box is positioned by hand and
        // appears only while the source is "NONE".
        if (w.value) {
            w.value->setFont(f);
            w.value->setGeometry(QRect(10 + 3 * c, y + top, c, R).adjusted(10, 5, -10, -5));
            w.value->setVisible(w.source && w.source->currentText() == noneName);
        }
        y += R;
    }

    // 6. Save and return.
    y += R;
    place(m_save, QRect(2 * c + 10, y, c, R), 0, 0);
    place(m_return, QRect(4 * c + 10, y, c, R), 0, 0);
    y += R;
    return y + 10;
}
