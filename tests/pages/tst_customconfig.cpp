// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessory/canframe.h"
#include "accessory/canprotocolitem.h"
#include "data/accessorycodec.h"
#include "data/appfolder.h"
#include "data/parameterfile.h"
#include "dialogs/mdlg.h"
#include "dialogs/prompts.h"
#include "pages/customconfig.h"
#include "tempappfolder.h"
#include "widgets/mcheckbox.h"
#include "widgets/phaseswitch.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives a CustomConfig page by its widgets and by handset replies, and checks that the page, its
// ParameterSet, the write list and the file section agree. For every test function, and again for
// every data row, Qt Test runs init(), the test and then cleanup(), so no row sees the set or page
// of another. A test first adjusts m_set, then calls makePage(), because the page takes its first
// state from the set it is given. From there data runs two ways: slot_information() carries reply
// bytes into the set and the widgets, while writeList() and fileSection() gather what the widgets
// show.
class tst_CustomConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void moduleFileProblems_data();
    void moduleFileProblems();
    void outputMode_data();
    void outputMode();
    void editHandlers_data();
    void editHandlers();
    void addFrameStopsAtTen();
    void repliesFillPage();
    void countReplyRemovesRows();
    void wrongRepliesChangeNothing();
    void writeListFromWidgets();
    void deleteMiddleFrameRenumbers();
    void deleteBeforeFetchKeepsCount();
    void fileSectionShowsAgain();
    void layoutOpensSections();

private:
    CustomConfig *makePage();

    // Created by init() and freed by cleanup(); moduleFileProblems() replaces it halfway, so other
    // code must not keep a pointer to it.
    TempAppFolder *m_folder = nullptr;
    // The page works on this object by reference, so it has to outlive m_page.
    ParameterSet *m_set = nullptr;
    CustomConfig *m_page = nullptr;
    // Window titles in the order the dialogs came up, filled by the hook that init() sets.
    QStringList m_dialogs;
};

namespace {
// QFile::copy() refuses to overwrite an existing file, so an old one is removed first. The folder
// must already be in place, since AppFolder::file() gives the target path.
void copyModuleFile()
{
    QFile::remove(AppFolder::file(QStringLiteral("/config/TernModule.xml")));
    QVERIFY(QFile::copy(QStringLiteral(SELVANE_ASSET_DIR "/config/TernModule.xml"),
                        AppFolder::file(QStringLiteral("/config/TernModule.xml"))));
}

// Spaces only group the bytes for the reader and are dropped before decoding: "02 01 3412" gives
// the four bytes 02 01 34 12.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// setText() alone does not emit editingFinished, so the signal is raised by hand to run the page's
// handler. Text set this way is not checked by a validator either, which lets out-of-range input
// reach the handler.
void type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}
} // namespace

void tst_CustomConfig::init()
{
    m_folder = new TempAppFolder;
    // Dialogs are recorded and answered no; message boxes accepted.
    m_dialogs.clear();
    // The hook rejects the dialog at once, so a modal prompt cannot block the test run waiting for
    // a user.
    Prompts::setModalHook([this](QDialog *d) {
        m_dialogs << d->windowTitle();
        d->reject();
    });
    copyModuleFile();
    m_set = new ParameterSet;
    m_set->modelIndex = 0; // Alder: 22 stream channels
    m_set->m_module = 2;
}

// The page goes first because it refers to the set. m_page is cleared as well, since a later test
// that fails before makePage() would otherwise have cleanup() delete the same page twice; the set
// and folder pointers are renewed by each init().
void tst_CustomConfig::cleanup()
{
    delete m_page;
    m_page = nullptr;
    delete m_set;
    delete m_folder;
}

// Call it once per test, after m_set has its starting values: countReplyRemovesRows() resizes the
// frames first and finds five rows at once. The page is kept in m_page for cleanup() to delete, so
// callers do not own it.
CustomConfig *tst_CustomConfig::makePage()
{
    m_page = new CustomConfig(*m_set);
    m_page->resize(1100, 700);
    return m_page;
}

void tst_CustomConfig::construction()
{
    CustomConfig *page = makePage();
    const char *const names[3] = {"TernSetting", "customCAN", "customTTL"};
    const QString texts[3] = {"  Tern设置", "  CAN设置", "  自定义串口设置"};
    QCOMPARE(page->sectionCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(page->sectionHeader(i)->objectName(), QLatin1String(names[i]));
        QCOMPARE(page->sectionHeader(i)->text(), texts[i]);
        QVERIFY(!page->isSectionOpen(i));
        QCOMPARE(page->modeBox(i)->objectName(), QStringLiteral("canOutputMode_%1").arg(i));
        QVERIFY(page->modeBox(i)->radio());
    }
    QCOMPARE(m_set->linearNames.last(), QStringLiteral("NONE"));
    QCOMPARE(page->slotCount(), 22);
    // Without other settings slot i carries channel i, so the 22 slots start out as 0 to 21.
    for (int i = 0; i < page->slotCount(); ++i)
        QCOMPARE(page->slotChannel(i)->currentIndex(), i);
    QCOMPARE(page->baudCombo()->count(), 8);
    // Looking the buttons up by object name ties the names to the accessors; renaming either
    // button breaks this check.
    QCOMPARE(page->findChild<QPushButton *>(QStringLiteral("flushFrame")),
             page->flushFrameButton());
    QCOMPARE(page->findChild<QPushButton *>(QStringLiteral("addFrame")), page->addFrameButton());
    QVERIFY(page->frameRows().isEmpty());
}

// Each row pairs the file content with the boxes expected, written as title|text. The file is
// refused as a whole if the XML is cut short, if one of the lists is absent, or if it describes
// only another model: Birch does not serve the set's Alder.
void tst_CustomConfig::moduleFileProblems_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("missing") << QByteArray() << QStringList{"TernModule.xml|open file failed!"};
    const QStringList unreadable{"TernModule.xml|file format error!"};
    QTest::newRow("malformed") << QByteArray("<TernModule><Alder><linear>0,A;</linear>")
                               << unreadable;
    QTest::newRow("no channelMap")
        << QByteArray("<TernModule><Alder><linear>0,A;</linear><nonlinear>0,B;</nonlinear>"
                      "</Alder></TernModule>")
        << unreadable;
    QTest::newRow("no element for the model")
        << QByteArray("<TernModule><Birch><linear>0,A;</linear><nonlinear>0,B;</nonlinear>"
                      "<channelMap>0,T1;</channelMap></Birch></TernModule>")
        << unreadable;
}

void tst_CustomConfig::moduleFileProblems()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, boxes);
    const QString path = AppFolder::file(QStringLiteral("/config/TernModule.xml"));
    QFile::remove(path);
    if (!file.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    // The hook from init() keeps titles only and would take the boxes for itself; the expected
    // strings here need the text too, which comes from boxes().
    Prompts::setModalHook(nullptr);
    delete m_folder; // a fresh one records the boxes
    m_folder = new TempAppFolder;
    if (!file.isEmpty()) {
        // The path is asked for again, because the earlier one was worked out before the folder
        // was replaced.
        QFile f(AppFolder::file(QStringLiteral("/config/TernModule.xml")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    CustomConfig *page = makePage();
    QTest::qWait(50); // the warning waits for the event loop
    QCOMPARE(m_folder->boxes(), boxes);
    QCOMPARE(page->slotCount(), 0);
    QVERIFY(m_set->linearNames.isEmpty());
    // The page still works: a frame, a write list.
    page->addFrameButton()->click();
    // The sizes in these tests fit six fixed items plus five per frame: 6 + 5 = 11 for one frame
    // and 6 + 10 = 16 for two. With no frame a lone zero count takes the place of the frame items,
    // which gives 7.
    QCOMPARE(page->writeList().size(), 11);
}

void tst_CustomConfig::outputMode_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("outputsEnabled");
    QTest::newRow("SBUS") << 0 << false;
    QTest::newRow("TTL") << 1 << true;
    QTest::newRow("RS232") << 2 << true;
}

void tst_CustomConfig::outputMode()
{
    QFETCH(int, box);
    QFETCH(bool, outputsEnabled);
    // The starting mode always differs from the one chosen below, so the slot has a real change to
    // make: SBUS ends at 1 and starts from 2, the other two end at 2 or 3 and start from 1.
    m_set->TernGOutputMode = box == 0 ? 2 : 1;
    m_set->CANEnable = 1;
    m_set->TTLEnable = 1;
    CustomConfig *page = makePage();
    page->canOutputBox()->setChecked(true);
    page->ttlOutputBox()->setChecked(true);
    // The slot learns which box was chosen from the object name alone; the number at its end is
    // the box index, and the set stores that index plus one.
    page->slot_canModeCheckedChange(QStringLiteral("canOutputMode_%1").arg(box));
    QCOMPARE(m_set->TernGOutputMode, box + 1);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(page->modeBox(i)->checked(), i == box);
    QCOMPARE(page->canOutputBox()->checkEnable(), outputsEnabled);
    QCOMPARE(page->ttlOutputBox()->checkEnable(), outputsEnabled);
    // SBUS turns both outputs off; the others leave them as they were.
    QCOMPARE(page->canOutputBox()->checked(), outputsEnabled);
    QCOMPARE(int(m_set->CANEnable), outputsEnabled ? 1 : 0);
    QCOMPARE(m_dialogs, QStringList{"Warning"}); // answered no: the change stays
}

// The rows fix the limits: frequencies are held to 10 to 200 and the range ends to -10000 to
// 10000. Empty input becomes the lowest value, 10 for a frequency and 00 for a hex byte. Hex is
// padded to two digits but keeps its case, so "a" shows as "0a" and "FF" stays "FF".
void tst_CustomConfig::editHandlers_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    QTest::newRow("CAN frequency low") << "canFre"
                                       << "5"
                                       << "10" << 10;
    QTest::newRow("CAN frequency high") << "canFre"
                                        << "300"
                                        << "200" << 200;
    QTest::newRow("CAN frequency empty") << "canFre"
                                         << ""
                                         << "10" << 10;
    QTest::newRow("stream frequency") << "ttlFre"
                                      << "120"
                                      << "120" << 120;
    QTest::newRow("stream frequency high") << "ttlFre"
                                           << "999"
                                           << "200" << 200;
    QTest::newRow("frame head a") << "head"
                                  << "a"
                                  << "0a" << 0x0A;
    QTest::newRow("frame head FF") << "head"
                                   << "FF"
                                   << "FF" << 0xFF;
    QTest::newRow("frame end empty") << "end"
                                     << ""
                                     << "00" << 0;
    QTest::newRow("minimum low") << "min"
                                 << "-20000"
                                 << "-10000" << -10000;
    QTest::newRow("minimum") << "min"
                             << "-500"
                             << "-500" << -500;
    QTest::newRow("minimum above the range") << "min"
                                             << "999999"
                                             << "10000" << 10000;
    QTest::newRow("maximum high") << "max"
                                  << "20000"
                                  << "10000" << 10000;
    // This row needs the clamp to come before any narrowing: cut to 16 bits first, -99999 would
    // wrap to 31073 and end at 10000, the wrong limit.
    QTest::newRow("maximum below the range") << "max"
                                             << "-99999"
                                             << "-10000" << -10000;
}

void tst_CustomConfig::editHandlers()
{
    QFETCH(QString, field);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    CustomConfig *page = makePage();
    // Pairs an edit with a reader for its value in the set. The reader is a function because the
    // value has to be fetched after the edit; the cast to int lets fields of different widths
    // share one comparison.
    struct Field
    {
        QLineEdit *edit;
        std::function<int()> value;
    };
    const QMap<QString, Field> fields = {
        {"canFre", {page->canFrequencyEdit(), [this] { return int(m_set->CANFrequency); }}},
        {"ttlFre", {page->ttlFrequencyEdit(), [this] { return int(m_set->ttlFrequency); }}},
        {"head", {page->frameHeadEdit(), [this] { return int(m_set->ttlFrameHead); }}},
        {"end", {page->frameEndEdit(), [this] { return int(m_set->ttlFrameEnd); }}},
        {"min", {page->minimumEdit(), [this] { return int(m_set->ttlRangeMin); }}},
        {"max", {page->maximumEdit(), [this] { return int(m_set->ttlRangeMax); }}},
    };
    // The name must be one of the six keys above; value() returns an empty Field for an unknown
    // one, and its edit could not be used.
    const Field f = fields.value(field);
    type(f.edit, input);
    QCOMPARE(f.edit->text(), shown);
    QCOMPARE(f.value(), stored);
}

void tst_CustomConfig::addFrameStopsAtTen()
{
    CustomConfig *page = makePage();
    // Two clicks more than the limit: the eleventh and twelfth must leave records, count and rows
    // at ten.
    for (int i = 0; i < 12; ++i)
        page->addFrameButton()->click();
    QCOMPARE(m_set->canFrames.size(), 10);
    QCOMPARE(int(m_set->CANFrameCnt), 10);
    QCOMPARE(page->frameRows().size(), 10);
    for (int i = 0; i < 10; ++i) {
        // Record and row carry the index separately, so both are checked against the position.
        QCOMPARE(int(m_set->canFrames[i].index), i);
        QCOMPARE(page->frameRows()[i]->frame()->index(), i);
    }
}

void tst_CustomConfig::repliesFillPage()
{
    CustomConfig *page = makePage();
    // Modes on the wire count from one, so 03 checks box 2.
    page->slot_information(CodeID::AccessoryMode, hex("03"));
    // The two outputs share one byte: 10 is CAN on and stream off, while 01 is the reverse, as
    // writeListFromWidgets() expects.
    page->slot_information(CodeID::AccessoryOutputs, hex("10"));
    page->slot_information(CodeID::CanFrequency, hex("32"));
    // Reads as count 2, frame index 1, then the ids with the low byte first: 3412 is 0x1234 and
    // cdab3412 is 0x1234abcd. ID type 04 and message type 02 are stored codes, each shown as combo
    // entry 1; the last byte is the data length, 3.
    page->slot_information(CodeID::CanFrameHeader, hex("02 01 3412 cdab3412 04 02 03"));
    // Two-byte numbers are signed and low byte first: 18fc is 0xfc18, or -1000, and e803 is 1000.
    // The 03 after them holds one phase bit per slot from the lowest up, so slots 0 and 1 are on
    // and slot 2 is off. The final 02 is the check mode.
    QByteArray stream = hex("a5 0f 64 01 18fc e803 0300000080 02");
    page->slot_information(CodeID::TtlStream, stream);
    // One byte per slot, 22 for this model; the zeros move slot 1 from its starting channel 1 to
    // channel 0.
    QByteArray channels(22, '\0');
    channels[0] = 21;
    page->slot_information(CodeID::TtlChannels, channels);
    page->slot_information(CodeID::CanBaud, hex("05"));

    QVERIFY(page->modeBox(2)->checked());
    QVERIFY(!page->modeBox(0)->checked());
    QVERIFY(page->canOutputBox()->checked());
    QVERIFY(!page->ttlOutputBox()->checked());
    QCOMPARE(page->canFrequencyEdit()->text(), QStringLiteral("50"));
    QCOMPARE(page->frameRows().size(), 2); // the reply brought both frames
    CanFrame *f = page->frameRows()[1]->frame();
    QCOMPARE(f->standardIdEdit()->text(), QStringLiteral("1234"));
    QCOMPARE(f->extendedIdEdit()->text(), QStringLiteral("1234abcd"));
    QCOMPARE(f->idTypeCombo()->currentIndex(), 1);
    QCOMPARE(f->messageTypeCombo()->currentIndex(), 1);
    QCOMPARE(f->dataLengthLabel()->text(), QStringLiteral("3"));
    // The reply described frame 1 only, so frame 0 gets a row with its default id.
    QCOMPARE(page->frameRows()[0]->frame()->extendedIdEdit()->text(), QStringLiteral("00000000"));
    QCOMPARE(page->frameHeadEdit()->text(), QStringLiteral("a5"));
    QCOMPARE(page->frameEndEdit()->text(), QStringLiteral("0f"));
    QCOMPARE(page->ttlFrequencyEdit()->text(), QStringLiteral("100"));
    QCOMPARE(page->minimumEdit()->text(), QStringLiteral("-1000"));
    QCOMPARE(page->maximumEdit()->text(), QStringLiteral("1000"));
    QCOMPARE(page->dataFormatCombo()->currentIndex(), 1);
    QCOMPARE(page->checkModeCombo()->currentIndex(), 2);
    QCOMPARE(page->slotPhase(0)->index(), 1);
    QCOMPARE(page->slotPhase(1)->index(), 1);
    QCOMPARE(page->slotPhase(2)->index(), 0);
    QCOMPARE(page->slotChannel(0)->currentIndex(), 21);
    QCOMPARE(page->slotChannel(1)->currentIndex(), 0);
    QCOMPARE(page->baudCombo()->currentText(), QStringLiteral("500K"));
    QCOMPARE(m_set->canBaudText, QStringLiteral("500K"));

    // Per-frame data goes into the record, for the data-parse window.
    page->slot_information(CodeID::CanFrameValuesA, hex("01 fe00000000000000"));
    QCOMPARE(m_set->canFrames[1].byteSource[0], quint8(254));
}

void tst_CustomConfig::countReplyRemovesRows()
{
    m_set->resizeCanFrames(5);
    CustomConfig *page = makePage();
    QCOMPARE(page->frameRows().size(), 5);
    // A one-byte reply is a bare count. Falling from 5 to 3, it drops the surplus records along
    // with their rows.
    page->slot_information(CodeID::CanFrameHeader, hex("03"));
    QCOMPARE(page->frameRows().size(), 3);
    QCOMPARE(m_set->canFrames.size(), 3);
    // A count above the records waits for the refresh to bring them.
    page->slot_information(CodeID::CanFrameHeader, hex("07"));
    QCOMPARE(page->frameRows().size(), 3);
    QCOMPARE(int(m_set->CANFrameCnt), 7);
}

// Each reply fails for one reason: a byte too many, a frequency below 10, a count of 11, a header
// cut off after its first id, a stream reply of one byte, 21 channels for 22 slots, data for frame
// 5 when only frame 0 exists, and baud index 9 where the list ends at 7.
void tst_CustomConfig::wrongRepliesChangeNothing()
{
    m_set->resizeCanFrames(1);
    CustomConfig *page = makePage();
    // The file section covers the accessory settings in one string, so comparing it before and
    // after shows a change in any value it holds.
    const QString before = page->fileSection();
    page->slot_information(CodeID::AccessoryMode, hex("0102"));
    page->slot_information(CodeID::CanFrequency, hex("05"));
    page->slot_information(CodeID::CanFrameHeader, hex("0b"));
    page->slot_information(CodeID::CanFrameHeader, hex("02 01 3412"));
    page->slot_information(CodeID::TtlStream, hex("a5"));
    page->slot_information(CodeID::TtlChannels, QByteArray(21, '\1'));
    page->slot_information(CodeID::CanFrameData, hex("05 01 00 0000000000000000 00"));
    page->slot_information(CodeID::CanBaud, hex("09"));
    QCOMPARE(page->frameRows().size(), 1);
    QCOMPARE(page->fileSection(), before);
}

void tst_CustomConfig::writeListFromWidgets()
{
    CustomConfig *page = makePage();
    QList<QByteArray> items = page->writeList();
    QCOMPARE(items.size(), 7);
    QCOMPARE(items.at(3), QByteArray(1, '\0'));

    page->addFrameButton()->click();
    page->addFrameButton()->click();
    CanFrame *f = page->frameRows()[1]->frame();
    f->idTypeCombo()->setCurrentIndex(1);
    f->messageTypeCombo()->setCurrentIndex(1);
    // With no editingFinished signal the handler has not run, so the value reaches the set only if
    // writeList() reads the widget itself. 1fffffff is the largest 29-bit extended id.
    f->extendedIdEdit()->setText(QStringLiteral("1fffffff")); // typed, Enter not pressed
    page->ttlOutputBox()->setChecked(true);
    page->baudCombo()->setCurrentIndex(7);
    page->checkModeCombo()->setCurrentIndex(3);
    page->slotPhase(3)->setIndex(1);
    page->slotChannel(4)->setCurrentIndex(0);
    // This call also stores the widget values in m_set, which the checks below rely on.
    items = page->writeList();
    QCOMPARE(items.size(), 16);
    // The combo index is not what is stored: entry 1 becomes ID type 4 and message type 2, the
    // same codes that repliesFillPage() decodes.
    QCOMPARE(m_set->canFrames[1].idType, quint8(4));
    QCOMPARE(m_set->canFrames[1].messageType, quint8(2));
    QCOMPARE(m_set->canFrames[1].extendedId, 0x1FFFFFFFu);
    QCOMPARE(m_set->canFrames[0].idType, quint8(0));
    QCOMPARE(m_set->canBaudText, QStringLiteral("1M"));
    QCOMPARE(items.last(), hex("07"));
    QCOMPARE(items.at(1), hex("01"));
    QCOMPARE(m_set->ttlCheckMode, quint8(3));
    QCOMPARE(m_set->ttlSlotPhase[3], quint8(1));
    QCOMPARE(m_set->ttlSlotChannel[4], quint8(0));
    // Encoding the set afresh must give the same list, which shows that no widget value went into
    // the list without also reaching the set.
    QCOMPARE(items, AccessoryCodec::writeList(*m_set));
    QCOMPARE(page->fullWriteList(), items);
}

void tst_CustomConfig::deleteMiddleFrameRenumbers()
{
    m_set->resizeCanFrames(3);
    // Ids 100, 101 and 102 tell the frames apart after the renumbering: 102, shown as hex 0066,
    // must end up at index 1.
    for (CanFrameRecord &r : m_set->canFrames)
        r.standardId = quint16(100 + r.index);
    CustomConfig *page = makePage();
    CanProtocolItem *middle = page->frameRows()[1];
    // The button that was clicked belongs to the row being removed, so the row may be destroyed
    // later, from the event loop. The QPointer turns null when that happens, and the retrying
    // check at the end waits for it.
    QPointer<CanProtocolItem> gone(middle);
    middle->deleteButton()->click();
    QCOMPARE(page->frameRows().size(), 2);
    QCOMPARE(m_set->canFrames.size(), 2);
    QCOMPARE(int(m_set->CANFrameCnt), 2);
    QCOMPARE(m_set->canFrames[1].standardId, quint16(102));
    QCOMPARE(int(m_set->canFrames[1].index), 1);
    QCOMPARE(page->frameRows()[1]->frame()->index(), 1);
    QCOMPARE(page->frameRows()[1]->frame()->standardIdEdit()->text(), QStringLiteral("0066"));
    QTRY_VERIFY(gone.isNull());
}

void tst_CustomConfig::deleteBeforeFetchKeepsCount()
{
    // The handset holds three frames, none fetched yet: a row added and
    // deleted again leaves its count, so a write still waits for the refresh.
    CustomConfig *page = makePage();
    page->slot_information(CodeID::CanFrameHeader, hex("03"));
    page->addFrameButton()->click();
    // One record is still fewer than the three reported, so adding a row does not touch the count.
    QCOMPARE(int(m_set->CANFrameCnt), 3);
    page->frameRows()[0]->deleteButton()->click();
    QCOMPARE(m_set->canFrames.size(), 0);
    QCOMPARE(int(m_set->CANFrameCnt), 3);
    // No records against a count of three means the frames are not all here.
    QVERIFY(!AccessoryCodec::framesFetched(*m_set));
}

void tst_CustomConfig::fileSectionShowsAgain()
{
    // A page's file section, loaded into another set and shown by another
    // page, gives the same section again.
    CustomConfig *page = makePage();
    page->addFrameButton()->click();
    page->frameRows()[0]->frame()->idTypeCombo()->setCurrentIndex(1);
    type(page->frameHeadEdit(), QStringLiteral("7e"));
    page->baudCombo()->setCurrentIndex(2);
    // A save takes what the page shows and leaves the set as it was.
    const ParameterSet before = *m_set;
    const QString section = page->fileSection();
    QVERIFY(section.contains(QStringLiteral("<CANBaud>125K</CANBaud>")));
    // The stream values are written in decimal, so the head typed as 7e appears as 126.
    QVERIFY(section.contains(QStringLiteral("<TTLStream>126,")));
    QCOMPARE(m_set->canBaudText, before.canBaudText);
    QCOMPARE(m_set->ttlFrameHead, before.ttlFrameHead);
    QCOMPARE(m_set->canFrames, before.canFrames);
    // Only now do the widget values enter the set; without this call the section built from m_set
    // would still hold the old ones.
    page->writeList();
    QCOMPARE(section, ParameterFile::accessorySection(*m_set));

    ParameterSet other;
    other.modelIndex = 0;
    other.m_module = 2;
    // Declared after the set it refers to, so it is destroyed before it.
    CustomConfig second(other);
    // The reader takes a whole file, so the section is wrapped in header and footer first. The
    // second page was built before this load and shows the new values only once showParameters()
    // has run.
    QCOMPARE(ParameterFile::read(
                 (ParameterFile::header() + section + ParameterFile::footer()).toUtf8(), other),
             ParameterFile::ReadStatus::Ok);
    second.showParameters();
    QCOMPARE(second.frameRows().size(), 1);
    QCOMPARE(second.frameRows()[0]->frame()->idTypeCombo()->currentIndex(), 1);
    QCOMPARE(second.frameHeadEdit()->text(), QStringLiteral("7e"));
    QCOMPARE(second.baudCombo()->currentText(), QStringLiteral("125K"));
    QCOMPARE(second.fileSection(), section);
}

void tst_CustomConfig::layoutOpensSections()
{
    m_set->resizeCanFrames(2);
    CustomConfig *page = makePage();
    page->show();
    // Heights and positions are measured below, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(page));
    const int closed = page->contentHeight();
    // isHidden() tells whether the row itself is hidden, whatever its parents do.
    QVERIFY(page->frameRows()[0]->isHidden());
    for (int i = 0; i < 3; ++i)
        page->sectionHeader(i)->click();
    // The height is polled because the layout may settle after the clicks; 700 is a lower bound,
    // not the exact growth.
    QTRY_VERIFY(page->contentHeight() > closed + 700);
    QVERIFY(page->sectionHeader(0)->property("urgent").toBool());
    QVERIFY(!page->frameRows()[1]->isHidden());
    QVERIFY(!page->slotChannel(21)->isHidden());
    // Rows lie one under the other, 80 apart.
    QCOMPARE(page->frameRows()[1]->y() - page->frameRows()[0]->y(), 80);
    // A second click closes the CAN section again, which must hide both its frame rows and the
    // baud combo.
    page->sectionHeader(1)->click();
    QTRY_VERIFY(page->frameRows()[0]->isHidden());
    QVERIFY(page->baudCombo()->isHidden());
}

QTEST_MAIN(tst_CustomConfig)
#include "tst_customconfig.moc"
