// SPDX-License-Identifier: GPL-3.0-or-later
#include "focusring.h"
#include "palette.h"

#include <QPainter>
#include <QWidget>

// Marks the focus of w with the caller's painter, whose state is restored afterwards.
void FocusRing::paint(QPainter &painter, const QWidget *w, const QRect &rect, qreal radius)
{
    if (!w->hasFocus()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Palette::Accent, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen reaches 1 px either side of its path, hence the inset.
    painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}
