// SPDX-License-Identifier: GPL-3.0-or-later
#include "canviewer.h"

#include "accessory/canreceive.h"
#include "handsetemulator.h"
#include "link/dispatcher.h"
#include "link/frame.h"
#include "link/framequeue.h"
#include "link/messagetable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QtTest/QTest>

#include <ctime>

namespace {
constexpr int FramesPerSecond = 500;
constexpr int TickMs = 2;

double processCpuMs()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

struct Run
{
    int sent = 0;
    double cpuMs = 0;
    double wallMs = 0;
};

// Every tick hands the bytes of the frames owed by now to the parser, as one read of
// the port would; the frames go on from the receive queue in the event loop. Without a
// viewer only the pacing and the parser run.
Run stream(canReceive *viewer, int seconds, int firstFrame, FrameQueue &queue)
{
    FrameParser parser;
    Dispatcher dispatcher;
    QObject::connect(&queue, &FrameQueue::frameReady, &dispatcher,
                     [&dispatcher](const Frame &f) { dispatcher.dispatch(f); });
    if (viewer) {
        // As the main window does: shown on every message, the payload handed in.
        QObject::connect(&dispatcher, &Dispatcher::canReceiveAnnounced, viewer, &QWidget::show);
        QObject::connect(&dispatcher, &Dispatcher::canFrameReceived, viewer, &canReceive::addFrame);
    }
    Run run;
    QElapsedTimer wall;
    const auto feed = [&] {
        const qint64 owed = wall.elapsed() * FramesPerSecond / 1000;
        QByteArray bytes;
        for (; run.sent < owed; ++run.sent)
            bytes +=
                FrameBuilder::variable(MessageTable::Code::CanReceive,
                                       HandsetEmulator::canFramePayload(firstFrame + run.sent));
        if (bytes.isEmpty()) return;
        parser.append(bytes);
        Frame f;
        while (parser.next(f))
            queue.push(f);
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(TickMs);
    QObject::connect(&tick, &QTimer::timeout, feed);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const double cpu0 = processCpuMs();
    wall.start();
    tick.start();
    loop.exec();
    tick.stop();
    run.cpuMs = processCpuMs() - cpu0;
    run.wallMs = double(wall.elapsed());
    // The last frames still queued and the viewer's last update.
    QTest::qWait(3 * canReceive::UpdateInterval);
    return run;
}
} // namespace

void benchCanViewer(QTextStream &out, int seconds)
{
    out << "\nCAN receive window at " << FramesPerSecond << " frames/s for " << seconds << " s\n";
    out.flush();
    FrameQueue idleQueue;
    const Run idle = stream(nullptr, seconds, 0, idleQueue);

    canReceive viewer;
    viewer.show();
    if (!QTest::qWaitForWindowExposed(&viewer)) return;
    // Past the first screenful, so lines give way as they will after a minute.
    const int warmUp = 2 * canReceive::MaxFrames;
    FrameQueue warmQueue;
    {
        FrameParser parser;
        Dispatcher dispatcher;
        QObject::connect(&dispatcher, &Dispatcher::canFrameReceived, &viewer,
                         &canReceive::addFrame);
        for (int i = 0; i < warmUp; ++i) {
            parser.append(FrameBuilder::variable(MessageTable::Code::CanReceive,
                                                 HandsetEmulator::canFramePayload(i)));
            Frame f;
            while (parser.next(f))
                dispatcher.dispatch(f);
        }
        QTest::qWait(3 * canReceive::UpdateInterval);
    }
    viewer.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();

    FrameQueue queue;
    const Run r = stream(&viewer, seconds, warmUp, queue);
    // On screen: the newest frames, one line each, in order (older ones give way in steps).
    const int shown = viewer.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
    QString newest;
    for (int i = r.sent - shown; i < r.sent; ++i) {
        if (!newest.isEmpty()) newest += QLatin1Char('\n');
        newest += canReceive::formatFrame(HandsetEmulator::canFramePayload(warmUp + i));
    }
    const bool newestShown = shown >= qMin(r.sent, canReceive::MaxFrames - canReceive::TrimStep) &&
                             shown <= canReceive::MaxFrames && viewer.text() == newest;
    const double perFrameUs =
        r.sent ? (r.cpuMs - idle.cpuMs * r.wallMs / qMax(1.0, idle.wallMs)) * 1000.0 / r.sent : 0;
    out << QString::asprintf("idle pacing: %.1f %% of a core\n", 100.0 * idle.cpuMs / idle.wallMs)
        << QString::asprintf("viewer:      %.1f %% of a core, %.1f us CPU per frame beyond the "
                             "idle pacing, %.0f frames/s\n",
                             100.0 * r.cpuMs / r.wallMs, perFrameUs, r.sent * 1000.0 / r.wallMs)
        << QString::asprintf("frames: %d sent, %d counted%s, %d dropped by the receive queue; "
                             "the newest %d shown: %s\n",
                             r.sent, viewer.count(),
                             viewer.count() == r.sent ? " (all)" : " (LOST)", queue.dropped(),
                             shown, newestShown ? "yes" : "NO");
    out.flush();
}
