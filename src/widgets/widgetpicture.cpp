// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgetpicture.h"

#include "data/appfolder.h"
#include "widgetslog.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSet>

// Loads pictures through Qt's shared pixmap cache, keyed by full path, and draws them fitted into
// a rectangle. A failed load is not cached, so the file is tried again on the next call although
// the warning comes once.
QPixmap WidgetPicture::load(const QString &relative)
{
    const QString path = AppFolder::file(relative);
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap)) return pixmap;
    if (!pixmap.load(path)) {
        // Painted many times a second: say it once per path.
        static QSet<QString> reported;
        if (!reported.contains(path)) {
            reported.insert(path);
            qCWarning(lcWidgets) << "picture missing:" << path;
        }
        return QPixmap();
    }
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

void WidgetPicture::drawFitted(QPainter &painter, const QRect &rect, const QString &relative)
{
    const QPixmap pixmap = load(relative);
    if (pixmap.isNull() || rect.isEmpty()) return;
    // A 200 by 100 picture in a 50 by 50 rect becomes 50 by 25.
    const QSize size = pixmap.size().scaled(rect.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect.center());
    // Keeps the smoothing hint from leaking into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(target, pixmap);
    painter.restore();
}
