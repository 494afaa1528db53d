// SPDX-License-Identifier: GPL-3.0-or-later
// What a parameter file would change, against what the pages hold.
#include "data/parameterset.h"
#include "data/sbuscodec.h"
#include "pages/loadcomparison.h"

#include <QtTest>

namespace {
// One "page|field|shown|file" string per difference. The page number is filled in first because it
// is an int; the three strings then go in together, so a "%" in a value is not taken for a place
// marker.
QStringList lines(const QVector<LoadDifference> &differences)
{
    QStringList out;
    for (const LoadDifference &d : differences)
        out << QStringLiteral("%1|%2|%3|%4").arg(d.page).arg(d.field, d.shown, d.file);
    return out;
}
} // namespace

// Each test builds two sets, edits one and checks what compare() reports. The second set starts as
// a copy of the first, so only later edits may appear.
class tst_LoadComparison : public QObject
{
    Q_OBJECT
private slots:
    void sameSetsDifferNowhere();
    void listsEachChangedValue();
    void moduleSectionFollowsTheFile_data();
    void moduleSectionFollowsTheFile();
};

void tst_LoadComparison::sameSetsDifferNowhere()
{
    ParameterSet a;
    a.fineTuning[1][4] = -12;
    a.canFrames.append(CanFrameRecord());
    QVERIFY(LoadComparison::compare(a, a).isEmpty());
    QVERIFY(LoadComparison::countsByPage({}).isEmpty());
}

void tst_LoadComparison::listsEachChangedValue()
{
    ParameterSet shown;
    shown.channelMapNames =
        QStringList{QStringLiteral("CH1"), QStringLiteral("CH2"), QStringLiteral("NONE")};
    // Set before the copy, so 40 is the shown side and the file's switched-off failsafe is the
    // change.
    shown.safeProtectionValue[0][0] = 40;
    ParameterSet file = shown;
    file.fineTuning[0][2] = 5;                               // SBUS1, CH03
    file.channelMap[1][0] = SbusCodec::MapNone;              // SBUS2, CH01
    file.safeProtectionValue[0][0] = SbusCodec::FailsafeOff; // SBUS1, CH01
    file.lowVoltage = 6.6;                                   // comprehensive
    const QVector<LoadDifference> d = LoadComparison::compare(shown, file);
    QCOMPARE(d.size(), 4);
    // Page order; within a page the order the page shows its fields in.
    QCOMPARE(lines(d).at(0), QStringLiteral("0|CH01 失控保护|40|关"));
    // CH01 comes before CH03 although its edit was made later: the order follows the channels, not
    // the edits.
    QCOMPARE(lines(d).at(1), QStringLiteral("0|CH03 中点微调|0|5"));
    QCOMPARE(lines(d).at(2), QStringLiteral("1|CH01 通道映射|CH1|NONE"));
    QCOMPARE(lines(d).at(3), QStringLiteral("4|低压报警|0|6.6"));
    const QVector<QPair<int, int>> counts = LoadComparison::countsByPage(d);
    // Pairs of page and number of differences; pages 2 and 3 have none and get no pair.
    QCOMPARE(counts, (QVector<QPair<int, int>>{{0, 2}, {1, 1}, {4, 1}}));
}

void tst_LoadComparison::moduleSectionFollowsTheFile_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("page");
    QTest::newRow("radio module") << 1 << 5;
    QTest::newRow("no module") << 0 << 5;
    QTest::newRow("accessory") << 2 << 6;
}

// All three module fields differ in each row, but the module number picks which ones are reported.
// Modules 0 and 1 give one difference on page 5, module 2 gives three on page 6.
void tst_LoadComparison::moduleSectionFollowsTheFile()
{
    // Only the section the handset gets counts.
    QFETCH(int, module);
    QFETCH(int, page);
    ParameterSet shown;
    shown.m_module = module;
    ParameterSet file = shown;
    file.modulePowerState[0] = 1;
    file.TernGOutputMode = 2;
    file.canFrames.append(CanFrameRecord());
    const QVector<LoadDifference> d = LoadComparison::compare(shown, file);
    QVERIFY(!d.isEmpty());
    for (const LoadDifference &x : d)
        QCOMPARE(x.page, page);
    QCOMPARE(d.size(), page == 5 ? 1 : 3); // mode, frame count, the new frame
}

QTEST_GUILESS_MAIN(tst_LoadComparison)
#include "tst_loadcomparison.moc"
