// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewcost.h"

#include "channelanimator.h"
#include "handsetmodel.h"
#include "link/dispatcher.h"
#include "link/frame.h"
#include "link/messagetable.h"
#include "views/modelview.h"
#include "widgets/staticlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QScopedPointer>
#include <QTextStream>
#include <QTimer>
#include <QtTest/QTest>

#include <ctime>

namespace {
constexpr int Width = 1280;
constexpr int Height = 800;
constexpr int FrameInterval = 20; // ms: the handset streams 50 frames/s
constexpr int PaintRounds = 50;
constexpr int WarmUpFrames = 30 * 1000 / FrameInterval;

double processCpuMs()
{
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

// ms of one synchronous repaint of the whole widget and its children.
double paintMs(QWidget *w)
{
    w->repaint();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < PaintRounds; ++i)
        w->repaint();
    return t.nsecsElapsed() / 1e6 / PaintRounds;
}

struct Stream
{
    double cpuMsPerFrame = 0;
    double corePercent = 0;
    double paintsPerFrame = 0;
};

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest) ++paints;
        return false;
    }
};

// Feeds one animated frame every 20 ms for the given time, through the parser and
// the dispatch into view (none: the timer and the parser alone), and measures the
// process CPU time over the run.
Stream stream(int model, ModelView *view, int seconds)
{
    FrameParser parser;
    Dispatcher dispatcher;
    if (view)
        QObject::connect(&dispatcher, &Dispatcher::information, view, &ModelView::slot_information);
    const HandsetModel &m = HandsetModel::at(model);
    qint64 clock = 0;
    int frames = 0;
    const auto feed = [&] {
        parser.append(FrameBuilder::variable(MessageTable::Code::ChannelData,
                                             ChannelAnimator::payload(m, true, clock)));
        clock += FrameInterval;
        ++frames;
        Frame f;
        while (parser.next(f))
            dispatcher.dispatch(f);
    };
    // What a user sees after the stream's first half minute: by then the controls have
    // swept their travel, and the pictures the widgets keep per position all exist.
    for (int i = 0; i < WarmUpFrames; ++i) {
        feed();
        QCoreApplication::processEvents();
    }
    frames = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(FrameInterval);
    QObject::connect(&tick, &QTimer::timeout, feed);
    PaintCounter counter;
    if (view) view->installEventFilter(&counter);
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    const double cpu0 = processCpuMs();
    wall.start();
    tick.start();
    loop.exec();
    tick.stop();
    const double cpu = processCpuMs() - cpu0;
    Stream s;
    s.cpuMsPerFrame = frames ? cpu / frames : 0;
    s.corePercent = 100.0 * cpu / double(wall.elapsed());
    s.paintsPerFrame = frames ? double(counter.paints) / frames : 0;
    return s;
}
} // namespace

void benchViewCost(QTextStream &out, int seconds, const QString &only)
{
    out << "\nview cost at " << Width << " x " << Height << ", " << 1000 / FrameInterval
        << " frames/s for " << seconds << " s per model\n"
        << "model   paint ms uncached  paint ms  stream: CPU ms/frame  % of a core  paints/frame\n";
    {
        QWidget empty;
        empty.resize(Width, Height);
        empty.show();
        if (!QTest::qWaitForWindowExposed(&empty)) return;
        const double paint = paintMs(&empty);
        const Stream s = stream(0, nullptr, seconds);
        out << QString::asprintf("%-7s %17s  %8.3f  %20.3f  %11.1f\n", "(empty)", "", paint,
                                 s.cpuMsPerFrame, s.corePercent);
        out.flush();
    }
    for (int model = 0; model < HandsetModel::count(); ++model) {
        if (!only.isEmpty() && HandsetModel::at(model).id != only) continue;
        QScopedPointer<ModelView> view(createModelView(model, nullptr));
        view->resize(Width, Height);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.data())) return;
        StaticLayer::setEnabled(false);
        const double uncached = paintMs(view.data());
        StaticLayer::setEnabled(true);
        const double cached = paintMs(view.data());
        const Stream s = stream(model, view.data(), seconds);
        out << QString::asprintf("%-7s %17.3f  %8.3f  %20.3f  %11.1f  %12.2f\n",
                                 qPrintable(HandsetModel::at(model).id), uncached, cached,
                                 s.cpuMsPerFrame, s.corePercent, s.paintsPerFrame);
        out.flush();
    }
}
