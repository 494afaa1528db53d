// SPDX-License-Identifier: GPL-3.0-or-later
#include "comprehensiveconfig.h"

#include "data/channelrange.h"
#include "data/comprehensivecodec.h"
#include "data/parameterfile.h"
#include "data/parameterset.h"
#include "views/channeldecoder.h"
#include "widgets/mcalculator.h" // mspinbox.h needs the complete type
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "widgets/sbuschannel.h"
#include "widgets/staticlayer.h"

#include <QComboBox>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>

// Builds the page's controls once, fills them from the shared ParameterSet or from device replies,
// and reads them back into a set. build() runs from the constructor; showParameters() reloads the
// controls from m_data, slot_information() applies one reply, and storeShown() copies what is
// shown into the set it is given. Clicks on a throttle gear or an SBUS version are written to
// m_data at once, while other edits wait in the controls for storeShown(). A new row in the
// throttle or SBUS control combo resets the controls that depend on it, so loading code selects
// the row first and fills in the rest afterwards.
Q_LOGGING_CATEGORY(lcComprehensive, "selvane.pages.comprehensive")

namespace Codec = ComprehensiveCodec;

namespace {
// A combo that was asked for an entry its list does not have shows none and
// keeps the asked index, so that a write sends it back unchanged.
const char *const unlistedIndex = "unlistedIndex";

// The view is a child of the combo and the combo a child of parent, so Qt deletes them together
// and the caller frees nothing. A non-empty list starts at row 0, because Qt selects the first
// item added to an empty combo.
QComboBox *listCombo(QWidget *parent, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setView(new QListView(combo));
    combo->addItems(items);
    return combo;
}

// With 5 items, index 9 shows no row and is kept in the property, from which shownIndex() returns
// 9. The property is set before the row, because setCurrentIndex() emits currentIndexChanged at
// once and a handler then finds the property up to date.
void selectIndex(QComboBox *combo, int index)
{
    if (index >= 0 && index < combo->count()) {
        // An invalid QVariant removes a dynamic property, so an older unlisted index does not
        // linger.
        combo->setProperty(unlistedIndex, QVariant());
        combo->setCurrentIndex(index);
    } else {
        combo->setProperty(unlistedIndex, index);
        combo->setCurrentIndex(-1);
    }
}

int shownIndex(const QComboBox *combo)
{
    // A listed row wins over the property: when the user picks row 2 after an unlisted 9, the 9 is
    // still stored but 2 is returned.
    if (combo->currentIndex() >= 0) return combo->currentIndex();
    const QVariant asked = combo->property(unlistedIndex);
    return asked.isValid() ? asked.toInt() : 0;
}

// The limits go in before the value, which the box clamps to its range. Mouse tracking delivers
// move events while no button is held.
MSpinBox *spinBox(QWidget *parent, double min, double max, int decimals)
{
    auto *box = new MSpinBox(parent);
    box->setDecimal(decimals);
    box->setMinValue(min);
    box->setMaxValue(max);
    box->setCurrentValue(0);
    box->setMouseTracking(true);
    return box;
}

// The object name is the key by which the checkedChange slots find the box that changed. Output
// and flag boxes, whose changes are not connected to a slot here, get an empty one.
MCheckBox *checkBox(QWidget *parent, const QString &text, const QString &name, bool radio)
{
    auto *box = new MCheckBox(parent);
    box->setText(text);
    box->setObjectName(name);
    box->setRadio(radio);
    return box;
}

// Decimals are cut off before clamping, so both Max + 0.9 and Max + 50 give Max. The value must
// fit an int, since the conversion is undefined otherwise.
int clampedHold(double value)
{
    return qBound(ChannelRange::Min, int(value), ChannelRange::Max);
}

} // namespace

ComprehensiveConfig::ComprehensiveConfig(ParameterSet &data, QWidget *parent)
    : ScrollPage(data, PageId::Comprehensive, parent)
{
    // The base class is constructed first, so m_data and addSection() are ready for build().
    build();
}

// Asked by both layoutOutput() and setSectionVisible(), so the painted row and its switch appear
// and vanish together. m_data is read afresh on each call, and a changed modelIndex takes effect
// with the next layout.
bool ComprehensiveConfig::hasExternalInput() const
{
    return m_data.modelIndex == 4 || m_data.modelIndex == 5;
}

// Order matters here: selecting a row can run a connected handler at once, so the controls a
// handler touches must exist before anything can fire it.
void ComprehensiveConfig::build()
{
    // The row number is the section number, so this table, toggles below and the Section enum must
    // keep the same order. QT_TR_NOOP only marks a text for translation; the lookup is the tr()
    // call in the loop, with the leading spaces as part of the key.
    const char *const headers[6][2] = {
        {"hidSetting", QT_TR_NOOP("  HID设置")},
        {"throttleHolding", QT_TR_NOOP("  油门保持")},
        {"buzzerSetting", QT_TR_NOOP("  蜂鸣器设置")},
        {"baudSetting", QT_TR_NOOP("  波特率设置")},
        {"outputSetting", QT_TR_NOOP("  SBUS设置")},
        {"aboutDevices", QT_TR_NOOP("  关于设备")},
    };
    void (ComprehensiveConfig::*const toggles[6])() = {
        &ComprehensiveConfig::on_dropDownButton_0_clicked,
        &ComprehensiveConfig::on_dropDownButton_1_clicked,
        &ComprehensiveConfig::on_dropDownButton_2_clicked,
        &ComprehensiveConfig::on_dropDownButton_3_clicked,
        &ComprehensiveConfig::on_dropDownButton_4_clicked,
        &ComprehensiveConfig::on_dropDownButton_5_clicked,
    };
    for (int i = 0; i < 6; ++i) {
        QPushButton *header = addSection(QLatin1String(headers[i][0]), tr(headers[i][1]));
        connect(header, &QPushButton::clicked, this, toggles[i]);
    }

    // HID
    for (int i = 0; i < 8; ++i) {
        m_hidCombos[i] = listCombo(this, m_data.hidMapNames);
        selectIndex(m_hidCombos[i], m_data.hidMap[i]);
    }
    // Stays at its first row until showParameters() or a HidOutputState reply selects another;
    // hidOutput is not read here.
    m_hidMode = listCombo(this, {tr("无"), tr("HID游戏手柄"), tr("HID通讯模式")});
    // Measured from its entries in its own font and look, so that the layout can fit it.
    m_hidMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // Throttle hold
    m_throttle = listCombo(this, m_data.holdSwitchNames);
    m_throttle->setObjectName(QStringLiteral("throttle"));
    for (int g = 0; g < 3; ++g) {
        // The gear number is both the text and the end of the object name. When one box changes,
        // slot_throttleCheckedChange() unticks the other two.
        m_throttleGears[g] =
            checkBox(this, QString::number(g), QStringLiteral("throttleGear_%1").arg(g), true);
        connect(m_throttleGears[g], &MCheckBox::checkedChange, this,
                &ComprehensiveConfig::slot_throttleCheckedChange);
    }
    m_holdValue = spinBox(this, ChannelRange::Min, ChannelRange::Max, 0);
    m_recoverySpeed = spinBox(this, 0, 30, 1);
    m_holdSpeed = spinBox(this, 0, 30, 1);
    m_throttleBar = new SbusChannel(this);
    m_throttleBar->setIndex(0);
    m_throttleBar->setThrottleEnable(true);
    m_throttleBar->setVal(0);
    // Opaque over what the page paints beneath it: the stream repaints the bar alone,
    // not the page and the hub under it as well.
    m_throttleBar->setBackdrop(new AncestorsLook(m_throttleBar));
    connect(m_holdValue, &MSpinBox::currentValueChanged, this,
            &ComprehensiveConfig::slot_throttleHoldValueChanged);
    connect(m_throttle, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ComprehensiveConfig::on_throttle_currentIndexChanged);
    // Row 0 means no switch, so a switch sits one row further down than its number: stored 2
    // selects row 3, stored 255 (NoSwitch) selects row 0.
    const int throttle = m_data.throttleIndex == Codec::NoSwitch ? 0 : m_data.throttleIndex + 1;
    selectIndex(m_throttle, throttle);
    on_throttle_currentIndexChanged(m_throttle->currentIndex()); // also when it stayed at 0

    // Buzzer and baud rate
    m_idleAlarm = spinBox(this, 0, 120, 0);
    m_lowVoltage = spinBox(this, 4.2, 16.8, 2);
    // The model's limits replace the default 4.2 to 16.8 V only if they form a real interval; 0
    // and 0, or swapped limits, leave the defaults.
    if (m_data.minVolt < m_data.maxVolt) {
        m_lowVoltage->setMinValue(m_data.minVolt);
        m_lowVoltage->setMaxValue(m_data.maxVolt);
    } else {
        qCDebug(lcComprehensive) << "no low-voltage range in the model file:" << m_data.minVolt
                                 << m_data.maxVolt;
    }
    // Shown in range from the start: the box clamps what it is given.
    m_idleAlarm->setCurrentValue(m_data.freeWarning);
    m_lowVoltage->setCurrentValue(m_data.lowVoltage);
    QStringList bauds;
    for (quint32 rate : Codec::baudRates())
        bauds << QString::number(rate);
    m_baud = listCombo(this, bauds);
    // indexOf() gives -1 for a rate that is not listed, and qMax() turns that into the first row.
    // showParameters() differs: it keeps the row already shown.
    m_baud->setCurrentIndex(qMax(0, Codec::baudRates().indexOf(quint32(m_data.baud))));
    m_search = new QPushButton(this);
    m_search->setObjectName(QStringLiteral("searchDevices"));

    // SBUS output
    for (int k = 0; k < 2; ++k) {
        m_outputs[k] = checkBox(this, k == 0 ? tr("输出SBUS1") : tr("输出SBUS2"), QString(), false);
        m_outputs[k]->setCheckEnable(true);
        m_outputs[k]->setChecked(m_data.sbusOutput[k] != 0);
        m_priorities[k] = spinBox(this, 0, 15, 0);
        for (int v = 0; v < 2; ++v) {
            MCheckBox *box =
                checkBox(this, v == 0 ? QStringLiteral("V1.0") : QStringLiteral("V2.0"),
                         QStringLiteral("sbus%1Version_%2").arg(k + 1).arg(v + 1), true);
            box->setCheckEnable(true);
            box->setChecked(v == 0);
            m_versions[k][v] = box;
        }
    }
    // Connected after the ticks above, so that presetting V1.0 cannot reach versionClicked() and
    // overwrite the version bits in m_data.
    connect(m_versions[0][0], &MCheckBox::checkedChange, this,
            &ComprehensiveConfig::slot_sbus1VersionCheckedChange);
    connect(m_versions[0][1], &MCheckBox::checkedChange, this,
            &ComprehensiveConfig::slot_sbus1VersionCheckedChange);
    connect(m_versions[1][0], &MCheckBox::checkedChange, this,
            &ComprehensiveConfig::slot_sbus2VersionCheckedChange);
    connect(m_versions[1][1], &MCheckBox::checkedChange, this,
            &ComprehensiveConfig::slot_sbus2VersionCheckedChange);
    m_externalInput = new PhaseSwitch(this);
    m_externalInput->setPositive(QStringLiteral("ON"));
    m_externalInput->setNegative(QStringLiteral("OFF"));
    // Index 1 is also where a reply of 0 puts the switch in slot_information().
    m_externalInput->setIndex(1);

    m_control = new QComboBox(this);
    m_control->setObjectName(QStringLiteral("sbusControl"));
    m_control->setView(new QListView(m_control));
    for (int g = 0; g < 3; ++g) {
        m_controlGears[g] =
            checkBox(this, QString::number(g), QStringLiteral("sbusControlGear_%1").arg(g), true);
        connect(m_controlGears[g], &MCheckBox::checkedChange, this,
                &ComprehensiveConfig::slot_sbusControlCheckedChange);
    }
    const QString flags[4] = {tr("SBUS1 输出"), tr("SBUS2 输出"), tr("外部SBUS1 输入"),
                              tr("外部SBUS2 输入")};
    for (int f = 0; f < 4; ++f)
        m_controlFlags[f] = checkBox(this, flags[f], QString(), false);
    connect(m_control, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ComprehensiveConfig::on_sbusControl_currentIndexChanged);
    // Filled only now: the first item added makes the combo select row 0 and emit
    // currentIndexChanged, and refreshControl() then walks the gear and flag boxes, which must
    // exist by that time.
    m_control->addItems(m_data.sbusControlNames);
    // Still needed for an empty name list, where no change of row has run it.
    refreshControl(0);

    // All sections start collapsed.
    for (int s = 0; s < 6; ++s)
        setSectionVisible(s, false);
    nameControls();
}

// --- Showing the set --------------------------------------------------------------

void ComprehensiveConfig::showParameters()
{
    for (int i = 0; i < 8; ++i)
        selectIndex(m_hidCombos[i], m_data.hidMap[i]);
    selectIndex(m_hidMode, m_data.hidOutput);

    const bool none = m_data.throttleIndex == Codec::NoSwitch;
    selectIndex(m_throttle, none ? 0 : m_data.throttleIndex + 1);
    // Called directly as well, because selecting the row already shown emits nothing. It must come
    // before the gear and values below, since it ticks gear 0 and sets the three values to 0.
    on_throttle_currentIndexChanged(m_throttle->currentIndex());
    if (!none) {
        const int gear = m_data.throttleGear;
        // A gear outside 0 to 2 leaves gear 0 ticked, as the reset above set it.
        if (gear >= 0 && gear <= 2)
            for (int g = 0; g < 3; ++g)
                m_throttleGears[g]->setChecked(g == gear);
        m_holdValue->setCurrentValue(m_data.throttleData[0]);
        m_recoverySpeed->setCurrentValue(m_data.throttleData[1]);
        m_holdSpeed->setCurrentValue(m_data.throttleData[2]);
    }

    // Alarm values from a file enter clamped to the boxes' ranges, so that a
    // write-all never sends a threshold the model does not allow.
    m_idleAlarm->setCurrentValue(m_data.freeWarning);
    m_lowVoltage->setCurrentValue(m_data.lowVoltage);
    m_data.freeWarning = int(m_idleAlarm->currentValue());
    m_data.lowVoltage = m_lowVoltage->currentValue();
    // An unlisted rate gives -1 and the combo keeps its row, which is then what storeShown()
    // reads.
    const int baud = Codec::baudRates().indexOf(quint32(m_data.baud));
    if (baud >= 0) m_baud->setCurrentIndex(baud);

    for (int k = 0; k < 2; ++k)
        m_outputs[k]->setChecked(m_data.sbusOutput[k] != 0);
    // One byte holds both priorities, SBUS1 in the low four bits and SBUS2 in the high four: 0x52
    // shows 2 and 5.
    m_priorities[0]->setCurrentValue(m_data.sbusPriority & 0x0F);
    m_priorities[1]->setCurrentValue(m_data.sbusPriority >> 4);
    // A local copy, so that a version slot writing m_data.sbusVersion while the boxes are being
    // set cannot change the bits still to be tested.
    const quint8 v = m_data.sbusVersion;
    // SBUS1 uses the bits 0x10 (V1.0) and 0x20 (V2.0), SBUS2 the same pair shifted by two, 0x40
    // and 0x80. So 0x90 ticks V1.0 for SBUS1 and V2.0 for SBUS2. With neither bit of a pair set,
    // its boxes stay as they are; with both set V2.0 wins, being tested last.
    for (int k = 0; k < 2; ++k) {
        if (v & (0x10 << (2 * k))) {
            m_versions[k][0]->setChecked(true);
            m_versions[k][1]->setChecked(false);
        }
        if (v & (0x20 << (2 * k))) {
            m_versions[k][0]->setChecked(false);
            m_versions[k][1]->setChecked(true);
        }
    }
    m_externalInput->setIndex(m_data.externalInput == 0 ? 0 : 1);
    const int control = m_data.sbusControlSwitch;
    selectIndex(m_control, control == Codec::NoSwitch ? 0 : control + 1);
    // Run explicitly, since the flags in m_data may have changed although the combo's row did not.
    refreshControl(0);
    update();
}

// --- Throttle hold -------------------------------------------------------------------

void ComprehensiveConfig::setThrottleEditable(bool on)
{
    // Both directions reset the controls: on leaves gear 0 ticked, off leaves no gear ticked, and
    // the three values are set to 0 either way. Stored values must therefore be shown after this
    // call.
    for (int g = 0; g < 3; ++g) {
        m_throttleGears[g]->setCheckEnable(on);
        m_throttleGears[g]->setChecked(on && g == 0);
    }
    for (MSpinBox *box : {m_holdValue, m_recoverySpeed, m_holdSpeed}) {
        box->setCurrentValue(0);
        box->setButtonState(on);
    }
}

void ComprehensiveConfig::on_throttle_currentIndexChanged(int index)
{
    // Row -1, shown for a switch the list does not name, still counts as a switch and keeps the
    // controls open.
    setThrottleEditable(index != 0);
}

// A name that fits none of the three boxes is ignored. The gear reaches m_data before the other
// boxes are unticked.
void ComprehensiveConfig::slot_throttleCheckedChange(QString name)
{
    int gear = -1;
    for (int g = 0; g < 3; ++g)
        if (m_throttleGears[g]->objectName() == name) gear = g;
    if (gear < 0) return;
    m_data.throttleGear = gear;
    for (int g = 0; g < 3; ++g)
        if (g != gear) m_throttleGears[g]->setChecked(false);
}

// The marker is limited to ChannelRange, just as when a ThrottleHold reply sets it.
void ComprehensiveConfig::slot_throttleHoldValueChanged()
{
    m_throttleBar->setHold(clampedHold(m_holdValue->currentValue()));
}

// Serves the throttle gears and the SBUS control gears alike. The parameter refers to an array of
// exactly three, so an array of another size does not compile.
int ComprehensiveConfig::tickedGear(MCheckBox *const (&boxes)[3])
{
    return boxes[0]->checked() ? 0 : boxes[1]->checked() ? 1 : 2;
}

// --- SBUS output and control switch ------------------------------------------------------

int ComprehensiveConfig::controlSwitch() const
{
    const int index = m_control->currentIndex();
    if (index < 0) return m_data.sbusControlSwitch;
    // Undoes the + 1 applied when a switch is selected: row 3 is switch 2.
    return index == 0 ? Codec::NoSwitch : index - 1;
}

// The gear must be 0 to 2, as it indexes m_data.sbusControl. Flags belong to the stored switch:
// with switch 2 stored, row 3 shows that gear's flags, while row 4 (switch 3) starts with four
// empty boxes. The boxes are set anew on each call, so flag edits that storeShown() has not yet
// put into m_data are gone after a change of gear or switch.
void ComprehensiveConfig::refreshControl(int gear)
{
    // An unlisted switch (row -1) is not row 0: its boxes stay open, and as controlSwitch() then
    // returns the stored switch, its flags are shown.
    const bool none = m_control->currentIndex() == 0;
    for (int g = 0; g < 3; ++g) {
        m_controlGears[g]->setCheckEnable(!none);
        m_controlGears[g]->setChecked(!none && g == gear);
    }
    const bool stored = !none && controlSwitch() == m_data.sbusControlSwitch;
    for (int f = 0; f < 4; ++f) {
        m_controlFlags[f]->setCheckEnable(!none);
        m_controlFlags[f]->setChecked(stored && m_data.sbusControl[gear][f] != 0);
    }
}

void ComprehensiveConfig::on_sbusControl_currentIndexChanged(int index)
{
    // selectIndex() causes -1 for an unlisted switch, and the methods that call it for this combo
    // run refreshControl(0) themselves.
    if (index != -1) refreshControl(0);
}

// The boxes exclude one another through refreshControl(), which ticks the named gear, unticks the
// other two and loads the flags. An unknown name falls back to gear 0.
void ComprehensiveConfig::slot_sbusControlCheckedChange(QString name)
{
    int gear = 0;
    for (int g = 0; g < 3; ++g)
        if (m_controlGears[g]->objectName() == name) gear = g;
    refreshControl(gear);
}

// Sets one version bit of the output (0 or 1) and clears its partner, leaving the other output's
// pair alone. With sbusVersion 0x50, a click on V2.0 of output 1 gives (0x50 | 0x80) & ~0x40 =
// 0x90. A name that fits neither box changes nothing.
void ComprehensiveConfig::versionClicked(int output, const QString &name)
{
    const quint8 v1 = quint8(0x10 << (2 * output));
    const quint8 v2 = quint8(0x20 << (2 * output));
    if (name == m_versions[output][0]->objectName()) {
        m_data.sbusVersion = quint8((m_data.sbusVersion | v1) & ~v2);
        m_versions[output][1]->setChecked(false);
    } else if (name == m_versions[output][1]->objectName()) {
        m_data.sbusVersion = quint8((m_data.sbusVersion | v2) & ~v1);
        m_versions[output][0]->setChecked(false);
    }
}

void ComprehensiveConfig::slot_sbus1VersionCheckedChange(QString name)
{
    versionClicked(0, name);
}

void ComprehensiveConfig::slot_sbus2VersionCheckedChange(QString name)
{
    versionClicked(1, name);
}

// --- Replies ------------------------------------------------------------------------------

void ComprehensiveConfig::slot_information(CodeID code, QByteArray data)
{
    // Returns void, so that a case can log and leave in one statement, which also skips the
    // update() at the end.
    const auto dropped = [&] {
        qCDebug(lcComprehensive) << "reply" << int(code) << "of" << data.size()
                                 << "bytes dropped:" << data.toHex(' ');
    };
    // A char may be signed; through quint8 the byte 0xFF reads as 255, not -1. The index must lie
    // inside data, hence the checks made before each use.
    const auto u = [&data](int i) { return int(quint8(data.at(i))); };
    // Cases that break repaint the page through the update() below. Those that return have either
    // changed nothing or leave repainting to the part that changed.
    switch (code) {
    case HidMapping:
        if (data.size() != 8) return dropped();
        for (int i = 0; i < 8; ++i)
            selectIndex(m_hidCombos[i], u(i));
        break;
    case HidOutputState:
        if (data.size() != 1) return dropped();
        selectIndex(m_hidMode, u(0));
        break;
    case ThrottleHold: {
        const auto t = Codec::decodeThrottle(data);
        if (!t) return dropped();
        if (t->switchByte == Codec::NoSwitch) {
            m_data.throttleIndex = Codec::NoSwitch;
            selectIndex(m_throttle, 0);
            // Called directly because row 0 may already have been selected, which emits no signal.
            setThrottleEditable(false);
            m_throttleBar->setVal(0);
            m_throttleBar->setHold(0);
            break;
        }
        m_data.throttleIndex = t->switchByte;
        // A change of row runs on_throttle_currentIndexChanged(), which resets gear and values, so
        // the reply's own are set after it. The controls are then opened one by one, because
        // setThrottleEditable() would reset them again.
        selectIndex(m_throttle, t->switchByte + 1);
        for (MCheckBox *box : m_throttleGears)
            box->setCheckEnable(true);
        for (MSpinBox *box : {m_holdValue, m_recoverySpeed, m_holdSpeed})
            box->setButtonState(true);
        m_data.throttleGear = t->gear;
        // A gear above 2 is kept in m_data but leaves the ticks alone.
        if (t->gear <= 2)
            for (int g = 0; g < 3; ++g)
                m_throttleGears[g]->setChecked(g == t->gear);
        m_holdValue->setCurrentValue(t->value);
        // The box clamps to its range; the marker gets the same bounds.
        m_throttleBar->setHold(clampedHold(t->value));
        m_recoverySpeed->setCurrentValue(t->recovery);
        m_holdSpeed->setCurrentValue(t->hold);
        break;
    }
    case ChannelData: {
        // The pages' stream carries the 32 SBUS values only; SBUS1 channel 3 is the throttle.
        const auto frame = ChannelDecoder::decode(HeaderLayout(), data);
        if (!frame) return;
        m_throttleBar->setVal(frame->sbus1[2]);
        return;
    }
    case IdleAlarm:
        if (data.size() != 1) return dropped();
        // A reply above 120 shows as 120, the box's upper limit.
        m_idleAlarm->setCurrentValue(u(0));
        break;
    case LowVoltageAlarm: {
        const auto volts = Codec::decodeVoltage(data);
        if (!volts) return dropped();
        m_lowVoltage->setCurrentValue(*volts);
        break;
    }
    case BaudRate: {
        const auto baud = Codec::decodeBaud(data);
        if (!baud) return dropped();
        const int index = Codec::baudRates().indexOf(*baud);
        if (index < 0) {
            qCDebug(lcComprehensive) << "baud rate" << *baud << "is not in the list";
            return;
        }
        m_baud->setCurrentIndex(index);
        break;
    }
    case BatteryLevel: {
        const QString battery = Codec::batteryText(data);
        // A null text, as opposed to an empty one, marks a report that could not be decoded.
        if (battery.isNull()) return dropped();
        // Twice a second: only the two texts are painted again, not the page.
        showText(m_batteryText, battery, m_batteryTextArea);
        // The signal strength comes with six-byte reports; a report of another size leaves the
        // last signal text standing.
        if (data.size() == 6) showText(m_signalText, Codec::signalText(data), m_signalTextArea);
        return;
    }
    case DeviceInfo:
        showDeviceInfo(data);
        break;
    case SbusOutputState: {
        bool one = false, two = false;
        // The size test must stand first: || stops there for an empty reply, before u(0) reads a
        // byte that does not exist.
        if (data.size() != 1 || !Codec::decodeOutputCode(quint8(u(0)), one, two)) return dropped();
        m_outputs[0]->setChecked(one);
        m_outputs[1]->setChecked(two);
        break;
    }
    case ExternalSbusInput:
        if (data.size() != 1) return dropped();
        // The reply counts the other way round from m_data.externalInput: here 0 selects index 1
        // and other values index 0, while showParameters() maps 0 to 0.
        m_externalInput->setIndex(u(0) == 0 ? 1 : 0);
        break;
    case SbusPriority:
        if (data.size() != 1) return dropped();
        m_data.sbusPriority = quint8(u(0));
        m_priorities[0]->setCurrentValue(u(0) & 0x0F);
        m_priorities[1]->setCurrentValue(u(0) >> 4);
        break;
    case SbusVersion: {
        if (data.size() != 1) return dropped();
        const int b = u(0);
        // The version bits fill the high four bits; the rest of the byte is not kept. A reply of
        // 0x63 stores 0x60 and ticks V2.0 for SBUS1 and V1.0 for SBUS2.
        m_data.sbusVersion = quint8(b & 0xF0);
        for (int k = 0; k < 2; ++k) {
            if (b & (0x10 << (2 * k))) {
                m_versions[k][0]->setChecked(true);
                m_versions[k][1]->setChecked(false);
            }
            if (b & (0x20 << (2 * k))) {
                m_versions[k][0]->setChecked(false);
                m_versions[k][1]->setChecked(true);
            }
        }
        break;
    }
    case SbusControl:
        // Decoding must come first, because refreshControl() takes the switch and its flags from
        // m_data.
        if (!Codec::decodeControl(data, m_data)) return dropped();
        selectIndex(m_control, u(0) == Codec::NoSwitch ? 0 : u(0) + 1);
        refreshControl(0);
        break;
    default:
        return;
    }
    update();
}

void ComprehensiveConfig::showText(QString &shown, const QString &text, const QRect &area)
{
    // Reports often repeat the same text, and an equal one costs no repaint. While the section is
    // closed the area is empty: the new text is kept and painted when the section is next laid
    // out.
    if (text == shown) return;
    shown = text;
    if (!area.isEmpty()) update(area.translated(0, -scrollOffset()));
}

void ComprehensiveConfig::showDeviceInfo(const QByteArray &data)
{
    const auto info = Codec::decodeDeviceInfo(data);
    if (!info) {
        qCDebug(lcComprehensive) << "device information without CR LF dropped:" << data.toHex(' ');
        return;
    }
    // A device is recognised by its boot text alone, so a second reply with the same one is
    // ignored even if its app text differs. Both lists grow together, because layoutAbout() reads
    // them with a common row index.
    if (m_bootTexts.contains(info->boot)) return;
    m_bootTexts << info->boot;
    m_appTexts << info->app;
}

// --- Write lists and file -------------------------------------------------------------------

void ComprehensiveConfig::storeShown(ParameterSet &d)
{
    for (int i = 0; i < 8; ++i)
        d.hidMap[i] = shownIndex(m_hidCombos[i]);
    d.hidOutput = shownIndex(m_hidMode);

    // Row -1 leaves the set's own switch in place. Otherwise row 3 gives 2, and row 0 gives 255
    // whatever its text, since (0 - 1) & 0xFF is 255 too.
    if (m_throttle->currentIndex() >= 0)
        d.throttleIndex = m_throttle->currentText() == QLatin1String("NONE")
                              ? Codec::NoSwitch
                              : (m_throttle->currentIndex() - 1) & 0xFF;
    // With no switch selected no box is ticked, and tickedGear() then returns 2.
    d.throttleGear = tickedGear(m_throttleGears);
    d.throttleData[0] = m_holdValue->currentValue();
    d.throttleData[1] = m_recoverySpeed->currentValue();
    d.throttleData[2] = m_holdSpeed->currentValue();

    d.freeWarning = int(m_idleAlarm->currentValue());
    d.lowVoltage = m_lowVoltage->currentValue();
    d.baud = m_baud->currentText().toInt();

    d.externalInput = m_externalInput->index();
    for (int k = 0; k < 2; ++k)
        d.sbusOutput[k] = m_outputs[k]->checked() ? 1 : 0;
    d.sbusPriority = Codec::priorityByte(int(m_priorities[0]->currentValue()),
                                         int(m_priorities[1]->currentValue()));
    // Rebuilt from the ticks alone: V2.0 on SBUS1 with V1.0 on SBUS2 gives 0x20 | 0x40 = 0x60.
    quint8 version = 0;
    for (int k = 0; k < 2; ++k) {
        if (m_versions[k][0]->checked()) version |= quint8(0x10 << (2 * k));
        if (m_versions[k][1]->checked()) version |= quint8(0x20 << (2 * k));
    }
    d.sbusVersion = version;
    d.sbusControlSwitch = controlSwitch();
    // Without a control switch no gear is being edited: the boxes are locked
    // and empty, and the stored flags stay as they are.
    if (m_control->currentIndex() != 0) {
        // The flag boxes show one gear at a time, so this gear's four flags are written and the
        // other two gears keep what the set already holds.
        const int gear = tickedGear(m_controlGears);
        for (int f = 0; f < 4; ++f)
            d.sbusControl[gear][f] = m_controlFlags[f]->checked() ? 1 : 0;
    }
}
