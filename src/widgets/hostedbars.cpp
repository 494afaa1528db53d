// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostedbars.h"

#include "sbuschannel.h"
#include "staticlayer.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace {
// The region of rects, built at once where they lie in rows that are equal or apart
// (as the bars' changes do), else rectangle by rectangle. Sorts and merges rects in place.
QRegion bandedRegion(QVector<QRect> &rects)
{
    std::sort(rects.begin(), rects.end(), [](const QRect &a, const QRect &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    // Rectangles that overlap or touch within a row become one.
    int n = 0;
    bool banded = true;
    for (int i = 0; i < rects.size(); ++i) {
        const QRect r = rects.at(i);
        if (n > 0) {
            QRect &last = rects[n - 1];
            if (r.top() == last.top() && r.bottom() == last.bottom()) {
                if (r.left() <= last.right() + 1) {
                    last.setRight(std::max(last.right(), r.right()));
                    continue;
                }
            } else if (r.top() <= last.bottom()) {
                banded = false; // rows that overlap without being equal
                break;
            }
        }
        rects[n++] = r;
    }
    QRegion region;
    if (banded) {
        region.setRects(rects.constData(), n);
    } else {
        // What the merging above left still covers the same pixels.
        for (const QRect &r : qAsConst(rects))
            region += r;
    }
    return region;
}

} // namespace

void HostedBars::endChanges()
{
    m_collecting = false;
    if (m_changed.isEmpty()) return;
    m_owner->update(bandedRegion(m_changed));
    m_changed.clear();
}

void HostedBars::changed(SbusChannel *bar, const QRect &area)
{
    const QRect changed = area.translated(bar->pos()) & bar->geometry();
    if (changed.isEmpty()) return;
    if (m_collecting)
        m_changed.append(changed);
    else
        m_owner->update(changed);
}

void HostedBars::changed(const QRegion &area)
{
    if (area.isEmpty()) return;
    if (!m_collecting) {
        m_owner->update(area);
        return;
    }
    for (const QRect &r : area)
        m_changed.append(r);
}

void HostedBars::drawStatic(QPainter &p, bool blended) const
{
    for (SbusChannel *bar : m_bars) {
        if (blended) {
            drawBlended(p, bar->geometry(), [bar](QPainter &q) {
                q.setRenderHint(QPainter::Antialiasing, true);
                q.translate(bar->pos());
                bar->drawStatic(q);
            });
            continue;
        }
        p.save();
        p.setClipRect(bar->geometry(), Qt::IntersectClip);
        p.translate(bar->pos());
        bar->drawStatic(p);
        p.restore();
    }
}

void HostedBars::noteTextGrounds(const QImage &pixels, const QRect &painted) const
{
    const qreal r = pixels.devicePixelRatio();
    for (SbusChannel *bar : m_bars) {
        const QRect slot = bar->textSlot().translated(bar->pos());
        if (!slot.intersects(painted)) continue;
        bar->setTextGround(plainColour(pixels, devicePixels(slot, r)));
    }
}

void HostedBars::paint(QPainter &p, const QRegion &region)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (region.rectCount() <= 1) {
        if (!region.isEmpty()) paintArea(p, region.boundingRect());
        return;
    }
    // A frame of the stream repaints two small rectangles in each bar; each of them is
    // painted exactly, with no clip to set. The rest is painted clipped to its rectangle.
    for (const QRect &r : region) {
        if (paintBarPart(p, r)) continue;
        p.save();
        p.setClipRect(r);
        paintArea(p, r);
        p.restore();
    }
}

void HostedBars::paintArea(QPainter &p, const QRect &area)
{
    if (paintTextSlots(p, area)) return;
    m_picture.copy(p, area);
    paintMoving(p, area);
}

// The bar that area lies in, if any.
SbusChannel *HostedBars::barContaining(const QRect &area) const
{
    for (SbusChannel *bar : m_bars)
        if (bar->geometry().contains(area)) return bar;
    return nullptr;
}

// Paints area when it lies in one bar and needs no clip: a text slot's picture, the
// fill alone, or the picture with the fill over it. False, with nothing painted, if not.
bool HostedBars::paintBarPart(QPainter &p, const QRect &area)
{
    SbusChannel *bar = barContaining(area);
    if (!bar) return false;
    const QPoint at = bar->pos();
    const QRect local = area.translated(-at);
    if (bar->drawTextSlot(p, local, at)) return true;
    if (bar->fillCovers(local)) {
        bar->drawFill(p, local, at);
        return true;
    }
    if (bar->onlyFillWithin(local)) {
        m_picture.copy(p, area);
        bar->drawFill(p, local, at);
        return true;
    }
    return false;
}

// The parts of a repaint within bars' value texts over a plain part of the picture
// are each one copy of the bar's picture of its text; the rest is painted as usual.
// False, with nothing painted, when no part is.
bool HostedBars::paintTextSlots(QPainter &p, const QRect &area)
{
    QRegion rest;
    bool any = false;
    for (SbusChannel *bar : qAsConst(m_bars)) {
        const QRect part = area & bar->geometry();
        if (part.isEmpty()) continue;
        if (!bar->drawTextSlot(p, part.translated(-bar->pos()), bar->pos())) continue;
        if (!any) rest = QRegion(area);
        any = true;
        rest -= part;
    }
    if (!any) return false;
    for (const QRect &r : rest) {
        p.save();
        p.setClipRect(r);
        m_picture.copy(p, r);
        paintMoving(p, r);
        p.restore();
    }
    return true;
}

// What moves of the bars within area, over the picture; the painter is clipped to area.
void HostedBars::paintMoving(QPainter &p, const QRect &area)
{
    for (SbusChannel *bar : qAsConst(m_bars)) {
        const QRect geometry = bar->geometry();
        const QRect inside = geometry & area;
        if (inside.isEmpty()) continue;
        const bool clip = !bar->movesInside();
        if (clip) {
            p.save();
            p.setClipRect(inside);
        }
        p.translate(geometry.topLeft());
        bar->drawMoving(p, inside.translated(-geometry.topLeft()));
        p.translate(-geometry.topLeft());
        if (clip) p.restore();
    }
}
