// SPDX-License-Identifier: GPL-3.0-or-later
#include "channelanimator.h"

#include "handsetmodel.h"
#include "link/byteorder.h"

#include <cmath>

namespace ChannelAnimator {
namespace {
constexpr double Pi = 3.14159265358979323846;

/// A sine around the centre with the given amplitude and period.
int wave(qint64 ms, double periodMs, double phase, int amplitude)
{
    const double a = 2 * Pi * double(ms) / periodMs + phase;
    return Centre + int(std::lround(amplitude * std::sin(a)));
}

void put16(QByteArray &out, int value)
{
    const int v = value < 0 ? 0 : (value > 0xFFFF ? 0xFFFF : value);
    ByteOrder::append16(out, quint16(v));
}

int stick(int index, bool horizontal, qint64 ms)
{
    // Each stick traces its own slow Lissajous figure (periods 2:3), so it
    // crosses the centre and reaches every edge instead of circling the rim.
    const double period = (3000 + 600 * index) * (horizontal ? 1.5 : 1.0);
    const double phase = index * 1.3 + (horizontal ? Pi / 2 : 0);
    return wave(index % 2 ? -ms : ms, period, phase, horizontal ? 520 : 480);
}

int maskValue(int bits, int index, qint64 ms)
{
    // Buttons are lit while their bit is clear: all set, then one at a time held
    // for 400 ms, with a 200 ms pause between presses.
    const quint32 all = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
    const qint64 step = ms / 600;
    const bool pressed = (ms % 600) < 400;
    if (!pressed || bits == 0) return int(all & 0xFFFF);
    const int bit = int((step + index * 3) % bits);
    return int((all & ~(1u << bit)) & 0xFFFF);
}
} // namespace

int headerValue(const HandsetModel &model, int slot, qint64 ms)
{
    if (slot < 0 || slot >= model.header.size()) return Centre;
    const HandsetModel::Slot &s = model.header.at(slot);
    switch (s.kind) {
    case HandsetModel::StickVertical:
        return stick(s.index, false, ms);
    case HandsetModel::StickHorizontal:
        return stick(s.index, true, ms);
    case HandsetModel::Knob:
    case HandsetModel::LeftWheel:
    case HandsetModel::RightWheel:
        // Full sweeps over 0..1200.
        return wave(ms, 5000 + 900 * s.index + (s.kind == HandsetModel::Knob ? 0 : 1500),
                    s.index * 0.9, 600);
    case HandsetModel::Twist:
        return wave(ms, 3000 + 800 * s.index, s.index * 2.0, 550);
    case HandsetModel::Switch: {
        // Positions 0, 1, 2, 1, … each held for a second; switches out of step.
        static const int positions[4] = {300, Centre, 900, Centre};
        return positions[((ms / 1000) + s.index) % 4];
    }
    case HandsetModel::Mask:
        return maskValue(s.bits, s.index, ms);
    }
    return Centre;
}

int sbusValue(const HandsetModel &model, int channel, qint64 ms)
{
    // The first four SBUS1 channels follow the first two sticks, scaled into the
    // usual output range 200..1000; the rest sweep on their own.
    if (channel < 4 && model.header.size() >= 4) {
        const int raw = headerValue(model, channel, ms);
        return Centre + (raw - Centre) * 400 / 600;
    }
    return wave(ms, 2500 + 150 * (channel % 16), channel * 0.7, channel < 16 ? 400 : 300);
}

QByteArray payload(const HandsetModel &model, bool withHeader, qint64 ms)
{
    QByteArray out;
    out.reserve(1 + model.headerSize() + 64);
    out.append(char(withHeader ? 0x02 : 0x01));
    if (withHeader)
        for (int i = 0; i < model.header.size(); ++i)
            put16(out, headerValue(model, i, ms));
    for (int c = 0; c < 32; ++c)
        put16(out, sbusValue(model, c, ms));
    return out;
}

} // namespace ChannelAnimator
