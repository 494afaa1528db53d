// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QPainter;
class QWidget;

// The keyboard focus mark of the painted widgets: a 2 px accent blue ring drawn inside
// the given rectangle, so that showing it moves nothing.
namespace FocusRing {
// Draws the ring inside rect when w has the focus.
void paint(QPainter &painter, const QWidget *w, const QRect &rect, qreal radius = 4);
} // namespace FocusRing
