// SPDX-License-Identifier: GPL-3.0-or-later
// A model view inside the real main window, against the handset emulator: the picture
// follows the stream, calibration runs through the handset's replies (an error reply to
// the finish ends it too), and the channel-configuration button leads to the hub.

#include "handsetfixture.h"
#include "pages/channellisteninterface.h"
#include "views/channeldecoder.h"
#include "views/modelview.h"
#include "widgets/sbuschannel.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// SBUS 1 channel 1 of the last frame the handset sent (after its leading byte).
int lastSbus1(HandsetFixture &f, int headerSize)
{
    const QByteArray p = f.handset().lastChannelPayload();
    if (p.size() != 1 + headerSize + 64) return -1000;
    return ChannelDecoder::sbusValue(ChannelDecoder::word(p, 1 + headerSize));
}
} // namespace

class TestModelViewFlow : public QObject
{
    Q_OBJECT
private slots:
    void streamCalibrationAndHub();
    void configButtonBeforeTheHubExists();
};

void TestModelViewFlow::streamCalibrationAndHub()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("MAPLE"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    ModelView *view = w->modelView(3);
    QVERIFY(view);
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(view));
    QCOMPARE(QString::fromLatin1(view->metaObject()->className()),
             QStringLiteral("MapleInterface"));

    // The bars follow what the handset sends.
    QVERIFY(f.waitForChannelFrames(5));
    QTRY_COMPARE(view->bar(0, 0)->val(), lastSbus1(f, view->headerSize()));

    // The button sits hidden at the top left until its place is double-clicked.
    QTRY_VERIFY(!view->hotRect().isEmpty());
    QPushButton *button = view->calibrationButton();
    QVERIFY(button->isHidden());
    QTest::mouseDClick(view, Qt::LeftButton, {}, view->hotRect().center());
    QVERIFY(button->isVisible());

    f.clearFrames();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(f.waitForFrame(0xE6, QByteArray()));
    QTRY_VERIFY(view->isCalibrating());
    QCOMPARE(button->text(), QStringLiteral("完成校准"));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(f.waitForFrame(0xE7, QByteArray()));
    QTRY_VERIFY(!view->isCalibrating());
    QCOMPARE(button->text(), QStringLiteral("遥杆校准"));

    // The handset refuses to finish: the mode still ends on screen.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(view->isCalibrating());
    f.handset().failReplies(0xE7, 1);
    f.clearFrames();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(f.waitForFrame(0xE7));
    QTRY_VERIFY(!view->isCalibrating());

    // Channel configuration: the view goes, the hub comes and the stream stops.
    f.clearFrames();
    QTest::mouseClick(view->configButton(), Qt::LeftButton);
    QVERIFY(view->isHidden());
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->hub()));
    QVERIFY(f.waitForFrame(0xE4));
    QTRY_VERIFY(!f.handset().isStreaming());
}

void TestModelViewFlow::configButtonBeforeTheHubExists()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    // The click has to land while the window waits between showing the view and
    // building the hub, so it comes from a timer that runs inside that wait.
    ModelView *clicked = nullptr;
    QTimer poll;
    poll.setInterval(1);
    connect(&poll, &QTimer::timeout, this, [&] {
        // The reply may come while the window is still being constructed.
        MainWindow *m = HandsetFixture::runningWindow();
        auto *view = m ? qobject_cast<ModelView *>(m->centralWidget()) : nullptr;
        if (!clicked && view && !m->hub()) {
            clicked = view;
            view->configButton()->click();
        }
    });
    poll.start();
    MainWindow *w = f.createMainWindow();
    QVERIFY(w);
    QTRY_VERIFY(w->hub());
    poll.stop();
    QVERIFY(clicked);
    // Still the picture of the handset, not an empty window.
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(clicked));
    QVERIFY(clicked->isVisible());
}

QTEST_MAIN(TestModelViewFlow)
#include "tst_modelview_flow.moc"
