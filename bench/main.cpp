// SPDX-License-Identifier: GPL-3.0-or-later
// Streams animated channel data through the frame parser, the dispatch and each model view
// at 1280 x 800 and reports how many frames per second the whole path sustains, one paint
// per frame. A second pass delivers several frames per event-loop pass to show that they
// coalesce into one paint.
//
// Then the parsers' costs on hostile input (see parsing.cpp).
//
//   selvane-bench [--frames N] [--shots DIR] [--seconds S] [--parsing]
//   --parsing    only the parsers' costs, no views
//   --shots DIR  also saves pictures of every view to DIR/<model>.png and, calibrating,
//                DIR/<model>_calibrating.png, and of the pages with live bars
//   --seconds S  how long each model streams at 50 frames/s for the CPU figures (0: skip)
//   --model ID   only that model (ALDER … LARCH)
//   --can        only the CAN receive window at 500 frames/s (see canviewer.cpp)
//   --memory     only the memory figures
//   --views      only the view cost figures (paint and stream CPU per model)
//   --idle       only the idle figures (start screen, silent view, hub) and the live
//                view against the floor
//   --idle-seconds S  how long each idle state is measured (default 60; 0: skip)

#include "canviewer.h"
#include "channelanimator.h"
#include "handsetmodel.h"
#include "idlecost.h"
#include "link/dispatcher.h"
#include "link/frame.h"
#include "link/messagetable.h"
#include "parsing.h"
#include "viewcost.h"
#include "views/modelview.h"
#include "views/modelviewfactory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPushButton>
#include <QScopedPointer>
#include <QTextStream>
#include <QtTest/QTest>

#include <cstdio>

namespace {
constexpr int Width = 1280;
constexpr int Height = 800;
constexpr int BurstSize = 10;

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

QVector<QByteArray> makeFrames(int model, int count)
{
    QVector<QByteArray> frames;
    const HandsetModel &m = HandsetModel::at(model);
    for (int i = 0; i < count; ++i)
        frames.append(FrameBuilder::variable(MessageTable::Code::ChannelData,
                                             ChannelAnimator::payload(m, true, qint64(i) * 20)));
    return frames;
}

struct Link
{
    FrameParser parser;
    Dispatcher dispatcher;

    void feed(const QByteArray &bytes)
    {
        parser.append(bytes);
        Frame f;
        while (parser.next(f))
            dispatcher.dispatch(f);
    }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    int frameCount = 1000;
    QString shots;
    int seconds = 4;
    QString only;
    int idleSeconds = 60;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--frames") && i + 1 < args.size())
            frameCount = std::max(10, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--shots") && i + 1 < args.size())
            shots = args.at(++i);
        else if (args.at(i) == QLatin1String("--seconds") && i + 1 < args.size())
            seconds = std::max(0, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--model") && i + 1 < args.size())
            only = args.at(++i).toUpper();
        else if (args.at(i) == QLatin1String("--idle-seconds") && i + 1 < args.size())
            idleSeconds = std::max(0, args.at(++i).toInt());
    }
    const int idleOf = int(args.indexOf(QLatin1String("--idle-of")));
    if (idleOf > 0) return idleChild(args.mid(idleOf + 1));
    const int memoryOf = int(args.indexOf(QLatin1String("--memory-of")));
    if (memoryOf > 0 && memoryOf + 1 < args.size()) return memoryChild(args.at(memoryOf + 1));
    QTextStream out(stdout);
    if (args.contains(QLatin1String("--can"))) {
        benchCanViewer(out, std::max(1, seconds));
        return 0;
    }
    if (args.contains(QLatin1String("--memory"))) {
        benchMemory(out);
        return 0;
    }
    const auto idleFigures = [&] {
        if (idleSeconds > 0) benchIdle(out, idleSeconds);
        if (seconds > 0) benchLive(out, std::max(10, seconds), only);
    };
    if (args.contains(QLatin1String("--views"))) {
        benchViewCost(out, std::max(1, seconds), only);
        return 0;
    }
    if (args.contains(QLatin1String("--idle"))) {
        idleFigures();
        return 0;
    }
    if (args.contains(QLatin1String("--parsing"))) {
        benchParsing(out);
        return 0;
    }
    if (!shots.isEmpty()) QDir().mkpath(shots);

    out << "model   frames  paints  frames/s   burst: frames  paints\n";
    for (int model = 0; model < HandsetModel::count(); ++model) {
        if (!only.isEmpty() && HandsetModel::at(model).id != only) continue;
        QScopedPointer<ModelView> view(createModelView(model, nullptr));
        view->resize(Width, Height);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.data())) return 1;
        Link link;
        QObject::connect(&link.dispatcher, &Dispatcher::information, view.data(),
                         &ModelView::slot_information);
        PaintCounter counter;
        view->installEventFilter(&counter);

        const QVector<QByteArray> frames = makeFrames(model, frameCount);
        link.feed(frames.first());
        settle();

        counter.paints = 0;
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray &bytes : frames) {
            link.feed(bytes);
            QCoreApplication::processEvents();
        }
        const qint64 ns = timer.nsecsElapsed();
        const int paints = counter.paints;

        // Ten frames per pass, as a slow event loop would see them.
        counter.paints = 0;
        int burstFrames = 0;
        for (int i = 0; i + BurstSize <= frames.size(); i += BurstSize) {
            for (int j = 0; j < BurstSize; ++j)
                link.feed(frames.at(i + j));
            burstFrames += BurstSize;
            QCoreApplication::processEvents();
        }

        const double fps = ns > 0 ? frames.size() * 1e9 / double(ns) : 0.0;
        out << QString::asprintf("%-7s %6d  %6d  %8.0f   %13d  %6d\n",
                                 qPrintable(HandsetModel::at(model).id), int(frames.size()), paints,
                                 fps, burstFrames, counter.paints);
        out.flush();

        if (!shots.isEmpty()) {
            link.feed(FrameBuilder::variable(
                MessageTable::Code::ChannelData,
                ChannelAnimator::payload(HandsetModel::at(model), true, 2100)));
            const QString name = HandsetModel::at(model).shortName.toLower();
            view->grab().save(QDir(shots).filePath(name + ".png"));
            // The same view calibrating, with its hidden button revealed.
            view->slot_information(CalibrationStart, QByteArray());
            view->calibrationButton()->show();
            view->grab().save(QDir(shots).filePath(name + "_calibrating.png"));
        }
    }
    if (!shots.isEmpty()) savePageShots(shots);
    if (seconds > 0) benchViewCost(out, seconds, only);
    if (seconds > 0) benchCanViewer(out, seconds);
    idleFigures();
    benchMemory(out);
    out << "\n";
    benchParsing(out);
    return 0;
}
