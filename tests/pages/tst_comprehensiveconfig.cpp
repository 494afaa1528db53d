// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/comprehensivecodec.h"
#include "data/parameterfile.h"
#include "pages/comprehensiveconfig.h"
#include "paintrecorder.h"
#include "widgets/inputguard.h"
#include "widgets/mcalculator.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "widgets/sbuschannel.h"

#include <QAccessible>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTranslator>
#include <QWheelEvent>
#include <QtTest>

namespace {
// QByteArray::fromHex skips characters that are not hex digits, so a payload may be written with
// spaces between its fields: "000200 00c8 0000" gives the seven bytes 00 02 00 00 c8 00 00.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QStringList switchNames()
{
    // NONE comes first, so a list entry is the switch index plus one: index 3 is entry 4, F4. "No
    // switch" is stored and sent as 255 and shown as entry 0.
    return {QStringLiteral("NONE"), QStringLiteral("F1"), QStringLiteral("F2"),
            QStringLiteral("F3"), QStringLiteral("F4")};
}

// Gives a set known values that the expectations below are computed from; changing one here means
// recomputing them. The model index is a parameter because it decides whether the external input
// switch is shown.
void fill(ParameterSet &d, int model)
{
    d.modelIndex = model;
    d.hidMapNames = QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"),
                                QStringLiteral("T4"), QStringLiteral("NONE")};
    d.holdSwitchNames = switchNames();
    d.sbusControlNames = switchNames();
    d.minVolt = 6.0;
    d.maxVolt = 8.4;
    d.lowVoltage = 7.2;
    d.freeWarning = 10;
    d.baud = 57600;
    // Gives 0,1,2,3,4,0,1,2, all within the five names of hidMapNames. The unedited map therefore
    // goes out as 0001020304000102.
    for (int i = 0; i < 8; ++i)
        d.hidMap[i] = i % 5;
    // 255 means no switch, here and in sbusControlSwitch below. The page then starts with entry 0
    // in both lists, with the gear boxes disabled and the hold value locked.
    d.throttleIndex = 255;
    d.sbusOutput[0] = 1;
    d.sbusControlSwitch = 255;
    // The two high bits pairs hold one version choice each: bits 4-5 for row 0 and bits 6-7 for
    // row 1, with 01 for the first box and 10 for the second. So 0x50 is the first box on both
    // rows, 0xA0 the second on both, and 0x90 the first on row 0 with the second on row 1.
    d.sbusVersion = 0x50; // V1.0 on both, as the boxes start
}

// A click in the middle of a check box's square, as the user makes it.
void tick(MCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, box->boxRect().center());
}

// One notch of the wheel over w (down for a negative notch).
bool wheel(QWidget *w, int notches)
{
    const QPointF pos = QRectF(w->rect()).center();
    QWheelEvent event(pos, QPointF(w->mapToGlobal(pos.toPoint())), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(w, &event);
    // Tells the caller whether something took the notch, be it the widget itself or whatever
    // handled the event in its place.
    return event.isAccepted();
}

QString sheetText()
{
    // Reads the style sheet from the application's output directory, whose path the build passes
    // in as SELVANE_BIN_DIR. If the file cannot be opened the result is an empty string.
    QFile qss(QStringLiteral(SELVANE_BIN_DIR "/config/StyleSheets.qss"));
    return qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll()) : QString();
}
} // namespace

// Drives the page from both ends and checks that its three views of the data agree: the widgets,
// the ParameterSet behind them and the bytes or file text it produces. Device replies go in
// through slot_information, user edits through the widgets. writeList takes the values on screen
// and stores them in the set, fullWriteList is built from the set, and fileSection takes the
// screen but leaves the set alone. Tests that compare these therefore depend on the order of the
// calls.
class tst_ComprehensiveConfig : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sections();
    void externalInputRow_data();
    void externalInputRow();
    void construction();
    void throttleReplies();
    void throttleSwitchAndGear();
    void pageWriteList();
    void replies();
    void wrongRepliesChangeNothing_data();
    void wrongRepliesChangeNothing();
    void batteryAndDevices();
    void batteryReportRepaintsOnlyItsTexts();
    void throttleBarFollowsStream();
    void versionsAndControlSwitch();
    void fileSectionRoundTrip();
    void wheelLeavesUnfocusedCombos();
    void lockedHoldValueTakesNoKeypad();
    void hidModeShowsItsText_data();
    void hidModeShowsItsText();
    void fileSectionShowsScreen();
    void noControlSwitchKeepsFlags();
    void readableByScreenReader();

private:
    ParameterSet *m_set = nullptr;
    ComprehensiveConfig *m_page = nullptr;
    void openAll();
};

// Qt Test calls this before each test function and each data row, so replies and edits made in one
// test do not reach the next. The page is built from a filled set, because it takes its lists and
// ranges from there.
void tst_ComprehensiveConfig::init()
{
    m_set = new ParameterSet;
    fill(*m_set, 0);
    m_page = new ComprehensiveConfig(*m_set);
    m_page->resize(1200, 700);
}

// Runs after a failed check too. The page works on the set by reference, so the page goes first.
void tst_ComprehensiveConfig::cleanup()
{
    delete m_page;
    delete m_set;
}

// Shows the page with its six sections open. Tests that click boxes, compare positions or call
// isVisible need this first: a child of a hidden window is not visible, and a box has no useful
// place until it has been laid out.
void tst_ComprehensiveConfig::openAll()
{
    m_page->show();
    // A click on a header toggles its section, so one that is already open must be skipped or it
    // would close.
    for (int s = 0; s < 6; ++s)
        if (!m_page->isSectionOpen(s)) m_page->sectionHeader(s)->click();
    m_page->grab(); // lays the widgets out as a paint does
}

void tst_ComprehensiveConfig::sections()
{
    // In the order of the page's section numbers, which the ComprehensiveConfig enumerators such
    // as About and Throttle also index.
    const char *const names[6] = {"hidSetting",  "throttleHolding", "buzzerSetting",
                                  "baudSetting", "outputSetting",   "aboutDevices"};
    m_page->show();
    m_page->grab();
    QCOMPARE(m_page->sectionCount(), 6);
    for (int s = 0; s < 6; ++s) {
        QCOMPARE(m_page->sectionHeader(s)->objectName(), QLatin1String(names[s]));
        QVERIFY(!m_page->isSectionOpen(s));
    }
    // isHidden looks at the widget's own flag, so it shows that the closed section hid the widget
    // and not merely that a parent is out of sight.
    QVERIFY(m_page->throttleBar()->isHidden());
    QVERIFY(m_page->searchButton()->isHidden());
    QCOMPARE(m_page->searchButton()->objectName(), QStringLiteral("searchDevices"));
    QVERIFY(m_page->searchButton()->text().isEmpty());
    const int closedHeight = m_page->contentHeight();

    m_page->sectionHeader(ComprehensiveConfig::About)->click();
    m_page->grab();
    QVERIFY(m_page->isSectionOpen(ComprehensiveConfig::About));
    QVERIFY(m_page->searchButton()->isVisible());
    // Sections open independently: opening About must leave the HID section closed.
    QVERIFY(m_page->hidCombo(0)->isHidden());

    openAll();
    // The margin of 500 pixels makes sure that the sections' contents count towards the height,
    // and not just a change of a few pixels in the headers.
    QVERIFY(m_page->contentHeight() > closedHeight + 500);
    for (QWidget *w : {static_cast<QWidget *>(m_page->hidCombo(7)),
                       static_cast<QWidget *>(m_page->throttleBar()),
                       static_cast<QWidget *>(m_page->lowVoltageBox()),
                       static_cast<QWidget *>(m_page->baudCombo()),
                       static_cast<QWidget *>(m_page->controlFlagBox(3))})
        QVERIFY(w->isVisible());
    // Sections follow each other without overlapping.
    for (int s = 1; s < 6; ++s)
        QVERIFY(m_page->sectionHeader(s)->y() > m_page->sectionHeader(s - 1)->y());
    // The content of the throttle section has to end up between its own header and the next one,
    // not only the headers in the right order.
    QVERIFY(m_page->throttleBar()->y() < m_page->sectionHeader(ComprehensiveConfig::Buzzer)->y());

    m_page->sectionHeader(ComprehensiveConfig::Throttle)->click();
    m_page->grab();
    QVERIFY(m_page->throttleBar()->isHidden());
    QVERIFY(m_page->holdValueBox()->isHidden());
}

void tst_ComprehensiveConfig::externalInputRow_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("shown");
    QTest::newRow("Alder") << 0 << false;
    QTest::newRow("Maple") << 3 << false;
    QTest::newRow("Hazel") << 4 << true;
    QTest::newRow("Rowan") << 5 << true;
    QTest::newRow("Larch") << 6 << false;
}

void tst_ComprehensiveConfig::externalInputRow()
{
    QFETCH(int, model);
    QFETCH(bool, shown);
    // The page was built by init for model 0, so this also shows that the model is looked at again
    // when the page is shown, not only in the constructor.
    m_set->modelIndex = model;
    openAll();
    QCOMPARE(m_page->externalInputSwitch()->isVisible(), shown);
    // The control switch row moves down by one row when the switch is shown.
    QCOMPARE(m_page->controlCombo()->y() - m_page->priorityBox(1)->y(), shown ? 80 : 40);
}

void tst_ComprehensiveConfig::construction()
{
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(m_page->hidCombo(i)->count(), 5);
        QCOMPARE(m_page->hidCombo(i)->currentIndex(), i % 5);
        QVERIFY(qobject_cast<QListView *>(m_page->hidCombo(i)->view()));
    }
    QCOMPARE(m_page->hidModeCombo()->count(), 3);
    QCOMPARE(m_page->throttleCombo()->currentIndex(), 0);
    for (int g = 0; g < 3; ++g) {
        QCOMPARE(m_page->throttleGearBox(g)->objectName(),
                 QStringLiteral("throttleGear_%1").arg(g));
        QVERIFY(m_page->throttleGearBox(g)->radio());
        // The set starts with throttle index 255, so there is no gear to choose and the boxes are
        // disabled; the hold value's buttons are off for the same reason.
        QVERIFY(!m_page->throttleGearBox(g)->checkEnable());
    }
    QVERIFY(!m_page->holdValueBox()->buttonState());
    QCOMPARE(m_page->holdValueBox()->minValue(), -150.0);
    QCOMPARE(m_page->recoverySpeedBox()->decimal(), 1);
    QVERIFY(m_page->throttleBar()->throttleEnable());

    QCOMPARE(m_page->lowVoltageBox()->minValue(), 6.0);
    QCOMPARE(m_page->lowVoltageBox()->maxValue(), 8.4);
    QCOMPARE(m_page->lowVoltageBox()->currentValue(), 7.2);
    QCOMPARE(m_page->idleAlarmBox()->currentValue(), 10.0);
    QCOMPARE(m_page->baudCombo()->currentText(), QStringLiteral("57600"));

    QVERIFY(m_page->outputBox(0)->checked());
    QVERIFY(!m_page->outputBox(1)->checked());
    QVERIFY(m_page->versionBox(0, 0)->checked() && m_page->versionBox(1, 0)->checked());
    QVERIFY(!m_page->versionBox(0, 1)->checked() && !m_page->versionBox(1, 1)->checked());
    // The object names count from 1 for both the row and the version, while versionBox counts from
    // 0. The throttleGear and sbusControlGear names count from 0. Slots look boxes up by such
    // names, so the two schemes must not be mixed.
    QCOMPARE(m_page->versionBox(1, 1)->objectName(), QStringLiteral("sbus2Version_2"));
    // Index 0 is on and index 1 is off, the reverse of the byte sent to the device, where 01 means
    // on.
    QCOMPARE(m_page->externalInputSwitch()->index(), 1);
    QCOMPARE(m_page->controlCombo()->currentIndex(), 0);
    QVERIFY(!m_page->controlGearBox(0)->checkEnable());
    QVERIFY(!m_page->controlFlagBox(0)->checkEnable());

    // A model file with a baud rate the list does not have stays on the first
    // entry; one without a voltage range keeps the box's own.
    ParameterSet odd;
    fill(odd, 0);
    odd.baud = 12345;
    // With both limits at 0 the box keeps its own range, which starts at 4.2, and the low voltage
    // of 0 is then raised to that minimum.
    odd.minVolt = odd.maxVolt = 0;
    odd.lowVoltage = 0;
    ComprehensiveConfig page(odd);
    QCOMPARE(page.baudCombo()->currentIndex(), 0);
    QCOMPARE(page.lowVoltageBox()->minValue(), 4.2);
    QCOMPARE(page.lowVoltageBox()->currentValue(), 4.2);
}

void tst_ComprehensiveConfig::throttleReplies()
{
    // Byte by byte: 00 is fixed, 03 the switch index (entry 4), 01 the gear, 01 the sign for a
    // negative hold value, 14 its magnitude 20, 0c the recovery speed in tenths (12 is 1.2) and 17
    // the hold speed, which shows as 5.0. The same layout is used when writing.
    m_page->slot_information(ThrottleHold, hex("00030101140c17"));
    QCOMPARE(m_set->throttleIndex, 3);
    QCOMPARE(m_set->throttleGear, 1);
    QCOMPARE(m_page->throttleCombo()->currentIndex(), 4);
    QVERIFY(m_page->throttleGearBox(1)->checked());
    QVERIFY(!m_page->throttleGearBox(0)->checked());
    QVERIFY(m_page->throttleGearBox(2)->checkEnable());
    QCOMPARE(m_page->holdValueBox()->currentValue(), -20.0);
    QVERIFY(m_page->holdValueBox()->buttonState());
    QCOMPARE(m_page->recoverySpeedBox()->currentValue(), 1.2);
    QCOMPARE(m_page->holdSpeedBox()->currentValue(), 5.0);
    QCOMPARE(m_page->throttleBar()->hold(), -20);

    // A magnitude past the range: box and marker both stop at 150.
    m_page->slot_information(ThrottleHold, hex("000200 00c8 0000"));
    QCOMPARE(m_page->holdValueBox()->currentValue(), 150.0);
    QCOMPARE(m_page->throttleBar()->hold(), 150);
    QVERIFY(m_page->throttleGearBox(0)->checked());

    // A gear past 2 is stored but leaves the boxes as they are.
    m_page->slot_information(ThrottleHold, hex("00020501050000"));
    QCOMPARE(m_set->throttleGear, 5);
    QVERIFY(m_page->throttleGearBox(0)->checked());
    QCOMPARE(m_page->throttleBar()->hold(), -5);

    // Puts 0x04b0, or 1200, into the third channel, low byte first, in a frame of the full 64
    // bytes. The bar has to be away from 0 here, or the check that losing the switch resets it
    // would prove nothing.
    m_page->slot_information(ChannelData, QByteArray(4, '\0') + hex("b004") + QByteArray(58, '\0'));
    QVERIFY(m_page->throttleBar()->val() != 0);
    m_page->slot_information(ThrottleHold, hex("00ff0000000000"));
    QCOMPARE(m_set->throttleIndex, 255);
    QCOMPARE(m_page->throttleCombo()->currentIndex(), 0);
    for (int g = 0; g < 3; ++g) {
        QVERIFY(!m_page->throttleGearBox(g)->checkEnable());
        QVERIFY(!m_page->throttleGearBox(g)->checked());
    }
    QCOMPARE(m_page->holdValueBox()->currentValue(), 0.0);
    QVERIFY(!m_page->holdSpeedBox()->buttonState());
    QCOMPARE(m_page->throttleBar()->hold(), 0);
    QCOMPARE(m_page->throttleBar()->val(), 0);

    // A switch the list does not name shows no entry and goes back unchanged.
    m_page->slot_information(ThrottleHold, hex("00090001010000"));
    QCOMPARE(m_page->throttleCombo()->currentIndex(), -1);
    // Entry 2 of the write list is the throttle hold payload. Although the list shows no entry for
    // index 9, the index must come back out as received and not as "no switch", or a write would
    // silently change the device.
    QCOMPARE(m_page->writeList().at(2).toHex(), QByteArray("00090001010000"));
}

void tst_ComprehensiveConfig::throttleSwitchAndGear()
{
    // Switch index 1, which is entry 2, with gear 2 and nonzero values, so the reset that follows
    // the change of switch can be seen.
    m_page->slot_information(ThrottleHold, hex("00010201140c17"));
    openAll();
    // Another switch: the boxes and the gear start again on screen only.
    m_page->throttleCombo()->setCurrentIndex(3);
    QVERIFY(m_page->throttleGearBox(0)->checked());
    QVERIFY(!m_page->throttleGearBox(2)->checked());
    QCOMPARE(m_page->holdValueBox()->currentValue(), 0.0);
    QCOMPARE(m_page->recoverySpeedBox()->currentValue(), 0.0);
    // Picking a switch does not touch the gear in the set; ticking a gear box does so at once, as
    // the next lines show.
    QCOMPARE(m_set->throttleGear, 2);

    tick(m_page->throttleGearBox(1));
    QCOMPARE(m_set->throttleGear, 1);
    QVERIFY(!m_page->throttleGearBox(0)->checked());
    // The slot finds the gear by the name of the box. A name it does not know must change neither
    // the set nor the ticks.
    m_page->slot_throttleCheckedChange(QStringLiteral("nothing"));
    QCOMPARE(m_set->throttleGear, 1);
    QVERIFY(m_page->throttleGearBox(1)->checked());

    m_page->holdValueBox()->setCurrentValue(-42);
    QCOMPARE(m_page->throttleBar()->hold(), -42);
    m_page->throttleCombo()->setCurrentIndex(0);
    QVERIFY(!m_page->throttleGearBox(1)->checkEnable());
    QVERIFY(!m_page->holdValueBox()->buttonState());
    // With no switch the index goes out as ff and the four value bytes as zero, though -42 was
    // entered before. The gear byte is 02 here, not the gear 1 that was ticked last.
    QCOMPARE(m_page->writeList().at(2).toHex(), QByteArray("00ff0200000000"));
}

// Edits values in each section and compares the complete payload list byte for byte. The order of
// the eleven entries is part of what is checked, since other tests pick entries by position: 0 the
// HID map, 2 throttle hold, 9 the versions and 10 the control switch.
void tst_ComprehensiveConfig::pageWriteList()
{
    openAll();
    for (int i = 0; i < 8; ++i)
        m_page->hidCombo(i)->setCurrentIndex(4 - i % 5);
    m_page->hidModeCombo()->setCurrentIndex(1);
    m_page->throttleCombo()->setCurrentIndex(2);
    tick(m_page->throttleGearBox(2));
    m_page->holdValueBox()->setCurrentValue(-20);
    m_page->recoverySpeedBox()->setCurrentValue(1.2);
    m_page->holdSpeedBox()->setCurrentValue(5);
    m_page->idleAlarmBox()->setCurrentValue(200); // clamped to 120
    m_page->lowVoltageBox()->setCurrentValue(6.8);
    m_page->baudCombo()->setCurrentText(QStringLiteral("230400"));
    m_page->externalInputSwitch()->setIndex(0);
    // Output 0 starts on in the filled set, so this click turns it off. Both outputs are then off,
    // which is sent as 03.
    tick(m_page->outputBox(0));
    m_page->priorityBox(0)->setCurrentValue(10);
    m_page->priorityBox(1)->setCurrentValue(3);
    m_page->controlCombo()->setCurrentIndex(3);
    // The gear is chosen before the flags, because choosing a gear reloads the four flag boxes and
    // would discard ticks made earlier.
    tick(m_page->controlGearBox(1));
    tick(m_page->controlFlagBox(1));
    tick(m_page->controlFlagBox(2));

    const QList<QByteArray> list = m_page->writeList();
    QCOMPARE(list.size(), 11);
    // Some of the values worked out: 78 is 120, the clamped idle alarm. 0650 is 6 volts and 80
    // hundredths. 00840300 is 230400 with the low byte first. 3a has priority 10 in the low nibble
    // and 3 in the high one. In the last entry 02 is the switch index, followed by two bytes per
    // gear, and only gear 1 (10 01) has flags set.
    const char *const expected[11] = {"0403020100040302",
                                      "01",
                                      "00010201140c17",
                                      "78",
                                      "0650",
                                      "00840300",
                                      "01",
                                      "03",
                                      "3a",
                                      "50",
                                      "02000010010000"};
    for (int i = 0; i < 11; ++i)
        QCOMPARE(list.at(i).toHex(), QByteArray(expected[i]));
    // What was written is in the set, so the full list sends the same.
    QCOMPARE(m_set->throttleIndex, 1);
    QCOMPARE(m_set->throttleGear, 2);
    QCOMPARE(m_set->sbusPriority, quint8(0x3A));
    QCOMPARE(m_set->sbusControlSwitch, 2);
    QCOMPARE(m_set->sbusControl[1][1], 1);
    // Has to come after writeList, which stored the screen in the set. Before that call the full
    // list would still have held the old values.
    QCOMPARE(m_page->fullWriteList(), list);
}

// Sends one reply after another to the same page and checks what each shows. Later checks rely on
// the state left by earlier ones, so the order matters, for example where an unknown baud rate
// leaves 115200 selected.
void tst_ComprehensiveConfig::replies()
{
    m_page->slot_information(HidMapping, hex("0001020304030201"));
    QCOMPARE(m_page->hidCombo(4)->currentIndex(), 4);
    // The fill put 5 % 5 = 0 there and the reply carried 3. The map reaches the set only with a
    // write, unlike the throttle, priority and version replies, which are stored at once.
    QCOMPARE(m_set->hidMap[5], 0); // the set is not changed
    m_page->slot_information(HidOutputState, hex("02"));
    QCOMPARE(m_page->hidModeCombo()->currentIndex(), 2);

    m_page->slot_information(IdleAlarm, hex("2d"));
    QCOMPARE(m_page->idleAlarmBox()->currentValue(), 45.0);
    m_page->slot_information(LowVoltageAlarm, hex("0650"));
    QCOMPARE(m_page->lowVoltageBox()->currentValue(), 6.8);
    // 0c00 is 12.00 V. The box stops at the set's maxVolt, 8.4.
    m_page->slot_information(LowVoltageAlarm, hex("0c00")); // above maxVolt
    QCOMPARE(m_page->lowVoltageBox()->currentValue(), 8.4);
    m_page->slot_information(BaudRate, hex("00c20100"));
    QCOMPARE(m_page->baudCombo()->currentText(), QStringLiteral("115200"));
    m_page->slot_information(BaudRate, hex("01c20100")); // 115201: not in the list
    QCOMPARE(m_page->baudCombo()->currentText(), QStringLiteral("115200"));

    // The byte is a code for the pair and not one bit per output: 02 is both on, 01 only the
    // second, 03 both off. The unknown code 07 leaves the boxes alone.
    m_page->slot_information(SbusOutputState, hex("02"));
    QVERIFY(m_page->outputBox(0)->checked() && m_page->outputBox(1)->checked());
    m_page->slot_information(SbusOutputState, hex("01"));
    QVERIFY(!m_page->outputBox(0)->checked() && m_page->outputBox(1)->checked());
    m_page->slot_information(SbusOutputState, hex("07"));
    QVERIFY(!m_page->outputBox(0)->checked() && m_page->outputBox(1)->checked());
    // The nonzero value 05 counts as on, just like 01.
    m_page->slot_information(ExternalSbusInput, hex("05"));
    QCOMPARE(m_page->externalInputSwitch()->index(), 0);
    m_page->slot_information(ExternalSbusInput, hex("00"));
    QCOMPARE(m_page->externalInputSwitch()->index(), 1);
    m_page->slot_information(SbusPriority, hex("3a"));
    QCOMPARE(m_page->priorityBox(0)->currentValue(), 10.0);
    QCOMPARE(m_page->priorityBox(1)->currentValue(), 3.0);
    QCOMPARE(m_set->sbusPriority, quint8(0x3A));
    // Only the high nibble carries the versions; the low nibble 5 is dropped before the value is
    // stored.
    m_page->slot_information(SbusVersion, hex("a5"));
    QCOMPARE(m_set->sbusVersion, quint8(0xA0));
    QVERIFY(!m_page->versionBox(0, 0)->checked() && m_page->versionBox(0, 1)->checked());
    QVERIFY(!m_page->versionBox(1, 0)->checked() && m_page->versionBox(1, 1)->checked());

    // After the switch index come two bytes per gear. The first holds flag 0 in its low nibble and
    // flag 1 in its high nibble, the second flags 2 and 3 likewise. So 11 00 gives gear 0 the
    // flags 0 and 1, 00 10 gives gear 1 flag 3, and 01 01 gives gear 2 flags 0 and 2.
    m_page->slot_information(SbusControl, hex("02110000100101"));
    QCOMPARE(m_page->controlCombo()->currentIndex(), 3);
    QVERIFY(m_page->controlGearBox(0)->checked());
    const bool gears[3][4] = {
        {true, true, false, false}, {false, false, false, true}, {true, false, true, false}};
    for (int g = 0; g < 3; ++g) {
        // Calls the slot with the box's object name, as a click on the box would, so the sections
        // need not be open for this test.
        m_page->slot_sbusControlCheckedChange(QStringLiteral("sbusControlGear_%1").arg(g));
        QVERIFY(m_page->controlGearBox(g)->checked());
        for (int f = 0; f < 4; ++f)
            QCOMPARE(m_page->controlFlagBox(f)->checked(), gears[g][f]);
    }
    // The full list sends SBUS2 flags of every gear in the high nibbles.
    QCOMPARE(m_page->fullWriteList().at(10).toHex(), QByteArray("02110000100101"));
}

// Each row is a reply whose length or fixed part is wrong, mostly by one byte too few or too many.
// The values inside differ from those of the filled set, so that a payload applied in spite of its
// length would show. A new reply type should get a row here.
void tst_ComprehensiveConfig::wrongRepliesChangeNothing_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("HID map short") << int(HidMapping) << hex("00010203040302");
    QTest::newRow("HID mode long") << int(HidOutputState) << hex("0100");
    QTest::newRow("throttle long") << int(ThrottleHold) << hex("00030101140c1700");
    QTest::newRow("throttle byte 0") << int(ThrottleHold) << hex("01030101140c17");
    QTest::newRow("idle alarm empty") << int(IdleAlarm) << QByteArray();
    QTest::newRow("low voltage short") << int(LowVoltageAlarm) << hex("07");
    QTest::newRow("baud short") << int(BaudRate) << hex("00c201");
    QTest::newRow("battery 4 bytes") << int(BatteryLevel) << hex("072d5000");
    // The literal is split because a hex escape takes as many hex digits as follow: in one piece,
    // the B of BOOT would become part of the \x02 escape.
    QTest::newRow("device without CR LF") << int(DeviceInfo)
                                          << QByteArray("\x01\x02"
                                                        "BOOT");
    QTest::newRow("outputs long") << int(SbusOutputState) << hex("0200");
    QTest::newRow("external input long") << int(ExternalSbusInput) << hex("0100");
    QTest::newRow("priority long") << int(SbusPriority) << hex("3a00");
    QTest::newRow("version long") << int(SbusVersion) << hex("a000");
    QTest::newRow("control short") << int(SbusControl) << hex("021100001001");
    QTest::newRow("stream 63 bytes") << int(ChannelData) << QByteArray(63, '\x7f');
}

void tst_ComprehensiveConfig::wrongRepliesChangeNothing()
{
    QFETCH(int, code);
    QFETCH(QByteArray, payload);
    // The file section is taken from the screen and the full write list from the set, so the two
    // snapshots together notice a change in either place.
    const QString fileBefore = m_page->fileSection();
    const QList<QByteArray> listBefore = m_page->fullWriteList();
    const int bar = m_page->throttleBar()->val();
    m_page->slot_information(CodeID(code), payload);
    QCOMPARE(m_page->fileSection(), fileBefore);
    QCOMPARE(m_page->fullWriteList(), listBefore);
    QCOMPARE(m_page->throttleBar()->val(), bar);
    QVERIFY(m_page->batteryText().isEmpty());
    QVERIFY(m_page->bootTexts().isEmpty());
}

void tst_ComprehensiveConfig::batteryAndDevices()
{
    // 07 and 2d are volts and hundredths (7 and 45, so 7.45 V) and 50 is 80 percent. The longer
    // form of six bytes adds the signal: 3c is shown as -60 dbm and the last byte, 46, as 70
    // percent. Both lengths are valid replies.
    m_page->slot_information(BatteryLevel, hex("072d50"));
    QCOMPARE(m_page->batteryText(), QStringLiteral("7.45 V     80%"));
    QVERIFY(m_page->signalText().isEmpty());
    m_page->slot_information(BatteryLevel, hex("08035f3c8046"));
    QCOMPARE(m_page->batteryText(), QStringLiteral("8.03 V     95%"));
    QCOMPARE(m_page->signalText(), QStringLiteral("-60 dbm     70%"));
    m_page->slot_information(BatteryLevel, hex("072d50")); // the signal stays as it was
    QCOMPARE(m_page->signalText(), QStringLiteral("-60 dbm     70%"));

    // The length is given explicitly because the second byte is zero; without it QByteArray would
    // end the text there. The 8 counts two leading bytes, two characters, CR LF and two
    // characters.
    m_page->slot_information(DeviceInfo, QByteArray("\x01\x00"
                                                    "B1\r\nA1",
                                                    8));
    // Same leading bytes and same first text as the reply before: no new row, and the table keeps
    // A1 and does not take A2.
    m_page->slot_information(DeviceInfo, QByteArray("\x01\x00"
                                                    "B1\r\nA2",
                                                    8));
    m_page->slot_information(DeviceInfo, QByteArray("\x02\x00"
                                                    "B2\r\nA3",
                                                    8));
    QCOMPARE(m_page->bootTexts(), QStringList({QStringLiteral("B1"), QStringLiteral("B2")}));
    QCOMPARE(m_page->appTexts(), QStringList({QStringLiteral("A1"), QStringLiteral("A3")}));

    // The table grows a row per entry.
    openAll();
    const int before = m_page->contentHeight();
    // The leading bytes 02 00 are already in the table, but the first text B3 is new, so this one
    // does add a row of 40 pixels.
    m_page->slot_information(DeviceInfo, QByteArray("\x02\x00"
                                                    "B3\r\nA4",
                                                    8));
    m_page->grab();
    QCOMPARE(m_page->contentHeight(), before + 40);
    m_page->showParameters(); // a loaded file does not clear the table
    QCOMPARE(m_page->bootTexts().size(), 3);
}

void tst_ComprehensiveConfig::batteryReportRepaintsOnlyItsTexts()
{
    // Twice a second a report comes: it repaints its two texts, not the page.
    openAll();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    // A first report with both battery and signal, so the second one changes existing texts. Its
    // paint events are processed before the recorder is installed and are not counted.
    m_page->slot_information(BatteryLevel, hex("072d503c8046"));
    QCoreApplication::processEvents();
    const QImage before = m_page->grab().toImage();
    PaintRecorder recorder;
    m_page->installEventFilter(&recorder);
    m_page->slot_information(BatteryLevel, hex("08035f3c8050"));
    // A widget update only queues a repaint; the events have to be processed before the recorder
    // can have seen one.
    QCoreApplication::processEvents();
    QVERIFY(!recorder.painted.isEmpty());
    // The region is checked rectangle by rectangle. Its bounding rectangle would also span the
    // space between the two texts and could fail although little was painted.
    for (const QRect &r : recorder.painted)
        QVERIFY2(r.width() <= 400 && r.height() <= 60,
                 qPrintable(QStringLiteral("%1x%2").arg(r.width()).arg(r.height())));
    // What changed on screen lies inside what was painted.
    const QImage after = m_page->grab().toImage();
    QCOMPARE(after.size(), before.size());
    bool changed = false;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                changed = true;
                QVERIFY2(recorder.painted.contains(QPoint(x, y)),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    // Without this the loop above would pass on two equal images, and a page that failed to show
    // the new report would go unnoticed.
    QVERIFY(changed);
    // The same report again paints nothing.
    recorder.painted = QRegion();
    m_page->slot_information(BatteryLevel, hex("08035f3c8050"));
    QCoreApplication::processEvents();
    QVERIFY(recorder.painted.isEmpty());
}

void tst_ComprehensiveConfig::throttleBarFollowsStream()
{
    // Builds a full frame of 64 bytes with raw in the third channel, low byte first. Channel 1
    // gets a nonzero byte to catch a bar that reads from the wrong place.
    const auto frame = [](int raw) {
        QByteArray p(64, '\0');
        p[4] = char(raw & 0xFF);
        p[5] = char(raw >> 8);
        p[0] = char(0xFF); // channel 1 does not matter
        return p;
    };
    // Pairs of raw value and expected bar value, which follow (raw - 600) / 4, cut towards zero
    // and limited to 150 either way. So 597 gives -3 / 4 = 0, 596 gives -1, 900 gives 75, and 2000
    // would give 350 but stops at 150.
    const int cases[][2] = {{600, 0}, {1200, 150}, {0, -150}, {601, 0},
                            {597, 0}, {596, -1},   {900, 75}, {2000, 150}};
    for (const auto &c : cases) {
        m_page->slot_information(ChannelData, frame(c[0]));
        QCOMPARE(m_page->throttleBar()->val(), c[1]);
    }
    // A frame of 65 bytes is ignored. Its raw 900 would have set 75, so the bar still showing 150
    // from the last case proves that nothing was read.
    m_page->slot_information(ChannelData, frame(900) + QByteArray(1, '\0'));
    QCOMPARE(m_page->throttleBar()->val(), 150);
}

void tst_ComprehensiveConfig::versionsAndControlSwitch()
{
    openAll();
    m_page->slot_information(SbusVersion, hex("a0"));
    // Changes row 0 only: its bits go from 10 to 01 and row 1 keeps 10, which turns a0 into 90.
    // The other box of the row is cleared, and the set is updated before any write.
    tick(m_page->versionBox(0, 0));
    QVERIFY(!m_page->versionBox(0, 1)->checked());
    QCOMPARE(m_set->sbusVersion, quint8(0x90));
    QCOMPARE(m_page->writeList().at(9).toHex(), QByteArray("90"));

    m_page->slot_information(SbusControl, hex("01110000100101"));
    tick(m_page->controlGearBox(2));
    QVERIFY(m_page->controlFlagBox(0)->checked() && m_page->controlFlagBox(2)->checked());
    tick(m_page->controlFlagBox(3)); // edited on screen only, until written
    tick(m_page->controlGearBox(1));
    // Gear 1 holds only flag 3 in the reply (00 10), so the boxes now show that gear and not the
    // edit made to gear 2.
    QVERIFY(!m_page->controlFlagBox(2)->checked());
    QVERIFY(m_page->controlFlagBox(3)->checked());
    tick(m_page->controlGearBox(2));
    // Back on gear 2 the flags come from the set again, and the tick made there without a write is
    // gone.
    QVERIFY(!m_page->controlFlagBox(3)->checked());

    // Another switch shows every flag unticked; writing stores the edited gear.
    m_page->controlCombo()->setCurrentIndex(4);
    QVERIFY(m_page->controlGearBox(0)->checked());
    for (int f = 0; f < 4; ++f)
        QVERIFY(!m_page->controlFlagBox(f)->checked());
    tick(m_page->controlFlagBox(0));
    // Only the gear on screen is replaced: gear 0 becomes 01 00, while gears 1 and 2 keep 00 10
    // and 01 01 from the reply.
    QCOMPARE(m_page->writeList().at(10).toHex(), QByteArray("03010000100101"));
    tick(m_page->controlGearBox(1));
    QVERIFY(m_page->controlFlagBox(3)->checked()); // now the stored switch

    m_page->controlCombo()->setCurrentIndex(0);
    for (int g = 0; g < 3; ++g)
        QVERIFY(!m_page->controlGearBox(g)->checkEnable());
    // The list entry holds plain chars, which may be signed, so the expected byte is cast to char
    // as well; comparing with the int 0xFF could fail.
    QCOMPARE(m_page->writeList().at(10).at(0), char(0xFF));
}

void tst_ComprehensiveConfig::fileSectionRoundTrip()
{
    m_page->slot_information(HidMapping, hex("0403020100040302"));
    m_page->slot_information(ThrottleHold, hex("00010201140c17"));
    m_page->slot_information(IdleAlarm, hex("1e"));
    m_page->slot_information(LowVoltageAlarm, hex("0723"));
    m_page->slot_information(BaudRate, hex("00840300"));
    m_page->slot_information(ExternalSbusInput, hex("01"));
    m_page->slot_information(SbusOutputState, hex("03"));
    m_page->slot_information(SbusPriority, hex("3a"));
    m_page->slot_information(SbusControl, hex("02110000100101"));
    const QString section = m_page->fileSection();
    // One line per element, each ended by CR LF. A new element in the section changes this count.
    QCOMPARE(section.count(QStringLiteral("\r\n")), 15);
    QVERIFY(section.startsWith(QStringLiteral("<hidMap>4,3,2,1,0,4,3,2;</hidMap>\r\n")));
    QVERIFY(section.contains(QStringLiteral("<throttleData>2,-20,1.2,5;</throttleData>\r\n")));
    // The reply 0723 is 7 volts and 35 hundredths.
    QVERIFY(section.contains(QStringLiteral("<lowVoltage>7.35</lowVoltage>\r\n")));
    QVERIFY(section.contains(QStringLiteral("<baud>230400</baud>\r\n")));
    // The file keeps the index of the switch, where 0 is on, whereas the device was sent 01 for
    // the same state.
    QVERIFY(section.contains(QStringLiteral("<externalInput>0</externalInput>\r\n")));
    QVERIFY(section.contains(QStringLiteral("<sbusOutput>0,0;</sbusOutput>\r\n")));
    QVERIFY(section.endsWith(QStringLiteral("<sbusControl-2>1,0,1,0;</sbusControl-2>\r\n")));

    // Read into another set and shown by another page, it gives the same section
    // and the same write list.
    ParameterSet other;
    fill(other, 0);
    const QByteArray doc = (ParameterFile::header() + section + ParameterFile::footer()).toUtf8();
    QCOMPARE(ParameterFile::read(doc, other), ParameterFile::ReadStatus::Ok);
    ComprehensiveConfig page(other);
    page.showParameters();
    QCOMPARE(page.fileSection(), section);
    // The full list has to be taken first. writeList stores the screen in the set, so in the other
    // order the two would agree even if the page showed the loaded file wrongly.
    const QList<QByteArray> full = page.fullWriteList();
    const QList<QByteArray> written = page.writeList();
    QCOMPARE(written, full);
    QCOMPARE(written, m_page->writeList());
}

void tst_ComprehensiveConfig::wheelLeavesUnfocusedCombos()
{
    InputGuard::install(); // as the application does
    openAll();
    m_page->resize(1200, 400); // the open sections do not fit: the page scrolls
    m_page->grab();
    QVERIFY(m_page->contentHeight() > 800);
    // Combo 6 starts at 6 % 5 = 1, so it has entries on both sides and a stray notch in either
    // direction would change it.
    QComboBox *hid = m_page->hidCombo(6);
    const int before = hid->currentIndex();
    QVERIFY(hid->focusPolicy() != Qt::WheelFocus); // the wheel does not give it the focus
    QCOMPARE(m_page->scrollOffset(), 0);

    // Unfocused, the notch goes to the page: it scrolls and the choice stays.
    QVERIFY(wheel(hid, -1));
    QCOMPARE(hid->currentIndex(), before);
    QCOMPARE(m_page->scrollOffset(), ScrollPage::WheelStep);
    // A notch up over a second combo box brings the page back to the top and must leave the baud
    // rate alone.
    QVERIFY(wheel(m_page->baudCombo(), 1));
    QCOMPARE(m_page->scrollOffset(), 0);
    QCOMPARE(m_page->baudCombo()->currentText(), QStringLiteral("57600"));
    // The write sends what was there before.
    QCOMPARE(m_page->writeList().at(0).toHex(), QByteArray("0001020304000102"));

    // Focused on purpose, it takes the wheel.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    hid->setFocus(Qt::TabFocusReason);
    // The window system may hand over the focus with a delay, so this waits for it; a notch sent
    // too early would scroll the page.
    QTRY_VERIFY(hid->hasFocus());
    wheel(hid, -1);
    // A notch down selects the next entry, and since the combo box used the notch itself the page
    // stays where it is.
    QCOMPARE(hid->currentIndex(), before + 1);
    QCOMPARE(m_page->scrollOffset(), 0);
}

void tst_ComprehensiveConfig::lockedHoldValueTakesNoKeypad()
{
    openAll();
    QCOMPARE(m_page->throttleCombo()->currentIndex(), 0); // no throttle switch
    MSpinBox *hold = m_page->holdValueBox();
    QVERIFY(hold->locked());
    QTest::mouseClick(hold, Qt::LeftButton, {}, hold->valueRect().center());
    // calculator() gives the open keypad or null. A locked box must not open one, because a value
    // typed there would have no switch to belong to.
    QVERIFY(!hold->calculator());

    // With a switch the value can be typed.
    m_page->throttleCombo()->setCurrentIndex(2);
    QTest::mouseClick(hold, Qt::LeftButton, {}, hold->valueRect().center());
    QVERIFY(hold->calculator());
    // The keypad is removed before the page is used further, so it does not stay open over it.
    delete hold->calculator();
    // Entry 2 of the list now holds switch index 00... 01, without ff, so unlocking the value went
    // together with a real switch.
    QCOMPARE(m_page->writeList().at(2).left(2).toHex(), QByteArray("0001"));
}

void tst_ComprehensiveConfig::hidModeShowsItsText_data()
{
    // An empty catalogue name means that no translator is installed and the page shows the texts
    // of the source.
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<bool>("styled");
    QTest::newRow("source texts, plain") << QString() << false;
    QTest::newRow("source texts, styled") << QString() << true;
    QTest::newRow("english, styled") << QStringLiteral("english") << true;
}

void tst_ComprehensiveConfig::hidModeShowsItsText()
{
    QFETCH(QString, catalogue);
    QFETCH(bool, styled);
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        QVERIFY(
            translator.load(QStringLiteral(SELVANE_BIN_DIR "/translations/%1.qm").arg(catalogue)));
        // Installed before the page is built, so that the texts the page looks up while it is
        // constructed already come from the catalogue.
        QCoreApplication::installTranslator(&translator);
    }
    QWidget window;
    if (styled) window.setStyleSheet(sheetText());
    ParameterSet set;
    fill(set, 0);
    // As a child of the styled window the page takes the style sheet from it, much as it does
    // inside a larger window.
    auto *page = new ComprehensiveConfig(set, &window);
    window.resize(1200, 700);
    page->resize(1200, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->sectionHeader(ComprehensiveConfig::Hid)->click();
    page->grab();

    QComboBox *mode = page->hidModeCombo();
    QStyleOptionComboBox option;
    // Describes the combo box to its style as it would be for painting, so the style can tell
    // where the text field and the arrow go. Under the style sheet these rectangles may differ
    // from the plain ones, hence both kinds of rows.
    option.initFrom(mode);
    option.editable = false;
    option.frame = true;
    const QRect field = mode->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, mode);
    const QRect arrow =
        mode->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, mode);
    const QFontMetrics metrics(mode->font());
    for (int i = 0; i < mode->count(); ++i) {
        // Measures each entry and not just the current one, because the longest text may be one
        // that is not selected.
        const int needed = metrics.horizontalAdvance(mode->itemText(i));
        QVERIFY2(field.width() >= needed, qPrintable(QStringLiteral("%1: %2 < %3")
                                                         .arg(mode->itemText(i))
                                                         .arg(field.width())
                                                         .arg(needed)));
    }
    QVERIFY(!field.intersects(arrow));
    // Still right of the table, on its first row.
    QVERIFY(mode->x() >= 830);
    if (!catalogue.isEmpty()) QCoreApplication::removeTranslator(&translator);
}

void tst_ComprehensiveConfig::fileSectionShowsScreen()
{
    // Edited on screen and not written: a save takes every value as shown,
    // and the set keeps its own.
    openAll();
    m_page->throttleCombo()->setCurrentIndex(2);
    m_page->priorityBox(0)->setCurrentValue(3);
    m_page->priorityBox(1)->setCurrentValue(4);
    m_page->controlCombo()->setCurrentIndex(3);
    tick(m_page->controlFlagBox(1));
    // A copy of the set, taken after the edits and before the section is made, to show that saving
    // does not store anything in it.
    const ParameterSet before = *m_set;
    const QString section = m_page->fileSection();
    QVERIFY2(section.contains(QStringLiteral("<throttleHoldSwitch>1</throttleHoldSwitch>")),
             qPrintable(section));
    // Priorities 3 and 4 share a byte: 4 * 16 + 3 = 67. The version below is the starting 0x50,
    // which is 80 in the file's decimal form.
    QVERIFY(section.contains(QStringLiteral("<sbusPriority>67</sbusPriority>")));
    QVERIFY(section.contains(QStringLiteral("<sbusVersion>80</sbusVersion>")));
    QVERIFY(section.contains(QStringLiteral("<sbusControlSwitch>2</sbusControlSwitch>")));
    QVERIFY(section.contains(QStringLiteral("<sbusControl-0>0,1,0,0;</sbusControl-0>")));
    QCOMPARE(m_set->throttleIndex, before.throttleIndex);
    QCOMPARE(m_set->sbusPriority, before.sbusPriority);
    QCOMPARE(m_set->sbusControlSwitch, before.sbusControlSwitch);
    QCOMPARE(m_set->sbusControl[0][1], before.sbusControl[0][1]);

    // Read back, the section gives what a write of the page sends.
    ParameterSet loaded;
    fill(loaded, 0);
    const QByteArray doc = (ParameterFile::header() + section + ParameterFile::footer()).toUtf8();
    QCOMPARE(ParameterFile::read(doc, loaded), ParameterFile::ReadStatus::Ok);
    // The page's own list comes last, since writeList would store the edits in the set and spoil
    // the comparisons with the copy above.
    QCOMPARE(ComprehensiveCodec::writeList(loaded), m_page->writeList());
}

void tst_ComprehensiveConfig::noControlSwitchKeepsFlags()
{
    // Without a control switch no gear is edited: the stored gears go back as
    // they came, as on the channel hold page.
    m_page->slot_information(SbusControl, hex("ff110000100101"));
    QCOMPARE(m_page->controlCombo()->currentIndex(), 0);
    // The switch byte stays ff and the six flag bytes come back as received; the unticked boxes on
    // screen must not overwrite gear 0.
    QCOMPARE(m_page->writeList().at(10).toHex(' '), QByteArray("ff 11 00 00 10 01 01"));
    QVERIFY(
        m_page->fileSection().contains(QStringLiteral("<sbusControl-2>1,0,1,0;</sbusControl-2>")));
}

// Section headers tell whether they are open, without the padding of their text; what
// the page paints (labels, the battery and signal readouts, the firmware versions) is in
// the tree where it is painted.
void tst_ComprehensiveConfig::readableByScreenReader()
{
    m_page->show();
    m_page->grab();
    QAccessibleInterface *header =
        QAccessible::queryAccessibleInterface(m_page->sectionHeader(ComprehensiveConfig::About));
    QCOMPARE(header->text(QAccessible::Name),
             m_page->sectionHeader(ComprehensiveConfig::About)->text().trimmed());
    QVERIFY(header->state().expandable && header->state().collapsed && !header->state().expanded);
    // Opens the section through the accessibility interface, as a screen reader would, so the
    // action and the reported state are both tested.
    header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(m_page->isSectionOpen(ComprehensiveConfig::About));
    QVERIFY(header->state().expanded && !header->state().collapsed);

    m_page->slot_information(BatteryLevel, hex("08035f3c8046"));
    m_page->slot_information(DeviceInfo, QByteArray("\x01\x00"
                                                    "B1\r\nA1",
                                                    8));
    openAll();
    QAccessibleInterface *page = QAccessible::queryAccessibleInterface(m_page);
    QHash<QString, QRect> texts;
    for (int i = 0; i < page->childCount(); ++i) {
        QAccessibleInterface *c = page->child(i);
        // The way from index to child and back has to agree, or a screen reader could lose its
        // place in the tree.
        QCOMPARE(page->indexOfChild(c), i);
        if (c->role() == QAccessible::StaticText)
            texts.insert(c->text(QAccessible::Name), c->rect());
    }
    // The names read with single spaces, though batteryText and signalText pad theirs with
    // several. The labels are the source texts, since this test installs no translator.
    for (const QString &t :
         {QStringLiteral("电池电压"), QStringLiteral("8.03 V 95%"), QStringLiteral("信号强度"),
          QStringLiteral("-60 dbm 70%"), QStringLiteral("B1"), QStringLiteral("A1"),
          QStringLiteral("空闲报警")})
        QVERIFY2(texts.contains(t),
                 qPrintable(QStringList(texts.keys()).join(QLatin1String(" | "))));
    // Each where it is painted: the readout right of its label, on its row.
    const QRect label = texts.value(QStringLiteral("电池电压"));
    const QRect readout = texts.value(QStringLiteral("8.03 V 95%"));
    // Accessible rectangles are in screen coordinates; subtracting the page's origin on screen
    // turns them into page coordinates.
    QVERIFY(m_page->rect().contains(label.translated(-m_page->mapToGlobal(QPoint()))));
    QCOMPARE(readout.top(), label.top());
    QVERIFY(readout.left() > label.left());
}

// Supplies main with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_ComprehensiveConfig)
#include "tst_comprehensiveconfig.moc"
