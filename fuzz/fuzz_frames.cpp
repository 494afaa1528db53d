// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes from the serial port, cut into reads of varying size, through the
// parser, the receive queue and the dispatch into the decoders that handle
// each reply in the tool: the channel decoder with every model's layout, the
// SBUS, hold, comprehensive and accessory codecs, the CAN frame text, the
// module variant and the model id. No widget runs here, so that millions of
// inputs take minutes; the model views that take the decoded stream and paint
// it have a target of their own (fuzz_views.cpp).
#include "fuzzframes.h"

#include "accessory/canreceive.h"
#include "data/accessorycodec.h"
#include "data/comprehensivecodec.h"
#include "data/holdcodec.h"
#include "data/parameterset.h"
#include "data/sbuscodec.h"
#include "link/dispatcher.h"
#include "link/frame.h"
#include "link/framequeue.h"
#include "link/modelidentity.h"
#include "views/channeldecoder.h"
#include "views/modelview.h"
#include "views/modelviewfactory.h"

#include <QCoreApplication>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// The header layouts of the seven models, as their views decode the stream
// (taken from the views once; no view runs per input).
const std::array<HeaderLayout, 7> &layouts()
{
    static const std::array<HeaderLayout, 7> l = [] {
        std::array<HeaderLayout, 7> a;
        for (int i = 0; i < 7; ++i) {
            ModelView *view = createModelView(i, nullptr);
            a[i] = view->headerLayout();
            delete view;
        }
        return a;
    }();
    return l;
}

struct Receivers
{
    ParameterSet set;
    int modelIndex = -1;
    int module = 0;

    void information(CodeID code, const QByteArray &data)
    {
        switch (code) {
        case ChannelData:
            for (const HeaderLayout &layout : layouts()) {
                ChannelFrame f;
                const bool taken = ChannelDecoder::decodeInto(layout, data, f);
                if (taken != (data.size() == layout.size + ChannelDecoder::SbusValues) ||
                    (taken && (f.sticks.size() != layout.sticks.size() ||
                               f.buttons.size() != layout.buttons.size())))
                    __builtin_trap();
            }
            break;
        case TuningData:
            SbusCodec::decodeTuning(data, set);
            break;
        case NoneValues:
            SbusCodec::decodeNoneValues(data, set);
            break;
        case ChannelHold:
            if (HoldCodec::decode(data, set) &&
                HoldCodec::encode(set).size() != HoldCodec::PayloadSize)
                __builtin_trap();
            break;
        case ThrottleHold:
            ComprehensiveCodec::decodeThrottle(data);
            break;
        case LowVoltageAlarm:
            ComprehensiveCodec::decodeVoltage(data);
            break;
        case BaudRate:
            ComprehensiveCodec::decodeBaud(data);
            break;
        case SbusControl:
            ComprehensiveCodec::decodeControl(data, set);
            break;
        case DeviceInfo:
            ComprehensiveCodec::decodeDeviceInfo(data);
            break;
        case BatteryLevel:
            ComprehensiveCodec::batteryText(data);
            ComprehensiveCodec::signalText(data);
            break;
        case SbusOutputState:
            if (!data.isEmpty()) {
                bool a = false, b = false;
                ComprehensiveCodec::decodeOutputCode(quint8(data.at(0)), a, b);
            }
            break;
        case AccessoryMode:
            AccessoryCodec::decodeMode(data, set);
            break;
        case AccessoryOutputs:
            AccessoryCodec::decodeOutputs(data, set);
            break;
        case CanFrequency:
            AccessoryCodec::decodeCanFrequency(data, set);
            break;
        case CanFrameHeader:
            AccessoryCodec::decodeFrameHeader(data, set);
            break;
        case TtlStream:
            AccessoryCodec::decodeTtlStream(data, set);
            break;
        case TtlChannels:
            AccessoryCodec::decodeTtlChannels(data, set);
            break;
        case CanFrameData:
            AccessoryCodec::decodeFrameData(data, set);
            break;
        case CanFrameMapping:
            AccessoryCodec::decodeFrameMapping(data, set);
            break;
        case CanFrameValuesA:
            AccessoryCodec::decodeFrameSources(data, set);
            break;
        case CanFrameValuesB:
            AccessoryCodec::decodeFrameValues(data, set);
            break;
        case CanBaud:
            AccessoryCodec::decodeBaud(data, set);
            break;
        default:
            break;
        }
        if (set.canFrames.size() > AccessoryCodec::MaxFrames) __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzFrames::startApplication();
    layouts();
    Dispatcher dispatcher;
    FrameQueue queue;
    Receivers r;
    QObject::connect(&queue, &FrameQueue::frameReady, &dispatcher,
                     [&dispatcher](const Frame &f) { dispatcher.dispatch(f); });
    QObject::connect(
        &dispatcher, &Dispatcher::information, &dispatcher,
        [&r](CodeID code, const QByteArray &payload) { r.information(code, payload); });
    QObject::connect(&dispatcher, &Dispatcher::moduleVariantReply, &dispatcher,
                     [&r](const QByteArray &p) {
                         if (const auto v = ModelIdentity::moduleVariant(p)) r.module = *v;
                         if (r.module < 0 || r.module > 2) __builtin_trap();
                     });
    QObject::connect(&dispatcher, &Dispatcher::modelIdReply, &dispatcher,
                     [&r](const QByteArray &p) {
                         r.modelIndex = ModelIdentity::modelIndex(ModelIdentity::modelId(p));
                         if (r.modelIndex < -1 || r.modelIndex > 6) __builtin_trap();
                     });
    QObject::connect(&dispatcher, &Dispatcher::canFrameReceived, &dispatcher,
                     [](const QByteArray &p) {
                         if (!canReceive::formatFrame(p).endsWith(QLatin1Char('\n')))
                             __builtin_trap();
                     });

    FrameParser parser;
    FuzzFrames::feedInReads(parser, data, size, [&](size_t pos, size_t chunk) {
        Frame f;
        while (parser.next(f))
            queue.push(f);
        if (parser.pending().size() > FrameParser::MaxKept) __builtin_trap();
        if (queue.size() > FrameQueue::MaxFrames || queue.bytes() > FrameQueue::MaxBytes)
            __builtin_trap();
        // The link hands the frames on after each read; here every few reads,
        // as while a handler waits and further reads come in.
        if (pos % (4 * chunk) == 0 || pos >= size) queue.handlePending();
    });
    queue.handlePending();
    if (queue.size() != 0) __builtin_trap();
    QCoreApplication::sendPostedEvents();
    return 0;
}
