// SPDX-License-Identifier: GPL-3.0-or-later
#include "modeldefaults.h"

#include "appfolder.h"
#include "parameterset.h"

#include <QFile>
#include <QLoggingCategory>
#include <QXmlStreamReader>

// Fills a parameter set from a model's default XML file. load() turns the model index into a path,
// loadFile() opens it, and read() clears the five name lists and hands the device to a Reader,
// which walks the XML once and stores values as it meets them. Problems in the contents do not
// stop the load: they are logged and collected as warnings in the Result, and what was stored
// before them stays. The Reader's list parsing cuts values off the front of a string, so its
// helpers depend on being called in order.
Q_LOGGING_CATEGORY(lcModelDefaults, "selvane.data.modeldefaults")

namespace {

// The position in this array is the model index; fileName() checks its range against the same 7.
const char *const fileNames[7] = {"AlderConfig.xml", "BirchConfig.xml", "CedarConfig.xml",
                                  "MapleConfig.xml", "HazelConfig.xml", "RowanConfig.xml",
                                  "LarchConfig.xml"};

// Position decides which list a name element fills; the names only say which
// children of the annotation are name elements at all.
// Texts quoted in warnings stay short, whatever the file holds.
QString excerpt(const QString &text)
{
    constexpr int Max = 60;
    return text.size() <= Max ? text : text.left(Max) + QStringLiteral("…");
}

// Appends the names of a name list text to names while it holds fewer than
// MaxNames; total counts the items of every text appended to the same list,
// so the cap holds for the list as a whole however many sections feed it.
// The text's problems go to warnings as one line; the cap is told once.
void appendNames(const QString &text, QStringList &names, int &total, bool &capTold,
                 QStringList *warnings)
{
    // One pass over the text: a list of any length costs its length, and a
    // malformed one gives one warning, not one per item.
    int withoutKey = 0;
    int blanks = 0;
    QString firstWithoutKey;
    int from = 0;
    int semicolon;
    while ((semicolon = text.indexOf(QLatin1Char(';'), from)) >= 0) {
        // The comma is looked for inside the item only: an item without a key
        // must not swallow the next item's text.
        const QStringView item = QStringView(text).mid(from, semicolon - from);
        const int comma = item.indexOf(QLatin1Char(','));
        const QStringView name = comma < 0 ? item.trimmed() : item.mid(comma + 1);
        if (comma < 0 && withoutKey++ == 0)
            firstWithoutKey = item.trimmed().toString();
        else if (comma >= 0 && name != name.trimmed())
            ++blanks;
        // A list past the cap would cost every page's selection boxes their
        // build time; the items beyond it are only counted.
        ++total;
        if (names.size() < ModelDefaults::MaxNames) names.append(name.toString());
        from = semicolon + 1;
    }
    if (!warnings) return;
    QStringList problems;
    if (total > ModelDefaults::MaxNames && !capTold) {
        capTold = true;
        problems << QStringLiteral("%1 names, only the first %2 kept")
                        .arg(total)
                        .arg(ModelDefaults::MaxNames);
    }
    if (withoutKey)
        problems << QStringLiteral("%1 item(s) without a key (the first: \"%2\")")
                        .arg(withoutKey)
                        .arg(excerpt(firstWithoutKey));
    if (blanks) problems << QStringLiteral("%1 name(s) with surrounding blanks").arg(blanks);
    const QStringView rest = QStringView(text).mid(from);
    if (!rest.trimmed().isEmpty())
        problems << QStringLiteral("text after the last item ignored: \"%1\"")
                        .arg(excerpt(rest.toString()));
    if (!problems.isEmpty()) warnings->append(problems.join(QStringLiteral("; ")));
}

const char *const nameElements[5] = {"channelMap", "HoldSwitch", "KeyMap", "HidMap", "SbusControl"};

class Reader
{
public:
    Reader(ParameterSet &data, QIODevice *device, QStringList &warnings)
        : m_data(data), m_xml(device), m_warnings(warnings)
    {}

    void run()
    {
        // Unknown elements are simply stepped into, so a known element is found at any depth.
        // element() consumes a known one up to its end tag.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) element();
        }
        // Values stored before the error remain in the parameter set.
        if (m_xml.hasError())
            warn(QStringLiteral("XML error at line %1, column %2: %3; reading stopped")
                     .arg(m_xml.lineNumber())
                     .arg(m_xml.columnNumber())
                     .arg(m_xml.errorString()));
    }

private:
    void element()
    {
        // Copied into a string of its own, because name() only refers to the reader's current
        // token and text() moves the reader on.
        const QString name = m_xml.name().toString();
        if (name == QLatin1String("minVolt")) {
            m_data.minVolt = toDouble(name, text());
        } else if (name == QLatin1String("maxVolt")) {
            m_data.maxVolt = toDouble(name, text());
        } else if (name == QLatin1String("baud")) {
            m_data.baud = toInt(name, text());
        } else if (name == QLatin1String("sbusHoldSwitch")) {
            // Read once into v, since text() consumes the element; both outputs get the same
            // switch.
            const int v = toInt(name, text());
            m_data.sbusHoldSwitch[0] = v;
            m_data.sbusHoldSwitch[1] = v;
        } else if (name == QLatin1String("throttleHoldSwitch")) {
            m_data.throttleIndex = toInt(name, text());
        } else if (name == QLatin1String("annotation")) {
            annotation();
        } else if (name == QLatin1String("sbus1Default")) {
            sbusDefault(0);
        } else if (name == QLatin1String("sbus2Default")) {
            sbusDefault(1);
        } else if (name == QLatin1String("ckeyMap")) {
            QString t = text();
            // values() removes what it reads from t, so each group starts where the last one
            // ended. When the text runs out, the remaining keys keep their values.
            for (int g = 0; g < 5; ++g)
                if (!values(name, t, &m_data.ckeyMap[g][0], 3)) break;
            trailing(name, t);
        } else if (name == QLatin1String("sckeyMap")) {
            QString t = text();
            for (int g = 0; g < 2; ++g)
                if (!values(name, t, &m_data.sckeyMap[g][0], 12)) break;
            trailing(name, t);
        } else if (name == QLatin1String("keyGear")) {
            QString t = text();
            // Up to twelve: the rest of the 24 gears is left as it is.
            for (int i = 0; i < 12 && t.contains(QLatin1Char(';')); ++i) {
                int v = 0;
                // Only the twelfth value is ended by ";", the others by ",".
                if (!take(name, t, i == 11 ? ';' : ',', v)) break;
                m_data.keyGear[i] = v;
            }
            trailing(name, t);
        } else if (name == QLatin1String("hidMap")) {
            QString t = text();
            values(name, t, m_data.hidMap, 8);
            trailing(name, t);
        }
    }

    // Text inside nested elements is included instead of raising an XML error. The reader is left
    // on the element's end tag.
    QString text() { return m_xml.readElementText(QXmlStreamReader::IncludeChildElements); }

    // Collects the texts of the wanted children, in document order, up to the
    // end tag of the section that is current now.
    QStringList children(const char *const *names, int count)
    {
        QStringList texts;
        // Depth 1 is the section itself. An unwanted child raises it to 2 and its end tag lowers
        // it again, so wanted elements inside such a child are found too; the section's own end
        // tag brings it to 0 and ends the loop.
        int depth = 1;
        while (depth > 0 && !m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) {
                bool wanted = false;
                for (int i = 0; i < count && !wanted; ++i)
                    wanted = m_xml.name() == QLatin1String(names[i]);
                if (wanted)
                    texts.append(text()); // consumes the element's end tag too
                else
                    ++depth;
            } else if (m_xml.isEndElement()) {
                --depth;
            }
        }
        return texts;
    }

    void annotation()
    {
        const QStringList texts = children(nameElements, 5);
        if (texts.size() != 5) {
            warn(QStringLiteral("annotation holds %1 name lists instead of 5; no names stored")
                     .arg(texts.size()));
            return;
        }
        QStringList *lists[5] = {&m_data.channelMapNames, &m_data.holdSwitchNames,
                                 &m_data.keyMapNames, &m_data.hidMapNames,
                                 &m_data.sbusControlNames};
        for (int i = 0; i < 5; ++i) {
            QStringList problems;
            appendNames(texts.at(i), *lists[i], m_nameTotals[i], m_capTold[i], &problems);
            for (const QString &p : qAsConst(problems))
                warn(QStringLiteral("annotation list %1: %2").arg(i + 1).arg(p));
        }
    }

    void sbusDefault(int output)
    {
        const QString section =
            output == 0 ? QStringLiteral("sbus1Default") : QStringLiteral("sbus2Default");
        // The texts come in document order and the i-th one goes into row i, so the elements must
        // stand in the order of sbusRowNames.
        const QStringList texts = children(ParameterSet::sbusRowNames, ParameterSet::SbusRowCount);
        if (texts.size() != 8) {
            warn(QStringLiteral("%1 holds %2 of the 8 settings; section ignored")
                     .arg(section)
                     .arg(texts.size()));
            return;
        }
        for (int i = 0; i < 8; ++i) {
            QString t = texts.at(i);
            const QString where =
                section + QLatin1Char('/') + QLatin1String(ParameterSet::sbusRowNames[i]);
            // Tested before values() runs, because that stores as it goes and would overwrite part
            // of the row.
            if (!t.contains(QLatin1Char(';'))) {
                warn(where + QStringLiteral(": no \";\", left unchanged"));
                continue;
            }
            values(where, t, m_data.sbusRow(i)[output], 16);
            trailing(where, t);
        }
    }

    // n values into out, the first n - 1 ended by ",", the last by ";".
    // Stops (keeping the remaining entries) when the text runs out.
    bool values(const QString &where, QString &t, int *out, int n)
    {
        for (int i = 0; i < n; ++i) {
            int v = 0;
            // For n = 3 the text "1,2,3;4,5,6;" gives 1, 2 and 3 and leaves "4,5,6;" in t for the
            // next call. Values taken before a failure stay stored.
            if (!take(where, t, i == n - 1 ? ';' : ',', v)) return false;
            out[i] = v;
        }
        return true;
    }

    // The text before the separator is the value; without the separator the
    // whole rest is. False when nothing is left to take.
    bool take(const QString &where, QString &t, char sep, int &value)
    {
        if (t.trimmed().isEmpty()) {
            warn(where + QStringLiteral(": too few values, the rest left unchanged"));
            return false;
        }
        const int at = t.indexOf(QLatin1Char(sep));
        const QString item = at < 0 ? t : t.left(at);
        // Without the separator the rest is used up, so the next call reports too few values.
        if (at < 0)
            t.clear();
        else
            t.remove(0, at + 1);
        // An item that is not a number counts as taken, with value 0, so one bad item does not
        // shift those after it.
        value = toInt(where, item);
        return true;
    }

    void trailing(const QString &where, const QString &rest)
    {
        // Blanks and line breaks after the last separator are accepted without a warning.
        if (!rest.trimmed().isEmpty())
            warn(where +
                 QStringLiteral(": text after the last value ignored: \"%1\"").arg(excerpt(rest)));
    }

    int toInt(const QString &where, const QString &s)
    {
        bool ok = false;
        // The conversion also fails for a number beyond the int range, which is then stored as 0
        // like any other unreadable text.
        const int v = s.trimmed().toInt(&ok);
        if (!ok)
            warn(where + QStringLiteral(": \"%1\" is not an integer, 0 stored").arg(excerpt(s)));
        return ok ? v : 0;
    }

    double toDouble(const QString &where, const QString &s)
    {
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        if (!ok) warn(where + QStringLiteral(": \"%1\" is not a number, 0 stored").arg(excerpt(s)));
        return ok ? v : 0.0;
    }

    void warn(const QString &text)
    {
        // noquote() keeps the quotation marks inside the texts from being escaped in the log.
        qCWarning(lcModelDefaults).noquote() << text;
        m_warnings.append(text);
    }

    ParameterSet &m_data;
    QXmlStreamReader m_xml;
    QStringList &m_warnings;
    // Per name list, over every annotation section of the file.
    int m_nameTotals[5] = {};
    bool m_capTold[5] = {};
};

} // namespace

QString ModelDefaults::fileName(int modelIndex)
{
    // The null string marks an index without a file; load() tests for it before it builds a path.
    if (modelIndex < 0 || modelIndex >= 7) return QString();
    return QLatin1String(fileNames[modelIndex]);
}

QString ModelDefaults::filePath(int modelIndex)
{
    return AppFolder::file(QStringLiteral("/config/") + fileName(modelIndex));
}

ModelDefaults::Result ModelDefaults::load(ParameterSet &data, int modelIndex)
{
    if (fileName(modelIndex).isEmpty()) {
        Result r;
        r.status = Result::OpenFailed;
        r.warnings.append(
            QStringLiteral("no model default file for model index %1").arg(modelIndex));
        qCWarning(lcModelDefaults).noquote() << r.warnings.constLast();
        return r;
    }
    return loadFile(data, filePath(modelIndex));
}

ModelDefaults::Result ModelDefaults::loadFile(ParameterSet &data, const QString &path)
{
    QFile file(path);
    // Returns before read() is called, so a file that cannot be opened leaves the parameter set
    // and its name lists untouched.
    if (!file.open(QIODevice::ReadOnly)) {
        Result r;
        r.status = Result::OpenFailed;
        r.warnings.append(path + QStringLiteral(": ") + file.errorString());
        qCWarning(lcModelDefaults).noquote() << r.warnings.constLast();
        return r;
    }
    Result r = read(data, &file);
    file.close();
    return r;
}

ModelDefaults::Result ModelDefaults::read(ParameterSet &data, QIODevice *device)
{
    Result r;
    // All five lists start empty, so a second read does not double the
    // SBUS control names.
    data.channelMapNames.clear();
    data.holdSwitchNames.clear();
    data.keyMapNames.clear();
    data.hidMapNames.clear();
    data.sbusControlNames.clear();
    Reader(data, device, r.warnings).run();
    return r;
}

QStringList ModelDefaults::parseNames(const QString &text, QStringList *warnings)
{
    QStringList names;
    int total = 0;
    bool capTold = false;
    appendNames(text, names, total, capTold, warnings);
    return names;
}
