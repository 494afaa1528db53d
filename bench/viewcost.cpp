// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewcost.h"

#include "channelanimator.h"
#include "data/parameterset.h"
#include "handsetmodel.h"
#include "link/dispatcher.h"
#include "link/frame.h"
#include "link/messagetable.h"
#include "pages/channellisteninterface.h"
#include "pages/comprehensiveconfig.h"
#include "pages/parameterpage.h"
#include "views/modelview.h"
#include "views/modelviewfactory.h"
#include "widgets/staticlayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QScopedPointer>
#include <QTextStream>
#include <QTimer>
#include <QtTest/QTest>

#include <ctime>
#include <functional>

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

using Receiver = std::function<void(CodeID, const QByteArray &)>;

// Feeds one animated frame every 20 ms for the given time, through the parser and
// the dispatch into receive (none: the timer and the parser alone), and measures the
// process CPU time over the run; paints are counted on the window of painted. The
// model view's frames carry the model's header, the pages' only the 32 channels.
Stream stream(int model, QWidget *painted, const Receiver &receive, int seconds,
              bool withHeader = true)
{
    FrameParser parser;
    Dispatcher dispatcher;
    if (receive) QObject::connect(&dispatcher, &Dispatcher::information, receive);
    QWidget *view = painted ? painted->window() : nullptr;
    const HandsetModel &m = HandsetModel::at(model);
    qint64 clock = 0;
    int frames = 0;
    const auto feed = [&] {
        parser.append(FrameBuilder::variable(MessageTable::Code::ChannelData,
                                             ChannelAnimator::payload(m, withHeader, clock)));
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

// The tool's style sheet, beside the program as the tool reads it.
void applyToolStyle(QWidget *w)
{
    QFile qss(QCoreApplication::applicationDirPath() + QStringLiteral("/config/StyleSheets.qss"));
    if (qss.open(QIODevice::ReadOnly)) w->setStyleSheet(QString::fromUtf8(qss.readAll()));
}

// Opens the hub's pages as the user does.
struct HubPages
{
    ChannelListenInterface &hub;

    // Shows the page behind a navigation button ("holdConfig" …) and lets it paint.
    ParameterPage *open(const char *button, int page)
    {
        if (QPushButton *b = hub.button(QString::fromLatin1(button))) b->click();
        QCoreApplication::processEvents();
        return hub.page(page);
    }
};

// The pages' hub as a window of the bench's size, in the tool's look.
struct HubWindow : HubPages
{
    ParameterSet data;
    ChannelListenInterface window{data, nullptr};

    HubWindow() : HubPages{window}
    {
        applyToolStyle(&window);
        window.resize(Width, Height);
    }
};

// The comprehensive page with its throttle section open.
ParameterPage *openThrottle(HubPages &w)
{
    auto *page = static_cast<ComprehensiveConfig *>(w.open("comprehensiveConfig", 4));
    if (page && !page->isSectionOpen(ComprehensiveConfig::Throttle))
        page->sectionHeader(ComprehensiveConfig::Throttle)->click();
    QCoreApplication::processEvents();
    return page;
}

// The resident memory of this process in KiB, -1 where it cannot be read.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void settleFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Feeds n frames of the stream to receive, each followed by a pass of the event loop.
void feedFrames(int n, bool withHeader, const Receiver &receive)
{
    const HandsetModel &m = HandsetModel::at(0);
    for (int i = 0; i < n; ++i) {
        QByteArray payload = ChannelAnimator::payload(m, withHeader, qint64(i) * 20);
        receive(ChannelData, payload.mid(1)); // the dispatch drops the mode byte
        QCoreApplication::processEvents();
    }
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
        const Stream s = stream(0, nullptr, Receiver(), seconds);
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
        ModelView *v = view.data();
        const Stream s = stream(
            model, v, [v](CodeID code, const QByteArray &data) { v->slot_information(code, data); },
            seconds);
        out << QString::asprintf("%-7s %17.3f  %8.3f  %20.3f  %11.1f  %12.2f\n",
                                 qPrintable(HandsetModel::at(model).id), uncached, cached,
                                 s.cpuMsPerFrame, s.corePercent, s.paintsPerFrame);
        out.flush();
    }

    // The pages that show live bars, in the hub as the tool shows them.
    const auto pageRow = [&](const char *name, ParameterPage *page) {
        if (!page) return;
        StaticLayer::setEnabled(false);
        const double uncached = paintMs(page);
        StaticLayer::setEnabled(true);
        const double cached = paintMs(page);
        const Stream s = stream(
            0, page,
            [page](CodeID code, const QByteArray &data) { page->slot_information(code, data); },
            seconds, false);
        out << QString::asprintf("%-7s %17.3f  %8.3f  %20.3f  %11.1f  %12.2f\n", name, uncached,
                                 cached, s.cpuMsPerFrame, s.corePercent, s.paintsPerFrame);
        out.flush();
    };
    HubWindow w;
    w.window.show();
    if (!QTest::qWaitForWindowExposed(&w.window)) return;
    pageRow("(hold)", w.open("holdConfig", 2));
    pageRow("(thrtl)", openThrottle(w));
}

int memoryChild(const QString &what)
{
    QTextStream out(stdout);
    if (what == QLatin1String("hello")) {
        QLabel hello(QStringLiteral("Hello, world"));
        hello.resize(Width, Height);
        hello.show();
        if (!QTest::qWaitForWindowExposed(&hello)) return 1;
        settleFor(500);
        out << residentKiB() << "\n";
        return 0;
    }
    // As the tool: one window, the model view streaming in it, then the hub in its
    // place with every page opened in turn while the pages' stream runs.
    QWidget window;
    applyToolStyle(&window);
    window.resize(Width, Height);
    ModelView *v = createModelView(0, &window);
    v->setGeometry(0, 0, Width, Height);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    feedFrames(200, true,
               [v](CodeID code, const QByteArray &data) { v->slot_information(code, data); });
    settleFor(300);
    out << residentKiB() << " ";
    ParameterSet data;
    auto *hub = new ChannelListenInterface(data, &window);
    hub->setGeometry(0, 0, Width, Height);
    v->hide();
    hub->show();
    settleFor(100);
    HubPages w{*hub};
    const auto toPages = [&w](CodeID code, const QByteArray &data) {
        for (int i = 0; i <= 6; ++i)
            if (ParameterPage *p = w.hub.page(i)) p->slot_information(code, data);
    };
    const char *const buttons[] = {"sbus1Config",  "sbus2Config",         "holdConfig",
                                   "buttonConfig", "comprehensiveConfig", "rfradioConfig",
                                   "customConfig"};
    for (int i = 0; i < 7; ++i) {
        if (i == 4)
            openThrottle(w);
        else
            w.open(buttons[i], i);
        feedFrames(50, false, toPages);
    }
    w.open("holdConfig", 2);
    feedFrames(50, false, toPages);
    settleFor(300);
    out << residentKiB() << "\n";
    return 0;
}

void benchMemory(QTextStream &out)
{
    const auto run = [](const QString &what) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory-of"), what});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) return QList<long>();
        QList<long> kib;
        for (const QByteArray &n : child.readAllStandardOutput().simplified().split(' '))
            kib.append(n.toLong());
        return kib;
    };
    const QList<long> hello = run(QStringLiteral("hello"));
    const QList<long> tool = run(QStringLiteral("tool"));
    out << "\nmemory (resident, MiB) at " << Width << " x " << Height << "\n";
    if (hello.isEmpty() || tool.size() < 2 || hello.first() <= 0) {
        out << "not measured here\n";
        return;
    }
    const double base = hello.first() / 1024.0;
    out << QString::asprintf("a Qt hello-world        %6.1f\n", base)
        << QString::asprintf("the model view          %6.1f  (%.2f x)\n", tool.at(0) / 1024.0,
                             tool.at(0) / 1024.0 / base)
        << QString::asprintf("after every page shown  %6.1f  (%.2f x)\n", tool.at(1) / 1024.0,
                             tool.at(1) / 1024.0 / base);
    out.flush();
}

void savePageShots(const QString &dir)
{
    HubWindow w;
    w.window.show();
    if (!QTest::qWaitForWindowExposed(&w.window)) return;
    const auto shoot = [&](ParameterPage *page, const QString &name) {
        if (!page) return;
        feedFrames(106, false, [page](CodeID code, const QByteArray &data) {
            page->slot_information(code, data);
        });
        settleFor(100);
        w.window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    };
    shoot(w.open("holdConfig", 2), QStringLiteral("page_hold"));
    shoot(openThrottle(w), QStringLiteral("page_throttle"));
}
