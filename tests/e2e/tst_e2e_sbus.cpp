// SPDX-License-Identifier: GPL-3.0-or-later
// The SBUS page and the parameter files against the handset emulator: read,
// edit and write SBUS2; save a file, change the handset, load it back and
// write everything; the last-path file; failures of save and load.
#include "app/mainwindow.h"
#include "data/appfolder.h"
#include "data/parameterfile.h"
#include "data/sbuscodec.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "savedfiles.h"
#include "link/handsetlink.h"
#include "pages/channellisteninterface.h"
#include "pages/comprehensiveconfig.h"
#include "pages/sbusconfig.h"
#include "widgets/mcalculator.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "wirechecks.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

namespace {
using WireChecks::checkGaps;
using WireChecks::waitForReply;
// One call of the file hook, with the arguments the window passed; save is true for a save dialog
// and false for an open dialog.
struct FileAsk
{
    bool save = false;
    QString title, dir, filter;
};

// A file that can't be opened gives an empty array, the same as an empty file. Callers compare
// with expected content, so a missing file still fails their checks.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY returns from this helper alone: the test is marked as failed but its body
// carries on. The data is flushed when f is destroyed at the end, so the file is complete once the
// call returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// atEnd() also turns true on a parse error, so the loop ends on broken input and hasError() then
// tells the two cases apart. Text that stops before its closing tags counts as an error.
void checkWellFormed(const QByteArray &text)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

// It shares its name with a test method, so code inside the class must write ::lastPathFile() to
// reach this one.
QString lastPathFile()
{
    return AppFolder::file(QStringLiteral("/config/lastAddr.tmp"));
}
} // namespace

class tst_E2eSbus : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void sbus2ReadEditWrite();
    void saveChangeLoadWritesAll();
    void loadFailuresWriteNothing_data();
    void loadFailuresWriteNothing();
    void lastPathFile();
    void failedSaveKeepsPreviousFile();
    void usableAtTheSmallestWindow_data();
    void usableAtTheSmallestWindow();

private:
    // An identified window with the hub shown; the SBUS page is page 0.
    SbusConfig *openHub(HandsetFixture &f);
    void answerFiles(const QString &name);

    // The dialogs asked for since the test began, oldest first. The hook set by answerFiles
    // appends to it, and cleanup empties it.
    QList<FileAsk> m_asks;
};

void tst_E2eSbus::cleanup()
{
    Prompts::setFileHook(nullptr);
    m_asks.clear();
}

// Each later file dialog is answered with this name and recorded in m_asks; an empty name acts as
// a cancelled dialog. The hook stays until the next answerFiles call or cleanup, so one call can
// serve both a save and a load. It captures this, which is why it must not outlive the test
// object.
void tst_E2eSbus::answerFiles(const QString &name)
{
    Prompts::setFileHook(
        [this, name](bool save, const QString &title, const QString &dir, const QString &filter) {
            m_asks.append({save, title, dir, filter});
            return name;
        });
}

SbusConfig *tst_E2eSbus::openHub(HandsetFixture &f)
{
    if (!f.start(QStringLiteral("HAZEL"), 1)) return nullptr;
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    return qobject_cast<SbusConfig *>(w->hub()->page(0));
}

void tst_E2eSbus::sbus2ReadEditWrite()
{
    HandsetFixture f;
    SbusConfig *page = openHub(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    // Hub pages 0 and 1 are the same widget, which switches between the two SBUS outputs;
    // currentOutput() tells which one it shows.
    QCOMPARE(w->hub()->page(1), page);

    // Opening SBUS2 reads it; the page shows what the handset holds.
    const QByteArray stored = f.handset().state().stored(0xA3, 1);
    const QByteArray storedNone = f.handset().state().stored(0xA7, 1);
    QCOMPARE(stored.size(), 85);
    // The expected values are decoded from the emulator's own bytes into a separate set, so the
    // page is compared with the handset and not with the window's data.
    ParameterSet handset;
    QVERIFY(SbusCodec::decodeTuning(stored, handset));
    QVERIFY(SbusCodec::decodeNoneValues(storedNone, handset));
    f.clearFrames();
    // The spy must exist before the click, or a quick reply could be missed. The none values are
    // read last, so once their reply is in, the whole page can be checked.
    QSignalSpy replies(w->link(), &HandsetLink::signal_information);
    w->hub()->button(QStringLiteral("sbus2Config"))->click();
    QVERIFY(f.waitForFrame(0xA7, QByteArray(1, '\1')));
    QVERIFY(waitForReply(replies, CodeID::NoneValues));
    QCOMPARE(page->currentOutput(), 1);
    for (int c = 0; c < 16; ++c) {
        QCOMPARE(page->leftTravelBox(c)->currentValue(), double(handset.leftTrip[1][c]));
        QCOMPARE(page->fineTuningBox(c)->currentValue(), double(handset.fineTuning[1][c]));
        QCOMPARE(page->phaseSwitch(c)->index(), handset.phase[1][c]);
    }

    // Edit a few channels as the user would.
    page->failsafeBox(15)->setChecked(true);
    page->failsafeBox(15)->setCurrentValue(-150);
    page->failsafeBox(0)->setChecked(false);
    page->fineTuningBox(1)->setCurrentValue(-125);
    page->phaseSwitch(8)->setIndex(1);
    // The last entry is used because its byte isn't its index: it goes out as 254, as the expected
    // payload below shows. The check on last makes sure the combo holds more than one entry.
    const int last = page->mappingCombo(4)->count() - 1;
    QVERIFY(last > 0);
    page->mappingCombo(4)->setCurrentIndex(last);
    page->noneValueBox(4)->setCurrentValue(-100);

    // The expected payload is the stored one with just the edited bytes changed by hand. The
    // comparison therefore also proves that every untouched channel goes back exactly as it was
    // read.
    QByteArray a4 = stored;
    // A failsafe value is split: its magnitude goes in byte 49 + channel and its sign in a bit
    // field from byte 65. For channel 15 at -150, byte 64 becomes 150 and bit 7 of byte 66 (65 +
    // 15 / 8) is set.
    a4[49 + 15] = char(150);
    a4[66] = char(a4[66] | 0x80);
    // An unticked failsafe is sent as 255, with its sign bit cleared; channel 0 has bit 0 of byte
    // 65.
    a4[49 + 0] = char(255);
    a4[65] = char(a4[65] & ~0x01);
    // Fine tuning fits in one byte from byte 1 on, with the top bit as sign and the rest as
    // magnitude: -125 is 0x80 + 125 = 0xFD. The none value -100 below becomes 0xE4 in the same
    // way.
    a4[1 + 1] = char(0xFD);
    // Phases are one bit per channel from byte 67, so channel 8 is bit 0 of byte 68.
    a4[68] = char(a4[68] | 0x01);
    a4[69 + 4] = char(254);
    QByteArray a8 = storedNone;
    a8[1 + 4] = char(0xE4);

    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY(f.waitForFrame(0xA8));
    const auto frames = f.frames();
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[0].code, quint8(0xA4));
    // Comparing as hex text makes a mismatch readable in the test output.
    QCOMPARE(frames[0].payload.toHex(' '), a4.toHex(' '));
    QCOMPARE(frames[1].code, quint8(0xA8));
    QCOMPARE(frames[1].payload.toHex(' '), a8.toHex(' '));
    checkGaps(frames, 0, 2);
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入数据|确认要写入数据吗!"));
    QCOMPARE(f.handset().state().stored(0xA3, 1), a4);
    QCOMPARE(f.handset().state().stored(0xA7, 1), a8);
}

void tst_E2eSbus::saveChangeLoadWritesAll()
{
    HandsetFixture f;
    SbusConfig *page = openHub(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    QSignalSpy replies(w->link(), &HandsetLink::signal_information);
    w->hub()->button(QStringLiteral("sbus1Config"))->click();
    QVERIFY(waitForReply(replies, CodeID::NoneValues));
    QTRY_COMPARE(SbusCodec::encodeTuning(w->m_data, 0), f.handset().state().stored(0xA3, 0));

    // Save.
    const QString path = f.appFolder() + QStringLiteral("/saved.cfg");
    answerFiles(path);
    w->hub()->button(QStringLiteral("saveConfigFile"))->click();
    const QByteArray saved = readAll(path);
    checkWellFormed(saved);
    // The handset it came from, then the pages in their order.
    QVERIFY(saved.startsWith(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<body>\r\n<backup model=\"HAZEL\" module=\"1\""));
    QVERIFY(saved.contains("notRead=\"\"/>\r\n<sbus1Default>"));
    QVERIFY(saved.endsWith("</modulePhysicalCtl>\r\n</body>\r\n"));
    QVERIFY(saved.contains(ParameterFile::sbusSection(w->m_data).toUtf8()));
    const ParameterSet atSave = w->m_data;

    // Change the handset through the page.
    page->fineTuningBox(0)->setCurrentValue(atSave.fineTuning[0][0] == 77 ? 66 : 77);
    page->failsafeBox(3)->setChecked(true);
    page->failsafeBox(3)->setCurrentValue(-33);
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY(f.waitForFrame(0xA8));
    QVERIFY(f.handset().state().stored(0xA3, 0) != SbusCodec::encodeTuning(atSave, 0));

    // Load and confirm: the file's values go out in the write-all order.
    f.clearFrames();
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入配置文件|确认要写入配置文件参数吗！"));
    QVERIFY(f.waitForFrames(4));
    QTest::qWait(150); // the last frames are on their way
    const auto frames = f.frames();
    QVERIFY(frames.size() >= 4);
    const quint8 sbusCodes[4] = {0xA4, 0xA8, 0xA4, 0xA8};
    const QByteArray sbusPayloads[4] = {
        SbusCodec::encodeTuning(atSave, 0), SbusCodec::encodeNoneValues(atSave, 0),
        SbusCodec::encodeTuning(atSave, 1), SbusCodec::encodeNoneValues(atSave, 1)};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(frames[i].code, sbusCodes[i]);
        QCOMPARE(frames[i].payload.toHex(' '), sbusPayloads[i].toHex(' '));
    }
    checkGaps(frames, 0, frames.size());
    // What follows comes from the other pages that exist, in write-all order.
    const QByteArray order = QByteArray::fromHex("B5C1C3CBC718B7E8EC141AC53133353739");
    int next = 0;
    for (int i = 4; i < frames.size(); ++i) {
        const int at = order.indexOf(char(frames[i].code), next);
        QVERIFY2(at >= 0, qPrintable(QString::number(frames[i].code, 16)));
        next = at + 1;
    }
    QCOMPARE(f.handset().state().stored(0xA3, 0), sbusPayloads[0]);
    QCOMPARE(w->m_data.safeProtectionValue[0][3], atSave.safeProtectionValue[0][3]);

    // Saving again gives the same bytes: nothing was lost on the way.
    const QString again = f.appFolder() + QStringLiteral("/again.cfg");
    answerFiles(again);
    w->hub()->button(QStringLiteral("saveConfigFile"))->click();
    QCOMPARE(SavedFiles::withoutSaveTime(readAll(again)), SavedFiles::withoutSaveTime(saved));
}

void tst_E2eSbus::loadFailuresWriteNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("no such file") << QByteArray() << QStringLiteral("open file failed!");
    // This text is correct up to where it stops, and it already holds a hidOutput and a phase
    // list. A loader that applied values while reading would have changed the set before meeting
    // the error.
    QTest::newRow("cut short") << QByteArray(
                                      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<body>\r\n"
                                      "<hidOutput>1</hidOutput>\r\n<sbus1Default>\r\n"
                                      "<phase>1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1;</phase>\r\n")
                               << QStringLiteral("file format error!");
    QTest::newRow("not XML") << QByteArray("phase=1\r\n") << QStringLiteral("file format error!");
}

void tst_E2eSbus::loadFailuresWriteNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    HandsetFixture f;
    SbusConfig *page = openHub(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    const QString path = f.appFolder() + QStringLiteral("/broken.cfg");
    if (!content.isEmpty()) writeFile(path, content);
    const QString before = ParameterFile::document(w->m_data);
    const int hidOutput = w->m_data.hidOutput;

    f.clearFrames();
    // Counting first lets the check below require exactly one new dialog: the error, titled with
    // the file's name, and no question about writing to the handset.
    const int dialogs = f.dialogs().size();
    answerFiles(path);
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    QCOMPARE(f.dialogs().mid(dialogs), QStringList{QStringLiteral("broken.cfg|") + message});
    // Gives a wrongly sent frame time to arrive before the count is taken.
    QTest::qWait(200);
    QCOMPARE(f.frames().size(), 0);
    QCOMPARE(ParameterFile::document(w->m_data), before);
    QCOMPARE(w->m_data.hidOutput, hidOutput);
}

void tst_E2eSbus::lastPathFile()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 0), qPrintable(f.error()));
    MainWindow *w = f.createMainWindow();
    QVERIFY(w);
    const QString start = AppFolder::file(QStringLiteral("/config/"));
    QVERIFY(!QFile::exists(::lastPathFile()));

    // Before any save the dialog opens in the config folder; the file is created.
    answerFiles(QString());
    w->slot_saveConfigFile();
    QCOMPARE(m_asks.size(), 1);
    QVERIFY(m_asks[0].save);
    QCOMPARE(m_asks[0].title, QStringLiteral("SaveFile"));
    QCOMPARE(m_asks[0].filter, QStringLiteral("Config File(*.cfg)"));
    QCOMPARE(m_asks[0].dir, start);
    // The comparison is exact, so the file holds just the path in the local 8-bit encoding, with
    // no line end. It is written even though the dialog was cancelled.
    QCOMPARE(readAll(::lastPathFile()), start.toLocal8Bit());

    // A save remembers its file.
    const QString saved = f.appFolder() + QStringLiteral("/first.cfg");
    answerFiles(saved);
    w->slot_saveConfigFile();
    QVERIFY(QFile::exists(saved));
    checkWellFormed(readAll(saved));
    QCOMPARE(readAll(::lastPathFile()), saved.toLocal8Bit());

    // A cancelled save starts there and keeps the previous path.
    answerFiles(QString());
    w->slot_saveConfigFile();
    QCOMPARE(m_asks.last().dir, saved);
    QCOMPARE(readAll(::lastPathFile()), saved.toLocal8Bit());

    // The file wins over the path in memory; loading does not change it.
    const QString elsewhere = f.appFolder() + QStringLiteral("/log/");
    // The file is changed behind the window's back while m_lastPath still holds the saved file's
    // path. The dialog opening in the new folder shows that the file is read again for each
    // dialog.
    writeFile(::lastPathFile(), elsewhere.toLocal8Bit());
    answerFiles(QString());
    w->slot_loadConfigFile();
    QVERIFY(!m_asks.last().save);
    QCOMPARE(m_asks.last().title, QStringLiteral("OpenFile"));
    QCOMPARE(m_asks.last().filter, QStringLiteral("Config File(*.cfg)"));
    QCOMPARE(m_asks.last().dir, elsewhere);
    QCOMPARE(w->m_lastPath, elsewhere);
    // Declining the question keeps this load from writing to the handset. The question being asked
    // at all shows that the file was chosen and read, and still the remembered path stays the
    // same.
    f.setAnswer(false);
    answerFiles(saved);
    w->slot_loadConfigFile();
    QCOMPARE(readAll(::lastPathFile()), elsewhere.toLocal8Bit());
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入配置文件|确认要写入配置文件参数吗！"));
}

void tst_E2eSbus::failedSaveKeepsPreviousFile()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 0), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    auto *comprehensive = qobject_cast<ComprehensiveConfig *>(w->hub()->page(4));
    QVERIFY(comprehensive);
    const QString path = f.appFolder() + QStringLiteral("/keep.cfg");
    answerFiles(path);
    w->slot_saveConfigFile();
    const QByteArray previous = readAll(path);
    QVERIFY(previous.size() > 1000);
    QVERIFY(f.dialogs().filter(QStringLiteral("failed")).isEmpty());

    // A disk that fills up during the save: the file must stay as it was.
    // (a value changed on a page and not written)
    comprehensive->priorityBox(0)->setCurrentValue(5);
    comprehensive->priorityBox(1)->setCurrentValue(3);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 512;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    w->slot_saveConfigFile();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!f.dialogs().isEmpty());
    QCOMPARE(f.dialogs().last(), QStringLiteral("keep.cfg|save file failed!"));
    QCOMPARE(readAll(path), previous);
    QCOMPARE(QDir(f.appFolder()).entryList({QStringLiteral("keep.cfg*")}, QDir::Files),
             QStringList{QStringLiteral("keep.cfg")});

    // A place that cannot be written at all is reported too.
    const QString folder = f.appFolder() + QStringLiteral("/log");
    answerFiles(folder);
    w->slot_saveConfigFile();
    QCOMPARE(f.dialogs().last(), QStringLiteral("log|save file failed!"));

    // And once the disk has room again the save goes through.
    answerFiles(path);
    w->slot_saveConfigFile();
    QVERIFY(readAll(path).contains("<sbusPriority>53</sbusPriority>"));

    // A link at the chosen name (and at the last path file) is replaced; the
    // files they point to stay as they were.
    const QString victim = f.appFolder() + QStringLiteral("/victim.txt");
    writeFile(victim, "unrelated");
    const QString linked = f.appFolder() + QStringLiteral("/linked.cfg");
    QVERIFY(QFile::link(victim, linked));
    QVERIFY(QFile::remove(::lastPathFile()));
    QVERIFY(QFile::link(victim, ::lastPathFile()));
    answerFiles(linked);
    w->slot_saveConfigFile();
    QVERIFY(!QFileInfo(linked).isSymLink());
    QVERIFY(!QFileInfo(::lastPathFile()).isSymLink());
    QVERIFY(readAll(linked).contains("<sbusPriority>53</sbusPriority>"));
    QCOMPARE(readAll(::lastPathFile()), linked.toLocal8Bit());
    QCOMPARE(readAll(victim), QByteArray("unrelated"));
}

void tst_E2eSbus::usableAtTheSmallestWindow_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("source texts") << QString();
    QTest::newRow("English") << QStringLiteral("english.qm");
}

void tst_E2eSbus::usableAtTheSmallestWindow()
{
    // At the window's minimum size every mapping combo shows its longest
    // name and every column title fits its column.
    QFETCH(QString, catalogue);
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        QVERIFY(translator.load(QStringLiteral(SELVANE_BIN_DIR "/translations/") + catalogue));
        qApp->installTranslator(&translator);
    }
    HandsetFixture f;
    SbusConfig *page = openHub(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    w->setWindowState(Qt::WindowNoState);
    // The offscreen screen (800 x 600) is smaller than the window's minimum,
    // which gives way to it there; a screen that holds it keeps it.
    w->setMinimumSize(MainWindow::MinimumWidth, MainWindow::MinimumHeight);
    w->resize(1, 1);
    QCOMPARE(w->size(), QSize(MainWindow::MinimumWidth, MainWindow::MinimumHeight));
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->grab(); // pages lay out their editors while painting
    QCoreApplication::processEvents();

    for (int c = 0; c < 16; ++c) {
        QComboBox *combo = page->mappingCombo(c);
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            const int need = combo->fontMetrics().horizontalAdvance(combo->itemText(i));
            QVERIFY2(need <= field.width(), qPrintable(QStringLiteral("CH%1 %2: %3 px in %4")
                                                           .arg(c + 1)
                                                           .arg(combo->itemText(i))
                                                           .arg(need)
                                                           .arg(field.width())));
        }
    }

    // Titles in the columns: w = (page width - 90) / 9; the first three are
    // w wide, then 2w, 8w/5 and 12w/5, less the title's 3 px inset each side.
    const int u = (page->width() - 90) / 9;
    const int widths[6] = {u, u, u, 2 * u, 8 * u / 5, 12 * u / 5};
    const char *const titles[6] = {"通道",       "舵机相位", "中点微调",
                                   "舵机行程量", "失控保护", "设置"};
    QFont titleFont = page->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() - 2);
    for (int i = 0; i < 6; ++i) {
        const QString title = QCoreApplication::translate("SbusConfig", titles[i]);
        const int need = QFontMetrics(titleFont).horizontalAdvance(title);
        QVERIFY2(
            need <= widths[i] - 6,
            qPrintable(QStringLiteral("%1: %2 px in %3").arg(title).arg(need).arg(widths[i] - 6)));
    }
    qApp->removeTranslator(&translator);
}

QTEST_MAIN(tst_E2eSbus)
#include "tst_e2e_sbus.moc"
