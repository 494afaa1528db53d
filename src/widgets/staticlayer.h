// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <functional>

class QPainter;
class QRect;
class QRegion;
class QWidget;

// A parent whose picture lies beneath its painted controls: a control that knows it
// can bake that picture into its own static layer and paint opaque, so nothing is
// blended and nothing beneath it is painted again when only the control moves.
class Backdrop
{
public:
    virtual ~Backdrop() = default;
    // Changes whenever what drawBackdrop() paints under area (in the parent's
    // coordinates) changes.
    virtual quint64 backdropVersion(const QRect &area) const = 0;
    // Paints the part of the picture under area (in the parent's coordinates) at the
    // painter's origin.
    virtual void drawBackdrop(QPainter &painter, const QRect &area) const = 0;
};

// The part of a painted widget that does not move with the stream (frames, dashed
// outlines, scales, captions), drawn once into a pixmap and copied on every paint.
// It is rebuilt when the widget's size, device pixel ratio or backdrop changes, or
// when the owner calls invalidate() because something the layer shows has changed.
class StaticLayer
{
public:
    using Painter = std::function<void(QPainter &)>;

    // Draws the layer at the painter's origin, rebuilding it first when stale, and
    // copies only the rectangles of region (the paint event's), so a small repaint
    // costs in proportion to what changed. The painter function draws in widget
    // coordinates with antialiasing on, as the owner's own paint does.
    void draw(QPainter &painter, const QWidget *widget, const QRegion &region,
              const Painter &paint);
    void invalidate() { m_valid = false; }
    bool isValid() const { return m_valid; }

    // What the pixmap starts from: the backdrop when there is one, else this
    // colour (transparent for a layer blended over what is beneath the widget).
    void setBase(const QColor &color) { m_base = color; }
    void setBackdrop(const Backdrop *backdrop);
    const Backdrop *backdrop() const { return m_backdrop; }

    // The pixmap as last built, and a number that changes with every rebuild.
    const QPixmap &pixmap() const { return m_pixmap; }
    quint64 generation() const { return m_generation; }

    // Off: every draw() rebuilds the layer first, so the picture is what painting
    // directly gives (tests compare it with the cached one; the benchmark times it).
    static void setEnabled(bool on);
    static bool isEnabled();

private:
    void rebuild(const QWidget *widget, const Painter &paint);

    QPixmap m_pixmap;
    QSize m_size;
    QPoint m_position;
    qreal m_ratio = 0;
    QColor m_base = Qt::transparent;
    const Backdrop *m_backdrop = nullptr;
    quint64 m_backdropVersion = 0;
    quint64 m_generation = 0;
    bool m_valid = false;
};
