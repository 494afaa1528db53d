// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the serial port through the parser and the dispatch into the
// seven model views, as the main window hands them on: each view decodes the
// channel stream and the calibration replies into its painted controls. Then
// one of them, chosen by the input's last byte, paints what it was given.
// Slow (widgets and a paint per input); the parser and the decoders alone run
// in fuzz_frames.cpp.
#include "fuzzframes.h"

#include "link/dispatcher.h"
#include "link/frame.h"
#include "views/modelview.h"
#include "views/modelviewfactory.h"

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzFrames::startApplication();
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
    FuzzFrames::feedInReads(parser, data, size, [&](size_t, size_t) {
        Frame f;
        while (parser.next(f))
            dispatcher.dispatch(f);
    });
    if (size > 0) views[data[size - 1] % 7]->render(&picture);
    // What the widgets posted (layout and update requests) would pile up
    // across inputs and slow every later pass down.
    QCoreApplication::sendPostedEvents();
    return 0;
}
