// SPDX-License-Identifier: GPL-3.0-or-later
#include "loadcomparison.h"

#include "data/parameterset.h"
#include "data/sbuscodec.h"

#include <QCoreApplication>
#include <QMap>

namespace {
// The labels the pages draw, without their trailing colons.
QString label(const char *context, const char *text)
{
    // Looked up in the page's own translation context, so the field reads as the page does in the
    // current language.
    QString s = QCoreApplication::translate(context, text);
    // Colons are removed wherever they stand, ASCII and full-width alike. simplified() then trims
    // the ends and collapses inner runs of spaces, so "电源控制 : " becomes "电源控制" and "  HID设置" loses
    // its indent. A placeholder such as %1 survives for the caller to fill.
    s.remove(QLatin1Char(':')).remove(QChar(0xFF1A));
    return s.simplified();
}

QString channel(int c)
{
    // c counts from 0 and the label from 1, padded to two digits: 0 gives CH01, 15 gives CH16.
    return QCoreApplication::translate("SbusHold", "CH%1").arg(c + 1, 2, 10, QLatin1Char('0'));
}

QString number(double v)
{
    // Up to six significant digits without trailing zeros: 12.50 reads "12.5" and 40 reads "40".
    return QString::number(v, 'g', 6);
}

QString named(const QStringList &names, int index)
{
    // An index outside the list, negative ones included, falls back to its number: with three
    // names, 1 gives the second name and 7 gives "7".
    return index >= 0 && index < names.size() ? names.at(index) : QString::number(index);
}

// Gathers rows in the order they are added. out is public because accessory() decides for itself
// when two CAN frames differ and appends without add().
class Collector
{
public:
    QVector<LoadDifference> out;
    void add(int page, const QString &field, const QString &shown, const QString &file)
    {
        // Compares the texts as displayed, so two raw values that read the same make no row.
        if (shown != file) out.append({page, field, shown, file});
    }
    void add(int page, const QString &field, double shown, double file)
    {
        // Compares the values themselves; rounding touches just the text. Integer arguments arrive
        // here converted to double.
        if (shown != file) out.append({page, field, number(shown), number(file)});
    }
};

QString failsafe(const ParameterSet &d, int k, int c)
{
    // The off marker sits in the value field, so it is tested before the state. While protection
    // is off, the state changes neither the text nor the comparison.
    if (d.safeProtectionValue[k][c] == SbusCodec::FailsafeOff)
        return QCoreApplication::translate("LoadComparison", "关");
    const int v = d.safeProtectionValue[k][c];
    // State 1 turns the sign: 30 reads "-30" there and "30" otherwise. A value of 0 reads "0"
    // either way, so a change of state alone makes no row for it.
    return QString::number(d.safeProtectionState[k][c] == 1 ? -v : v);
}

QString mapping(const ParameterSet &d, int k, int c)
{
    const int m = d.channelMap[k][c];
    // Tested ahead of the lookup, so the marker is not taken for a position in the name list.
    if (m == SbusCodec::MapNone) return QStringLiteral("NONE");
    return named(d.channelMapNames, m);
}

// k is array index and page index at once: SBUS1 is page 0, SBUS2 page 1. Rows are grouped by
// channel within a page.
void sbus(Collector &c, const ParameterSet &a, const ParameterSet &b)
{
    const QString phase = label("SbusConfig", "舵机相位");
    const QString tuning = label("SbusConfig", "中点微调");
    const QString travel = label("SbusConfig", "舵机行程量");
    const QString safe = label("SbusConfig", "失控保护");
    for (int k = 0; k < 2; ++k) {
        for (int ch = 0; ch < 16; ++ch) {
            const QString row = channel(ch) + QLatin1Char(' ');
            c.add(k, row + phase, a.phase[k][ch], b.phase[k][ch]);
            c.add(k, row + tuning, a.fineTuning[k][ch], b.fineTuning[k][ch]);
            // Left and right travel share one label on the page; the suffix tells their rows
            // apart.
            c.add(k, row + travel + QCoreApplication::translate("LoadComparison", " (左)"),
                  a.leftTrip[k][ch], b.leftTrip[k][ch]);
            c.add(k, row + travel + QCoreApplication::translate("LoadComparison", " (右)"),
                  a.rightTrip[k][ch], b.rightTrip[k][ch]);
            // Failsafe and mapping are compared as text, so the combined meaning of value and
            // state counts rather than the raw fields.
            c.add(k, row + safe, failsafe(a, k, ch), failsafe(b, k, ch));
            c.add(k, row + QCoreApplication::translate("LoadComparison", "通道映射"),
                  mapping(a, k, ch), mapping(b, k, ch));
            c.add(k, row + QCoreApplication::translate("LoadComparison", "NONE 值"),
                  a.noneValue[k][ch], b.noneValue[k][ch]);
        }
    }
}

// Both outputs land on page 2, unlike in sbus(), so the field has to begin with the output's name.
void hold(Collector &c, const ParameterSet &a, const ParameterSet &b)
{
    const QString outputs[2] = {label("SbusHold", "SBUS-1"), label("SbusHold", "SBUS-2")};
    const QString sw = label("SbusHold", "控制开关：");
    const QString gear = label("SbusHold", "保持档位：");
    for (int k = 0; k < 2; ++k) {
        c.add(2, outputs[k] + QLatin1Char(' ') + sw, a.sbusHoldSwitch[k], b.sbusHoldSwitch[k]);
        // Gears are shown from 0 but channels from 1: k = 0, g = 2, ch = 4 reads "SBUS-1 保持档位 2
        // CH05" when untranslated.
        for (int g = 0; g < 3; ++g)
            for (int ch = 0; ch < 16; ++ch)
                c.add(2,
                      QStringLiteral("%1 %2 %3 %4").arg(outputs[k], gear).arg(g).arg(channel(ch)),
                      a.sbusHold[k][g][ch], b.sbusHold[k][g][ch]);
    }
}

void buttons(Collector &c, const ParameterSet &a, const ParameterSet &b)
{
    const QString columns[3] = {label("ButtonConfig", "增加"), label("ButtonConfig", "减少"),
                                label("ButtonConfig", "单步增量")};
    // label() drops the colon but keeps %1, so k = 0 turns "CKey%1: " into "CKey1", followed by
    // the column name.
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 3; ++i)
            c.add(3, label("ButtonConfig", "CKey%1: ").arg(k + 1) + QLatin1Char(' ') + columns[i],
                  a.ckeyMap[k][i], b.ckeyMap[k][i]);
    const QString super = label("ButtonConfig", "  超级组合键设置");
    // arg() fills the lowest placeholder left, so the calls must stay in the order heading,
    // combination, item: k = 1, i = 0 reads "超级组合键设置 2, 第 1 项".
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 12; ++i)
            c.add(3,
                  QCoreApplication::translate("LoadComparison", "%1 %2, 第 %3 项")
                      .arg(super)
                      .arg(k + 1)
                      .arg(i + 1),
                  a.sckeyMap[k][i], b.sckeyMap[k][i]);
    const QString property = label("ButtonConfig", "  按键属性设置");
    for (int i = 0; i < 24; ++i)
        c.add(
            3,
            QCoreApplication::translate("LoadComparison", "%1, 第 %2 项").arg(property).arg(i + 1),
            a.keyGear[i], b.keyGear[i]);
}

void comprehensive(Collector &c, const ParameterSet &a, const ParameterSet &b)
{
    // The order must match the positions in hidMap, since the same i indexes both.
    static const char *const axes[8] = {"X轴",   "Y轴",   "Z轴",  "X旋转",
                                        "Y旋转", "Z旋转", "滑块", "拔号"};
    const QString hid = label("ComprehensiveConfig", "  HID设置");
    // Each side is named from its own set's list and compared by name, so equal indices still make
    // a row if the two lists name them differently.
    for (int i = 0; i < 8; ++i)
        c.add(4, hid + QLatin1Char(' ') + label("ComprehensiveConfig", axes[i]),
              named(a.hidMapNames, a.hidMap[i]), named(b.hidMapNames, b.hidMap[i]));
    c.add(4, hid, a.hidOutput, b.hidOutput);
    const QString throttle = label("ComprehensiveConfig", "  油门保持");
    c.add(4, throttle + QLatin1Char(' ') + label("ComprehensiveConfig", "控制开关 : "),
          a.throttleIndex, b.throttleIndex);
    static const char *const rows[3] = {"油门保持值 : ", "恢复速度(S) : ", "保持速度(S) : "};
    for (int i = 0; i < 3; ++i)
        c.add(4, label("ComprehensiveConfig", rows[i]), a.throttleData[i], b.throttleData[i]);
    c.add(4, label("ComprehensiveConfig", "空闲报警 : "), a.freeWarning, b.freeWarning);
    c.add(4, label("ComprehensiveConfig", "低压报警 : "), a.lowVoltage, b.lowVoltage);
    c.add(4, label("ComprehensiveConfig", "波特率 : "), a.baud, b.baud);
    c.add(4, label("ComprehensiveConfig", "输出SBUS1"), a.sbusOutput[0], b.sbusOutput[0]);
    c.add(4, label("ComprehensiveConfig", "输出SBUS2"), a.sbusOutput[1], b.sbusOutput[1]);
    c.add(4, label("ComprehensiveConfig", "外部Sbus输入 : "), a.externalInput, b.externalInput);
    // Both outputs share one priority and one version value. SBUS1 takes the low four priority
    // bits and version bits 0x30, masked but not shifted, in two hex digits: priority 0x21 with
    // version 0x90 reads "1 / 10".
    c.add(4, label("ComprehensiveConfig", "SBUS1 优先级和协议 : "),
          QStringLiteral("%1 / %2")
              .arg(a.sbusPriority & 0x0F)
              .arg(a.sbusVersion & 0x30, 2, 16, QLatin1Char('0')),
          QStringLiteral("%1 / %2")
              .arg(b.sbusPriority & 0x0F)
              .arg(b.sbusVersion & 0x30, 2, 16, QLatin1Char('0')));
    // SBUS2 takes the priority bits above the low four and version bits 0xC0; the same 0x21 and
    // 0x90 read "2 / 80". Split this way, a change for one output makes no row for the other.
    c.add(4, label("ComprehensiveConfig", "SBUS2 优先级和协议 : "),
          QStringLiteral("%1 / %2")
              .arg(a.sbusPriority >> 4)
              .arg(a.sbusVersion & 0xC0, 2, 16, QLatin1Char('0')),
          QStringLiteral("%1 / %2")
              .arg(b.sbusPriority >> 4)
              .arg(b.sbusVersion & 0xC0, 2, 16, QLatin1Char('0')));
    const QString control = label("ComprehensiveConfig", "SBUS 控制开关 : ");
    c.add(4, control, named(a.sbusControlNames, a.sbusControlSwitch),
          named(b.sbusControlNames, b.sbusControlSwitch));
    static const char *const flags[4] = {"SBUS1 输出", "SBUS2 输出", "外部SBUS1 输入",
                                         "外部SBUS2 输入"};
    // g is the position of the control switch, shown from 0; f picks the flag in the order of
    // flags.
    for (int g = 0; g < 3; ++g)
        for (int f = 0; f < 4; ++f)
            c.add(4,
                  QStringLiteral("%1 %2 %3")
                      .arg(control)
                      .arg(g)
                      .arg(label("ComprehensiveConfig", flags[f])),
                  a.sbusControl[g][f], b.sbusControl[g][f]);
}

// Page 5. Both elements of a pair belong to one label on the page, so the second gets a suffix.
void radioModule(Collector &c, const ParameterSet &a, const ParameterSet &b)
{
    const QString power = label("RFRadioConfig", "电源控制 : ");
    const QString physical = label("RFRadioConfig", "电源物理开关控制 : ");
    c.add(5, power, a.modulePowerState[0], b.modulePowerState[0]);
    c.add(5, power + QCoreApplication::translate("LoadComparison", " (ROM)"), a.modulePowerState[1],
          b.modulePowerState[1]);
    c.add(5, physical, a.modulePhysicalCtl[0], b.modulePhysicalCtl[0]);
    c.add(5, physical + QCoreApplication::translate("LoadComparison", " (值)"),
          a.modulePhysicalCtl[1], b.modulePhysicalCtl[1]);
}

// Identifiers in unpadded hex, length in decimal, such as "0x123 / 0x0, 8". This is display text;
// accessory() compares the records themselves.
QString frameText(const CanFrameRecord &r)
{
    return QStringLiteral("0x%1 / 0x%2, %3")
        .arg(r.standardId, 0, 16)
        .arg(r.extendedId, 0, 16)
        .arg(r.dataLength);
}

void accessory(Collector &c, const ParameterSet &a, const ParameterSet &b)
{
    c.add(6, label("CustomConfig", "输出模式 : "), a.TernGOutputMode, b.TernGOutputMode);
    // label() trims the leading space of " 输出", so the parts join without a gap: "CAN设置输出".
    c.add(6, label("CustomConfig", "  CAN设置") + label("CustomConfig", " 输出"), a.CANEnable,
          b.CANEnable);
    c.add(6, label("CustomConfig", "  自定义串口设置") + label("CustomConfig", " 输出"),
          a.TTLEnable, b.TTLEnable);
    c.add(6, label("CustomConfig", "  CAN设置") + label("CustomConfig", "发送频率 :"),
          a.CANFrequency, b.CANFrequency);
    c.add(6, QCoreApplication::translate("LoadComparison", "CAN 帧数"), a.canFrames.size(),
          b.canFrames.size());
    // Runs to the longer list, so frames present on one side are reported too. With 2 frames shown
    // and 3 in the file, i = 2 gives a row whose shown text is empty, besides the row for the
    // count.
    for (int i = 0; i < qMax(a.canFrames.size(), b.canFrames.size()); ++i) {
        const bool inA = i < a.canFrames.size(), inB = i < b.canFrames.size();
        if (inA && inB && a.canFrames[i] == b.canFrames[i]) continue;
        // Appended directly because add() would drop the row if two differing records had the same
        // frameText().
        c.out.append({6, QCoreApplication::translate("LoadComparison", "CAN 帧 %1").arg(i + 1),
                      inA ? frameText(a.canFrames[i]) : QString(),
                      inB ? frameText(b.canFrames[i]) : QString()});
    }
    // The suffixes below that skip label() keep their leading space, which separates them from
    // this heading.
    const QString ttl = label("CustomConfig", "  自定义串口设置");
    c.add(6, ttl + QCoreApplication::translate("LoadComparison", " 帧头"), a.ttlFrameHead,
          b.ttlFrameHead);
    c.add(6, ttl + QCoreApplication::translate("LoadComparison", " 帧尾"), a.ttlFrameEnd,
          b.ttlFrameEnd);
    c.add(6, ttl + label("CustomConfig", "发送频率 :"), a.ttlFrequency, b.ttlFrequency);
    c.add(6, ttl + QCoreApplication::translate("LoadComparison", " 数据格式"), a.ttlDataFormat,
          b.ttlDataFormat);
    c.add(6, ttl + QCoreApplication::translate("LoadComparison", " 最小值"), a.ttlRangeMin,
          b.ttlRangeMin);
    c.add(6, ttl + QCoreApplication::translate("LoadComparison", " 最大值"), a.ttlRangeMax,
          b.ttlRangeMax);
    // Two rows per slot at most, phase before channel, numbered from 1.
    for (int i = 0; i < 40; ++i) {
        c.add(6, ttl + QCoreApplication::translate("LoadComparison", " 第 %1 项相位").arg(i + 1),
              a.ttlSlotPhase[i], b.ttlSlotPhase[i]);
        c.add(6, ttl + QCoreApplication::translate("LoadComparison", " 第 %1 项通道").arg(i + 1),
              a.ttlSlotChannel[i], b.ttlSlotChannel[i]);
    }
    c.add(6, ttl + QCoreApplication::translate("LoadComparison", " 校验"), a.ttlCheckMode,
          b.ttlCheckMode);
}
} // namespace

namespace LoadComparison {

// shown and file are not interchangeable: the file's module number picks the last section, 2
// giving page 6 and anything else page 5. The other of the two pages gets no rows.
QVector<LoadDifference> compare(const ParameterSet &shown, const ParameterSet &file)
{
    Collector c;
    sbus(c, shown, file);
    hold(c, shown, file);
    buttons(c, shown, file);
    comprehensive(c, shown, file);
    // The handset gets the section of the module it has.
    if (file.m_module == 2)
        accessory(c, shown, file);
    else
        radioModule(c, shown, file);
    // Stable, so that rows of one page keep the order in which the section functions added them.
    std::stable_sort(
        c.out.begin(), c.out.end(),
        [](const LoadDifference &x, const LoadDifference &y) { return x.page < y.page; });
    return c.out;
}

// Does not need sorted input: QMap keeps its keys in order, and a page without differences never
// gets a key. Pages 4, 0, 0 give (0, 2), (4, 1); an empty list gives an empty result.
QVector<QPair<int, int>> countsByPage(const QVector<LoadDifference> &differences)
{
    QMap<int, int> counts;
    for (const LoadDifference &d : differences)
        ++counts[d.page];
    QVector<QPair<int, int>> out;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        out.append({it.key(), it.value()});
    return out;
}

} // namespace LoadComparison
