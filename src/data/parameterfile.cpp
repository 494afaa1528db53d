// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameterfile.h"

#include "data/accessorycodec.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

Q_LOGGING_CATEGORY(lcFile, "selvane.data")

namespace {

const QString crlf = QStringLiteral("\r\n");

QString g6(double v)
{
    return QString::number(v, 'g', 6);
}

template <typename T> QString joined(const T *values, int n, QChar separator = QLatin1Char(','))
{
    QString s;
    for (int i = 0; i < n; ++i) {
        if (i) s += separator;
        s += QString::number(values[i]);
    }
    return s;
}

QString element(const char *name, const QString &text)
{
    const QString n = QLatin1String(name);
    return QLatin1Char('<') + n + QLatin1Char('>') + text + QLatin1String("</") + n +
           QLatin1Char('>') + crlf;
}

QString element(const QString &name, const QString &text)
{
    return element(name.toLatin1().constData(), text);
}

// One value row: "v1,…,vn;".
template <typename T> QString row(const T *values, int n)
{
    return joined(values, n) + QLatin1Char(';');
}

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
    double fields[64];
    Q_ASSERT(n <= 64);
    const int got = ParameterFile::scanFields(text, fmt.toLatin1().constData(), fields, n);
    for (int i = 0; i < got; ++i)
        out[i] = T(fields[i]);
}

int wholeInt(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

qint64 itemValue(const QString &item)
{
    bool ok = false;
    const qint64 v = item.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

class Reader
{
public:
    Reader(const QByteArray &text, ParameterSet &data) : m_xml(text), m_d(data) {}

    bool run()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) handle(m_xml.name().toString());
        }
        if (m_xml.hasError()) {
            qCWarning(lcFile).noquote()
                << "parameter file: XML error at line" << m_xml.lineNumber() << m_xml.errorString();
            return false;
        }
        return true;
    }

private:
    QString text() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements); }

    void handle(const QString &name);
    void sbusSection(int k);
    void canFrame(const QString &text);
    void ttlStream(const QString &text);

    QXmlStreamReader m_xml;
    ParameterSet &m_d;
};

void Reader::handle(const QString &name)
{
    ParameterSet &d = m_d;
    if (name == QLatin1String("sbus1Default") || name == QLatin1String("sbus2Default")) {
        sbusSection(name.at(4) == QLatin1Char('1') ? 0 : 1);
    } else if (name == QLatin1String("sbusHoldSwitch")) {
        scanInto(text(), pattern(2), d.sbusHoldSwitch, 2);
    } else if (name.size() == 7 && name.startsWith(QLatin1String("sbus")) &&
               (name.at(4) == QLatin1Char('1') || name.at(4) == QLatin1Char('2')) &&
               name.at(5) == QLatin1Char('-') && name.at(6) >= QLatin1Char('0') &&
               name.at(6) <= QLatin1Char('2')) {
        const int k = name.at(4).unicode() - '1';
        const int g = name.at(6).unicode() - '0';
        scanInto(text(), pattern(16), d.sbusHold[k][g], 16);
    } else if (name == QLatin1String("ckeyMap")) {
        const QString group = pattern(3);
        scanInto(text(), group + group + group + group + group, &d.ckeyMap[0][0], 15);
    } else if (name == QLatin1String("sckeyMap")) {
        scanInto(text(), pattern(12) + pattern(12), &d.sckeyMap[0][0], 24);
    } else if (name == QLatin1String("keyGear")) {
        scanInto(text(), pattern(24), d.keyGear, 24);
    } else if (name == QLatin1String("hidMap")) {
        scanInto(text(), pattern(8), d.hidMap, 8);
    } else if (name == QLatin1String("hidOutput")) {
        d.hidOutput = wholeInt(text());
    } else if (name == QLatin1String("throttleHoldSwitch")) {
        const QString t = text();
        d.throttleIndex = wholeInt(t);
        qCDebug(lcFile).noquote() << "throttle : " << t;
        qCDebug(lcFile) << "m_data.throttleIndex : " << d.throttleIndex;
    } else if (name == QLatin1String("throttleData")) {
        double f[4];
        const int got = ParameterFile::scanFields(text(), "%d,%lg,%lg,%lg;", f, 4);
        if (got > 0) d.throttleGear = int(f[0]);
        for (int i = 1; i < got; ++i)
            d.throttleData[i - 1] = f[i];
    } else if (name == QLatin1String("freeWarning")) {
        d.freeWarning = wholeInt(text());
    } else if (name == QLatin1String("lowVoltage")) {
        bool ok = false;
        const double v = text().trimmed().toDouble(&ok);
        d.lowVoltage = ok ? v : 0;
    } else if (name == QLatin1String("baud")) {
        d.baud = wholeInt(text());
    } else if (name == QLatin1String("externalInput")) {
        d.externalInput = wholeInt(text());
    } else if (name == QLatin1String("sbusOutput")) {
        scanInto(text(), pattern(2), d.sbusOutput, 2);
    } else if (name == QLatin1String("sbusPriority")) {
        d.sbusPriority = quint8(wholeInt(text()));
    } else if (name == QLatin1String("sbusVersion")) {
        d.sbusVersion = quint8(wholeInt(text()));
    } else if (name == QLatin1String("sbusControlSwitch")) {
        d.sbusControlSwitch = wholeInt(text());
    } else if (name.size() == 13 && name.startsWith(QLatin1String("sbusControl-")) &&
               name.at(12) >= QLatin1Char('0') && name.at(12) <= QLatin1Char('2')) {
        scanInto(text(), pattern(4), d.sbusControl[name.at(12).unicode() - '0'], 4);
    } else if (name == QLatin1String("modulePowerState")) {
        scanInto(text(), pattern(2, "%d", ""), d.modulePowerState, 2);
    } else if (name == QLatin1String("modulePhysicalCtl")) {
        scanInto(text(), pattern(2, "%d", ""), d.modulePhysicalCtl, 2);
    } else if (name == QLatin1String("TernGOutputMode")) {
        d.TernGOutputMode = wholeInt(text());
    } else if (name == QLatin1String("TTLEnable")) {
        d.TTLEnable = wholeInt(text()) == 1 ? 1 : 0;
    } else if (name == QLatin1String("CANEnable")) {
        d.CANEnable = wholeInt(text()) == 1 ? 1 : 0;
    } else if (name == QLatin1String("CANFrequency")) {
        d.CANFrequency = quint8(wholeInt(text()));
    } else if (name == QLatin1String("CANBaud")) {
        // Kept when it is one the module knows, so that write-all sends the
        // file's baud and a saved file reads back as it was written.
        const QString baud = text().trimmed();
        if (AccessoryCodec::baudIndex(baud) >= 0) d.canBaudText = baud;
    } else if (name == QLatin1String("CANFrameCnt")) {
        // 0 is a file saved without frames: it loads as none (a text that is
        // no number is not taken for 0 here).
        bool ok = false;
        const int n = text().trimmed().toInt(&ok);
        if (ok && n >= 0 && n <= AccessoryCodec::MaxFrames) d.resizeCanFrames(n);
    } else if (name == QLatin1String("CANFrame")) {
        canFrame(text());
    } else if (name == QLatin1String("TTLStream")) {
        ttlStream(text());
    }
}

// The eight rows count by position; a section with another number of rows is
// not trusted at all.
void Reader::sbusSection(int k)
{
    QStringList rows;
    int depth = 1;
    while (depth > 0 && !m_xml.atEnd()) {
        m_xml.readNext();
        if (m_xml.isEndElement()) {
            --depth;
        } else if (m_xml.isStartElement()) {
            const QString name = m_xml.name().toString();
            const bool known = std::any_of(std::begin(ParameterSet::sbusRowNames), std::end(ParameterSet::sbusRowNames),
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
        scanInto(rows.at(i), pattern(16), m_d.sbusRow(i)[k], 16);
}

// A short element stores the items it has; the rest of the record stays.
void Reader::canFrame(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(','));
    qCDebug(lcFile) << "CANFrame" << items;
    const qint64 index = itemValue(items.at(0));
    if (index < 0 || index >= 10 || index >= m_d.canFrames.size()) return;
    CanFrameRecord &r = m_d.canFrames[int(index)];
    const int n = qMin(items.size(), 160);
    for (int i = 0; i < n; ++i) {
        const qint64 v = itemValue(items.at(i));
        if (i == 0)
            r.index = quint8(v);
        else if (i == 1)
            r.standardId = quint16(v);
        else if (i == 2)
            r.extendedId = quint32(v);
        else if (i == 3)
            r.idType = quint8(v);
        else if (i == 4)
            r.messageType = quint8(v);
        else if (i == 5)
            r.dataLength = quint8(v);
        else if (i == 6)
            r.configuredBytes = quint8(v);
        else if (i == 7)
            r.nonlinearBytes = quint8(v);
        else if (i < 136 && i % 2 == 0)
            r.bitPhase[(i - 8) / 2] = quint8(v);
        else if (i < 136)
            r.bitSource[(i - 8) / 2] = quint8(v);
        else if ((i - 136) % 3 == 0)
            r.bytePhase[(i - 136) / 3] = quint8(v);
        else if ((i - 136) % 3 == 1)
            r.byteSource[(i - 136) / 3] = quint8(v);
        else
            r.byteValue[(i - 136) / 3] = qint8(quint8(v));
    }
}

void Reader::ttlStream(const QString &text)
{
    const QStringList items = text.split(QLatin1Char(','));
    qCDebug(lcFile) << "TTLStream" << items;
    const int n = qMin(items.size(), 87);
    for (int i = 0; i < n; ++i) {
        const qint64 v = itemValue(items.at(i));
        switch (i) {
        case 0:
            m_d.ttlFrameHead = quint8(v);
            break;
        case 1:
            m_d.ttlFrameEnd = quint8(v);
            break;
        case 2:
            m_d.ttlFrequency = quint8(v);
            break;
        case 3:
            m_d.ttlDataFormat = quint8(v);
            break;
        case 4:
            m_d.ttlRangeMin = qint16(quint16(v));
            break;
        case 5:
            m_d.ttlRangeMax = qint16(quint16(v));
            break;
        case 86:
            m_d.ttlCheckMode = quint8(v);
            break;
        default:
            if (i < 46)
                m_d.ttlSlotPhase[i - 6] = quint8(v);
            else
                m_d.ttlSlotChannel[i - 46] = quint8(v);
        }
    }
}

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
    return element("ckeyMap", keys) +
           element("sckeyMap", row(d.sckeyMap[0], 12) + row(d.sckeyMap[1], 12)) +
           element("keyGear", row(d.keyGear, 24));
}

QString ParameterFile::comprehensiveSection(const ParameterSet &d)
{
    QString s = element("hidMap", row(d.hidMap, 8));
    s += element("hidOutput", QString::number(d.hidOutput));
    s += element("throttleHoldSwitch", QString::number(d.throttleIndex));
    s += element("throttleData", QString::number(d.throttleGear) + QLatin1Char(',') +
                                     g6(d.throttleData[0]) + QLatin1Char(',') +
                                     g6(d.throttleData[1]) + QLatin1Char(',') +
                                     g6(d.throttleData[2]) + QLatin1Char(';'));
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
    s += element("CANFrameCnt", QString::number(d.canFrames.size()));
    for (const CanFrameRecord &r : d.canFrames) {
        QStringList items;
        items.reserve(160);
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
    s += QStringLiteral("<TTLStream>") + items.join(QLatin1Char(',')) +
         QStringLiteral("</TTLStream>");
    return s;
}

QString ParameterFile::moduleSection(const ParameterSet &data)
{
    return data.m_module == 2 ? accessorySection(data) : radioModuleSection(data);
}

QString ParameterFile::document(const ParameterSet &data)
{
    return header() + sbusSection(data) + holdSection(data) + buttonSection(data) +
           comprehensiveSection(data) + moduleSection(data) + footer();
}

// --- Reading ------------------------------------------------------------------

ParameterFile::ReadStatus ParameterFile::read(const QByteArray &text, ParameterSet &data)
{
    // Parse into a copy and commit only a complete, well-formed document.
    ParameterSet copy = data;
    if (!Reader(text, copy).run()) return ReadStatus::FormatError;
    data = copy;
    return ReadStatus::Ok;
}

ParameterFile::ReadStatus ParameterFile::readFile(const QString &path, ParameterSet &data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcFile).noquote() << "parameter file:" << path << file.errorString();
        return ReadStatus::OpenFailed;
    }
    return read(file.readAll(), data);
}

int ParameterFile::scanFields(const QString &text, const char *pattern, double *fields, int max)
{
    const QByteArray bytes = text.toUtf8();
    const char *s = bytes.constData();
    const char *p = pattern;
    int got = 0;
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
        if (!any) break;
        const QByteArray number(start, int(s - start));
        if (real) {
            fields[got++] = number.toDouble();
        } else {
            // Out-of-range numbers saturate instead of wrapping.
            bool ok = false;
            const qlonglong v = number.toLongLong(&ok);
            const bool negative = *start == '-';
            if (!ok || v > INT_MAX || v < INT_MIN)
                fields[got++] = negative ? double(INT_MIN) : double(INT_MAX);
            else
                fields[got++] = double(v);
        }
    }
    return got;
}
