// SPDX-License-Identifier: GPL-3.0-or-later
#include "channeldecoder.h"
#include "data/channelrange.h"
#include "link/byteorder.h"

namespace ChannelDecoder {

// Turns the raw 16-bit words of a channel-data payload into control positions, guided by a model's
// HeaderLayout. decodeInto() checks the length, reads the 32 SBUS values behind the header, then
// refills each control list in layout order through the scaling functions; decode() wraps it for
// callers without a frame to reuse. The integer scalings multiply before dividing, as the quotient
// alone would truncate to zero for most inputs.
int sbusValue(int raw)
{
    return (raw - Centre) * (ChannelRange::Max - ChannelRange::Min) / 1200;
}

// Maps 0, 600 and 1200 to -30, 0 and 30. One step is 20 raw units, so 581 to 619 all give 0.
int stickAxis(int raw)
{
    return (raw - Centre) * 60 / 1200;
}

int knob(int raw)
{
    return raw * 100 / 1200;
}

int leftWheel(int raw)
{
    return raw * -90 / 1200;
}

int rightWheel(int raw)
{
    return raw * 90 / 1200;
}

// Only exactly 600 is the middle position: 599 gives 0 and 601 gives 2.
int switchPosition(int raw)
{
    if (raw < Centre) return 0;
    return raw == Centre ? 1 : 2;
}

// 300 gives -0.5, while 1201 gives no value, and the view then leaves the stick's twist as it was.
std::optional<float> twist(int raw)
{
    const float per = float(raw - Centre) / float(Centre);
    if (per < -1.0f || per > 1.0f) return std::nullopt;
    return per;
}

quint16 word(const QByteArray &payload, int offset)
{
    return ByteOrder::u16(payload, offset);
}

bool decodeInto(const HeaderLayout &layout, const QByteArray &payload, ChannelFrame &f)
{
    // Checked before the frame is touched, so a payload of the wrong length leaves the previous
    // positions intact.
    if (payload.size() != layout.size + SbusValues) return false;

    for (int k = 0; k < 16; ++k) {
        f.sbus1[k] = sbusValue(word(payload, layout.size + 2 * k));
        // The second output starts 16 words, or 32 bytes, after the first; k = 15 reads the
        // payload's last two bytes.
        f.sbus2[k] = sbusValue(word(payload, layout.size + 32 + 2 * k));
    }
    // clear() keeps the vectors' capacity: a stream decoded into one frame
    // allocates nothing after its first frame.
    f.sticks.clear();
    for (int p : layout.sticks)
        f.sticks.append(QPoint(stickAxis(word(payload, p + 2)), stickAxis(word(payload, p))));
    f.twists.clear();
    for (int p : layout.twists)
        f.twists.append(twist(word(payload, p)));
    f.knobs.clear();
    for (int p : layout.knobs)
        f.knobs.append(knob(word(payload, p)));
    f.wheels.clear();
    for (int i = 0; i < layout.wheels.size(); ++i) {
        const int raw = word(payload, layout.wheels.at(i));
        f.wheels.append(i == 0 ? leftWheel(raw) : rightWheel(raw));
    }
    f.switches.clear();
    for (int p : layout.switches)
        f.switches.append(switchPosition(word(payload, p)));
    f.buttons.clear();
    for (const HeaderLayout::Bit &b : layout.buttons)
        f.buttons.append((word(payload, b.offset) & (1u << b.bit)) == 0);
    f.indicators.clear();
    for (const HeaderLayout::Bit &b : layout.indicators)
        f.indicators.append((word(payload, b.offset) & (1u << b.bit)) == 0);
    return true;
}

std::optional<ChannelFrame> decode(const HeaderLayout &layout, const QByteArray &payload)
{
    ChannelFrame f;
    if (!decodeInto(layout, payload, f)) return std::nullopt;
    return f;
}

} // namespace ChannelDecoder
