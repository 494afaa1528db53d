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
#include "widgets/mcalculator.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "widgets/sbuschannel.h"
#include "wirechecks.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {
using WireChecks::checkGaps;
using WireChecks::waitForReply;
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The read code of each write list position.
const quint8 readCodes[11] = {0xC6, 0x17, 0xB6, 0xE9, 0xEB, 0x13, 0x19, 0xC4, 0x30, 0x32, 0x34};
const quint8 writeCodes[11] = {0xC7, 0x18, 0xB7, 0xE8, 0xEC, 0x14, 0x1A, 0xC5, 0x31, 0x33, 0x35};
} // namespace

class tst_E2eComprehensive : public QObject
{
    Q_OBJECT
private slots:
    void openShowsTheHandset();
    void writeSendsElevenFrames();
    void liveThrottleBatteryAndDevices();
    void loadedFileWritesAll();

private:
    // An identified window with the hub shown and the comprehensive page opened.
    ComprehensiveConfig *openPage(HandsetFixture &f, const QString &model);
};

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

void tst_E2eComprehensive::openShowsTheHandset()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("HAZEL"), 1), qPrintable(f.error()));
    // A handset whose settings differ from every default.
    HandsetState &state = f.handset().state();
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
    const QByteArray codes = hex("E4ADE5C617B6E9EB1319C4FE303234");
    QCOMPARE(frames.size(), codes.size());
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(frames[i].code, quint8(codes.at(i)));
    QCOMPARE(frames[1].payload, hex("01"));
    QCOMPARE(frames[2].payload, hex("0132"));
    QCOMPARE(frames[5].payload, hex("00"));
    for (int i = 6; i < frames.size(); ++i)
        QVERIFY(frames[i].payload.isEmpty());
    checkGaps(frames);

    // The page shows exactly what the handset holds: written back unchanged.
    QTRY_VERIFY(std::any_of(replies.begin(), replies.end(), [](const QList<QVariant> &a) {
        return a.at(0).value<CodeID>() == SbusControl;
    }));
    QCOMPARE(page->throttleCombo()->currentIndex(), 3);
    QCOMPARE(page->holdValueBox()->currentValue(), -20.0);
    QCOMPARE(page->lowVoltageBox()->currentValue(), 7.35);
    QCOMPARE(page->baudCombo()->currentText(), QStringLiteral("230400"));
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
    ComprehensiveConfig *page = openPage(f, QStringLiteral("ALDER"));
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    QVERIFY(f.waitForFrame(0x34));
    QTest::qWait(150); // the last reply is on its way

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
    page->priorityBox(0)->setCurrentValue(10);
    page->priorityBox(1)->setCurrentValue(3);

    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入数据|确认要写入数据吗!"));
    QVERIFY2(f.waitForFrame(0x35), qPrintable(f.dump()));
    QTest::qWait(100);
    const QVector<HandsetFixture::Frame> frames = f.frames();
    QCOMPARE(frames.size(), 11);
    const int lengths[11] = {8, 1, 7, 1, 2, 4, 1, 1, 1, 1, 7};
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(frames[i].code, writeCodes[i]);
        QCOMPARE(frames[i].payload.size(), lengths[i]);
        QCOMPARE(f.handset().state().stored(readCodes[i]), frames[i].payload);
    }
    checkGaps(frames);
    QCOMPARE(frames[2].payload.toHex(), QByteArray("00010101140c17"));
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
        const int raw = quint8(p.at(5)) | (quint8(p.at(6)) << 8);
        return qBound(-150, (raw - 600) * 150 / 600, 150);
    };
    // Paused now and then, so that the bar can be compared with the last frame sent.
    QSet<int> seen;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(f.waitForChannelFrames(10));
        w->link()->send(0xE4);
        QTest::qWait(200);
        QCOMPARE(page->throttleBar()->val(), expected());
        seen.insert(page->throttleBar()->val());
        w->link()->send(0xE5, hex("0132"));
    }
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

    ParameterSet file = w->m_data;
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
    file.freeWarning = 120;
    file.lowVoltage = 6.0;
    const QList<QByteArray> expected = ComprehensiveCodec::writeList(file);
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

QTEST_MAIN(tst_E2eComprehensive)
#include "tst_e2e_comprehensive.moc"
