// SPDX-License-Identifier: GPL-3.0-or-later
#include "handsetdefaults.h"

#include "data/modeldefaults.h"
#include "handsetmodel.h"
#include "simlog.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace HandsetDefaults {
// Starting values that need no file; forModel() lays the model's file over them, so they also
// serve when that file cannot be loaded.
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

// Keeps the first character of the id and lowers the rest: an id "ABCD" gives "AbcdConfig.xml".
QString fileName(int modelIndex)
{
    const QString id = HandsetModel::at(modelIndex).id;
    return id.left(1) + id.mid(1).toLower() + QStringLiteral("Config.xml");
}

// Returns false when the file does not load. After a load the threshold is pulled into the new
// range, so 6.8 with a range of 7.0 to 8.4 becomes 7.0; an empty or reversed range leaves it
// alone, since std::clamp needs ordered bounds.
bool overlayFile(const QString &path, ParameterSet &p)
{
    // The tool's own reader, so the handset starts from exactly what the tool
    // believes its defaults are.
    if (ModelDefaults::loadFile(p, path).status != ModelDefaults::Result::Loaded) return false;
    // The file gives the threshold's range but not the threshold.
    if (p.maxVolt > p.minVolt) p.lowVoltage = std::clamp(p.lowVoltage, p.minVolt, p.maxVolt);
    return true;
}

// A failed load is not reported to the caller, who gets a set either way; only a successful one is
// logged. An empty configDir skips the file.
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
    // With an empty configDir this path would point at the root directory, so the emptiness test
    // has to come before open().
    QFile file(configDir + QStringLiteral("/TernModule.xml"));
    if (configDir.isEmpty() || !file.open(QIODevice::ReadOnly)) return 16;
    const QString model = HandsetModel::at(modelIndex).shortName;
    QXmlStreamReader xml(&file);
    bool inModel = false;
    // atEnd() also turns true on a parse error, so malformed XML ends the loop and gives the
    // fallback of 16.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == model) {
            inModel = true;
        } else if (xml.isEndElement() && xml.name() == model) {
            inModel = false;
        } else if (inModel && xml.isStartElement() && xml.name() == QLatin1String("channelMap")) {
            // Counts semicolons, not entries: "a;b;c;" gives 3 but "a;b;c" gives 2. The first
            // channelMap inside the model's element decides, and text without a semicolon is
            // raised from 0 to 1.
            const int n = xml.readElementText().count(QLatin1Char(';'));
            return std::clamp(n, 1, 40);
        }
    }
    return 16;
}

} // namespace HandsetDefaults
