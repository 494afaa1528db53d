// SPDX-License-Identifier: GPL-3.0-or-later
// Received frames between the port's read handler and the dispatch: order,
// the stream kept to its newest frame, the bound, and handlers that wait.
#include "link/eventwait.h"
#include "link/framequeue.h"

#include <QTimer>
#include <QtTest>

namespace {
Frame frame(quint8 code, const QByteArray &payload = QByteArray())
{
    Frame f;
    f.code = code;
    f.payload = payload;
    return f;
}

QString describe(const QVector<Frame> &frames)
{
    QStringList out;
    for (const Frame &f : frames)
        out << QStringLiteral("%1:%2")
                   .arg(f.code, 2, 16, QLatin1Char('0'))
                   .arg(QString::fromLatin1(f.payload.toHex()));
    return out.join(QLatin1Char(' '));
}
} // namespace

class tst_FrameQueue : public QObject
{
    Q_OBJECT
private slots:
    void orderAndNewestStreamFrame();
    void heldFramesStayBounded_data();
    void heldFramesStayBounded();
    void waitingHandlerKeepsOrder();
    void ownerGoneDuringHandler();
};

void tst_FrameQueue::orderAndNewestStreamFrame()
{
    FrameQueue q;
    QVector<Frame> handled;
    connect(&q, &FrameQueue::frameReady, this, [&](const Frame &f) { handled << f; });
    q.push(frame(0xA5, "\x01"));
    q.push(frame(0xC0, "\x0a"));
    q.push(frame(0xA5, "\x02"));
    q.push(frame(0xFE, "\x0b"));
    q.push(frame(0xA5, "\x03"));
    q.push(frame(0xC2));
    QVERIFY(handled.isEmpty()); // nothing is handled inside push
    QCOMPARE(q.size(), 4);
    q.handlePending();
    QCOMPARE(handled.size(), 4);
    QCOMPARE(describe(handled), QStringLiteral("c0:0a fe:0b a5:03 c2:"));
    QCOMPARE(q.size(), 0);
    QCOMPARE(q.bytes(), 0);
    QCOMPARE(q.dropped(), 0);
}

void tst_FrameQueue::heldFramesStayBounded_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("payloadSize");
    QTest::newRow("many small frames") << FrameQueue::MaxFrames + 300 << 9;
    QTest::newRow("fewer large frames") << 2000 << 1024;
}

void tst_FrameQueue::heldFramesStayBounded()
{
    // A flood while nothing is handled (a handler waits behind a box).
    QFETCH(int, count);
    QFETCH(int, payloadSize);
    FrameQueue q;
    QVector<Frame> handled;
    connect(&q, &FrameQueue::frameReady, this, [&](const Frame &f) { handled << f; });
    for (int i = 0; i < count; ++i) {
        QByteArray p(payloadSize, char(i));
        p[0] = char(i & 0xFF);
        p[1 % payloadSize] = char(i >> 8);
        q.push(frame(0x26, p));
        q.push(frame(0xA5, QByteArray(95, char(i))));
        QVERIFY(q.size() <= FrameQueue::MaxFrames);
        QVERIFY(q.bytes() <= FrameQueue::MaxBytes);
    }
    QVERIFY(q.dropped() > 0);
    q.handlePending();
    QCOMPARE(q.size(), 0);
    // The newest frames survive, in order, and the stream's last frame is there.
    const Frame &last26 = handled.at(handled.size() - 2);
    QCOMPARE(last26.code, quint8(0x26));
    QCOMPARE(quint8(last26.payload.at(0)) | (quint8(last26.payload.at(1)) << 8), count - 1);
    QCOMPARE(handled.constLast().payload, QByteArray(95, char(count - 1)));
    QCOMPARE(handled.size() + q.dropped(), count + 1);
}

void tst_FrameQueue::waitingHandlerKeepsOrder()
{
    // The first handler waits while processing events; a frame pushed meanwhile
    // is not handled inside it, but right after it returns by the same pass,
    // with nothing more arriving.
    FrameQueue q;
    QStringList log;
    bool inside = false;
    connect(&q, &FrameQueue::frameReady, this, [&](const Frame &f) {
        QVERIFY(!inside);
        inside = true;
        log << QStringLiteral("begin %1").arg(f.code, 0, 16);
        if (f.code == 0xFF) {
            QTimer::singleShot(10, &q, [&q] { q.push(frame(0xE5, "\xee")); });
            waitWithEvents(120);
            q.handlePending(); // a nested pass does nothing while one runs
        }
        log << QStringLiteral("end %1").arg(f.code, 0, 16);
        inside = false;
    });
    q.push(frame(0xFF, "ALDER"));
    q.handlePending();
    QCOMPARE(log.size(), 4);
    QCOMPARE(log, QStringList({"begin ff", "end ff", "begin e5", "end e5"}));
}

void tst_FrameQueue::ownerGoneDuringHandler()
{
    auto *q = new FrameQueue;
    int handled = 0;
    connect(q, &FrameQueue::frameReady, this, [&](const Frame &) {
        ++handled;
        delete q;
    });
    q->push(frame(0xDF, "\x01"));
    q->push(frame(0xFF, "ALDER"));
    q->handlePending();
    QCOMPARE(handled, 1);
    waitWithEvents(20);
    QCOMPARE(handled, 1);
}

QTEST_GUILESS_MAIN(tst_FrameQueue)
#include "tst_framequeue.moc"
