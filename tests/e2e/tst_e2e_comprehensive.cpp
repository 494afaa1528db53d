// SPDX-License-Identifier: GPL-3.0-or-later
// The comprehensive settings page against the handset emulator: the opening
// sequence, what the page shows of the handset, the write of its eleven
// frames, the live throttle bar, the battery text and the device table.
#include "app/mainwindow.h"
#include "data/comprehensivecodec.h"
#include "data/parameterfile.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "link/handsetlink.h"
#include "pages/channellisteninterface.h"
#include "pages/comprehensiveconfig.h"
#include "pages/sbusconfig.h"
#include "widgets/mcalculator.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "widgets/sbuschannel.h"
#include "wirechecks.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {
using WireChecks::checkGaps;
using WireChecks::waitForReply;
// Tests the comprehensive settings page by comparing three views of the same settings: the bytes
// on the link, the state kept by the emulated handset and the widgets on the page. The two code
// tables share one order with the page's write list, so an index means the same group in each. The
// tests cover opening, writing by hand, live values, and files that are accepted, declined or
// partly out of range. A file hook takes the place of the file dialog, and setAnswer() decides the
// confirmation that follows.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The read code of each write list position.
const quint8 readCodes[11] = {0xC6, 0x17, 0xB6, 0xE9, 0xEB, 0x13, 0x19, 0xC4, 0x30, 0x32, 0x34};
// Entry i writes the group that readCodes[i] reads. The distance between the two is not constant:
// E9 reads and E8 writes, but EB reads and EC writes.
const quint8 writeCodes[11] = {0xC7, 0x18, 0xB7, 0xE8, 0xEC, 0x14, 0x1A, 0xC5, 0x31, 0x33, 0x35};

// Writes text to path and loads it as a user picking that file would. A failed QVERIFY returns
// from this helper alone and leaves the calling test running.
void loadFile(MainWindow *w, const QString &path, const QByteArray &text)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    // The file is chosen within click(), so the hook can go right after it.
    Prompts::setFileHook(nullptr);
}

// What the pages show, as a save writes it.
ParameterSet shownSet(MainWindow *w)
{
    // Starts from the window's set, so that values no page stores keep their state; each existing
    // page then puts what it shows on top.
    ParameterSet set = w->m_data;
    for (int i = 0; i <= 6; ++i)
        if (ParameterPage *page = w->hub()->page(i)) page->storeShown(set);
    return set;
}

// The eight HID combos by index, which is also the byte each one sends in C7.
QVector<int> hidIndexes(const ComprehensiveConfig *page)
{
    QVector<int> v;
    for (int i = 0; i < 8; ++i)
        v << page->hidCombo(i)->currentIndex();
    return v;
}
} // namespace

class tst_E2eComprehensive : public QObject
{
    Q_OBJECT
private slots:
    void openShowsTheHandset();
    void writeSendsElevenFrames();
    void liveThrottleBatteryAndDevices();
    void loadedFileWritesAll();
    void declinedFileLeavesNothing();
    void outOfRangeFileValuesFit();

private:
    // An identified window with the hub shown and the comprehensive page opened.
    ComprehensiveConfig *openPage(HandsetFixture &f, const QString &model);
    // The same once the opening read's last request went out and its reply is in.
    ComprehensiveConfig *openSettledPage(HandsetFixture &f, const QString &model);
};

// Returns right after the click, so the opening read may still be running; null if the handset,
// window, hub or page is missing. The log is cleared just before the click, so it starts with the
// opening's first frame.
ComprehensiveConfig *tst_E2eComprehensive::openPage(HandsetFixture &f, const QString &model)
{
    if (!f.start(model, 1)) return nullptr;
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    auto *page = qobject_cast<ComprehensiveConfig *>(w->hub()->page(4));
    if (!page) return nullptr;
    f.clearFrames();
    w->hub()->button(QStringLiteral("comprehensiveConfig"))->click();
    return page;
}

ComprehensiveConfig *tst_E2eComprehensive::openSettledPage(HandsetFixture &f, const QString &model)
{
    ComprehensiveConfig *page = openPage(f, model);
    // 0x34 is the last request of the opening. Waiting for it keeps late replies from overwriting
    // what a test edits next.
    if (!page || !f.waitForFrame(0x34)) return nullptr;
    QTest::qWait(150); // the last reply is on its way
    return page;
}

void tst_E2eComprehensive::openShowsTheHandset()
{
    HandsetFixture f;
    // openPage() does not fit here, since the handset needs its values before the window is
    // created.
    QVERIFY2(f.start(QStringLiteral("HAZEL"), 1), qPrintable(f.error()));
    // A handset whose settings differ from every default.
    HandsetState &state = f.handset().state();
    // In the order of writeCodes. In B7, 01 14 is a sign and 20, so -20; in EC, 07 23 is 7 V and
    // 35 hundredths, so 7.35; in 14, 00 84 03 00 is 0x00038400 with its low byte first, so 230400.
    const char *const writes[11] = {"0302010003020100",
                                    "02",
                                    "00020101140c17",
                                    "1e",
                                    "0723",
                                    "00840300",
                                    "01",
                                    "01",
                                    "3a",
                                    "a0",
                                    "02110000100101"};
    for (int i = 0; i < 11; ++i)
        QCOMPARE(state.answer(writeCodes[i], hex(writes[i])).payload, QByteArray(1, '\0'));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w && w->hub());
    w->showHubPage();
    auto *page = qobject_cast<ComprehensiveConfig *>(w->hub()->page(4));
    QVERIFY(page);
    QSignalSpy replies(w->link(), &HandsetLink::signal_information);
    f.clearFrames();
    w->hub()->button(QStringLiteral("comprehensiveConfig"))->click();
    QCOMPARE(w->hub()->pageIndex(), 4);
    QVERIFY(page->isVisible());

    // E4, AD 01, E5 01 32, then the twelve reads, 100 ms apart.
    QVERIFY2(f.waitForFrame(0x34), qPrintable(f.dump()));
    const QVector<HandsetFixture::Frame> frames = f.frames();
    // FE, the device query, sits between C4 and 30; it has no entry in readCodes.
    const QByteArray codes = hex("E4ADE5C617B6E9EB1319C4FE303234");
    QCOMPARE(frames.size(), codes.size());
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(frames[i].code, quint8(codes.at(i)));
    QCOMPARE(frames[1].payload, hex("01"));
    QCOMPARE(frames[2].payload, hex("0132"));
    // Index 5 is B6, which goes with 00; the reads after it have no payload.
    QCOMPARE(frames[5].payload, hex("00"));
    for (int i = 6; i < frames.size(); ++i)
        QVERIFY(frames[i].payload.isEmpty());
    checkGaps(frames);

    // The page shows exactly what the handset holds: written back unchanged.
    QTRY_VERIFY(std::any_of(replies.begin(), replies.end(), [](const QList<QVariant> &a) {
        return a.at(0).value<CodeID>() == SbusControl;
    }));
    // The switch code 02 in B7 is position 3 here, while the Alder test sends 02 for position 2:
    // the list depends on the model.
    QCOMPARE(page->throttleCombo()->currentIndex(), 3);
    QCOMPARE(page->holdValueBox()->currentValue(), -20.0);
    QCOMPARE(page->lowVoltageBox()->currentValue(), 7.35);
    QCOMPARE(page->baudCombo()->currentText(), QStringLiteral("230400"));
    // Position 0 is ON and travels as 01, so index and byte are not the same.
    QCOMPARE(page->externalInputSwitch()->index(), 0);
    QCOMPARE(page->controlCombo()->currentIndex(), 3);
    const QList<QByteArray> list = page->writeList();
    QCOMPARE(list.size(), 11);
    for (int i = 0; i < 11; ++i)
        QCOMPARE(list.at(i).toHex(' '), state.stored(readCodes[i]).toHex(' '));
    QCOMPARE(page->bootTexts().size(), 1);
    QVERIFY(page->appTexts().first().endsWith(QLatin1String("HAZEL")));
}

void tst_E2eComprehensive::writeSendsElevenFrames()
{
    HandsetFixture f;
    ComprehensiveConfig *page = openSettledPage(f, QStringLiteral("ALDER"));
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();

    // Edit as the user would.
    page->sectionHeader(ComprehensiveConfig::Throttle)->click();
    page->sectionHeader(ComprehensiveConfig::Output)->click();
    page->grab();
    page->throttleCombo()->setCurrentIndex(2);
    MCheckBox *gear = page->throttleGearBox(1);
    QTest::mouseClick(gear, Qt::LeftButton, {}, gear->boxRect().center());
    page->holdValueBox()->setCurrentValue(-20);
    page->recoverySpeedBox()->setCurrentValue(1.2);
    page->holdSpeedBox()->setCurrentValue(5);
    page->lowVoltageBox()->setCurrentValue(6.8);
    page->baudCombo()->setCurrentText(QStringLiteral("230400"));
    // The two priorities share a byte: 10 in the low half and 3 in the high half give 0x3A.
    page->priorityBox(0)->setCurrentValue(10);
    page->priorityBox(1)->setCurrentValue(3);

    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入数据|确认要写入数据吗!"));
    QVERIFY2(f.waitForFrame(0x35), qPrintable(f.dump()));
    QTest::qWait(100);
    const QVector<HandsetFixture::Frame> frames = f.frames();
    // Exactly eleven: the save sends this page's groups and nothing else.
    QCOMPARE(frames.size(), 11);
    const int lengths[11] = {8, 1, 7, 1, 2, 4, 1, 1, 1, 1, 7};
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(frames[i].code, writeCodes[i]);
        QCOMPARE(frames[i].payload.size(), lengths[i]);
        QCOMPARE(f.handset().state().stored(readCodes[i]), frames[i].payload);
    }
    checkGaps(frames);
    // Switch 02, gear 01, then -20 as 01 14 and 1.2 in tenths as 0C.
    QCOMPARE(frames[2].payload.toHex(), QByteArray("00010101140c17"));
    // 6.8 V as 06 and 80 hundredths, 0x50.
    QCOMPARE(frames[4].payload.toHex(), QByteArray("0650"));
    QCOMPARE(frames[5].payload.toHex(), QByteArray("00840300"));
    QCOMPARE(frames[8].payload.toHex(), QByteArray("3a"));
    QVERIFY(f.handset().refusedWrites().isEmpty());
}

void tst_E2eComprehensive::liveThrottleBatteryAndDevices()
{
    HandsetFixture f;
    ComprehensiveConfig *page = openPage(f, QStringLiteral("ALDER"));
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    QVERIFY(f.waitForFrame(0x34));

    // The pages' stream: 32 SBUS values, SBUS1 channel 3 drives the bar.
    QVERIFY(f.handset().isStreaming());
    QVERIFY(!f.handset().streamHasHeader());
    const auto expected = [&f] {
        const QByteArray p = f.handset().lastChannelPayload();
        // Two bytes a channel, low byte first, after one leading byte: channel 3 begins at 1 + 2 *
        // 2 = 5.
        const int raw = quint8(p.at(5)) | (quint8(p.at(6)) << 8);
        // 600 is the middle: 0 gives -150, 900 gives 75, 1200 gives 150, and anything beyond is
        // clamped.
        return qBound(-150, (raw - 600) * 150 / 600, 150);
    };
    // Paused now and then, so that the bar can be compared with the last frame sent.
    QSet<int> seen;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(f.waitForChannelFrames(10));
        // E4 stops the stream and the wait lets the last frame reach the bar; otherwise the
        // handset could be one frame ahead of the page when the two are compared.
        w->link()->send(0xE4);
        QTest::qWait(200);
        QCOMPARE(page->throttleBar()->val(), expected());
        seen.insert(page->throttleBar()->val());
        w->link()->send(0xE5, hex("0132"));
    }
    // A bar that stands still could match by chance, so at least two different values must have
    // been seen.
    QVERIFY2(seen.size() > 1, "the throttle bar does not move");

    // Battery and signal reports are on while the page is open.
    QVERIFY(f.handset().reportsOn());
    QTRY_VERIFY(page->batteryText().endsWith(QLatin1Char('%')));
    QVERIFY(page->batteryText().contains(QLatin1String(" V     ")));
    QVERIFY(page->signalText().contains(QLatin1String(" dbm     ")));

    // The refresh button asks again; the same boot text stays one row, a new one is added.
    page->sectionHeader(ComprehensiveConfig::About)->click();
    page->grab();
    QVERIFY(page->searchButton()->isVisible());
    QTRY_COMPARE(page->bootTexts().size(), 1);
    f.clearFrames();
    page->searchButton()->click();
    QVERIFY(f.waitForFrame(0xFE));
    QCOMPARE(f.frames(0xFE).size(), 1);
    QTest::qWait(100);
    QCOMPARE(page->bootTexts().size(), 1);
    // The length is given because the text contains a zero byte: 2 + 7 + 2 + 6 = 17. The literal
    // is split since B is a hex digit and would be taken into the escape before it.
    f.handset().sendFrame(0xFE, QByteArray("\x01\x00"
                                           "BOOT-V9\r\nAPP-V9",
                                           17));
    QTRY_COMPARE(page->bootTexts().size(), 2);
    QCOMPARE(page->appTexts().last(), QStringLiteral("APP-V9"));
}

void tst_E2eComprehensive::loadedFileWritesAll()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("HAZEL"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w && w->hub());
    w->showHubPage();
    auto *page = qobject_cast<ComprehensiveConfig *>(w->hub()->page(4));
    QVERIFY(page);

    // A copy of the current set, so that the file changes just the fields below.
    ParameterSet file = w->m_data;
    // Reversed, so that a map written in the wrong order shows.
    for (int i = 0; i < 8; ++i)
        file.hidMap[i] = 7 - i;
    file.hidOutput = 1;
    file.throttleIndex = 2;
    file.throttleGear = 1;
    file.throttleData[0] = -20;
    file.throttleData[1] = 1.2;
    file.throttleData[2] = 5;
    file.freeWarning = 200; // past the box's 120
    file.lowVoltage = 4.35; // below this model's 6 V
    file.baud = 230400;
    file.externalInput = 0; // "ON"
    file.sbusOutput[0] = 0;
    file.sbusOutput[1] = 1;
    file.sbusPriority = 0x3A;
    file.sbusVersion = 0x90;
    file.sbusControlSwitch = 1;
    file.sbusControl[2][3] = 1;
    const QString path = f.appFolder() + QStringLiteral("/comprehensive.cfg");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(ParameterFile::document(file).toUtf8());
    out.close();

    f.clearFrames();
    f.setAnswer(true);
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    Prompts::setFileHook(nullptr);
    QVERIFY2(f.waitForFrame(0x35), qPrintable(f.dump()));

    // The page shows the file, alarms clamped, and the write-all sends that.
    QCOMPARE(page->baudCombo()->currentText(), QStringLiteral("230400"));
    QCOMPARE(page->externalInputSwitch()->index(), 0);
    QCOMPARE(page->lowVoltageBox()->currentValue(), 6.0);
    // From here on file describes what must be sent: 200 becomes 120, and 4.35 V becomes 6.0 V.
    file.freeWarning = 120;
    file.lowVoltage = 6.0;
    const QList<QByteArray> expected = ComprehensiveCodec::writeList(file);
    // The write-all carries other pages' frames too; the filter leaves this page's codes in
    // sending order, and the count of 11 rules out repeats.
    QVector<HandsetFixture::Frame> sent;
    for (const HandsetFixture::Frame &fr : f.frames())
        if (std::find(std::begin(writeCodes), std::end(writeCodes), fr.code) !=
            std::end(writeCodes))
            sent << fr;
    QCOMPARE(sent.size(), 11);
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(sent[i].code, writeCodes[i]);
        QCOMPARE(sent[i].payload.toHex(' '), expected.at(i).toHex(' '));
    }
    QCOMPARE(sent[6].payload, hex("01"));
    QCOMPARE(sent[4].payload, hex("0600"));
    checkGaps(sent);
}

void tst_E2eComprehensive::declinedFileLeavesNothing()
{
    // Answered "No", a load leaves nothing of the file behind, neither in
    // the set nor on a page: Write Data then sends what the page showed.
    HandsetFixture f;
    ComprehensiveConfig *page = openSettledPage(f, QStringLiteral("HAZEL"));
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    const QVector<int> shown = hidIndexes(page);
    // The test would prove nothing if the page already showed the map put in the file.
    QVERIFY(shown != QVector<int>(8, 3));
    const ParameterSet before = w->m_data;
    // Built from what the pages show, so the file differs from them just in the three settings
    // changed below.
    ParameterSet file = shownSet(w);
    std::fill(std::begin(file.hidMap), std::end(file.hidMap), 3);
    file.fineTuning[0][0] = 11;
    file.baud = 9600;
    f.setAnswer(false);
    loadFile(w, f.appFolder() + QStringLiteral("/declined.cfg"),
             ParameterFile::document(file).toUtf8());
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入配置文件|确认要写入配置文件参数吗！"));
    QCOMPARE(hidIndexes(page), shown);
    QVERIFY(page->baudCombo()->currentText() != QStringLiteral("9600"));
    auto *sbus = qobject_cast<SbusConfig *>(w->hub()->page(0));
    QVERIFY(sbus);
    // The file must leave no trace on other pages either; page 0 stands for them.
    QCOMPARE(sbus->fineTuningBox(0)->currentValue(), double(before.fineTuning[0][0]));
    QVERIFY(std::equal(std::begin(w->m_data.hidMap), std::end(w->m_data.hidMap),
                       std::begin(before.hidMap)));
    QCOMPARE(w->m_data.fineTuning[0][0], before.fineTuning[0][0]);
    QCOMPARE(w->m_data.baud, before.baud);

    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY2(f.waitForFrame(0x35), qPrintable(f.dump()));
    const auto c7 = f.frames(0xC7);
    QCOMPARE(c7.size(), 1);
    QByteArray expected;
    for (int i : shown)
        expected.append(char(i));
    QCOMPARE(c7[0].payload.toHex(' '), expected.toHex(' '));
}

void tst_E2eComprehensive::outOfRangeFileValuesFit()
{
    // A hand-edited file with values no page can show: the question says how
    // many there were, and write-all sends every one fitted to its field
    // (clamped, NONE, or the page's own value), never its low byte.
    HandsetFixture f;
    ComprehensiveConfig *page = openSettledPage(f, QStringLiteral("HAZEL"));
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    const QString shownBaud = page->baudCombo()->currentText();
    const quint8 shownVersion = w->m_data.sbusVersion;
    // The file will hold 511, which is 0x1FF with the low byte FF; a shown version with a clear
    // low half cannot be mistaken for that, and being non-zero it differs from a plain 0.
    QVERIFY(shownVersion != 0 && (shownVersion & 0x0F) == 0);
    // Starts from the pages' own values, so that the count of ten in the question comes from the
    // nine values below and the version edited in the text.
    ParameterSet file = shownSet(w);
    file.ckeyMap[0][2] = 500;
    file.sckeyMap[0][6] = 300;
    file.sckeyMap[1][7] = -300;
    file.keyGear[0] = 7;
    file.throttleIndex = 999;
    file.throttleGear = 5;
    file.sbusControlSwitch = 999;
    file.hidMap[0] = 300;
    file.baud = 12345;
    QString text = ParameterFile::document(file);
    text.replace(QRegularExpression(QStringLiteral("<sbusVersion>\\d+</sbusVersion>")),
                 QStringLiteral("<sbusVersion>511</sbusVersion>"));
    f.clearFrames();
    f.setAnswer(true);
    loadFile(w, f.appFolder() + QStringLiteral("/edited.cfg"), text.toUtf8());
    QCOMPARE(f.dialogs().last(),
             QStringLiteral("写入配置文件|确认要写入配置文件参数吗！\n"
                            "文件中有 10 个数值超出范围，已改为页面能显示的值。"));
    // Waits beyond 0x35, this page's last code, so that the frames looked up below are in the log.
    QVERIFY2(f.waitForFrame(0x39), qPrintable(f.dump()));

    // Empty unless the code was sent exactly once, so a missing or repeated frame cannot pass the
    // checks below.
    auto payload = [&f](quint8 code) {
        const auto frames = f.frames(code);
        return frames.size() == 1 ? frames[0].payload : QByteArray();
    };
    QCOMPARE(quint8(payload(0xC1).at(2)), quint8(100));  // CKey1 step
    QCOMPARE(quint8(payload(0xC3).at(12)), quint8(150)); // SCKey1 slot 1 magnitude
    // SCKey2 has its signs from byte 24 and its magnitudes from byte 30, so slot 2 is at 25 and
    // 31.
    QCOMPARE(quint8(payload(0xC3).at(25)), quint8(1));   // SCKey2 slot 2 sign
    QCOMPARE(quint8(payload(0xC3).at(31)), quint8(150)); // and magnitude
    QVERIFY(quint8(payload(0xCB).at(0)) <= 2);           // F1's property
    QCOMPARE(quint8(payload(0xB7).at(1)), quint8(0xFF)); // throttle switch NONE
    QVERIFY(quint8(payload(0xB7).at(2)) <= 2);           // a gear there is
    QCOMPARE(quint8(payload(0x35).at(0)), quint8(0xFF)); // control switch NONE
    // C7 carries a position in the name list, so NONE is looked up there instead of being compared
    // with a fixed 0xFF.
    QCOMPARE(int(payload(0xC7).at(0)), w->m_data.hidMapNames.indexOf(QStringLiteral("NONE")));
    QCOMPARE(quint8(payload(0x33).at(0)), shownVersion);
    // 12345 is not taken over; the baud rate the page already showed is sent.
    QCOMPARE(payload(0x14).toHex(' '),
             ComprehensiveCodec::encodeBaud(shownBaud.toUInt()).toHex(' '));
    // The pages show what was sent.
    QCOMPARE(page->hidCombo(0)->currentText(), QStringLiteral("NONE"));
    QCOMPARE(page->baudCombo()->currentText(), shownBaud);
}

QTEST_MAIN(tst_E2eComprehensive)
#include "tst_e2e_comprehensive.moc"
