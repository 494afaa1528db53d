// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

// Pictures the widgets draw from the application folder ("/image/yes.png").
namespace WidgetPicture {
// The picture, loaded once per path; a null pixmap (and one warning) when it is missing.
QPixmap load(const QString &relative);
// Draws the picture scaled into rect, keeping its aspect ratio, centred.
void drawFitted(QPainter &painter, const QRect &rect, const QString &relative);
} // namespace WidgetPicture
