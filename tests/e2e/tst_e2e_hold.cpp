// SPDX-License-Identifier: GPL-3.0-or-later
// The channel hold page against the handset emulator: opening reads the hold
// settings, edits go out as one B5 frame and come back on the next read, the
// bars follow the stream, and a parameter file carries the hold settings to
// the handset again.
#include "app/mainwindow.h"
#include "data/holdcodec.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "savedfiles.h"
#include "link/handsetlink.h"
#include "pages/channellisteninterface.h"
#include "pages/sbushold.h"
#include "views/channeldecoder.h"
#include "widgets/mcheckbox.h"
#include "widgets/sbuschannel.h"
#include "wirechecks.h"

#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QtTest>

namespace {
using WireChecks::checkGaps;
using WireChecks::waitForReply;
QString describe(const QVector<HandsetFixture::Frame> &frames)
{
    QStringList out;
    for (const auto &f : frames) {
        QString t = QString::number(f.code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        if (!f.payload.isEmpty())
            t += QStringLiteral(" [%1]").arg(QString::fromLatin1(f.payload.toHex(' ').toUpper()));
        out << t;
    }
    return out.join(QStringLiteral(", "));
}

void tick(MCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, box->boxRect().center());
}

quint16 shownMask(SbusHold *page, int output)
{
    quint16 m = 0;
    for (int c = 0; c < 16; ++c)
        if (page->channelBox(output, c)->checked()) m |= quint16(1u << c);
    return m;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// SBUS1 on SB with gear masks 0x0005, 0x8100, 0x0f00; SBUS2 without a switch.
const QByteArray stored = QByteArray::fromHex("00 01 0500 0081 000f ff 0100 0200 0400");
} // namespace

class tst_E2eHold : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Prompts::setFileHook(nullptr); }
    void openEditWriteRead();
    void barsFollowTheStream();
    void parameterFileRoundTrip();

private:
    // An identified ALDER window whose handset holds `stored`, with the hold page open.
    SbusHold *openPage(HandsetFixture &f);
};

SbusHold *tst_E2eHold::openPage(HandsetFixture &f)
{
    if (!f.start(QStringLiteral("ALDER"), 1)) return nullptr;
    if (f.handset().state().answer(0xB5, stored).payload != QByteArray(1, '\0')) return nullptr;
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    f.clearFrames();
    QSignalSpy replies(w->link(), &HandsetLink::signal_information);
    w->hub()->button(QStringLiteral("holdConfig"))->click();
    if (!waitForReply(replies, CodeID::ChannelHold)) return nullptr;
    return qobject_cast<SbusHold *>(w->hub()->page(2));
}

void tst_E2eHold::openEditWriteRead()
{
    HandsetFixture f;
    SbusHold *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error() + f.dump()));
    MainWindow *w = f.window();
    QVERIFY(page->isVisible());
    QCOMPARE(w->hub()->pageIndex(), 2);

    // Opening: the channels-only stream, battery reports off, the hold read.
    const auto opening = f.frames();
    QCOMPARE(describe(opening), QStringLiteral("E5 [01 32], AD [00], B4 [00]"));
    checkGaps(opening);
    QVERIFY(!f.handset().streamHasHeader());

    // The page shows what the handset holds.
    QCOMPARE(page->switchCombo(0)->currentText(), QStringLiteral("SB"));
    QCOMPARE(page->editedGear(0), 0);
    QCOMPARE(shownMask(page, 0), quint16(0x0005));
    QCOMPARE(page->switchCombo(1)->currentText(), QStringLiteral("NONE"));
    QVERIFY(!page->channelBox(1, 0)->checkEnable());

    // Edit as the user would: SBUS1 gear 1 gains CH03 and loses CH16; SBUS2
    // gets switch SC with CH09 held in gear 0.
    tick(page->gearBox(0, 1));
    QCOMPARE(shownMask(page, 0), quint16(0x8100));
    tick(page->channelBox(0, 2));
    tick(page->channelBox(0, 15));
    page->switchCombo(1)->setCurrentIndex(3);
    QCOMPARE(shownMask(page, 1), quint16(0));
    tick(page->channelBox(1, 8));

    f.clearFrames();
    f.setAnswer(true);
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY(f.waitForFrame(0xB5));
    const QByteArray written = QByteArray::fromHex("00 01 0500 0401 000f 02 0001 0200 0400");
    QCOMPARE(describe(f.frames()), describe({{0xB5, written, 0}}));
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入数据|确认要写入数据吗!"));
    QVERIFY(f.handset().refusedWrites().isEmpty());
    QCOMPARE(f.handset().state().stored(0xB4).mid(1), written.mid(1));

    // Unsaved changes on screen, then a read: the page shows the handset again.
    page->switchCombo(0)->setCurrentIndex(0);
    page->switchCombo(1)->setCurrentIndex(1);
    f.clearFrames();
    QSignalSpy replies(w->link(), &HandsetLink::signal_information);
    // The read would lose them: asked first, and discarded.
    f.answerEdits(QStringLiteral("pushButton_discard"));
    w->hub()->button(QStringLiteral("readData"))->click();
    QCOMPARE(f.dialogs().last().section(QLatin1Char('|'), 0, 0), QStringLiteral("未写入的修改"));
    QVERIFY(waitForReply(replies, CodeID::ChannelHold));
    QCOMPARE(describe(f.frames()), QStringLiteral("B4 [00]"));
    QCOMPARE(page->switchCombo(0)->currentText(), QStringLiteral("SB"));
    QCOMPARE(shownMask(page, 0), quint16(0x0005));
    tick(page->gearBox(0, 1));
    QCOMPARE(shownMask(page, 0), quint16(0x0104));
    QCOMPARE(page->switchCombo(1)->currentText(), QStringLiteral("SC"));
    QCOMPARE(page->editedGear(1), 0);
    QCOMPARE(shownMask(page, 1), quint16(0x0100));
}

void tst_E2eHold::barsFollowTheStream()
{
    HandsetFixture f;
    SbusHold *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error() + f.dump()));

    // The bars show the last frame the handset sent (its first byte is the mode).
    const auto matches = [&] {
        const QByteArray sent = f.handset().lastChannelPayload();
        if (sent.size() != 65) return false;
        for (int k = 0; k < 32; ++k) {
            const int shown = page->channelBar(k / 16, k % 16)->val();
            const int raw = ChannelDecoder::word(sent, 1 + 2 * k);
            if (shown != qBound(-150, ChannelDecoder::sbusValue(raw), 150)) return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(matches(), 5000);

    // And they move while the handset's controls do.
    QSet<int> seen[2];
    QTRY_VERIFY_WITH_TIMEOUT((seen[0].insert(page->channelBar(0, 6)->val()),
                              seen[1].insert(page->channelBar(1, 9)->val()),
                              seen[0].size() >= 3 && seen[1].size() >= 3),
                             5000);
}

void tst_E2eHold::parameterFileRoundTrip()
{
    HandsetFixture f;
    SbusHold *page = openPage(f);
    QVERIFY2(page, qPrintable(f.error() + f.dump()));
    MainWindow *w = f.window();

    const QString path = f.appFolder() + QStringLiteral("/hold.cfg");
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    w->hub()->button(QStringLiteral("saveConfigFile"))->click();
    const QByteArray saved = readAll(path);
    const QByteArray section = "</sbus2Default>\r\n"
                               "<sbusHoldSwitch>1,255;</sbusHoldSwitch>\r\n"
                               "<sbus1-0>1,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0;</sbus1-0>\r\n"
                               "<sbus2-0>1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;</sbus2-0>\r\n"
                               "<sbus1-1>0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,1;</sbus1-1>\r\n"
                               "<sbus2-1>0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0;</sbus2-1>\r\n"
                               "<sbus1-2>0,0,0,0,0,0,0,0,1,1,1,1,0,0,0,0;</sbus1-2>\r\n"
                               "<sbus2-2>0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0;</sbus2-2>\r\n"
                               "<ckeyMap>";
    QVERIFY2(saved.contains(section), saved.constData());

    // Change the handset through the page, then load the file: write-all puts
    // the saved hold settings back, and the page shows them.
    page->switchCombo(0)->setCurrentIndex(4);
    tick(page->channelBox(0, 0));
    w->hub()->button(QStringLiteral("saveData"))->click();
    QVERIFY(f.waitForFrame(0xB5));
    QCOMPARE(f.handset().state().stored(0xB4).toHex(' '),
             QByteArray::fromHex("00 03 0100 0081 000f ff 0100 0200 0400").toHex(' '));
    QCOMPARE(page->switchCombo(0)->currentText(), QStringLiteral("SD"));

    f.clearFrames();
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    QCOMPARE(f.dialogs().last(), QStringLiteral("写入配置文件|确认要写入配置文件参数吗！"));
    QVERIFY(f.waitForFrame(0xB5));
    const auto hold = f.frames(0xB5);
    QCOMPARE(hold.size(), 1);
    QCOMPARE(hold[0].payload.toHex(' '), stored.toHex(' '));
    QCOMPARE(f.codes().indexOf(0xB5), 4); // after the four SBUS frames
    QCOMPARE(f.handset().state().stored(0xB4), stored);
    QCOMPARE(page->switchCombo(0)->currentText(), QStringLiteral("SB"));
    QCOMPARE(shownMask(page, 0), quint16(0x0005));

    // Saved again, the file is the same.
    w->hub()->button(QStringLiteral("saveConfigFile"))->click();
    QCOMPARE(SavedFiles::withoutSaveTime(readAll(path)), SavedFiles::withoutSaveTime(saved));
}

QTEST_MAIN(tst_E2eHold)
#include "tst_e2e_hold.moc"
