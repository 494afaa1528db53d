// SPDX-License-Identifier: GPL-3.0-or-later
// The radio module page against the handset emulator: opening reads 36/38,
// Write Data sends 37/39, a parameter file carries both pairs and write-all
// ends with them, and the two resets ask first and send nothing on "no".
#include "app/mainwindow.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "pages/channellisteninterface.h"
#include "pages/rfradioconfig.h"
#include "widgets/mcalculator.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "wirechecks.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {
using WireChecks::checkGaps;
using WireChecks::waitForReply;
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}
} // namespace

class tst_E2eRadioPage : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this after each test function and data row, even when a failed check has
    // returned early, so a file hook set in one test can't answer a dialog in the next.
    void cleanup();
    void readWriteSaveLoad();
    void resets_data();
    void resets();

private:
    RFRadioConfig *openPage(HandsetFixture &f);
};

void tst_E2eRadioPage::cleanup()
{
    Prompts::setFileHook(nullptr);
}

// Failure comes back as nullptr because the QVERIFY macros return void and can't be used in a
// function with a result. Callers check the pointer first and print f.error(). The hub is shown
// here, but the radio page is only looked up; the tests click its hub button to open it.
RFRadioConfig *tst_E2eRadioPage::openPage(HandsetFixture &f)
{
    if (!f.start(QStringLiteral("HAZEL"), 1)) return nullptr;
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    return qobject_cast<RFRadioConfig *>(w->hub()->page(5));
}

void tst_E2eRadioPage::readWriteSaveLoad()
{
    HandsetFixture f;
    RFRadioConfig *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    // The handset holds: power off, "ROM" ticked, the third switch, number 7.
    QCOMPARE(f.handset().state().answer(0x37, bytes("0001")).payload, bytes("00"));
    // This fills the emulator directly, with no frame from the window. The first byte is one less
    // than the combo's index, so 02 shows as index 3 below; the second byte is the number, 07.
    QCOMPARE(f.handset().state().answer(0x39, bytes("0207")).payload, bytes("00"));

    f.clearFrames();
    w->hub()->button(QStringLiteral("rfradioConfig"))->click();
    QVERIFY(f.waitForFrame(0x38));
    QVERIFY(page->isVisible());
    QVector<quint8> opening = f.codes();
    QCOMPARE(opening, (QVector<quint8>{0xE4, 0xAD, 0x36, 0x38}));
    QCOMPARE(f.frames(0xAD).at(0).payload, bytes("00"));
    checkGaps(f.frames());
    // waitForFrame only proves that the request went out. The reply still has to travel back and
    // reach the widgets, so this check retries; the ones after it can then compare at once.
    QTRY_COMPARE(page->switchCombo()->currentIndex(), 3);
    QCOMPARE(page->powerSwitch()->index(), 0);
    QVERIFY(page->romBox()->checked());
    QCOMPARE(page->numberBox()->currentValue(), 7.0);

    // Edit and write: on, no "ROM", the first switch, number 5.
    page->powerSwitch()->setIndex(1);
    page->romBox()->setChecked(false);
    page->switchCombo()->setCurrentIndex(1);
    page->numberBox()->setCurrentValue(5);
    f.clearFrames();
    // The answer has to be set before the click, because the question is asked and answered while
    // the click is being handled.
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY2(f.waitForFrame(0x39), qPrintable(f.dump()));
    QCOMPARE(f.codes(), (QVector<quint8>{0x37, 0x39}));
    QCOMPARE(f.frames(0x37).at(0).payload, bytes("0100"));
    // Combo index 1 goes out as 00 and the number as 05. In the 0x37 payload above, the first byte
    // is the power state and the second the "ROM" tick, giving 01 00.
    QCOMPARE(f.frames(0x39).at(0).payload, bytes("0005"));
    checkGaps(f.frames());
    // The emulator keeps its values under the read codes: what 0x37 writes is found under 0x36,
    // and what 0x39 writes under 0x38.
    QCOMPARE(f.handset().state().stored(0x36), bytes("0100"));
    QCOMPARE(f.handset().state().stored(0x38), bytes("0005"));
    QCOMPARE(w->m_data.modulePhysicalCtl[0], 0);
    QCOMPARE(w->m_data.modulePhysicalCtl[1], 5);

    // Read Data shows what the handset holds again.
    page->switchCombo()->setCurrentIndex(0);
    page->powerSwitch()->setIndex(0);
    f.clearFrames();
    f.answerEdits(QStringLiteral("pushButton_discard")); // the read asks first
    w->hub()->button(QStringLiteral("readData"))->click();
    QVERIFY(f.waitForFrame(0x38));
    QCOMPARE(f.codes(), (QVector<quint8>{0x36, 0x38}));
    QTRY_COMPARE(page->switchCombo()->currentIndex(), 1);
    QTRY_COMPARE(page->powerSwitch()->index(), 1);

    // The file carries what the page shows.
    const QString path = f.appFolder() + QStringLiteral("/radio.cfg");
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    w->hub()->button(QStringLiteral("saveConfigFile"))->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The file holds the same numbers as the payloads, in decimal: power 1 and "ROM" 0, then
    // switch 0 (combo index 1) and number 5. The match includes the closing body tag, so these two
    // elements must come last, with CRLF line ends.
    QVERIFY(saved.contains("<modulePowerState>1,0</modulePowerState>\r\n"
                           "<modulePhysicalCtl>0,5</modulePhysicalCtl>\r\n</body>\r\n"));

    // Change the handset, then load the file: write-all ends with 37 and 39.
    page->numberBox()->setCurrentValue(9);
    page->romBox()->setChecked(true);
    f.clearFrames();
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY(f.waitForFrame(0x39, bytes("0009")));
    QCOMPARE(f.handset().state().stored(0x36), bytes("0101"));
    f.clearFrames();
    // The file hook still returns the saved path and the answer is still "yes", so this one click
    // picks the file and confirms the write. The longer timeout leaves room for the frames that
    // precede 0x39.
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    QVERIFY2(f.waitForFrame(0x39, 10000), qPrintable(f.dump()));
    const QVector<HandsetFixture::Frame> all = f.frames();
    // The size is checked first because at(size - 2) needs at least two frames.
    QVERIFY(all.size() >= 2);
    QCOMPARE(all.at(all.size() - 2).code, quint8(0x37));
    QCOMPARE(all.at(all.size() - 2).payload, bytes("0100"));
    QCOMPARE(all.last().payload, bytes("0005"));
    QCOMPARE(f.handset().state().stored(0x36), bytes("0100"));
    QCOMPARE(f.handset().state().stored(0x38), bytes("0005"));
    // The page shows the loaded values, so the next write sends them too.
    QVERIFY(!page->romBox()->checked());
    QCOMPARE(page->numberBox()->currentValue(), 5.0);
}

// One body serves both modules: true selects the ground button with code 0x11, false the air
// button with code 0x12, each with its own question and success text.
void tst_E2eRadioPage::resets_data()
{
    QTest::addColumn<bool>("ground");
    QTest::newRow("ground") << true;
    QTest::newRow("air") << false;
}

void tst_E2eRadioPage::resets()
{
    QFETCH(bool, ground);
    HandsetFixture f;
    RFRadioConfig *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    w->hub()->button(QStringLiteral("rfradioConfig"))->click();
    QVERIFY(f.waitForFrame(0x38));
    QPushButton *button = ground ? page->groundResetButton() : page->airResetButton();
    const quint8 code = ground ? 0x11 : 0x12;
    const QString question = ground ? QStringLiteral("确认要重置地面端模块吗！")
                                    : QStringLiteral("确认要重置天空端模块吗！");
    const QString done = ground ? QStringLiteral("地面端模组恢复出厂设置成功")
                                : QStringLiteral("天空端模块恢复出厂设置成功");

    // "No": nothing goes to the handset.
    f.clearFrames();
    f.setAnswer(false);
    // Dialogs pile up in the fixture as "title|text". Remembering the count lets mid(before)
    // return just those added by the next click.
    int before = f.dialogs().size();
    button->click();
    QCOMPARE(f.dialogs().mid(before), QStringList{QStringLiteral("重置图传模块|") + question});
    // A frame sent by mistake might arrive late, so the test waits before it checks that there was
    // none.
    QTest::qWait(300);
    QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));
    QVERIFY(button->isEnabled());

    // "Yes": the reset goes out, the button waits for the handset's answer.
    f.setAnswer(true);
    before = f.dialogs().size();
    button->click();
    QVERIFY(f.waitForFrame(code));
    QCOMPARE(f.frames(code).at(0).payload, QByteArray());
    QTRY_VERIFY(button->isEnabled());
    QCOMPARE(button->property("urgent").toBool(), false);
    // The success message appears only after the handset has answered, so the list is retried
    // until it holds the question followed by the result.
    QTRY_COMPARE(f.dialogs().mid(before), (QStringList{QStringLiteral("重置图传模块|") + question,
                                                       QStringLiteral("重置图传模块|") + done}));
    // The frames were last cleared before the "no" click, so this also shows that both clicks
    // together sent a single frame.
    QCOMPARE(f.codes(), QVector<quint8>{code});
}

QTEST_MAIN(tst_E2eRadioPage)
#include "tst_e2e_radiopage.moc"
