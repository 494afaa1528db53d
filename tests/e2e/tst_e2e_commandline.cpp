// SPDX-License-Identifier: GPL-3.0-or-later
// The command line (selvane info | backup | restore | verify | diff) as a user
// runs it: the program itself, without a display, against handset emulators
// on pseudo-terminals of this process.
#include "data/modulefile.h"
#include "data/pagelists.h"
#include "data/parameterfile.h"
#include "handsetemulator.h"
#include "link/frame.h"
#include "link/sequences.h"
#include "pseudoterminal.h"
#include "wirechecks.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Both paths are fixed when the test is built, by joining the directory macro with a literal;
// init() checks that the program is there.
const QString program = QStringLiteral(SELVANE_BIN_DIR "/selvane");
const QString configDir = QStringLiteral(SELVANE_BIN_DIR "/config");
// The position is the model index used throughout: Handset(2, 2) is a CEDAR and Handset(5, 1) a
// ROWAN.
const char *const models[7] = {"ALDER", "BIRCH", "CEDAR", "MAPLE", "HAZEL", "ROWAN", "LARCH"};

/// One run of the program. The emulators live in this process's event loop,
/// so it is waited for with the loop running.
class Run
{
public:
    /// errorFile, when given, takes standard error (a terminal, for one).
    Run(const QString &home, const QStringList &arguments, const QString &errorFile = QString())
    {
        // Starts from the caller's environment so the program still finds its libraries, then
        // changes just what the tests depend on.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No display of any kind: the command line needs none.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // A platform set for the test run itself, such as offscreen, would otherwise hide that the
        // program asks for a display.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Temporary files land in the test's own directory, where infoWithoutADisplay() and
        // handsetGoneMidwayLeavesNoFile() look for leftovers. Settings go to a subdirectory, which
        // those file listings do not count.
        env.insert(QStringLiteral("TMPDIR"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        m_process.setProcessEnvironment(env);
        // Must come before start(). Once standard error goes to a file, err() has nothing to
        // return.
        if (!errorFile.isEmpty()) m_process.setStandardErrorFile(errorFile);
        m_process.start(program, arguments);
    }
    // Returns false when the time runs out. The limit is generous: the longest exchange spelled
    // out in these tests, the restore in framesOnTheWire(), is 115 frames, about 11.5 s at 100 ms
    // apiece.
    bool finish(int timeoutMs = 90000)
    {
        return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; },
                               timeoutMs);
    }
    int exitCode() const { return m_process.exitCode(); }
    // Reading drains the process's buffer, so the text is added to a member and returned whole.
    // That lets a test look at the output and what() print it again on a failure.
    QByteArray out() { return m_out += m_process.readAllStandardOutput(); }
    QByteArray err() { return m_err += m_process.readAllStandardError(); }
    QString what() { return QString::fromUtf8(out() + "\n--- stderr:\n" + err()); }

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

/// A handset that holds something else than its factory settings in every
/// field, taken there through its own write frames.
void makeDistinct(HandsetEmulator &h, int model, int module, int seed)
{
    // Values come from formulas over index and seed, which keeps them repeatable and lets handsets
    // with different seeds hold different data. Several tests rely on exact results, so a change
    // to a formula or to the order of the seeds reaches them too.
    ParameterSet d;
    d.modelIndex = model;
    d.m_module = module;
    QFile moduleFile(configDir + QStringLiteral("/TernModule.xml"));
    ModuleFile::Names names;
    if (moduleFile.open(QIODevice::ReadOnly))
        ModuleFile::parse(moduleFile.readAll(), ModuleFile::shortName(model), names);
    // Stays empty if the module file could not be opened; the TTL slots further down allow for
    // that.
    d.accessoryChannelNames = names.channels;
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 16; ++c) {
            // The shift of 3 per output keeps SBUS2 from repeating SBUS1, so swapped outputs would
            // be noticed: channel 0 gets seed on the first and seed + 3 on the second.
            const int v = c + 3 * k + seed;
            d.phase[k][c] = v % 2;
            // Covers -125 to 125: v = 0 gives -125, v = 35 gives 245 - 125 = 120, and v = 36 wraps
            // to -124.
            d.fineTuning[k][c] = (v * 7) % 251 - 125;
            d.leftTrip[k][c] = 50 + v;
            d.rightTrip[k][c] = 150 - v % 40;
            // Every fifth v takes the special value 255, the others lie within 0 to 150; v = 17
            // gives 153 % 151 = 2. The channel map below mixes in 254 in the same way.
            d.safeProtectionValue[k][c] = v % 5 == 0 ? 255 : (v * 9) % 151;
            d.safeProtectionState[k][c] = (v / 2) % 2;
            d.channelMap[k][c] = v % 6 == 0 ? 254 : v % 10;
            d.noneValue[k][c] = (v * 13) % 201 - 100;
            // For a given v exactly one of the three groups holds the channel: v = 4 is held in
            // group 2, since 4 + 2 divides by 3.
            for (int g = 0; g < 3; ++g)
                d.sbusHold[k][g][c] = (v + g) % 3 == 0;
        }
    d.sbusHoldSwitch[0] = seed % 4;
    d.sbusHoldSwitch[1] = 255;
    for (int i = 0; i < 15; ++i)
        d.ckeyMap[i / 3][i % 3] = (i * 5 + seed) % 20;
    for (int i = 0; i < 24; ++i) {
        // In each row of twelve the first six entries stay within 0 to 17 and the last six are
        // signed, -150 to 150. With seed 0, i = 6 gives 138 - 150 = -12.
        d.sckeyMap[i / 12][i % 12] = i % 12 < 6 ? (i + seed) % 18 : (i * 23 + seed) % 301 - 150;
        d.keyGear[i] = (i + seed) % 3;
    }
    for (int i = 0; i < 8; ++i)
        d.hidMap[i] = (i + seed) % 8;
    d.hidOutput = 1 + seed % 2;
    d.throttleIndex = 255; // no switch: the other values still count
    d.throttleGear = 2;
    d.throttleData[0] = -40 - seed;
    d.throttleData[1] = 1.5;
    d.throttleData[2] = 12;
    // verifyFindsAChangedField() uses seed 2 and expects the 32 this gives.
    d.freeWarning = 30 + seed;
    // restoreNamesAFieldThatDidNotTake() expects this value in its report, as 7.45.
    d.lowVoltage = 7.45;
    d.baud = 57600;
    d.externalInput = 1;
    d.sbusOutput[0] = 1;
    d.sbusOutput[1] = 0;
    d.sbusPriority = quint8(0x21 + seed);
    d.sbusVersion = 0x90;
    d.sbusControlSwitch = 1 + seed % 2;
    for (int g = 0; g < 3; ++g)
        for (int f = 0; f < 4; ++f)
            d.sbusControl[g][f] = (g + f + seed) % 2;
    d.modulePowerState[0] = 1;
    d.modulePowerState[1] = 1;
    d.modulePhysicalCtl[0] = seed % 3;
    d.modulePhysicalCtl[1] = 4 + seed % 5;
    d.TernGOutputMode = 2;
    d.CANEnable = 1;
    d.TTLEnable = 1;
    d.CANFrequency = quint8(50 + seed);
    d.canBaudText = QStringLiteral("250K");
    // An even seed gives two CAN frames, an odd one three. The records must exist before the loop
    // fills them, and framesOnTheWire() counts on two for seed 0.
    d.resizeCanFrames(2 + seed % 2);
    for (int i = 0; i < d.canFrames.size(); ++i) {
        CanFrameRecord &r = d.canFrames[i];
        r.standardId = quint16(0x120 + i + seed);
        r.extendedId = 0x18FF0000u + quint32(i);
        // ID type and message type alternate with the index, so even the smallest set, two frames,
        // contains both kinds.
        r.idType = i % 2 ? 4 : 0;
        r.messageType = i % 2 ? 0 : 2;
        r.dataLength = 8;
        r.configuredBytes = quint8(0x0F + i);
        r.nonlinearBytes = 0x10;
        for (int b = 0; b < 64; ++b) {
            r.bitPhase[b] = (b + i) % 2;
            r.bitSource[b] = quint8((b + seed) % 7);
        }
        for (int b = 0; b < 8; ++b) {
            r.bytePhase[b] = b % 2;
            r.byteSource[b] = quint8(b + i);
            // Runs from -120 to 90 in steps of 30, which uses both signs and still fits a qint8.
            r.byteValue[b] = qint8(b * 30 - 120);
        }
    }
    d.ttlFrameHead = 0xAA;
    d.ttlFrameEnd = 0x55;
    d.ttlFrequency = 100;
    d.ttlDataFormat = 1;
    d.ttlRangeMin = -1000;
    d.ttlRangeMax = 1000;
    for (int i = 0; i < 40; ++i) {
        d.ttlSlotPhase[i] = i % 2;
        // The guard avoids a remainder by zero when no channel names were read.
        d.ttlSlotChannel[i] = quint8(names.channels.isEmpty() ? 0 : i % names.channels.size());
    }
    d.ttlCheckMode = 2;

    // Through the frames a write-all sends.
    QList<QByteArray> items;
    // Sbus2 is not named, so the Sbus1 list has to carry both outputs; the round trip checks this
    // by requiring that a7/1 has left its factory value.
    for (PageId page : {PageId::Sbus1, PageId::Hold, PageId::Button, PageId::Comprehensive})
        items += PageLists::fullWriteList(page, d);
    // Without a module the radio page's list is built too, but the steps that use it come from
    // writeAllModule(), which is told the module number.
    const PageId modulePage = module == 2 ? PageId::Accessory : PageId::RadioModule;
    const QList<QByteArray> moduleItems = PageLists::fullWriteList(modulePage, d);
    // Builds each request and parses it again before handing it to the handset's state. The data
    // thus passes through the real frame format, without a port or the 100 ms waits.
    const auto apply = [&h](const Sequence &steps, const QList<QByteArray> &list) {
        for (const Step &s : steps) {
            FrameParser parser;
            parser.append(FrameBuilder::request(s.code, Sequences::payloadOf(s, list)));
            Frame f;
            // A failure here is recorded for the running test but returns from this lambda only,
            // not from makeDistinct().
            QVERIFY(parser.next(f));
            h.state().answer(f.code, f.payload);
        }
    };
    apply(Sequences::writeAllPages(), items);
    apply(Sequences::writeAllModule(module, int(d.canFrames.size())), moduleItems);
}

/// Everything a handset answers to its reads, by code.
QMap<QString, QByteArray> memory(HandsetEmulator &h, int module)
{
    // Keys are the read code in lower-case hex and an index, such as a3/1 for the second SBUS
    // output or d5/1 for the second CAN frame. Replies are taken from the emulator's state
    // directly, so no command has to run.
    QMap<QString, QByteArray> m;
    HandsetState &s = h.state();
    auto take = [&](quint8 code, int index = 0) {
        m.insert(QStringLiteral("%1/%2").arg(code, 2, 16, QLatin1Char('0')).arg(index),
                 s.stored(code, index));
    };
    for (int k = 0; k < 2; ++k) {
        take(0xA3, k);
        take(0xA7, k);
    }
    for (quint8 code :
         {0xB4, 0xC0, 0xC2, 0xCA, 0xC6, 0x17, 0xB6, 0xE9, 0xEB, 0x13, 0x19, 0xC4, 0x30, 0x32, 0x34})
        take(code);
    // The module's codes are added only for the variant that has them. Without a module there are
    // 19 entries, with the radio module 21, and with the accessory module and two CAN frames 35.
    if (module == 1)
        for (quint8 code : {0x36, 0x38})
            take(code);
    if (module == 2) {
        for (quint8 code : {0x15, 0xD1, 0xD3, 0xD7, 0xD9, 0x24})
            take(code);
        for (int i = 0; i < s.canFrameCount(); ++i)
            for (quint8 code : {0xD5, 0xDB, 0xDD, 0x20, 0x22})
                take(code, i);
    }
    return m;
}

struct Handset
{
    // Held by pointer so that a Handset can be moved into a vector while the emulator itself keeps
    // its address as the vector grows.
    std::unique_ptr<HandsetEmulator> emulator = std::make_unique<HandsetEmulator>();
    int model = 0;
    int module = 0;

    Handset(int modelIndex, int moduleVariant) : model(modelIndex), module(moduleVariant)
    {
        // Model and module are set before the port opens, so a program that connects meets the
        // right handset from its first frame.
        emulator->setHandset(model, module, configDir);
    }
    /// link, when given, is the name the port is opened by (as a USB port's).
    bool open(const QString &link = QString()) { return emulator->open(link); }
    QString port() const { return emulator->portName(); }
};

// A file that cannot be read gives the same empty result as an empty one; diffOfTwoFiles()
// therefore checks that its fixture has content.
QByteArray fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The tests judge the program from outside: exit code, the two output streams, files left behind,
// and the frames or state of the emulated handset. No session or window is made in this process.
class tst_E2eCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void backupAndRestoreRoundTripEveryPage_data();
    void backupAndRestoreRoundTripEveryPage();
    void framesOnTheWire();
    void infoWithoutADisplay();
    void progressIsOneLiveLineOnATerminal();
    void verifyFindsAChangedField();
    void restoreNamesAFieldThatDidNotTake();
    void handsetGoneMidwayLeavesNoFile_data();
    void handsetGoneMidwayLeavesNoFile();
    void fileOfAnotherModelIsRefused();
    void diffOfTwoFiles();
    void portsAndFiles_data();
    void portsAndFiles();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QString home() const { return m_home->path(); }
    QString file(const char *name) const { return m_home->filePath(QLatin1String(name)); }
};

// Runs before each test and data row. Replacing the pointer removes the previous temporary
// directory, so no backup or setting reaches the next run.
void tst_E2eCommandLine::init()
{
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program + " was not built"));
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
}

void tst_E2eCommandLine::backupAndRestoreRoundTripEveryPage_data()
{
    QTest::addColumn<int>("module");
    QTest::newRow("no module") << 0;
    QTest::newRow("radio module") << 1;
    QTest::newRow("accessory output module") << 2;
}

void tst_E2eCommandLine::backupAndRestoreRoundTripEveryPage()
{
    // Every model at once, each on its own port: command lines run side by side.
    QFETCH(int, module);
    // The emulators have to stay alive while both commands run, and the memory comparison at the
    // end reads them again.
    std::vector<Handset> sources, targets;
    for (int model = 0; model < 7; ++model) {
        sources.emplace_back(model, module);
        targets.emplace_back(model, module);
        QVERIFY(sources.back().open() && targets.back().open());
        // Seeds differ between the models of a row, so a backup written to the wrong model's file
        // would show as differing memory.
        makeDistinct(*sources.back().emulator, model, module, model + 3 * module);
    }
    // The copies start from their factory settings, which the originals left
    // behind on every page.
    for (int model = 0; model < 7; ++model) {
        const auto a = memory(*sources[model].emulator, module);
        const auto b = memory(*targets[model].emulator, module);
        QStringList keys{QStringLiteral("a3/0"), QStringLiteral("a7/1"), QStringLiteral("b4/0"),
                         QStringLiteral("c2/0"), QStringLiteral("b6/0"), QStringLiteral("e9/0")};
        if (module == 1) keys << QStringLiteral("36/0") << QStringLiteral("38/0");
        if (module == 2) keys << QStringLiteral("d7/0") << QStringLiteral("d5/1");
        // Makes the later comparison mean something: if original and copy already agreed, a
        // restore that wrote nothing would pass.
        for (const QString &key : keys)
            QVERIFY2(a.value(key) != b.value(key), qPrintable(key));
    }
    // The command on every model's port at once; each must succeed.
    std::vector<std::unique_ptr<Run>> runs;
    // All programs are started before the first is waited for; waiting on one keeps the event loop
    // serving the others' emulators. Both commands name the file after the model, so each restore
    // reads what that model's backup wrote.
    const auto runAll = [&](const char *command, const std::vector<Handset> &handsets) {
        runs.clear();
        for (int model = 0; model < 7; ++model)
            runs.push_back(std::make_unique<Run>(
                home(), QStringList{QLatin1String(command), QStringLiteral("--port"),
                                    handsets[model].port(),
                                    m_home->filePath(QLatin1String(models[model]))}));
        for (const auto &run : runs) {
            QVERIFY(run->finish());
            QVERIFY2(run->exitCode() == 0, qPrintable(run->what()));
            // Success alone is not enough, since a command can warn on standard error and still
            // carry on.
            QVERIFY2(!run->err().contains("warning"), qPrintable(run->what()));
        }
    };
    runAll("backup", sources);
    runAll("restore", targets);
    for (int model = 0; model < 7; ++model) {
        // The copy holds what the original holds, byte for byte.
        const auto original = memory(*sources[model].emulator, module);
        const auto copy = memory(*targets[model].emulator, module);
        for (auto it = original.begin(); it != original.end(); ++it)
            QVERIFY2(copy.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1 reply %2: %3 after restore, %4 before")
                                    .arg(QLatin1String(models[model]), it.key(),
                                         QString::fromLatin1(copy.value(it.key()).toHex(' ')),
                                         QString::fromLatin1(it.value().toHex(' ')))));
        // The loop looks at the original's keys; the count catches a copy that answers to more,
        // such as a third CAN frame where the original has two.
        QCOMPARE(copy.size(), original.size());
    }
}

void tst_E2eCommandLine::framesOnTheWire()
{
    // A backup sends the reads and nothing else, every frame 100 ms after the
    // one before.
    Handset h(2, 2);
    QVERIFY(h.open());
    makeDistinct(*h.emulator, 2, 2, 0); // two CAN frames
    QCOMPARE(h.emulator->state().canFrameCount(), 2);
    // From here the log holds just what the program sends.
    h.emulator->clearReceived();
    Run run(home(), {QStringLiteral("backup"), QStringLiteral("--port"), h.port(), file("b.cfg")});
    QVERIFY(run.finish());
    QVERIFY2(run.exitCode() == 0, qPrintable(run.what()));
    using Codes = QVector<QPair<quint8, QByteArray>>;
    auto b = [](int v) { return QByteArray(1, char(v)); };
    // Every read of this handset, in order (two CAN frames).
    Codes reads{{0xA3, b(0)}, {0xA7, b(0)}, {0xA3, b(1)}, {0xA7, b(1)},
                {0xB4, b(0)}, {0xC0, {}},   {0xC2, {}},   {0xCA, {}}};
    for (quint8 c : {0xC6, 0x17})
        reads << qMakePair(c, QByteArray());
    reads << qMakePair(quint8(0xB6), b(0));
    for (quint8 c : {0xE9, 0xEB, 0x13, 0x19, 0xC4, 0xFE, 0x30, 0x32, 0x34, 0x15, 0xD1, 0xD3})
        reads << qMakePair(c, QByteArray());
    // 0xD5 is asked with 10 here, ahead of the per-frame reads, which ask it again with each
    // frame's own index.
    reads << qMakePair(quint8(0xD5), b(10));
    for (quint8 c : {0xD7, 0xD9, 0x24})
        reads << qMakePair(c, QByteArray());
    // All five reads of one frame are made before the next frame's, in an order that is not
    // numeric and is pinned by this list.
    for (int i = 0; i < 2; ++i)
        for (quint8 c : {0xD5, 0xDB, 0x20, 0xDD, 0x22})
            reads << qMakePair(c, b(i));
    // The first two requests identify the handset and the last two make it quiet; a run ends with
    // that second pair again. With the 37 reads between them a backup is 43 frames.
    const Codes opening{{0xDF, {}}, {0xFF, {}}, {0xE4, {}}, {0xAD, b(0)}};
    const Codes closing{{0xE4, {}}, {0xAD, b(0)}};
    const Codes expected = opening + reads + closing;
    const QVector<HandsetEmulator::Received> frames = h.emulator->received();
    Codes got;
    for (const auto &f : frames)
        got << qMakePair(f.code, f.payload);
    QCOMPARE(got, expected);
    WireChecks::checkGaps(frames);
    // Progress as plain lines when standard error is no terminal.
    QCOMPARE(QString::fromUtf8(run.err()).split(QLatin1Char('\n')),
             (QStringList{"reading SBUS1 Setting … 1/7", "reading SBUS2 Setting … 2/7",
                          "reading Channel Hold … 3/7", "reading Button Setting … 4/7",
                          "reading Comprehensive Setting … 5/7", "reading Custom Setting … 6/7",
                          "reading the CAN frames … 7/7", ""}));

    // The file is the handset's, with the element that says whose.
    ParameterFile::BackupInfo info;
    QCOMPARE(ParameterFile::readBackup(fileText(file("b.cfg")), info),
             ParameterFile::BackupStatus::Found);
    QCOMPARE(info.model, QStringLiteral("CEDAR"));
    QCOMPARE(info.module, ModuleVariant::AccessoryOutput);
    QVERIFY(info.firmware.contains(QLatin1String("CEDAR")));
    QVERIFY(info.notRead.isEmpty());
    // Two minutes either way allows for a slow run, yet still catches a local time stored as UTC
    // wherever the offset is larger.
    QVERIFY(qAbs(info.time.secsTo(QDateTime::currentDateTimeUtc())) < 120);

    // A restore: the reads, write-all, the reads again; the same waits.
    h.emulator->clearReceived();
    Run restore(home(),
                {QStringLiteral("restore"), QStringLiteral("--port"), h.port(), file("b.cfg")});
    QVERIFY(restore.finish());
    QVERIFY2(restore.exitCode() == 0, qPrintable(restore.what()));
    QVector<quint8> writes;
    // Writes are grouped by code, unlike the reads: both 0xD6 frames go first, then later both
    // 0xDC, and so on. With a third CAN frame the five repeated codes would appear three times.
    for (quint8 c : {0xA4, 0xA8, 0xA4, 0xA8, 0xB5, 0xC1, 0xC3, 0xCB, 0xC7, 0x18, 0xB7, 0xE8,
                     0xEC, 0x14, 0x1A, 0xC5, 0x31, 0x33, 0x35, 0x16, 0xD2, 0xD4, 0xD6, 0xD6,
                     0xD8, 0xDA, 0xDC, 0xDC, 0xDE, 0xDE, 0x21, 0x21, 0x23, 0x23, 0x25})
        writes << c;
    const QVector<HandsetEmulator::Received> restoreFrames = h.emulator->received();
    QVector<quint8> codes;
    for (const auto &f : restoreFrames)
        codes << f.code;
    QVector<quint8> expectedCodes;
    // The handset is read in full before the first write, and again after the last one to compare.
    // Only codes are checked here; the contents are covered by the round trip.
    for (const auto &f : opening + reads)
        expectedCodes << f.first;
    expectedCodes += writes;
    for (const auto &f : reads + closing)
        expectedCodes << f.first;
    QCOMPARE(codes, expectedCodes);
    WireChecks::checkGaps(restoreFrames);
}

void tst_E2eCommandLine::infoWithoutADisplay()
{
    Handset h(5, 1);
    QVERIFY(h.open());
    Run run(home(), {QStringLiteral("info"), QStringLiteral("--port"), h.port()});
    QVERIFY(run.finish());
    QVERIFY2(run.exitCode() == 0, qPrintable(run.what()));
    QCOMPARE(QString::fromUtf8(run.out()),
             QStringLiteral("model\tROWAN\nmodule\t1 (radio module)\nfirmware\t%1\n")
                 .arg(QStringLiteral("BOOT-V1.2.0 / APP-V2.4.5-ROWAN")));
    QVector<quint8> codes;
    for (const auto &f : h.emulator->received())
        codes << f.code;
    // Between identifying and quieting the handset, info makes one extra request, 0xFE. No page is
    // read.
    QCOMPARE(codes, (QVector<quint8>{0xDF, 0xFF, 0xFE, 0xE4, 0xAD}));
    WireChecks::checkGaps(h.emulator->received());

    // Nothing of the window's single-instance guard was made.
    QVERIFY2(QDir(home()).entryList(QDir::Files).isEmpty(),
             qPrintable(QDir(home()).entryList(QDir::Files).join(QLatin1Char(' '))));

    // The same as one JSON document.
    Run json(home(), {QStringLiteral("info"), QStringLiteral("--json"), QStringLiteral("--port"),
                      h.port()});
    QVERIFY(json.finish());
    QCOMPARE(json.exitCode(), 0);
    const QJsonObject doc = QJsonDocument::fromJson(json.out()).object();
    QCOMPARE(doc.value(QStringLiteral("identity")).toObject().value(QStringLiteral("model")),
             QJsonValue(QStringLiteral("ROWAN")));
    // The exit code is repeated inside the document, so a reader of the JSON need not see the
    // process's status.
    QCOMPARE(doc.value(QStringLiteral("exit")).toInt(), 0);
}

void tst_E2eCommandLine::progressIsOneLiveLineOnATerminal()
{
    // Without a module a backup covers five pages, hence the steps out of 5, against 7 for the
    // accessory module with its CAN frames.
    Handset h(6, 0);
    QVERIFY(h.open());
    PseudoTerminal terminal;
    QVERIFY2(terminal.open(), qPrintable(terminal.errorString()));
    QByteArray shown;
    // The bytes arrive through this process's event loop, which runs while finish() waits.
    connect(&terminal, &PseudoTerminal::bytesReceived, this,
            [&shown](const QByteArray &bytes) { shown += bytes; });
    Run run(home(), {QStringLiteral("backup"), QStringLiteral("--port"), h.port(), file("l.cfg")},
            terminal.slaveName());
    QVERIFY(run.finish());
    QVERIFY2(run.exitCode() == 0, qPrintable(run.what()));
    // The program may have ended before its last bytes were delivered here, so the closing newline
    // is waited for.
    QTRY_VERIFY(shown.endsWith('\n'));
    // Each step overwrites the one before on the same line; the line ends once.
    QByteArray expected;
    const char *const pages[5] = {"SBUS1 Setting", "SBUS2 Setting", "Channel Hold",
                                  "Button Setting", "Comprehensive Setting"};
    for (int i = 0; i < 5; ++i)
        expected += QStringLiteral("\r\033[Kreading %1 … %2/5")
                        .arg(QLatin1String(pages[i]))
                        .arg(i + 1)
                        .toUtf8();
    // The match is exact to the byte: a terminal that turned the newline into a carriage return
    // and newline would fail it.
    QCOMPARE(shown, expected + '\n');
}

void tst_E2eCommandLine::verifyFindsAChangedField()
{
    Handset h(0, 1);
    QVERIFY(h.open());
    makeDistinct(*h.emulator, 0, 1, 2);
    Run backup(home(),
               {QStringLiteral("backup"), QStringLiteral("--port"), h.port(), file("a.cfg")});
    QVERIFY(backup.finish());
    QVERIFY2(backup.exitCode() == 0, qPrintable(backup.what()));
    // Shows that file and handset agree first, so the one difference found later can only come
    // from the change made in between.
    Run same(home(), {QStringLiteral("verify"), QStringLiteral("--port"), h.port(), file("a.cfg")});
    QVERIFY(same.finish());
    QVERIFY2(same.exitCode() == 0, qPrintable(same.what()));

    // The idle alarm changes on the handset; verify lists it and writes nothing.
    h.emulator->state().answer(0xE8, QByteArray(1, char(77)));
    h.emulator->clearReceived();
    Run changed(home(), {QStringLiteral("verify"), QStringLiteral("--json"),
                         QStringLiteral("--port"), h.port(), file("a.cfg")});
    QVERIFY(changed.finish());
    // Exit code 1 means that differences were found, as it does for diff.
    QVERIFY2(changed.exitCode() == 1, qPrintable(changed.what()));
    const QJsonArray d = QJsonDocument::fromJson(changed.out())
                             .object()
                             .value(QStringLiteral("differences"))
                             .toArray();
    QCOMPARE(d.size(), 1);
    const QJsonObject only = d.at(0).toObject();
    QCOMPARE(only.value(QStringLiteral("page")).toString(), QStringLiteral("comprehensive"));
    QCOMPARE(only.value(QStringLiteral("field")).toString(),
             QStringLiteral("comprehensive.freeWarning"));
    // For verify the left side is the handset and the right side the file: 77 was just set, and 32
    // is 30 plus the seed 2.
    QCOMPARE(only.value(QStringLiteral("left")).toString(), QStringLiteral("77"));
    QCOMPARE(only.value(QStringLiteral("right")).toString(), QStringLiteral("32"));
    for (const auto &f : h.emulator->received())
        QVERIFY2(HandsetState::readCodeOf(f.code) == 0,
                 qPrintable(QStringLiteral("verify wrote %1").arg(f.code, 2, 16)));
}

void tst_E2eCommandLine::restoreNamesAFieldThatDidNotTake()
{
    Handset source(4, 2), target(4, 2);
    QVERIFY(source.open() && target.open());
    makeDistinct(*source.emulator, 4, 2, 0);
    Run backup(home(),
               {QStringLiteral("backup"), QStringLiteral("--port"), source.port(), file("h.cfg")});
    QVERIFY(backup.finish());
    QVERIFY2(backup.exitCode() == 0, qPrintable(backup.what()));

    // The handset loses the low-voltage write on the line.
    target.emulator->loseRequest(0xEC, 1);
    // The target's value before the restore, which is what the read-back must report once the
    // write is lost.
    const QByteArray before = target.emulator->state().stored(0xEB);
    Run restore(home(), {QStringLiteral("restore"), QStringLiteral("--json"),
                         QStringLiteral("--port"), target.port(), file("h.cfg")});
    QVERIFY(restore.finish());
    // A restore that ran to its end but did not take everywhere has its own exit code, 3.
    QVERIFY2(restore.exitCode() == 3, qPrintable(restore.what()));
    const QJsonObject doc = QJsonDocument::fromJson(restore.out()).object();
    // The sides mean something else than in verify: left is what was written, right what the
    // handset returned.
    QCOMPARE(doc.value(QStringLiteral("left")).toString(), QStringLiteral("written"));
    QCOMPARE(doc.value(QStringLiteral("right")).toString(), QStringLiteral("read back"));
    const QJsonArray d = doc.value(QStringLiteral("differences")).toArray();
    QCOMPARE(d.size(), 1);
    const QJsonObject only = d.at(0).toObject();
    QCOMPARE(only.value(QStringLiteral("field")).toString(),
             QStringLiteral("comprehensive.lowVoltage"));
    QCOMPARE(only.value(QStringLiteral("label")).toString(), QStringLiteral("Low-voltage alarm"));
    QCOMPARE(only.value(QStringLiteral("left")).toString(), QStringLiteral("7.45"));
    // The reply holds whole volts and hundredths in two bytes. The padding matters: 7 and 5 read
    // 7.05, not 7.5.
    QCOMPARE(only.value(QStringLiteral("right")).toString(),
             QStringLiteral("%1.%2")
                 .arg(int(before.at(0)))
                 .arg(int(before.at(1)), 2, 10, QLatin1Char('0')));
    // Every other page took.
    QCOMPARE(memory(*target.emulator, 2).size(), memory(*source.emulator, 2).size());
}

void tst_E2eCommandLine::handsetGoneMidwayLeavesNoFile_data()
{
    QTest::addColumn<bool>("unplugged");
    QTest::addColumn<QString>("says");
    QTest::newRow("stops answering") << false << QStringLiteral("no reply to 0xB4");
    QTest::newRow("unplugged") << true << QStringLiteral("the handset was lost");
}

// Both rows cut the exchange at the same frame. Either way the backup must fail as a whole and
// leave an existing file of that name as it was.
void tst_E2eCommandLine::handsetGoneMidwayLeavesNoFile()
{
    QFETCH(bool, unplugged);
    QFETCH(QString, says);
    Handset h(1, 1);
    // Opens the port under a link inside the test's directory, which the listing at the end leaves
    // out with NoSymLinks.
    QVERIFY(h.open(file("ttyLINK")));
    // Identification, quiet and both SBUS reads are answered; then nothing.
    constexpr int answered = 2 + 2 + 4;
    if (unplugged) {
        QObject::connect(h.emulator.get(), &HandsetEmulator::frameReceived, h.emulator.get(), [&h] {
            // Equality makes this fire once. The 20 ms let the eighth reply leave, and fall well
            // before the next request is due at 100 ms.
            if (h.emulator->received().size() == answered)
                QTimer::singleShot(20, h.emulator.get(), [&h] { h.emulator->unplug(); });
        });
    } else {
        h.emulator->goSilentAfter(answered);
    }
    QFile old(file("keep.cfg"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an earlier backup");
    old.close();
    Run run(home(),
            {QStringLiteral("backup"), QStringLiteral("--port"), h.port(), file("keep.cfg")});
    QVERIFY(run.finish());
    QVERIFY2(run.exitCode() == 5, qPrintable(run.what()));
    QVERIFY2(run.err().contains(says.toUtf8()), qPrintable(run.what()));
    // The earlier content must survive, so the program may not touch the target before it has
    // everything.
    QCOMPARE(fileText(file("keep.cfg")), QByteArray("an earlier backup"));
    QVERIFY(run.out().isEmpty());
    // Nothing left beside it either.
    QCOMPARE(QDir(home()).entryList(QDir::Files | QDir::NoSymLinks),
             QStringList{QStringLiteral("keep.cfg")});
}

void tst_E2eCommandLine::fileOfAnotherModelIsRefused()
{
    Handset alder(0, 1), birch(1, 1);
    QVERIFY(alder.open() && birch.open());
    Run backup(home(),
               {QStringLiteral("backup"), QStringLiteral("--port"), alder.port(), file("a.cfg")});
    QVERIFY(backup.finish());
    QVERIFY2(backup.exitCode() == 0, qPrintable(backup.what()));
    birch.emulator->clearReceived();
    Run restore(home(),
                {QStringLiteral("restore"), QStringLiteral("--port"), birch.port(), file("a.cfg")});
    QVERIFY(restore.finish());
    QVERIFY2(restore.exitCode() == 6, qPrintable(restore.what()));
    QVERIFY2(restore.err().contains("is from a ALDER with radio module, the handset is a BIRCH"),
             qPrintable(restore.what()));
    // Reading the handset is needed to learn its model, so read requests are fine; a write is not.
    for (const auto &f : birch.emulator->received())
        QVERIFY2(HandsetState::readCodeOf(f.code) == 0, "a refused file was written");

    // --force goes on (verify shows the model's own differences).
    Run forced(home(), {QStringLiteral("verify"), QStringLiteral("--force"),
                        QStringLiteral("--port"), birch.port(), file("a.cfg")});
    QVERIFY(forced.finish());
    QVERIFY2(forced.exitCode() == 0 || forced.exitCode() == 1, qPrintable(forced.what()));
    QVERIFY(forced.err().contains("warning: "));
}

void tst_E2eCommandLine::diffOfTwoFiles()
{
    const QByteArray text =
        fileText(QStringLiteral(SELVANE_FIXTURE_DIR "/parameterfile/backup.cfg"));
    QVERIFY(!text.isEmpty());
    QByteArray changed = text;
    // Puts a digit in front of the stored value, so 15 becomes 115 and the element stays well
    // formed.
    changed.replace("<freeWarning>", "<freeWarning>1");
    // Means the same as the 1 it replaces: not listed.
    changed.replace("<externalInput>1</externalInput>", "<externalInput>7</externalInput>");
    for (const auto &[name, bytes] : {std::pair{"a.cfg", text}, std::pair{"b.cfg", changed}}) {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    Run same(home(), {QStringLiteral("diff"), file("a.cfg"), file("a.cfg")});
    QVERIFY(same.finish());
    QVERIFY2(same.exitCode() == 0, qPrintable(same.what()));

    Run diff(home(), {QStringLiteral("diff"), QStringLiteral("--lang"), QStringLiteral("en"),
                      file("a.cfg"), file("b.cfg")});
    QVERIFY(diff.finish());
    QVERIFY2(diff.exitCode() == 1, qPrintable(diff.what()));
    // The columns are headed by the file names without their directory. The changed externalInput
    // must not appear, so values are compared by meaning and not as text.
    QCOMPARE(QString::fromUtf8(diff.out()),
             QStringLiteral("page\tfield\ta.cfg\tb.cfg\n"
                            "Comprehensive Setting\tIdle alarm\t15\t115\n"));

    // The model name is accepted in lower case, and the chosen language applies to page and field
    // names alike.
    Run zh(home(),
           {QStringLiteral("diff"), QStringLiteral("--lang"), QStringLiteral("zh"),
            QStringLiteral("--model"), QStringLiteral("cedar"), file("a.cfg"), file("b.cfg")});
    QVERIFY(zh.finish());
    QCOMPARE(zh.exitCode(), 1);
    QVERIFY2(zh.out().contains("综合设置\t空闲报警"), qPrintable(zh.what()));
}

void tst_E2eCommandLine::portsAndFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("says");
    // HELD, SILENT and BROKEN in the rows are placeholders, since ports and files do not exist yet
    // when the rows are built; portsAndFiles() puts the real names in.
    const QString p = QStringLiteral("--port");
    QTest::newRow("no such port") << QStringList{QStringLiteral("info"), p,
                                                 QStringLiteral("/dev/selvane-no-such-port")}
                                  << 4 << QStringLiteral("no port /dev/selvane-no-such-port");
#ifndef Q_OS_WIN
    // The shipped port.xml's COM3 is no port here: not tried, and said so.
    QTest::newRow("no --port, the shipped port.xml")
        << QStringList{QStringLiteral("info")} << 4
        << QStringLiteral("port.xml names no port; give one with --port");
#endif
    // The path exists but is no terminal, which must be told apart from a port that is missing or
    // busy.
    QTest::newRow("not a serial port")
        << QStringList{QStringLiteral("info"), p, QStringLiteral("/dev/null")} << 4
        << QStringLiteral("/dev/null cannot be opened: This is not a serial port");
    QTest::newRow("port in use") << QStringList{QStringLiteral("info"), p, QStringLiteral("HELD")}
                                 << 4 << QStringLiteral("is in use");
    QTest::newRow("nobody answers")
        << QStringList{QStringLiteral("info"), p, QStringLiteral("SILENT")} << 4
        << QStringLiteral("no handset answers on");
    // The port given here has a handset that does not answer, which alone would end with 4.
    // Getting 6 shows that the file is judged without needing a reply.
    QTest::newRow("malformed file")
        << QStringList{QStringLiteral("verify"), p, QStringLiteral("SILENT"),
                       QStringLiteral("BROKEN")}
        << 6 << QStringLiteral("is malformed: line 3, element hidMap");
}

void tst_E2eCommandLine::portsAndFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exit);
    QFETCH(QString, says);
    Handset held(0, 1), silent(0, 1);
    QVERIFY(held.open() && silent.open());
    // Zero means that not even the first request is answered.
    silent.emulator->goSilentAfter(0);
    QSerialPort holder(held.port()); // as the window holds its port
    // Stays open until the test function ends, so the port is taken for as long as the program
    // runs.
    QVERIFY(holder.open(QIODevice::ReadWrite));
    QFile broken(file("broken.cfg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The closing tag on the third line does not match its opening one, which is where the message
    // must point.
    broken.write("<?xml version=\"1.0\"?>\n<body>\n<hidMap>1,2</hidMaps>\n</body>\n");
    broken.close();
    // Replaces the word wherever it occurs in an argument, so no other argument may contain one of
    // the three.
    arguments.replaceInStrings(QStringLiteral("HELD"), held.port());
    arguments.replaceInStrings(QStringLiteral("SILENT"), silent.port());
    arguments.replaceInStrings(QStringLiteral("BROKEN"), file("broken.cfg"));
    Run run(home(), arguments);
    QVERIFY(run.finish());
    QVERIFY2(run.exitCode() == exit, qPrintable(run.what()));
    QVERIFY2(run.err().contains(says.toUtf8()), qPrintable(run.what()));
    // Failures are told on standard error alone, so a script that reads standard output gets
    // nothing half finished.
    QVERIFY(run.out().isEmpty());
}

// Runs with a core application only, so this test, like the program it starts, needs no display.
QTEST_GUILESS_MAIN(tst_E2eCommandLine)
#include "tst_e2e_commandline.moc"
