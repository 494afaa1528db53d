// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The painted widgets tell the accessibility layer (screen readers) what they are and what
// they show: a check box its state, a spin box its value and range, a phase switch the
// shown half, a channel bar its value. The name is the widget's accessible name.
namespace WidgetAccessibility {
// Registers the interfaces once; the painted widgets call it when they are made.
void install();
} // namespace WidgetAccessibility
