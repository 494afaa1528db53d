// SPDX-License-Identifier: GPL-3.0-or-later
// The button page against the handset emulator: opening reads the three
// groups, writing sends them back, and a loaded file written to the handset
// leaves the page as the load left it.
#include "app/mainwindow.h"
#include "data/buttoncodec.h"
#include "data/parameterfile.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "link/handsetlink.h"
#include "pages/buttonconfig.h"
#include "pages/channellisteninterface.h"
#include "widgets/mcalculator.h"
#include "widgets/mspinbox.h"
#include "wirechecks.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QtTest>
#include <cstring>

namespace {
using WireChecks::checkGaps;
using WireChecks::waitForReply;

// What the page shows, as combo indexes and box values.
QVector<int> shown(const ButtonConfig &page)
{
    // 15 values for increase, decrease and step, 24 for the slots and 24 for the key properties,
    // in a fixed order, so that two snapshots compare at once. A combo without a selection is kept
    // as -1.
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

// The page's codes in order, with their payloads.
QVector<HandsetFixture::Frame> only(const QVector<HandsetFixture::Frame> &frames,
                                    const QByteArray &codes)
{
    // Keeps the sending order, so that the page's frames can be checked by position even within a
    // write-all that carries other frames too.
    QVector<HandsetFixture::Frame> out;
    for (const HandsetFixture::Frame &f : frames)
        if (codes.contains(char(f.code))) out << f;
    return out;
}
} // namespace

// Both tests run the page on an emulated handset: one edits and writes by hand, the other takes
// its values from a file. Replies are watched through a spy on the link, since a request seen in
// the frame log does not mean that its answer has arrived.
class tst_E2eButtons : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test, also a failed one: the file hook is static, and its lambda would
    // otherwise still answer for the file dialog in the next test.
    void cleanup() { Prompts::setFileHook(nullptr); }
    void openReadsWriteSends();
    void loadedFileWrittenLeavesPage();

private:
    // The page opened on an identified window; prepare sets the handset up first.
    ButtonConfig *openPage(HandsetFixture &f, const QString &model, QSignalSpy *&spy,
                           const std::function<void(HandsetState &)> &prepare = {});
};

// Works in an order the tests depend on: the handset is prepared before the window is created, and
// the spy and the empty log are in place before the click, so that the whole opening is recorded.
// Returns null on failure, and spy is set just when a page is returned. The caller owns the spy.
ButtonConfig *tst_E2eButtons::openPage(HandsetFixture &f, const QString &model, QSignalSpy *&spy,
                                       const std::function<void(HandsetState &)> &prepare)
{
    if (!f.start(model, 1)) return nullptr;
    if (prepare) prepare(f.handset().state());
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    auto *page = qobject_cast<ButtonConfig *>(w->hub()->page(3));
    if (!page) return nullptr;
    spy = new QSignalSpy(w->link(), &HandsetLink::signal_information);
    f.clearFrames();
    w->hub()->button(QStringLiteral("buttonConfig"))->click();
    return page;
}

void tst_E2eButtons::openReadsWriteSends()
{
    // The keys bytes below are five groups of increase, decrease and step: 00 01 05 is F1, F2 and
    // step 5; FF stands for NONE.
    HandsetFixture f;
    // What the handset holds: a few buttons, signed outputs, S1 and F1 set.
    QByteArray keys = QByteArray::fromHex("0001"
                                          "05"
                                          "ff02"
                                          "0a"
                                          "171e"
                                          "64"
                                          "ffff"
                                          "00"
                                          "0e03"
                                          "01");
    // Two halves of 18 bytes, each with six button codes, six signs and six magnitudes; SCKey2
    // starts at 18, its signs at 24 and its magnitudes at 30.
    QByteArray super(36, '\0');
    for (int i = 0; i < 6; ++i) {
        super[i] = char(i);
        super[18 + i] = char(0xFF);
        super[12 + i] = char(20 * i);
        super[30 + i] = char(25 * i);
    }
    // Slot 6 has magnitude 20 * 5 = 100; the sign byte 1 turns it into -100.
    super[6 + 5] = 1;  // SCKey1 slot 6: -100
    super[24 + 1] = 1; // SCKey2 slot 2: -25
    // The handset's order puts S1 to OK before F1 to F15, while the page's combos begin with F1:
    // byte 0 is combo 15, byte 8 combo 23, byte 9 combo 0 and byte 23 combo 14.
    QByteArray gear(24, '\0');
    gear[0] = 2;  // S1
    gear[8] = 1;  // OK
    gear[9] = 1;  // F1
    gear[23] = 2; // F15
    QSignalSpy *spy = nullptr;
    ButtonConfig *page = openPage(f, QStringLiteral("MAPLE"), spy, [&](HandsetState &state) {
        // A failed QCOMPARE in here leaves the lambda, not the test function.
        for (const auto &write :
             {qMakePair(0xC1, keys), qMakePair(0xC3, super), qMakePair(0xCB, gear)})
            QCOMPARE(state.answer(quint8(write.first), write.second).payload, QByteArray(1, '\0'));
    });
    QVERIFY2(page, qPrintable(f.error()));
    // Takes over the spy that openPage() allocated.
    QScopedPointer<QSignalSpy> replies(spy);
    MainWindow *w = f.window();

    // Opening: stop the stream and the reports, then read the three groups.
    QVERIFY(f.waitForFrame(0xCA));
    // KeyProperties answers the last request; once it is in, the opening read is over.
    QVERIFY(waitForReply(*replies, CodeID::KeyProperties));
    QCOMPARE(w->hub()->pageIndex(), 3);
    QVERIFY(page->isVisible());
    const auto opening = f.frames();
    QCOMPARE(opening.size(), 5);
    const quint8 codes[5] = {0xE4, 0xAD, 0xC0, 0xC2, 0xCA};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(opening[i].code, codes[i]);
        QCOMPARE(opening[i].payload, i == 1 ? QByteArray(1, '\0') : QByteArray());
    }
    checkGaps(opening);

    // The page shows the handset's values.
    QCOMPARE(page->increaseCombo(0)->currentText(), QStringLiteral("F1"));
    QCOMPARE(page->decreaseCombo(0)->currentText(), QStringLiteral("F2"));
    QCOMPARE(page->stepBox(0)->currentValue(), 5.0);
    QCOMPARE(page->increaseCombo(1)->currentText(), QStringLiteral("NONE"));
    QCOMPARE(page->increaseCombo(2)->currentText(), QStringLiteral("OK"));
    QCOMPARE(page->decreaseCombo(2)->currentIndex(), -1); // 0x1E: not a Maple button
    QCOMPARE(page->slotCombo(0, 3)->currentText(), QStringLiteral("F4"));
    QCOMPARE(page->outputBox(0, 5)->currentValue(), -100.0);
    QCOMPARE(page->outputBox(1, 1)->currentValue(), -25.0);
    QCOMPARE(page->outputBox(1, 4)->currentValue(), 100.0);
    QCOMPARE(page->keyPropertyCombo(15)->currentIndex(), 2); // S1
    QCOMPARE(page->keyPropertyCombo(23)->currentIndex(), 1); // OK
    QCOMPARE(page->keyPropertyCombo(0)->currentIndex(), 1);  // F1
    QCOMPARE(page->keyPropertyCombo(14)->currentIndex(), 2); // F15

    // Edit as the user would and write.
    page->increaseCombo(1)->setCurrentIndex(page->increaseCombo(1)->findText(QStringLiteral("S2")));
    page->stepBox(1)->setCurrentValue(100);
    page->slotCombo(1, 0)->setCurrentIndex(page->slotCombo(1, 0)->findText(QStringLiteral("UP")));
    page->outputBox(1, 0)->setCurrentValue(-150);
    page->outputBox(0, 0)->setCurrentValue(5);
    page->keyPropertyCombo(16)->setCurrentIndex(2); // S2
    page->keyPropertyCombo(1)->setCurrentIndex(2);  // F2
    // The expected payloads start as copies of what the handset held, so every byte the user did
    // not touch must return unchanged, even 0x1E in byte 7, which the page shows as index -1.
    QByteArray c1 = keys;
    c1[3] = char(16); // S2
    c1[5] = char(100);
    QByteArray c3 = super;
    c3[18] = char(19); // UP
    // -150 travels as sign 1 and magnitude 150.
    c3[24] = 1;
    c3[30] = char(150);
    c3[12] = 5;
    QByteArray cb = gear;
    // S2 is combo 16 and byte 1, F2 is combo 1 and byte 10.
    cb[1] = 2;
    cb[10] = 2;

    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY(f.waitForFrame(0xCB));
    const auto written = f.frames();
    QCOMPARE(written.size(), 3);
    QCOMPARE(written[0].code, quint8(0xC1));
    QCOMPARE(written[0].payload.toHex(' '), c1.toHex(' '));
    QCOMPARE(written[1].code, quint8(0xC3));
    QCOMPARE(written[1].payload.toHex(' '), c3.toHex(' '));
    QCOMPARE(written[2].code, quint8(0xCB));
    QCOMPARE(written[2].payload.toHex(' '), cb.toHex(' '));
    checkGaps(written);
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入数据|确认要写入数据吗!"));

    // The handset keeps what was written, and reading the page again shows it.
    HandsetState &state = f.handset().state();
    // The handset files a write under the matching read code: C1 under C0, C3 under C2, CB under
    // CA.
    QCOMPARE(state.stored(0xC0), c1);
    QCOMPARE(state.stored(0xC2), c3);
    QCOMPARE(state.stored(0xCA), cb);
    const QVector<int> before = shown(*page);
    page->showParameters(); // the values written are in the set too
    QCOMPARE(shown(*page), before);
    // Without this the KeyProperties reply from the opening could satisfy the wait below at once.
    replies->clear();
    w->hub()->button(QStringLiteral("readData"))->click();
    QVERIFY(waitForReply(*replies, CodeID::KeyProperties));
    QCOMPARE(shown(*page), before);
}

void tst_E2eButtons::loadedFileWrittenLeavesPage()
{
    HandsetFixture f;
    QSignalSpy *spy = nullptr;
    ButtonConfig *page = openPage(f, QStringLiteral("ALDER"), spy);
    QVERIFY2(page, qPrintable(f.error()));
    QScopedPointer<QSignalSpy> replies(spy);
    MainWindow *w = f.window();
    // The opening has to be over, or its late replies could replace the loaded values on the page.
    QVERIFY(waitForReply(*replies, CodeID::KeyProperties));

    // A file whose button settings differ from the handset's.
    ParameterSet file = w->m_data;
    const int keys[5][3] = {{1, 2, 3}, {255, 4, 5}, {0, 0, 100}, {7, 6, 0}, {3, 255, 9}};
    // ckeyMap is filled by a block copy, so its rows must keep the shape of keys: increase,
    // decrease and step as int.
    std::memcpy(file.ckeyMap, keys, sizeof keys);
    for (int s = 0; s < 6; ++s) {
        file.sckeyMap[0][s] = s;
        // In the set the outputs are signed, unlike on the wire: slot 6 is -30 * 5 = -150.
        file.sckeyMap[0][6 + s] = -30 * s;
        file.sckeyMap[1][s] = 255;
        file.sckeyMap[1][6 + s] = 11 * s;
    }
    // Cycles through 1, 2, 0, so neighbouring keys differ and a shift by one shows.
    for (int i = 0; i < 24; ++i)
        file.keyGear[i] = (i + 1) % 3;
    const QString path = f.appFolder() + QStringLiteral("/buttons.cfg");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(ParameterFile::document(file).toUtf8());
    }

    // Load; at the confirmation the page shows the file, and the write-all
    // that follows must leave it so.
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    QVector<int> atConfirm;
    // Runs while the confirmation is open. The snapshot is taken before Yes is pressed; done()
    // closes the dialog if the click has not, so that the load can go on.
    f.setDialogHandler([&](QDialog *dialog) {
        atConfirm = shown(*page);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_yes"))->click();
        if (dialog->isVisible()) dialog->done(QDialog::Accepted);
    });
    f.clearFrames();
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    QVERIFY(f.waitForFrame(0xCB));
    QVERIFY(!atConfirm.isEmpty());
    QCOMPARE(page->increaseCombo(0)->currentIndex(), 1);
    QCOMPARE(page->decreaseCombo(3)->currentIndex(), 6);
    QCOMPARE(page->outputBox(0, 5)->currentValue(), -150.0);
    QCOMPARE(page->keyPropertyCombo(0)->currentIndex(), 1);

    const auto frames = only(f.frames(), QByteArray::fromHex("C1C3CB"));
    QCOMPARE(frames.size(), 3);
    const QList<QByteArray> expected = ButtonCodec::encodeAll(file);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(frames[i].payload.toHex(' '), expected[i].toHex(' '));
    // On this model the key properties take 12 bytes; the Maple test sends 24.
    QCOMPARE(expected[2].size(), 12);
    checkGaps(frames);
    QTest::qWait(300); // the rest of the write-all and its acknowledgements
    QCOMPARE(shown(*page), atConfirm);
    QCOMPARE(f.handset().state().stored(0xC0), expected[0]);
    QCOMPARE(f.handset().state().stored(0xC2), expected[1]);
    QCOMPARE(f.handset().state().stored(0xCA), expected[2]);
}

QTEST_MAIN(tst_E2eButtons)
#include "tst_e2e_buttons.moc"
