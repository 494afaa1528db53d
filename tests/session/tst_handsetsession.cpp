// SPDX-License-Identifier: GPL-3.0-or-later
// The handset session without a window, under a QCoreApplication, against
// the handset emulator: every operation and the one outcome it returns.
#include "data/appfolder.h"
#include "data/parameterfile.h"
#include "data/sbuscodec.h"
#include "handsetemulator.h"
#include "link/eventwait.h"
#include "session/handsetsession.h"
#include "session/sessionquestions.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
using Kind = Outcome::Kind;
using Reason = Outcome::Reason;

// Answers as a command line with its options would, and remembers what it was asked.
class Answers : public SessionQuestions
{
public:
    // The answer given to the write, reset and load questions. Tests switch it between operations
    // on the same session to play a declining and then an agreeing user.
    bool yes = true;
    // Grows for the whole life of the object and is not cleared by settle(), so a test that
    // compares the full list also proves that no earlier question was asked.
    QStringList asked;

    bool confirmWrite(PageId) override { return note(QStringLiteral("write"), yes); }
    bool confirmFactoryReset() override { return note(QStringLiteral("reset"), yes); }
    // Does not follow the yes flag: the answer is Stay whatever the test has set.
    EditsChoice unwrittenEdits(const QList<PageId> &) override
    {
        asked << QStringLiteral("edits");
        return EditsChoice::Stay;
    }
    bool confirmLoad(const QString &, const ParameterSet &, const ParameterSet &, int) override
    {
        return note(QStringLiteral("load"), yes);
    }
    void refreshCanFramesFirst(bool) override { asked << QStringLiteral("refresh frames"); }
    void incompleteData(PageId) override { asked << QStringLiteral("incomplete"); }
    void fileUnreadable(const QString &, bool) override { asked << QStringLiteral("unreadable"); }
    void saveFailed(const QString &) override { asked << QStringLiteral("save failed"); }

private:
    // Records the question before answering, so a declined question appears in the list just as an
    // accepted one does.
    bool note(const QString &what, bool answer)
    {
        asked << what;
        return answer;
    }
};

// A session connected to an emulated handset and set up for it.
struct Bench
{
    HandsetEmulator handset;
    HandsetSession session;
    Answers answers;
    QTemporaryDir dir;

    // Returns false when the temporary folder or the emulated port cannot be made, so callers must
    // check it before using the session. The questions are set before connecting, so that anything
    // asked during set-up already reaches the answers object.
    bool start(int model = 0, int module = 1)
    {
        handset.setHandset(model, module, QStringLiteral(SELVANE_BIN_DIR "/config"));
        if (!dir.isValid() || !handset.open(dir.path() + QStringLiteral("/ttySIM"))) return false;
        session.setQuestions(&answers);
        session.connectTo(handset.portName());
        // Set-up gets up to five seconds. settle() runs only when that succeeded, and it returns
        // true so that it can close this chain.
        return QTest::qWaitFor([this] { return session.isSetUp(); }, 5000) && settle();
    }
    // Everything asked for so far has been answered.
    bool settle()
    {
        // Events are processed for 300 ms so that frames still on their way are recorded first;
        // clearing at once would let them turn up in the next codes() as if the test had caused
        // them.
        waitWithEvents(300);
        handset.clearReceived();
        return true;
    }
    // The frames the handset received since the last settle, without the stream.
    QStringList codes() const
    {
        // Codes become two upper-case hex digits, padded on the left: 0x18 gives "18" and 0xA4
        // gives "A4". The order of arrival is kept, so a comparison checks the sequence as well as
        // the content.
        QStringList out;
        for (const auto &f : handset.received())
            out << QString::number(f.code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        return out;
    }
    bool readPage(PageId page)
    {
        // A finished read is not taken as proof by itself: the page must also become known to the
        // session within three seconds.
        const Outcome o = session.readPage(page);
        return o.isDone() && QTest::qWaitFor([&] { return session.isPageKnown(page); }, 3000);
    }
};
} // namespace

// Each test builds its own Bench, so no connection, answer or known value carries over from one
// test or data row to the next.
class tst_HandsetSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readTakesWhatTheHandsetHolds_data();
    void readTakesWhatTheHandsetHolds();
    void pageWriteSendsTheWorkingSetAndKnowsIt();
    void writeAllDoneCancelledAndLost_data();
    void writeAllDoneCancelledAndLost();
    void nothingGoesOutWithoutAHandset();
    void knownSurvivesAReplugOfTheSameHandset();
    void declinedLoadStoresNothing();
    void saveTakesTheHandsetsValuesUnlessEdited();
};

void tst_HandsetSession::initTestCase()
{
    // The shipped model default files are read from the build's folder.
    AppFolder::setPath(QStringLiteral(SELVANE_BIN_DIR));
}

void tst_HandsetSession::readTakesWhatTheHandsetHolds_data()
{
    // Each row names the module the handset is set up with, the page to read, and the complete
    // list of request codes expected on the line, in order. The accessory row uses module 2, the
    // others module 1.
    QTest::addColumn<int>("module");
    QTest::addColumn<PageId>("page");
    QTest::addColumn<QStringList>("wire");
    QTest::newRow("SBUS1") << 1 << PageId::Sbus1 << QStringList{"A3", "A7"};
    QTest::newRow("SBUS2") << 1 << PageId::Sbus2 << QStringList{"A3", "A7"};
    QTest::newRow("hold") << 1 << PageId::Hold << QStringList{"B4"};
    QTest::newRow("buttons") << 1 << PageId::Button << QStringList{"C0", "C2", "CA"};
    QTest::newRow("radio module") << 1 << PageId::RadioModule << QStringList{"36", "38"};
    QTest::newRow("accessory") << 2 << PageId::Accessory
                               << QStringList{"15", "D1", "D3", "D5", "D7", "D9", "24"};
}

void tst_HandsetSession::readTakesWhatTheHandsetHolds()
{
    QFETCH(int, module);
    QFETCH(PageId, page);
    QFETCH(QStringList, wire);
    Bench b;
    QVERIFY2(b.start(0, module), qPrintable(b.handset.errorString()));
    // Created after start(), so replies accepted during set-up are not counted.
    QSignalSpy accepted(&b.session, &HandsetSession::replyAccepted);
    // Without this check, the wait inside readPage() could pass on knowledge gained before the
    // read.
    QVERIFY(!b.session.isPageKnown(page));
    QVERIFY(b.readPage(page));
    QCOMPARE(b.codes(), wire);
    QVERIFY(!accepted.isEmpty());
    // The working set is left to whoever shows it; the known set holds the handset's.
    if (page == PageId::Sbus1 || page == PageId::Sbus2) {
        // The two SBUS pages share codes and differ in the output number, 0 or 1. The expected
        // values come from decoding the emulator's stored reply for that output, so the test does
        // not depend on the numbers in the model file.
        const int output = page == PageId::Sbus1 ? 0 : 1;
        ParameterSet expected;
        QVERIFY(SbusCodec::decodeTuning(b.handset.state().stored(0xA3, output), expected));
        for (int c = 0; c < 16; ++c)
            QCOMPARE(b.session.known().fineTuning[output][c], expected.fineTuning[output][c]);
        // Both pages are read with A3 and A7, so this proves that the session keeps them apart by
        // output and does not mark both known after reading one.
        QVERIFY(!b.session.isPageKnown(page == PageId::Sbus1 ? PageId::Sbus2 : PageId::Sbus1));
    }
}

void tst_HandsetSession::pageWriteSendsTheWorkingSetAndKnowsIt()
{
    Bench b;
    QVERIFY2(b.start(), qPrintable(b.handset.errorString()));
    QVERIFY(b.readPage(PageId::Sbus1));
    // Reading fills the known set only. Copying it over makes the two sets equal, which is the
    // starting point for a page that counts as unedited.
    b.session.working() = b.session.known();
    // Drops the A3 and A7 requests of the read, so that codes() below shows write frames alone.
    b.settle();
    QVERIFY(!b.session.isEdited(PageId::Sbus1));
    // Picks a value that is certain to differ from the handset's: 20 normally, 21 if the handset
    // already holds 20. Writing an equal value would leave the page unedited.
    const int edited = b.session.known().fineTuning[0][0] == 20 ? 21 : 20;
    b.session.working().fineTuning[0][0] = edited;
    QVERIFY(b.session.isEdited(PageId::Sbus1));
    QVERIFY(!b.session.isEdited(PageId::Sbus2));

    // Declined: asked, nothing sent, still edited.
    b.answers.yes = false;
    Outcome o = b.session.writePage(PageId::Sbus1);
    QCOMPARE(o.kind, Kind::Refused);
    QCOMPARE(o.reason, Reason::Declined);
    // The whole list is compared, so the question was asked exactly once.
    QCOMPARE(b.answers.asked, QStringList{"write"});
    QVERIFY(b.codes().isEmpty());
    QVERIFY(b.session.isEdited(PageId::Sbus1));

    b.answers.yes = true;
    o = b.session.writePage(PageId::Sbus1);
    QCOMPARE(o.kind, Kind::Done);
    // One SBUS page takes two frames, A4 and A8. With a single page written, the overall count and
    // the page's own count agree.
    QCOMPARE(o.sent, 2);
    QCOMPARE(o.countOf(PageId::Sbus1).sent, 2);
    waitWithEvents(150);
    QCOMPARE(b.codes(), (QStringList{"A4", "A8"}));
    // What went out is what the handset holds now, and the page is no longer edited.
    QCOMPARE(SbusCodec::decodeSignMagnitude(quint8(b.handset.received().first().payload.at(1))),
             edited);
    QCOMPARE(b.session.known().fineTuning[0][0], edited);
    QVERIFY(!b.session.isEdited(PageId::Sbus1));
}

void tst_HandsetSession::writeAllDoneCancelledAndLost_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("kind");
    QTest::newRow("done") << "" << int(Kind::Done);
    QTest::newRow("cancelled after 7") << "cancel" << int(Kind::Cancelled);
    QTest::newRow("unplugged after 4") << "unplug" << int(Kind::Lost);
}

void tst_HandsetSession::writeAllDoneCancelledAndLost()
{
    QFETCH(QString, how);
    QFETCH(int, kind);
    Bench b;
    QVERIFY2(b.start(), qPrintable(b.handset.errorString()));
    HandsetSession::WriteAllWatch watch;
    int sent = 0;
    int total = 0;
    QList<PageId> begun;
    // The callbacks refer to local variables of this test, which is sound because writeAll()
    // reports its final outcome on return and the locals live until then.
    watch.started = [&](int frames) { total = frames; };
    watch.pageStarted = [&](PageId page, int) { begun << page; };
    watch.frames.sent = [&] {
        // The increment must stay on the left of the condition: it has to run for every frame in
        // every row, while the right side is true in the unplug row alone.
        if (++sent == 4 && how == QLatin1String("unplug")) b.handset.unplug();
    };
    // Asks for a stop once seven frames have been reported as sent, so the count the stop relies
    // on comes from the callback above.
    watch.frames.stop = [&] { return how == QLatin1String("cancel") && sent == 7; };
    const Outcome o = b.session.writeAll(watch);
    QCOMPARE(int(o.kind), kind);
    QCOMPARE(o.total, 21);
    QCOMPARE(total, 21);
    waitWithEvents(150);
    if (how.isEmpty()) {
        QCOMPARE(o.sent, 21);
        // The 21 frames are four for SBUS (A4 and A8 for each of two outputs), one for hold, three
        // for buttons, and thirteen for the last two pages. SBUS is announced once, as Sbus1,
        // although both outputs are written.
        QCOMPARE(b.codes().join(QLatin1Char(' ')),
                 QStringLiteral("A4 A8 A4 A8 B5 C1 C3 CB C7 18 B7 E8 EC 14 1A C5 31 33 35 37 39"));
        QCOMPARE(begun, (QList<PageId>{PageId::Sbus1, PageId::Hold, PageId::Button,
                                       PageId::Comprehensive, PageId::RadioModule}));
        // This page was never read here; having been written is enough to make it known.
        QVERIFY(b.session.isPageKnown(PageId::Comprehensive));
    } else if (how == QLatin1String("cancel")) {
        // Four SBUS frames, one hold frame and two button frames make seven. The total of a partly
        // written page keeps its planned value, so buttons show 2 of 3.
        QCOMPARE(o.sent, 7);
        QCOMPARE(b.codes().size(), 7);
        // Per page: SBUS 4 of 4, hold 1 of 1, buttons 2 of 3.
        QCOMPARE(o.countOf(PageId::Sbus1).sent, 4);
        QCOMPARE(o.countOf(PageId::Button).sent, 2);
        QCOMPARE(o.countOf(PageId::Button).total, 3);
        QCOMPARE(o.countOf(PageId::Comprehensive).sent, 0);
    } else {
        // The plug is pulled from within the callback for the fourth frame. That frame still
        // counts as sent, and the four SBUS frames are complete.
        QCOMPARE(o.sent, 4);
        QCOMPARE(o.countOf(PageId::Sbus1).sent, 4);
    }
}

void tst_HandsetSession::nothingGoesOutWithoutAHandset()
{
    Bench b;
    QVERIFY2(b.start(), qPrintable(b.handset.errorString()));
    // The edit is made while connected, so that the last check can show it outlives both the
    // unplugging and the refused operations.
    b.session.working().fineTuning[0][0] += 3;
    b.handset.unplug();
    // The session notices the loss through events, so the test waits for it; the refusals below
    // are about a session that already knows it is disconnected.
    QTRY_VERIFY(!b.session.isConnected());
    // The answers object would agree to every confirmation, so a refusal here can only stem from
    // the missing connection, and the reason is checked for each operation.
    const QVector<Outcome> outcomes{
        b.session.writePage(PageId::Sbus1),    b.session.writeAll(),
        b.session.factoryReset(PageId::Sbus1), b.session.readPage(PageId::Hold),
        b.session.openPage(PageId::Hold),      b.session.send(HandsetSession::Command::DeviceInfo)};
    for (const Outcome &o : outcomes) {
        QCOMPARE(o.kind, Kind::Refused);
        QCOMPARE(o.reason, Reason::NotConnected);
        QVERIFY(o.nothingSent());
    }
    // The edit is still there for a later write.
    QVERIFY(b.session.isEdited(PageId::Sbus1));
}

void tst_HandsetSession::knownSurvivesAReplugOfTheSameHandset()
{
    Bench b;
    QVERIFY2(b.start(), qPrintable(b.handset.errorString()));
    QVERIFY(b.readPage(PageId::Hold));
    // Both spies start after the first set-up, so any handsetSetUp counted from here on belongs to
    // a replug.
    QSignalSpy back(&b.session, &HandsetSession::handsetBack);
    QSignalSpy setUp(&b.session, &HandsetSession::handsetSetUp);
    // Given a time, the handset returns by itself; the test makes no other call to plug it in
    // again.
    b.handset.unplug(300);
    QTRY_VERIFY_WITH_TIMEOUT(!back.isEmpty(), 5000);
    QVERIFY(setUp.isEmpty());
    QVERIFY(b.session.isPageKnown(PageId::Hold));

    // Another model on the same port: set up again, nothing known of it.
    b.handset.setHandset(4, 1, QStringLiteral(SELVANE_BIN_DIR "/config"));
    // The new model takes effect for the session on this second replug. The set-up spy was just
    // shown to be empty, so the wait below cannot pass on an older signal.
    b.handset.unplug(300);
    QTRY_VERIFY_WITH_TIMEOUT(!setUp.isEmpty(), 5000);
    QCOMPARE(b.session.modelId(), QStringLiteral("HAZEL"));
    QCOMPARE(b.session.working().modelIndex, 4);
    QVERIFY(!b.session.isPageKnown(PageId::Hold));
}

void tst_HandsetSession::declinedLoadStoresNothing()
{
    Bench b;
    QVERIFY2(b.start(), qPrintable(b.handset.errorString()));
    // Starting from the working set keeps the file equal to it except for one value, which makes
    // any change in the session traceable to that value.
    ParameterSet file = b.session.working();
    file.fineTuning[0][2] = file.fineTuning[0][2] == 7 ? 8 : 7;
    const QString path = b.dir.path() + QStringLiteral("/one.cfg");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(ParameterFile::document(file).toUtf8());
    // Closing writes out what QFile still buffers; the session opens the same path on its own and
    // would otherwise find an incomplete file.
    out.close();
    const int before = b.session.working().fineTuning[0][2];

    b.answers.yes = false;
    Outcome o = b.session.load(path);
    QCOMPARE(o.reason, Reason::Declined);
    // A declined load must leave the working set alone too, not just keep the line quiet.
    QCOMPARE(b.session.working().fineTuning[0][2], before);
    waitWithEvents(150);
    QVERIFY(b.codes().isEmpty());

    b.answers.yes = true;
    o = b.session.load(path);
    QCOMPARE(o.kind, Kind::Done);
    // An accepted load sends the complete set, the same 21 frames as writing everything, and
    // afterwards both the working and the known set hold the file's value.
    QCOMPARE(o.sent, 21);
    QCOMPARE(b.session.working().fineTuning[0][2], file.fineTuning[0][2]);
    QCOMPARE(b.session.known().fineTuning[0][2], file.fineTuning[0][2]);

    o = b.session.load(b.dir.path() + QStringLiteral("/missing.cfg"));
    QCOMPARE(o.reason, Reason::FileUnreadable);
    // Only the last entry is compared, because the list already holds the two load questions from
    // above.
    QCOMPARE(b.answers.asked.last(), QStringLiteral("unreadable"));
}

void tst_HandsetSession::saveTakesTheHandsetsValuesUnlessEdited()
{
    Bench b;
    QVERIFY2(b.start(), qPrintable(b.handset.errorString()));
    for (PageId page : {PageId::Sbus1, PageId::Sbus2, PageId::Hold})
        QVERIFY(b.readPage(page));
    // A copy, so that later checks compare with what was read from the handset even if the
    // session's own set changes.
    const ParameterSet known = b.session.known();
    // The working set holds other values where no page was read (the model's
    // defaults) and one edit on the hold page.
    b.session.working().sbusHoldSwitch[0] = known.sbusHoldSwitch[0] == 0 ? 1 : 0;
    // Each SBUS row holds two outputs of 16 channels, so 32 values are copied per row. With both
    // outputs equal to the known set, neither SBUS page counts as edited and the hold page carries
    // the only edit.
    for (int row = 0; row < ParameterSet::SbusRowCount; ++row)
        std::copy(&known.sbusRow(row)[0][0], &known.sbusRow(row)[0][0] + 32,
                  &b.session.working().sbusRow(row)[0][0]);
    QVERIFY(!b.session.isEdited(PageId::Sbus1));
    QVERIFY(b.session.isEdited(PageId::Hold));

    const QString path = b.dir.path() + QStringLiteral("/saved.cfg");
    QVERIFY(b.session.save(path).isDone());
    ParameterSet saved;
    // readFile() fills an existing set, so the model is entered beforehand to match the one that
    // was saved.
    saved.modelIndex = known.modelIndex;
    QCOMPARE(ParameterFile::readFile(path, saved), ParameterFile::ReadStatus::Ok);
    // Unedited: what the handset reported; edited: what is shown.
    for (int row = 0; row < ParameterSet::SbusRowCount; ++row)
        for (int c = 0; c < 16; ++c)
            QCOMPARE(saved.sbusRow(row)[1][c], known.sbusRow(row)[1][c]);
    // The hold page is edited, so the file must carry the working value, which was chosen to
    // differ from the known one.
    QCOMPARE(saved.sbusHoldSwitch[0], b.session.working().sbusHoldSwitch[0]);

    // An edit on SBUS1 saves the SBUS section as shown.
    b.session.working().fineTuning[0][3] = known.fineTuning[0][3] == 9 ? 10 : 9;
    // Saves over the first file; reading it again into the same set replaces the earlier value,
    // which differed from the edited 9 or 10.
    QVERIFY(b.session.save(path).isDone());
    QCOMPARE(ParameterFile::readFile(path, saved), ParameterFile::ReadStatus::Ok);
    QCOMPARE(saved.fineTuning[0][3], b.session.working().fineTuning[0][3]);
}

QTEST_GUILESS_MAIN(tst_HandsetSession)
#include "tst_handsetsession.moc"
