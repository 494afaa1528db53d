// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

#include <functional>
#include <unordered_map>
#include <utility>

class QPainter;
class QRegion;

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

// What a widget's ancestors paint beneath it, each without its children, as Qt paints
// them on screen: the picture for a widget that paints opaque where it lies over its
// parents' own drawing (a page over the hub's ground and lines, a bar over a page). Its
// version changes when an ancestor changes size, style, palette, font or language;
// the layer that uses it also follows the widget's own moves and size.
class AncestorsLook : public QObject, public Backdrop
{
public:
    // A child of widget: it goes with it.
    explicit AncestorsLook(QWidget *widget) : QObject(widget), m_widget(widget) {}
    quint64 backdropVersion(const QRect &area) const override;
    // area is in the widget's parent's coordinates; a widget without a parent lies on
    // its palette's window colour.
    void drawBackdrop(QPainter &painter, const QRect &area) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchAncestors() const;

    QWidget *m_widget;
    mutable QVector<QPointer<QWidget>> m_watched;
    quint64 m_version = 1;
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
    // The two halves of draw(): bring the pixmap up to date, then copy one rectangle
    // of it (in widget coordinates) to the same place on the painter.
    void prepare(const QWidget *widget, const Painter &paint);
    void copy(QPainter &painter, const QRect &rect) const;
    void invalidate() { m_valid = false; }
    // Only area (in widget coordinates) is stale: the next draw repaints just that part
    // of the pixmap, clipped, over what the rest keeps. A light that comes on costs its
    // own rectangle, not the whole picture.
    void invalidate(const QRect &area) { m_stale |= area; }
    bool isValid() const { return m_valid && m_stale.isEmpty(); }
    // What the last rebuild repainted, in widget coordinates: the whole widget when the
    // pixmap was built anew.
    QRect lastRebuilt() const { return m_lastRebuilt; }

    // What the pixmap starts from: the backdrop when there is one, else this
    // colour (transparent for a layer blended over what is beneath the widget).
    void setBase(const QColor &color) { m_base = color; }
    void setBackdrop(const Backdrop *backdrop);
    const Backdrop *backdrop() const { return m_backdrop; }
    // On: over a backdrop the owner's drawing is laid as a picture of its own (see
    // drawBlended()), so its antialiased edges are the pixels a widget that paints over
    // its parent gives.
    void setBlended(bool on) { m_blended = on; }

    // The pixmap as last built, and a number that changes with every rebuild.
    const QPixmap &pixmap() const { return m_pixmap; }
    // The same pixels as an image (no copy of them).
    const QImage &image() const { return m_image; }
    // On: each rebuild over a picture of the same size first keeps a copy of the
    // pixels it paints again, so the owner can tell what really changed; takeBefore()
    // hands it over (null when the picture was built anew).
    void setKeepsBefore(bool on) { m_keepsBefore = on; }
    QImage takeBefore() { return std::move(m_before); }
    // Gives the pixels back; the next draw builds the picture anew.
    void release();
    quint64 generation() const { return m_generation; }

    // Off: every draw() rebuilds the layer first, so the picture is what painting
    // directly gives (tests compare it with the cached one; the benchmark times it).
    static void setEnabled(bool on);
    static bool isEnabled();

private:
    void paintInto(QPainter &p, const QWidget *widget, const Painter &paint) const;

    QPixmap m_pixmap;
    // The same pixels as an image, for copying them without converting: empty while
    // the pixmap is painted, which would otherwise copy them all first.
    QImage m_image;
    QImage m_before; // see setKeepsBefore()
    QSize m_size;
    QPoint m_position;
    qreal m_ratio = 0;
    QRect m_stale;
    QRect m_lastRebuilt;
    QColor m_base = Qt::transparent;
    const Backdrop *m_backdrop = nullptr;
    quint64 m_backdropVersion = 0;
    quint64 m_generation = 0;
    bool m_valid = false;
    bool m_keepsBefore = false;
    bool m_blended = false;
};

// Draws paint (in the painter's coordinates, within area) into a transparent picture of
// area, laid over what the painter already holds: the pixels of a widget painted over
// its parent, where drawing straight over the parent's picture would round its
// antialiased edges otherwise.
void drawBlended(QPainter &painter, const QRect &area,
                 const std::function<void(QPainter &)> &paint);

// The one colour of every pixel of area (device pixels of image), or an invalid colour.
QColor plainColour(const QImage &image, const QRect &area);

// Whether an event of this type changes what a widget's kept pictures show: its font,
// style, palette or language.
inline bool changesLook(QEvent::Type type)
{
    return type == QEvent::FontChange || type == QEvent::StyleChange ||
           type == QEvent::PaletteChange || type == QEvent::LanguageChange;
}

// Whether widget paints all of itself (over a backdrop baked into its layers), so
// that nothing beneath it is painted first; repaints it.
void markOpaque(QWidget *widget, bool opaque);

// A widget's whole look in each of a few states, a layer each, built the first time
// the widget shows that state: a change of state then only copies a picture.
template <int States> class StateLooks
{
public:
    explicit StateLooks(QWidget *owner) : m_owner(owner) {}
    // The owner paints opaque over backdrop's picture, which the looks bake in
    // (without one, the looks are blended over what is beneath the owner).
    void setBackdrop(const Backdrop *backdrop)
    {
        for (StaticLayer &look : m_looks)
            look.setBackdrop(backdrop);
        markOpaque(m_owner, backdrop != nullptr);
    }
    // Something every look shows has changed: each is drawn again when it shows
    // (the owner repaints).
    void restyle()
    {
        for (StaticLayer &look : m_looks)
            look.invalidate();
    }
    StaticLayer &operator[](int state) { return m_looks[state]; }
    // Gives every look's pixels back: each is drawn again when it shows.
    void release()
    {
        for (StaticLayer &look : m_looks)
            look.release();
    }

private:
    QWidget *m_owner;
    StaticLayer m_looks[States];
};

// A moving part that takes one of a few whole-numbered positions (a wheel's pointer,
// a knob's needle), as a picture per position over a transparent ground, built the
// first time the part shows there: a move then blends a picture instead of
// stroking and filling its outline again. Each picture covers only the part's box at
// its position, so all of them together stay small.
class PartPictures
{
public:
    using Painter = std::function<void(QPainter &)>;

    // Draws the part at position, whose box (widget coordinates) is box; paint draws it
    // in widget coordinates with antialiasing on. Where the device pixel ratio is not
    // a whole number a picture could not be placed on whole pixels: it paints directly.
    void draw(QPainter &painter, const QWidget *widget, int position, const QRect &box,
              const Painter &paint);
    // Something the part shows has changed (a colour, the size, a direction).
    void invalidate() { m_pictures.clear(); }
    int count() const { return int(m_pictures.size()); }

private:
    struct Picture
    {
        QRect box;
        QPixmap pixmap;
    };
    std::unordered_map<int, Picture> m_pictures;
    QSize m_size;
    qreal m_ratio = 0;
};

// The device pixels a rectangle in widget coordinates covers at a pixel ratio.
QRect devicePixels(const QRect &area, qreal ratio);

// Draws the part of image under area, the image's top left lying at origin (both in
// the painter's coordinates); the image's own device pixel ratio is taken into account.
// An opaque image over a raster image is copied row by row where nothing but area
// limits the painter (see fillPart()).
void drawImagePart(QPainter &painter, const QImage &image, const QPoint &origin, const QRect &area);

// Fills area (the painter's coordinates) with color. An opaque colour on a raster image
// is written directly where the painter has no clip of its own and area lies within
// what the paint event lets it paint: the engine's work per call would cost more than
// the few pixels of a bar's moving part.
void fillPart(QPainter &painter, const QRect &area, const QColor &color);

// Calls paint once for each rectangle of region, with the painter clipped to just that
// rectangle (any clip of its own is replaced, and back as it was afterwards). The raster
// engine's fast paths (blits and solid fills) need a clip of one rectangle: under a paint
// event's region of several, every call goes through its general rasterizer, several
// times slower.
void paintEachRect(QPainter &painter, const QRegion &region,
                   const std::function<void(const QRect &)> &paint);
