// SPDX-License-Identifier: GPL-3.0-or-later
// Writes read back and compared, against the handset emulator: a field the
// handset did not take is reported and leaves its page marked, a handset that
// does not answer is said to be silent, a loaded file read back page by page;
// and edits taken back, and Discard putting the handset's values back.
#include "accessory/canframe.h"
#include "accessory/canprotocolitem.h"
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "app/windowmemory.h"
#include "data/accessorycodec.h"
#include "data/sbuscodec.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "handsetstate.h"
#include "link/handsetlink.h"
#include "pages/channellisteninterface.h"
#include "pages/customconfig.h"
#include "pages/edithistory.h"
#include "pages/edittracker.h"
#include "pages/sbusconfig.h"
#include "session/handsetsession.h"
#include "widgets/mspinbox.h"
#include "wirechecks.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
using WireChecks::waitForReply;

// Keeps only the codes, in the order the frames arrived, so a whole exchange is checked with one
// comparison.
QVector<quint8> codesOf(const QVector<HandsetFixture::Frame> &frames)
{
    QVector<quint8> codes;
    for (const HandsetFixture::Frame &f : frames)
        codes << f.code;
    return codes;
}
} // namespace

// Each test makes its own fixture and window, so the handset's state starts afresh. The read-back
// setting and the file hook are set through static calls and would outlast the fixture, which is
// why cleanup() resets both.
class tst_E2eCheckedWrites : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void pageWriteReadBack_data();
    void pageWriteReadBack();
    void writeAllReadsEveryPageBack();
    void undoSendsNothing();
    void discardPutsTheHandsetsFrameBack();

private:
    SbusConfig *openSbus(HandsetFixture &f);
};

// QtTest runs this after each test function and data row, also after a failed one, so a test that
// stops early cannot leave the box ticked for the next.
void tst_E2eCheckedWrites::cleanup()
{
    WindowMemory::setReadBackWrites(false);
    Prompts::setFileHook(nullptr);
}

// Starts a HAZEL handset with module 1 and opens the SBUS1 page as a user would. Returns null when
// a step fails; callers then print the fixture's error and stop before using the page.
SbusConfig *tst_E2eCheckedWrites::openSbus(HandsetFixture &f)
{
    if (!f.start(QStringLiteral("HAZEL"), 1)) return nullptr;
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    // The spy has to exist before the click, or a quick reply could pass unseen.
    QSignalSpy replies(w->link(), &HandsetLink::signal_information);
    w->hub()->button(QStringLiteral("sbus1Config"))->click();
    // The none values (0xA7) are the second of the page's two reads, so once they arrive the fine
    // tuning and travel values have been asked for as well.
    if (!waitForReply(replies, CodeID::NoneValues)) return nullptr;
    QTest::qWait(20);
    return qobject_cast<SbusConfig *>(w->hub()->page(0));
}

// A silent handset yields no differences and no mark: without a reply there is nothing to compare,
// so the page is not held to differ.
void tst_E2eCheckedWrites::pageWriteReadBack_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("differences");
    QTest::addColumn<bool>("marked");
    QTest::newRow("took") << QString() << 0 << false;
    QTest::newRow("none values lost") << QStringLiteral("lose A8") << 1 << true;
    QTest::newRow("silent") << QStringLiteral("silent") << 0 << false;
}

void tst_E2eCheckedWrites::pageWriteReadBack()
{
    // Two fields in two frames; with the box ticked the page's read group
    // follows the write 100 ms after its last frame.
    QFETCH(QString, fault);
    QFETCH(int, differences);
    QFETCH(bool, marked);
    HandsetFixture f;
    SbusConfig *page = openSbus(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    // Taken before the edit, to show later that a lost 0xA8 left the handset's old values in
    // place.
    const QByteArray heldNone = f.handset().state().stored(0xA7, 0);
    const double tuning = page->fineTuningBox(2)->currentValue();
    // Picks a value sure to differ from the one shown: 40 becomes 41, anything else becomes 40.
    // Setting the same value again would be no edit. The none value below does the same with 50
    // and 51.
    page->fineTuningBox(2)->setCurrentValue(tuning == 40 ? 41 : 40);
    page->noneValueBox(6)->setCurrentValue(page->noneValueBox(6)->currentValue() == 50 ? 51 : 50);
    // The expected payload comes from a copy of the window's set with the page's fields stored
    // over it, so m_data itself is not changed by the test.
    const QByteArray writtenNone = SbusCodec::encodeNoneValues(
        [&] {
            ParameterSet shown = w->m_data;
            page->storeShown(shown);
            return shown;
        }(),
        0);
    if (fault == QLatin1String("lose A8")) f.handset().loseRequest(0xA8);
    // The count starts at this call: the two writes are still answered, and the reads that follow
    // are not.
    if (fault == QLatin1String("silent")) f.handset().goSilentAfter(2);

    WindowMemory::setReadBackWrites(true);
    f.clearFrames();
    QVector<Outcome> written;
    connect(w->session(), &HandsetSession::pageWritten, this,
            [&written](PageId, const Outcome &o) { written << o; });
    w->hub()->button(QStringLiteral("saveData"))->click();
    // Checked straight after click() without waiting, so the write and its read-back must both be
    // over when click() returns.
    QCOMPARE(written.size(), 1);
    const Outcome o = written.at(0);
    const QVector<HandsetFixture::Frame> frames = f.frames();
    // Both writes go out before the first read, and the order is the same in all three rows: 0xA7
    // is still sent when 0xA3 got no reply.
    QCOMPARE(codesOf(frames), (QVector<quint8>{0xA4, 0xA8, 0xA3, 0xA7}));
    // The read's single byte selects the SBUS output, 0 for SBUS1.
    QCOMPARE(frames[2].payload, QByteArray(1, '\0'));
    const qint64 gap = frames[2].ms - frames[1].ms;
    // The lower bound leaves 5 ms of timer tolerance below the 100 ms spacing; the upper one
    // allows for a busy machine. A gap of 101 passes, 94 fails.
    QVERIFY2(gap >= 95 && gap < 250, qPrintable(QString::number(gap)));

    QVERIFY(o.readBack.ran);
    // A read-back that got no reply still counts as run; answered() is what tells the two apart.
    QCOMPARE(o.readBack.answered(), fault != QLatin1String("silent"));
    QCOMPARE(int(o.readBack.differences.size()), differences);
    const QString result = w->statusLine()->resultText();
    if (fault.isEmpty()) {
        QCOMPARE(result, w->hub()->caption(0) + QStringLiteral("：已写入并读回"));
    } else if (differences > 0) {
        // The field that did not take, as its page labels it, with both values.
        const ParameterDifference &d = o.readBack.differences.at(0);
        // Field names count channels from 1 and the boxes from 0, so noneValueBox(6) is ch07.
        QCOMPARE(d.field, QStringLiteral("sbus1.ch07.noneValue"));
        QVERIFY2(f.dialogs().last().contains(d.label), qPrintable(f.dialogs().last()));
        QCOMPARE(f.handset().state().stored(0xA7, 0), heldNone);
        // Guards the check above: if the edit encoded to the same bytes, a lost write could not be
        // told from one that took.
        QVERIFY(writtenNone != heldNone);
    } else {
        // The message names the first read left without a reply, 0xA3.
        QVERIFY2(f.dialogs().last().contains(QStringLiteral("A3")), qPrintable(f.dialogs().last()));
    }
    // The page keeps what was written either way.
    ParameterSet shown = w->m_data;
    page->storeShown(shown);
    QCOMPARE(SbusCodec::encodeNoneValues(shown, 0), writtenNone);
    QCOMPARE(w->hub()->editTracker()->isChanged(0), marked);
}

void tst_E2eCheckedWrites::writeAllReadsEveryPageBack()
{
    // A file loaded with the box ticked: every page written is read back,
    // and all of it took.
    HandsetFixture f;
    SbusConfig *page = openSbus(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    const QString path = f.appFolder() + QStringLiteral("/all.cfg");
    // One hook serves both dialogs, saving and loading, by returning the same path whatever it is
    // asked.
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    w->hub()->button(QStringLiteral("saveConfigFile"))->click();
    QVERIFY(QFile::exists(path));

    WindowMemory::setReadBackWrites(true);
    f.clearFrames();
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    const QVector<quint8> codes = codesOf(f.frames());
    // The write codes in wire order, written out by hand: 0xA4 and 0xA8 once for each SBUS output,
    // then the remaining pages, and 0x31 to 0x39 at the end.
    const QByteArray writes = QByteArray::fromHex("A4A8A4A8B5C1C3CBC718B7E8EC141AC531333537"
                                                  "39");
    QVector<quint8> expected;
    // char may be signed, so 0xA4 could be -92 here; the cast brings it back to 164.
    for (char c : writes)
        expected << quint8(c);
    // The reads are taken from the session's own sequence. The test therefore pins that they
    // follow after all the writes, not which codes they consist of.
    const Sequence reads =
        w->session()->readBackSequence({PageId::Sbus1, PageId::Sbus2, PageId::Hold, PageId::Button,
                                        PageId::Comprehensive, PageId::RadioModule});
    for (const Step &s : reads)
        expected << s.code;
    QCOMPARE(codes, expected);
    QCOMPARE(w->statusLine()->resultText(), QStringLiteral("配置文件：已写入并读回"));
}

void tst_E2eCheckedWrites::undoSendsNothing()
{
    HandsetFixture f;
    SbusConfig *page = openSbus(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    const double before = page->leftTravelBox(3)->currentValue();
    // The value must have room for 5 less, since the redo below expects exactly before - 5.
    page->leftTravelBox(3)->setCurrentValue(before - 5);
    // Records the edit as a step by a direct call, so undoEdit() has something to take back at
    // once.
    w->hub()->editHistory()->capture(PageId::Sbus1);
    f.clearFrames();
    w->hub()->undoEdit();
    QCOMPARE(page->leftTravelBox(3)->currentValue(), before);
    // With true the same call goes forward again and brings the edit back.
    w->hub()->undoEdit(true);
    QCOMPARE(page->leftTravelBox(3)->currentValue(), before - 5);
    // Three times the 100 ms frame spacing, so a write that undo or redo had queued would have
    // reached the handset by now. Other traffic is allowed; just the SBUS codes are refused.
    QTest::qWait(300);
    for (quint8 code : f.codes())
        QVERIFY2(code != 0xA4 && code != 0xA8 && code != 0xA3 && code != 0xA7,
                 qPrintable(f.dump()));
}

void tst_E2eCheckedWrites::discardPutsTheHandsetsFrameBack()
{
    // An edited standard ID, then Discard on leaving: the page shows the
    // handset's frame again, and a later write sends the handset's frame.
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("HAZEL"), 2), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w && w->hub());
    w->showHubPage();
    HandsetState &s = f.handset().state();
    // Gives the handset two CAN frames through its own write code. The first byte is the number of
    // frames, the second the frame's index, and the next two the standard ID, low byte first: ff
    // 07 is shown as 07ff.
    s.answer(0xD6, QByteArray::fromHex("0200010000000000000000"));
    s.answer(0xD6, QByteArray::fromHex("0201ff0778563412040208"));
    const QByteArray heldFrame = s.stored(0xD5, 1);
    auto *page = qobject_cast<CustomConfig *>(w->hub()->page(6));
    QVERIFY(page);
    w->hub()->button(QStringLiteral("customConfig"))->click();
    QVERIFY(f.waitForFrame(0x24));
    page->flushFrameButton()->click();
    QTRY_COMPARE(page->frameRows().size(), 2);
    QTRY_VERIFY(AccessoryCodec::framesFetched(w->m_data));
    QTest::qWait(200);

    // This pointer is used again after Discard, so the test relies on the row and its editor
    // outliving it.
    QLineEdit *std = page->frameRows()[1]->frame()->standardIdEdit();
    QCOMPARE(std->text(), QStringLiteral("07ff"));
    std->setText(QStringLiteral("0123"));
    // QLineEdit::setText() does not emit editingFinished, so the handler is called directly, as
    // leaving the field would.
    page->frameRows()[1]->frame()->on_editFinished_Std();
    QVERIFY(w->hub()->editTracker()->isChanged(6));

    // Discard puts the handset's frame back at once, on the page and in the set.
    f.answerEdits(QStringLiteral("pushButton_discard"));
    w->hub()->button(QStringLiteral("sbus1Config"))->click();
    QVERIFY(!w->hub()->editTracker()->isChanged(6));
    QCOMPARE(std->text(), QStringLiteral("07ff"));
    // Compares what a write would send from the window's set with what the session knows the
    // handset to hold, so an edit left in the data but gone from the page would still show.
    QCOMPARE(AccessoryCodec::writeList(w->m_data),
             AccessoryCodec::writeList(w->session()->known()));
    w->hub()->button(QStringLiteral("customConfig"))->click();
    QVERIFY(f.waitForFrame(0x24));
    QTest::qWait(200);

    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    // 0x25 is the last code of the accessory module's write, so both 0xD6 frames have gone out by
    // then.
    QVERIFY(f.waitForFrame(0x25));
    QCOMPARE(f.frames(0xD6).size(), 2);
    QCOMPARE(f.frames(0xD6).at(1).payload.toHex(' '),
             QByteArray::fromHex("0201ff0778563412040208").toHex(' '));
    QCOMPARE(s.stored(0xD5, 1).toHex(' '), heldFrame.toHex(' '));
}

// The window needs a full widget application, which QTEST_MAIN sets up; the moc file is included
// because the test class is declared in this source file.
QTEST_MAIN(tst_E2eCheckedWrites)
#include "tst_e2e_checkedwrites.moc"
