// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameterfile.h"

#include "data/accessorycodec.h"
#include "data/channelrange.h"
#include "data/comprehensivecodec.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

// Turns a parameter set into an XML text with CRLF line ends and reads such a text back. For
// writing, document() joins header, section texts and footer, and the sections are built from
// small text helpers. For reading, read() and readExact() run a Reader over a copy of the set and
// commit the copy only when the whole text parsed. The Reader picks the field by element name,
// splits number rows with scanFields() and fits the values to the field's range or list. Those
// lists and the battery range come from the set itself, so they need to be filled before reading.
// readBackup() and missingElements() are separate passes over the same text that touch no
// parameter set.
Q_LOGGING_CATEGORY(lcFile, "selvane.data")

namespace {

const QString crlf = QStringLiteral("\r\n");

// Six significant digits without trailing zeros: 7.40 becomes 7.4 and 12.34567 becomes 12.3457, so
// finer digits are lost in the file. QString::number uses a decimal point whatever the locale,
// which scanFields() relies on.
QString g6(double v)
{
    return QString::number(v, 'g', 6);
}

// The separator goes between values, not after the last one, so n = 0 gives an empty text. The
// array must hold at least n values.
template <typename T> QString joined(const T *values, int n, QChar separator = QLatin1Char(','))
{
    QString s;
    for (int i = 0; i < n; ++i) {
        if (i) s += separator;
        s += QString::number(values[i]);
    }
    return s;
}

// The text goes in as it is. A caller that passes free text has to escape it first, or the file
// may stop being well-formed.
QString element(const char *name, const QString &text)
{
    const QString n = QLatin1String(name);
    return QLatin1Char('<') + n + QLatin1Char('>') + text + QLatin1String("</") + n +
           QLatin1Char('>') + crlf;
}

// The Latin-1 bytes are a temporary that lives until the call returns, long enough because the
// other overload copies the name at once.
QString element(const QString &name, const QString &text)
{
    return element(name.toLatin1().constData(), text);
}

// One value row: "v1,…,vn;".
template <typename T> QString row(const T *values, int n)
{
    return joined(values, n) + QLatin1Char(';');
}

// k counts from 0 while the tag counts from 1, so k = 0 writes sbus1Default. The reader assigns
// rows by position, so the order of sbusRowNames and the order of sbusRow() must stay in step.
QString sbusOutputSection(const ParameterSet &d, int k)
{
    const QString section = QStringLiteral("sbus%1Default").arg(k + 1);
    QString s = QLatin1Char('<') + section + QLatin1Char('>') + crlf;
    for (int i = 0; i < 8; ++i)
        s += element(ParameterSet::sbusRowNames[i], row(d.sbusRow(i)[k], 16));
    s += QLatin1String("</") + section + QLatin1Char('>') + crlf;
    return s;
}

// --- Reading ------------------------------------------------------------------

QString pattern(int count, const char *item = "%d", const char *end = ";")
{
    // pattern(3) gives "%d,%d,%d;". An empty end suits the rows that are written without a closing
    // semicolon.
    QString p;
    for (int i = 0; i < count; ++i) {
        if (i) p += QLatin1Char(',');
        p += QLatin1String(item);
    }
    return p + QLatin1String(end);
}

// Stores the fields a pattern matched; the others keep their values.
template <typename T> void scanInto(const QString &text, const QString &fmt, T *out, int n)
{
    // The buffer sets the limit of 64 values, and the assertion checks it in debug builds only.
    // The values are stored without a range check, which is why this serves check box rows, where
    // anything but 0 means ticked.
    double fields[64];
    Q_ASSERT(n <= 64);
    const int got = ParameterFile::scanFields(text, fmt.toLatin1().constData(), fields, n);
    for (int i = 0; i < got; ++i)
        out[i] = T(fields[i]);
}

// The whole trimmed text must be a number: "12x" gives 0 here, while scanFields() would take the
// 12. The 0 then passes through the field's own rule, so an unreadable CANFrequency ends up as 10,
// the low end of its range.
int wholeInt(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// 64 bits are needed because an extended CAN identifier may go up to 0xFFFFFFFF, beyond a signed
// 32-bit int. An empty or unreadable item counts as 0.
qint64 itemValue(const QString &item)
{
    bool ok = false;
    const qint64 v = item.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// The values a selection offers: first..last, one more value where the list
// has it (a NONE entry written as 254 or 255, an identifier type 4), and the
// value of the list's NONE entry, which stands in for anything else. Without
// a NONE entry anything else leaves the field as it was.
struct Choices
{
    qint64 first = 0;
    qint64 last = 0;
    // -1 means there is no extra value; offers() checks the sign first, so a -1 from a file does
    // not match it by accident.
    qint64 extra = -1;
    qint64 none = -1;

    bool offers(qint64 v) const { return (v >= first && v <= last) || (extra >= 0 && v == extra); }
};

// Names the pages offer before a model file is loaded are not known: then
// any byte is taken.
constexpr qint64 AnyByte = 255;

// Entry 0 is NONE, sent as 255; entry i stands for i - 1 (switch lists).
Choices noneFirst(const QStringList &names)
{
    // With NONE and four switches the list has five entries, so last is 3 and the file may hold 0
    // to 3 or 255. A list with NONE alone gives last = -1, which leaves 255 as the one value
    // offered.
    return {0, names.isEmpty() ? AnyByte : names.size() - 2, 255, 255};
}

// The last entry is NONE, sent as code (channel and button sources).
Choices noneLast(const QStringList &names, qint64 code)
{
    // The count works as in noneFirst(): one entry is NONE, so the highest index is size - 2. The
    // code differs by list, 255 for key sources and 254 for channel and byte sources.
    return {0, names.isEmpty() ? AnyByte : names.size() - 2, code, code};
}

// Entry i stands for i; the entry named NONE, if any, takes what the list lacks.
Choices indexed(const QStringList &names)
{
    // indexOf() returns -1 when no entry has exactly this name, which is also the mark for "no
    // NONE entry", so choice() then leaves the field alone.
    return {0, names.isEmpty() ? AnyByte : names.size() - 1, -1,
            names.indexOf(QStringLiteral("NONE"))};
}

Choices fixedList(qint64 first, qint64 last, qint64 extra = -1)
{
    return {first, last, extra, -1};
}

// Pulls through the document once and writes straight into the set it was given, so after an error
// that set may be half filled; callers hand in a copy. The set is held by reference and must
// outlive the reader. Element order matters in one place: CANFrameCnt has to come before the
// CANFrame elements.
class Reader
{
public:
    Reader(const QByteArray &text, ParameterSet &data, bool exact = false)
        : m_xml(text), m_d(data), m_exact(exact)
    {}

    /// Values of the file that their fields could not take as they were.
    int fitted() const { return m_fitted; }

    bool run()
    {
        // A branch of handle() that takes an element reads through its end tag, so the loop goes
        // on with what follows. An element that handle() does not know is not consumed and its
        // children come up in turn, which is how the elements inside body are reached.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (!m_xml.isStartElement()) continue;
            const QString name = m_xml.name().toString();
            // Noted before handling, so that error() can name the element during which parsing
            // failed. Rows inside an SBUS section do not change it.
            m_element = name;
            const int before = m_fitted;
            handle(name);
            if (m_fitted != before)
                qCDebug(lcFile).noquote()
                    << "parameter file:" << m_fitted - before << "values of" << name << "fitted";
        }
        // atEnd() is also true after an error, so the loop's end alone does not mean the document
        // was complete.
        if (m_xml.hasError()) {
            qCWarning(lcFile).noquote()
                << "parameter file: XML error at line" << m_xml.lineNumber() << m_xml.errorString();
            return false;
        }
        return true;
    }

    ParameterFile::ReadError error() const
    {
        return {m_xml.lineNumber(), m_element, m_xml.errorString()};
    }

private:
    // Moves the reader to the end tag, so it can be called once per element. Child elements add
    // their text here instead of raising an error.
    QString text() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements); }

    void handle(const QString &name);
    void sbusSection(int k);
    void canFrame(const QString &text);
    void ttlStream(const QString &text);

    // One rule for every value the file gives: a number is clamped to its
    // field's range, a selection outside its list becomes the list's NONE
    // entry or, without one, leaves the field as it was (what the page
    // shows), so that no value a page cannot show reaches the handset.
    // Read exactly, a value is only limited to what its field's type holds.
    template <typename T> void number(qint64 v, qint64 lo, qint64 hi, T &field)
    {
        // In a normal read, 130 for a field of -125 to 125 is stored as 125 and counted as one
        // fitted value. An exact read skips both the range and the count.
        if (m_exact) return asTyped(v, field);
        if (v < lo || v > hi) ++m_fitted;
        field = T(qBound(lo, v, hi));
    }
    void real(double v, double lo, double hi, double &field)
    {
        // Tested first because NaN compares false with both limits and would pass as in range. The
        // field keeps its value, in an exact read too. Infinity is caught by the limits in a
        // normal read.
        if (std::isnan(v)) {
            ++m_fitted;
            return;
        }
        if (m_exact) {
            field = v;
            return;
        }
        if (v < lo || v > hi) ++m_fitted;
        field = qBound(lo, v, hi);
    }
    template <typename T> void asTyped(qint64 v, T &field)
    {
        // The limits are those of the field's type, so 300 for a quint8 becomes 255 instead of
        // wrapping to 44, and -1 becomes 0.
        const qint64 lo = qint64(std::numeric_limits<T>::min());
        const qint64 hi = qint64(std::numeric_limits<T>::max());
        field = T(qBound(lo, v, hi));
    }
    template <typename T> void choice(qint64 v, const Choices &c, T &field)
    {
        if (m_exact) return asTyped(v, field);
        if (c.offers(v)) {
            field = T(v);
            return;
        }
        // With four switches and a NONE entry, 9 is not offered, so the field gets 255. For a
        // plain 0 to 2 list, 9 leaves the old value. Both cases count as fitted.
        ++m_fitted;
        if (c.none >= 0) field = T(c.none);
    }
    // Rows of n values as the fixed patterns give them (the others stay).
    int scan(const QString &text, const QString &fmt, double *out, int n);
    void sbusRow(int row, int k, const QString &text);
    void sbusVersion(qint64 v);

    QXmlStreamReader m_xml;
    ParameterSet &m_d;
    const bool m_exact;
    QString m_element;
    int m_fitted = 0;
};

// Returns how many leading values were read. The rest of out is not written, so callers must not
// look beyond that count.
int Reader::scan(const QString &text, const QString &fmt, double *out, int n)
{
    return ParameterFile::scanFields(text, fmt.toLatin1().constData(), out, n);
}

void Reader::handle(const QString &name)
{
    ParameterSet &d = m_d;
    // Not initialised: each branch uses just the entries below the count it got back. The longest
    // row read into it has 24 values.
    double f[64];
    if (name == QLatin1String("sbus1Default") || name == QLatin1String("sbus2Default")) {
        sbusSection(name.at(4) == QLatin1Char('1') ? 0 : 1);
    } else if (name == QLatin1String("sbusHoldSwitch")) {
        const int got = scan(text(), pattern(2), f, 2);
        for (int k = 0; k < got; ++k)
            choice(qint64(f[k]), noneFirst(d.holdSwitchNames), d.sbusHoldSwitch[k]);
    } else if (name.size() == 7 && name.startsWith(QLatin1String("sbus")) &&
               (name.at(4) == QLatin1Char('1') || name.at(4) == QLatin1Char('2')) &&
               name.at(5) == QLatin1Char('-') && name.at(6) >= QLatin1Char('0') &&
               name.at(6) <= QLatin1Char('2')) {
        // Check boxes: any value but 0 is ticked.
        const int k = name.at(4).unicode() - '1';
        // sbus2-1 gives k = 1 and g = 1 and so fills sbusHold[1][1]; the name test above has
        // already limited both digits.
        const int g = name.at(6).unicode() - '0';
        scanInto(text(), pattern(16), d.sbusHold[k][g], 16);
    } else if (name == QLatin1String("ckeyMap")) {
        // Five groups of three in one text, "a,b,c;a,b,c;" and so on. Value 7 lands in
        // ckeyMap[2][1], a key source; value 8 is the third of its group and is limited to 0 to
        // 100.
        const QString group = pattern(3);
        const int got = scan(text(), group + group + group + group + group, f, 15);
        for (int i = 0; i < got; ++i) {
            int &field = d.ckeyMap[i / 3][i % 3];
            if (i % 3 == 2)
                number(qint64(f[i]), 0, 100, field);
            else
                choice(qint64(f[i]), noneLast(d.keyMapNames, 255), field);
        }
    } else if (name == QLatin1String("sckeyMap")) {
        // Two rows of twelve, the first six of a row being key sources and the last six channel
        // values. Value 14 is source [1][2], value 19 is channel value [1][7].
        const int got = scan(text(), pattern(12) + pattern(12), f, 24);
        for (int i = 0; i < got; ++i) {
            int &field = d.sckeyMap[i / 12][i % 12];
            if (i % 12 < 6)
                choice(qint64(f[i]), noneLast(d.keyMapNames, 255), field);
            else
                number(qint64(f[i]), ChannelRange::Min, ChannelRange::Max, field);
        }
    } else if (name == QLatin1String("keyGear")) {
        const int got = scan(text(), pattern(24), f, 24);
        for (int i = 0; i < got; ++i)
            choice(qint64(f[i]), fixedList(0, 2), d.keyGear[i]);
    } else if (name == QLatin1String("hidMap")) {
        const int got = scan(text(), pattern(8), f, 8);
        for (int i = 0; i < got; ++i)
            choice(qint64(f[i]), indexed(d.hidMapNames), d.hidMap[i]);
    } else if (name == QLatin1String("hidOutput")) {
        choice(wholeInt(text()), fixedList(0, 2), d.hidOutput);
    } else if (name == QLatin1String("throttleHoldSwitch")) {
        // Kept in a variable because reading the text consumes the element, and the log line needs
        // it again.
        const QString t = text();
        choice(wholeInt(t), noneFirst(d.holdSwitchNames), d.throttleIndex);
        qCDebug(lcFile).noquote() << "throttle : " << t;
        qCDebug(lcFile) << "m_data.throttleIndex : " << d.throttleIndex;
    } else if (name == QLatin1String("throttleData")) {
        // The first number is the gear, so the file's positions are one ahead of throttleData:
        // f[1] goes to throttleData[0] with the channel range, f[2] and f[3] go to [1] and [2]
        // with 0 to 30.
        const int got = ParameterFile::scanFields(text(), "%d,%lg,%lg,%lg;", f, 4);
        if (got > 0) choice(qint64(f[0]), fixedList(0, 2), d.throttleGear);
        if (got > 1) real(f[1], ChannelRange::Min, ChannelRange::Max, d.throttleData[0]);
        for (int i = 2; i < got; ++i)
            real(f[i], 0, 30, d.throttleData[i - 1]);
    } else if (name == QLatin1String("freeWarning")) {
        number(wholeInt(text()), 0, 120, d.freeWarning);
    } else if (name == QLatin1String("lowVoltage")) {
        bool ok = false;
        // A text that is no number counts as 0, which the range then raises to its minimum, 4.2
        // where the set has no battery range. An exact read stores the 0.
        const double v = text().trimmed().toDouble(&ok);
        // The model's battery range, or the page's own without a model file.
        const bool known = d.minVolt < d.maxVolt;
        real(ok ? v : 0, known ? d.minVolt : 4.2, known ? d.maxVolt : 16.8, d.lowVoltage);
    } else if (name == QLatin1String("baud")) {
        const int baud = wholeInt(text());
        // The sign is tested before the cast, since -1 would become 4294967295 as quint32. A baud
        // outside the list is refused, not moved to the nearest one.
        if (baud >= 0 && (m_exact || ComprehensiveCodec::baudRates().contains(quint32(baud))))
            d.baud = baud;
        else
            ++m_fitted;
    } else if (name == QLatin1String("externalInput")) {
        choice(wholeInt(text()), fixedList(0, 1), d.externalInput);
    } else if (name == QLatin1String("sbusOutput")) {
        scanInto(text(), pattern(2), d.sbusOutput, 2); // check boxes
    } else if (name == QLatin1String("sbusPriority")) {
        number(wholeInt(text()), 0, 255, d.sbusPriority);
    } else if (name == QLatin1String("sbusVersion")) {
        sbusVersion(wholeInt(text()));
    } else if (name == QLatin1String("sbusControlSwitch")) {
        choice(wholeInt(text()), noneFirst(d.sbusControlNames), d.sbusControlSwitch);
    } else if (name.size() == 13 && name.startsWith(QLatin1String("sbusControl-")) &&
               name.at(12) >= QLatin1Char('0') && name.at(12) <= QLatin1Char('2')) {
        scanInto(text(), pattern(4), d.sbusControl[name.at(12).unicode() - '0'], 4); // check boxes
    } else if (name == QLatin1String("modulePowerState")) {
        // No closing semicolon, since radioModuleSection() writes this row and the next without
        // one.
        const int got = scan(text(), pattern(2, "%d", ""), f, 2);
        if (got > 0) choice(qint64(f[0]), fixedList(0, 1), d.modulePowerState[0]);
        if (got > 1) d.modulePowerState[1] = int(f[1]); // a check box
    } else if (name == QLatin1String("modulePhysicalCtl")) {
        const int got = scan(text(), pattern(2, "%d", ""), f, 2);
        if (got > 0) choice(qint64(f[0]), noneFirst(d.sbusControlNames), d.modulePhysicalCtl[0]);
        if (got > 1) number(qint64(f[1]), 1, 10, d.modulePhysicalCtl[1]);
    } else if (name == QLatin1String("TernGOutputMode")) {
        // 0 is a mode not known yet, as a file saved before the page was read holds it.
        choice(wholeInt(text()), fixedList(0, 3), d.TernGOutputMode);
    } else if (name == QLatin1String("TTLEnable")) {
        // Just 1 switches it on. Another number or an unreadable text gives 0, without being
        // counted as fitted and in an exact read too.
        d.TTLEnable = wholeInt(text()) == 1 ? 1 : 0;
    } else if (name == QLatin1String("CANEnable")) {
        d.CANEnable = wholeInt(text()) == 1 ? 1 : 0;
    } else if (name == QLatin1String("CANFrequency")) {
        number(wholeInt(text()), 10, 200, d.CANFrequency);
    } else if (name == QLatin1String("CANBaud")) {
        // Kept when it is one the module knows, so that write-all sends the
        // file's baud and a saved file reads back as it was written.
        const QString baud = text().trimmed();
        // An unknown baud leaves the old text and is not counted as fitted; missingElements() is
        // what reports it.
        if (AccessoryCodec::baudIndex(baud) >= 0) d.canBaudText = baud;
    } else if (name == QLatin1String("CANFrameCnt")) {
        // 0 is a file saved without frames: it loads as none (a text that is
        // no number is not taken for 0 here).
        bool ok = false;
        const int n = text().trimmed().toInt(&ok);
        // This sets how many records canFrame() may fill: frames that come before this element are
        // checked against the old count. accessorySection() writes the count first for that
        // reason. A refused count leaves the number of frames unchanged.
        if (ok && n >= 0 && n <= AccessoryCodec::MaxFrames)
            d.resizeCanFrames(n);
        else
            ++m_fitted;
    } else if (name == QLatin1String("CANFrame")) {
        canFrame(text());
    } else if (name == QLatin1String("TTLStream")) {
        ttlStream(text());
    }
}

// Per output one of its two bits (V1.0, V2.0); the low four bits are unused.
// An output without exactly one keeps the version shown.
void Reader::sbusVersion(qint64 v)
{
    if (m_exact) return asTyped(v, m_d.sbusVersion);
    // A value with a low bit set or outside a byte is refused as a whole, before either output is
    // looked at.
    if (v < 0 || v > 255 || (v & 0x0F) != 0) {
        ++m_fitted;
        return;
    }
    quint8 version = m_d.sbusVersion;
    bool fitted = false;
    // Output 0 uses bits 4 and 5, output 1 bits 6 and 7. 0x60 gives 2 for output 0 and 1 for
    // output 1, and both are taken. 0x10 gives 1 for output 0 but 0 for output 1, which then keeps
    // its two bits.
    for (int k = 0; k < 2; ++k) {
        const int shift = 4 + 2 * k;
        const int bits = int(v >> shift) & 3;
        if (bits == 1 || bits == 2)
            version = quint8((version & ~(3 << shift)) | (bits << shift));
        else
            fitted = true;
    }
    // The element counts as one fitted value, even when both outputs were refused.
    if (fitted) ++m_fitted;
    // Clears low bits that the set's old value may have brought along.
    m_d.sbusVersion = quint8(version & 0xF0);
}

// row is the position within the section and k the output; the sixteen values are channels. A
// short row changes just the channels it has.
void Reader::sbusRow(int row, int k, const QString &text)
{
    double f[16];
    const int got = scan(text, pattern(16), f, 16);
    int(&fields)[16] = m_d.sbusRow(row)[k];
    for (int c = 0; c < got; ++c) {
        const qint64 v = qint64(f[c]);
        switch (row) {
        case 0: // phase
            choice(v, fixedList(0, 1), fields[c]);
            break;
        case 1: // fineTuning
            number(v, -125, 125, fields[c]);
            break;
        case 2: // leftTrip
        case 3: // rightTrip
            number(v, 0, ChannelRange::Max, fields[c]);
            break;
        case 4: // safeProtectionState: the failsafe value's sign
            choice(v, fixedList(0, 1), fields[c]);
            break;
        case 5: // safeProtectionValue: its magnitude, 255 without failsafe
            // Taken before the range check, so that the "off" mark is stored as written and does
            // not count as fitted.
            if (v == 255)
                fields[c] = 255;
            else
                number(v, 0, ChannelRange::Max, fields[c]);
            break;
        case 6: // channelMap
            choice(v, noneLast(m_d.channelMapNames, 254), fields[c]);
            break;
        default: // noneValue
            number(v, -100, 100, fields[c]);
            break;
        }
    }
}

// The eight rows count by position; a section with another number of rows is
// not trusted at all.
void Reader::sbusSection(int k)
{
    // The texts are collected first and applied after the count is checked, so a section that is
    // refused leaves the output's old values whole.
    QStringList rows;
    // 1 stands for the section's own element, whose start tag has already been read. Known rows do
    // not change the depth because text() takes their end tag; other elements raise it and their
    // end tag lowers it again. The atEnd() test ends the loop on broken XML.
    int depth = 1;
    while (depth > 0 && !m_xml.atEnd()) {
        m_xml.readNext();
        if (m_xml.isEndElement()) {
            --depth;
        } else if (m_xml.isStartElement()) {
            const QString name = m_xml.name().toString();
            // The name decides whether a row counts, not where it goes: rows in another order are
            // stored by position all the same.
            const bool known = std::any_of(std::begin(ParameterSet::sbusRowNames),
                                           std::end(ParameterSet::sbusRowNames),
                                           [&](const char *r) { return name == QLatin1String(r); });
            if (known)
                rows.append(text()); // consumes the end tag too
            else
                ++depth;
        }
    }
    if (rows.size() != 8) {
        qCDebug(lcFile) << "sbus section" << k + 1 << "has" << rows.size() << "rows, ignored";
        return;
    }
    for (int i = 0; i < ParameterSet::SbusRowCount; ++i)
        sbusRow(i, k, rows.at(i));
}

// A short element stores the items it has; the rest of the record stays.
void Reader::canFrame(const QString &text)
{
    // split() gives at least one item even for an empty text, so at(0) below is valid. An empty
    // element then counts as index 0 and stores nothing but that index.
    const QStringList items = text.split(QLatin1Char(','));
    qCDebug(lcFile) << "CANFrame" << items;
    const qint64 index = itemValue(items.at(0));
    // The file's index is the place in canFrames. It must be below ten and below the frame count
    // in force; otherwise the whole element is dropped.
    if (index < 0 || index >= 10 || index >= m_d.canFrames.size()) return;
    CanFrameRecord &r = m_d.canFrames[int(index)];
    const Choices bitSources = indexed(m_d.nonlinearNames);
    const Choices byteSources = noneLast(m_d.linearNames, 254);
    // 160 items are 8 head values, 64 pairs of phase and source (8 to 135) and 8 triples of phase,
    // source and value (136 to 159). Item 11 is bitSource[1], since (11 - 8) / 2 is 1; item 140 is
    // byteSource[1], since 140 - 136 is 4. Items beyond 160 are ignored, as they would index past
    // the arrays.
    const int n = qMin(items.size(), 160);
    for (int i = 0; i < n; ++i) {
        const qint64 v = itemValue(items.at(i));
        if (i == 0)
            r.index = quint8(v);
        else if (i == 1)
            number(v, 0, 0xFFFF, r.standardId);
        else if (i == 2)
            number(v, 0, 0xFFFFFFFFLL, r.extendedId);
        else if (i == 3)
            choice(v, fixedList(0, 0, 4), r.idType);
        else if (i == 4)
            choice(v, fixedList(0, 0, 2), r.messageType);
        else if (i == 5)
            number(v, 0, 8, r.dataLength);
        else if (i == 6)
            number(v, 0, 255, r.configuredBytes);
        else if (i == 7)
            number(v, 0, 255, r.nonlinearBytes);
        else if (i < 136 && i % 2 == 0)
            choice(v, fixedList(0, 1), r.bitPhase[(i - 8) / 2]);
        else if (i < 136)
            choice(v, bitSources, r.bitSource[(i - 8) / 2]);
        else if ((i - 136) % 3 == 0)
            choice(v, fixedList(0, 1), r.bytePhase[(i - 136) / 3]);
        else if ((i - 136) % 3 == 1)
            choice(v, byteSources, r.byteSource[(i - 136) / 3]);
        else
            number(v, -127, 127, r.byteValue[(i - 136) / 3]);
    }
}

// 87 items by position: six head values, 40 slot phases (6 to 45), 40 slot channels (46 to 85) and
// the check mode. Item 50 is ttlSlotChannel[4]. A short text leaves the remaining fields as they
// were.
void Reader::ttlStream(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(','));
    qCDebug(lcFile) << "TTLStream" << items;
    const Choices channels = indexed(m_d.accessoryChannelNames);
    const int n = qMin(items.size(), 87);
    for (int i = 0; i < n; ++i) {
        const qint64 v = itemValue(items.at(i));
        switch (i) {
        case 0:
            number(v, 0, 255, m_d.ttlFrameHead);
            break;
        case 1:
            number(v, 0, 255, m_d.ttlFrameEnd);
            break;
        case 2:
            number(v, 10, 200, m_d.ttlFrequency);
            break;
        case 3:
            choice(v, fixedList(0, 1), m_d.ttlDataFormat);
            break;
        case 4:
            number(v, -10000, 10000, m_d.ttlRangeMin);
            break;
        case 5:
            number(v, -10000, 10000, m_d.ttlRangeMax);
            break;
        // Needs its own case: in the default branch 86 would be taken for slot channel 40, one
        // past the last.
        case 86:
            choice(v, fixedList(0, 3), m_d.ttlCheckMode);
            break;
        default:
            if (i < 46)
                choice(v, fixedList(0, 1), m_d.ttlSlotPhase[i - 6]);
            else
                choice(v, channels, m_d.ttlSlotChannel[i - 46]);
        }
    }
}

// Plain comparisons also work for UTF-8 bytes above 127, which can be negative as char and are
// undefined input for std::isspace. The terminating zero is no space, so skipping stops at the end
// of the text.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// --- Writing ------------------------------------------------------------------

QString ParameterFile::header()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<body>\r\n");
}

QString ParameterFile::footer()
{
    return QStringLiteral("</body>\r\n");
}

QString ParameterFile::sbusSection(const ParameterSet &data)
{
    return sbusOutputSection(data, 0) + sbusOutputSection(data, 1);
}

QString ParameterFile::holdSection(const ParameterSet &d)
{
    QString s = element("sbusHoldSwitch", row(d.sbusHoldSwitch, 2));
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 2; ++k)
            s += element(QStringLiteral("sbus%1-%2").arg(k + 1).arg(g), row(d.sbusHold[k][g], 16));
    return s;
}

QString ParameterFile::buttonSection(const ParameterSet &d)
{
    QString keys;
    for (const auto &key : d.ckeyMap)
        keys += row(key, 3);
    // The groups of ckeyMap follow each other on one line, each closed by a semicolon, as the
    // pattern in Reader::handle() expects. The same holds for the two rows of sckeyMap.
    return element("ckeyMap", keys) +
           element("sckeyMap", row(d.sckeyMap[0], 12) + row(d.sckeyMap[1], 12)) +
           element("keyGear", row(d.keyGear, 24));
}

QString ParameterFile::comprehensiveSection(const ParameterSet &d)
{
    QString s = element("hidMap", row(d.hidMap, 8));
    s += element("hidOutput", QString::number(d.hidOutput));
    s += element("throttleHoldSwitch", QString::number(d.throttleIndex));
    // Put together by hand because the gear is an integer and the rest are real numbers; the
    // result has to fit the pattern "%d,%lg,%lg,%lg;" used for reading.
    s += element("throttleData", QString::number(d.throttleGear) + QLatin1Char(',') +
                                     g6(d.throttleData[0]) + QLatin1Char(',') +
                                     g6(d.throttleData[1]) + QLatin1Char(',') +
                                     g6(d.throttleData[2]) + QLatin1Char(';'));
    // Read back with wholeInt(), which needs plain digits. g6() gives these for whole numbers
    // within the 0 to 120 range; it would switch to an exponent from 1000000 on.
    s += element("freeWarning", g6(d.freeWarning));
    s += element("lowVoltage", g6(d.lowVoltage));
    s += element("baud", QString::number(d.baud));
    s += element("externalInput", QString::number(d.externalInput));
    s += element("sbusOutput", row(d.sbusOutput, 2));
    s += element("sbusPriority", QString::number(d.sbusPriority));
    s += element("sbusVersion", QString::number(d.sbusVersion));
    s += element("sbusControlSwitch", QString::number(d.sbusControlSwitch));
    for (int g = 0; g < 3; ++g)
        s += element(QStringLiteral("sbusControl-%1").arg(g), row(d.sbusControl[g], 4));
    return s;
}

QString ParameterFile::radioModuleSection(const ParameterSet &d)
{
    return element("modulePowerState", joined(d.modulePowerState, 2)) +
           element("modulePhysicalCtl", joined(d.modulePhysicalCtl, 2));
}

QString ParameterFile::accessorySection(const ParameterSet &d)
{
    QString s = element("TernGOutputMode", QString::number(d.TernGOutputMode));
    s += element("TTLEnable", QString::number(d.TTLEnable));
    s += element("CANEnable", QString::number(d.CANEnable));
    s += element("CANFrequency", QString::number(d.CANFrequency));
    // The only free text of the file: escaped so that the file stays well-formed.
    s += element("CANBaud", d.canBaudText.toHtmlEscaped());
    // Has to stay ahead of the frames, because the reader sizes the list from it before it accepts
    // a frame.
    s += element("CANFrameCnt", QString::number(d.canFrames.size()));
    for (const CanFrameRecord &r : d.canFrames) {
        QStringList items;
        items.reserve(160);
        // The casts give the initialiser list a single type. The order of these eight values, and
        // of the pairs and triples after them, is the item order canFrame() reads by position.
        for (const qint64 v : {qint64(r.index), qint64(r.standardId), qint64(r.extendedId),
                               qint64(r.idType), qint64(r.messageType), qint64(r.dataLength),
                               qint64(r.configuredBytes), qint64(r.nonlinearBytes)})
            items << QString::number(v);
        for (int b = 0; b < 64; ++b)
            items << QString::number(r.bitPhase[b]) << QString::number(r.bitSource[b]);
        for (int k = 0; k < 8; ++k)
            items << QString::number(r.bytePhase[k]) << QString::number(r.byteSource[k])
                  << QString::number(r.byteValue[k]);
        s += element("CANFrame", items.join(QLatin1Char(',')));
    }
    QStringList items;
    items.reserve(87);
    items << QString::number(d.ttlFrameHead) << QString::number(d.ttlFrameEnd)
          << QString::number(d.ttlFrequency) << QString::number(d.ttlDataFormat)
          << QString::number(d.ttlRangeMin) << QString::number(d.ttlRangeMax);
    for (const quint8 v : d.ttlSlotPhase)
        items << QString::number(v);
    for (const quint8 v : d.ttlSlotChannel)
        items << QString::number(v);
    items << QString::number(d.ttlCheckMode);
    // Written without a line end, unlike the other elements, so the closing body tag follows on
    // the same line.
    s += QStringLiteral("<TTLStream>") + items.join(QLatin1Char(',')) +
         QStringLiteral("</TTLStream>");
    return s;
}

// The choice is between two sections: 2 gives the accessory elements and any other number the
// radio module's, so a document holds exactly one of them.
QString ParameterFile::moduleSection(const ParameterSet &data)
{
    return data.m_module == 2 ? accessorySection(data) : radioModuleSection(data);
}

QString ParameterFile::document(const ParameterSet &data)
{
    return document(data, QString());
}

QString ParameterFile::document(const ParameterSet &data, const BackupInfo &info)
{
    return document(data, backupElement(info));
}

// afterHeader goes inside body unchanged, so it must be empty or consist of complete, escaped
// elements. The Reader has no branch for the backup element and passes over it.
QString ParameterFile::document(const ParameterSet &data, const QString &afterHeader)
{
    return header() + afterHeader + sbusSection(data) + holdSection(data) + buttonSection(data) +
           comprehensiveSection(data) + moduleSection(data) + footer();
}

// --- The backup element -------------------------------------------------------

namespace {

// Indexed by page number, so the order must follow PageId. The keys are stored in files: renaming
// one makes readBackup() ignore it in files saved earlier. They are joined with spaces and must
// not contain one.
const char *const pageKeys[7] = {"sbus1",         "sbus2", "hold",     "buttons",
                                 "comprehensive", "radio", "accessory"};

// An attribute value: markup escaped, line ends kept as character
// references, and characters XML cannot carry at all replaced.
QString attribute(const QString &text)
{
    // An XML parser turns a literal line break or tab in an attribute into a space; as character
    // references they come back unchanged.
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '\n':
            out += QLatin1String("&#10;");
            break;
        case '\t':
            out += QLatin1String("&#9;");
            break;
        default:
            out += c.unicode() < 0x20 ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return out;
}

} // namespace

// The order of notRead counts. The time is compared to the millisecond while the file keeps whole
// seconds, so an info read back equals the saved one only if its time had no fraction.
bool ParameterFile::BackupInfo::operator==(const BackupInfo &o) const
{
    return model == o.model && module == o.module && firmware == o.firmware && time == o.time &&
           notRead == o.notRead;
}

QString ParameterFile::pageKey(PageId page)
{
    return QLatin1String(pageKeys[pageNumber(page)]);
}

// The time is stored in UTC: 14:30 in a zone two hours ahead is written as 12:30:00Z. With no
// unread pages the last attribute is empty, which readBackup() reads as an empty list.
QString ParameterFile::backupElement(const BackupInfo &info)
{
    QStringList notRead;
    for (const PageId page : info.notRead)
        notRead << pageKey(page);
    return QStringLiteral("<backup model=\"%1\" module=\"%2\" firmware=\"%3\" time=\"%4\" "
                          "notRead=\"%5\"/>")
               .arg(attribute(info.model))
               .arg(variantNumber(info.module))
               .arg(attribute(info.firmware),
                    info.time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")),
                    notRead.join(QLatin1Char(' '))) +
           crlf;
}

// The first backup element decides, at whatever depth it stands. info is written just for Found
// and keeps its content for the other results.
ParameterFile::BackupStatus ParameterFile::readBackup(const QByteArray &text, BackupInfo &info)
{
    QXmlStreamReader xml(text);
    std::optional<BackupInfo> found;
    bool malformed = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Once the element is judged, the loop still runs to the end, since an XML error further
        // down must win over a backup already found.
        if (found || malformed || !xml.isStartElement() || xml.name() != QLatin1String("backup"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        BackupInfo b;
        b.model = a.value(QLatin1String("model")).toString();
        bool ok = false;
        // A missing or unreadable attribute also converts to 0, so ok is needed to tell it from a
        // 0 that was written.
        const int module = a.value(QLatin1String("module")).toString().toInt(&ok);
        const std::optional<ModuleVariant> variant = variantFromNumber(module);
        if (!ok || !variant || b.model.isEmpty()) {
            malformed = true;
            continue;
        }
        b.module = *variant;
        b.firmware = a.value(QLatin1String("firmware")).toString();
        // A time that cannot be read leaves an invalid QDateTime and does not make the element
        // malformed, and neither does an empty firmware.
        b.time = QDateTime::fromString(a.value(QLatin1String("time")).toString(), Qt::ISODate);
        const QStringList keys = a.value(QLatin1String("notRead"))
                                     .toString()
                                     .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Keys that match no page are dropped without a message, and the pages keep the order of
        // the attribute.
        for (const QString &key : keys)
            for (const PageId page : allPages)
                if (key == pageKey(page)) b.notRead.append(page);
        found = b;
    }
    if (xml.hasError()) return BackupStatus::FormatError;
    if (malformed) return BackupStatus::Malformed;
    if (!found) return BackupStatus::Missing;
    info = *found;
    return BackupStatus::Found;
}

// --- Reading ------------------------------------------------------------------

ParameterFile::ReadStatus ParameterFile::read(const QByteArray &text, ParameterSet &data,
                                              int *fitted)
{
    // Parse into a copy and commit only a complete, well-formed document.
    ParameterSet copy = data;
    Reader reader(text, copy);
    if (!reader.run()) return ReadStatus::FormatError;
    data = copy;
    // Written on success only; after a format error the caller's variable still has its old value.
    // A null pointer means the count is not wanted.
    if (fitted) *fitted = reader.fitted();
    if (reader.fitted() > 0)
        qCInfo(lcFile) << "parameter file:" << reader.fitted() << "values out of range";
    return ReadStatus::Ok;
}

// Lists the names in writing order that do not occur in the text. Apart from the baud it looks at
// presence, not values, and it does not expect CANFrame, as a file may have no frames.
// ModuleVariant::None adds no module elements.
QStringList ParameterFile::missingElements(const QByteArray &text, ModuleVariant module)
{
    QStringList expected = {QStringLiteral("sbus1Default"), QStringLiteral("sbus2Default"),
                            QStringLiteral("sbusHoldSwitch")};
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 2; ++k)
            expected << QStringLiteral("sbus%1-%2").arg(k + 1).arg(g);
    expected << QStringLiteral("ckeyMap") << QStringLiteral("sckeyMap") << QStringLiteral("keyGear")
             << QStringLiteral("hidMap") << QStringLiteral("hidOutput")
             << QStringLiteral("throttleHoldSwitch") << QStringLiteral("throttleData")
             << QStringLiteral("freeWarning") << QStringLiteral("lowVoltage")
             << QStringLiteral("baud") << QStringLiteral("externalInput")
             << QStringLiteral("sbusOutput") << QStringLiteral("sbusPriority")
             << QStringLiteral("sbusVersion") << QStringLiteral("sbusControlSwitch");
    for (int g = 0; g < 3; ++g)
        expected << QStringLiteral("sbusControl-%1").arg(g);
    if (module == ModuleVariant::RadioModule)
        expected << QStringLiteral("modulePowerState") << QStringLiteral("modulePhysicalCtl");
    if (module == ModuleVariant::AccessoryOutput)
        expected << QStringLiteral("TernGOutputMode") << QStringLiteral("TTLEnable")
                 << QStringLiteral("CANEnable") << QStringLiteral("CANFrequency")
                 << QStringLiteral("CANBaud") << QStringLiteral("CANFrameCnt")
                 << QStringLiteral("TTLStream");
    // Errors are not reported here: parsing stops at the first one, and the elements after it
    // count as missing.
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        // A baud the module does not know is not taken either.
        if (xml.name() == QLatin1String("CANBaud") &&
            AccessoryCodec::baudIndex(xml.readElementText().trimmed()) < 0)
            continue;
        // readElementText() leaves the reader on the end tag, which has the same name, so a baud
        // that is known gets struck off as well.
        expected.removeAll(xml.name().toString());
    }
    return expected;
}

ParameterFile::ReadStatus ParameterFile::readExact(const QByteArray &text, ParameterSet &data,
                                                   ReadError *error)
{
    // Exact refers to the values, not to the set of elements: what the text lacks keeps the value
    // from data. error is filled on failure only.
    ParameterSet copy = data;
    Reader reader(text, copy, true);
    if (!reader.run()) {
        if (error) *error = reader.error();
        return ReadStatus::FormatError;
    }
    data = copy;
    return ReadStatus::Ok;
}

ParameterFile::ReadStatus ParameterFile::readFile(const QString &path, ParameterSet &data,
                                                  int *fitted)
{
    QFile file(path);
    // A file that cannot be opened leaves data and fitted untouched, as a format error in read()
    // does.
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFile).noquote() << "parameter file:" << path << file.errorString();
        return ReadStatus::OpenFailed;
    }
    return read(file.readAll(), data, fitted);
}

// Works like sscanf for %d and %lg and returns how many values it stored. It stops at the first
// mismatch and keeps what it has: "3,4;" against "%d,%d,%d;" gives 2, because the semicolon is not
// the expected comma. Fields beyond the count are not written.
int ParameterFile::scanFields(const QString &text, const char *pattern, double *fields, int max)
{
    // Has to stay alive during the scan because s points into it. Its terminating zero matches no
    // pattern character, space or digit, so the scan cannot run past the end.
    const QByteArray bytes = text.toUtf8();
    const char *s = bytes.constData();
    const char *p = pattern;
    int got = 0;
    // The loop ends as soon as max values are in, so whatever follows the last one, a missing
    // semicolon included, is not checked.
    while (*p && got < max) {
        if (isSpace(*p)) {
            while (isSpace(*s))
                ++s;
            ++p;
            continue;
        }
        if (*p != '%') {
            if (*s != *p) break;
            ++s;
            ++p;
            continue;
        }
        const bool real = std::strncmp(p, "%lg", 3) == 0;
        Q_ASSERT(real || std::strncmp(p, "%d", 2) == 0);
        p += real ? 3 : 2;
        // Spaces before a number are skipped, but not those before a comma: "1, 2" gives two
        // values, "1 ,2" just one.
        while (isSpace(*s))
            ++s;
        const char *start = s;
        if (*s == '+' || *s == '-') ++s;
        const char *digits = s;
        while (isDigit(*s))
            ++s;
        bool any = s > digits;
        if (real) {
            if (*s == '.') {
                ++s;
                const char *frac = s;
                while (isDigit(*s))
                    ++s;
                any = any || s > frac;
            }
            // e looks ahead and s moves only if a digit follows. "2e" is thus read as 2, and the
            // left-over letter then fails against the next pattern character.
            if (any && (*s == 'e' || *s == 'E')) {
                const char *e = s + 1;
                if (*e == '+' || *e == '-') ++e;
                if (isDigit(*e)) {
                    while (isDigit(*e))
                        ++e;
                    s = e;
                }
            }
        }
        // A sign or a point without a digit is no number and ends the scan. "5." and ".5" both
        // pass for %lg, whereas "3.7" for %d gives 3 and then stops at the point.
        if (!any) break;
        const QByteArray number(start, int(s - start));
        if (real) {
            fields[got++] = number.toDouble();
        } else {
            // Out-of-range numbers saturate instead of wrapping.
            bool ok = false;
            const qlonglong v = number.toLongLong(&ok);
            // The sign comes from the text because toLongLong() returns 0 on overflow, which would
            // not show the direction. 3000000000 becomes 2147483647, and a huge negative number
            // becomes INT_MIN.
            const bool negative = *start == '-';
            if (!ok || v > INT_MAX || v < INT_MIN)
                fields[got++] = negative ? double(INT_MIN) : double(INT_MAX);
            else
                fields[got++] = double(v);
        }
    }
    return got;
}

QString ParameterFile::withSuffix(const QString &typed)
{
    // A folder is no name to complete: saving there fails as it is.
    const QFileInfo info(typed);
    // What follows the last dot of the file name counts as a suffix, so "a.txt" and "my.v2" stay
    // as typed and "backup" becomes "backup.cfg".
    if (typed.isEmpty() || !info.suffix().isEmpty() || info.isDir()) return typed;
    // A name that ends in a dot has an empty suffix and gets here too; "backup." becomes
    // "backup.cfg" without a second dot.
    return typed.endsWith(QLatin1Char('.')) ? typed + QStringLiteral("cfg")
                                            : typed + QStringLiteral(".cfg");
}
