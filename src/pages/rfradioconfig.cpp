// SPDX-License-Identifier: GPL-3.0-or-later
#include "rfradioconfig.h"

#include "data/parameterfile.h"
#include "data/parameterset.h"
#include "dialogs/mdlg.h"
#include "dialogs/prompts.h"
#include "widgets/accessiblename.h"
#include "widgets/mcalculator.h" // mspinbox.h needs the complete type
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"

#include "radio/rfparaconfig.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

// Edits the power state of the radio module and the physical switch that controls it, asks for
// resets of the ground and air modules, and opens the module's parameter window. Replies go
// straight into the widgets, showParameters() fills them from the parameter set, and storeShown()
// turns them back into numbers for whichever set the caller passes. All three must agree on how a
// switch number maps to a combo row, with m_unlistedSwitch carrying a number that has no row. A
// reset runs from a confirmed press through a disabled button and a signal to the reply that
// enables the button again.
Q_LOGGING_CATEGORY(lcRadioPage, "selvane.pages.radio")

namespace {
constexpr int RowTop = 10;
// Row i starts at 10 + 50 * i, so with a height of 40 there are 10 px between rows.
constexpr int RowStep = 50;
constexpr int RowHeight = 40;
constexpr int LabelX = 30;
// Stands for "no switch" in the data; the combo shows it as row 0, which moves each real switch
// down by one row.
constexpr quint8 NoSwitch = 0xFF;

// The order is the row order: the constructor and layoutContent() both pick labels by index. The
// macro only marks the texts for translation, tr() looks them up at use.
const char *const labels[5] = {
    QT_TRANSLATE_NOOP("RFRadioConfig", "电源控制 : "),
    QT_TRANSLATE_NOOP("RFRadioConfig", "电源物理开关控制 : "),
    QT_TRANSLATE_NOOP("RFRadioConfig", "重置地面端模块 : "),
    QT_TRANSLATE_NOOP("RFRadioConfig", "重置天空端模块 : "),
    QT_TRANSLATE_NOOP("RFRadioConfig", "模块参数配置 : "),
};

} // namespace

RFRadioConfig::RFRadioConfig(ParameterSet &data, QWidget *parent)
    : ScrollPage(data, PageId::RadioModule, parent)
{
    m_power = new PhaseSwitch(this);
    m_power->setPositive(QStringLiteral("OFF"));
    m_power->setNegative(QStringLiteral("ON"));
    m_power->setIndex(1);

    m_rom = new MCheckBox(this);
    m_rom->setText(QStringLiteral("ROM"));
    m_rom->setCheckEnable(true);

    m_switch = new QComboBox(this);
    m_switch->setView(new QListView(m_switch));
    // Switch number n must sit at row n + 1, so the first name has to be the one for no switch.
    m_switch->addItems(m_data.sbusControlNames);

    m_number = new MSpinBox(this);
    m_number->setMinValue(1);
    m_number->setMaxValue(10);
    m_number->setDecimal(0);
    m_number->setCurrentValue(3);
    m_number->setMouseTracking(true);

    m_groundReset = new QPushButton(this);
    m_groundReset->setObjectName(QStringLiteral("groundReset"));
    // Dynamic property for style sheet selectors; setBusy() flips it while a reset is under way.
    m_groundReset->setProperty("urgent", false);
    m_airReset = new QPushButton(this);
    m_airReset->setObjectName(QStringLiteral("airReset"));
    m_airReset->setProperty("urgent", false);
    m_paramSet = new QPushButton(this);
    m_paramSet->setObjectName(QStringLiteral("rfRadioSet"));

    connect(m_groundReset, &QPushButton::clicked, this,
            &RFRadioConfig::on_button_moduleGroundReset_clicked);
    connect(m_airReset, &QPushButton::clicked, this,
            &RFRadioConfig::on_button_moduleAriReset_clicked);
    connect(m_paramSet, &QPushButton::clicked, this,
            &RFRadioConfig::on_button_moduleParamSet_clicked);

    // Named from the row labels the page paints; the picture buttons say what they do.
    AccessibleName::set(m_power, {tr(labels[0])});
    AccessibleName::set(m_rom, {tr(labels[0]), m_rom->text()});
    AccessibleName::set(m_switch, {tr(labels[1])});
    AccessibleName::set(m_number, {tr(labels[1]), QStringLiteral("2")});
    // Must keep the order of the last three labels: i = 1 gives the air reset button labels[3].
    QPushButton *const buttons[3] = {m_groundReset, m_airReset, m_paramSet};
    for (int i = 0; i < 3; ++i) {
        QPushButton *b = buttons[i];
        b->setToolTip(AccessibleName::fromLabel(tr(labels[2 + i])));
        b->setAccessibleName(b->toolTip());
    }
}

// --- Replies --------------------------------------------------------------------

void RFRadioConfig::slot_information(CodeID code, QByteArray data)
{
    switch (code) {
    case CodeID::GroundModuleReset:
    case CodeID::AirModuleReset: {
        if (data.size() != 1) return;
        const bool ground = code == CodeID::GroundModuleReset;
        // Any one-byte answer ends the wait, whether or not its result is known below.
        setBusy(ground ? m_groundReset : m_airReset, false);
        const quint8 result = quint8(data.at(0));
        QString text;
        // 1 reports success and 2 failure; another value leaves the text empty and opens no
        // message.
        if (result == 1)
            text = ground ? tr("地面端模组恢复出厂设置成功") : tr("天空端模块恢复出厂设置成功");
        else if (result == 2)
            text = ground ? tr("地面端模组恢复出厂设置失败") : tr("天空端模块恢复出厂设置失败");
        // Nothing modal inside frame handling: the message opens from the event loop.
        if (!text.isEmpty()) QTimer::singleShot(0, this, [this, text] { showMessage(text); });
        break;
    }
    case CodeID::ModulePowerState:
        if (data.size() != 2) return;
        m_power->setIndex(quint8(data.at(0))); // the switch ignores values above 1
        m_rom->setChecked(data.at(1) != 0);
        update();
        break;
    case CodeID::ModulePhysicalControl: {
        if (data.size() != 2) return;
        // The cast keeps bytes from 0x80 up positive where char is signed; 0xFF would otherwise be
        // -1 and not match NoSwitch.
        const int sw = quint8(data.at(0));
        const int index = sw == NoSwitch ? 0 : sw + 1;
        // Remembers a number the list has no row for, so that storing the page gives it back. With
        // 11 rows, switch 4 selects row 5, while switch 12 would need row 13: the combo goes blank
        // and 12 is kept here.
        m_unlistedSwitch = index < m_switch->count() ? -1 : sw;
        m_switch->setCurrentIndex(index < m_switch->count() ? index : -1);
        m_number->setCurrentValue(quint8(data.at(1)));
        update();
        break;
    }
    default:
        break;
    }
}

void RFRadioConfig::showParameters()
{
    const int power = m_data.modulePowerState[0];
    // Other values leave the switch at its present position.
    if (power == 0 || power == 1) m_power->setIndex(power);
    m_rom->setChecked(m_data.modulePowerState[1] != 0);
    const int sw = m_data.modulePhysicalCtl[0];
    const int index = sw == NoSwitch ? 0 : sw + 1;
    // The sign test is needed because -1 + 1 would otherwise select row 0. A negative number shows
    // as blank, and storeShown() then writes NoSwitch.
    const bool listed = sw >= 0 && index < m_switch->count();
    m_unlistedSwitch = listed ? -1 : sw;
    m_switch->setCurrentIndex(listed ? index : -1);
    m_number->setCurrentValue(m_data.modulePhysicalCtl[1]);
    update();
}

// --- Writing ----------------------------------------------------------------------

void RFRadioConfig::storeShown(ParameterSet &d)
{
    d.modulePowerState[0] = m_power->index();
    d.modulePowerState[1] = m_rom->checked() ? 1 : 0;
    // Reverses the mapping used for showing: row 5 stores switch 4. A row the user picks wins over
    // m_unlistedSwitch, which counts only while the combo is blank.
    const int index = m_switch->currentIndex();
    if (index == 0)
        d.modulePhysicalCtl[0] = NoSwitch;
    else if (index > 0)
        d.modulePhysicalCtl[0] = index - 1;
    else if (m_unlistedSwitch >= 0)
        d.modulePhysicalCtl[0] = m_unlistedSwitch;
    else
        d.modulePhysicalCtl[0] = NoSwitch; // an empty list offers no switch
    d.modulePhysicalCtl[1] = int(m_number->currentValue());
}

// --- Resets and the module window ---------------------------------------------------

void RFRadioConfig::slot_dialog(bool state)
{
    // Keeps the dialog's answer for confirm(), which reads it once the dialog has closed.
    m_dialogResult = state;
}

QString RFRadioConfig::styleSheetForDialogs() const
{
    // The sheet of the window the page is shown in (the main window's).
    return window()->styleSheet();
}

bool RFRadioConfig::confirm(const QString &text)
{
    // Closing the dialog by its frame answers nothing: that counts as no.
    m_dialogResult = false;
    MDlg dlg(true, this);
    dlg.setStyleSheet(styleSheetForDialogs());
    dlg.setWindowTitle(tr("重置图传模块"));
    dlg.setText(text);
    // The answer arrives by this signal during exec(), so the connection has to be made before it.
    connect(&dlg, &MDlg::signal_dialog, this, &RFRadioConfig::slot_dialog);
    Prompts::exec(&dlg);
    const bool yes = m_dialogResult;
    m_dialogResult = false;
    return yes;
}

void RFRadioConfig::showMessage(const QString &text)
{
    MDlg dlg(true, this);
    dlg.setStyleSheet(styleSheetForDialogs());
    dlg.setWindowTitle(tr("重置图传模块"));
    dlg.setText(text);
    Prompts::exec(&dlg);
}

void RFRadioConfig::setBusy(QPushButton *button, bool busy)
{
    button->setEnabled(!busy);
    button->setProperty("urgent", busy);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes; unpolishing and
    // polishing applies the new "urgent" value.
    button->style()->unpolish(button);
    button->style()->polish(button);
    // Paints at once instead of waiting for the event loop, so the busy look shows before the
    // reset signal goes out.
    button->repaint();
}

void RFRadioConfig::on_button_moduleGroundReset_clicked()
{
    // The dialog runs an event loop in which the page may be deleted; self is then null and the
    // handler stops.
    QPointer<RFRadioConfig> self(this);
    const bool yes = confirm(tr("确认要重置地面端模块吗！"));
    if (!self || !yes) return;
    // Stays disabled until the handset answers the reset.
    setBusy(m_groundReset, true);
    // Emitted after setBusy(): a reply handled within the emit would otherwise enable the button
    // first and leave it disabled afterwards.
    emit signal_resetModule_ground();
}

void RFRadioConfig::on_button_moduleAriReset_clicked()
{
    QPointer<RFRadioConfig> self(this);
    const bool yes = confirm(tr("确认要重置天空端模块吗！"));
    if (!self || !yes) return;
    setBusy(m_airReset, true);
    emit signal_resetModule_air();
}

void RFRadioConfig::on_button_moduleParamSet_clicked()
{
    // A window of its own for every press; it talks to the module, not the handset.
    auto *window = new RFParaConfig(nullptr);
    // The window has no parent and no pointer to it is kept, so closing it must also free it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// --- Layout -----------------------------------------------------------------------

int RFRadioConfig::layoutContent(QPainter &painter)
{
    const int W = width();
    const int off = scrollOffset();
    const QFontMetrics fm(font());
    int widest = 0;
    for (const char *label : labels)
        widest = qMax(widest, fm.horizontalAdvance(tr(label)));
    // A fifth more than the widest translated label: 200 px gives 240. Labels start at 30, so they
    // end at 270, where the first column begins.
    const int L = int(widest * 1.2);

    painter.setFont(font());
    painter.setPen(Qt::white);
    for (int i = 0; i < 5; ++i)
        painter.drawText(QRect(LabelX, RowTop + i * RowStep, L, RowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, tr(labels[i]));

    // Cells right of the labels; editors inset 20 px left and right, 2 px top
    // and bottom, buttons 2 px on every side.
    const auto cell = [off](int x, int row, int w) {
        // Child widgets do not move with the painted content, so the scroll offset is subtracted
        // here: row 2 scrolled by 30 lies at 10 + 100 - 30 = 80.
        return QRect(x, RowTop + row * RowStep - off, w, RowHeight);
    };
    const auto editor = [](const QRect &c) { return c.adjusted(20, 2, -20, -2); };
    const auto button = [](const QRect &c) { return c.adjusted(2, 2, -2, -2); };
    const int first = L + 30;
    // Leaves 10 px after the first column: with L = 240 and W = 800 that one spans 270 to 370 and
    // this starts at 380.
    const int second = L + 40 + W / 8;
    m_power->setGeometry(editor(cell(first, 0, W / 8)));
    m_rom->setGeometry(editor(cell(second, 0, W / 8)));
    m_switch->setGeometry(editor(cell(first, 1, W / 8)));
    m_number->setGeometry(editor(cell(second, 1, W / 8)));
    m_groundReset->setGeometry(button(cell(first, 2, RowHeight)));
    m_airReset->setGeometry(button(cell(first, 3, RowHeight)));
    m_paramSet->setGeometry(button(cell(first, 4, RowHeight)));
    // Full content height regardless of scrolling, with a bottom margin equal to the top one: 10 +
    // 200 + 40 + 10 = 260. A further row must be counted here too.
    return RowTop + 4 * RowStep + RowHeight + RowTop;
}
