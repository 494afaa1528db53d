// SPDX-License-Identifier: GPL-3.0-or-later
#include "staticlayer.h"

#include <QEvent>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
bool g_enabled = true;

// The pixels of a painter's device under a rectangle, when writing them directly is
// exactly what the painter would do: a 32-bit raster image reached through a
// whole-pixel offset at a whole pixel ratio, no clip or opacity of the painter's own,
// a mode that replaces what an opaque source covers, and the rectangle inside what
// the painter may paint. The raster engine's work per call (state, format and clip
// checks) costs more than the few pixels of a bar's moving part; a row copy does not.
struct DirectPixels
{
    uchar *bits = nullptr; // the rectangle's top left pixel
    qsizetype stride = 0;
    QRect device; // the rectangle in device pixels
    int ratio = 1;
};

// Whether region covers all of rect. A region's rectangles lie in bands from top to
// bottom, each band's from left to right; the bands that rect's rows reach must follow
// each other without a gap and each cover rect's columns. The region of a paint is
// cut into bands wherever anything in it starts or ends, so a rectangle is often
// covered by several.
bool coveredBy(const QRegion &region, const QRect &rect)
{
    if (!region.boundingRect().contains(rect)) return false;
    if (region.rectCount() == 1) return true;
    const QRect *it = std::partition_point(region.begin(), region.end(),
                                           [&](const QRect &r) { return r.bottom() < rect.top(); });
    int y = rect.top(); // the first row not yet covered
    while (it != region.end() && y <= rect.bottom() && it->top() <= y) {
        const int top = it->top();
        const int bottom = it->bottom();
        int x = rect.left(); // the first column not yet covered in this band
        for (; it != region.end() && it->top() == top; ++it)
            if (it->left() <= x && it->right() >= x) x = it->right() + 1;
        if (x <= rect.right()) return false;
        y = bottom + 1;
    }
    return y > rect.bottom();
}

bool directPixels(QPainter &painter, const QRect &area, DirectPixels &out)
{
    if (!g_enabled || area.isEmpty() || painter.hasClipping() || painter.opacity() != 1.0)
        return false;
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return false;
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return false;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return false;
    auto *image = static_cast<QImage *>(device);
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (!image->isDetached()) return false; // writing would reach another copy too
    const QTransform &t = painter.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22()) return false;
    const int ratio = int(t.m11());
    const int dx = int(t.dx());
    const int dy = int(t.dy());
    if (ratio < 1 || ratio != t.m11() || dx != t.dx() || dy != t.dy()) return false;
    const QRect target = devicePixels(area, ratio).translated(dx, dy);
    if (!image->rect().contains(target)) return false;
    const QRegion clip = engine->systemClip();
    if (!clip.isEmpty() && !coveredBy(clip, target)) return false;
    out.stride = image->bytesPerLine();
    out.bits = const_cast<uchar *>(image->constBits()) + target.y() * out.stride + target.x() * 4;
    out.device = target;
    out.ratio = ratio;
    return true;
}
} // namespace

quint64 AncestorsLook::backdropVersion(const QRect &) const
{
    watchAncestors();
    return m_version;
}

void AncestorsLook::watchAncestors() const
{
    int n = 0;
    for (QWidget *w = m_widget->isWindow() ? nullptr : m_widget->parentWidget(); w;
         w = w->isWindow() ? nullptr : w->parentWidget(), ++n)
        if (n >= m_watched.size() || m_watched.at(n) != w) {
            // Another chain of parents (the widget or an ancestor moved to another):
            // watch this one, and what it paints is new.
            for (const QPointer<QWidget> &old : qAsConst(m_watched))
                if (old) old->removeEventFilter(const_cast<AncestorsLook *>(this));
            m_watched.clear();
            for (QWidget *a = m_widget->isWindow() ? nullptr : m_widget->parentWidget(); a;
                 a = a->isWindow() ? nullptr : a->parentWidget()) {
                a->installEventFilter(const_cast<AncestorsLook *>(this));
                m_watched.append(a);
            }
            ++const_cast<AncestorsLook *>(this)->m_version;
            return;
        }
    if (n != m_watched.size()) {
        m_watched.resize(n);
        ++const_cast<AncestorsLook *>(this)->m_version;
    }
}

bool AncestorsLook::eventFilter(QObject *, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Resize || type == QEvent::LayoutDirectionChange || changesLook(type))
        ++m_version;
    return false;
}

void AncestorsLook::drawBackdrop(QPainter &painter, const QRect &area) const
{
    QWidget *parent = m_widget->isWindow() ? nullptr : m_widget->parentWidget();
    if (!parent) {
        painter.fillRect(QRect(QPoint(0, 0), area.size()), m_widget->palette().window());
        return;
    }
    QVector<QWidget *> chain; // from the window down to the parent
    for (QWidget *w = parent; w; w = w->isWindow() ? nullptr : w->parentWidget())
        chain.prepend(w);
    for (QWidget *w : qAsConst(chain)) {
        const QPoint at = parent->mapTo(w, area.topLeft());
        // Only the window fills its ground first; a child paints its background only
        // where it fills it itself, as on screen.
        w->render(&painter, QPoint(0, 0), QRegion(QRect(at, area.size())),
                  w->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
}

// The one colour of every pixel of area, or an invalid colour.
QColor plainColour(const QImage &image, const QRect &area)
{
    if (area.isEmpty() || !image.rect().contains(area) || image.depth() != 32) return QColor();
    const QRgb first = reinterpret_cast<const QRgb *>(image.constScanLine(area.top()))[area.left()];
    if (qAlpha(first) != 255) return QColor();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if (line[x] != first) return QColor();
    }
    return QColor::fromRgb(first);
}
void StaticLayer::setEnabled(bool on)
{
    g_enabled = on;
}

bool StaticLayer::isEnabled()
{
    return g_enabled;
}

void StaticLayer::setBackdrop(const Backdrop *backdrop)
{
    if (m_backdrop == backdrop) return;
    m_backdrop = backdrop;
    m_valid = false;
}

void StaticLayer::prepare(const QWidget *widget, const Painter &paint)
{
    const QSize size = widget->size();
    const QPoint position = widget->pos();
    const qreal ratio = widget->devicePixelRatioF();
    const quint64 version = m_backdrop ? m_backdrop->backdropVersion(widget->geometry()) : 0;
    const bool current = g_enabled && m_valid && size == m_size && ratio == m_ratio &&
                         (!m_backdrop || (version == m_backdropVersion && position == m_position));
    const QRect whole(QPoint(0, 0), size);
    const QRect stale = m_stale & whole;
    m_stale = QRect();
    if (current && stale.isEmpty()) return;
    const QColor base = m_backdrop ? QColor(Qt::black) : m_base;
    m_before = QImage();
    if (m_keepsBefore && !m_image.isNull() && m_image.size() == size * ratio &&
        m_image.devicePixelRatio() == ratio)
        m_before = m_image.copy(devicePixels(current ? stale : whole, ratio));
    m_image = QImage(); // while it shares the pixels, painting would copy them all first
    if (current) {
        // Only part of the picture changed: paint just that part again, the rest stays.
        QPainter p(&m_pixmap);
        p.setClipRect(stale);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(stale, base);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintInto(p, widget, paint);
        m_lastRebuilt = stale;
    } else {
        m_size = size;
        m_position = position;
        m_ratio = ratio;
        m_backdropVersion = version;
        if (m_pixmap.size() != size * ratio) m_pixmap = QPixmap(size * ratio);
        m_pixmap.setDevicePixelRatio(ratio);
        m_pixmap.fill(base);
        QPainter p(&m_pixmap);
        paintInto(p, widget, paint);
        m_valid = true;
        m_lastRebuilt = whole;
    }
    m_image = m_pixmap.toImage(); // the painters above have ended
    ++m_generation;
}

void StaticLayer::release()
{
    m_image = QImage();
    m_before = QImage();
    m_pixmap = QPixmap();
    m_valid = false;
    m_stale = QRect();
}

void StaticLayer::paintInto(QPainter &p, const QWidget *widget, const Painter &paint) const
{
    if (m_backdrop) m_backdrop->drawBackdrop(p, widget->geometry());
    const auto draw = [&](QPainter &q) {
        q.setFont(widget->font());
        q.setRenderHint(QPainter::Antialiasing, true);
        q.setRenderHint(QPainter::TextAntialiasing, true);
        paint(q);
    };
    if (m_backdrop && m_blended)
        drawBlended(p, QRect(QPoint(0, 0), widget->size()), draw);
    else
        draw(p);
}

void drawBlended(QPainter &painter, const QRect &area, const std::function<void(QPainter &)> &paint)
{
    if (area.isEmpty()) return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    QImage layer(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter q(&layer);
        q.translate(-area.topLeft());
        paint(q);
    }
    painter.drawImage(area.topLeft(), layer);
}

void StaticLayer::draw(QPainter &painter, const QWidget *widget, const QRegion &region,
                       const Painter &paint)
{
    prepare(widget, paint);
    for (const QRect &r : region)
        copy(painter, r);
}

void StaticLayer::copy(QPainter &painter, const QRect &r) const
{
    drawImagePart(painter, m_image, QPoint(0, 0), r);
}

QRect devicePixels(const QRect &area, qreal ratio)
{
    return QRect(QPoint(int(area.left() * ratio), int(area.top() * ratio)),
                 QPoint(int(std::ceil((area.right() + 1) * ratio)) - 1,
                        int(std::ceil((area.bottom() + 1) * ratio)) - 1));
}

void drawImagePart(QPainter &painter, const QImage &image, const QPoint &origin, const QRect &area)
{
    const QRect source = area.translated(-origin);
    const qreal ratio = image.devicePixelRatio();
    DirectPixels to;
    // An opaque picture (one without alpha) replaces what it covers: row copies.
    if (image.format() == QImage::Format_RGB32 && directPixels(painter, area, to) &&
        ratio == to.ratio) {
        const QRect from(source.topLeft() * to.ratio, to.device.size());
        if (image.rect().contains(from)) {
            const qsizetype stride = image.bytesPerLine();
            const uchar *row = image.constBits() + from.y() * stride + from.x() * 4;
            uchar *target = to.bits;
            const size_t bytes = size_t(from.width()) * 4;
            for (int y = 0; y < from.height(); ++y, row += stride, target += to.stride)
                std::memcpy(target, row, bytes);
            return;
        }
    }
    if (ratio == 1) {
        painter.drawImage(area.topLeft(), image, source);
        return;
    }
    painter.drawImage(QRectF(area), image,
                      QRectF(source.x() * ratio, source.y() * ratio, source.width() * ratio,
                             source.height() * ratio));
}

void fillPart(QPainter &painter, const QRect &area, const QColor &color)
{
    DirectPixels to;
    if (color.alpha() == 255 && directPixels(painter, area, to)) {
        const quint32 pixel = color.rgba();
        uchar *target = to.bits;
        for (int y = 0; y < to.device.height(); ++y, target += to.stride)
            std::fill_n(reinterpret_cast<quint32 *>(target), to.device.width(), pixel);
        return;
    }
    painter.fillRect(area, color);
}

void PartPictures::draw(QPainter &painter, const QWidget *widget, int position, const QRect &box,
                        const Painter &paint)
{
    if (box.isEmpty()) return;
    const qreal ratio = widget->devicePixelRatioF();
    if (!g_enabled || ratio != std::floor(ratio)) {
        painter.save();
        paint(painter);
        painter.restore();
        return;
    }
    if (ratio != m_ratio || widget->size() != m_size) {
        m_pictures.clear();
        m_ratio = ratio;
        m_size = widget->size();
    }
    Picture &picture = m_pictures[position];
    if (picture.pixmap.isNull() || picture.box != box) {
        picture.box = box;
        picture.pixmap = QPixmap(box.size() * ratio);
        picture.pixmap.setDevicePixelRatio(ratio);
        picture.pixmap.fill(Qt::transparent);
        QPainter p(&picture.pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(-box.topLeft());
        paint(p);
    }
    painter.drawPixmap(box.topLeft(), picture.pixmap);
}

void markOpaque(QWidget *widget, bool opaque)
{
    widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    widget->update();
}

void paintEachRect(QPainter &painter, const QRegion &region,
                   const std::function<void(const QRect &)> &paint)
{
    if (region.rectCount() <= 1) {
        if (!region.isEmpty()) paint(region.boundingRect());
        return;
    }
    painter.save();
    for (const QRect &r : region) {
        painter.setClipRect(r);
        paint(r);
    }
    painter.restore();
}
