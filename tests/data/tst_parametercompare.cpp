// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/parametercompare.h"
#include "data/parameterset.h"

#include <QtTest>

#include <functional>

namespace {

// These match the numbering of the default files, where 0 is AlderConfig.xml and 3 is
// MapleConfig.xml.
constexpr int Alder = 0;
constexpr int Maple = 3;

// One row of the comparison table: baseSet builds the left side from model and module, and change
// turns a copy of it into the right side.
struct Case
{
    const char *name;
    int model;
    ModuleVariant module;
    std::function<void(ParameterSet &)> change;
    /// Field ids the comparison must list, in order; empty: nothing differs.
    QStringList fields;
};

// A set that holds something in every field, as a handset could report it.
ParameterSet baseSet(int model, ModuleVariant module)
{
    ParameterSet d;
    d.modelIndex = model;
    d.m_module = variantNumber(module);
    d.channelMapNames =
        QStringList{QStringLiteral("CH1"), QStringLiteral("CH2"), QStringLiteral("NONE")};
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 16; ++c) {
            d.fineTuning[k][c] = c - 8;
            d.leftTrip[k][c] = d.rightTrip[k][c] = 100;
            // 255 means that the failsafe is off, so channel 4 is the one switched off on both
            // outputs; the others hold 20.
            d.safeProtectionValue[k][c] = c == 3 ? 255 : 20;
            // The sign of the failsafe value: 0 for index 0, 1 for index 1 and so on by turns. The
            // cases rely on it being 0 at index 2.
            d.safeProtectionState[k][c] = c % 2;
            // 254 for indexes 0, 3, 6 and so on; the rest point at index 1, which is "CH2" in the
            // names above.
            d.channelMap[k][c] = c % 3 == 0 ? 254 : 1;
            d.noneValue[k][c] = -c;
        }
    d.sbusHoldSwitch[0] = 1;
    d.sbusHoldSwitch[1] = 255;
    d.sbusHold[0][1][4] = 1;
    d.phase[1][2] = 1;
    d.sbusOutput[0] = 1;
    for (int i = 0; i < 24; ++i)
        d.keyGear[i] = i % 3;
    d.sckeyMap[0][6] = -40;
    d.throttleData[0] = -30;
    d.throttleData[1] = 1.5;
    d.throttleData[2] = 4;
    d.lowVoltage = 7.4;
    d.baud = 115200;
    d.externalInput = 1;
    // The high nibble belongs to SBUS2: the cases change 0x50 to 0x90 and expect sbus2Version. The
    // same goes for the priority below, 0x21 to 0x31.
    d.sbusVersion = 0x50;
    d.sbusPriority = 0x21;
    d.sbusControl[1][1] = 1;
    d.modulePowerState[1] = 1;
    d.TernGOutputMode = 2;
    d.CANEnable = 1;
    d.canBaudText = QStringLiteral("500K");
    // Two names, so stream slots 0 and 1 count in a comparison and slot 5, which a case changes,
    // does not.
    d.accessoryChannelNames = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    // Must come before the two lines that write to frame index 1.
    d.resizeCanFrames(2);
    d.canFrames[1].idType = 4;
    d.canFrames[1].standardId = 0x123;
    return d;
}

// The table is built on the first call and lives until the program ends, so the references handed
// out stay valid. Its first part holds changes that must not be reported, the second part those
// that must, with the expected ids in the order of the comparison.
const QList<Case> &cases()
{
    static const QList<Case> list = {
        // Equal meanings: nothing is listed.
        {"failsafe off ignores its sign",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.safeProtectionState[0][3] ^= 1; },
         {}},
        {"bit fields mean non-zero",
         Alder,
         ModuleVariant::AccessoryOutput,
         [](ParameterSet &d) {
             // The base set has 1 here. Both 1 and 16 are non-zero and so mean the same, while a
             // plain comparison of the numbers would report them.
             d.sbusHold[0][1][4] = 16;
             d.sbusControl[1][1] = 16; // the high nibble as the reply holds it
             d.phase[1][2] = 3;
             d.sbusOutput[0] = 5;
             d.CANEnable = 7;
         },
         {}},
        {"external input is any non-zero",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.externalInput = 5; },
         {}},
        {"speeds count as speed codes",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.throttleData[2] = 4.3; },
         {}},
        {"the protocol's low nibble does not count",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.sbusVersion = 0x57; },
         {}},
        {"identifier types as the page writes them",
         Alder,
         ModuleVariant::AccessoryOutput,
         [](ParameterSet &d) {
             // The base set has type 4 for this frame; 1 must count as the same type.
             d.canFrames[1].idType = 1;
             d.canFrames[0].messageType = 0;
         },
         {}},
        {"unnamed stream slots do not count",
         Alder,
         ModuleVariant::AccessoryOutput,
         [](ParameterSet &d) { d.ttlSlotChannel[5] = 9; },
         {}},
        {"ROM flag is any non-zero",
         Alder,
         ModuleVariant::RadioModule,
         [](ParameterSet &d) { d.modulePowerState[1] = 16; },
         {}},
        {"the other module's page does not count",
         Alder,
         ModuleVariant::RadioModule,
         [](ParameterSet &d) { d.TernGOutputMode = 3; },
         {}},
        {"key properties past the model's twelve",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.keyGear[20] = 2; },
         {}},

        // Real differences: listed by field.
        {"fine tuning and none value",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) {
             // The change touches output 2 first, yet sbus1 is expected first: the order is that
             // of the comparison. Ids count from 1, so index 15 becomes ch16 and output index 1
             // becomes sbus2.
             d.fineTuning[1][0] = 5;
             d.noneValue[0][15] = 3;
         },
         {"sbus1.ch16.noneValue", "sbus2.ch01.fineTuning"}},
        {"failsafe sign of an active channel",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.safeProtectionState[0][2] = 1; },
         {"sbus1.ch03.failsafe"}},
        {"failsafe turned off",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.safeProtectionValue[0][0] = 255; },
         {"sbus1.ch01.failsafe"}},
        {"F9 on an ALDER is on the wire",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.keyGear[8] = 0; },
         {"button.keyGear09"}},
        {"the MAPLE has 24 key properties",
         Maple,
         ModuleVariant::None,
         [](ParameterSet &d) { d.keyGear[20] = 0; },
         {"button.keyGear21"}},
        {"the throttle value's sign",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.throttleData[0] = 30; },
         {"comprehensive.throttleValue"}},
        {"protocol of SBUS2",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.sbusVersion = 0x90; },
         {"comprehensive.sbus2Version"}},
        {"SBUS outputs through their code",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) { d.sbusOutput[1] = 1; },
         {"comprehensive.sbusOutput2"}},
        {"external input",
         Alder,
         ModuleVariant::None,
         [](ParameterSet &d) {
             // The priority goes from 0x21 to 0x31; just the high nibble differs, so SBUS2 alone
             // is listed.
             d.externalInput = 0;
             d.sbusPriority = 0x31;
         },
         {"comprehensive.externalInput", "comprehensive.sbus2Priority"}},
        {"a frame more",
         Alder,
         ModuleVariant::AccessoryOutput,
         [](ParameterSet &d) { d.resizeCanFrames(3); },
         {"accessory.frameCount", "accessory.frame03.standardId", "accessory.frame03.extendedId",
          "accessory.frame03.idType", "accessory.frame03.messageType",
          "accessory.frame03.dataLength", "accessory.frame03.masks", "accessory.frame03.bitSources",
          "accessory.frame03.byteSources", "accessory.frame03.byteValues"}},
        {"a frame's identifier and a named slot",
         Alder,
         ModuleVariant::AccessoryOutput,
         [](ParameterSet &d) {
             // Expected are the baud rate, then the frame, then the slot, whatever the order of
             // these lines. Frame index 1 has the id frame02 and slot index 1 the id slot02.
             d.canFrames[1].standardId = 0x124;
             d.ttlSlotChannel[1] = 3;
             d.canBaudText = QStringLiteral("1M");
         },
         {"accessory.canBaud", "accessory.frame02.standardId", "accessory.slot02.channel"}},
        {"radio module switch",
         Alder,
         ModuleVariant::RadioModule,
         [](ParameterSet &d) { d.modulePhysicalCtl[0] = 2; },
         {"radio.switch"}},
    };
    return list;
}

} // namespace

// The table test compares the field ids and their order; the last test looks at the texts, labels
// and pages that come with them.
class tst_ParameterCompare : public QObject
{
    Q_OBJECT

private slots:
    void differences_data();
    void differences();
    void listsBothValuesWithLabels();
};

void tst_ParameterCompare::differences_data()
{
    // Just the position in the table travels through the column; the test fetches the Case with
    // it, which spares QTest from handling a struct with a function in it.
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases().size(); ++i)
        QTest::newRow(cases().at(i).name) << i;
}

void tst_ParameterCompare::differences()
{
    QFETCH(int, index);
    const Case &c = cases().at(index);
    const ParameterSet left = baseSet(c.model, c.module);
    ParameterSet right = left;
    c.change(right);
    // The scope is taken once from the unchanged set and used for both directions, so model and
    // module stay the same whichever set comes first.
    const CompareScope scope = CompareScope::of(left);
    QStringList got;
    for (const ParameterDifference &d : ParameterCompare::compare(left, right, scope))
        got << d.field;
    QCOMPARE(got, c.fields);
    // The same the other way round.
    got.clear();
    // Swapping the sides must list the same fields, also where just one side has a frame, as in
    // the case with a third one.
    for (const ParameterDifference &d : ParameterCompare::compare(right, left, scope))
        got << d.field;
    QCOMPARE(got, c.fields);
}

void tst_ParameterCompare::listsBothValuesWithLabels()
{
    // The accessory module is needed here, because the frames are compared on its page.
    const ParameterSet left = baseSet(Alder, ModuleVariant::AccessoryOutput);
    ParameterSet right = left;
    // Index 4 is CH05. It holds 20 in the base set, so this switches its failsafe off.
    right.safeProtectionValue[1][4] = 255;
    right.channelMap[1][4] = 0;
    // Takes away the second frame, the one with identifier 0x123, so that the left side alone has
    // it.
    right.canFrames.removeLast();
    const QVector<ParameterDifference> diff =
        ParameterCompare::compare(left, right, CompareScope::of(left));
    // Checked before the entries are used by index: at() does not allow an index past the end. Two
    // differences come from SBUS2 and at least one from the missing frame.
    QVERIFY(diff.size() >= 3);
    QCOMPARE(diff.at(0).page, PageId::Sbus2);
    QCOMPARE(diff.at(0).field, QStringLiteral("sbus2.ch05.failsafe"));
    QCOMPARE(diff.at(0).left, QStringLiteral("20"));
    // The value 255 is shown as the word for off, not as a number.
    QCOMPARE(diff.at(0).right, QStringLiteral("关"));
    QVERIFY2(diff.at(0).label.startsWith(QStringLiteral("CH05 ")), qPrintable(diff.at(0).label));
    QCOMPARE(diff.at(1).field, QStringLiteral("sbus2.ch05.channelMap"));
    // The source is shown by its name from channelMapNames with the raw index in brackets: 1 is
    // "CH2" and 0 is "CH1".
    QCOMPARE(diff.at(1).left, QStringLiteral("CH2 (1)"));
    QCOMPARE(diff.at(1).right, QStringLiteral("CH1 (0)"));
    // A frame only one side has: the other side is empty.
    const auto frame = std::find_if(diff.begin(), diff.end(), [](const ParameterDifference &d) {
        return d.field == QLatin1String("accessory.frame02.standardId");
    });
    // The iterator is used right below, so a missing entry has to end the test here.
    QVERIFY(frame != diff.end());
    QCOMPARE(frame->page, PageId::Accessory);
    // The identifier is written in hexadecimal with four digits, 0x123 as 0x0123.
    QCOMPARE(frame->left, QStringLiteral("0x0123"));
    QVERIFY(frame->right.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ParameterCompare)
#include "tst_parametercompare.moc"
