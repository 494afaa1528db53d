// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "staticlayer.h"

#include <QColor>
#include <QStaticText>

#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

class QPainter;
class SbusChannel;
struct SbusValueTexts;
struct SbusSlotPictures;

// A parent that draws its channel bars in its own paint: the stream moves every bar
// on every frame, and one paint for all of them costs far less than one per bar.
class BarHost
{
public:
    virtual ~BarHost() = default;
    // What moves (fill, value text, hold marker) changed within area, in the bar's
    // coordinates.
    virtual void barChanged(SbusChannel *bar, const QRect &area) = 0;
    // What stays (frame and marks) looks different: pen colour, direction or font.
    virtual void barRestyled(SbusChannel *bar) = 0;
};

// A channel bar on the channel scale (ChannelRange), filled from the centre. Index 0 is horizontal
// with the value as text (and an optional hold marker); any other index is vertical, no text.
class SbusChannel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor PenColor READ penColor WRITE setPenColor)
    Q_PROPERTY(int m_val READ val WRITE setVal)
    Q_PROPERTY(int m_hold READ hold WRITE setHold)
    Q_PROPERTY(int m_index READ index WRITE setIndex)
    Q_PROPERTY(bool m_throttleEnable READ throttleEnable WRITE setThrottleEnable)

public:
    explicit SbusChannel(QWidget *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);
    // Clamped to the channel scale; repaints only on a change.
    int val() const { return m_val; }
    void setVal(int val);
    int hold() const { return m_hold; }
    void setHold(int hold);
    int index() const { return m_index; }
    void setIndex(int index);
    bool throttleEnable() const { return m_throttleEnable; }
    void setThrottleEnable(bool on);

    // Paints opaque over the parent's picture, which it bakes into its static layer.
    void setBackdrop(const Backdrop *backdrop);

    // Drawn by host from now on: the bar keeps its geometry, font and values but is
    // hidden, and tells host what to repaint. host draws drawStatic() into its own
    // picture and drawMoving() over it, on a painter translated to the bar.
    void setHost(BarHost *host);
    // Drawn by a host: hidden as a widget, shown in the host's paint.
    bool isHosted() const { return m_host != nullptr; }
    void drawStatic(QPainter &p) const;
    // What moves within area (in the bar's coordinates; the host clips to it). Expects
    // antialiasing on, as the bar's own paint has it.
    void drawMoving(QPainter &p, const QRect &area);
    // Whether what drawMoving() paints stays inside the bar; if not, the host clips.
    bool movesInside();
    // For a host that repaints area without a clip. Whether all that moves within area
    // is the fill (no text, no marker): then the host's picture and drawFill() paint it.
    bool onlyFillWithin(const QRect &area);
    // Whether the fill covers all of area: then drawFill() alone paints it.
    bool fillCovers(const QRect &area) const;
    // The part of the fill within area, opaque, on whole pixels; the bar's top left
    // lies at `at` on the painter.
    void drawFill(QPainter &p, const QRect &area, const QPoint &at) const;

    // Where a horizontal bar writes its value, from the text's left to the bar's right
    // end, in the rows its fill and text reach into (empty for a bar without text):
    // every repaint of the text lies within it.
    QRect textSlot();
    // The host's picture under the text slot is all of this colour (invalid: it is
    // not). Over a plain ground the bar keeps its text slot as a picture per value.
    void setTextGround(const QColor &ground);
    QColor textGround() const { return m_textGround; }
    // Paints area (within the text slot) opaque from the picture of the slot for the
    // current value, with no other drawing needed under or over it; false, drawing
    // nothing, where that picture cannot stand for the host's picture and the text.
    // The bar's top left lies at `at` on the painter.
    bool drawTextSlot(QPainter &p, const QRect &area, const QPoint &at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintStatic(QPainter &p) const;
    // Where the bar's fill lies for a value (empty for 0), and where the value is written.
    QRect fillRect(int val) const;
    QRect textRect() const;
    qreal sharedAdvance(int a, int b);
    QRect changedStretch(const QRect &before, const QRect &after) const;
    const QStaticText &valueText(int val);

    // A change of what moves, or of what stays, for the widget itself or its host.
    void changed(const QRect &area);
    void restyled();
    QPointF textPosition() const;
    QRect textBox(int val);
    QRect textBounds(int val);
    QRect shownTextBounds(); // textBounds(m_val), kept from the last change
    QRect movingRows();

    StaticLayer m_layer;
    BarHost *m_host = nullptr;
    QPoint markerTip() const;
    QRect markerBox() const;
    void paintMarker(QPainter &p);
    void paintFill(QPainter &p);

    QColor m_penColor;
    int m_val = 0;
    int m_hold = 0;
    int m_index = 0;
    bool m_throttleEnable = false;
    std::shared_ptr<SbusValueTexts> m_texts; // this font's texts, by ChannelRange::index
    QColor m_textGround;
    // The text slot over m_textGround, by ChannelRange::index; shared by the bars that look alike.
    std::shared_ptr<SbusSlotPictures> m_slots;
    // Where the value text starts, for the size it was worked out at.
    mutable std::optional<std::pair<QSize, QPointF>> m_textPosition;
    // movingRows(), for the size it was worked out at.
    std::optional<std::pair<QSize, QRect>> m_movingRows;
    // textBounds(m_val), for the size it was worked out at: the next change starts from it.
    std::optional<std::pair<QSize, QRect>> m_shownTextBounds;
};
