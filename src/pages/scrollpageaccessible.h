// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scrollpage.h"

/// What a screen reader finds on a long page: its widgets, and the texts the page
/// paints itself (field labels, readouts such as the battery voltage) as static texts
/// where they are painted, in the order they are painted.
namespace ScrollPageAccessible {
/// Registers the page's interface once; the page calls it when it is made.
void install();
/// The page painted `after` where it had painted `before`: a changed text is announced.
void noteTexts(ScrollPage *page, const QVector<ScrollPage::PaintedText> &before,
               const QVector<ScrollPage::PaintedText> &after);
} // namespace ScrollPageAccessible
