// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QVector>

class QImage;
class QPainter;
class QRegion;
class QWidget;
class SbusChannel;
class StaticLayer;

// The channel bars a widget draws in its own paint over the picture it keeps (see
// BarHost): the stream moves every bar on every frame, and the bars' two small
// rectangles each are painted exactly, without a clip, by a copy of the picture or of
// a text's picture and a fill written straight into the window's pixels. The model
// view and the pages that show live bars share it.
class HostedBars
{
public:
    // owner draws the bars over picture, which covers the owner and is kept opaque.
    HostedBars(QWidget *owner, const StaticLayer &picture) : m_owner(owner), m_picture(picture) {}

    void add(SbusChannel *bar) { m_bars.append(bar); }
    const QVector<SbusChannel *> &bars() const { return m_bars; }

    // Between the two, the bars' changes (a stream frame's) wait to reach Qt as one
    // region: one by one, every rectangle would be merged into the dirty region again.
    void beginChanges() { m_collecting = true; }
    void endChanges();
    // For BarHost::barChanged().
    void changed(SbusChannel *bar, const QRect &area);
    // Some other part of the owner (area in its coordinates) changed.
    void changed(const QRegion &area);

    // What stays of the bars, each within its own rectangle, as a widget would clip it;
    // for the owner's picture. blended: each laid over the picture as a picture of its
    // own, the pixels of a bar widget over its parent (see drawBlended()).
    void drawStatic(QPainter &p, bool blended = false) const;
    // Tells each bar whose text slot lies in painted (the part of the picture drawn
    // again; pixels: the picture's) whether the picture there is one plain colour.
    void noteTextGrounds(const QImage &pixels, const QRect &painted) const;
    // The owner's paint of region over its picture, which is up to date.
    void paint(QPainter &p, const QRegion &region);

private:
    void paintArea(QPainter &p, const QRect &area);
    void paintMoving(QPainter &p, const QRect &area);
    bool paintTextSlots(QPainter &p, const QRect &area);
    bool paintBarPart(QPainter &p, const QRect &area);
    SbusChannel *barContaining(const QRect &area) const;

    QWidget *m_owner;
    const StaticLayer &m_picture;
    QVector<SbusChannel *> m_bars;
    bool m_collecting = false;
    QVector<QRect> m_changed; // in the owner's coordinates
};
