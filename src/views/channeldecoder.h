// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QVector>

#include <optional>

// Where a model's channel-data header keeps each control. Offsets are byte offsets into the
// payload as the view receives it; every value is 16-bit little-endian.
struct HeaderLayout
{
    // One bit of a mask word; the control it stands for is lit while the bit is clear.
    struct Bit
    {
        int offset;
        int bit;
    };

    int size = 0;        // bytes before the 32 SBUS values
    QVector<int> sticks; // vertical value at p, horizontal at p + 2
    QVector<int> twists; // one per stick, in stick order, when the sticks twist
    QVector<int> knobs;
    QVector<int> wheels; // left wheel first, then the right one
    QVector<int> switches;
    QVector<Bit> buttons;    // in the order the view creates its buttons
    QVector<Bit> indicators; // per-model lights (stop light, return key, hat)
};

// One channel-data message turned into control positions.
struct ChannelFrame
{
    int sbus1[16] = {};
    int sbus2[16] = {};
    QVector<QPoint> sticks;
    QVector<std::optional<float>> twists; // empty when the raw value is out of range
    QVector<int> knobs;
    QVector<int> wheels;
    QVector<int> switches;
    QVector<bool> buttons;    // true: lit
    QVector<bool> indicators; // true: lit
};

namespace ChannelDecoder {
constexpr int Centre = 600;
constexpr int SbusValues = 64; // 2 x 16 values of two bytes

// Scalings of one raw value (0..1200 nominal, 600 the centre); integer results truncate
// toward zero, and the widgets clamp what lies outside their range.
int sbusValue(int raw);
int stickAxis(int raw);
int knob(int raw);
int leftWheel(int raw);
int rightWheel(int raw);
int switchPosition(int raw);
std::optional<float> twist(int raw);

quint16 word(const QByteArray &payload, int offset);

// nullopt unless the payload is exactly the header plus the SBUS values.
std::optional<ChannelFrame> decode(const HeaderLayout &layout, const QByteArray &payload);
// The same into an existing frame (left as it was when false), reusing its storage.
bool decodeInto(const HeaderLayout &layout, const QByteArray &payload, ChannelFrame &frame);
} // namespace ChannelDecoder
