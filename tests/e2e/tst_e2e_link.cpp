// SPDX-License-Identifier: GPL-3.0-or-later
// The link under stress against the handset emulator: replies that arrive
// while a handler waits or a box is open, floods, and stray bytes.
#include "app/mainwindow.h"
#include "data/modeldefaults.h"
#include "handsetfixture.h"
#include "link/eventwait.h"
#include "link/handsetlink.h"
#include "views/modelview.h"

#include <QDialog>
#include <QFile>
#include <QMutex>
#include <QTimer>
#include <QtTest>

namespace {
QStringList g_linkLog;
QtMessageHandler g_previous = nullptr;

void recordLinkLog(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && qstrcmp(context.category, "selvane.link") == 0) g_linkLog << text;
    if (g_previous) g_previous(type, context, text);
}
} // namespace

class tst_E2eLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { g_previous = qInstallMessageHandler(recordLinkLog); }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    void cleanup();
    void replyWhileSetUpWaitsIsHandledAtOnce();
    void portIsDrainedWhileABoxIsOpen();
    void strayStartByteDoesNotStallTheView();
};

void tst_E2eLink::cleanup()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    g_linkLog.clear();
}

void tst_E2eLink::replyWhileSetUpWaitsIsHandledAtOnce()
{
    // The error reply to the set-up's E5 arrives while the set-up still waits
    // and then holds the missing-file box open; once the set-up returns it is
    // handled, although the handset sends nothing more (no stream runs).
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("CEDAR"), 1), qPrintable(f.error()));
    QVERIFY(QFile::remove(f.appFolder() + QStringLiteral("/config/") + ModelDefaults::fileName(2)));
    f.handset().failReplies(0xE5, 1);
    f.setDialogHandler([](QDialog *d) { QTimer::singleShot(400, d, &QDialog::accept); });
    MainWindow *w = f.createMainWindow();
    QTRY_VERIFY(w->hub());
    QVERIFY(!f.handset().isStreaming());
    QTRY_VERIFY_WITH_TIMEOUT(g_linkLog.contains(QStringLiteral("开始通道数据上传失败")), 1500);
    QVERIFY(f.dialogs().join(QLatin1Char('\n')).contains(ModelDefaults::fileName(2)));
}

void tst_E2eLink::portIsDrainedWhileABoxIsOpen()
{
    // The stream runs at 200 frames/s while the set-up's box is open for a
    // second: the port's buffer stays near empty, and the view shows the
    // newest picture right after the box closes.
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ALDER"), 1), qPrintable(f.error()));
    QVERIFY(QFile::remove(f.appFolder() + QStringLiteral("/config/") + ModelDefaults::fileName(0)));
    f.handset().setStreamRate(200);
    qint64 held = -1;
    int channelFramesAtClose = 0;
    f.setDialogHandler([&](QDialog *d) {
        QTimer::singleShot(1000, d, [&, d] {
            if (MainWindow *window = HandsetFixture::runningWindow();
                window && window->link()->serialPort())
                held = window->link()->serialPort()->bytesAvailable();
            channelFramesAtClose = f.handset().channelFramesSent();
            d->accept();
        });
    });
    MainWindow *w = f.createMainWindow();
    QTRY_VERIFY(w->hub());
    QVERIFY(f.handset().isStreaming());
    QVERIFY2(channelFramesAtClose > 100, qPrintable(QString::number(channelFramesAtClose)));
    // A few frames at most may sit in the port between two reads.
    QVERIFY2(held >= 0 && held < 1024, qPrintable(QString::number(held)));
}

void tst_E2eLink::strayStartByteDoesNotStallTheView()
{
    // FA A5 FF FF claims a 65535-byte frame: it is noise, and the frames right
    // behind it reach the view at once.
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("HAZEL"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    ModelView *view = w->modelView(4);
    QVERIFY(view);
    int frames = 0;
    connect(w->link(), &HandsetLink::signal_information, this,
            [&frames](CodeID code, const QByteArray &) {
                if (code == ChannelData) ++frames;
            });
    f.handset().sendRaw(QByteArray::fromHex("faa5ffff"));
    frames = 0;
    // Five frames take 100 ms at 50 frames/s; held back behind the claim they
    // would take 13 s.
    QTRY_VERIFY_WITH_TIMEOUT(frames >= 5, 2000);
}

QTEST_MAIN(tst_E2eLink)
#include "tst_e2e_link.moc"
