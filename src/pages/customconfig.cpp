// SPDX-License-Identifier: GPL-3.0-or-later
#include "customconfig.h"

#include "accessory/canframe.h"
#include "accessory/canprotocolitem.h"
#include "data/accessorycodec.h"
#include "data/modulefile.h"
#include "data/parameterfile.h"
#include "data/parameterset.h"
#include "dialogs/mdlg.h"
#include "dialogs/prompts.h"
#include "widgets/accessiblename.h"
#include "widgets/mcheckbox.h"
#include "widgets/palette.h"
#include "widgets/phaseswitch.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <algorithm>
#include <iterator>

// Lets the user edit the accessory settings of a ParameterSet: the output mode, CAN output with
// its frames, and a custom serial output. Construction loads the module file, builds the controls
// and fills them from the set. After that slot_information decodes replies into m_data and
// refreshes controls through the show functions, while the edit handlers write typed values back.
// Combos, output boxes and phase switches reach the set in storeWidgets, so storeShown has to run
// before the screen's state counts. m_rows mirrors m_data.canFrames by position, and layoutContent
// places the controls of open sections and paints their labels.
Q_LOGGING_CATEGORY(lcCustomPage, "selvane.pages.accessory")

namespace {
// The validator is a child of the edit and goes with it. The patterns passed in end in *, so an
// empty field is acceptable and the editingFinished handlers must cope with empty text.
QLineEdit *field(const QString &text, const char *pattern, int length, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), edit));
    edit->setMaxLength(length);
    return edit;
}

// The first item is selected at once; with an empty list the index stays -1.
QComboBox *combo(const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setView(new QListView(box));
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

// Keeps the low byte and pads to two lower-case digits: 10 gives "0a" and 0x1FF gives "ff".
QString hex2(int v)
{
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0'));
}
} // namespace

CustomConfig::CustomConfig(ParameterSet &data, QWidget *parent)
    : ScrollPage(data, PageId::Accessory, parent)
{
    // The names must be there before the combos are filled.
    const ModuleFile::Status status = ModuleFile::load(m_data, m_data.modelIndex);
    if (status != ModuleFile::Status::Loaded) {
        // Not inside the reply handling that builds the hub: after it. A file
        // that does not read leaves the page without slots just like a missing one.
        const QString text = status == ModuleFile::Status::OpenFailed
                                 ? QStringLiteral("open file failed!")
                                 : QStringLiteral("file format error!");
        // With this as context the call is dropped if the page is destroyed before the event loop
        // runs it. The text is captured by value because the local is gone by then.
        QTimer::singleShot(0, this,
                           [this, text] { Prompts::warning(this, ModuleFile::fileName(), text); });
    }
    // Comes after the load, since the slot count and the channel names are read from the set, and
    // before the show functions, which write to the controls made here.
    build();
    // What the set holds, except the slot channels: until the handset or a
    // file tells otherwise, slot i shows channel i.
    showMode(m_data.TernGOutputMode);
    // Follows showMode, which unchecks both output boxes in mode 1: the checked state finally
    // shown comes from the set's flags, the enabled state from the mode.
    showOutputs();
    showCan();
    showTtl();
}

CustomConfig::~CustomConfig() = default;

// Creates the controls once and collects them per section in m_sectionWidgets. A control left out
// of those lists would not be hidden when its section closes. The section numbers 0 to 2 used by
// the click handlers and by layoutContent follow the order of the addSection calls.
void CustomConfig::build()
{
    connect(addSection(QStringLiteral("TernSetting"), tr("  Tern设置")), &QPushButton::clicked,
            this, &CustomConfig::on_dropDownButton_0_clicked);
    connect(addSection(QStringLiteral("customCAN"), tr("  CAN设置")), &QPushButton::clicked, this,
            &CustomConfig::on_dropDownButton_1_clicked);
    connect(addSection(QStringLiteral("customTTL"), tr("  自定义串口设置")), &QPushButton::clicked,
            this, &CustomConfig::on_dropDownButton_2_clicked);

    // Tern settings: the output mode.
    const char *const modes[3] = {"SBUS", "TTL", "RS232"};
    for (int i = 0; i < 3; ++i) {
        auto *box = new MCheckBox(this);
        // The trailing digit is what slot_canModeCheckedChange reads to tell the boxes apart:
        // canOutputMode_2 stands for mode 3.
        box->setObjectName(QStringLiteral("canOutputMode_%1").arg(i));
        box->setText(QLatin1String(modes[i]));
        box->setRadio(true);
        box->setCheckEnable(true);
        connect(box, &MCheckBox::checkedChange, this, &CustomConfig::slot_canModeCheckedChange);
        m_modeBoxes[i] = box;
        m_sectionWidgets[0] << box;
    }

    // CAN settings.
    m_canOutput = new MCheckBox(this);
    m_canOutput->setText(tr(" 输出"));
    m_canOutput->setCheckEnable(true);
    // showBaud uses the result of baudIndex as a position in this combo, so that lookup and this
    // list must keep the same order.
    m_baud = combo(AccessoryCodec::baudNames(), this);
    m_canFre = field(QStringLiteral("00"), "[0-9]*", 3, this);
    connect(m_canFre, &QLineEdit::editingFinished, this, &CustomConfig::on_canFre_editingFinished);
    m_addFrame = new QPushButton(this);
    m_addFrame->setObjectName(QStringLiteral("addFrame"));
    connect(m_addFrame, &QPushButton::clicked, this, &CustomConfig::on_addFrameButton_clicked);
    // The main window connects it to its frame refresh (found by object name).
    m_flushFrame = new QPushButton(this);
    m_flushFrame->setObjectName(QStringLiteral("flushFrame"));
    m_sectionWidgets[1] << m_canOutput << m_baud << m_canFre << m_addFrame << m_flushFrame;

    // Custom serial port settings.
    m_ttlOutput = new MCheckBox(this);
    m_ttlOutput->setText(tr(" 输出"));
    m_ttlOutput->setCheckEnable(true);
    // Two hex digits reach at most ff, which is 255, so the value fits the byte it is stored in.
    m_ttlHead = field(QStringLiteral("00"), "[0-9A-Fa-f]*", 2, this);
    m_ttlEnd = field(QStringLiteral("00"), "[0-9A-Fa-f]*", 2, this);
    connect(m_ttlHead, &QLineEdit::editingFinished, this,
            &CustomConfig::on_editFinished_ttlFrameHead);
    connect(m_ttlEnd, &QLineEdit::editingFinished, this,
            &CustomConfig::on_editFinished_ttlFrameEnd);
    m_ttlFre = field(QStringLiteral("00"), "[0-9]*", 3, this);
    connect(m_ttlFre, &QLineEdit::editingFinished, this, &CustomConfig::on_ttlFre_editingFinished);
    // The item position is the stored value: storeWidgets writes the index to ttlDataFormat and
    // showTtl selects by it. Reordering these items, or the check modes below, would change the
    // meaning of stored sets.
    m_format = combo({tr("小端"), tr("大端")}, this);
    m_checkMode = combo({tr("和校验"), tr("异或校验"), tr("CRC16校验"), tr("CRC32校验")}, this);
    // The six characters include the sign, so the field can hold 999999 or -99999; the handlers
    // narrow that to the allowed range.
    m_ttlMin = field(QStringLiteral("0"), "-?[0-9]*", 6, this);
    m_ttlMax = field(QStringLiteral("0"), "-?[0-9]*", 6, this);
    for (QLineEdit *e : {m_ttlMin, m_ttlMax})
        e->setAlignment(Qt::AlignCenter);
    connect(m_ttlMin, &QLineEdit::editingFinished, this, &CustomConfig::on_ttlMin_editingFinished);
    connect(m_ttlMax, &QLineEdit::editingFinished, this, &CustomConfig::on_ttlMax_editingFinished);
    m_sectionWidgets[2] << m_ttlOutput << m_ttlHead << m_ttlEnd << m_ttlFre << m_format
                        << m_checkMode << m_ttlMin << m_ttlMax;
    const int slotTotal = AccessoryCodec::slotCount(m_data);
    for (int i = 0; i < slotTotal; ++i) {
        auto *phase = new PhaseSwitch(this);
        QComboBox *channel = combo(m_data.accessoryChannelNames, this);
        // If the list has no item i nothing is selected, and storeWidgets then leaves the slot's
        // stored channel alone.
        channel->setCurrentIndex(i);
        // The two lists grow together, so index i means the same slot in both, and in ttlSlotPhase
        // and ttlSlotChannel of the set.
        m_slotPhase << phase;
        m_slotChannel << channel;
        m_sectionWidgets[2] << phase << channel;
    }

    // Children not hidden explicitly would appear with the page before they have a position; place
    // shows them once their section is open.
    for (const QVector<QWidget *> &section : m_sectionWidgets)
        for (QWidget *w : section)
            w->hide();
    // Runs last because it reads the texts of the boxes and walks the finished slot lists.
    nameControls();
}

void CustomConfig::nameControls()
{
    // From the labels and headings the page paints beside the controls.
    using AccessibleName::set;
    for (MCheckBox *box : m_modeBoxes)
        set(box, {tr("输出模式 : "), box->text()});
    set(m_canOutput, {tr("  CAN设置"), m_canOutput->text()});
    set(m_baud, {tr("波特率 : ")});
    set(m_canFre, {tr("发送频率 :")});
    // The tooltips are set before the accessible names, which are read back from them.
    m_addFrame->setToolTip(tr("添加帧"));
    m_flushFrame->setToolTip(tr("刷新帧"));
    set(m_addFrame, {m_addFrame->toolTip()});
    set(m_flushFrame, {m_flushFrame->toolTip()});
    set(m_ttlOutput, {tr("  自定义串口设置"), m_ttlOutput->text()});
    set(m_ttlMin, {tr("通道数据范围 : "), tr("最小值")});
    set(m_ttlMax, {tr("通道数据范围 : "), tr("最大值")});
    set(m_ttlHead, {tr("帧头")});
    set(m_ttlEnd, {tr("帧尾")});
    set(m_ttlFre, {tr("频率")});
    set(m_format, {tr("数据格式")});
    set(m_checkMode, {tr("校验模式")});
    for (int i = 0; i < m_slotPhase.size(); ++i) {
        // A slot without a name is called by its number counted from 1, so index 3 becomes "4".
        const QString slot = m_data.accessoryChannelNames.value(i, QString::number(i + 1));
        set(m_slotPhase[i], {slot, tr("相位")});
        set(m_slotChannel[i], {slot, tr("通道")});
    }
}

// --- Showing the set --------------------------------------------------------------

void CustomConfig::showParameters()
{
    // The mode goes before the outputs for the same reason as in the constructor. The slot
    // channels are shown here too, since by now the set is taken to hold real ones.
    showMode(m_data.TernGOutputMode);
    showOutputs();
    showCan();
    showTtl();
    showChannels();
    update();
}

// Rows are matched to the frame list first, so that each record has an editor. The loop then
// refreshes the rows that existed before as well, which syncRows leaves as they are.
void CustomConfig::showCan()
{
    m_canFre->setText(QString::number(m_data.CANFrequency));
    showBaud();
    syncRows();
    for (CanProtocolItem *row : m_rows)
        row->frame()->showRecord();
}

// Modes 1 to 3 map to boxes 0 to 2, so mode 2 checks the middle box. Mode 1 also unchecks and
// disables both output boxes. This touches the controls alone: callers that switch to mode 1 clear
// TTLEnable and CANEnable themselves.
void CustomConfig::showMode(int mode)
{
    if (mode < 1 || mode > 3) return; // nothing known yet: no box checked
    for (int i = 0; i < 3; ++i)
        m_modeBoxes[i]->setChecked(i == mode - 1);
    const bool outputs = mode != 1;
    if (!outputs) {
        m_canOutput->setChecked(false);
        m_ttlOutput->setChecked(false);
    }
    m_canOutput->setCheckEnable(outputs);
    m_ttlOutput->setCheckEnable(outputs);
}

void CustomConfig::showOutputs()
{
    m_ttlOutput->setChecked(m_data.TTLEnable);
    m_canOutput->setChecked(m_data.CANEnable);
}

void CustomConfig::showTtl()
{
    m_ttlHead->setText(hex2(m_data.ttlFrameHead));
    m_ttlEnd->setText(hex2(m_data.ttlFrameEnd));
    m_ttlFre->setText(QString::number(m_data.ttlFrequency));
    m_ttlMin->setText(QString::number(m_data.ttlRangeMin));
    m_ttlMax->setText(QString::number(m_data.ttlRangeMax));
    // A value the combo has no item for selects item 0, and the next storeWidgets stores that 0.
    // With four check modes, for example, a stored 4 shows as the first one.
    m_format->setCurrentIndex(m_data.ttlDataFormat < m_format->count() ? m_data.ttlDataFormat : 0);
    m_checkMode->setCurrentIndex(m_data.ttlCheckMode < m_checkMode->count() ? m_data.ttlCheckMode
                                                                            : 0);
    for (int i = 0; i < m_slotPhase.size(); ++i)
        m_slotPhase[i]->setIndex(m_data.ttlSlotPhase[i] ? 1 : 0);
}

void CustomConfig::showChannels()
{
    for (int i = 0; i < m_slotChannel.size(); ++i) {
        QComboBox *c = m_slotChannel[i];
        const int v = m_data.ttlSlotChannel[i];
        // A channel the list lacks shows as no choice and is written back unchanged.
        c->setCurrentIndex(v < c->count() ? v : -1);
    }
}

void CustomConfig::showBaud()
{
    const int i = AccessoryCodec::baudIndex(m_data.canBaudText);
    // An unknown rate text leaves the earlier choice standing, and storeWidgets later stores the
    // text of that choice.
    if (i >= 0) m_baud->setCurrentIndex(i);
}

// --- Frames -----------------------------------------------------------------------

void CustomConfig::addRow()
{
    // The row takes the current row count as its frame index, so it must be appended right here
    // and its record must already be in canFrames. Both callers see to that.
    auto *row = new CanProtocolItem(m_data, m_rows.size(), this);
    connect(row, &CanProtocolItem::signal_deleted, this, &CustomConfig::onRowDeleted);
    // A row added while the CAN section is closed stays hidden until layoutContent places it.
    row->setVisible(isSectionOpen(1));
    row->frame()->showRecord();
    m_rows.append(row);
}

// Surplus rows go from the end: with three rows and one frame, rows 2 and 1 are deleted. They are
// destroyed at once, so a pointer to a row must not be kept across this call.
void CustomConfig::syncRows()
{
    while (m_rows.size() > m_data.canFrames.size())
        delete m_rows.takeLast();
    while (m_rows.size() < m_data.canFrames.size())
        addRow();
}

// Takes the row out of the list and renumbers those behind it. If row 1 of four goes, the former
// rows 2 and 3 become 1 and 2, so an editor's index stays equal to its position, as storeWidgets
// relies on. The widget and the frame record are not removed here.
void CustomConfig::onRowDeleted(CanProtocolItem *row)
{
    const int at = m_rows.indexOf(row);
    if (at < 0) return;
    m_rows.removeAt(at);
    for (int i = at; i < m_rows.size(); ++i)
        m_rows[i]->frame()->setIndex(i);
    update();
}

void CustomConfig::on_addFrameButton_clicked()
{
    // With the list full the click does nothing.
    if (m_data.canFrames.size() >= AccessoryCodec::MaxFrames) return;
    CanFrameRecord r;
    // Taken before the append, so the number equals the position the record is about to get.
    r.index = quint8(m_data.canFrames.size());
    m_data.canFrames.append(r);
    // The count the handset reported stays until its frames are fetched, so
    // that a frame added before that cannot stand in for them on a write.
    m_data.CANFrameCnt = quint8(qMax(int(m_data.CANFrameCnt), m_data.canFrames.size()));
    addRow();
    update();
}

// --- Sections and mode ------------------------------------------------------------

void CustomConfig::on_dropDownButton_0_clicked()
{
    toggleSection(0);
}

void CustomConfig::on_dropDownButton_1_clicked()
{
    toggleSection(1);
}

void CustomConfig::on_dropDownButton_2_clicked()
{
    toggleSection(2);
}

void CustomConfig::slot_canModeCheckedChange(QString name)
{
    // The last character of the name selects the mode, 0 to 2 giving 1 to 3. Other names leave
    // mode at 0 and are ignored.
    int mode = 0;
    if (name.endsWith(QLatin1Char('0')))
        mode = 1;
    else if (name.endsWith(QLatin1Char('1')))
        mode = 2;
    else if (name.endsWith(QLatin1Char('2')))
        mode = 3;
    if (!mode) return;
    m_data.TernGOutputMode = mode;
    // Mode 1 excludes both outputs, so their flags are cleared in the set as well as on screen.
    // slot_information applies the same rule to a mode that arrives in a reply.
    if (mode == 1) {
        m_data.TTLEnable = 0;
        m_data.CANEnable = 0;
    }
    showMode(mode);
    update();

    // A reminder only: the answer does not undo the change.
    // On the heap: the page may go with the hub while the dialog runs.
    QPointer<MDlg> dlg = new MDlg(true, this);
    dlg->setStyleSheet(window()->styleSheet());
    dlg->setWindowTitle(QStringLiteral("Warning"));
    dlg->setText(tr("注意: 切换硬件接口前,请确保当前接口线已断开连接!!!"));
    connect(dlg, &MDlg::signal_dialog, this, &CustomConfig::slot_dialog);
    // The dialog runs its own event loop, in which the page can be destroyed. After exec no member
    // may be touched until self has been checked; if the page is gone, the dialog went with it as
    // its child.
    QPointer<CustomConfig> self(this);
    Prompts::exec(dlg);
    if (!self) return;
    // The pointer is null if the dialog has already been destroyed, and deleting null does
    // nothing.
    delete dlg;
    m_dialogResult = false;
}

void CustomConfig::slot_dialog(bool state)
{
    m_dialogResult = state;
}

// --- Edit handlers ----------------------------------------------------------------

void CustomConfig::on_canFre_editingFinished()
{
    // Empty text reads as 0 and becomes 10, while 999 becomes 200. The upper bound also keeps the
    // value within the quint8. The corrected number is written back so that the field shows what
    // was stored.
    const int v = qBound(10, m_canFre->text().toInt(), 200);
    m_canFre->setText(QString::number(v));
    m_data.CANFrequency = quint8(v);
}

void CustomConfig::on_ttlFre_editingFinished()
{
    // Same range and correction as the CAN frequency: 5 is shown and stored as 10.
    const int v = qBound(10, m_ttlFre->text().toInt(), 200);
    m_ttlFre->setText(QString::number(v));
    m_data.ttlFrequency = quint8(v);
}

void CustomConfig::on_editFinished_ttlFrameHead()
{
    // Pads on the left, so "a" becomes "0a" and an empty field becomes "00".
    const QString t = m_ttlHead->text().rightJustified(2, QLatin1Char('0'));
    m_ttlHead->setText(t);
    m_data.ttlFrameHead = quint8(t.toUInt(nullptr, 16));
}

void CustomConfig::on_editFinished_ttlFrameEnd()
{
    const QString t = m_ttlEnd->text().rightJustified(2, QLatin1Char('0'));
    m_ttlEnd->setText(t);
    m_data.ttlFrameEnd = quint8(t.toUInt(nullptr, 16));
}

// Both limits stay within -10000..10000, so that six typed digits cannot wrap
// the 16-bit value on the wire.
void CustomConfig::on_ttlMin_editingFinished()
{
    // An empty field or a lone minus sign does not convert and counts as 0; 99999 becomes 10000.
    const int v = qBound(-10000, m_ttlMin->text().toInt(), 10000);
    m_ttlMin->setText(QString::number(v));
    m_data.ttlRangeMin = qint16(v);
}

void CustomConfig::on_ttlMax_editingFinished()
{
    const int v = qBound(-10000, m_ttlMax->text().toInt(), 10000);
    m_ttlMax->setText(QString::number(v));
    m_data.ttlRangeMax = qint16(v);
}

// --- Replies ------------------------------------------------------------------------

void CustomConfig::slot_information(CodeID code, QByteArray data)
{
    // Decoders write into m_data, and where a control depends on the reply it is refreshed only if
    // the decoder reports success.
    switch (code) {
    case CodeID::AccessoryMode:
        if (AccessoryCodec::decodeMode(data, m_data)) {
            if (m_data.TernGOutputMode == 1) {
                m_data.TTLEnable = 0;
                m_data.CANEnable = 0;
            }
            showMode(m_data.TernGOutputMode);
        }
        break;
    case CodeID::AccessoryOutputs:
        if (AccessoryCodec::decodeOutputs(data, m_data)) showOutputs();
        break;
    case CodeID::CanFrequency:
        if (AccessoryCodec::decodeCanFrequency(data, m_data))
            m_canFre->setText(QString::number(m_data.CANFrequency));
        break;
    case CodeID::CanFrameHeader: {
        // The decoder reports through filled which frame it completed; -1 means none.
        int filled = -1;
        if (AccessoryCodec::decodeFrameHeader(data, m_data, &filled)) {
            // The rows are matched to the list before one is picked, because the header may have
            // changed the number of frames.
            syncRows();
            if (filled >= 0 && filled < m_rows.size()) m_rows[filled]->frame()->showRecord();
        }
        break;
    }
    case CodeID::TtlStream:
        if (AccessoryCodec::decodeTtlStream(data, m_data)) showTtl();
        break;
    case CodeID::TtlChannels:
        if (AccessoryCodec::decodeTtlChannels(data, m_data)) showChannels();
        break;
    // This and the next three replies go into the set without a show function; the repaint at the
    // end is all that follows here.
    case CodeID::CanFrameData:
        AccessoryCodec::decodeFrameData(data, m_data);
        break;
    case CodeID::CanFrameMapping:
        AccessoryCodec::decodeFrameMapping(data, m_data);
        break;
    case CodeID::CanFrameValuesA:
        AccessoryCodec::decodeFrameSources(data, m_data);
        break;
    case CodeID::CanFrameValuesB:
        AccessoryCodec::decodeFrameValues(data, m_data);
        break;
    case CodeID::CanBaud:
        if (AccessoryCodec::decodeBaud(data, m_data)) showBaud();
        break;
    // Codes that do not belong to this page return without a repaint.
    default:
        return;
    }
    update();
}

// --- Lists and file -----------------------------------------------------------------

void CustomConfig::storeWidgets()
{
    // Text typed but not yet confirmed with Enter counts as confirmed.
    on_canFre_editingFinished();
    on_ttlFre_editingFinished();
    on_editFinished_ttlFrameHead();
    on_editFinished_ttlFrameEnd();
    on_ttlMin_editingFinished();
    on_ttlMax_editingFinished();
    // The output boxes have no handler on this page that writes their flags, so their state is
    // collected here.
    m_data.TTLEnable = m_ttlOutput->checked() ? 1 : 0;
    m_data.CANEnable = m_canOutput->checked() ? 1 : 0;
    for (CanProtocolItem *row : m_rows) {
        CanFrame *f = row->frame();
        // A row whose index has no record is skipped; indexing canFrames with it would be out of
        // range.
        if (f->index() < 0 || f->index() >= m_data.canFrames.size()) continue;
        // The ids typed in the frame editor are confirmed the same way as the page's own fields.
        // The reference to the record is taken after these calls, so a change they make to the
        // list cannot invalidate it.
        f->on_editFinished_Std();
        f->on_editFinished_Ext();
        CanFrameRecord &r = m_data.canFrames[f->index()];
        // The set holds fixed values, not combo positions: the second item is stored as 4 for
        // idType and as 2 for messageType, the first as 0 in both.
        r.idType = f->idTypeCombo()->currentIndex() != 0 ? 4 : 0;
        r.messageType = f->messageTypeCombo()->currentIndex() != 0 ? 2 : 0;
    }
    m_data.ttlDataFormat = quint8(m_format->currentIndex());
    m_data.ttlCheckMode = quint8(m_checkMode->currentIndex());
    for (int i = 0; i < m_slotPhase.size(); ++i) {
        m_data.ttlSlotPhase[i] = m_slotPhase[i]->index() ? 1 : 0;
        // The index is -1 when the slot shows no choice; casting that to quint8 would store 255.
        if (m_slotChannel[i]->currentIndex() >= 0)
            m_data.ttlSlotChannel[i] = quint8(m_slotChannel[i]->currentIndex());
    }
    m_data.canBaudText = m_baud->currentText();
}

void CustomConfig::storeShown(ParameterSet &set)
{
    // When the target is the page's own set there is nothing to copy, and restoring the saved
    // values at the end would throw away what was just stored.
    if (&set == &m_data) {
        storeWidgets();
        return;
    }
    // The edit handlers confirm typed text into the page's own set (the frame
    // editors too); the set gets its values back once the shown ones are copied.
    const ParameterSet kept = m_data;
    storeWidgets();
    // Just the accessory fields are copied, and the rest of the target stays as it was. A new
    // field edited on this page has to be added to this list, or it will not reach the target.
    set.TernGOutputMode = m_data.TernGOutputMode;
    set.CANEnable = m_data.CANEnable;
    set.TTLEnable = m_data.TTLEnable;
    set.CANFrequency = m_data.CANFrequency;
    set.CANFrameCnt = m_data.CANFrameCnt;
    set.canBaudText = m_data.canBaudText;
    set.canFrames = m_data.canFrames;
    set.ttlFrameHead = m_data.ttlFrameHead;
    set.ttlFrameEnd = m_data.ttlFrameEnd;
    set.ttlFrequency = m_data.ttlFrequency;
    set.ttlDataFormat = m_data.ttlDataFormat;
    set.ttlRangeMin = m_data.ttlRangeMin;
    set.ttlRangeMax = m_data.ttlRangeMax;
    std::copy(std::begin(m_data.ttlSlotPhase), std::end(m_data.ttlSlotPhase), set.ttlSlotPhase);
    std::copy(std::begin(m_data.ttlSlotChannel), std::end(m_data.ttlSlotChannel),
              set.ttlSlotChannel);
    set.ttlCheckMode = m_data.ttlCheckMode;
    // Must come last, since the copies above read the confirmed values from m_data. The controls
    // go on showing those values although the set is back at its former ones.
    m_data = kept;
}

// --- Layout -----------------------------------------------------------------------

void CustomConfig::place(QWidget *w, int x, int y, int width, int height)
{
    // y is a position in the content, so the scroll offset is taken off: 300 with an offset of 120
    // puts the control at 180 in the page.
    w->setGeometry(x, y - scrollOffset(), width, height);
    w->show();
}

// Walks down the page with y as the cursor and returns the content height including a margin of
// 10. Labels and lines are drawn in content coordinates, whereas place subtracts the scroll
// offset, so the painter has to arrive already shifted by that offset for both to line up.
int CustomConfig::layoutContent(QPainter &p)
{
    const int W = width();
    const QFont f = font();
    const QFontMetrics fm(f);
    p.setFont(f);
    p.setRenderHint(QPainter::Antialiasing);
    // Open sections need nothing here, since place shows their controls again below.
    for (int s = 0; s < 3; ++s)
        if (!isSectionOpen(s))
            for (QWidget *w : m_sectionWidgets[s])
                w->hide();
    auto label = [&](const QRect &r, const QString &t,
                     int align = Qt::AlignLeft | Qt::AlignVCenter) {
        p.setPen(Palette::Outline);
        p.drawText(r, align, t);
    };
    // Leaves the thin pen set, which the inner lines of the table then use.
    auto table = [&](const QRect &r) {
        p.setPen(QPen(Palette::Outline, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 3, 3);
        p.setPen(QPen(Palette::Outline, 1));
    };

    int y = 10;
    // 1. Output mode.
    placeHeader(0, y);
    // Closed, this section takes 50 in all, so the next header lands at 60. Open, it takes 160 and
    // the header lands at 170.
    y += 40;
    if (isSectionOpen(0)) {
        const QString t = tr("输出模式 : ");
        // The extra quarter leaves a gap before the boxes: a text 80 wide gives 100, and the boxes
        // start at 130, 270 and 410.
        const int lw = int(1.25 * fm.horizontalAdvance(t));
        label(QRect(30, y, lw, 40), t);
        for (int i = 0; i < 3; ++i)
            place(m_modeBoxes[i], 30 + lw + 140 * i, y + 5, 140, 30);
        y += 40;
        QFont note = f;
        note.setBold(true);
        // pointSize is -1 for a font sized in pixels, so the check also keeps such a font from
        // getting an invalid size.
        if (note.pointSize() > 3) note.setPointSize(note.pointSize() - 3);
        p.setFont(note);
        p.setPen(Palette::Accent);
        p.drawText(QRect(30, y, W - 20, 60), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter,
                   tr("注意：选择SBUS输出则无法与TernM配合使用，CAN与自定义串口失能"));
        // The small bold font was for the note alone; later labels are measured with fm and must
        // be drawn in the same font.
        p.setFont(f);
        y += 80;
    } else {
        y += 10;
    }

    // 2. CAN settings and the frames.
    placeHeader(1, y);
    const bool canOpen = isSectionOpen(1);
    if (canOpen) {
        y += 40;
        label(QRect(30, y, 160, 40), tr("波特率 : "));
        place(m_baud, 190, y + 5, 150, 30);
        label(QRect(350, y, 160, 40), tr("发送频率 :"));
        place(m_canFre, 510, y + 5, 150, 30);
        place(m_canOutput, 690, y + 5, 140, 30);
        y += 40;
        place(m_addFrame, 30, y + 5, 30, 30);
        place(m_flushFrame, 70, y + 5, 30, 30);
        y += 40;
    }
    // The frame rows are not in m_sectionWidgets, so they are hidden here when the section is
    // closed.
    for (CanProtocolItem *row : m_rows) {
        if (canOpen) {
            place(row, 30, y, W - 40, 80);
            y += 80;
        } else {
            row->hide();
        }
    }
    // Added in both cases. Closed, it covers the header and a gap of 10; open with two frames the
    // section takes 120 + 160 + 50 = 330.
    y += 50;

    // 3. Custom serial port.
    placeHeader(2, y);
    y += 40;
    if (isSectionOpen(2)) {
        place(m_ttlOutput, 30, y + 5, 140, 30);
        y += 40;
        const QString range = tr("通道数据范围 : ");
        const int rw = fm.horizontalAdvance(range) + 10;
        label(QRect(30, y, rw, 40), range);
        place(m_ttlMin, 30 + rw, y + 5, 80, 30);
        const int tw = fm.horizontalAdvance(QStringLiteral(" ~ ")) + 10;
        label(QRect(30 + rw + 80, y, tw, 40), QStringLiteral(" ~ "), Qt::AlignCenter);
        place(m_ttlMax, 30 + rw + 80 + tw, y + 5, 80, 30);
        y += 50;

        // Five columns of 160 and two lines of 40, headings above and fields below. The loop draws
        // the four inner separators at x 190, 350, 510 and 670.
        table(QRect(30, y, 800, 80));
        p.drawLine(30, y + 40, 830, y + 40);
        for (int k = 1; k < 5; ++k)
            p.drawLine(30 + 160 * k, y, 30 + 160 * k, y + 80);
        const QString heads[5] = {tr("帧头"), tr("帧尾"), tr("频率"), tr("数据格式"),
                                  tr("校验模式")};
        for (int k = 0; k < 5; ++k)
            label(QRect(30 + 160 * k, y, 160, 40), heads[k], Qt::AlignCenter);
        const int fy = y + 40;
        // The prefix is painted beside the field, whose validator accepts hex digits only.
        label(QRect(30, fy, 40, 40), QStringLiteral("0x"), Qt::AlignRight | Qt::AlignVCenter);
        place(m_ttlHead, 75, fy + 5, 100, 30);
        label(QRect(190, fy, 40, 40), QStringLiteral("0x"), Qt::AlignRight | Qt::AlignVCenter);
        place(m_ttlEnd, 235, fy + 5, 100, 30);
        place(m_ttlFre, 360, fy + 5, 140, 30);
        place(m_format, 520, fy + 5, 140, 30);
        place(m_checkMode, 680, fy + 5, 140, 30);
        y += 90;

        // Five slots per row: name, phase, channel.
        const int n = m_slotPhase.size();
        // Rounds up: six slots need two rows, and no slots need none.
        const int rows = (n + 4) / 5;
        for (int i = 0; i < n; ++i) {
            // Slot 7, for example, falls in column 2 of the second row, at x 350 and 120 below the
            // first row.
            const int x = 30 + 160 * (i % 5);
            const int sy = y + 120 * (i / 5);
            label(QRect(x, sy, 160, 40), m_data.accessoryChannelNames.value(i), Qt::AlignCenter);
            place(m_slotPhase[i], x + 20, sy + 45, 120, 30);
            place(m_slotChannel[i], x + 10, sy + 85, 140, 30);
        }
        y += 120 * rows;
    }
    return y + 10;
}
