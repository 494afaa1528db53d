// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the serial port through the parser and the dispatch into the
// seven model views, as the main window hands them on: each view decodes the
// channel stream and the calibration replies into its painted controls. Then
// one of them, chosen by the input's last byte, paints what it was given.
// Slow (widgets and a paint per input); the parser and the decoders alone run
// in fuzz_frames.cpp.
#include "link/dispatcher.h"
#include "link/frame.h"
#include "views/modelview.h"

#include <QApplication>
#include <QImage>
#include <QLoggingCategory>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// The application and the widgets live as long as the process and are never
// torn down: static destructors would run after Qt's own clean-up.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "fuzz_views";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        // The log would cost more than the parsing.
        QLoggingCategory::setFilterRules(QStringLiteral("selvane.*=false"));
        return true;
    }();
    (void)quiet;
    application();
    // Built once: the views are widgets and cost more than any input.
    static const std::array<ModelView *, 7> views = [] {
        std::array<ModelView *, 7> v{};
        for (int i = 0; i < 7; ++i) {
            v[i] = createModelView(i, nullptr);
            v[i]->resize(640, 400);
        }
        return v;
    }();
    static QImage picture(640, 400, QImage::Format_ARGB32_Premultiplied);

    Dispatcher dispatcher;
    QObject::connect(&dispatcher, &Dispatcher::information, &dispatcher,
                     [](CodeID code, const QByteArray &payload) {
                         // Every view decodes the stream; only the one of its
                         // model's layout takes a frame.
                         for (auto &v : views)
                             v->slot_information(code, payload);
                     });

    FrameParser parser;
    size_t pos = 0;
    // The first byte chooses the read size, so splits fall everywhere.
    const size_t chunk = size > 0 ? (data[0] % 64) + 1 : 1;
    while (pos < size) {
        const size_t n = chunk < size - pos ? chunk : size - pos;
        parser.append(QByteArray(reinterpret_cast<const char *>(data + pos), int(n)));
        pos += n;
        Frame f;
        while (parser.next(f))
            dispatcher.dispatch(f);
    }
    if (size > 0) views[data[size - 1] % 7]->render(&picture);
    // What the widgets posted (layout and update requests) would pile up
    // across inputs and slow every later pass down.
    QCoreApplication::sendPostedEvents();
    return 0;
}
