// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/parameterfile.h"
#include "data/sbuscodec.h"
#include "pages/sbusconfig.h"
#include "widgets/mcalculator.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"

#include <QComboBox>
#include <QListView>
#include <QtTest>

// Checks the page that edits the two SBUS outputs, one at a time, on a set it shares with the
// test. showSbus() and replies bring set values into the widgets, while writeList() stores the
// widgets in the set for the shown output and returns its two packets. Edits that have not been
// written live only in the widgets; fileSection() includes them, fullWriteList() does not.
// Expected packets are checked byte by byte or against SbusCodec.
class tst_SbusConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void constructionSettings();
    void loadsShownOutput();
    void repliesFillTheSet();
    void writeListFromWidgets();
    void writtenValuesSurviveSwitchingOutputs();
    void unnamedMappingKeptOnWrite();
    void fullWriteListFromSet();
    void noneValueBoxFollowsCombo();
    void tableLayoutAndSelection();

private:
    // Made anew for each test. The page works on this very object, so tests change it directly and
    // then make the page reload.
    ParameterSet *m_set = nullptr;
    SbusConfig *m_page = nullptr;
};

namespace {
// "NONE" has to be last: it is index 4 here but is stored and sent as 254. The other entries are
// stored as their index.
const QStringList names{QStringLiteral("AIL"), QStringLiteral("ELE"), QStringLiteral("THR"),
                        QStringLiteral("RUD"), QStringLiteral("NONE")};

// Gives the two outputs different values, so that a mix-up shows: CH08 has fine tuning 7 on SBUS1
// and -7 on SBUS2. Mappings stay within 0 to 3, so no channel starts as "NONE", and 255 means
// failsafe off.
void fill(ParameterSet &d)
{
    d.channelMapNames = names;
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 16; ++c) {
            d.phase[k][c] = (c + k) % 2;
            d.fineTuning[k][c] = k ? -c : c;
            d.leftTrip[k][c] = 100 + k;
            d.rightTrip[k][c] = 120 + k;
            d.safeProtectionValue[k][c] = 255;
            d.channelMap[k][c] = c % 4;
            d.noneValue[k][c] = k ? -50 : 50;
        }
}
} // namespace

void tst_SbusConfig::init()
{
    m_set = new ParameterSet;
    fill(*m_set);
    m_page = new SbusConfig(*m_set);
    m_page->resize(1080, 700);
}

void tst_SbusConfig::cleanup()
{
    // The page goes first because it refers to the set.
    delete m_page;
    delete m_set;
}

void tst_SbusConfig::constructionSettings()
{
    QCOMPARE(m_page->currentOutput(), 0);
    QCOMPARE(m_page->selectedRow(), -1);
    for (int c = 0; c < 16; ++c) {
        struct Range
        {
            MSpinBox *box;
            double min, max;
            bool check;
        };
        // Only the failsafe box has a tick, because a failsafe can be off as well as have a value.
        for (const Range &r : {Range{m_page->fineTuningBox(c), -125, 125, false},
                               Range{m_page->leftTravelBox(c), 0, 150, false},
                               Range{m_page->rightTravelBox(c), 0, 150, false},
                               Range{m_page->failsafeBox(c), -150, 150, true},
                               Range{m_page->noneValueBox(c), -100, 100, false}}) {
            QCOMPARE(r.box->minValue(), r.min);
            QCOMPARE(r.box->maxValue(), r.max);
            QCOMPARE(r.box->checkEnable(), r.check);
            QCOMPARE(r.box->decimal(), 0);
            QVERIFY(r.box->hasMouseTracking());
            QCOMPARE(r.box->parentWidget(), m_page);
        }
        QComboBox *combo = m_page->mappingCombo(c);
        QCOMPARE(combo->count(), names.size());
        QCOMPARE(combo->itemText(4), QStringLiteral("NONE"));
        QVERIFY(qobject_cast<QListView *>(combo->view()));
    }
    // Loaded from SBUS1.
    QCOMPARE(m_page->fineTuningBox(7)->currentValue(), 7.0);
    // CH02 tells the outputs apart: (1 + 0) % 2 is 1 for SBUS1, (1 + 1) % 2 would be 0 for SBUS2.
    QCOMPARE(m_page->phaseSwitch(1)->index(), 1);
    QCOMPARE(m_page->mappingCombo(3)->currentIndex(), 3);
}

// The edits go to SBUS2 while SBUS1 is shown, so they reach the widgets only through showSbus(1).
void tst_SbusConfig::loadsShownOutput()
{
    ParameterSet &d = *m_set;
    d.fineTuning[1][0] = 200;          // out of range: shown clamped, kept in the set
    // A failsafe is kept as magnitude and sign, here 150 with state 1.
    d.safeProtectionValue[1][1] = 150; // failsafe -150
    d.safeProtectionState[1][1] = 1;
    // 0 is a real failsafe value and differs from 255, which is off.
    d.safeProtectionValue[1][2] = 0; // ticked 0
    d.channelMap[1][3] = 254;        // NONE
    d.channelMap[1][4] = 9;          // no such entry
    d.phase[1][5] = 7;               // any non-zero is reversed
    d.noneValue[1][3] = -100;
    m_page->showSbus(1);

    QCOMPARE(m_page->currentOutput(), 1);
    QCOMPARE(m_page->fineTuningBox(0)->currentValue(), 125.0);
    QCOMPARE(d.fineTuning[1][0], 200);
    QVERIFY(m_page->failsafeBox(1)->checked());
    QCOMPARE(m_page->failsafeBox(1)->currentValue(), -150.0);
    QVERIFY(m_page->failsafeBox(2)->checked());
    QCOMPARE(m_page->failsafeBox(2)->currentValue(), 0.0);
    // CH01 still has 255 from fill(): unticked, and the box reads 0 rather than 255.
    QVERIFY(!m_page->failsafeBox(0)->checked());
    QCOMPARE(m_page->failsafeBox(0)->currentValue(), 0.0);
    QCOMPARE(m_page->mappingCombo(3)->currentIndex(), 4);
    QVERIFY(!m_page->noneValueBox(3)->isHidden());
    QCOMPARE(m_page->noneValueBox(3)->currentValue(), -100.0);
    // An unknown mapping selects nothing and does not count as "NONE", so the value box stays
    // hidden.
    QCOMPARE(m_page->mappingCombo(4)->currentIndex(), -1);
    QVERIFY(m_page->noneValueBox(4)->isHidden());
    QCOMPARE(m_page->phaseSwitch(5)->index(), 1);
    QCOMPARE(m_page->leftTravelBox(0)->currentValue(), 101.0);

    m_page->showSbus(2); // not an output: nothing changes
    QCOMPARE(m_page->currentOutput(), 1);
}

void tst_SbusConfig::repliesFillTheSet()
{
    // A reply for SBUS2 while SBUS1 is shown: the set changes, the page stays.
    ParameterSet source;
    source.fineTuning[1][0] = -125;
    source.channelMap[1][0] = 254;
    source.noneValue[1][15] = -7;
    // The packet names its output in the first byte, so the reply goes to SBUS2 whatever the page
    // shows.
    m_page->slot_information(CodeID::TuningData, SbusCodec::encodeTuning(source, 1));
    m_page->slot_information(CodeID::NoneValues, SbusCodec::encodeNoneValues(source, 1));
    QCOMPARE(m_set->fineTuning[1][0], -125);
    QCOMPARE(m_set->channelMap[1][0], 254);
    QCOMPARE(m_set->noneValue[1][15], -7);
    QCOMPARE(m_page->currentOutput(), 0);
    // SBUS1 has 0 for CH01; -125 here would mean the reply had been shown on the wrong output.
    QCOMPARE(m_page->fineTuningBox(0)->currentValue(), 0.0);

    m_page->showSbus(1);
    QCOMPARE(m_page->fineTuningBox(0)->currentValue(), -125.0);
    QCOMPARE(m_page->mappingCombo(0)->currentIndex(), 4);
    QCOMPARE(m_page->noneValueBox(15)->currentValue(), -7.0);

    // A rejected reply still reloads the widgets from the set; other codes do not.
    m_set->leftTrip[1][2] = 33;
    // A tuning packet has 85 bytes, so 84 is one too short and nothing is stored.
    m_page->slot_information(CodeID::TuningData, QByteArray(84, '\0'));
    QCOMPARE(m_page->leftTravelBox(2)->currentValue(), 33.0);
    QCOMPARE(m_set->fineTuning[1][0], -125);
    m_set->leftTrip[1][2] = 44;
    m_page->slot_information(CodeID::ChannelData, QByteArray(64, '\0'));
    // Still 33 and not 44, so this code did not reload the widgets.
    QCOMPARE(m_page->leftTravelBox(2)->currentValue(), 33.0);
}

// Tuning packet: output, then 16 bytes each of fine tuning (from 1), left travel (17), right
// travel (33) and failsafe (49), two bytes of failsafe signs (65), two of phase (67) and 16 of
// mapping (69), in all 85. The second packet is the output and 16 "NONE" values.
void tst_SbusConfig::writeListFromWidgets()
{
    m_page->showSbus(1);
    m_page->fineTuningBox(0)->setCurrentValue(-125);
    m_page->leftTravelBox(1)->setCurrentValue(150);
    m_page->rightTravelBox(2)->setCurrentValue(0);
    m_page->failsafeBox(15)->setChecked(true);
    m_page->failsafeBox(15)->setCurrentValue(-150);
    m_page->failsafeBox(3)->setChecked(true);
    m_page->failsafeBox(3)->setCurrentValue(0);
    m_page->failsafeBox(4)->setChecked(false);
    m_page->failsafeBox(4)->setCurrentValue(-90); // unticked: written as off
    m_page->phaseSwitch(8)->setIndex(1);
    m_page->phaseSwitch(9)->setIndex(0);
    m_page->mappingCombo(5)->setCurrentIndex(4);
    m_page->noneValueBox(5)->setCurrentValue(-100);

    const QList<QByteArray> list = m_page->writeList();
    QCOMPARE(list.size(), 2);
    const QByteArray a4 = list.at(0);
    QCOMPARE(a4.size(), 85);
    QCOMPARE(quint8(a4[0]), quint8(1));
    // Sign in the top bit, magnitude below: -125 is 0x80 | 0x7D = 0xFD.
    QCOMPARE(quint8(a4[1]), quint8(0xFD));
    QCOMPARE(quint8(a4[2]), quint8(0x81)); // CH02 fine tuning -1, loaded
    QCOMPARE(quint8(a4[17 + 1]), quint8(150));
    QCOMPARE(quint8(a4[33 + 2]), quint8(0));
    QCOMPARE(quint8(a4[49 + 15]), quint8(150));
    // Ticked at 0 is sent as 0, while the unticked CH05 below is sent as 255.
    QCOMPARE(quint8(a4[49 + 3]), quint8(0));
    QCOMPARE(quint8(a4[49 + 4]), quint8(255));
    QCOMPARE(quint8(a4[49 + 0]), quint8(255));
    // CH01 to CH08 have no sign bit: CH05 holds -90 but is unticked, so its sign is dropped too.
    QCOMPARE(quint8(a4[65]), quint8(0x00));
    // The second byte covers CH09 to CH16 with the lowest channel in bit 0, which puts CH16 in bit
    // 7.
    QCOMPARE(quint8(a4[66]), quint8(0x80)); // CH16 failsafe sign
    // SBUS2 phase loaded as (c + 1) % 2, then CH09 set and CH10 cleared.
    QCOMPARE(quint8(a4[67]), quint8(0x55));
    QCOMPARE(quint8(a4[68]), quint8(0x55));
    QCOMPARE(quint8(a4[69 + 5]), quint8(254));
    QCOMPARE(quint8(a4[69 + 6]), quint8(2));
    QCOMPARE(list.at(1).size(), 17);
    QCOMPARE(quint8(list.at(1)[0]), quint8(1));
    // -100 is 0x80 | 0x64 = 0xE4, the same sign form as fine tuning.
    QCOMPARE(quint8(list.at(1)[1 + 5]), quint8(0xE4));
    QCOMPARE(quint8(list.at(1)[1 + 0]), quint8(0x80 | 50));

    // Stored as built, with the failsafe split into magnitude and sign.
    QCOMPARE(m_set->fineTuning[1][0], -125);
    QCOMPARE(m_set->safeProtectionValue[1][15], 150);
    QCOMPARE(m_set->safeProtectionState[1][15], 1);
    QCOMPARE(m_set->safeProtectionValue[1][4], 255);
    QCOMPARE(m_set->safeProtectionState[1][4], 0);
    QCOMPARE(m_set->channelMap[1][5], 254);
    QCOMPARE(m_set->noneValue[1][5], -100);
    QCOMPARE(m_set->phase[1][8], 1);
    QCOMPARE(m_set->phase[1][9], 0);
    // SBUS1 untouched.
    QCOMPARE(m_set->fineTuning[0][0], 0);
    QCOMPARE(m_set->safeProtectionValue[0][15], 255);
    // The page list and the set-only list agree once the set holds the widgets.
    QCOMPARE(m_page->fullWriteList().mid(2), list);
}

void tst_SbusConfig::writtenValuesSurviveSwitchingOutputs()
{
    m_page->failsafeBox(6)->setChecked(true);
    m_page->failsafeBox(6)->setCurrentValue(-42);
    m_page->fineTuningBox(6)->setCurrentValue(-3);
    // Needed before the switch: showSbus() reloads the widgets from the set, and values not stored
    // by then would be lost.
    m_page->writeList();
    m_page->showSbus(1);
    QVERIFY(!m_page->failsafeBox(6)->checked());
    m_page->showSbus(0);
    QVERIFY(m_page->failsafeBox(6)->checked());
    QCOMPARE(m_page->failsafeBox(6)->currentValue(), -42.0);
    QCOMPARE(m_page->fineTuningBox(6)->currentValue(), -3.0);
}

void tst_SbusConfig::unnamedMappingKeptOnWrite()
{
    // A mapping value the name list has no entry for leaves the combo empty;
    // writing the page must send it back unchanged, not as 0xFF.
    m_set->channelMap[0][4] = 9;
    m_set->channelMap[0][6] = 2;
    // Reloads the widgets even though SBUS1 is already the shown output.
    m_page->showSbus(0);
    QCOMPARE(m_page->mappingCombo(4)->currentIndex(), -1);

    // With no selection the index is -1, which would become 0xFF as a byte; the page sends the 9
    // from the set instead.
    const QByteArray a4 = m_page->writeList().at(0);
    QCOMPARE(quint8(a4[69 + 4]), quint8(9));
    QCOMPARE(quint8(a4[69 + 6]), quint8(2));
    QCOMPARE(m_set->channelMap[0][4], 9);

    // Once the user picks an entry, that choice is written.
    m_page->mappingCombo(4)->setCurrentIndex(1);
    QCOMPARE(quint8(m_page->writeList().at(0)[69 + 4]), quint8(1));
    QCOMPARE(m_set->channelMap[0][4], 1);
}

// The same unwritten edit is used for both outputs of the page: the full list must still have 0
// for CH01, while the file section must have 99.
void tst_SbusConfig::fullWriteListFromSet()
{
    // Widgets that were edited but not written do not leak into the full list.
    m_page->fineTuningBox(0)->setCurrentValue(99);
    const QList<QByteArray> list = m_page->fullWriteList();
    QCOMPARE(list.size(), 4);
    QCOMPARE(list.at(0), SbusCodec::encodeTuning(*m_set, 0));
    QCOMPARE(list.at(1), SbusCodec::encodeNoneValues(*m_set, 0));
    QCOMPARE(list.at(2), SbusCodec::encodeTuning(*m_set, 1));
    QCOMPARE(list.at(3), SbusCodec::encodeNoneValues(*m_set, 1));
    QCOMPARE(quint8(list.at(0)[1]), quint8(0));
    QCOMPARE(quint8(list.at(2)[0]), quint8(1));
    // A save takes what the page shows and leaves the set as it is.
    ParameterSet shown = *m_set;
    shown.fineTuning[0][0] = 99;
    QCOMPARE(m_page->fileSection(), ParameterFile::sbusSection(shown));
    QCOMPARE(m_set->fineTuning[0][0], 0);
}

void tst_SbusConfig::noneValueBoxFollowsCombo()
{
    // The page must be on screen, because isVisible() is false for a child of a hidden parent.
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    QVERIFY(m_page->noneValueBox(0)->isHidden());
    m_page->mappingCombo(0)->setCurrentIndex(4);
    QVERIFY(m_page->noneValueBox(0)->isVisible());
    m_page->mappingCombo(0)->setCurrentIndex(1);
    QVERIFY(m_page->noneValueBox(0)->isHidden());

    // A received 254 selects the last entry and shows the box.
    ParameterSet source;
    source.channelMap[0][2] = 254;
    // SBUS1 is the shown output, so this reply reaches the combo at once, and the box follows as
    // it does for a user's choice.
    m_page->slot_information(CodeID::TuningData, SbusCodec::encodeTuning(source, 0));
    QCOMPARE(m_page->mappingCombo(2)->currentIndex(), 4);
    QVERIFY(m_page->noneValueBox(2)->isVisible());
}

void tst_SbusConfig::tableLayoutAndSelection()
{
    // 17 rows of 41 make 697: the title and 16 channels. CH03 starts at 5 + 3 * 41 = 128.
    m_page->resize(990, 697); // w = 100, h = 41
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page));
    const int w = 100, h = 41;
    const int y3 = 5 + 3 * h; // row of CH03
    QCOMPARE(m_page->phaseSwitch(2)->geometry(), QRect(w + 40, y3, w - 40, h - 5));
    QCOMPARE(m_page->fineTuningBox(2)->geometry(), QRect(2 * w + 50, y3, w - 30, h - 5));
    QCOMPARE(m_page->leftTravelBox(2)->geometry(), QRect(3 * w + 65, y3, w - 22, h - 5));
    QCOMPARE(m_page->rightTravelBox(2)->geometry(), QRect(4 * w + 57, y3, w - 22, h - 5));
    // From 580, with a width of 8 * 100 / 5 - 30 = 130, to 710; the mapping combo starts at 600 +
    // 80 + 60 + 25 + 15 = 780.
    QCOMPARE(m_page->failsafeBox(2)->geometry(), QRect(5 * w + 80, y3, 8 * w / 5 - 30, h - 5));
    QCOMPARE(m_page->mappingCombo(2)->geometry(),
             QRect(6 * w + 80 + 3 * w / 5 + w / 4 + 15, y3, w - 30, h - 5));
    QCOMPARE(m_page->noneValueBox(2)->geometry(),
             QRect(7 * w + 80 + 3 * w / 5 + w / 4, y3, w - 15, h - 5));
    // No editor covers another, and the last one ends inside the page.
    QList<QRect> cells;
    for (QWidget *editor : m_page->findChildren<QWidget *>())
        if (editor->parentWidget() == m_page && editor->geometry().top() == y3)
            cells << editor->geometry();
    QCOMPARE(cells.size(), 7);
    for (int i = 0; i < cells.size(); ++i) {
        QVERIFY(m_page->rect().contains(cells[i]));
        for (int j = i + 1; j < cells.size(); ++j)
            QVERIFY2(!cells[i].intersects(cells[j]),
                     qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
    }
    // Row 0 is CH01, one row height below the title.
    QCOMPARE(m_page->rowRect(0), QRect(5, 5 + h, 990, h));

    // y = 138 lies between 128 and 168, the CH03 line, which is row 2.
    QTest::mouseClick(m_page, Qt::LeftButton, {}, QPoint(30, y3 + 10));
    QCOMPARE(m_page->selectedRow(), 2);
    QTest::mouseClick(m_page, Qt::LeftButton, {}, QPoint(30, 10)); // title row
    QCOMPARE(m_page->selectedRow(), 2);
    // One pixel into the last line, 5 + 16 * 41 + 1 = 662. The click is delivered to the page
    // itself, so an editor at that spot does not take it.
    QTest::mouseClick(m_page, Qt::LeftButton, {}, QPoint(600, 5 + 16 * h + 1));
    QCOMPARE(m_page->selectedRow(), 15);

    // Painting the table does not disturb the editors' placement.
    const QImage shot = m_page->grab().toImage();
    QCOMPARE(shot.size(), QSize(990, 697));
    QCOMPARE(m_page->phaseSwitch(2)->geometry(), QRect(w + 40, y3, w - 40, h - 5));
    // The selected row is tinted blue, the title cells are filled blue.
    const QColor selected = shot.pixelColor(3, 5 + 16 * h + 20);
    QVERIFY2(selected.blue() > selected.red(), qPrintable(selected.name()));
    QCOMPARE(shot.pixelColor(30, 5 + h / 2), QColor(66, 170, 249));
}

QTEST_MAIN(tst_SbusConfig)
#include "tst_sbusconfig.moc"
