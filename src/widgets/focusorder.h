// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

// Tab moves through a window in the reading order of what it shows (row by row, left to
// right; a container's controls together, where the container sits), whatever order the
// widgets were made in. Hidden and disabled controls are skipped, so a collapsed section
// takes no stop.
namespace FocusOrder {
// The controls below root that Tab stops at, in reading order.
QList<QWidget *> readingOrder(const QWidget *root);
// Moves the focus from the focused control below root to the next (or previous) one in
// root's reading order. At the end it wraps when wrap is set, else returns false so that
// the caller passes the move on to root's parent.
bool moveFocus(QWidget *root, bool next, bool wrap);
// Puts the focus on the first control of root's reading order (on root itself when it
// has none), so that a screen that replaced another is not left without focus.
void focusFirst(QWidget *root);
} // namespace FocusOrder
