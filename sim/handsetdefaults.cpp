// SPDX-License-Identifier: GPL-3.0-or-later
#include "handsetdefaults.h"

#include "handsetmodel.h"
#include "simlog.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace HandsetDefaults {
namespace {
/// The integers of a text like "1,2,3;4,5,6;" in order.
QVector<int> integers(const QString &text)
{
    QVector<int> v;
    static const QRegularExpression sep(QStringLiteral("[,;]"));
    const QStringList parts = text.split(sep);
    for (int i = 0; i < parts.size(); ++i) {
        const QString t = parts.at(i).trimmed();
        // A trailing empty part after the last ";" is not a value.
        if (t.isEmpty() && i == parts.size() - 1) break;
        v.append(t.toInt());
    }
    return v;
}

void take(const QVector<int> &values, int *into, int n)
{
    for (int i = 0; i < n && i < values.size(); ++i)
        into[i] = values.at(i);
}

/// The texts of the child elements of the current element, up to its end tag.
QStringList childTexts(QXmlStreamReader &xml)
{
    QStringList texts;
    while (xml.readNextStartElement())
        texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    return texts;
}

void readSbus(QXmlStreamReader &xml, ParameterSet &p, int out)
{
    const QStringList t = childTexts(xml);
    if (t.size() != 8) return;
    int(*fields[8])[16] = {&p.phase[out],
                           &p.fineTuning[out],
                           &p.leftTrip[out],
                           &p.rightTrip[out],
                           &p.safeProtectionState[out],
                           &p.safeProtectionValue[out],
                           &p.channelMap[out],
                           &p.noneValue[out]};
    for (int i = 0; i < 8; ++i)
        if (t.at(i).contains(QLatin1Char(';'))) take(integers(t.at(i)), *fields[i], 16);
}
} // namespace

ParameterSet builtIn(int modelIndex)
{
    ParameterSet p;
    p.modelIndex = modelIndex;
    for (int out = 0; out < 2; ++out) {
        for (int c = 0; c < 16; ++c) {
            p.leftTrip[out][c] = 100;
            p.rightTrip[out][c] = 100;
            p.safeProtectionValue[out][c] = 255;
            p.channelMap[out][c] = c;
        }
        p.sbusHoldSwitch[out] = 255;
        p.sbusOutput[out] = 1;
    }
    for (auto &k : p.ckeyMap) {
        k[0] = k[1] = 255;
        k[2] = 1;
    }
    for (int i = 0; i < 6; ++i) {
        p.sckeyMap[0][i] = p.sckeyMap[1][i] = 255;
    }
    for (int i = 0; i < 8; ++i)
        p.hidMap[i] = i;
    p.throttleIndex = 255;
    p.throttleData[1] = 1.0;
    p.throttleData[2] = 1.0;
    p.freeWarning = 10;
    p.minVolt = 6.0;
    p.maxVolt = 8.4;
    p.lowVoltage = 6.8;
    p.baud = 115200;
    p.externalInput = 1; // wire value 0: off
    p.sbusPriority = 0;
    p.sbusVersion = 0x50; // V1.0 on both outputs
    p.sbusControlSwitch = 255;
    p.modulePowerState[0] = 1;
    p.modulePhysicalCtl[0] = 255;
    p.modulePhysicalCtl[1] = 3;
    p.TernGOutputMode = 1;
    p.CANFrequency = 50;
    p.canBaudText = QStringLiteral("250K");
    p.ttlFrameHead = 0x0F;
    p.ttlFrameEnd = 0x00;
    p.ttlFrequency = 50;
    p.ttlRangeMin = -1000;
    p.ttlRangeMax = 1000;
    for (int i = 0; i < 40; ++i)
        p.ttlSlotChannel[i] = quint8(i);
    return p;
}

QString fileName(int modelIndex)
{
    const QString id = HandsetModel::at(modelIndex).id;
    return id.left(1) + id.mid(1).toLower() + QStringLiteral("Config.xml");
}

bool overlayFile(const QString &path, ParameterSet &p)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("minVolt")) {
            p.minVolt = xml.readElementText().toDouble();
        } else if (name == QLatin1String("maxVolt")) {
            p.maxVolt = xml.readElementText().toDouble();
        } else if (name == QLatin1String("baud")) {
            p.baud = xml.readElementText().toInt();
        } else if (name == QLatin1String("sbus1Default")) {
            readSbus(xml, p, 0);
        } else if (name == QLatin1String("sbus2Default")) {
            readSbus(xml, p, 1);
        } else if (name == QLatin1String("sbusHoldSwitch")) {
            p.sbusHoldSwitch[0] = p.sbusHoldSwitch[1] = xml.readElementText().toInt();
        } else if (name == QLatin1String("throttleHoldSwitch")) {
            p.throttleIndex = xml.readElementText().toInt();
        } else if (name == QLatin1String("ckeyMap")) {
            take(integers(xml.readElementText()), &p.ckeyMap[0][0], 15);
        } else if (name == QLatin1String("sckeyMap")) {
            take(integers(xml.readElementText()), &p.sckeyMap[0][0], 24);
        } else if (name == QLatin1String("keyGear")) {
            take(integers(xml.readElementText()), p.keyGear, 12);
        } else if (name == QLatin1String("hidMap")) {
            take(integers(xml.readElementText()), p.hidMap, 8);
        } else if (name == QLatin1String("annotation")) {
            xml.skipCurrentElement(); // names are the tool's business, not the handset's
        }
    }
    if (xml.hasError()) qCWarning(lcSim).noquote() << path << xml.errorString();
    // A threshold outside the model's range would be refused by the page.
    if (p.maxVolt > p.minVolt) p.lowVoltage = std::clamp(p.lowVoltage, p.minVolt, p.maxVolt);
    return true;
}

ParameterSet forModel(int modelIndex, const QString &configDir)
{
    ParameterSet p = builtIn(modelIndex);
    if (!configDir.isEmpty()) {
        const QString path = configDir + QLatin1Char('/') + fileName(modelIndex);
        if (overlayFile(path, p)) qCDebug(lcSim).noquote() << "defaults from" << path;
    }
    return p;
}

int accessorySlots(int modelIndex, const QString &configDir)
{
    QFile file(configDir + QStringLiteral("/TernModule.xml"));
    if (configDir.isEmpty() || !file.open(QIODevice::ReadOnly)) return 16;
    const QString model = HandsetModel::at(modelIndex).shortName;
    QXmlStreamReader xml(&file);
    bool inModel = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == model) {
            inModel = true;
        } else if (xml.isEndElement() && xml.name() == model) {
            inModel = false;
        } else if (inModel && xml.isStartElement() && xml.name() == QLatin1String("channelMap")) {
            const int n = xml.readElementText().count(QLatin1Char(';'));
            return std::clamp(n, 1, 40);
        }
    }
    return 16;
}

} // namespace HandsetDefaults
