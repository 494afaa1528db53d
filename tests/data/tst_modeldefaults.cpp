// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/appfolder.h"
#include "data/modeldefaults.h"
#include "data/parameterset.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The macro must expand to a quoted string literal, since it is joined to the folder name at
// compile time.
const QString fixtures = QStringLiteral(SELVANE_FIXTURE_DIR "/modeldefaults/");

// Runs the reader on text in memory. QBuffer works on the byte array it is given without owning
// it, so the bytes have to live until read returns.
ModelDefaults::Result readText(ParameterSet &data, const QString &xml)
{
    QByteArray bytes = xml.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ModelDefaults::read(data, &buffer);
}

// Builds one annotation section with a single item per element, named by position: {"KeyMap",
// "HidMap"} gives the items "0,N0;" and "0,N1;". An element name may occur twice, and an empty
// list gives an empty section.
QString annotation(const QStringList &elements)
{
    QString s = QStringLiteral("<m><annotation>");
    for (int i = 0; i < elements.size(); ++i)
        s += QStringLiteral("<%1>0,N%2;</%1>").arg(elements.at(i)).arg(i);
    return s + QStringLiteral("</annotation></m>");
}
} // namespace

// The reading tests preset fields with marker values, so that they can tell a field that was set
// from one that was left alone. The application folder is state shared by the process: a test that
// sets it puts it back straight after the calls that need it.
class tst_ModelDefaults : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void longMalformedListWarnsOnce();
    void longListsCapped_data();
    void longListsCapped();
    void capHoldsOverManySections_data();
    void capHoldsOverManySections();
    void fullFile();
    void annotationPositionDecides();
    void annotationCount_data();
    void annotationCount();
    void sbusSectionRules();
    void partialValueLists();
    void scalarsNotNumbers();
    void subsetKeepsTheRest();
    void malformedKeepsWhatWasRead();
    void missingFile();
    void fileNames();
    void shippedFiles_data();
    void shippedFiles();
};

// An item is a key, a comma and a name, ended by a semicolon. The "clean" column says whether
// parsing must pass without a warning.
void tst_ModelDefaults::names_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("clean");

    QTest::newRow("three items") << "0,CH1;1,CH2;2,NONE;" << QStringList{"CH1", "CH2", "NONE"}
                                 << true;
    QTest::newRow("key is ignored") << "7,A;7,B;" << QStringList{"A", "B"} << true;
    QTest::newRow("line breaks between items") << "\n  0,T1;\n  1,T2;\n"
                                               << QStringList{"T1", "T2"} << true;
    // The first comma ends the key; later ones belong to the name.
    QTest::newRow("comma inside the name") << "0,a,b;" << QStringList{"a,b"} << true;
    QTest::newRow("empty") << "" << QStringList{} << true;
    // The last item has no closing semicolon, so it is dropped with a warning, whereas the
    // trailing line break two rows up passes without one.
    QTest::newRow("text after the last item") << "0,A;1,B" << QStringList{"A"} << false;
    // An item without a key must not reach into the next item for its comma.
    QTest::newRow("item without key") << "NONE;1,SA;" << QStringList{"NONE", "SA"} << false;
}

void tst_ModelDefaults::names()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(bool, clean);
    QStringList warnings;
    QCOMPARE(ModelDefaults::parseNames(text, &warnings), names);
    // Just the presence of a warning is compared here; longMalformedListWarnsOnce looks at the
    // number and the text.
    QCOMPARE(warnings.isEmpty(), clean);
}

void tst_ModelDefaults::longMalformedListWarnsOnce()
{
    // Every item lacks its key, one name has blanks and junk follows: one
    // short warning for the list, however long it is.
    const int items = 200000;
    // The 200000 semicolons are items without a key, and the item with blanks comes after them as
    // number 200001. The trailing letters have no semicolon and so form no item.
    const QString list = QString(QLatin1Char(';')).repeated(items) + QStringLiteral("1, X ;") +
                         QString(5000, QLatin1Char('j'));
    ParameterSet d;
    // The other four elements are there because a section without exactly five adds a warning of
    // its own, which would upset the count of one below.
    const QString xml = QStringLiteral("<m><annotation><channelMap>%1</channelMap>"
                                       "<HoldSwitch>0,A;</HoldSwitch><KeyMap>0,B;</KeyMap>"
                                       "<HidMap>0,C;</HidMap><SbusControl>0,D;</SbusControl>"
                                       "</annotation></m>")
                            .arg(list);
    const auto r = readText(d, xml);
    // Items without a key still take up places, so they alone fill the list to the cap.
    QCOMPARE(d.channelMapNames.size(), ModelDefaults::MaxNames);
    QCOMPARE(d.holdSwitchNames, QStringList{QStringLiteral("A")});
    QCOMPARE(r.warnings.size(), 1);
    // The 5000 trailing letters would break this limit if the warning quoted them in full.
    QVERIFY2(r.warnings.first().size() < 400, qPrintable(r.warnings.first().left(400)));
    QVERIFY(r.warnings.first().contains(QString::number(items)));
}

void tst_ModelDefaults::longListsCapped_data()
{
    QTest::addColumn<int>("longLists"); // how many of the five lists are long
    QTest::addColumn<int>("items");
    QTest::newRow("one list of 200000 \";\"") << 1 << 200000;
    QTest::newRow("all five lists") << 5 << 200000;
    // This row and the next sit on both sides of the limit: MaxNames + 1 items must be cut,
    // MaxNames items must all stay.
    QTest::newRow("one past the cap") << 1 << ModelDefaults::MaxNames + 1;
    QTest::newRow("at the cap") << 5 << ModelDefaults::MaxNames;
}

void tst_ModelDefaults::longListsCapped()
{
    // A file of the application folder, as the hub reads it.
    QFETCH(int, longLists);
    QFETCH(int, items);
    const char *const elements[5] = {"channelMap", "HoldSwitch", "KeyMap", "HidMap", "SbusControl"};
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<config><annotation>");
    for (int i = 0; i < 5; ++i) {
        // One proper item and items - 1 bare semicolons make exactly "items" entries: for 200000
        // that is 1 + 199999. The bare ones have no key, so a long list warns even when it is not
        // cut.
        const QString list = i < longLists
                                 ? QStringLiteral("0,N;") + QString(items - 1, QLatin1Char(';'))
                                 : QStringLiteral("0,NONE;");
        xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(elements[i]), list);
    }
    xml += QStringLiteral("</annotation><baud>9600</baud></config>\n");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("config")));
    // The name and the "config" folder must match what ModelDefaults::filePath gives for model 0,
    // which is loaded below.
    QFile file(dir.filePath(QStringLiteral("config/AlderConfig.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    // Closing flushes the text, so that load, which opens the file by its path, sees it complete.
    file.close();
    AppFolder::setPath(dir.path());
    ParameterSet d;
    const auto r = ModelDefaults::load(d, 0);
    // Reset before the checks: a failing QCOMPARE returns from the function at once and would
    // leave the folder set for the tests that follow.
    AppFolder::setPath(QString());

    QCOMPARE(r.status, ModelDefaults::Result::Loaded);
    const bool capped = items > ModelDefaults::MaxNames;
    // In the same order as the element names above, because one index is used for both arrays.
    const QStringList *lists[5] = {&d.channelMapNames, &d.holdSwitchNames, &d.keyMapNames,
                                   &d.hidMapNames, &d.sbusControlNames};
    for (int i = 0; i < 5; ++i) {
        if (i < longLists) {
            QCOMPARE(lists[i]->size(), qMin(items, ModelDefaults::MaxNames));
            QCOMPARE(lists[i]->constFirst(), QStringLiteral("N"));
        } else {
            QCOMPARE(*lists[i], QStringList{QStringLiteral("NONE")});
        }
    }
    // Reading went on after the lists.
    QCOMPARE(d.baud, 9600);
    // One warning per capped list, saying how long it was; the items without
    // a key are part of the same warning.
    QCOMPARE(r.warnings.size(), longLists);
    for (const QString &w : r.warnings) {
        // At exactly MaxNames items there is still one warning per list, for the items without a
        // key, but it must not speak of cutting.
        QCOMPARE(w.contains(QStringLiteral("only the first %1 kept").arg(ModelDefaults::MaxNames)),
                 capped);
        QVERIFY2(w.size() < 400, qPrintable(w.left(400)));
    }
}

void tst_ModelDefaults::capHoldsOverManySections_data()
{
    QTest::addColumn<int>("sections");
    QTest::addColumn<int>("namesEach");
    QTest::newRow("800 sections of 10 names") << 800 << 10;
    // The totals per list are 400 here and 200 in the next row. The rows do what their names say
    // while MaxNames lies between 200 and 400, so a change of the cap has to be checked against
    // them.
    QTest::newRow("two sections across the cap") << 2 << 200;
    QTest::newRow("two sections below it") << 2 << 100;
}

void tst_ModelDefaults::capHoldsOverManySections()
{
    // Each section's lists are appended: the cap is for the whole list.
    QFETCH(int, sections);
    QFETCH(int, namesEach);
    const char *const elements[5] = {"channelMap", "HoldSwitch", "KeyMap", "HidMap", "SbusControl"};
    QString xml = QStringLiteral("<config>");
    for (int s = 0; s < sections; ++s) {
        xml += QStringLiteral("<annotation>");
        for (int i = 0; i < 5; ++i) {
            QString list;
            // A name tells where it came from: L is the list, S the section, N the place in the
            // section. Keys are present throughout, so no other warning can arise from the items.
            for (int n = 0; n < namesEach; ++n)
                list += QStringLiteral("%1,L%2S%3N%4;").arg(n).arg(i).arg(s).arg(n);
            xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(elements[i]), list);
        }
        xml += QStringLiteral("</annotation>");
    }
    xml += QStringLiteral("<baud>9600</baud></config>");
    ParameterSet d;
    const auto r = readText(d, xml);

    const int total = sections * namesEach;
    const int kept = qMin(total, ModelDefaults::MaxNames);
    const QStringList *lists[5] = {&d.channelMapNames, &d.holdSwitchNames, &d.keyMapNames,
                                   &d.hidMapNames, &d.sbusControlNames};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(lists[i]->size(), kept);
        // In file order: the first section's names, then the next one's.
        QCOMPARE(lists[i]->constFirst(), QStringLiteral("L%1S0N0").arg(i));
        // Works back from the last index kept to its section and place. With two sections of 100
        // and nothing cut, kept is 200, so index 199 gives section 199 / 100 = 1 and place 199 %
        // 100 = 99, the name "L0S1N99" for the first list.
        QCOMPARE(lists[i]->constLast(), QStringLiteral("L%1S%2N%3")
                                            .arg(i)
                                            .arg((kept - 1) / namesEach)
                                            .arg((kept - 1) % namesEach));
    }
    QCOMPARE(d.baud, 9600);
    // The cap is told once for each list that ran over it, and only then.
    const QStringList capped =
        r.warnings.filter(QStringLiteral("only the first %1 kept").arg(ModelDefaults::MaxNames));
    // Five even with 800 sections: a list that is already full must not warn again for each
    // further section.
    QCOMPARE(capped.size(), total > ModelDefaults::MaxNames ? 5 : 0);
    QCOMPARE(r.warnings.size(), capped.size());
}

void tst_ModelDefaults::fullFile()
{
    ParameterSet d;
    // A marker just past the twelve gears the file sets; it is checked again at the end.
    d.keyGear[12] = 77;
    // Names already in the set must be replaced by those of the file, not added to.
    d.sbusControlNames = QStringList{"stale"};
    const auto r = ModelDefaults::loadFile(d, fixtures + "full.xml");
    QCOMPARE(r.status, ModelDefaults::Result::Loaded);
    QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join('\n')));

    QCOMPARE(d.minVolt, 6.6);
    QCOMPARE(d.maxVolt, 8.4);
    QCOMPARE(d.baud, 115200);
    QCOMPARE(d.channelMapNames, (QStringList{"T1", "T2", "S1", "NONE"}));
    QCOMPARE(d.holdSwitchNames, (QStringList{"NONE", "SA", "SB"}));
    QCOMPARE(d.keyMapNames, (QStringList{"F1", "F2", "NONE"}));
    QCOMPARE(d.hidMapNames, (QStringList{"T1", "T2"}));
    QCOMPARE(d.sbusControlNames, (QStringList{"NONE", "SA"}));

    // SBUS1 arrays by position, negative values as written; SBUS2 untouched.
    QCOMPARE(d.phase[0][0], 1);
    QCOMPARE(d.phase[0][1], 0);
    QCOMPARE(d.fineTuning[0][0], -5);
    QCOMPARE(d.fineTuning[0][15], -100);
    QCOMPARE(d.leftTrip[0][15], 90);
    QCOMPARE(d.rightTrip[0][15], 80);
    QCOMPARE(d.safeProtectionState[0][15], 1);
    QCOMPARE(d.safeProtectionValue[0][1], -50);
    QCOMPARE(d.channelMap[0][2], 2);
    // 254 is kept as it stands, although the list read above has four names and no such index.
    QCOMPARE(d.channelMap[0][3], 254);
    QCOMPARE(d.noneValue[0][0], -100);
    QCOMPARE(d.noneValue[0][15], 100);
    QCOMPARE(d.leftTrip[1][0], 0);

    QCOMPARE(d.sbusHoldSwitch[0], 3);
    QCOMPARE(d.sbusHoldSwitch[1], 3);
    QCOMPARE(d.throttleIndex, 2);
    // The values of the five key groups as they must arrive, 255 included: nothing is adjusted on
    // reading.
    const int ckey[5][3] = {{0, 1, 5}, {1, 2, 10}, {2, 0, 1}, {255, 255, 1}, {255, 255, 20}};
    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 3; ++i)
            QCOMPARE(d.ckeyMap[g][i], ckey[g][i]);
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(d.sckeyMap[0][i], i);
        // The second row runs backwards, 11 down to 0, so mixing up the two rows would show.
        QCOMPARE(d.sckeyMap[1][i], 11 - i);
        QCOMPARE(d.keyGear[i], i % 3 + 1);
    }
    QCOMPARE(d.keyGear[12], 77); // only the first twelve come from the file
    for (int i = 0; i < 8; ++i)
        QCOMPARE(d.hidMap[i], i);
}

// The lists are told apart by their place in the annotation: the first fills channelMapNames and
// the second holdSwitchNames, which is why switch names are expected as channel names here.
void tst_ModelDefaults::annotationPositionDecides()
{
    ParameterSet d;
    const auto r = ModelDefaults::loadFile(d, fixtures + "swapped.xml");
    QVERIFY(r.warnings.isEmpty());
    QCOMPARE(d.channelMapNames, (QStringList{"NONE", "SA", "SB"}));
    QCOMPARE(d.holdSwitchNames, (QStringList{"CH1", "CH2", "NONE"}));
}

// Counts other than five. The six have SbusControl twice, and "none" is a section that is present
// but empty.
void tst_ModelDefaults::annotationCount_data()
{
    QTest::addColumn<QStringList>("elements");
    QTest::newRow("four") << QStringList{"channelMap", "HoldSwitch", "KeyMap", "HidMap"};
    QTest::newRow("six") << QStringList{"channelMap", "HoldSwitch",  "KeyMap",
                                        "HidMap",     "SbusControl", "SbusControl"};
    QTest::newRow("none") << QStringList{};
}

// Since position gives the lists their meaning, a wrong count makes the section unusable: one
// warning, and the five lists end up empty, even where the elements held good items.
void tst_ModelDefaults::annotationCount()
{
    QFETCH(QStringList, elements);
    ParameterSet d;
    // An old name shows that the list is really emptied and not just left unfilled.
    d.channelMapNames = QStringList{"old"};
    const auto r = readText(d, annotation(elements));
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY(d.channelMapNames.isEmpty());
    QVERIFY(d.holdSwitchNames.isEmpty());
    QVERIFY(d.keyMapNames.isEmpty());
    QVERIFY(d.hidMapNames.isEmpty());
    QVERIFY(d.sbusControlNames.isEmpty());
}

void tst_ModelDefaults::sbusSectionRules()
{
    ParameterSet d;
    // The two markers have opposite fates: 42 must be overwritten by the section, 9 must survive
    // it.
    d.noneValue[1][0] = 42;
    d.phase[1][0] = 9;
    const QString sixteen = QStringLiteral("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1;");
    // SBUS1 lacks noneValue: the whole section is ignored. SBUS2 is complete,
    // but its phase text has no ";" and stays as it was.
    QString xml = QStringLiteral("<m><sbus1Default>");
    // Seven of the eight elements a section needs, so its values of 1 must not show up in output
    // 0.
    for (const char *e : {"phase", "fineTuning", "leftTrip", "rightTrip", "safeProtectionState",
                          "safeProtectionValue", "channelMap"})
        xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(e), sixteen);
    xml += QStringLiteral("</sbus1Default><sbus2Default><phase>1,1</phase>");
    // The seven elements besides phase, which is already written above; together they make the
    // section complete.
    for (const char *e : {"fineTuning", "leftTrip", "rightTrip", "safeProtectionState",
                          "safeProtectionValue", "channelMap", "noneValue"})
        xml += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(e), sixteen);
    xml += QStringLiteral("</sbus2Default></m>");

    const auto r = readText(d, xml);
    // One warning for the incomplete section and one for the phase text. A bad list inside a
    // complete section costs that list alone, so the other seven are still taken over.
    QCOMPARE(r.warnings.size(), 2);
    for (int c = 0; c < 16; ++c) {
        QCOMPARE(d.phase[0][c], 0);
        QCOMPARE(d.channelMap[0][c], 0);
        QCOMPARE(d.noneValue[1][c], 1);
    }
    QCOMPARE(d.phase[1][0], 9);
}

void tst_ModelDefaults::partialValueLists()
{
    // Twelve key gears leave gears 12 to 23 alone; a short hidMap fills what
    // it has and keeps the rest instead of zeroing it.
    ParameterSet d;
    // A different marker per gear, so that a shifted write would show as well as a missing stop.
    for (int i = 0; i < 24; ++i)
        d.keyGear[i] = 50 + i;
    for (int i = 0; i < 8; ++i)
        d.hidMap[i] = 9;
    const auto r = readText(d, QStringLiteral("<m><keyGear>0,1,2,0,1,2,0,1,2,0,1,2;</keyGear>"
                                              "<hidMap>3,4,5;</hidMap></m>"));
    for (int i = 0; i < 12; ++i)
        QCOMPARE(d.keyGear[i], i % 3);
    for (int i = 12; i < 24; ++i)
        QCOMPARE(d.keyGear[i], 50 + i);
    // "5;" is the third value ended by ";" where a "," was due: read as the
    // whole rest, which is not a number.
    QCOMPARE(d.hidMap[0], 3);
    QCOMPARE(d.hidMap[1], 4);
    // A value that is there but cannot be read becomes 0, while the places after it, for which the
    // text has nothing, keep their 9.
    QCOMPARE(d.hidMap[2], 0);
    QCOMPARE(d.hidMap[3], 9);
    // fullFile reads twelve key gears without a warning, so both of these belong to hidMap.
    QCOMPARE(r.warnings.size(), 2);
}

// A scalar that is present but not a number sets its field to 0 with a warning, and the old value
// is lost: baud goes from 9600 to 0. Blanks around a number do no harm, as minVolt shows.
void tst_ModelDefaults::scalarsNotNumbers()
{
    ParameterSet d;
    d.baud = 9600;
    d.minVolt = 3.0;
    const auto r = readText(d, QStringLiteral("<m><baud>fast</baud><minVolt> 3.5 </minVolt>"
                                              "<throttleHoldSwitch>x</throttleHoldSwitch></m>"));
    QCOMPARE(d.baud, 0);
    QCOMPARE(d.minVolt, 3.5);
    QCOMPARE(d.throttleIndex, 0);
    QCOMPARE(r.warnings.size(), 2);
}

// Elements are found whatever the root is called and however deep they lie. A field without an
// element keeps its value and causes no warning, so a file may hold just a few settings.
void tst_ModelDefaults::subsetKeepsTheRest()
{
    ParameterSet d;
    d.maxVolt = 8.4;
    d.hidMap[7] = 5;
    d.sbusHoldSwitch[1] = 4;
    const auto r =
        readText(d, QStringLiteral("<anything><deep><baud>230400</baud></deep></anything>"));
    QVERIFY(r.warnings.isEmpty());
    QCOMPARE(d.baud, 230400);
    QCOMPARE(d.maxVolt, 8.4);
    QCOMPARE(d.hidMap[7], 5);
    QCOMPARE(d.sbusHoldSwitch[1], 4);
}

// Reading is not undone on an XML error: the baud rate read from the file stays, and the error
// becomes a warning while the status is still Loaded. A caller has to look at the warnings to
// learn of it.
void tst_ModelDefaults::malformedKeepsWhatWasRead()
{
    ParameterSet d;
    d.maxVolt = 1.0;
    const auto r = ModelDefaults::loadFile(d, fixtures + "broken.xml");
    QCOMPARE(r.status, ModelDefaults::Result::Loaded);
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY(r.warnings.first().contains("XML error"));
    QCOMPARE(d.baud, 57600);
    QCOMPARE(d.maxVolt, 1.0);
}

void tst_ModelDefaults::missingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The directory is empty, without even a "config" folder, so opening the file fails.
    AppFolder::setPath(dir.path());
    ParameterSet d;
    d.baud = 19200;
    d.channelMapNames = QStringList{"kept"};
    const auto r = ModelDefaults::load(d, 2);
    AppFolder::setPath(QString());
    QCOMPARE(r.status, ModelDefaults::Result::OpenFailed);
    QCOMPARE(d.baud, 19200);
    // On a failed open the names are not emptied, unlike for an annotation with a wrong count.
    QCOMPARE(d.channelMapNames, QStringList{"kept"});
    // 7 is one past the last model; it ends in the same status as a file that cannot be opened.
    QCOMPARE(ModelDefaults::load(d, 7).status, ModelDefaults::Result::OpenFailed);
}

// The path is put together as text, so the folder named here need not exist. An index outside the
// models gives an empty name.
void tst_ModelDefaults::fileNames()
{
    AppFolder::setPath(QStringLiteral("/opt/selvane"));
    QCOMPARE(ModelDefaults::filePath(0), QStringLiteral("/opt/selvane/config/AlderConfig.xml"));
    QCOMPARE(ModelDefaults::filePath(6), QStringLiteral("/opt/selvane/config/LarchConfig.xml"));
    AppFolder::setPath(QString());
    QCOMPARE(ModelDefaults::fileName(3), QStringLiteral("MapleConfig.xml"));
    QVERIFY(ModelDefaults::fileName(-1).isEmpty());
}

void tst_ModelDefaults::shippedFiles_data()
{
    QTest::addColumn<int>("model");
    // The models are numbered 0 to 6; a further one needs this bound raised to be tested.
    for (int i = 0; i < 7; ++i)
        QTest::newRow(qPrintable(ModelDefaults::fileName(i))) << i;
}

// Loads the real files from the program's own folder and checks them against what the lists and
// indexes require, so an edited configuration file that breaks these rules fails here.
void tst_ModelDefaults::shippedFiles()
{
    QFETCH(int, model);
    AppFolder::setPath(QStringLiteral(SELVANE_BIN_DIR));
    ParameterSet d;
    const auto r = ModelDefaults::load(d, model);
    AppFolder::setPath(QString());
    QCOMPARE(r.status, ModelDefaults::Result::Loaded);
    QVERIFY2(r.warnings.isEmpty(), qPrintable(r.warnings.join('\n')));

    // The pages tie their "nothing" entries to these positions.
    QVERIFY(d.channelMapNames.size() >= 2);
    QCOMPARE(d.channelMapNames.last(), QStringLiteral("NONE"));
    QVERIFY(d.holdSwitchNames.size() >= 2);
    QCOMPARE(d.holdSwitchNames.first(), QStringLiteral("NONE"));
    QVERIFY(d.keyMapNames.size() >= 2);
    QCOMPARE(d.keyMapNames.last(), QStringLiteral("NONE"));
    QVERIFY(!d.hidMapNames.isEmpty());
    QVERIFY(d.sbusControlNames.size() >= 2);
    QCOMPARE(d.sbusControlNames.first(), QStringLiteral("NONE"));
    for (const QStringList *l : {&d.channelMapNames, &d.holdSwitchNames, &d.keyMapNames,
                                 &d.hidMapNames, &d.sbusControlNames})
        for (const QString &n : *l)
            QVERIFY2(!n.trimmed().isEmpty(), "empty name");

    QVERIFY(d.minVolt > 0);
    QVERIFY(d.minVolt < d.maxVolt);
    // A file with a rate outside this list fails, so a new rate has to be added here as well.
    const QList<int> bauds{9600, 14400, 19200, 38400, 56000, 57600, 115200, 230400};
    QVERIFY2(bauds.contains(d.baud), qPrintable(QString::number(d.baud)));

    // Defaults must point into the lists they index.
    const int sources = d.channelMapNames.size();
    // A channel points at a name before the closing NONE, or is 254. With T1, T2, S1, NONE the
    // size is 4, so 0 to 2 are allowed and 3, the NONE itself, is not.
    for (int o = 0; o < 2; ++o)
        for (int c = 0; c < 16; ++c)
            QVERIFY(d.channelMap[o][c] == 254 ||
                    (d.channelMap[o][c] >= 0 && d.channelMap[o][c] <= sources - 2));
    // The bound is one less than the list size, as the list includes NONE: for NONE, SA, SB the
    // values 0 and 1 pass, and 255 stands outside the range.
    for (int o = 0; o < 2; ++o)
        QVERIFY(d.sbusHoldSwitch[o] == 255 ||
                (d.sbusHoldSwitch[o] >= 0 && d.sbusHoldSwitch[o] < d.holdSwitchNames.size() - 1));
    // There is no special value here: an entry must be a real index into the list.
    for (int i = 0; i < 8; ++i)
        QVERIFY(d.hidMap[i] >= 0 && d.hidMap[i] < d.hidMapNames.size());
}

// Starts the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_ModelDefaults)
#include "tst_modeldefaults.moc"
