// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametercompare.h"

#include "data/accessorycodec.h"
#include "data/buttoncodec.h"
#include "data/comprehensivecodec.h"
#include "data/holdcodec.h"
#include "data/parameterset.h"
#include "data/sbuscodec.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace {

// A page's own label, without the colons and padding it is drawn with.
QString label(const char *context, const char *text)
{
    // The lookup comes first because the colon and the spaces are part of the source text that
    // serves as the translation key. Both the ASCII and the full-width colon are then dropped
    // wherever they stand, and simplified() trims the ends and collapses inner runs: "  HID设置"
    // becomes "HID设置". A %1 in the text survives for the caller to fill.
    QString s = QCoreApplication::translate(context, text);
    s.remove(QLatin1Char(':')).remove(QChar(0xFF1A));
    return s.simplified();
}

// The text is a variable here, so the literals are wrapped in QT_TRANSLATE_NOOP where they are
// passed in; that is what lets lupdate collect them.
QString own(const char *text)
{
    return QCoreApplication::translate("ParameterCompare", text);
}

// Pads to two digits, 7 to "07"; a longer number keeps all its digits.
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// c counts from 0 and the label from 1, so 0 gives CH01 and 15 gives CH16.
QString channelLabel(int c)
{
    return QCoreApplication::translate("SbusHold", "CH%1").arg(two(c + 1));
}

// The cast to quint8 keeps bytes above 0x7F positive where char is signed: 0xFF gives 255. An
// index past the end gives -1, which no byte can equal, instead of reading out of bounds. The
// index must not be negative.
int u8(const QByteArray &b, int i)
{
    return i < b.size() ? int(quint8(b.at(i))) : -1;
}

QString flag(bool set)
{
    return set ? QStringLiteral("1") : QStringLiteral("0");
}

// A selection shown by its name where the list names it. `offset` is the
// list entry of wire value 0 (1 for switch lists, whose entry 0 is NONE).
QString choice(const QStringList &names, int value, int none, int offset = 0)
{
    // The none value is tested before the lookup, so it wins even when the list is long enough to
    // have an entry there. With offset 1, value 2 shows the name of entry 3 followed by "(2)"; the
    // number keeps two entries of the same name apart. A value the list does not reach is shown as
    // a bare number.
    if (value == none) return QStringLiteral("NONE");
    const int entry = value + offset;
    if (entry >= 0 && entry < names.size())
        return QStringLiteral("%1 (%2)").arg(names.at(entry)).arg(value);
    return QString::number(value);
}

// One line in the description of a set. comparePage pairs the two sides by field, an untranslated
// key that has to be unique within its page; label is for display, and value is the text that
// decides whether the sides differ.
struct Entry
{
    PageId page;
    QString field;
    QString label;
    QString value;
};

// Every field of a set, as the handset would read it from the write payloads.
class Describer
{
public:
    // Set and scope are held by reference and have to outlive the object. comparePage meets this
    // by using a temporary within one expression.
    Describer(const ParameterSet &d, const CompareScope &s) : m_d(d), m_s(s) {}

    // Clearing the list first lets one object describe several pages in turn. m_page has to be set
    // before the section method runs, because add() stamps it on each entry.
    QVector<Entry> page(PageId page)
    {
        m_out.clear();
        m_page = page;
        switch (page) {
        case PageId::Sbus1:
        case PageId::Sbus2:
            sbus(page == PageId::Sbus1 ? 0 : 1);
            break;
        case PageId::Hold:
            hold();
            break;
        case PageId::Button:
            buttons();
            break;
        case PageId::Comprehensive:
            comprehensive();
            break;
        case PageId::RadioModule:
            radioModule();
            break;
        case PageId::Accessory:
            accessory();
            break;
        }
        return m_out;
    }

private:
    void add(const QString &field, const QString &text, const QString &value)
    {
        m_out.append({m_page, field, text, value});
    }
    // Numbers become decimal text here because comparePage compares text only; int arguments reach
    // this overload by widening.
    void add(const QString &field, const QString &text, qint64 value)
    {
        add(field, text, QString::number(value));
    }

    void sbus(int k);
    void hold();
    void buttons();
    void comprehensive();
    void radioModule();
    void accessory();
    void frame(int i);

    const ParameterSet &m_d;
    const CompareScope &m_s;
    PageId m_page = PageId::Sbus1;
    QVector<Entry> m_out;
};

// Reads output k back from the encoded payloads, so sets that differ only in something the
// encoding drops compare as equal. In the tuning payload, byte 1 starts the fine tuning, 17 the
// left and 33 the right travel, 49 the failsafe magnitudes and 69 the channel map, one byte per
// channel; 65 and 67 start two bit fields.
void Describer::sbus(int k)
{
    const QByteArray t = SbusCodec::encodeTuning(m_d, k);
    const QByteArray n = SbusCodec::encodeNoneValues(m_d, k);
    const QString id = QStringLiteral("sbus%1.ch").arg(k + 1);
    const QString phase = label("SbusConfig", "舵机相位");
    const QString tuning = label("SbusConfig", "中点微调");
    const QString travel = label("SbusConfig", "舵机行程量");
    const QString safe = label("SbusConfig", "失控保护");
    for (int c = 0; c < 16; ++c) {
        const QString f = id + two(c + 1) + QLatin1Char('.');
        const QString row = channelLabel(c) + QLatin1Char(' ');
        // One bit per channel, lowest bit first, eight channels to a byte: for c = 9 the failsafe
        // sign is bit 1 of byte 66 and the phase is bit 1 of byte 68.
        const bool negative = (u8(t, 65 + c / 8) >> (c % 8)) & 1;
        const bool reversed = (u8(t, 67 + c / 8) >> (c % 8)) & 1;
        add(f + QLatin1String("phase"), row + phase, flag(reversed));
        add(f + QLatin1String("fineTuning"), row + tuning,
            SbusCodec::decodeSignMagnitude(quint8(u8(t, 1 + c))));
        add(f + QLatin1String("leftTrip"),
            row + travel + QCoreApplication::translate("LoadComparison", " (左)"), u8(t, 17 + c));
        add(f + QLatin1String("rightTrip"),
            row + travel + QCoreApplication::translate("LoadComparison", " (右)"), u8(t, 33 + c));
        const int magnitude = u8(t, 49 + c);
        // An "off" channel has no value, so its sign bit means nothing.
        add(f + QLatin1String("failsafe"), row + safe,
            magnitude == SbusCodec::FailsafeOff
                ? QCoreApplication::translate("LoadComparison", "关")
                : (negative ? QStringLiteral("-%1") : QStringLiteral("%1")).arg(magnitude));
        add(f + QLatin1String("channelMap"),
            row + QCoreApplication::translate("LoadComparison", "通道映射"),
            choice(m_d.channelMapNames, u8(t, 69 + c), SbusCodec::MapNone));
        add(f + QLatin1String("noneValue"),
            row + QCoreApplication::translate("LoadComparison", "NONE 值"),
            SbusCodec::decodeSignMagnitude(quint8(u8(n, 1 + c))));
    }
}

// Each output takes seven bytes, from 1 for SBUS-1 and from 8 for SBUS-2: the switch, then a
// two-byte channel mask for each of the three gears. Every mask bit becomes an entry of its own,
// so a difference names the exact channel.
void Describer::hold()
{
    // Byte 0 is not a setting: the handset's reply may carry anything there.
    const QByteArray b = HoldCodec::encode(m_d);
    const QString outputs[2] = {label("SbusHold", "SBUS-1"), label("SbusHold", "SBUS-2")};
    const QString sw = label("SbusHold", "控制开关：");
    const QString gear = label("SbusHold", "保持档位：");
    for (int k = 0; k < 2; ++k) {
        const int base = 1 + 7 * k;
        const QString id = QStringLiteral("hold.sbus%1.").arg(k + 1);
        add(id + QLatin1String("switch"), outputs[k] + QLatin1Char(' ') + sw,
            choice(m_d.holdSwitchNames, u8(b, base), HoldCodec::NoSwitch, 1));
        for (int g = 0; g < 3; ++g) {
            // Low byte first, bit c standing for channel c + 1. For SBUS-2 and gear 2 these are
            // bytes 13 and 14; a low byte of 05 sets CH01 and CH03.
            const int mask = u8(b, base + 1 + 2 * g) | (u8(b, base + 2 + 2 * g) << 8);
            for (int c = 0; c < 16; ++c)
                add(id + QStringLiteral("gear%1.ch%2").arg(g).arg(two(c + 1)),
                    QStringLiteral("%1 %2 %3 %4").arg(outputs[k], gear).arg(g).arg(channelLabel(c)),
                    flag((mask >> c) & 1));
        }
    }
}

// encodeAll has to deliver at least three payloads in this order: single keys, super combinations,
// key properties.
void Describer::buttons()
{
    const QList<QByteArray> items = ButtonCodec::encodeAll(m_d);
    const QByteArray &keys = items.at(0);
    const QByteArray &super = items.at(1);
    const QByteArray &properties = items.at(2);
    const QString columns[3] = {label("ButtonConfig", "增加"), label("ButtonConfig", "减少"),
                                label("ButtonConfig", "单步增量")};
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 3; ++i) {
            // Three bytes per key: the first two are entries of the key list, the third is the
            // step and stays a plain number. The step of CKey2 is byte 5.
            const int v = u8(keys, 3 * k + i);
            add(QStringLiteral("button.ckey%1.%2").arg(k + 1).arg(i),
                label("ButtonConfig", "CKey%1: ").arg(k + 1) + QLatin1Char(' ') + columns[i],
                i == 2 ? QString::number(v) : choice(m_d.keyMapNames, v, ButtonCodec::NoButton));
        }
    const QString superLabel = label("ButtonConfig", "  超级组合键设置");
    for (int k = 0; k < 2; ++k) {
        // Each combination takes 18 bytes: six buttons, six sign bytes, six magnitudes. Items 7 to
        // 12 join a sign with the magnitude six bytes further on, so in the second combination i =
        // 7 reads the sign at 25 and the magnitude at 31.
        const int base = 18 * k;
        for (int i = 0; i < 12; ++i) {
            QString value;
            if (i < 6) {
                value = choice(m_d.keyMapNames, u8(super, base + i), ButtonCodec::NoButton);
            } else {
                // Any non-zero sign byte makes the value negative.
                const int magnitude = u8(super, base + 12 + i - 6);
                value = QString::number(u8(super, base + i) != 0 ? -magnitude : magnitude);
            }
            add(QStringLiteral("button.sckey%1.%2").arg(k + 1).arg(i + 1),
                QCoreApplication::translate("LoadComparison", "%1 %2, 第 %3 项")
                    .arg(superLabel)
                    .arg(k + 1)
                    .arg(i + 1),
                value);
        }
    }
    // Only the properties the model sends, named by the combo they belong to.
    const QString property = label("ButtonConfig", "  按键属性设置");
    // Which combo a payload byte belongs to depends on the model, so each position is first turned
    // into its combo index, and sorting the pairs then lists them by that index. The field key
    // carries the combo, not the position in the payload.
    QVector<QPair<int, int>> combos;
    for (int i = 0; i < properties.size(); ++i)
        combos.append({ButtonCodec::keyPropertyCombo(m_s.modelIndex, i), u8(properties, i)});
    std::sort(combos.begin(), combos.end());
    for (const auto &c : combos)
        add(QStringLiteral("button.keyGear%1").arg(two(c.first + 1)),
            QCoreApplication::translate("LoadComparison", "%1, 第 %2 项")
                .arg(property)
                .arg(c.first + 1),
            c.second);
}

// The payloads are picked by their position in ComprehensiveCodec::writeList, 0 to 10. Inserting
// or moving one there changes what the indexes from that point on read here.
void Describer::comprehensive()
{
    const QList<QByteArray> w = ComprehensiveCodec::writeList(m_d);
    // In the order of the bytes of payload 0. The texts are looked up as they stand in the
    // ComprehensiveConfig context, so they have to match its source texts exactly to be
    // translated.
    static const char *const axes[8] = {"X轴",   "Y轴",   "Z轴",  "X旋转",
                                        "Y旋转", "Z旋转", "滑块", "拔号"};
    const QString hid = label("ComprehensiveConfig", "  HID设置");
    // None is -1 here: a byte present in the payload is 0 to 255, so no stored value shows as
    // NONE.
    for (int i = 0; i < 8; ++i)
        add(QStringLiteral("comprehensive.hidMap%1").arg(i + 1),
            hid + QLatin1Char(' ') + label("ComprehensiveConfig", axes[i]),
            choice(m_d.hidMapNames, u8(w.at(0), i), -1));
    add(QStringLiteral("comprehensive.hidOutput"), label("ComprehensiveConfig", "HID模式"),
        u8(w.at(1), 0));

    const QByteArray &t = w.at(2); // 00, switch, gear, sign, magnitude, recovery, hold
    const QString throttle = label("ComprehensiveConfig", "  油门保持");
    add(QStringLiteral("comprehensive.throttleSwitch"),
        throttle + QLatin1Char(' ') + label("ComprehensiveConfig", "控制开关 : "),
        choice(m_d.holdSwitchNames, u8(t, 1), ComprehensiveCodec::NoSwitch, 1));
    add(QStringLiteral("comprehensive.throttleGear"),
        throttle + QLatin1Char(' ') + own(QT_TRANSLATE_NOOP("ParameterCompare", "档位")), u8(t, 2));
    // Negative only with a sign byte of exactly 1.
    add(QStringLiteral("comprehensive.throttleValue"),
        label("ComprehensiveConfig", "油门保持值 : "), u8(t, 3) == 1 ? -u8(t, 4) : u8(t, 4));
    // Shown in seconds, not as the raw byte; format 'g' drops trailing zeros, so 0.50 appears as
    // 0.5.
    add(QStringLiteral("comprehensive.recoverySpeed"),
        label("ComprehensiveConfig", "恢复速度(S) : "),
        QString::number(ComprehensiveCodec::speedSeconds(quint8(u8(t, 5))), 'g', 6));
    add(QStringLiteral("comprehensive.holdSpeed"), label("ComprehensiveConfig", "保持速度(S) : "),
        QString::number(ComprehensiveCodec::speedSeconds(quint8(u8(t, 6))), 'g', 6));

    add(QStringLiteral("comprehensive.freeWarning"), label("ComprehensiveConfig", "空闲报警 : "),
        u8(w.at(3), 0));
    // The second byte is padded to two decimals: 7 and 4 give 7.04, where joining them plainly
    // would give 7.4.
    add(QStringLiteral("comprehensive.lowVoltage"), label("ComprehensiveConfig", "低压报警 : "),
        QStringLiteral("%1.%2").arg(u8(w.at(4), 0)).arg(two(u8(w.at(4), 1))));
    // A payload for which decodeBaud returns no value is shown as 0.
    add(QStringLiteral("comprehensive.baud"), label("ComprehensiveConfig", "波特率 : "),
        QString::number(ComprehensiveCodec::decodeBaud(w.at(5)).value_or(0)));
    // The wire says "off" with 1; the file and the page say "on" with non-zero.
    add(QStringLiteral("comprehensive.externalInput"),
        label("ComprehensiveConfig", "外部Sbus输入 : "), flag(u8(w.at(6), 0) == 0));
    // One code byte stands for both outputs; decodeOutputCode splits it into the two flags so that
    // each output gets its own entry.
    bool sbus1 = false, sbus2 = false;
    ComprehensiveCodec::decodeOutputCode(quint8(u8(w.at(7), 0)), sbus1, sbus2);
    add(QStringLiteral("comprehensive.sbusOutput1"), label("ComprehensiveConfig", "输出SBUS1"),
        flag(sbus1));
    add(QStringLiteral("comprehensive.sbusOutput2"), label("ComprehensiveConfig", "输出SBUS2"),
        flag(sbus2));
    // One nibble per output, SBUS1 in the low one: 0x21 shows priority 1 for SBUS1 and 2 for
    // SBUS2.
    const int priority = u8(w.at(8), 0);
    // Bits 4 and 5 belong to SBUS1, bits 6 and 7 to SBUS2: 0x90 gives 1 and 2.
    const int version = u8(w.at(9), 0);
    for (int k = 0; k < 2; ++k) {
        const QString text = label("ComprehensiveConfig",
                                   k == 0 ? "SBUS1 优先级和协议 : " : "SBUS2 优先级和协议 : ");
        add(QStringLiteral("comprehensive.sbus%1Priority").arg(k + 1),
            text + QLatin1Char(' ') + own(QT_TRANSLATE_NOOP("ParameterCompare", "优先级")),
            (priority >> (4 * k)) & 0x0F);
        // Only the high nibble is the protocol: two bits per output.
        add(QStringLiteral("comprehensive.sbus%1Version").arg(k + 1),
            text + QLatin1Char(' ') + own(QT_TRANSLATE_NOOP("ParameterCompare", "协议")),
            (version >> (4 + 2 * k)) & 3);
    }
    const QByteArray &c = w.at(10);
    const QString control = label("ComprehensiveConfig", "SBUS 控制开关 : ");
    add(QStringLiteral("comprehensive.sbusControlSwitch"), control,
        choice(m_d.sbusControlNames, u8(c, 0), ComprehensiveCodec::NoSwitch, 1));
    // The order is that of the nibbles read below; moving a text would put it beside another
    // flag's value.
    static const char *const flags[4] = {"SBUS1 输出", "SBUS2 输出", "外部SBUS1 输入",
                                         "外部SBUS2 输入"};
    for (int g = 0; g < 3; ++g)
        for (int f = 0; f < 4; ++f) {
            // Flags 0 and 1 share the gear's first byte, 2 and 3 its second; the even flag takes
            // the low nibble, the odd one the high nibble, and any bit set there counts as on. For
            // g = 1 and f = 3 that is the high nibble of byte 4.
            const int byte = u8(c, 1 + 2 * g + f / 2);
            add(QStringLiteral("comprehensive.sbusControl%1.%2").arg(g).arg(f),
                QStringLiteral("%1 %2 %3")
                    .arg(control)
                    .arg(g)
                    .arg(label("ComprehensiveConfig", flags[f])),
                flag(byte & (f % 2 ? 0xF0 : 0x0F)));
        }
}

// The fields are cut to their low byte just as PageLists::fullWriteList does for this page, so 256
// and 0 describe alike.
void Describer::radioModule()
{
    const QString power = label("RFRadioConfig", "电源控制 : ");
    const QString physical = label("RFRadioConfig", "电源物理开关控制 : ");
    add(QStringLiteral("radio.power"), power, quint8(m_d.modulePowerState[0]));
    // Compared only as on or off: 1 and 2 give the same text.
    add(QStringLiteral("radio.rom"),
        power + QCoreApplication::translate("LoadComparison", " (ROM)"),
        flag(quint8(m_d.modulePowerState[1]) != 0));
    add(QStringLiteral("radio.switch"), physical,
        choice(m_d.sbusControlNames, quint8(m_d.modulePhysicalCtl[0]), 255, 1));
    add(QStringLiteral("radio.number"),
        physical + QCoreApplication::translate("LoadComparison", " (值)"),
        quint8(m_d.modulePhysicalCtl[1]));
}

// The number of frame entries follows the set being described, which is why the two sides of a
// comparison can have different field lists on this page.
void Describer::accessory()
{
    const ParameterSet &d = m_d;
    add(QStringLiteral("accessory.mode"), label("CustomConfig", "输出模式 : "),
        u8(AccessoryCodec::encodeMode(d), 0));
    // One byte carries both enables, CAN in bit 4 and the serial port in bit 0.
    const int outputs = u8(AccessoryCodec::encodeOutputs(d), 0);
    const QString can = label("CustomConfig", "  CAN设置");
    const QString ttl = label("CustomConfig", "  自定义串口设置");
    add(QStringLiteral("accessory.canEnable"), can + label("CustomConfig", " 输出"),
        flag(outputs & 0x10));
    add(QStringLiteral("accessory.ttlEnable"), ttl + label("CustomConfig", " 输出"),
        flag(outputs & 0x01));
    add(QStringLiteral("accessory.canFrequency"), can + label("CustomConfig", "发送频率 :"),
        u8(AccessoryCodec::encodeCanFrequency(d), 0));
    // The payload holds an index into baudNames; for an index outside the list value() gives an
    // empty text.
    add(QStringLiteral("accessory.canBaud"), can + label("CustomConfig", "波特率 : "),
        AccessoryCodec::baudNames().value(u8(AccessoryCodec::encodeBaud(d), 0)));
    // Counts the frames held in the set, not CANFrameCnt, so it agrees with the number of frame()
    // calls below.
    add(QStringLiteral("accessory.frameCount"),
        QCoreApplication::translate("LoadComparison", "CAN 帧数"), d.canFrames.size());
    for (int i = 0; i < d.canFrames.size(); ++i)
        frame(i);

    // Bytes 0 to 3 are single values, 4 to 7 hold the two 16-bit limits, the phase bits start at 8
    // and the check mode closes the payload.
    const QByteArray s = AccessoryCodec::encodeTtlStream(d);
    const QString t = ttl + QLatin1Char(' ');
    add(QStringLiteral("accessory.ttlHead"), t + label("CustomConfig", "帧头"), u8(s, 0));
    add(QStringLiteral("accessory.ttlEnd"), t + label("CustomConfig", "帧尾"), u8(s, 1));
    add(QStringLiteral("accessory.ttlFrequency"), t + label("CustomConfig", "频率"), u8(s, 2));
    add(QStringLiteral("accessory.ttlFormat"), t + label("CustomConfig", "数据格式"), u8(s, 3));
    // Joined low byte first, then passed through quint16 to qint16 to get the sign back: 18 FC is
    // 0xFC18, which becomes -1000 and would show as 64536 without the casts.
    add(QStringLiteral("accessory.ttlMin"), t + label("CustomConfig", "最小值"),
        qint16(quint16(u8(s, 4) | (u8(s, 5) << 8))));
    add(QStringLiteral("accessory.ttlMax"), t + label("CustomConfig", "最大值"),
        qint16(quint16(u8(s, 6) | (u8(s, 7) << 8))));
    // Taken from the end, so its place follows the payload's length and not a fixed offset.
    add(QStringLiteral("accessory.ttlCheck"), t + label("CustomConfig", "校验模式"),
        u8(s, s.size() - 1));
    // Only the slots the module file names go out.
    const int slotCount = qMin(int(m_s.slotNames.size()), AccessoryCodec::MaxSlots);
    // The names come from the scope, so both sides list the same slots even when their own name
    // lists differ. The eleventh slot, i = 10, has its phase in bit 2 of byte 9; the channel is
    // read from the field itself, not from the payload.
    for (int i = 0; i < slotCount; ++i) {
        const QString slot = t + m_s.slotNames.at(i) + QLatin1Char(' ');
        add(QStringLiteral("accessory.slot%1.phase").arg(two(i + 1)),
            slot + label("CustomConfig", "相位"), flag((u8(s, 8 + i / 8) >> (i % 8)) & 1));
        add(QStringLiteral("accessory.slot%1.channel").arg(two(i + 1)),
            slot + label("CustomConfig", "通道"), d.ttlSlotChannel[i]);
    }
}

// The frame at index i has to exist in canFrames. Keys and titles count from 1, so index 0 gives
// "accessory.frame01." and a frame is matched with the one at the same place on the other side.
void Describer::frame(int i)
{
    const ParameterSet &d = m_d;
    const QString id = QStringLiteral("accessory.frame%1.").arg(two(i + 1));
    const QString name =
        QCoreApplication::translate("CanFrame", "CAN帧 %1").arg(i + 1) + QLatin1Char(' ');
    const QByteArray h = AccessoryCodec::encodeFrameHeader(d, i);
    add(id + QLatin1String("standardId"), name + label("CanFrame", "标准标识符"),
        QStringLiteral("0x%1").arg(u8(h, 2) | (u8(h, 3) << 8), 4, 16, QLatin1Char('0')));
    // Low byte first: 78 56 34 12 gives 0x12345678. Each byte is widened to quint32 before the
    // shift, because a top byte of 0x80 or more moved up by 24 bits does not fit a signed int.
    const quint32 ext = quint32(u8(h, 4)) | quint32(u8(h, 5)) << 8 | quint32(u8(h, 6)) << 16 |
                        quint32(u8(h, 7)) << 24;
    add(id + QLatin1String("extendedId"), name + label("CanFrame", "扩展标识符"),
        QStringLiteral("0x%1").arg(ext, 8, 16, QLatin1Char('0')));
    // As the page writes them: any other type is the combo's second entry.
    add(id + QLatin1String("idType"), name + label("CanFrame", "标识符类型"),
        u8(h, 8) != 0 ? 4 : 0);
    // Folded like the identifier type: 1 and 2 both show as 2 and make no difference.
    add(id + QLatin1String("messageType"), name + label("CanFrame", "消息类型"),
        u8(h, 9) != 0 ? 2 : 0);
    add(id + QLatin1String("dataLength"), name + label("CanFrame", "数据长度"), u8(h, 10));
    // Leaves out the payload's first byte and shows the rest as spaced hex, 01 0A FF giving "0a
    // ff". Each payload is one entry, so a single changed byte reports the whole row.
    const auto hex = [](const QByteArray &b) { return QString::fromLatin1(b.mid(1).toHex(' ')); };
    add(id + QLatin1String("masks"), name + own(QT_TRANSLATE_NOOP("ParameterCompare", "数据配置")),
        hex(AccessoryCodec::encodeFrameData(d, i)));
    add(id + QLatin1String("bitSources"),
        name + own(QT_TRANSLATE_NOOP("ParameterCompare", "位映射")),
        hex(AccessoryCodec::encodeFrameMapping(d, i)));
    add(id + QLatin1String("byteSources"),
        name + own(QT_TRANSLATE_NOOP("ParameterCompare", "字节映射")),
        hex(AccessoryCodec::encodeFrameSources(d, i)));
    add(id + QLatin1String("byteValues"),
        name + own(QT_TRANSLATE_NOOP("ParameterCompare", "固定值")),
        hex(AccessoryCodec::encodeFrameValues(d, i)));
}

} // namespace

// Collects what a comparison needs besides the two sets: one scope serves both sides, so they are
// described under the same model, module and slot names. A module number outside 0 to 2 counts as
// no module, which leaves out both module pages.
CompareScope CompareScope::of(const ParameterSet &data)
{
    CompareScope s;
    s.modelIndex = data.modelIndex;
    s.module = variantFromNumber(data.m_module).value_or(ModuleVariant::None);
    s.slotNames = data.accessoryChannelNames;
    return s;
}

namespace ParameterCompare {

// Describes both sets and pairs their entries by field. Differences come in the left side's order,
// followed by the fields only the right side has. With one frame on the left and three on the
// right, the entries of frames 2 and 3 appear with an empty left value.
QVector<ParameterDifference> comparePage(const ParameterSet &left, const ParameterSet &right,
                                         const CompareScope &scope, PageId page)
{
    QVector<ParameterDifference> out;
    if (!pageExists(page, scope.module)) return out;
    const QVector<Entry> a = Describer(left, scope).page(page);
    const QVector<Entry> b = Describer(right, scope).page(page);
    // Maps each field to its position on the right, so a left entry finds its partner without a
    // scan. A repeated key would keep only its last position.
    QHash<QString, int> inB;
    for (int i = 0; i < b.size(); ++i)
        inB.insert(b.at(i).field, i);
    // Serves as a set; the stored bool is never read.
    QHash<QString, bool> seen;
    for (const Entry &e : a) {
        seen.insert(e.field, true);
        const int j = inB.value(e.field, -1);
        const QString other = j >= 0 ? b.at(j).value : QString();
        // The missing partner is tested on its own: other is then a null string, which Qt treats
        // as equal to an empty one, so an empty value on the left would otherwise go unreported.
        if (j < 0 || other != e.value) out.append({page, e.field, e.label, e.value, other});
    }
    // Fields only the right side has (frames beyond the left's count).
    for (const Entry &e : b)
        if (!seen.contains(e.field)) out.append({page, e.field, e.label, QString(), e.value});
    return out;
}

QVector<ParameterDifference> compare(const ParameterSet &left, const ParameterSet &right,
                                     const CompareScope &scope)
{
    QVector<ParameterDifference> out;
    // Differences come out in hub order; a module page the scope's module does not bring adds
    // nothing.
    for (const PageId page : allPages)
        out += comparePage(left, right, scope, page);
    return out;
}

QString pageTitle(PageId page)
{
    // Indexed by pageNumber, so the order has to stay that of PageId, and a new page needs its
    // title here or the lookup runs past the end.
    static const char *const titles[7] = {
        QT_TRANSLATE_NOOP("ChannelListenInterface", "SBUS1设置"),
        QT_TRANSLATE_NOOP("ChannelListenInterface", "SBUS2设置"),
        QT_TRANSLATE_NOOP("ChannelListenInterface", "通道保持"),
        QT_TRANSLATE_NOOP("ChannelListenInterface", "按钮设置"),
        QT_TRANSLATE_NOOP("ChannelListenInterface", "综合设置"),
        QT_TRANSLATE_NOOP("ChannelListenInterface", "图传设置"),
        QT_TRANSLATE_NOOP("ChannelListenInterface", "自定义设置")};
    return QCoreApplication::translate("ChannelListenInterface", titles[pageNumber(page)]);
}

} // namespace ParameterCompare
