// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/parameterfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <climits>
#include <cstring>
#include <functional>

using ParameterFile::ReadStatus;

class tst_ParameterFile : public QObject
{
    Q_OBJECT

private slots:
    void writerMatchesFixture();
    void readerFillsFixtureSet();
    void roundTrip_data();
    void roundTrip();
    void accessoryRoundTrip_data();
    void accessoryRoundTrip();
    void radioModuleSection();
    void brokenFilesChangeNothing_data();
    void brokenFilesChangeNothing();
    void missingElementsKeepValues();
    void orderOutsideSbusSections();
    void sbusSectionByPosition();
    void fixedPatterns_data();
    void fixedPatterns();
    void singleValues();
    void canFrames();
    void shortCanFrameAndStream();
    void scanFields_data();
    void scanFields();
    void valuesFitTheirFields_data();
    void valuesFitTheirFields();
    void backupElementMatchesFixture();
    void backupElement_data();
    void backupElement();
    void exactReadingKeepsEveryValue();
    void exactReadingNamesWhereItBroke();
};

Q_DECLARE_METATYPE(ReadStatus)

namespace {

// A missing fixture ends the whole run through qFatal, since an empty array would look like an
// empty file to the tests.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(SELVANE_FIXTURE_DIR "/parameterfile/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", name);
    return f.readAll();
}

// The set that tests/fixtures/parameterfile/known.cfg was written for by hand.
ParameterSet knownSet()
{
    ParameterSet d;
    // With module 2 the writer adds the accessory part: CAN frames, CAN baud and serial stream.
    d.m_module = 2;
    for (int k = 0; k < 2; ++k) {
        for (int c = 0; c < 16; ++c) {
            d.phase[k][c] = (c + k) % 2;
            // Values depend on both the output and the channel, so swapped outputs or shifted
            // columns show up. They also stay inside the range the reader clamps to: here -120 to
            // 106, where 125 either way is allowed.
            d.fineTuning[k][c] = (c - 8) * 15 + k;
            d.leftTrip[k][c] = 100 + c + k;
            d.rightTrip[k][c] = 150 - c - k;
            d.safeProtectionState[k][c] = c % 3 == 0 ? 1 : 0;
            // 255 is the value for failsafe off. The others reach 15 * 9 + 1 = 136, below the
            // limit of 150.
            d.safeProtectionValue[k][c] = c == 2 ? 255 : c * 9 + k;
            // Channels stay within 0 to 11, plus 254 for none, so a list of twelve names covers
            // them all.
            d.channelMap[k][c] = c == 4 ? 254 : (c + k) % 12;
            d.noneValue[k][c] = (c - 8) * 12 - k;
            for (int g = 0; g < 3; ++g)
                d.sbusHold[k][g][c] = (c + g + k) % 3 == 0 ? 1 : 0;
        }
    }
    d.sbusHoldSwitch[0] = 3;
    d.sbusHoldSwitch[1] = 255;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            d.ckeyMap[i][j] = i * 3 + j;
    // Replaces the 13 that the loop left there with the value for no button.
    d.ckeyMap[4][1] = 255;
    // The first six places of a row are buttons and the last six are outputs. Row 0 gets buttons 0
    // to 5 and outputs 1 to 6, row 1 gets buttons 6 to 11 and outputs 13 to 18.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 12; ++i)
            d.sckeyMap[s][i] = i < 6 ? s * 6 + i : s * 12 + i - 5;
    for (int i = 0; i < 24; ++i)
        d.keyGear[i] = i % 3;
    for (int i = 0; i < 8; ++i)
        d.hidMap[i] = 7 - i;
    d.hidOutput = 1;
    d.throttleIndex = 255;
    d.throttleGear = 2;
    d.throttleData[0] = -12.5;
    d.throttleData[1] = 1.5;
    d.throttleData[2] = 30;
    d.freeWarning = 15;
    d.lowVoltage = 7.4;
    d.baud = 115200;
    d.externalInput = 1;
    d.sbusOutput[0] = 1;
    d.sbusPriority = 0x21;
    d.sbusVersion = 0x90;
    d.sbusControlSwitch = 4;
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 4; ++i)
            d.sbusControl[g][i] = (g + i) % 2;
    d.TernGOutputMode = 2;
    d.TTLEnable = 1;
    d.CANEnable = 1;
    d.CANFrequency = 50;
    // The "&" makes the writer escape the text and the reader undo it.
    d.canBaudText = QStringLiteral("500K & more");
    // The records must exist before the references below are taken, and the list must not be
    // resized while they are in use.
    d.resizeCanFrames(2);
    CanFrameRecord &f0 = d.canFrames[0];
    f0.standardId = 0x123;
    f0.extendedId = 0x1ABCDEF0;
    f0.idType = 4;
    f0.dataLength = 8;
    f0.configuredBytes = 0xFF;
    f0.nonlinearBytes = 0x0F;
    // Phase and source differ from bit to bit, so a pair read from the wrong place would be
    // noticed.
    for (int b = 0; b < 64; ++b) {
        f0.bitPhase[b] = quint8(b % 2);
        f0.bitSource[b] = quint8(b);
    }
    for (int k = 0; k < 8; ++k) {
        f0.bytePhase[k] = quint8(k % 2);
        f0.byteSource[k] = quint8(k == 7 ? 254 : k + 1);
        f0.byteValue[k] = qint8(k * 10 - 40);
    }
    CanFrameRecord &f1 = d.canFrames[1];
    f1.standardId = 2047;
    // Uses all 32 bits, which a signed 32-bit number could not hold on the way through the reader.
    f1.extendedId = 0xFFFFFFFFu;
    f1.messageType = 2;
    f1.dataLength = 3;
    f1.configuredBytes = 7;
    d.ttlFrameHead = 0xAA;
    d.ttlFrameEnd = 0x55;
    d.ttlFrequency = 50;
    d.ttlDataFormat = 1;
    d.ttlRangeMin = -10000;
    d.ttlRangeMax = 10000;
    // All 40 slots are filled; channel numbers start over after 19.
    for (int i = 0; i < 40; ++i) {
        d.ttlSlotPhase[i] = quint8(i % 2);
        d.ttlSlotChannel[i] = quint8(i % 20);
    }
    d.ttlCheckMode = 2;
    return d;
}

// Returns from the function it is used in, so it fits only functions returning QString. It
// compares raw memory, so the field must be a real array: for a pointer, sizeof would give the
// pointer's size.
#define SAME_ARRAY(a, b, field)                                                                    \
    if (std::memcmp((a).field, (b).field, sizeof((a).field)) != 0) return QStringLiteral(#field);
// Asks only for operator==, which also covers the list of CAN frames.
#define SAME_VALUE(a, b, field)                                                                    \
    if (!((a).field == (b).field)) return QStringLiteral(#field);

// The first field in which two sets differ among those a file carries, or an
// empty string.
QString difference(const ParameterSet &a, const ParameterSet &b)
{
    // Fields are compared in the order listed, so with several differences only the first is
    // named. canBaudText, m_module and the name lists are not among them; tests that care about
    // those compare them separately.
    SAME_ARRAY(a, b, phase)
    SAME_ARRAY(a, b, fineTuning)
    SAME_ARRAY(a, b, leftTrip)
    SAME_ARRAY(a, b, rightTrip)
    SAME_ARRAY(a, b, safeProtectionState)
    SAME_ARRAY(a, b, safeProtectionValue)
    SAME_ARRAY(a, b, channelMap)
    SAME_ARRAY(a, b, noneValue)
    SAME_ARRAY(a, b, sbusHoldSwitch)
    SAME_ARRAY(a, b, sbusHold)
    SAME_ARRAY(a, b, ckeyMap)
    SAME_ARRAY(a, b, sckeyMap)
    SAME_ARRAY(a, b, keyGear)
    SAME_ARRAY(a, b, hidMap)
    SAME_VALUE(a, b, hidOutput)
    SAME_VALUE(a, b, throttleIndex)
    SAME_VALUE(a, b, throttleGear)
    SAME_ARRAY(a, b, throttleData)
    SAME_VALUE(a, b, freeWarning)
    SAME_VALUE(a, b, lowVoltage)
    SAME_VALUE(a, b, baud)
    SAME_VALUE(a, b, externalInput)
    SAME_ARRAY(a, b, sbusOutput)
    SAME_VALUE(a, b, sbusPriority)
    SAME_VALUE(a, b, sbusVersion)
    SAME_VALUE(a, b, sbusControlSwitch)
    SAME_ARRAY(a, b, sbusControl)
    SAME_ARRAY(a, b, modulePowerState)
    SAME_ARRAY(a, b, modulePhysicalCtl)
    SAME_VALUE(a, b, TernGOutputMode)
    SAME_VALUE(a, b, CANEnable)
    SAME_VALUE(a, b, TTLEnable)
    SAME_VALUE(a, b, CANFrequency)
    SAME_VALUE(a, b, CANFrameCnt)
    SAME_VALUE(a, b, canFrames)
    SAME_VALUE(a, b, ttlFrameHead)
    SAME_VALUE(a, b, ttlFrameEnd)
    SAME_VALUE(a, b, ttlFrequency)
    SAME_VALUE(a, b, ttlDataFormat)
    SAME_VALUE(a, b, ttlRangeMin)
    SAME_VALUE(a, b, ttlRangeMax)
    SAME_ARRAY(a, b, ttlSlotPhase)
    SAME_ARRAY(a, b, ttlSlotChannel)
    SAME_VALUE(a, b, ttlCheckMode)
    return QString();
}

// Adds the declaration and the root element around the given elements, with the line ends that the
// writer uses.
QByteArray body(const QByteArray &elements)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<body>\r\n" + elements + "</body>\r\n";
}

// Makes one SBUS row with the same value for all 16 channels, closed by ";" after the last. A
// single value is enough where a test asks which row went where.
QByteArray sbusLine(const char *name, int value)
{
    QByteArray values;
    for (int c = 0; c < 16; ++c)
        values += QByteArray::number(value) + (c < 15 ? "," : ";");
    return QByteArray("<") + name + ">" + values + "</" + name + ">\r\n";
}

// Reads to the end of the document or to the first error, since atEnd() is true after either. A
// failing QVERIFY2 marks the test as failed but returns only from this helper.
void checkWellFormed(const QByteArray &text)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

} // namespace

// The comparison is byte for byte, so element order, number format and line ends are part of what
// is fixed here.
void tst_ParameterFile::writerMatchesFixture()
{
    const QByteArray expected = fixture("known.cfg");
    const QByteArray written = ParameterFile::document(knownSet()).toUtf8();
    if (written != expected) {
        // Show the first differing line rather than two 7 kB blobs.
        const QList<QByteArray> a = written.split('\n'), b = expected.split('\n');
        // QCOMPARE returns at the first unequal line. The size check after the loop covers the
        // case where one text is the beginning of the other.
        for (int i = 0; i < qMin(a.size(), b.size()); ++i)
            QCOMPARE(a.at(i), b.at(i));
        QCOMPARE(a.size(), b.size());
    }
    checkWellFormed(written);
}

void tst_ParameterFile::readerFillsFixtureSet()
{
    // The accessory elements are stored whatever module the handset has.
    for (const int module : {2, 1}) {
        // A new set for each pass, so that the second module cannot profit from values read for
        // the first.
        ParameterSet d;
        d.m_module = module;
        d.canBaudText = QStringLiteral("500K & more"); // a baud the module lacks is not taken
        QStringList names;
        // T1 to T12 cover the channels 0 to 11 of the known set; a shorter list would turn some of
        // them into NONE. The other name lists stay empty, and selections without a list are taken
        // as written.
        for (int i = 1; i <= 12; ++i)
            names << QStringLiteral("T%1").arg(i);
        names << QStringLiteral("NONE");
        d.channelMapNames = names;
        QCOMPARE(ParameterFile::read(fixture("known.cfg"), d), ReadStatus::Ok);
        ParameterSet expected = knownSet();
        // The module belongs to the handset, not to the file, so the expected set takes it over
        // before the comparison.
        expected.m_module = module;
        QCOMPARE(difference(d, expected), QString());
        QCOMPARE(d.canBaudText, QStringLiteral("500K & more"));
        // Name lists belong to the connected model, never to a file.
        QCOMPARE(d.channelMapNames, names);
        QCOMPARE(d.m_module, module);
    }
}

void tst_ParameterFile::roundTrip_data()
{
    QTest::addColumn<int>("module");
    QTest::newRow("accessory module") << 2;
    QTest::newRow("radio module") << 1;
    QTest::newRow("no module") << 0;
}

// Writes a set, reads it into a fresh one and writes that again. Both texts must be equal, and the
// fields must be equal apart from the part that this kind of file does not carry.
void tst_ParameterFile::roundTrip()
{
    QFETCH(int, module);
    ParameterSet x = knownSet();
    x.m_module = module;
    // These values lie outside the known set: the radio module's fields, and none value and fine
    // tuning at the ends of their ranges, -100 and -125.
    x.modulePowerState[0] = 1;
    x.modulePhysicalCtl[0] = 255;
    x.modulePhysicalCtl[1] = 5;
    x.noneValue[1][15] = -100;
    x.fineTuning[0][0] = -125;
    const QByteArray first = ParameterFile::document(x).toUtf8();
    checkWellFormed(first);

    ParameterSet y;
    y.m_module = module;
    // Given beforehand because a file for another module has no CAN baud, and because a text that
    // is not a known baud is not taken from a file.
    y.canBaudText = x.canBaudText;
    // Frames and slot channels get values other than the initial ones, which shows that reading a
    // file without them does not reset them.
    if (module != 2) {
        // The accessory part is not in this file and must stay as it was.
        y.canFrames = x.canFrames;
        y.CANFrameCnt = x.CANFrameCnt;
        std::memcpy(y.ttlSlotChannel, x.ttlSlotChannel, sizeof y.ttlSlotChannel);
    }
    QCOMPARE(ParameterFile::read(first, y), ReadStatus::Ok);
    // Shows from the other side that the part was not written: these fields still have the initial
    // values of a new set although x had others.
    if (module != 2) {
        QCOMPARE(y.TernGOutputMode, 0);
        QCOMPARE(y.ttlFrameHead, quint8(0));
        QCOMPARE(y.modulePhysicalCtl[1], 5);
    } else {
        QCOMPARE(y.modulePhysicalCtl[1],
                 ParameterSet().modulePhysicalCtl[1]); // not in an accessory file
    }
    // Make the fields that this file does not carry equal, then compare all.
    ParameterSet expected = x;
    // Copies from y whatever the file could not have carried, so that difference() can fail only
    // on fields that should have come through.
    if (module != 2) {
        expected.TernGOutputMode = y.TernGOutputMode;
        expected.CANEnable = y.CANEnable;
        expected.TTLEnable = y.TTLEnable;
        expected.CANFrequency = y.CANFrequency;
        expected.ttlFrameHead = y.ttlFrameHead;
        expected.ttlFrameEnd = y.ttlFrameEnd;
        expected.ttlFrequency = y.ttlFrequency;
        expected.ttlDataFormat = y.ttlDataFormat;
        expected.ttlRangeMin = y.ttlRangeMin;
        expected.ttlRangeMax = y.ttlRangeMax;
        std::memcpy(expected.ttlSlotPhase, y.ttlSlotPhase, sizeof y.ttlSlotPhase);
        expected.ttlCheckMode = y.ttlCheckMode;
    } else {
        std::memcpy(expected.modulePowerState, y.modulePowerState, sizeof y.modulePowerState);
        std::memcpy(expected.modulePhysicalCtl, y.modulePhysicalCtl, sizeof y.modulePhysicalCtl);
    }
    QCOMPARE(difference(y, expected), QString());
    // Writing again also covers what difference() leaves out, such as the CAN baud text in an
    // accessory file.
    QCOMPARE(ParameterFile::document(y).toUtf8(), first);
}

// Fixes the end of the file for a handset without the accessory module: the two radio module
// elements come last, with no ";" after their values, and no serial stream is written.
void tst_ParameterFile::radioModuleSection()
{
    ParameterSet d;
    d.m_module = 1;
    d.modulePowerState[0] = 1;
    d.modulePowerState[1] = 1;
    d.modulePhysicalCtl[0] = 0;
    d.modulePhysicalCtl[1] = 5;
    const QString doc = ParameterFile::document(d);
    QVERIFY(doc.endsWith(QStringLiteral("<sbusControl-2>0,0,0,0;</sbusControl-2>\r\n"
                                        "<modulePowerState>1,1</modulePowerState>\r\n"
                                        "<modulePhysicalCtl>0,5</modulePhysicalCtl>\r\n"
                                        "</body>\r\n")));
    QVERIFY(!doc.contains(QLatin1String("TTLStream")));
    d.m_module = 0; // no module page at all: the file still carries the pair
    QCOMPARE(ParameterFile::document(d), doc);
}

void tst_ParameterFile::brokenFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    const QByteArray known = fixture("known.cfg");
    // A file cut short, as an interrupted save of an older version leaves it.
    QTest::newRow("cut after SBUS1") << known.left(known.indexOf("</sbus1Default>") + 17);
    // Leaves the opening tag and 11 characters of the values.
    QTest::newRow("cut inside a row") << known.left(known.indexOf("<keyGear>") + 20);
    // The first element is good on its own. Its 3 must not be applied, because the error after it
    // makes the file unusable.
    QTest::newRow("crossed tags") << body("<hidOutput>3</hidOutput>\r\n<hidMap>1,2;</keyGear>\r\n");
    // The first root is complete before the second begins, so the reader cannot stop at the end of
    // the root.
    QTest::newRow("two roots") << QByteArray("<body><hidOutput>3</hidOutput></body><body/>");
    QTest::newRow("not XML") << QByteArray("hidOutput=3\r\n");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("bad entity") << body("<CANBaud>500K & more</CANBaud>\r\n");
}

// A file is applied only after the whole text has proved well formed. Otherwise elements before
// the damage would leave the set half old and half new.
void tst_ParameterFile::brokenFilesChangeNothing()
{
    QFETCH(QByteArray, text);
    ParameterSet d = knownSet();
    // Neither the 3 in the broken texts nor the known set's 1, so a change from either source
    // would show.
    d.hidOutput = 9;
    const ParameterSet before = d;
    QCOMPARE(ParameterFile::read(text, d), ReadStatus::FormatError);
    QCOMPARE(difference(d, before), QString());
    QCOMPARE(d.hidOutput, 9);

    // A file that cannot be opened has a status of its own and must leave the set just as
    // untouched.
    QTemporaryDir dir;
    QCOMPARE(ParameterFile::readFile(dir.filePath(QStringLiteral("absent.cfg")), d),
             ReadStatus::OpenFailed);
    QCOMPARE(difference(d, before), QString());
}

// A file may hold only some of the elements. Missing ones keep their values, the CAN frames
// included, and unknown ones are skipped without an error.
void tst_ParameterFile::missingElementsKeepValues()
{
    ParameterSet d = knownSet();
    QCOMPARE(ParameterFile::read(body("<hidOutput>0</hidOutput>\r\n<unknown>7</unknown>\r\n"), d),
             ReadStatus::Ok);
    ParameterSet expected = knownSet();
    expected.hidOutput = 0;
    QCOMPARE(difference(d, expected), QString());
    QCOMPARE(d.canFrames.size(), 2);

    // Found at any depth and whatever the root is called.
    QCOMPARE(ParameterFile::read("<root><a><b><baud>9600</baud></b></a></root>", d),
             ReadStatus::Ok);
    QCOMPARE(d.baud, 9600);
}

void tst_ParameterFile::orderOutsideSbusSections()
{
    const QByteArray known = fixture("known.cfg");
    // Keep the two SBUS sections as blocks and reverse every other element.
    const int sbusEnd = known.indexOf("</sbus2Default>\r\n") + 17;
    const int bodyStart = known.indexOf("<body>\r\n") + 8;
    QByteArray rest = known.mid(sbusEnd, known.lastIndexOf("</body>") - sbusEnd);
    // The shuffle moves whole lines, so the stream element must end its line and not drag a
    // neighbour along.
    rest.replace("</TTLStream>", "</TTLStream>\r\n");
    QList<QByteArray> lines = rest.split('\n');
    lines.removeAll(QByteArray());
    // CANFrameCnt must come before the frames it sizes; keep those three in order.
    QList<QByteArray> frames;
    // Going backwards keeps the remaining indexes right while lines are taken out, and prepending
    // restores the original order. The prefix matches both CANFrameCnt and CANFrame but not
    // CANFrequency.
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines.at(i).startsWith("<CANFrame")) frames.prepend(lines.takeAt(i));
    std::reverse(lines.begin(), lines.end());
    QByteArray shuffled = known.left(bodyStart) + known.mid(bodyStart, sbusEnd - bodyStart);
    for (const QByteArray &l : frames + lines)
        shuffled += l + '\n';
    shuffled += "</body>\r\n";
    // Guards the test itself: without a real change in order it would prove nothing.
    QVERIFY(shuffled != known);

    ParameterSet d;
    d.m_module = 2;
    d.canBaudText = QStringLiteral("500K & more");
    QCOMPARE(ParameterFile::read(shuffled, d), ReadStatus::Ok);
    QCOMPARE(difference(d, knownSet()), QString());
}

void tst_ParameterFile::sbusSectionByPosition()
{
    const char *const names[8] = {"phase",
                                  "fineTuning",
                                  "leftTrip",
                                  "rightTrip",
                                  "safeProtectionState",
                                  "safeProtectionValue",
                                  "channelMap",
                                  "noneValue"};
    // Rows in another order are taken by position: the first row is the phase.
    const int byPosition[8] = {1, -7, 6, 5, 1, 3, 2, -1};
    QByteArray section = "<sbus2Default>\r\n";
    // Row names run backwards while the values run forwards. The noneValue row comes first with 1
    // and must end up in phase, channelMap comes second with -7 and must end up in fineTuning.
    for (int i = 7; i >= 0; --i)
        section += sbusLine(names[i], byPosition[7 - i]);
    section += "</sbus2Default>\r\n";
    ParameterSet d;
    QCOMPARE(ParameterFile::read(body(section), d), ReadStatus::Ok);
    QCOMPARE(d.phase[1][0], 1);       // from the noneValue row, written first
    QCOMPARE(d.noneValue[1][15], -1); // from the phase row, written last
    QCOMPARE(d.fineTuning[1][3], -7); // from the channelMap row
    QCOMPARE(d.phase[0][0], 0);

    // Seven rows (noneValue missing): the section is ignored entirely, the
    // elements after it are still read.
    QByteArray seven = "<sbus1Default>\r\n";
    for (int i = 0; i < 7; ++i)
        seven += sbusLine(names[i], 9);
    seven += "</sbus1Default>\r\n<hidOutput>2</hidOutput>\r\n";
    ParameterSet e = knownSet();
    QCOMPARE(ParameterFile::read(body(seven), e), ReadStatus::Ok);
    ParameterSet expected = knownSet();
    expected.hidOutput = 2;
    QCOMPARE(difference(e, expected), QString());

    // Nine rows are not trusted either; unknown children do not count.
    QByteArray nine = "<sbus1Default>\r\n<note>x</note>\r\n";
    for (int i = 0; i < 8; ++i)
        nine += sbusLine(names[i], 9);
    // Copied before the ninth row is added, so both texts share the same beginning and differ only
    // in the number of rows.
    QByteArray eight = nine + "</sbus1Default>\r\n";
    nine += sbusLine("phase", 9) + "</sbus1Default>\r\n";
    ParameterSet f;
    QCOMPARE(ParameterFile::read(body(nine), f), ReadStatus::Ok);
    // Nine rows leave the section unread. The same set then takes the text with eight, which shows
    // that the note element is not counted.
    QCOMPARE(f.leftTrip[0][0], 0);
    QCOMPARE(ParameterFile::read(body(eight), f), ReadStatus::Ok);
    QCOMPARE(f.leftTrip[0][0], 9);
    QCOMPARE(f.noneValue[0][15], 9);
}

void tst_ParameterFile::fixedPatterns_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("expected"); // "field=values" checked below
    // The known set has 7 down to 0. Two values are read before the "x", and the other six places
    // keep 5 to 0.
    QTest::newRow("hidMap stops at a bad field")
        << QByteArray("<hidMap>1,2,x,4,5,6,7,8;</hidMap>") << "hidMap=1,2,5,4,3,2,1,0";
    // A missing ";" at the very end costs nothing, since all eight values have been read by then.
    QTest::newRow("hidMap missing semicolon")
        << QByteArray("<hidMap>0,0,0,0,0,0,0,0</hidMap>") << "hidMap=0,0,0,0,0,0,0,0";
    // The third value has a "," where the group's ";" is due, so reading stops there and the
    // second group keeps 3, 4, 5.
    QTest::newRow("ckeyMap groups need semicolons")
        << QByteArray("<ckeyMap>9,9,9,9,9,9;</ckeyMap>") << "ckeyMap=9,9,9,3,4,5";
    QTest::newRow("sbusOutput one value")
        << QByteArray("<sbusOutput>0</sbusOutput>") << "sbusOutput=0,0";
    // The gear and the first number are replaced; the last two keep the known 1.5 and 30.
    QTest::newRow("throttleData partial")
        << QByteArray("<throttleData>1,0.25</throttleData>") << "throttleData=1,0.25,1.5,30";
    // An exponent is accepted, and so is a number without digits on one side of the point.
    QTest::newRow("throttleData exponent")
        << QByteArray("<throttleData>0,-1e1,2.,.5;</throttleData>") << "throttleData=0,-10,2,0.5";
    // The field is an integer, so 5.5 is read up to the point and gives 5.
    QTest::newRow("modulePhysicalCtl real second value")
        << QByteArray("<modulePhysicalCtl>3,5.5</modulePhysicalCtl>") << "modulePhysicalCtl=3,5";
    // Blanks before a number are skipped. The fourth flag keeps the known set's value, (3 + 2) % 3
    // = 2, hence 0.
    QTest::newRow("sbus1-2 leading blanks")
        << QByteArray("<sbus1-2> 1, 1,1</sbus1-2>") << "sbus1-2=1,1,1,0";
    QTest::newRow("sbusControl-1")
        << QByteArray("<sbusControl-1>7,8,9,10;</sbusControl-1>") << "sbusControl-1=7,8,9,10";
}

// The part of the expected text before "=" chooses the field and the rest lists its values. Both
// sides are compared as text, so whole numbers and reals can share one column.
void tst_ParameterFile::fixedPatterns()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, expected);
    ParameterSet d = knownSet();
    QCOMPARE(ParameterFile::read(body(element), d), ReadStatus::Ok);
    const QString field = expected.section(QLatin1Char('='), 0, 0);
    const QStringList want = expected.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    QStringList got;
    // A generic lambda, because the arrays it reads have different element types.
    auto add = [&](auto *values, int n) {
        for (int i = 0; i < n; ++i)
            got << QString::number(values[i]);
    };
    // A field name that matches no branch leaves the result empty, so a misspelt row fails instead
    // of passing.
    if (field == QLatin1String("hidMap"))
        add(d.hidMap, 8);
    else if (field == QLatin1String("ckeyMap"))
        add(d.ckeyMap[0], 6);
    else if (field == QLatin1String("sbusOutput"))
        add(d.sbusOutput, 2);
    else if (field == QLatin1String("throttleData")) {
        got << QString::number(d.throttleGear);
        add(d.throttleData, 3);
    } else if (field == QLatin1String("modulePhysicalCtl"))
        add(d.modulePhysicalCtl, 2);
    else if (field == QLatin1String("sbus1-2"))
        add(d.sbusHold[0][2], 4);
    else if (field == QLatin1String("sbusControl-1"))
        add(d.sbusControl[1], 4);
    QCOMPARE(got, want);
}

// Sends many single values at once to show that one bad value does not keep the others from being
// taken.
void tst_ParameterFile::singleValues()
{
    ParameterSet d = knownSet();
    QCOMPARE(ParameterFile::read(body("<hidOutput>abc</hidOutput>"
                                      "<freeWarning>30</freeWarning>"
                                      "<lowVoltage>3.85</lowVoltage>"
                                      "<baud>fast</baud>"
                                      "<sbusPriority>300</sbusPriority>"
                                      "<sbusVersion>-1</sbusVersion>"
                                      "<TTLEnable>2</TTLEnable>"
                                      "<CANEnable>1</CANEnable>"
                                      "<CANFrequency>266</CANFrequency>"
                                      "<throttleHoldSwitch> 4 </throttleHoldSwitch>"
                                      "<CANBaud>1M</CANBaud>"),
                                 d),
             ReadStatus::Ok);
    // Out of range: the low voltage (no model range: the page's 4.2 to 16.8),
    // the baud, priority, version and CAN frequency.
    QCOMPARE(d.hidOutput, 0);
    QCOMPARE(d.freeWarning, 30);
    QCOMPARE(d.lowVoltage, 4.2);
    QCOMPARE(d.baud, 115200);
    // Clamping has to come before the value is stored in a byte: 300 cut to 8 bits would be 44.
    QCOMPARE(d.sbusPriority, quint8(255));
    QCOMPARE(d.sbusVersion, quint8(0x90));
    // The box was ticked before; 2 is not taken as on and clears it.
    QCOMPARE(d.TTLEnable, quint8(0));
    QCOMPARE(d.CANEnable, quint8(1));
    // 266 cut to 8 bits would be 10, an ordinary looking frequency, so the limit must be applied
    // to the full number.
    QCOMPARE(d.CANFrequency, quint8(200));
    QCOMPARE(d.throttleIndex, 4);
    QCOMPARE(d.canBaudText, QStringLiteral("1M")); // a known baud is read back
}

void tst_ParameterFile::canFrames()
{
    // Builds all 160 items of a frame: index, standard id, 2 as extended id, 4 as id type, -3 at
    // the very end, and in between the parity of the item's position.
    auto frame = [](int index, int standardId) {
        QByteArray items = QByteArray::number(index) + "," + QByteArray::number(standardId);
        for (int i = 2; i < 160; ++i)
            items += "," + QByteArray::number(i == 159 ? -3 : i == 2 ? 2 : i == 3 ? 4 : i % 2);
        return "<CANFrame>" + items + "</CANFrame>\r\n";
    };
    ParameterSet d;
    // Frames 5 and -1 lie outside the three records that the count created. They are skipped
    // without an error and do not enlarge the list.
    QCOMPARE(ParameterFile::read(body("<CANFrameCnt>3</CANFrameCnt>\r\n" + frame(0, 10) +
                                      frame(1, 11) + frame(2, 12) + frame(5, 15) + frame(-1, 16)),
                                 d),
             ReadStatus::Ok);
    QCOMPARE(d.canFrames.size(), 3);
    QCOMPARE(int(d.CANFrameCnt), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(int(d.canFrames[i].index), i);
        QCOMPARE(int(d.canFrames[i].standardId), 10 + i);
        QCOMPARE(d.canFrames[i].extendedId, 2u);
        QCOMPARE(int(d.canFrames[i].idType), 4);
        // Bit pairs start at item 8 and byte triples at item 136. The phase of bit 0 is item 8 and
        // even, the source of bit 63 is item 135 and odd, the phase of byte 7 is item 157 and odd.
        QCOMPARE(int(d.canFrames[i].bitPhase[0]), 0);
        QCOMPARE(int(d.canFrames[i].bitSource[63]), 1);
        QCOMPARE(int(d.canFrames[i].bytePhase[7]), 1);
        QCOMPARE(int(d.canFrames[i].byteValue[7]), -3);
    }

    // Counts outside 0..10 change nothing; a smaller count drops records.
    const QList<CanFrameRecord> three = d.canFrames;
    // The count is refused and not clamped: clamping 11 would make ten records, and clamping -2
    // would delete all of them.
    for (const char *count : {"11", "-2", "x"}) {
        QCOMPARE(
            ParameterFile::read(body(QByteArray("<CANFrameCnt>") + count + "</CANFrameCnt>"), d),
            ReadStatus::Ok);
        QCOMPARE(d.canFrames, three);
        QCOMPARE(int(d.CANFrameCnt), 3);
    }
    // The count comes first and leaves only record 0, so the frame for record 1 finds no place and
    // its id 99 appears nowhere.
    QCOMPARE(ParameterFile::read(body("<CANFrameCnt>1</CANFrameCnt>" + frame(1, 99)), d),
             ReadStatus::Ok);
    QCOMPARE(d.canFrames.size(), 1);
    QCOMPARE(int(d.CANFrameCnt), 1);
    QCOMPARE(d.canFrames[0], three[0]);
    // A file saved without frames loads as none.
    QCOMPARE(ParameterFile::read(body("<CANFrameCnt>0</CANFrameCnt>"), d), ReadStatus::Ok);
    QVERIFY(d.canFrames.isEmpty());
    QCOMPARE(int(d.CANFrameCnt), 0);
}

// Lists may end early. Record 1 already exists in the known set, so the frame can be applied
// without a count in the file.
void tst_ParameterFile::shortCanFrameAndStream()
{
    ParameterSet d = knownSet();
    QCOMPARE(ParameterFile::read(body("<CANFrame>1,100,,9</CANFrame>\r\n"
                                      "<TTLStream>1,2,3</TTLStream>"),
                                 d),
             ReadStatus::Ok);
    ParameterSet expected = knownSet();
    // The items are index 1, standard id 100, an empty extended id and id type 9. Nothing follows,
    // so the record keeps its other fields.
    expected.canFrames[1].standardId = 100;
    expected.canFrames[1].extendedId = 0; // an empty item is 0
    expected.canFrames[1].idType = 0;     // 9 is no type: kept
    expected.ttlFrameHead = 1;
    expected.ttlFrameEnd = 2;
    expected.ttlFrequency = 10; // the lowest there is
    QCOMPARE(difference(d, expected), QString());
    QCOMPARE(d.canFrames[1].dataLength, quint8(3)); // kept
    QCOMPARE(d.ttlRangeMin, qint16(-10000));        // kept
}

void tst_ParameterFile::accessoryRoundTrip_data()
{
    QTest::addColumn<int>("frames");
    QTest::newRow("no frames") << 0;
    QTest::newRow("one frame") << 1;
    QTest::newRow("ten frames") << 10;
}

void tst_ParameterFile::accessoryRoundTrip()
{
    // What the accessory page saves comes back whole, whatever the set held
    // before: frames, baud and the serial stream.
    QFETCH(int, frames);
    ParameterSet x;
    x.m_module = 2;
    // A voltage inside the range used when no model range is set, so the reader returns it
    // unchanged.
    x.lowVoltage = 7.4;
    x.TernGOutputMode = 3;
    x.TTLEnable = 1;
    x.CANFrequency = 200;
    x.canBaudText = QStringLiteral("800K");
    x.resizeCanFrames(frames);
    // Most values build on the record's index, so frames in the wrong order would differ. Index 9
    // gives the standard id 0x7F9, and the values chosen lie at or near the ends of their fields.
    for (CanFrameRecord &r : x.canFrames) {
        r.standardId = quint16(0x7F0 + r.index);
        r.extendedId = 0x1FFFFFF0u + r.index; // needs all 29 bits
        r.idType = 4;
        r.messageType = 2;
        r.dataLength = 2;
        r.configuredBytes = 0x81;
        r.nonlinearBytes = 0x80;
        // Uses the last eight bits; index 8 starts over at bit 56.
        r.bitPhase[56 + r.index % 8] = 1;
        r.bitSource[63] = quint8(20 + r.index);
        r.bytePhase[0] = 1;
        r.byteSource[0] = 254;
        r.byteValue[0] = qint8(-127 + r.index);
    }
    x.ttlFrameHead = 0xFF;
    x.ttlFrameEnd = 0x0A;
    x.ttlFrequency = 10;
    x.ttlDataFormat = 1;
    x.ttlRangeMin = -10000;
    x.ttlRangeMax = 9999;
    // The last of the 40 slots is set, so a list that is one item short would be noticed.
    x.ttlSlotPhase[39] = 1;
    x.ttlSlotChannel[39] = 33;
    x.ttlCheckMode = 2;
    const QByteArray first = ParameterFile::document(x).toUtf8();

    ParameterSet y;
    y.m_module = 2;
    y.canBaudText = QStringLiteral("50K");
    // The target begins with three frames and another baud. Reading must drop them for a file with
    // none, cut down to one, or grow to ten, and the old id 99 must not survive.
    y.resizeCanFrames(3);
    y.canFrames[0].standardId = 99;
    QCOMPARE(ParameterFile::read(first, y), ReadStatus::Ok);
    QCOMPARE(difference(y, x), QString());
    QCOMPARE(y.canBaudText, x.canBaudText);
    QCOMPARE(ParameterFile::document(y).toUtf8(), first);
}

void tst_ParameterFile::scanFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QList<double>>("fields");
    QTest::newRow("all") << "1,-2,+3;"
                         << "%d,%d,%d;" << QList<double>{1, -2, 3};
    // Blanks, line breaks included, are skipped before a number but not before a separator, as the
    // next row shows.
    QTest::newRow("blanks before numbers") << " 1,\r\n 2"
                                           << "%d,%d" << QList<double>{1, 2};
    // Reading ends at the blank because the pattern wants a comma there; the 1 already read still
    // counts.
    QTest::newRow("blank before comma") << "1 ,2"
                                        << "%d,%d" << QList<double>{1};
    QTest::newRow("wrong separator") << "1;2"
                                     << "%d,%d" << QList<double>{1};
    // A sign without a digit is no number, so not even the first field is filled.
    QTest::newRow("sign only") << "-,2"
                               << "%d,%d" << QList<double>{};
    QTest::newRow("empty") << ""
                           << "%d" << QList<double>{};
    // The integer 1 is read, then the point does not match the comma.
    QTest::newRow("integer stops at point") << "1.5,2"
                                            << "%d,%d" << QList<double>{1};
    QTest::newRow("real") << "2,1e3,-0.5,7"
                          << "%d,%lg,%lg,%lg" << QList<double>{2, 1000, -0.5, 7};
    // The 2 is kept, but the "e" without digits is not passed over, so the comma of the pattern
    // fails to match it.
    QTest::newRow("exponent without digits") << "2e,1"
                                             << "%lg,%d" << QList<double>{2};
    // Numbers beyond the int range stop at its ends instead of wrapping around.
    QTest::newRow("saturates") << "99999999999,-99999999999"
                               << "%d,%d" << QList<double>{INT_MAX, INT_MIN};
}

void tst_ParameterFile::scanFields()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QList<double>, fields);
    double out[8] = {};
    // The temporary Latin-1 text lives until the call returns. The return value says how many
    // fields were filled, and only that part of the array is compared.
    const int n = ParameterFile::scanFields(text, pattern.toLatin1().constData(), out, 8);
    QCOMPARE(QList<double>(out, out + n), fields);
}

namespace {
// Numbers its entries from 1, with an optional entry at either end: four with the prefix "T" and a
// last "NONE" give T1, T2, T3, T4, NONE.
QStringList names(const char *first, int count, const char *prefix, const char *last = nullptr)
{
    QStringList list;
    if (first) list << QLatin1String(first);
    for (int i = 1; i <= count; ++i)
        list << QLatin1String(prefix) + QString::number(i);
    if (last) list << QLatin1String(last);
    return list;
}

// A set as a model file and the pages leave it before a load: name lists,
// the battery range and values that differ from every fitted one below.
ParameterSet shownSet()
{
    ParameterSet d;
    d.m_module = 2;
    d.channelMapNames = names(nullptr, 4, "T", "NONE"); // 0..3, NONE 254
    d.holdSwitchNames = names("NONE", 4, "F");          // NONE 255, 0..3
    d.keyMapNames = names(nullptr, 4, "F", "NONE");     // 0..3, NONE 255
    d.hidMapNames = names(nullptr, 4, "T", "NONE");     // 0..4, NONE is 4
    d.sbusControlNames = names("NONE", 4, "F");         // NONE 255, 0..3
    d.linearNames = names(nullptr, 2, "T", "NONE");     // 0..1, NONE 254
    d.nonlinearNames = names("NONE", 2, "F");           // 0..2, NONE is 0
    d.accessoryChannelNames = names(nullptr, 4, "T");   // 0..3
    // With a range set, the low voltage is clamped to 6.0 and 8.4 and not to the general limits.
    d.minVolt = 6.0;
    d.maxVolt = 8.4;
    d.lowVoltage = 7.0;
    d.baud = 57600;
    // The settings from here on are mostly not zero, so a value that was kept can be told from one
    // that was reset.
    d.keyGear[3] = 1;
    d.hidOutput = 1;
    d.throttleIndex = 1;
    d.throttleGear = 1;
    d.throttleData[2] = 5;
    d.externalInput = 1;
    d.sbusVersion = 0x90;
    d.sbusControlSwitch = 2;
    d.phase[0][0] = 1;
    d.safeProtectionState[0][0] = 1;
    d.modulePowerState[0] = 1;
    d.TernGOutputMode = 2;
    // Gives the frame rows a record whose id type and first phase can be seen to survive.
    d.resizeCanFrames(1);
    d.canFrames[0].idType = 4;
    d.canFrames[0].bitPhase[0] = 1;
    d.ttlDataFormat = 1;
    d.ttlCheckMode = 2;
    d.ttlSlotChannel[0] = 2;
    return d;
}

// The first channel gets the value under test and the other fifteen get the rest value, normally
// 0.
QByteArray row16(int first, int rest = 0)
{
    QByteArray r = QByteArray::number(first);
    for (int c = 1; c < 16; ++c)
        r += "," + QByteArray::number(rest);
    return r + ";";
}

// Writes all eight rows, since an incomplete section would be ignored and the value under test
// never reached. The other rows are 0, which is valid in each, so at most one fit is counted.
QByteArray sbusSection(int row, int value)
{
    QByteArray s = "<sbus1Default>";
    for (int i = 0; i < ParameterSet::SbusRowCount; ++i) {
        const QByteArray name = ParameterSet::sbusRowNames[i];
        s += "<" + name + ">" + (i == row ? row16(value) : row16(0)) + "</" + name + ">";
    }
    return s + "</sbus1Default>";
}

// Item 0 is the record's index. Items 1 to 5 are standard id, extended id, id type, message type
// and data length; pairs of bit phase and source start at 8, triples of byte phase, source and
// value at 136.
QByteArray canFrame(int item, qint64 value)
{
    QByteArray items = "0";
    for (int i = 1; i < 160; ++i)
        items += "," + QByteArray::number(i == item ? value : 0);
    return "<CANFrameCnt>1</CANFrameCnt><CANFrame>" + items + "</CANFrame>";
}

// Item 2 is the frequency, where 0 is too low and would count as a second fit, so it is 50 unless
// it is the item under test. Slot phases start at item 6, slot channels at 46, and item 86 is the
// check mode.
QByteArray ttlStream(int item, qint64 value)
{
    QByteArray items;
    for (int i = 0; i < 87; ++i)
        items += (i ? "," : "") + QByteArray::number(i == item ? value : i == 2 ? 50 : 0);
    return "<TTLStream>" + items + "</TTLStream>";
}

using Field = std::function<double(const ParameterSet &)>;
} // namespace
// Lets Qt keep the function in a test data column. The macro specialises a Qt template and so has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Field)

void tst_ParameterFile::valuesFitTheirFields_data()
{
    // One rule for every value a file gives: a number is clamped to its
    // field's range; a selection outside its list becomes the list's NONE
    // entry, or keeps what the page showed where the list has none.
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<Field>("field");
    QTest::addColumn<double>("expected");
    // The number of values the reader had to alter or refuse, which it reports through its third
    // argument.
    QTest::addColumn<int>("fitted");
    // Turns each lambda into the common function type and passes the columns in the order they
    // were added.
    const auto row = [](const char *name, const QByteArray &elements, Field field, double expected,
                        int fitted) {
        QTest::newRow(name) << elements << field << expected << fitted;
    };
    using S = const ParameterSet &;
    // SBUS channel settings, CH1 of SBUS1.
    row(
        "phase 0", sbusSection(0, 0), [](S d) { return d.phase[0][0]; }, 0, 0);
    // A phase has no NONE and no nearest valid choice, so the 1 already shown stays and the
    // refusal is counted.
    row(
        "phase 2 keeps", sbusSection(0, 2), [](S d) { return d.phase[0][0]; }, 1, 1);
    row(
        "fine tuning 130", sbusSection(1, 130), [](S d) { return d.fineTuning[0][0]; }, 125, 1);
    row(
        "fine tuning -125", sbusSection(1, -125), [](S d) { return d.fineTuning[0][0]; }, -125, 0);
    row(
        "left trip -1", sbusSection(2, -1), [](S d) { return d.leftTrip[0][0]; }, 0, 1);
    row(
        "right trip 151", sbusSection(3, 151), [](S d) { return d.rightTrip[0][0]; }, 150, 1);
    row(
        "failsafe sign 2 keeps", sbusSection(4, 2), [](S d) { return d.safeProtectionState[0][0]; },
        1, 1);
    row(
        "failsafe 200", sbusSection(5, 200), [](S d) { return d.safeProtectionValue[0][0]; }, 150,
        1);
    // 255 is above the limit of 150 but means off, so it must be recognised before the clamp.
    row(
        "failsafe off", sbusSection(5, 255), [](S d) { return d.safeProtectionValue[0][0]; }, 255,
        0);
    row(
        "channel map 3", sbusSection(6, 3), [](S d) { return d.channelMap[0][0]; }, 3, 0);
    row(
        "channel map NONE", sbusSection(6, 254), [](S d) { return d.channelMap[0][0]; }, 254, 0);
    row(
        "channel map 300 is NONE", sbusSection(6, 300), [](S d) { return d.channelMap[0][0]; }, 254,
        1);
    // NONE is at position 4 of the list but is stored as 254. The position itself is therefore not
    // a valid number and gets converted.
    row(
        "channel map 4 (the NONE entry) is NONE", sbusSection(6, 4),
        [](S d) { return d.channelMap[0][0]; }, 254, 1);
    row(
        "none value -120", sbusSection(7, -120), [](S d) { return d.noneValue[0][0]; }, -100, 1);
    // Channel hold.
    row(
        "hold switch 999 is NONE", "<sbusHoldSwitch>999,3;</sbusHoldSwitch>",
        [](S d) { return d.sbusHoldSwitch[0]; }, 255, 1);
    // Cut to 8 bits, 258 would be 2, a real switch; it must be judged as the full number.
    row(
        "hold switch 258 is NONE", "<sbusHoldSwitch>3,258;</sbusHoldSwitch>",
        [](S d) { return d.sbusHoldSwitch[1]; }, 255, 1);
    // Flags are not fitted at all: the 7 stays and nothing is counted.
    row(
        "hold flags are check boxes", "<sbus1-0>" + row16(7) + "</sbus1-0>",
        [](S d) { return d.sbusHold[0][0][0]; }, 7, 0);
    // Buttons.
    row(
        "CKey step 500", "<ckeyMap>1,2,500;</ckeyMap>", [](S d) { return d.ckeyMap[0][2]; }, 100,
        1);
    row(
        "CKey button 258 is NONE", "<ckeyMap>258,2,5;</ckeyMap>",
        [](S d) { return d.ckeyMap[0][0]; }, 255, 1);
    row(
        "CKey button NONE", "<ckeyMap>1,255,5;</ckeyMap>", [](S d) { return d.ckeyMap[0][1]; }, 255,
        0);
    // Place 6 is the first output, limited to 150 either way. The places before it are buttons and
    // go by the key list instead.
    row(
        "SCKey output 300", "<sckeyMap>0,0,0,0,0,0,300,0,0,0,0,0;</sckeyMap>",
        [](S d) { return d.sckeyMap[0][6]; }, 150, 1);
    row(
        "SCKey output -300", "<sckeyMap>0,0,0,0,0,0,0,-300,0,0,0,0;</sckeyMap>",
        [](S d) { return d.sckeyMap[0][7]; }, -150, 1);
    row(
        "SCKey button 4 is NONE", "<sckeyMap>4,0,0,0,0,0,0,0,0,0,0,0;</sckeyMap>",
        [](S d) { return d.sckeyMap[0][0]; }, 255, 1);
    row(
        "keyGear 7 keeps", "<keyGear>0,0,0,7;</keyGear>", [](S d) { return d.keyGear[3]; }, 1, 1);
    row(
        "keyGear 2", "<keyGear>0,0,0,2;</keyGear>", [](S d) { return d.keyGear[3]; }, 2, 0);
    // HID and throttle hold.
    row(
        "HID map 300 is NONE", "<hidMap>300;</hidMap>", [](S d) { return d.hidMap[0]; }, 4, 1);
    row(
        "HID map 3", "<hidMap>3;</hidMap>", [](S d) { return d.hidMap[0]; }, 3, 0);
    row(
        "HID mode 3 keeps", "<hidOutput>3</hidOutput>", [](S d) { return d.hidOutput; }, 1, 1);
    row(
        "throttle switch 999 is NONE", "<throttleHoldSwitch>999</throttleHoldSwitch>",
        [](S d) { return d.throttleIndex; }, 255, 1);
    row(
        "throttle gear 5 keeps", "<throttleData>5,0,0,0;</throttleData>",
        [](S d) { return d.throttleGear; }, 1, 1);
    row(
        "throttle hold -200", "<throttleData>0,-200,0,0;</throttleData>",
        [](S d) { return d.throttleData[0]; }, -150, 1);
    row(
        "throttle recovery 31", "<throttleData>0,0,31,0;</throttleData>",
        [](S d) { return d.throttleData[1]; }, 30, 1);
    // Alarms and baud rate.
    row(
        "idle alarm 500", "<freeWarning>500</freeWarning>", [](S d) { return d.freeWarning; }, 120,
        1);
    row(
        "low voltage 9", "<lowVoltage>9</lowVoltage>", [](S d) { return d.lowVoltage; }, 8.4, 1);
    row(
        "low voltage 5", "<lowVoltage>5</lowVoltage>", [](S d) { return d.lowVoltage; }, 6, 1);
    // A clamp cannot place something that is not a number, so the shown 7 stays.
    row(
        "low voltage nan keeps", "<lowVoltage>nan</lowVoltage>", [](S d) { return d.lowVoltage; },
        7, 1);
    row(
        "baud 12345 keeps", "<baud>12345</baud>", [](S d) { return d.baud; }, 57600, 1);
    row(
        "baud 115200", "<baud>115200</baud>", [](S d) { return d.baud; }, 115200, 0);
    // SBUS output and control.
    row(
        "external input 2 keeps", "<externalInput>2</externalInput>",
        [](S d) { return d.externalInput; }, 1, 1);
    row(
        "priority 300", "<sbusPriority>300</sbusPriority>", [](S d) { return d.sbusPriority; }, 255,
        1);
    // Cut to 8 bits, 511 would be 255. The version is a set of bits, so an unsuitable number is
    // refused, not clamped.
    row(
        "version 511 keeps", "<sbusVersion>511</sbusVersion>", [](S d) { return d.sbusVersion; },
        0x90, 1);
    row(
        "version 145 (low bits) keeps", "<sbusVersion>145</sbusVersion>",
        [](S d) { return d.sbusVersion; }, 0x90, 1);
    // 112 is 0x70. The bits 0x10 and 0x20 exclude each other, so 0x20 is dropped and 0x50 remains.
    // The next row has 0x20 without 0x10 and passes as it is.
    row(
        "version both on SBUS1 keeps SBUS1", "<sbusVersion>112</sbusVersion>",
        [](S d) { return d.sbusVersion; }, 0x50, 1);
    row(
        "version V2.0 and V1.0", "<sbusVersion>96</sbusVersion>", [](S d) { return d.sbusVersion; },
        0x60, 0);
    row(
        "control switch 999 is NONE", "<sbusControlSwitch>999</sbusControlSwitch>",
        [](S d) { return d.sbusControlSwitch; }, 255, 1);
    row(
        "control switch 3", "<sbusControlSwitch>3</sbusControlSwitch>",
        [](S d) { return d.sbusControlSwitch; }, 3, 0);
    // Radio module.
    row(
        "module power 2 keeps", "<modulePowerState>2,1</modulePowerState>",
        [](S d) { return d.modulePowerState[0]; }, 1, 1);
    row(
        "module switch 30 is NONE", "<modulePhysicalCtl>30,3</modulePhysicalCtl>",
        [](S d) { return d.modulePhysicalCtl[0]; }, 255, 1);
    // Module numbers start at 1, so 0 is raised to 1.
    row(
        "module number 0", "<modulePhysicalCtl>1,0</modulePhysicalCtl>",
        [](S d) { return d.modulePhysicalCtl[1]; }, 1, 1);
    // Accessory module.
    row(
        "output mode 4 keeps", "<TernGOutputMode>4</TernGOutputMode>",
        [](S d) { return d.TernGOutputMode; }, 2, 1);
    row(
        "CAN frequency 300", "<CANFrequency>300</CANFrequency>", [](S d) { return d.CANFrequency; },
        200, 1);
    // As there is no clamp for the count, the one existing record stays.
    row(
        "CAN frame count 11 keeps", "<CANFrameCnt>11</CANFrameCnt>",
        [](S d) { return d.canFrames.size(); }, 1, 1);
    // The limit is that of a 16-bit field; 70000 cut to 16 bits would be 4464.
    row(
        "standard id 70000", canFrame(1, 70000), [](S d) { return d.canFrames[0].standardId; },
        0xFFFF, 1);
    // The field is unsigned, so -1 has to become 0 and not the largest id.
    row(
        "extended id -1", canFrame(2, -1), [](S d) { return d.canFrames[0].extendedId; }, 0, 1);
    row(
        "id type 1 keeps", canFrame(3, 1), [](S d) { return d.canFrames[0].idType; }, 4, 1);
    row(
        "message type 2", canFrame(4, 2), [](S d) { return d.canFrames[0].messageType; }, 2, 0);
    row(
        "data length 9", canFrame(5, 9), [](S d) { return d.canFrames[0].dataLength; }, 8, 1);
    row(
        "bit phase 2 keeps", canFrame(8, 2), [](S d) { return d.canFrames[0].bitPhase[0]; }, 1, 1);
    // Bits use the nonlinear list, where NONE is entry 0, while bytes use the linear list with 254
    // for NONE. The same kind of error therefore gives 0 here and 254 in the next row.
    row(
        "bit source 9 is NONE", canFrame(9, 9), [](S d) { return d.canFrames[0].bitSource[0]; }, 0,
        1);
    row(
        "byte source 100 is NONE", canFrame(137, 100),
        [](S d) { return d.canFrames[0].byteSource[0]; }, 254, 1);
    row(
        "byte value 200", canFrame(138, 200), [](S d) { return d.canFrames[0].byteValue[0]; }, 127,
        1);
    row(
        "stream head 256", ttlStream(0, 256), [](S d) { return d.ttlFrameHead; }, 255, 1);
    row(
        "stream frequency 5", ttlStream(2, 5), [](S d) { return d.ttlFrequency; }, 10, 1);
    row(
        "stream format 2 keeps", ttlStream(3, 2), [](S d) { return d.ttlDataFormat; }, 1, 1);
    row(
        "stream minimum -20000", ttlStream(4, -20000), [](S d) { return d.ttlRangeMin; }, -10000,
        1);
    // The stream's channel list has no NONE entry to fall back on, so the shown channel 2 stays.
    row(
        "slot channel 99 keeps", ttlStream(46, 99), [](S d) { return d.ttlSlotChannel[0]; }, 2, 1);
    row(
        "check mode 7 keeps", ttlStream(86, 7), [](S d) { return d.ttlCheckMode; }, 2, 1);
}

// Reads one row's elements into a fresh set, then checks the chosen field and the count, so a
// value that is right but wrongly reported fails too.
void tst_ParameterFile::valuesFitTheirFields()
{
    QFETCH(QByteArray, elements);
    QFETCH(Field, field);
    QFETCH(double, expected);
    QFETCH(int, fitted);
    ParameterSet d = shownSet();
    // Starts at a number that no row expects, so a read that does not set the count is noticed.
    int counted = -1;
    QCOMPARE(ParameterFile::read(body(elements), d, &counted), ReadStatus::Ok);
    QCOMPARE(field(d), expected);
    QCOMPARE(counted, fitted);
}

namespace {
ParameterFile::BackupInfo fixtureBackup()
{
    ParameterFile::BackupInfo info;
    info.model = QStringLiteral("CEDAR");
    info.module = ModuleVariant::AccessoryOutput;
    info.firmware = QStringLiteral("Boot V1.2\r\nApp \"V2.0\" & more");
    info.time = QDateTime(QDate(2027, 1, 2), QTime(23, 5, 9), Qt::UTC);
    info.notRead = {PageId::Sbus2, PageId::Accessory};
    return info;
}
} // namespace

void tst_ParameterFile::backupElementMatchesFixture()
{
    const QByteArray expected = fixture("backup.cfg");
    QCOMPARE(ParameterFile::document(knownSet(), fixtureBackup()).toUtf8(), expected);
    // Readers that only want the values skip the element.
    for (const bool exact : {false, true}) {
        ParameterSet withElement, without;
        if (exact) {
            QCOMPARE(ParameterFile::readExact(expected, withElement), ReadStatus::Ok);
            QCOMPARE(ParameterFile::readExact(fixture("known.cfg"), without), ReadStatus::Ok);
        } else {
            QCOMPARE(ParameterFile::read(expected, withElement), ReadStatus::Ok);
            QCOMPARE(ParameterFile::read(fixture("known.cfg"), without), ReadStatus::Ok);
        }
        QCOMPARE(difference(withElement, without), QString());
    }
    ParameterFile::BackupInfo info;
    QCOMPARE(ParameterFile::readBackup(expected, info), ParameterFile::BackupStatus::Found);
    QVERIFY(info == fixtureBackup());
}

void tst_ParameterFile::backupElement_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("model");
    using S = ParameterFile::BackupStatus;
    QTest::newRow("none") << QByteArray() << int(S::Missing) << QString();
    QTest::newRow("all pages read")
        << QByteArray("<backup model=\"ALDER\" module=\"0\" firmware=\"\" "
                      "time=\"2027-01-01T00:00:00Z\" notRead=\"\"/>")
        << int(S::Found) << QStringLiteral("ALDER");
    QTest::newRow("nested, other attributes later")
        << QByteArray("<x><backup module=\"1\" model=\"LARCH\" extra=\"y\"></backup></x>")
        << int(S::Found) << QStringLiteral("LARCH");
    QTest::newRow("no model") << QByteArray("<backup module=\"1\"/>") << int(S::Malformed)
                              << QString();
    QTest::newRow("module out of range")
        << QByteArray("<backup model=\"ALDER\" module=\"3\"/>") << int(S::Malformed) << QString();
    QTest::newRow("not well-formed")
        << QByteArray("<backup model=\"ALDER\" module=\"1\">") << int(S::FormatError) << QString();
}

void tst_ParameterFile::backupElement()
{
    QFETCH(QByteArray, element);
    QFETCH(int, status);
    QFETCH(QString, model);
    const QByteArray text =
        "<?xml version=\"1.0\"?>\r\n<body>\r\n" + element + "<baud>9600</baud>\r\n</body>\r\n";
    ParameterFile::BackupInfo info;
    QCOMPARE(int(ParameterFile::readBackup(text, info)), status);
    QCOMPARE(info.model, model);
}

void tst_ParameterFile::exactReadingKeepsEveryValue()
{
    // Values a handset may hold that no page offers.
    ParameterSet x = knownSet();
    x.baud = 12345;
    x.sbusVersion = 0x57;
    x.fineTuning[0][3] = 127;
    x.leftTrip[1][0] = 200;
    x.safeProtectionValue[0][1] = 180;
    x.channelMap[1][5] = 99;
    x.noneValue[0][0] = -127;
    x.keyGear[4] = 7;
    x.hidOutput = 9;
    x.throttleGear = 5;
    x.throttleData[0] = -200;
    x.freeWarning = 250;
    x.lowVoltage = 25.5;
    x.CANFrequency = 3;
    x.canFrames[0].idType = 1;
    x.canFrames[0].byteValue[2] = -128;
    x.ttlCheckMode = 9;
    x.ttlSlotChannel[39] = 200;
    const QByteArray text = ParameterFile::document(x).toUtf8();

    ParameterSet exact;
    exact.m_module = x.m_module;
    exact.canBaudText = x.canBaudText;
    QCOMPARE(ParameterFile::readExact(text, exact), ReadStatus::Ok);
    QCOMPARE(difference(exact, x), QString());
    const QList<QByteArray> lines = ParameterFile::document(exact).toUtf8().split('\n');
    QCOMPARE(lines, text.split('\n'));

    // The window's reader fits them to the pages.
    ParameterSet fitted;
    int count = 0;
    QCOMPARE(ParameterFile::read(text, fitted, &count), ReadStatus::Ok);
    QVERIFY(count > 0);
    QVERIFY(fitted.baud != x.baud);
}

void tst_ParameterFile::exactReadingNamesWhereItBroke()
{
    ParameterSet d;
    d.baud = 9600;
    ParameterFile::ReadError error;
    const QByteArray text = "<?xml version=\"1.0\"?>\r\n<body>\r\n<baud>19200</baud>\r\n"
                            "<hidMap>1,2,3</hidMaps>\r\n</body>\r\n";
    QCOMPARE(ParameterFile::readExact(text, d, &error), ReadStatus::FormatError);
    QCOMPARE(error.line, 4);
    QCOMPARE(error.element, QStringLiteral("hidMap"));
    QVERIFY(!error.message.isEmpty());
    QCOMPARE(d.baud, 9600); // nothing of a broken file is taken
}

// Needs no display, as QTEST_GUILESS_MAIN sets up only a QCoreApplication.
QTEST_GUILESS_MAIN(tst_ParameterFile)
#include "tst_parameterfile.moc"
