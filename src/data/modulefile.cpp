// SPDX-License-Identifier: GPL-3.0-or-later
#include "modulefile.h"

#include "data/appfolder.h"

#include <QFile>
#include <QLoggingCategory>
#include <QXmlStreamReader>

// Pulls the three name lists of one model out of the accessory module's XML and hands them to a
// parameter set. load opens the file and passes its bytes with the model's short name to parse,
// which gathers the three texts and lets splitNames cut them up. The set is written after parse
// has returned Loaded, so the three lists change together or stay as they were.
Q_LOGGING_CATEGORY(lcModuleFile, "selvane.data.modulefile")

namespace {
// Indexed by model number and compared with the element names case-sensitively, so the spelling
// here must match the file's, "LARCH" included.
const char *const shortNames[7] = {"Alder", "Birch", "Cedar", "Maple", "Hazel", "Rowan", "LARCH"};
constexpr int MaxChannels = 40;
} // namespace

QString ModuleFile::fileName()
{
    return QStringLiteral("TernModule.xml");
}

QString ModuleFile::path()
{
    return AppFolder::file(QStringLiteral("/config/") + fileName());
}

QString ModuleFile::shortName(int modelIndex)
{
    return modelIndex >= 0 && modelIndex < 7 ? QLatin1String(shortNames[modelIndex]) : QString();
}

// "1,CH1;2,CH2;" gives "CH1" and "CH2". Text after the last semicolon is dropped, and an empty
// item still yields an empty name, so later names keep their positions.
QStringList ModuleFile::splitNames(const QString &text)
{
    // Every name follows a comma and ends at a semicolon; what comes before
    // the comma is the module's code for it. An item without a comma is a
    // name of its own rather than a piece of the next item.
    QStringList names;
    int from = 0;
    for (int end = text.indexOf(QLatin1Char(';')); end >= 0;
         from = end + 1, end = text.indexOf(QLatin1Char(';'), from)) {
        const QString item = text.mid(from, end - from);
        const int comma = item.indexOf(QLatin1Char(','));
        names << (comma >= 0 ? item.mid(comma + 1) : item.trimmed());
    }
    return names;
}

ModuleFile::Status ModuleFile::parse(const QByteArray &xml, const QString &model, Names &names)
{
    if (model.isEmpty()) return Status::Rejected;
    QXmlStreamReader reader(xml);
    QString texts[3];
    int found[3] = {};
    bool seen = false;
    // It is 1 directly inside the model element and returns to 0 at its end tag; seen then keeps a
    // second element of that name from being entered.
    int depth = 0; // inside the model element: depth of the current element
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (depth > 0) {
                const auto name = reader.name(); // a view into the reader's buffer
                const int k = name == QLatin1String("linear")       ? 0
                              : name == QLatin1String("nonlinear")  ? 1
                              : name == QLatin1String("channelMap") ? 2
                                                                    : -1;
                if (k >= 0) {
                    // This also consumes the end tag, so depth must not be raised here. A repeated
                    // text overwrites the first, but its count of 2 rejects the file below.
                    texts[k] = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                    ++found[k];
                } else {
                    ++depth;
                }
            } else if (!seen && reader.name() == model) {
                seen = true;
                depth = 1;
            }
        } else if (reader.isEndElement() && depth > 0) {
            --depth;
        }
    }
    // Texts may already have been collected before the error, so this test has to come before any
    // use of them.
    if (reader.hasError()) {
        qCWarning(lcModuleFile).noquote() << fileName() << "line" << reader.lineNumber()
                                          << reader.errorString() << "- no names taken";
        return Status::Rejected;
    }
    if (!seen || found[0] != 1 || found[1] != 1 || found[2] != 1) {
        qCWarning(lcModuleFile).noquote()
            << fileName() << ": element" << model << (seen ? "lacks one of" : "missing, needs")
            << "linear, nonlinear, channelMap - no names taken";
        return Status::Rejected;
    }
    names.linear = splitNames(texts[0]);
    names.nonlinear = splitNames(texts[1]);
    names.channels = splitNames(texts[2]).mid(0, MaxChannels);
    return Status::Loaded;
}

ModuleFile::Status ModuleFile::load(ParameterSet &data, int modelIndex)
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcModuleFile).noquote() << path() << file.errorString();
        return Status::OpenFailed;
    }
    Names names;
    // An index outside 0 to 6 gives an empty short name, which parse rejects.
    const Status status = parse(file.readAll(), shortName(modelIndex), names);
    if (status == Status::Loaded) {
        data.linearNames = names.linear;
        data.nonlinearNames = names.nonlinear;
        data.accessoryChannelNames = names.channels;
    }
    return status;
}
