// SPDX-License-Identifier: GPL-3.0-or-later
// The accessory output page against the emulated handset with the accessory
// module: the opening read, a write with frames, write-all without frames and
// the frame refresh.
#include "accessory/canframe.h"
#include "accessory/canprotocolitem.h"
#include "app/mainwindow.h"
#include "data/accessorycodec.h"
#include "handsetfixture.h"
#include "pages/channellisteninterface.h"
#include "pages/customconfig.h"
#include "widgets/mcheckbox.h"
#include "wirechecks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives the accessory output page through the main window and compares the frames on the link
// with literal codes and payloads. Each test starts its own emulated handset, has openPage() build
// the window, and may put values straight into the handset's state with answer(). The frame log is
// cleared right before the action under test, and the traffic is given time to end before it is
// compared. Opening the page fetches the number of CAN frames, while their contents come with the
// separate refresh.
class tst_E2eAccessory : public QObject
{
    Q_OBJECT
private slots:
    void openingRead();
    void writeThreeFrames();
    void writeAllWithoutFrames();
    void refreshTwoFrames();
    void writeBeforeFramesFetched();

private:
    CustomConfig *openPage(HandsetFixture &f);
};

namespace {
using WireChecks::checkGaps;
using WireChecks::waitForReply;
// The command bytes in sending order, so that a whole sequence compares as one hex string.
QByteArray codesOf(const QVector<HandsetFixture::Frame> &frames)
{
    QByteArray b;
    for (const auto &fr : frames)
        b.append(char(fr.code));
    return b;
}

} // namespace

// Returns null if the handset, the window or the hub cannot be set up or page 6 is of another
// class; callers then report error(). The page is not opened yet, which leaves room to fill the
// handset first.
CustomConfig *tst_E2eAccessory::openPage(HandsetFixture &f)
{
    if (!f.start(QStringLiteral("ALDER"), 2)) return nullptr;
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    return qobject_cast<CustomConfig *>(w->hub()->page(6));
}

void tst_E2eAccessory::openingRead()
{
    HandsetFixture f;
    CustomConfig *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    QCOMPARE(page->slotCount(), 22);
    // The handset holds two frames and a stream layout of its own.
    HandsetState &s = f.handset().state();
    // Count 2, index 1: this one write is enough for the handset to report two frames.
    QCOMPARE(s.answer(0xD6, QByteArray::fromHex("0201070078563412040203")).payload,
             QByteArray(1, '\0'));
    QCOMPARE(s.answer(0x16, QByteArray(1, '\3')).payload, QByteArray(1, '\0'));
    f.clearFrames();
    w->hub()->button(QStringLiteral("customConfig"))->click();
    QVERIFY(f.waitForFrame(0x24));
    // The log shows the request 0x24; its reply still needs time to reach the page.
    QTest::qWait(150);
    const auto frames = f.frames();
    QCOMPARE(codesOf(frames).toHex(' '), QByteArray("e4 ad 15 d1 d3 d5 d7 d9 24"));
    // Index 5 is D5, here with 0x0A, where a refresh sends a frame's number.
    QCOMPARE(frames[5].payload, QByteArray(1, '\x0a'));
    checkGaps(frames);
    QTRY_VERIFY(page->modeBox(2)->checked());
    QCOMPARE(page->canFrequencyEdit()->text(), QStringLiteral("50"));
    QCOMPARE(page->baudCombo()->currentText(), QStringLiteral("250K"));
    QCOMPARE(page->frameHeadEdit()->text(), QStringLiteral("0f"));
    QCOMPARE(page->minimumEdit()->text(), QStringLiteral("-1000"));
    QCOMPARE(page->slotChannel(21)->currentIndex(), 21);
    QCOMPARE(int(w->m_data.CANFrameCnt), 2); // for the refresh
}

void tst_E2eAccessory::writeThreeFrames()
{
    HandsetFixture f;
    CustomConfig *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    w->hub()->button(QStringLiteral("customConfig"))->click();
    QVERIFY(f.waitForFrame(0x24));
    QTest::qWait(150);
    for (int i = 0; i < 3; ++i)
        page->addFrameButton()->click();
    CanFrame *third = page->frameRows()[2]->frame();
    third->extendedIdEdit()->setText(QStringLiteral("1ABCDEF0"));
    // setText() does not emit editingFinished(), which leaving the field would.
    emit third->extendedIdEdit()->editingFinished();
    third->idTypeCombo()->setCurrentIndex(1);

    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY(f.waitForFrame(0x25));
    const auto frames = f.frames();
    // Three frames repeat D6, DC, DE, 21 and 23 three times each, grouped by code, beside the
    // settings sent once.
    QCOMPARE(codesOf(frames).toHex(' '),
             QByteArray("16 d2 d4 d6 d6 d6 d8 da dc dc dc de de de 21 21 21 23 23 23 25"));
    checkGaps(frames);
    const QList<QByteArray> items = AccessoryCodec::writeList(w->m_data);
    for (int i = 0; i < frames.size(); ++i)
        QCOMPARE(frames[i].payload.toHex(' '), items[i].toHex(' '));
    // The third D6: count 3, index 2, standard id 0, extended id 1ABCDEF0 with its low byte first,
    // then 04 for id type index 1, message type 0 and data length 0.
    QCOMPARE(frames[5].payload.toHex(' '), QByteArray("03 02 00 00 f0 de bc 1a 04 00 00"));
    QVERIFY(f.handset().refusedWrites().isEmpty());
    QCOMPARE(f.handset().state().canFrameCount(), 3);
    // The handset keeps frames under the read code D5 and their index.
    QCOMPARE(f.handset().state().stored(0xD5, 2), frames[5].payload);
}

void tst_E2eAccessory::writeAllWithoutFrames()
{
    HandsetFixture f;
    CustomConfig *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    // The handset holds a frame; the loaded set has none.
    HandsetState &s = f.handset().state();
    QCOMPARE(s.answer(0xD6, QByteArray::fromHex("0100070000000000000000")).payload,
             QByteArray(1, '\0'));
    QCOMPARE(s.canFrameCount(), 1);
    QVERIFY(w->m_data.canFrames.isEmpty());
    w->m_data.TernGOutputMode = 2;
    f.clearFrames();
    w->writeAll();
    QTest::qWait(150);
    const auto frames = f.frames();
    // Keeps the start position passed to mid() from going negative; a write-all may send other
    // settings ahead of these seven.
    QVERIFY(frames.size() >= 7);
    const auto module = frames.mid(frames.size() - 7);
    QCOMPARE(codesOf(module).toHex(' '), QByteArray("16 d2 d4 d6 d8 da 25"));
    // With no frames D6 goes out once with a bare count of 0, which empties the handset's list.
    QCOMPARE(module[3].payload, QByteArray(1, '\0'));
    QCOMPARE(module[0].payload, QByteArray(1, '\2'));
    checkGaps(module);
    QCOMPARE(s.canFrameCount(), 0);
    QVERIFY(f.handset().refusedWrites().isEmpty());
    Q_UNUSED(page)
}

void tst_E2eAccessory::refreshTwoFrames()
{
    HandsetFixture f;
    CustomConfig *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    HandsetState &s = f.handset().state();
    s.answer(0xD6, QByteArray::fromHex("0200010000000000000000"));
    s.answer(0xD6, QByteArray::fromHex("0201ff0778563412040208"));
    // Sources for frame 1: the index, then eight bytes, the first of them FE, which has to come
    // back as 254 below.
    QByteArray sources(1, '\1');
    sources.append(QByteArray::fromHex("fe00000000000000"));
    QCOMPARE(s.answer(0x21, sources).payload, QByteArray(1, '\0'));

    w->hub()->button(QStringLiteral("customConfig"))->click();
    QVERIFY(f.waitForFrame(0x24));
    QTRY_COMPARE(int(w->m_data.CANFrameCnt), 2);
    QVERIFY(page->frameRows().isEmpty());

    f.clearFrames();
    page->flushFrameButton()->click();
    QVERIFY(f.waitForFrames(10));
    QTest::qWait(150);
    const auto frames = f.frames();
    QCOMPARE(codesOf(frames).toHex(' '), QByteArray("d5 db 20 dd 22 d5 db 20 dd 22"));
    // Integer division gives the frame number: requests 0-4 ask for frame 0, requests 5-9 for
    // frame 1.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(frames[i].payload, QByteArray(1, char(i / 5)));
    checkGaps(frames);
    QTRY_COMPARE(page->frameRows().size(), 2);
    CanFrame *second = page->frameRows()[1]->frame();
    QCOMPARE(second->standardIdEdit()->text(), QStringLiteral("07ff"));
    QCOMPARE(second->extendedIdEdit()->text(), QStringLiteral("12345678"));
    QCOMPARE(second->idTypeCombo()->currentIndex(), 1);
    QCOMPARE(second->messageTypeCombo()->currentIndex(), 1);
    QCOMPARE(second->dataLengthLabel()->text(), QStringLiteral("8"));
    // The sources may arrive after the rows are there, hence the retry.
    QTRY_COMPARE(w->m_data.canFrames[1].byteSource[0], quint8(254));
}

void tst_E2eAccessory::writeBeforeFramesFetched()
{
    // The handset reports three frames and none has been fetched: neither
    // Write Data nor write-all may tell it that it has fewer (D6 00 erases
    // them); a box asks for the refresh. A frame added meanwhile does not
    // stand in for the three.
    HandsetFixture f;
    CustomConfig *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error()));
    MainWindow *w = f.window();
    HandsetState &s = f.handset().state();
    for (int i = 0; i < 3; ++i)
        s.answer(0xD6, QByteArray::fromHex("03").append(char(i)).append(QByteArray(9, '\0')));
    QCOMPARE(s.canFrameCount(), 3);
    w->hub()->button(QStringLiteral("customConfig"))->click();
    QVERIFY(f.waitForFrame(0x24));
    QTRY_COMPARE(int(w->m_data.CANFrameCnt), 3);
    page->addFrameButton()->click();

    const QString box = QStringLiteral("|refresh the CAN frames first, nothing written!");
    // Even with Yes as the answer to questions, no frame may go out here.
    f.setAnswer(true);
    f.clearFrames();
    // dialogs() keeps growing, so mid(before) picks out the boxes raised from here on; exactly one
    // is allowed.
    int before = f.dialogs().size();
    w->hub()->button(QStringLiteral("saveData"))->click();
    // No frame is expected, so there is none to wait for; a fixed time has to do.
    QTest::qWait(300);
    QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));
    QCOMPARE(f.dialogs().mid(before), QStringList{QStringLiteral("写入数据") + box});
    QVERIFY(w->hub()->button(QStringLiteral("saveData"))->isEnabled());

    before = f.dialogs().size();
    w->writeAll();
    QTest::qWait(300);
    QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));
    QCOMPARE(f.dialogs().mid(before), QStringList{QStringLiteral("写入配置文件") + box});
    QCOMPARE(s.canFrameCount(), 3);

    // Once refreshed, the page writes its three frames.
    page->flushFrameButton()->click();
    // Three, not four: the row added by hand is gone once the handset's frames are in.
    QTRY_COMPARE(page->frameRows().size(), 3);
    QTest::qWait(200);
    f.clearFrames();
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY(f.waitForFrame(0x25));
    QCOMPARE(f.frames(0xD6).size(), 3);
    QCOMPARE(s.canFrameCount(), 3);
}

QTEST_MAIN(tst_E2eAccessory)
#include "tst_e2e_accessory.moc"
