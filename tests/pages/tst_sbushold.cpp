// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/holdcodec.h"
#include "data/parameterfile.h"
#include "pages/sbushold.h"
#include "widgets/mcheckbox.h"
#include "widgets/sbuschannel.h"

#include <QComboBox>
#include <QListView>
#include <QtTest>

// Drives the hold page for two outputs of sixteen channels and three gears, checking what the
// screen, the parameter set and the 15-byte payload hold after each step. Payloads enter through
// slot_information(), which fills the set and refreshes the page. Clicks and combo changes then
// edit the screen alone, until writeList() stores them in the set and returns the bytes to send.
// Two further groups of tests feed channel streams to the bars and check the geometry at several
// window sizes.
class tst_SbusHold : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each plain test and around each data row, so a row
    // starts with a fresh set and page and can't see edits left by the row before.
    void init();
    void cleanup();
    void constructionSettings();
    // Qt Test pairs a slot with its table by name: the _data slot has to be called exactly like
    // the test plus that suffix, or the test finds no columns to fetch.
    void initialisationShowsTheSet_data();
    void initialisationShowsTheSet();
    void replyShowsSwitchAndFlags_data();
    void replyShowsSwitchAndFlags();
    void badRepliesChangeNothing_data();
    void badRepliesChangeNothing();
    void gearBoxShowsItsFlags();
    void switchingGearsDropsEdits();
    void newSwitchStartsEmptyAndWrites();
    void noSwitchWritesNoneAndKeepsFlags();
    void unnamedSwitchIsKept();
    void fullListFromTheSetFileFromScreen();
    void streamMovesBars_data();
    void streamMovesBars();
    void layoutFollowsSize();
    void narrowWindowKeepsChildrenInside_data();
    void narrowWindowKeepsChildrenInside();

private:
    // Clicks the box square of a check box, as the user does.
    static void tick(MCheckBox *box);
    // The channels ticked on screen for an output, as a 16-bit mask.
    quint16 shownMask(int output) const;
    void reply(const char *hex);

    // The page works on this very object, so a test can read here what a reply or writeList()
    // stored. Both pointers are owned by the fixture and freed in cleanup().
    ParameterSet *m_set = nullptr;
    SbusHold *m_page = nullptr;
};

namespace {
// NONE takes index 0, so a stored switch number n is shown at combo index n + 1: stored 2 selects
// SC at index 3. Tests below rely on this order.
const QStringList names{QStringLiteral("NONE"), QStringLiteral("SA"), QStringLiteral("SB"),
                        QStringLiteral("SC"), QStringLiteral("SD")};

// SBUS1 on SB (stored 1) with gear masks 0x0005, 0x8100, 0x0f00;
// SBUS2 without a switch, gear masks 0x0001, 0x0002, 0x0004.
const char *const sample = "00 01 0500 0081 000f ff 0100 0200 0400";

// Builds a 64-byte stream of 32 values, low byte first. Values 0 to 15 move the SBUS1 bars and 16
// to 31 the SBUS2 bars; apart from the first of each group they are 600, which a bar shows as 0.
QByteArray channelStream(int sbus1First, int sbus2First)
{
    QByteArray p;
    for (int k = 0; k < 32; ++k) {
        // The two arguments land at k 0 and k 16, the first channel of each output.
        const int raw = k == 0 ? sbus1First : k == 16 ? sbus2First : 600;
        p.append(char(raw & 0xFF));
        p.append(char(raw >> 8));
    }
    return p;
}
} // namespace

void tst_SbusHold::init()
{
    // The names and switches go in before the page is built, because its constructor fills the
    // combos from the set. 255 stands for no switch, so both outputs start locked.
    m_set = new ParameterSet;
    m_set->holdSwitchNames = names;
    m_set->sbusHoldSwitch[0] = 255;
    m_set->sbusHoldSwitch[1] = 255;
    m_page = new SbusHold(*m_set);
    m_page->resize(1280, 680);
}

void tst_SbusHold::cleanup()
{
    // The page goes first, since it was built on a reference to the set and must not outlive it.
    delete m_page;
    delete m_set;
}

void tst_SbusHold::tick(MCheckBox *box)
{
    // boxRect() supplies the point to hit in the check box's own coordinates; the default of
    // mouseClick() would be the centre of the whole widget, which may lie outside the square.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->boxRect().center());
}

quint16 tst_SbusHold::shownMask(int output) const
{
    // Bit c stands for channel c + 1, so CH01 and CH03 ticked give 0x0005. Enabled state is not
    // looked at; locked outputs give 0 because their boxes are unticked.
    quint16 m = 0;
    for (int c = 0; c < 16; ++c)
        if (m_page->channelBox(output, c)->checked()) m |= quint16(1u << c);
    return m;
}

void tst_SbusHold::reply(const char *hex)
{
    // fromHex() skips the spaces, so payloads can be written in groups: switch byte, then three
    // masks, low byte first. "0500" is thus mask 0x0005.
    m_page->slot_information(CodeID::ChannelHold, QByteArray::fromHex(hex));
}

void tst_SbusHold::constructionSettings()
{
    for (int s = 0; s < 2; ++s) {
        QComboBox *combo = m_page->switchCombo(s);
        QCOMPARE(combo->parentWidget(), m_page);
        // The combo's popup has to be a QListView; the cast gives null for another kind of view
        // and the check fails.
        QVERIFY(qobject_cast<QListView *>(combo->view()));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, names);
        for (int g = 0; g < 3; ++g) {
            MCheckBox *gear = m_page->gearBox(s, g);
            // Object names count outputs from 1 but gears from 0, so the first box is sbus1gear_0.
            QCOMPARE(gear->objectName(), QStringLiteral("sbus%1gear_%2").arg(s + 1).arg(g));
            QCOMPARE(gear->text(), QString::number(g));
            QVERIFY(gear->radio());
        }
        for (int c = 0; c < 16; ++c) {
            // The number is padded to two digits, giving CH01 up to CH16.
            QCOMPARE(m_page->channelBox(s, c)->text(),
                     QStringLiteral("CH%1").arg(c + 1, 2, 10, QLatin1Char('0')));
            QVERIFY(!m_page->channelBox(s, c)->radio());
            QVERIFY(m_page->channelBar(s, c)->index() != 0);
        }
    }
}

void tst_SbusHold::initialisationShowsTheSet_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no switch") << 255 << 0 << false;
    QTest::newRow("SC") << 2 << 3 << true;
    // 9 is a valid switch number without a name here: the combo shows no entry (-1), yet the
    // output stays editable, unlike with 255.
    QTest::newRow("not in the list") << 9 << -1 << true;
    // A value that does not fit in a byte is shown like 255: NONE selected and the boxes locked.
    QTest::newRow("not a byte") << 1000 << 0 << false;
}

void tst_SbusHold::initialisationShowsTheSet()
{
    QFETCH(int, stored);
    QFETCH(int, comboIndex);
    QFETCH(bool, enabled);
    ParameterSet d;
    d.holdSwitchNames = names;
    d.sbusHoldSwitch[0] = 255;
    d.sbusHoldSwitch[1] = stored;
    // 0x0180 sets bits 7 and 8, the two boxes expected below. Gear 1 gets all sixteen bits, so
    // showing the wrong gear would tick every box.
    HoldCodec::setFlags(0x0180, d.sbusHold[1][0]);
    HoldCodec::setFlags(0xffff, d.sbusHold[1][1]);
    SbusHold page(d);
    QCOMPARE(page.switchCombo(1)->currentIndex(), comboIndex);
    // An output with a switch opens on gear 0; a locked one reports -1 as its edited gear.
    QCOMPARE(page.editedGear(1), enabled ? 0 : -1);
    for (int c = 0; c < 16; ++c) {
        QCOMPARE(page.channelBox(1, c)->checkEnable(), enabled);
        QCOMPARE(page.channelBox(1, c)->checked(), enabled && (c == 7 || c == 8));
    }
    for (int g = 0; g < 3; ++g)
        QCOMPARE(page.gearBox(1, g)->checkEnable(), enabled);
    QCOMPARE(page.switchCombo(0)->currentIndex(), 0);
    QCOMPARE(page.gearBox(0, 0)->checkEnable(), false);

    // Loading a file shows its values the same way.
    d.sbusHoldSwitch[0] = 3;
    // 0x4000 is bit 14, hence the check of channel box 14. Stored switch 3 is SD at combo index 4.
    HoldCodec::setFlags(0x4000, d.sbusHold[0][0]);
    page.showParameters();
    QCOMPARE(page.switchCombo(0)->currentIndex(), 4);
    QCOMPARE(page.editedGear(0), 0);
    QVERIFY(page.channelBox(0, 14)->checked());
}

void tst_SbusHold::replyShowsSwitchAndFlags_data()
{
    // Each payload has 15 bytes: byte 0, the SBUS1 switch in byte 1 with masks in bytes 2 to 7,
    // then the SBUS2 switch in byte 8 with masks in bytes 9 to 14.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<int>("shown"); // -1: locked and empty
    QTest::newRow("switch 2 selects index 3, gear 0 from bytes 2 and 3")
        << QByteArray::fromHex("00 02 3412 0000 0000 ff 0000 0000 0000") << 0 << 3 << 0x1234;
    // The masks are full here, yet a locked output shows no ticks. The set still has to hold them,
    // which the last comparison of the test checks.
    QTest::newRow("0xFF locks SBUS1")
        << QByteArray::fromHex("00 ff ffff ffff ffff 00 0000 0000 0000") << 0 << 0 << -1;
    QTest::newRow("SBUS2 from byte 8, gear 0 from bytes 9 and 10")
        << QByteArray::fromHex("00 ff 0000 0000 0000 03 0180 ffff ffff") << 1 << 4 << 0x8001;
    QTest::newRow("0xFF locks SBUS2")
        << QByteArray::fromHex("00 00 0000 0000 0000 ff 0100 0100 0100") << 1 << 0 << -1;
    QTest::newRow("a switch the list does not name")
        << QByteArray::fromHex("00 20 0900 0000 0000 ff 0000 0000 0000") << 0 << -1 << 0x0009;
}

void tst_SbusHold::replyShowsSwitchAndFlags()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, output);
    QFETCH(int, comboIndex);
    QFETCH(int, shown);
    // The page showed a switch and an edited gear before.
    reply("00 01 ffff ffff ffff 01 ffff ffff ffff");
    // Gear 2 is picked first because a reply has to bring the output back to gear 0; without this
    // step the page would already be there.
    tick(m_page->gearBox(output, 2));
    QCOMPARE(m_page->editedGear(output), 2);

    m_page->slot_information(CodeID::ChannelHold, payload);
    // The cast to quint8 matters where char is signed: byte 0xFF would otherwise become -1 instead
    // of 255.
    QCOMPARE(m_set->sbusHoldSwitch[output], int(quint8(payload[output == 0 ? 1 : 8])));
    QCOMPARE(m_page->switchCombo(output)->currentIndex(), comboIndex);
    const bool locked = shown < 0;
    QCOMPARE(m_page->editedGear(output), locked ? -1 : 0);
    QCOMPARE(shownMask(output), quint16(locked ? 0 : shown));
    for (int c = 0; c < 16; ++c)
        QCOMPARE(m_page->channelBox(output, c)->checkEnable(), !locked);
    for (int g = 0; g < 3; ++g) {
        QCOMPARE(m_page->gearBox(output, g)->checkEnable(), !locked);
        QCOMPARE(m_page->gearBox(output, g)->checked(), !locked && g == 0);
    }
    // The set holds all six masks.
    QCOMPARE(HoldCodec::encode(*m_set).mid(1), payload.mid(1));
}

void tst_SbusHold::badRepliesChangeNothing_data()
{
    // A hold payload is accepted at exactly 15 bytes. The one-off rows carry 0xFF switches and
    // zero masks, so acting on them would visibly lock both outputs.
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("14 bytes") << QByteArray::fromHex("00 ff 0000 0000 0000 ff 0000 0000 00");
    QTest::newRow("16 bytes") << QByteArray::fromHex("00 ff 0000 0000 0000 ff 0000 0000 0000 00");
    QTest::newRow("empty") << QByteArray();
}

void tst_SbusHold::badRepliesChangeNothing()
{
    QFETCH(QByteArray, payload);
    reply(sample);
    // Gear 1 is selected so that a refresh would show too: an accepted reply returns to gear 0 and
    // mask 0x0005, while an ignored one leaves 0x8100.
    tick(m_page->gearBox(0, 1));
    const QByteArray before = HoldCodec::encode(*m_set);
    m_page->slot_information(CodeID::ChannelHold, payload);
    QCOMPARE(HoldCodec::encode(*m_set), before);
    QCOMPARE(m_page->switchCombo(0)->currentIndex(), 2);
    QCOMPARE(m_page->editedGear(0), 1);
    QCOMPARE(shownMask(0), quint16(0x8100));
    // Other codes are not this page's.
    m_page->slot_information(CodeID::ThrottleHold, QByteArray::fromHex(sample));
    QCOMPARE(HoldCodec::encode(*m_set), before);
}

void tst_SbusHold::gearBoxShowsItsFlags()
{
    // The gears hold 0x0003, 0x0030 and 0x0300, three masks without a common bit, so a mix-up of
    // gears can't pass.
    reply("00 02 0300 3000 0003 ff 0000 0000 0000");
    QCOMPARE(shownMask(0), quint16(0x0003));
    tick(m_page->gearBox(0, 1)); // flags from bytes 4 and 5
    QCOMPARE(m_page->editedGear(0), 1);
    QVERIFY(!m_page->gearBox(0, 0)->checked());
    QCOMPARE(shownMask(0), quint16(0x0030));
    tick(m_page->gearBox(0, 2));
    QCOMPARE(shownMask(0), quint16(0x0300));
    tick(m_page->gearBox(0, 2)); // a ticked gear box stays ticked
    QCOMPARE(m_page->editedGear(0), 2);
    // SBUS2 is locked: its boxes do not react.
    tick(m_page->gearBox(1, 1));
    tick(m_page->channelBox(1, 0));
    QCOMPARE(m_page->editedGear(1), -1);
    QCOMPARE(shownMask(1), quint16(0));
}

void tst_SbusHold::switchingGearsDropsEdits()
{
    reply(sample);
    // Gear 0 starts at 0x0005. Ticking channel index 3 makes 0x000d, and unticking index 0 leaves
    // 0x000c.
    tick(m_page->channelBox(0, 3));
    tick(m_page->channelBox(0, 0)); // untick CH01
    QCOMPARE(shownMask(0), quint16(0x0008 | 0x0004));
    tick(m_page->gearBox(0, 1));
    QCOMPARE(shownMask(0), quint16(0x8100));
    // Selecting a gear loads its mask from the set, so the unsaved 0x000c is gone and the write
    // below equals the reply.
    tick(m_page->gearBox(0, 0));
    QCOMPARE(shownMask(0), quint16(0x0005));
    QCOMPARE(m_page->writeList(), QList<QByteArray>{QByteArray::fromHex(sample)});
}

void tst_SbusHold::newSwitchStartsEmptyAndWrites()
{
    reply(sample);
    tick(m_page->gearBox(0, 1));
    // Changing the combo to another switch returns the output to gear 0 and shows empty boxes,
    // though the set still holds the old masks.
    m_page->switchCombo(0)->setCurrentIndex(4); // SD
    QCOMPARE(m_page->editedGear(0), 0);
    QCOMPARE(shownMask(0), quint16(0));
    tick(m_page->gearBox(0, 2));
    QCOMPARE(shownMask(0), quint16(0)); // still the new switch
    // Indexes 8 and 15 set 0x0100 and 0x8000, so gear 2 becomes 0x8100, sent as "0081".
    tick(m_page->channelBox(0, 8));
    tick(m_page->channelBox(0, 15));
    // SBUS2 gets a switch too; its gear 0 edits start from empty.
    m_page->switchCombo(1)->setCurrentIndex(1);
    tick(m_page->channelBox(1, 1));

    // writeList() combines the chosen switch and the mask of the gear on screen with the other
    // gears' masks from the set. SBUS1 therefore keeps 0x0005 and 0x8100 for gears 0 and 1,
    // although they were shown empty, and SBUS2 changes from 0x0001 to 0x0002 in gear 0.
    const QList<QByteArray> list = m_page->writeList();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].toHex(' '),
             QByteArray::fromHex("00 03 0500 0081 0081 00 0200 0200 0400").toHex(' '));
    // The call also stores what it sends: SD at index 4 becomes 3, SA at index 1 becomes 0.
    QCOMPARE(m_set->sbusHoldSwitch[0], 3);
    QCOMPARE(m_set->sbusHoldSwitch[1], 0);
    // Written, the switch is the stored one: its flags show again.
    tick(m_page->gearBox(0, 0));
    QCOMPARE(shownMask(0), quint16(0x0005));
    tick(m_page->gearBox(0, 2));
    QCOMPARE(shownMask(0), quint16(0x8100));
}

void tst_SbusHold::noSwitchWritesNoneAndKeepsFlags()
{
    reply(sample);
    // Choosing NONE clears the screen only. The write sends 0xFF as the switch and the three masks
    // as the set holds them, so they survive for a later switch.
    m_page->switchCombo(0)->setCurrentIndex(0);
    QCOMPARE(m_page->editedGear(0), -1);
    QCOMPARE(shownMask(0), quint16(0));
    QCOMPARE(m_page->writeList()[0].toHex(' '),
             QByteArray::fromHex("00 ff 0500 0081 000f ff 0100 0200 0400").toHex(' '));
    QCOMPARE(m_set->sbusHoldSwitch[0], 255);
}

void tst_SbusHold::unnamedSwitchIsKept()
{
    // A switch this model's list does not name goes back as it came.
    reply("00 07 0100 0200 0400 fe 0800 1000 2000");
    // Only 0xFF means no switch; 0xFE is a number without a name, so SBUS2 stays editable and its
    // gear 2 can be ticked below.
    QCOMPARE(m_page->switchCombo(0)->currentIndex(), -1);
    QCOMPARE(m_page->switchCombo(1)->currentIndex(), -1);
    tick(m_page->gearBox(1, 2));
    QCOMPARE(shownMask(1), quint16(0x0020));
    // Gear 2 goes from 0x0020 to 0x0021, while the switch byte 0xFE is sent unchanged despite the
    // combo having no current entry.
    tick(m_page->channelBox(1, 0));
    QCOMPARE(m_page->writeList()[0].toHex(' '),
             QByteArray::fromHex("00 07 0100 0200 0400 fe 0800 1000 2100").toHex(' '));
    QCOMPARE(m_set->sbusHoldSwitch[0], 7);
    QCOMPARE(m_set->sbusHoldSwitch[1], 254);
}

void tst_SbusHold::fullListFromTheSetFileFromScreen()
{
    reply(sample);
    // Edits on screen are not part of the list built from the set; a save
    // takes them (a new switch starts from empty flags) and leaves the set.
    tick(m_page->channelBox(0, 5));
    m_page->switchCombo(1)->setCurrentIndex(2);
    QCOMPARE(m_page->fullWriteList(), QList<QByteArray>{QByteArray::fromHex(sample)});
    // SBUS1 gear 0 is 0x0005 plus channel index 5, so places 0, 2 and 5 read 1. SBUS2 has the new
    // switch 1 and an empty gear 0, but gears 1 and 2 still come from the set.
    QCOMPARE(m_page->fileSection(),
             QStringLiteral("<sbusHoldSwitch>1,1;</sbusHoldSwitch>\r\n"
                            "<sbus1-0>1,0,1,0,0,1,0,0,0,0,0,0,0,0,0,0;</sbus1-0>\r\n"
                            "<sbus2-0>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;</sbus2-0>\r\n"
                            "<sbus1-1>0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,1;</sbus1-1>\r\n"
                            "<sbus2-1>0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0;</sbus2-1>\r\n"
                            "<sbus1-2>0,0,0,0,0,0,0,0,1,1,1,1,0,0,0,0;</sbus1-2>\r\n"
                            "<sbus2-2>0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0;</sbus2-2>\r\n"));
    // Repeating the check after fileSection() proves that saving did not store the screen edits in
    // the set.
    QCOMPARE(m_page->fullWriteList(), QList<QByteArray>{QByteArray::fromHex(sample)});
    // Read back, the section gives what a write of the page sends.
    ParameterSet back;
    // fileSection() returns a run of elements without a common root, so the test wraps them in a
    // body element before reading.
    QCOMPARE(ParameterFile::read(("<body>" + m_page->fileSection() + "</body>").toUtf8(), back),
             ParameterFile::ReadStatus::Ok);
    // writeList() comes last because it stores the screen edits, after which the set would no
    // longer match the sample.
    QCOMPARE(QList<QByteArray>{HoldCodec::encode(back)}, m_page->writeList());
}

void tst_SbusHold::streamMovesBars_data()
{
    // A bar shows (raw - 600) / 4 in integer division, limited to -150 to 150: 1000 gives 100, 100
    // gives -125, and 599 gives 0 since -1 / 4 drops the fraction.
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("shown");
    QTest::newRow("centre") << 600 << 0;
    QTest::newRow("1000") << 1000 << 100;
    QTest::newRow("599 truncates toward zero") << 599 << 0;
    QTest::newRow("100") << 100 << -125;
    QTest::newRow("1200") << 1200 << 150;
    QTest::newRow("0") << 0 << -150;
    QTest::newRow("beyond the range, clamped") << 65535 << 150;
}

void tst_SbusHold::streamMovesBars()
{
    QFETCH(int, raw);
    QFETCH(int, shown);
    // SBUS2 gets the mirror value, so its bar should show the negative. For 65535 the mirror would
    // be -64335, whose low 16 bits read 1201; qMax() sends 0 instead, shown as -150.
    m_page->slot_information(CodeID::ChannelData, channelStream(raw, qMax(0, 1200 - raw)));
    QCOMPARE(m_page->channelBar(0, 0)->val(), shown);
    QCOMPARE(m_page->channelBar(1, 0)->val(), raw <= 1200 ? -shown : -150);
    for (int c = 1; c < 16; ++c) {
        QCOMPARE(m_page->channelBar(0, c)->val(), 0);
        QCOMPARE(m_page->channelBar(1, c)->val(), 0);
    }
    // Streams of another length (the model view's, with its header) are not the page's.
    for (int extra : {-1, 1, 20}) {
        QByteArray other = channelStream(1200, 1200);
        other = extra < 0 ? other.left(63) : QByteArray(extra, '\0') + other;
        m_page->slot_information(CodeID::ChannelData, other);
        QCOMPARE(m_page->channelBar(0, 0)->val(), shown);
    }
}

void tst_SbusHold::layoutFollowsSize()
{
    // 1280 x 680: P 320, T 127, C 1143, r 30, c 132; bars 110 high, 36 wide, gap 32.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    QCOMPARE(m_page->switchCombo(0)->geometry(), QRect(284, 20, 112, 30));
    QCOMPARE(m_page->switchCombo(1)->geometry(), QRect(284, 360, 112, 30));
    for (int g = 0; g < 3; ++g) {
        QCOMPARE(m_page->gearBox(0, g)->geometry(), QRect(568 + 132 * g, 20, 132, 30));
        QCOMPARE(m_page->gearBox(1, g)->geometry(), QRect(568 + 132 * g, 360, 132, 30));
    }
    // Channel boxes fill two rows of eight per output. The SBUS2 rows lie 340 px below those of
    // SBUS1, half the page height, as do its combo, gear boxes and bars.
    const int rows[2][2] = {{70, 120}, {410, 460}};
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 16; ++c)
            QCOMPARE(m_page->channelBox(s, c)->geometry(),
                     QRect(152 + 137 * (c % 8), rows[s][c / 8], 137, 30));
    // The left edges are listed because the step is 68 2/3 px, which rounds to 68 or 69: 164, 232,
    // 301.
    const int barLefts[16] = {164, 232, 301, 370, 438, 507,  576,  644,
                              713, 782, 850, 919, 988, 1056, 1125, 1194};
    for (int n = 0; n < 16; ++n) {
        QCOMPARE(m_page->channelBar(0, n)->geometry(), QRect(barLefts[n], 210, 36, 110));
        QCOMPARE(m_page->channelBar(1, n)->geometry(), QRect(barLefts[n], 550, 36, 110));
    }

    // A new size moves everything at once.
    m_page->resize(1000, 500); // P 230, T 99, C 891, r 18, c 101
    QCOMPARE(m_page->switchCombo(1)->geometry(), QRect(99 + 101 + 25, 270, 81, 18));
    QCOMPARE(m_page->channelBox(1, 8)->geometry(), QRect(124, 230 + 36 + 80, 106, 18));
}

void tst_SbusHold::narrowWindowKeepsChildrenInside_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("narrow") << QSize(480, 680);
    QTest::newRow("low") << QSize(1280, 240);
    QTest::newRow("tiny") << QSize(120, 90);
}

void tst_SbusHold::narrowWindowKeepsChildrenInside()
{
    QFETCH(QSize, size);
    m_page->resize(size);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    const QRect page(QPoint(0, 0), size);
    // Direct children only, since the geometry of deeper widgets is relative to their own parent
    // and can't be compared with the page rectangle.
    for (QWidget *child : m_page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY(child->width() >= 0 && child->height() >= 0);
        // A child squeezed to an empty rectangle covers nothing, so its position does not matter.
        if (!child->geometry().isEmpty())
            QVERIFY2(page.contains(child->geometry()),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(child->metaObject()->className())
                                    .arg(child->x())
                                    .arg(child->y())
                                    .arg(child->width())
                                    .arg(child->height())));
    }
    // The bars stand side by side, not over each other.
    for (int s = 0; s < 2; ++s)
        for (int n = 0; n + 1 < 16; ++n)
            QVERIFY(m_page->channelBar(s, n)->geometry().right() <
                    m_page->channelBar(s, n + 1)->x());
    QImage shot(size, QImage::Format_ARGB32);
    m_page->render(&shot); // paints at any size
}

// QTEST_MAIN creates the QApplication that widgets need. The moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_SbusHold)
#include "tst_sbushold.moc"
