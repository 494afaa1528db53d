// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The colours the painted widgets, views and pages draw with. The style sheet colours
// the stock widgets; these are for what we paint ourselves, so both stay one look.
// Each file that includes this gets its own copies, built before anything of that file
// that could use them.
namespace Palette {
// What is on, lit or selected: fills, pointers, the focus ring.
const QColor Accent(66, 170, 249);
// The darker half of a two-tone switch.
const QColor DarkAccent(37, 89, 134);
// A button the handset reports pressed.
const QColor Pressed(80, 255, 80);
// Frames, grid lines, outlines and captions.
const QColor Outline(180, 180, 180);
// Scales, dashed frames and rims of the display controls.
const QColor Scale(155, 155, 155);
// Outlines of keys and buttons.
const QColor Neutral(160, 160, 164);
// Value texts on a dark ground, the keypad's keys, a page's panels.
const QColor Muted(150, 150, 150);
// A sign key while it is held down.
const QColor Held(127, 127, 127);
// Light text and marks on the dark ground.
const QColor Light(210, 210, 210);
// The ground of the model pictures.
const QColor Background(70, 70, 70);
// Laid over a view that shows no live handset.
const QColor Veil(0, 0, 0, 150);
} // namespace Palette
