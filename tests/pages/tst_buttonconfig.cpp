// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/buttoncodec.h"
#include "data/parameterfile.h"
#include "pages/buttonconfig.h"
#include "widgets/mcalculator.h"
#include "widgets/mspinbox.h"

#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <QtTest>
#include <cstring>

namespace {
// The position in this list is the button's number, so the valid entries are 0 to 4 and a larger
// number other than 255 has no name.
const QStringList names{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                        QStringLiteral("F4"), QStringLiteral("NONE")};
constexpr int None = 4; // the last entry

// Puts known values into the set, chosen so that each kind of case occurs: named buttons, 255 for
// no button, and 9, which the list does not name. Tests trace their expected values back to this
// function.
void fill(ParameterSet &d, int model)
{
    d.modelIndex = model;
    d.keyMapNames = names;
    // Each row is one combination key: increase button, decrease button, step.
    const int keys[5][3] = {{0, 1, 10}, {255, 255, 20}, {3, 9, 30}, {2, 255, 40}, {1, 0, 50}};
    std::memcpy(d.ckeyMap, keys, sizeof keys);
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 6; ++s) {
            // The first six values of a row are the buttons of the slots and the next six their
            // outputs. Slots 0 to 3 get a named button, slots 4 and 5 get 255.
            d.sckeyMap[k][s] = s < 4 ? s : 255;
            // The outputs are 0, 25, 50, 75, 100, 125 in the first row and the same with a minus
            // sign in the second.
            d.sckeyMap[k][6 + s] = (k ? -1 : 1) * 25 * s;
        }
    for (int i = 0; i < 24; ++i)
        d.keyGear[i] = i % 3;
}

// Takes a flat picture of what the page shows, without reading the set, so two states can be
// compared at once. The order is five triples of increase, decrease and step, then twelve pairs of
// slot and output, then 24 key properties: 15 + 24 + 24 = 63 values.
QVector<int> currentIndexes(const ButtonConfig &page)
{
    QVector<int> v;
    for (int k = 0; k < 5; ++k)
        v << page.increaseCombo(k)->currentIndex() << page.decreaseCombo(k)->currentIndex()
          << int(page.stepBox(k)->currentValue());
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 6; ++s)
            v << page.slotCombo(k, s)->currentIndex() << int(page.outputBox(k, s)->currentValue());
    for (int i = 0; i < 24; ++i)
        v << page.keyPropertyCombo(i)->currentIndex();
    return v;
}

// A click toggles a section, so open ones are skipped; clicking them would close them.
void openAll(ButtonConfig &page)
{
    for (int s = 0; s < page.sectionCount(); ++s)
        if (!page.isSectionOpen(s)) page.sectionHeader(s)->click();
}
} // namespace

class tst_ButtonConfig : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    void repliesFillTheWidgetsOnly();
    void repliesOfOtherLengthsDropped();
    void keyPropertyReply_data();
    void keyPropertyReply();
    void writeListFromWidgets();
    void unnamedButtonWrittenBackUnchanged();
    void fullWriteListFromSet();
    void fileSectionFromWidgets_data();
    void fileSectionFromWidgets();
    void showParameters();
    void sectionsAndLocks_data();
    void sectionsAndLocks();
};

void tst_ButtonConfig::construction()
{
    ParameterSet d;
    fill(d, 0);
    ButtonConfig page(d);

    const char *const objects[3] = {"ckeySetting", "sckeySetting", "keyProperty"};
    const QString texts[3] = {QStringLiteral("  组合键设置"), QStringLiteral("  超级组合键设置"),
                              QStringLiteral("  按键属性设置")};
    QCOMPARE(page.sectionCount(), 3);
    for (int s = 0; s < 3; ++s) {
        QCOMPARE(page.sectionHeader(s)->objectName(), QLatin1String(objects[s]));
        QCOMPARE(page.sectionHeader(s)->text(), texts[s]);
        QVERIFY(!page.isSectionOpen(s));
    }

    // Every button list holds the model's names; 255 shows the last entry,
    // a value past the list shows nothing.
    QList<QComboBox *> buttons;
    for (int k = 0; k < 5; ++k)
        buttons << page.increaseCombo(k) << page.decreaseCombo(k);
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 6; ++s)
            buttons << page.slotCombo(k, s);
    for (QComboBox *c : buttons) {
        QCOMPARE(c->count(), names.size());
        QCOMPARE(c->itemText(None), QStringLiteral("NONE"));
        // qobject_cast gives null for any other class, so this checks the kind of view behind the
        // list.
        QVERIFY(qobject_cast<QListView *>(c->view()));
    }
    for (int i = 0; i < 24; ++i) {
        QComboBox *c = page.keyPropertyCombo(i);
        QCOMPARE(c->count(), 3);
        QCOMPARE(c->itemText(0), QStringLiteral("单态"));
        QCOMPARE(c->itemText(2), QStringLiteral("三态"));
        QVERIFY(qobject_cast<QListView *>(c->view()));
    }
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(page.stepBox(k)->minValue(), 0.0);
        QCOMPARE(page.stepBox(k)->maxValue(), 100.0);
        QVERIFY(page.stepBox(k)->hasMouseTracking());
    }
    QCOMPARE(page.outputBox(1, 5)->minValue(), -150.0);
    QCOMPARE(page.outputBox(1, 5)->maxValue(), 150.0);
    QVERIFY(page.outputBox(1, 5)->hasMouseTracking());

    // The first triples trace back to fill: {0, 1, 10} is shown as it is, {255, 255, 20} as None,
    // None, 20, and {3, 9, 30} as 3, -1, 30, since 9 is past the five names.
    const QVector<int> expected{0,   1,  10, None, None, 20, 3,   -1, 30,  2,    None, 40,   1,
                                0,   50, 0,  0,    1,    25, 2,   50, 3,   75,   None, 100,  None,
                                125, 0,  0,  1,    -25,  2,  -50, 3,  -75, None, -100, None, -125,
                                0,   1,  2,  0,    1,    2,  0,   1,  2,   0,    1,    2,    0,
                                1,   2,  0,  1,    2,    0,  1,   2,  0,   1,    2};
    QCOMPARE(currentIndexes(page), expected);
}

void tst_ButtonConfig::repliesFillTheWidgetsOnly()
{
    ParameterSet d;
    fill(d, 0);
    ButtonConfig page(d);
    // The set's button section as text serves as a snapshot, compared again at the end to show
    // that replies change the widgets alone.
    const QString before = ParameterFile::buttonSection(d);

    // Fifteen bytes, three for each combination key: increase, decrease, step. The last group, 28
    // 02 fe, means button 40, button 2 and step 254.
    page.slot_information(CodeID::ComboKeys, QByteArray::fromHex("ff0005"
                                                                 "0102ff"
                                                                 "0303c8"
                                                                 "000000"
                                                                 "2802fe"));
    QCOMPARE(page.increaseCombo(0)->currentIndex(), None); // 0xFF: the last entry
    QCOMPARE(page.decreaseCombo(0)->currentIndex(), 0);
    QCOMPARE(page.stepBox(0)->currentValue(), 5.0);
    QCOMPARE(page.stepBox(1)->currentValue(), 100.0);    // 255 shown within the box's range
    QCOMPARE(page.stepBox(2)->currentValue(), 100.0);    // 200 too
    QCOMPARE(page.increaseCombo(4)->currentIndex(), -1); // 40: no such button
    QCOMPARE(page.stepBox(4)->currentValue(), 100.0);

    // Each super key takes 18 bytes: six buttons, six signs (1 for negative) and six magnitudes.
    // The second key starts at byte 18, its signs at 24 and its magnitudes at 30.
    QByteArray super(36, '\0');
    super[0] = char(0xFF);
    super[1] = 2;
    super[6 + 1] = 1; // SCKey1 slot 2 negative
    // With the sign set above, magnitude 150 reads as -150. It has to be read as an unsigned byte,
    // since 150 does not fit a signed one.
    super[12 + 1] = char(150);
    super[12 + 2] = 7; // slot 3 positive
    super[18 + 5] = 9; // SCKey2 slot 6: past the list
    super[24 + 5] = 1;
    super[30 + 5] = 1;
    page.slot_information(CodeID::SuperComboKeys, super);
    QCOMPARE(page.slotCombo(0, 0)->currentIndex(), None);
    QCOMPARE(page.slotCombo(0, 1)->currentIndex(), 2);
    QCOMPARE(page.outputBox(0, 1)->currentValue(), -150.0);
    QCOMPARE(page.outputBox(0, 2)->currentValue(), 7.0);
    QCOMPARE(page.slotCombo(1, 5)->currentIndex(), -1);
    QCOMPARE(page.outputBox(1, 5)->currentValue(), -1.0);

    // Other codes are not this page's.
    const QVector<int> shown = currentIndexes(page);
    page.slot_information(CodeID::TuningData, QByteArray(85, '\0'));
    // This reply is 15 bytes long, just like one for the combination keys, so the code must decide
    // and not the length.
    page.slot_information(CodeID::HidMapping, QByteArray(15, '\0'));
    QCOMPARE(currentIndexes(page), shown);
    // Nothing reached the set.
    QCOMPARE(ParameterFile::buttonSection(d), before);
}

void tst_ButtonConfig::repliesOfOtherLengthsDropped()
{
    ParameterSet d;
    fill(d, 3);
    ButtonConfig page(d);
    const QVector<int> shown = currentIndexes(page);
    // The lengths around the valid 15 are tried, and the empty reply. The bytes are 1, so a reply
    // taken by mistake would show in the widgets.
    for (int n : {0, 14, 16})
        page.slot_information(CodeID::ComboKeys, QByteArray(n, '\1'));
    // The same around the valid length of 36.
    for (int n : {0, 35, 37})
        page.slot_information(CodeID::SuperComboKeys, QByteArray(n, '\1'));
    QCOMPARE(currentIndexes(page), shown);
}

void tst_ButtonConfig::keyPropertyReply_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QVector<int>>("combos"); // combo indexes after the reply
    // The properties as fill leaves them, and so what the page shows when a reply is dropped.
    QVector<int> start;
    for (int i = 0; i < 24; ++i)
        start << i % 3;
    // Twelve bytes reach combos 0 to 11; the other twelve keep their values.
    QVector<int> twelve(24, 2);
    for (int i = 12; i < 24; ++i)
        twelve[i] = start[i];
    QTest::newRow("Alder, 12 bytes") << 0 << QByteArray(12, '\2') << twelve;
    // A short reply is accepted on this model and fills from the first combo on: 0, 1, 2 become 1,
    // 1, 1 and the rest stays.
    QVector<int> three = start;
    three[0] = 1;
    three[1] = 1;
    three[2] = 1;
    QTest::newRow("Alder, 3 bytes") << 0 << QByteArray(3, '\1') << three;
    QTest::newRow("Alder, empty: dropped") << 0 << QByteArray() << start;
    // Property 7 is outside the list of three, so the combo shows no entry.
    QVector<int> invalid = start;
    invalid[0] = -1;
    QTest::newRow("Alder, a property the list lacks") << 0 << QByteArray(1, '\7') << invalid;
    // Maple: S1 first; a reply of another length changes nothing.
    QVector<int> maple(24, 0);
    maple[15] = 2; // S1
    maple[23] = 1; // OK
    maple[0] = 2;  // F1
    // Bytes 0 to 8 go to combos 15 to 23 and the remaining fifteen to combos 0 to 14. The hex text
    // sets byte 0 to 2 (combo 15), byte 8 to 1 (combo 23) and byte 9 to 2 (combo 0).
    QTest::newRow("Maple, 24 bytes")
        << 3 << QByteArray::fromHex("02000000000000000102").append(QByteArray(14, '\0')) << maple;
    QTest::newRow("Maple, 10 bytes: dropped")
        << 3 << QByteArray::fromHex("02000000000000000102") << start;
    QTest::newRow("Maple, empty: dropped") << 3 << QByteArray() << start;
}

void tst_ButtonConfig::keyPropertyReply()
{
    QFETCH(int, model);
    QFETCH(QByteArray, payload);
    QFETCH(QVector<int>, combos);
    ParameterSet d;
    fill(d, model);
    ButtonConfig page(d);
    page.slot_information(CodeID::KeyProperties, payload);
    for (int i = 0; i < 24; ++i)
        QCOMPARE(page.keyPropertyCombo(i)->currentIndex(), combos[i]);
    // Still the value from fill, although some rows change the first combo: the reply stays in the
    // widgets.
    QCOMPARE(d.keyGear[0], 0);
}

void tst_ButtonConfig::writeListFromWidgets()
{
    ParameterSet d;
    fill(d, 3);
    ButtonConfig page(d);
    page.increaseCombo(0)->setCurrentIndex(None);
    page.decreaseCombo(0)->setCurrentIndex(3);
    page.stepBox(0)->setCurrentValue(12);
    page.slotCombo(0, 0)->setCurrentIndex(None);
    page.outputBox(0, 0)->setCurrentValue(-150);
    page.outputBox(1, 0)->setCurrentValue(5);
    page.keyPropertyCombo(15)->setCurrentIndex(2); // S1
    page.keyPropertyCombo(0)->setCurrentIndex(1);  // F1

    const QList<QByteArray> list = page.writeList();
    QCOMPARE(list.size(), 3);
    // The first triple holds the edits: NONE goes out as ff, then 3 and 12 (0c). The third is 03
    // 09 1e: button 9 has no entry in the list, yet it is sent as the set holds it.
    QCOMPARE(list[0].toHex(' '), QByteArray("ff 03 0c ff ff 14 03 09 1e 02 ff 28 01 00 32"));
    QCOMPARE(list[1].size(), 36);
    QCOMPARE(quint8(list[1][0]), quint8(0xFF));
    // -150 is split into sign 1 at byte 6 and magnitude 150 at byte 12. The +5 of the second key
    // gives sign 0 at byte 24 and 5 at byte 30.
    QCOMPARE(int(list[1][6]), 1);
    QCOMPARE(int(quint8(list[1][12])), 150);
    QCOMPARE(int(list[1][24]), 0);
    QCOMPARE(int(quint8(list[1][30])), 5);
    // This works only after writeList has stored the widgets' values in the set; before that the
    // encoder would see the values from fill.
    QCOMPARE(list[1], ButtonCodec::encodeSuperComboKeys(d.sckeyMap));
    QCOMPARE(list[2].size(), 24);
    QCOMPARE(int(list[2][0]), 2); // S1 leads on the Maple
    QCOMPARE(int(list[2][9]), 1); // then F1
    // The widgets' values are stored first.
    QCOMPARE(d.ckeyMap[0][0], 255);
    QCOMPARE(d.ckeyMap[0][2], 12);
    QCOMPARE(d.sckeyMap[0][6], -150);
    QCOMPARE(d.keyGear[15], 2);
    // fullWriteList encodes the set, so the two lists agree here only because writeList has just
    // brought the set up to date.
    QCOMPARE(page.fullWriteList(), list);
}

void tst_ButtonConfig::unnamedButtonWrittenBackUnchanged()
{
    // A button the list does not name shows no entry; writing the page sends
    // it back as it came instead of turning it into "no button".
    ParameterSet d;
    fill(d, 0);
    ButtonConfig page(d);
    QCOMPARE(page.decreaseCombo(2)->currentIndex(), -1); // 9 from the set
    // The first increase button is 0x28, which is 40; the list has five names.
    QByteArray keys = QByteArray::fromHex("280000"
                                          "000000"
                                          "000000"
                                          "000000"
                                          "000000");
    page.slot_information(CodeID::ComboKeys, keys);
    QCOMPARE(page.increaseCombo(0)->currentIndex(), -1);
    // The combo index is -1 and cannot give the 40 back, so the page has to keep the received
    // number apart from the widget. The file section below relies on the same number.
    QCOMPARE(page.writeList().at(0), keys);
    QVERIFY(page.fileSection().startsWith(QStringLiteral("<ckeyMap>40,0,0;")));

    // Once the user picks a button, that one goes out.
    page.increaseCombo(0)->setCurrentIndex(1);
    // A choice made in the combo replaces the number kept from the reply.
    QCOMPARE(quint8(page.writeList().at(0)[0]), quint8(1));
}

void tst_ButtonConfig::fullWriteListFromSet()
{
    ParameterSet d;
    fill(d, 0);
    ButtonConfig page(d);
    // These two edits stay in the widgets, as writeList is not called. The full list must
    // therefore still carry the set's step of 10 and first property of 0.
    page.stepBox(0)->setCurrentValue(99);
    page.keyPropertyCombo(0)->setCurrentIndex(2);
    const QList<QByteArray> list = page.fullWriteList();
    QCOMPARE(list, ButtonCodec::encodeAll(d));
    QCOMPARE(int(list[0][2]), 10);
    // This model sends 12 key properties, although the set holds 24.
    QCOMPARE(list[2].size(), 12);
    QCOMPARE(int(list[2][0]), 0);
}

void tst_ButtonConfig::fileSectionFromWidgets_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("Alder") << 0;
    QTest::newRow("Maple") << 3;
}

void tst_ButtonConfig::fileSectionFromWidgets()
{
    QFETCH(int, model);
    ParameterSet d;
    fill(d, model);
    ButtonConfig page(d);
    page.increaseCombo(1)->setCurrentIndex(2);
    page.outputBox(1, 2)->setCurrentValue(-33);
    page.keyPropertyCombo(23)->setCurrentIndex(2);
    const QString section = page.fileSection();

    // The same text the file writer builds, from what the page shows.
    ParameterSet shown;
    // The section is a fragment, so it is wrapped in a body element for the reader. Reading it
    // into a fresh set shows what the text holds, independently of the page and of d.
    QCOMPARE(ParameterFile::read(("<body>" + section + "</body>").toUtf8(), shown),
             ParameterFile::ReadStatus::Ok);
    QCOMPARE(ParameterFile::buttonSection(shown), section);
    QCOMPARE(shown.ckeyMap[1][0], 2);
    // The file stores 255 for NONE and not its list index, 4.
    QCOMPARE(shown.ckeyMap[1][1], 255); // NONE
    // Outputs follow the six buttons, so slot 2 of the second key is at 6 + 2 = 8.
    QCOMPARE(shown.sckeyMap[1][8], -33);
    QCOMPARE(shown.keyGear[23], 2); // all 24, whatever the model
    QCOMPARE(shown.keyGear[22], 22 % 3);
    QVERIFY(section.contains(
        QStringLiteral("<keyGear>0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2;</keyGear>\r\n")));
    // The set is not touched by saving.
    QCOMPARE(d.ckeyMap[1][0], 255);
}

void tst_ButtonConfig::showParameters()
{
    ParameterSet d;
    fill(d, 0);
    ButtonConfig page(d);
    const QVector<int> initial = currentIndexes(page);
    page.slot_information(CodeID::ComboKeys, QByteArray(15, '\1'));
    page.slot_information(CodeID::KeyProperties, QByteArray(12, '\2'));
    // Makes sure the replies did change the page; otherwise the comparison after showParameters
    // would prove nothing.
    QVERIFY(currentIndexes(page) != initial);
    page.showParameters();
    QCOMPARE(currentIndexes(page), initial);

    // The set is changed after the page was built, and showParameters picks that up: the page
    // works on the caller's set, not on a copy, so the set must outlive it.
    d.ckeyMap[0][0] = 255;
    d.sckeyMap[1][11] = -150;
    d.keyGear[5] = 2;
    page.showParameters();
    QCOMPARE(page.increaseCombo(0)->currentIndex(), None);
    QCOMPARE(page.outputBox(1, 5)->currentValue(), -150.0);
    QCOMPARE(page.keyPropertyCombo(5)->currentIndex(), 2);
}

void tst_ButtonConfig::sectionsAndLocks_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("locked"); // first locked combo, or -1
    // Twelve combos are in use and those from index 8 on are locked, so 0 to 7 can be edited.
    QTest::newRow("Alder") << 0 << 12 << 8;
    QTest::newRow("Birch") << 1 << 12 << 10;
    QTest::newRow("Cedar") << 2 << 12 << 8;
    QTest::newRow("Maple") << 3 << 24 << -1;
    QTest::newRow("Hazel") << 4 << 12 << -1;
    QTest::newRow("Rowan") << 5 << 12 << -1;
    QTest::newRow("Larch") << 6 << 12 << 10;
}

void tst_ButtonConfig::sectionsAndLocks()
{
    QFETCH(int, model);
    QFETCH(int, used);
    QFETCH(int, locked);
    ParameterSet d;
    fill(d, model);
    ButtonConfig page(d);
    // The size is fixed because the positions below are exact: a header 10 in from both sides is
    // 1280 - 20 = 1260 wide.
    page.resize(1280, 700);
    page.show();
    // isVisible is true only for widgets in a shown window, so the page has to be on screen before
    // the checks below.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(page.usedKeyProperties(), used);
    QCOMPARE(page.firstLockedKeyProperty(), locked);

    // Collapsed: three headers, nothing else shown.
    QTRY_VERIFY(page.contentHeight() > 0);
    const int collapsed = page.contentHeight();
    QVERIFY(!page.increaseCombo(0)->isVisible());
    QVERIFY(!page.outputBox(0, 0)->isVisible());
    QVERIFY(!page.keyPropertyCombo(0)->isVisible());
    QCOMPARE(page.sectionHeader(0)->geometry(), QRect(10, 10, 1260, 30));

    openAll(page);
    QTRY_VERIFY(page.keyPropertyCombo(0)->isVisible());
    // Opening all three sections must add more than 680 pixels to the height of the headers alone.
    QVERIFY(page.contentHeight() > collapsed + 240 + 200 + 240);
    for (QWidget *w :
         {static_cast<QWidget *>(page.increaseCombo(4)), static_cast<QWidget *>(page.stepBox(4)),
          static_cast<QWidget *>(page.slotCombo(1, 5)),
          static_cast<QWidget *>(page.outputBox(1, 5))})
        QVERIFY(w->isVisible());
    // Cells of 140 x 40 inset by 20 and 5; the combination key table starts at x 30.
    QCOMPARE(page.increaseCombo(0)->size(), QSize(100, 30));
    // The first column holds the row's label, so the increase combo is one cell in: 30 + 140 + 20
    // = 190. The step box is three cells in, at 470.
    QCOMPARE(page.increaseCombo(0)->x(), 30 + 140 + 20);
    QCOMPARE(page.stepBox(0)->x(), 30 + 3 * 140 + 20);
    QCOMPARE(page.outputBox(0, 5)->x(), 30 + 6 * 140 + 20);
    QCOMPARE(page.keyPropertyCombo(0)->size(), QSize(140, 30));
    QCOMPARE(page.keyPropertyCombo(0)->x(), 30 + 140 + 20);
    // Key properties run downwards in groups of six, each group 320 wide. Combo 6 therefore starts
    // the second group, level with combo 0, while combo 5 is five rows of 40 below it.
    QCOMPARE(page.keyPropertyCombo(6)->x(), 30 + 320 + 140 + 20);
    QCOMPARE(page.keyPropertyCombo(6)->y(), page.keyPropertyCombo(0)->y());
    QCOMPARE(page.keyPropertyCombo(5)->y(), page.keyPropertyCombo(0)->y() + 5 * 40);

    for (int i = 0; i < 24; ++i) {
        QCOMPARE(page.keyPropertyCombo(i)->isVisible(), i < used);
        // A locked index of -1 means nothing is locked; otherwise every combo from that index on
        // is disabled, the hidden ones included.
        QCOMPARE(page.keyPropertyCombo(i)->isEnabled(), locked < 0 || i < locked);
    }
    if (used == 24) {
        // Combo 12 starts the third group: 30 + 640 + 140 + 20 = 830.
        QCOMPARE(page.keyPropertyCombo(12)->x(), 30 + 2 * 320 + 140 + 20); // F13
        QCOMPARE(page.keyPropertyCombo(15)->x(), 30 + 140 + 20);           // S1, own table
        QVERIFY(page.keyPropertyCombo(15)->y() > page.keyPropertyCombo(5)->y());
        // Combos 15 to 23 stand in a single column, so the last is eight rows of 40 below the
        // first.
        QCOMPARE(page.keyPropertyCombo(23)->y(), page.keyPropertyCombo(15)->y() + 8 * 40);
    }

    // Closing a section hides its widgets again.
    page.sectionHeader(0)->click();
    // The section may be hidden a little after the click, so the check is repeated until it holds.
    // The second section stays open, as each one is toggled on its own.
    QTRY_VERIFY(!page.increaseCombo(0)->isVisible());
    QVERIFY(page.slotCombo(0, 0)->isVisible());
}

// Widgets need a QApplication, which this macro creates; the guiless one sets up only a
// QCoreApplication.
QTEST_MAIN(tst_ButtonConfig)
#include "tst_buttonconfig.moc"
