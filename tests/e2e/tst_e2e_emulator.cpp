// SPDX-License-Identifier: GPL-3.0-or-later
// The real main window against the emulated handset over a pseudo-terminal:
// identification of every model, the live stream, the hub and closing.
#include "app/mainwindow.h"
#include "handsetfixture.h"
#include "handsetmodel.h"
#include "handsetstate.h"
#include "link/handsetlink.h"
#include "pages/channellisteninterface.h"
#include "views/modelview.h"

#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QtTest>

namespace {
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(char(v));
    return out;
}

/// Sizes of the payloads delivered for one identifier.
QVector<int> sizesOf(const QSignalSpy &spy, CodeID id)
{
    QVector<int> sizes;
    for (const QList<QVariant> &args : spy)
        if (args.at(0).value<CodeID>() == id) sizes << args.at(1).toByteArray().size();
    return sizes;
}
} // namespace

class tst_E2eEmulator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<CodeID>("CodeID"); }
    void identification_data();
    void identification();
    void hubAndBack();
    void everyPageReadsAndWrites_data();
    void everyPageReadsAndWrites();
    void closing();
};

void tst_E2eEmulator::identification_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("module");
    QTest::addColumn<bool>("roughLine"); // noise bytes and frames cut into pieces

    for (int m = 0; m < HandsetModel::count(); ++m)
        QTest::addRow("%s", qPrintable(HandsetModel::at(m).id)) << m << (m % 3) << false;
    QTest::newRow("HAZEL over a rough line") << 4 << 2 << true;
}

void tst_E2eEmulator::identification()
{
    QFETCH(int, model);
    QFETCH(int, module);
    QFETCH(bool, roughLine);

    HandsetFixture f;
    QVERIFY2(f.start(model, module), qPrintable(f.error()));
    if (roughLine) {
        f.handset().setNoiseEvery(1);
        f.handset().setSplitFrames(true);
    }
    MainWindow *w = f.createMainWindow();
    QVERIFY(w);
    QVERIFY(w->link()->serialPort() && w->link()->serialPort()->isOpen());
    QCOMPARE(w->link()->serialPort()->portName(), f.appFolder() + QStringLiteral("/ttySIM"));

    QSignalSpy delivered(w->link(), &HandsetLink::signal_information);
    QTRY_VERIFY_WITH_TIMEOUT(w->hub() && f.handset().isStreaming(), 5000);

    // Handshake then the stream of the model view, in this order, nothing else.
    const QVector<HandsetFixture::Frame> frames = f.frames();
    QVERIFY(frames.size() >= 3);
    QCOMPARE(frames[0].code, quint8(0xDF));
    QCOMPARE(frames[1].code, quint8(0xFF));
    QVERIFY(frames[0].payload.isEmpty() && frames[1].payload.isEmpty());
    // The window settles for 1000 ms before it asks, 100 ms between the questions.
    QVERIFY2(frames[0].ms - f.windowCreatedMs() >= 1000, qPrintable(f.dump()));
    QVERIFY2(frames[1].ms - frames[0].ms >= 80, qPrintable(f.dump()));
    QCOMPARE(frames[2].code, quint8(0xE5));
    QCOMPARE(frames[2].payload, bytes({0x02, 0x32}));

    QCOMPARE(w->m_data.m_module, module);
    QCOMPARE(w->m_data.modelIndex, model);
    QCOMPARE(w->m_modelId, HandsetModel::at(model).id);
    QVERIFY(qobject_cast<ModelView *>(w->centralWidget()));
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->modelView(model)));
    QVERIFY(!w->hub()->isVisible());
    QVERIFY(f.handset().streamHasHeader());
    QCOMPARE(f.handset().streamRate(), 50);

    // The channel data reaches the views with the model's header and 64 SBUS bytes.
    QVERIFY(f.waitForChannelFrames(5));
    QTRY_VERIFY(sizesOf(delivered, ChannelData).size() >= 3);
    const int expected = HandsetModel::at(model).headerSize() + 64;
    for (int size : sizesOf(delivered, ChannelData))
        QCOMPARE(size, expected);
    QVERIFY2(f.dialogs().isEmpty(), qPrintable(f.dialogs().join(QLatin1Char('\n'))));
}

void tst_E2eEmulator::hubAndBack()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("CEDAR"), 1), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    QSignalSpy delivered(w->link(), &HandsetLink::signal_information);

    f.clearFrames();
    w->showHubPage();
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->hub()));
    QVERIFY(w->hub()->isVisible());
    QVERIFY(f.waitForFrame(0xA7));
    QVERIFY2(f.codes() == (QVector<quint8>{0xE4, 0xA3, 0xA7}), qPrintable(f.dump()));
    QCOMPARE(f.frames(0xA3).first().payload, bytes({0x00}));
    QCOMPARE(f.frames(0xA7).first().payload, bytes({0x00}));
    // E4, two waits, then the SBUS1 read.
    const QVector<HandsetFixture::Frame> frames = f.frames();
    QVERIFY2(frames[1].ms - frames[0].ms >= 170,
             qPrintable(QString::number(frames[1].ms - frames[0].ms)));
    QVERIFY(!f.handset().isStreaming());
    // The handset's SBUS1 settings and none values come back in full.
    QTRY_COMPARE(sizesOf(delivered, TuningData), QVector<int>{85});
    QTRY_COMPARE(sizesOf(delivered, NoneValues), QVector<int>{17});

    f.clearFrames();
    w->showModelView();
    QCOMPARE(w->centralWidget(), static_cast<QWidget *>(w->modelView(2)));
    QVERIFY(f.waitForFrame(0xE5, bytes({0x02, 0x32})));
    QVERIFY(f.handset().isStreaming());
    QVERIFY(f.waitForChannelFrames(2));
}

void tst_E2eEmulator::everyPageReadsAndWrites_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("module");
    QTest::newRow("MAPLE with the accessory module") << QStringLiteral("MAPLE") << 2;
    QTest::newRow("BIRCH with the radio module") << QStringLiteral("BIRCH") << 1;
}

void tst_E2eEmulator::everyPageReadsAndWrites()
{
    // Each page the hub offers opens, reads and writes against the handset, and
    // the handset takes every write as it is (length and content).
    QFETCH(QString, model);
    QFETCH(int, module);
    HandsetFixture f;
    QVERIFY2(f.start(model, module), qPrintable(f.error()));
    MainWindow *w = f.createIdentifiedWindow();
    QVERIFY(w);
    w->showHubPage();
    const char *const buttons[7] = {"sbus1Config",  "sbus2Config",         "holdConfig",
                                    "buttonConfig", "comprehensiveConfig", "rfradioConfig",
                                    "customConfig"};
    int written = 0;
    for (int page = 0; page < 7; ++page) {
        QPushButton *open = w->hub()->button(QString::fromLatin1(buttons[page]));
        if (!w->hub()->page(page) || !open || !open->isVisible())
            continue; // not on this handset, or not built yet
        f.clearFrames();
        open->click();
        QCOMPARE(w->hub()->pageIndex(), page);
        QVERIFY2(!f.frames().isEmpty(), buttons[page]);
        w->hub()->button(QStringLiteral("saveData"))->click();
        const QVector<quint8> codes = f.codes();
        const bool wrote = std::any_of(codes.begin(), codes.end(),
                                       [](quint8 c) { return HandsetState::readCodeOf(c) != 0; });
        QVERIFY2(wrote, qPrintable(QStringLiteral("%1: %2").arg(buttons[page], f.dump())));
        QVERIFY2(f.handset().refusedWrites().isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(buttons[page], f.dump())));
        ++written;
    }
    QVERIFY(written > 0);
}

void tst_E2eEmulator::closing()
{
    HandsetFixture f;
    QVERIFY2(f.start(QStringLiteral("ROWAN"), 0), qPrintable(f.error()));
    QVERIFY(f.createIdentifiedWindow());
    f.clearFrames();
    QVERIFY(f.closeWindow());
    const QVector<HandsetFixture::Frame> frames = f.frames();
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[0].code, quint8(0xE4));
    QCOMPARE(frames[1].code, quint8(0xAD));
    QCOMPARE(frames[1].payload, bytes({0x00}));
    const qint64 gap = frames[1].ms - frames[0].ms;
    // One 100 ms wait; the port writes when the event loop gets to it, which may
    // shorten the gap on the wire by a few milliseconds.
    QVERIFY2(gap >= 80 && gap <= 200, qPrintable(QString::number(gap)));
    QVERIFY(!f.handset().isStreaming());
    QVERIFY(!f.handset().reportsOn());
}

QTEST_MAIN(tst_E2eEmulator)
#include "tst_e2e_emulator.moc"
