// SPDX-License-Identifier: GPL-3.0-or-later
#include "sbuschannel.h"

#include "data/channelrange.h"
#include "palette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QPolygon>

#include <cmath>
#include <cstdlib>

namespace {}

SbusChannel::SbusChannel(QWidget *parent) : QWidget(parent), m_penColor(Palette::Scale) {}

void SbusChannel::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    restyled();
}

void SbusChannel::setVal(int val)
{
    const int clamped = qBound(ChannelRange::Min, val, ChannelRange::Max);
    if (clamped == m_val) return;
    // Only the stretch of the bar between the old and the new end, and the value
    // text, change: repaint just those.
    const QRect before = fillRect(m_val);
    const QRect textBefore = m_index == 0 ? shownTextBounds() : QRect();
    const int old = m_val;
    m_val = clamped;
    const QRect stretch = changedStretch(before, fillRect(m_val));
    if (m_index != 0) {
        m_shownTextBounds.reset();
        changed(stretch);
        return;
    }
    // The old and the new text, the bar's full height: glyphs may reach above and
    // below their box in a small bar. The characters both begin with (mostly all but
    // the last digit) stay as they are; two pixels for glyphs reaching past their
    // advance.
    const QRect textAfter = textBounds(m_val);
    m_shownTextBounds.emplace(size(), textAfter);
    QRect texts = textBefore.united(textAfter);
    const int lead = int(std::floor(textPosition().x() + sharedAdvance(old, m_val))) - 2;
    if (lead > texts.left()) texts.setLeft(lead);
    // Both in the same rows: rectangles of other heights in the same rows would cut
    // one another, and every bar beside them, into more pieces.
    const QRect rows = movingRows();
    const QRect text(texts.left(), rows.top(), texts.width(), rows.height());
    const QRect fill(stretch.left(), rows.top(), stretch.width(), rows.height());
    if (m_host) {
        m_host->barChanged(this, fill);
        m_host->barChanged(this, text);
        return;
    }
    // Two rectangles: their union would copy most of the bar again.
    update(QRegion(fill) + text);
}

// The rows of a horizontal bar that its fill and its value text reach into, whatever
// the value: the fill's rows and the text box's.
QRect SbusChannel::movingRows()
{
    if (!m_movingRows || m_movingRows->first != size()) {
        const int m = height() / 5;
        const QRect fillRows(0, m + 1, width(), height() - 2 * m - 2);
        const QRect box = textBox(0);
        const QRect textRows(0, box.top(), width(), box.height());
        m_movingRows.emplace(size(), fillRows.united(textRows) & rect());
    }
    return m_movingRows->second;
}

void SbusChannel::setHold(int hold)
{
    if (m_hold == hold) return;
    m_hold = hold;
    changed(rect());
}

void SbusChannel::setIndex(int index)
{
    if (m_index == index) return;
    m_index = index;
    m_shownTextBounds.reset();
    restyled();
}

void SbusChannel::setThrottleEnable(bool on)
{
    if (m_throttleEnable == on) return;
    m_throttleEnable = on;
    m_slots.reset();
    changed(rect());
}

// The value texts of one font, laid out once per value and shared by every bar
// that uses the font: the stream rewrites each bar's number on every frame.
struct SbusValueTexts
{
    QStaticText texts[ChannelRange::Count];
    QString numbers[ChannelRange::Count]; // null until the value's text is laid out
    // The advance of each value's first one, two, three and four characters.
    float ends[ChannelRange::Count][4];
    QSizeF sizes[ChannelRange::Count]; // of each text's box
    // How far right of where a text starts the widest text's box reaches; -1: not
    // yet worked out.
    int widest = -1;
};

namespace {
// One T per key, shared by the bars that ask for it. Weak: it goes with the last bar
// that uses it, before the application.
template <typename T>
std::shared_ptr<T> sharedFor(const QString &key)
{
    static QHash<QString, std::weak_ptr<T>> shared;
    std::weak_ptr<T> &slot = shared[key];
    std::shared_ptr<T> kept = slot.lock();
    if (!kept) {
        kept = std::make_shared<T>();
        slot = kept;
    }
    return kept;
}
} // namespace

const QStaticText &SbusChannel::valueText(int val)
{
    if (!m_texts) m_texts = sharedFor<SbusValueTexts>(font().key());
    QStaticText &text = m_texts->texts[ChannelRange::index(val)];
    QString &number = m_texts->numbers[ChannelRange::index(val)];
    if (number.isNull()) {
        number = QString::number(val);
        text.setTextFormat(Qt::PlainText);
        text.setText(number);
        text.prepare(QTransform(), font());
        m_texts->sizes[ChannelRange::index(val)] = text.size();
        const QFontMetricsF metrics(font());
        float *ends = m_texts->ends[ChannelRange::index(val)];
        for (int i = 0; i < 4; ++i)
            ends[i] = float(metrics.horizontalAdvance(number.left(i + 1)));
    }
    return text;
}

// How far the texts of two values run alike: the advance of the characters they
// begin with, 0 when they differ from the first.
qreal SbusChannel::sharedAdvance(int a, int b)
{
    valueText(a);
    valueText(b);
    const QString &ta = m_texts->numbers[ChannelRange::index(a)],
                  &tb = m_texts->numbers[ChannelRange::index(b)];
    int same = 0;
    while (same < ta.size() && same < tb.size() && ta.at(same) == tb.at(same))
        ++same;
    return same == 0 ? 0.0 : qreal(m_texts->ends[ChannelRange::index(a)][same - 1]);
}

void SbusChannel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_texts.reset();
        m_textPosition.reset();
        m_movingRows.reset();
        m_shownTextBounds.reset();
        restyled();
    }
    QWidget::changeEvent(event);
}

// The text slot of one look (font, pen, ground, size, where the text sits in it)
// for every value, each drawn the first time it shows.
struct SbusSlotPictures
{
    QImage pictures[ChannelRange::Count];
};

QRect SbusChannel::textSlot()
{
    if (m_index != 0) return QRect();
    valueText(0);
    if (m_texts->widest < 0) {
        const QPointF origin(0, 0);
        int widest = 0;
        for (int val = ChannelRange::Min; val <= ChannelRange::Max; ++val) {
            valueText(val);
            const QRectF box(origin, m_texts->sizes[ChannelRange::index(val)]);
            widest = std::max(widest, box.toAlignedRect().right());
        }
        m_texts->widest = widest;
    }
    // The text boxes' margin of a pixel, and one more for a start between two pixels.
    const int left = int(std::floor(textPosition().x())) - 1;
    const int right = int(std::floor(textPosition().x())) + m_texts->widest + 2;
    const QRect rows = movingRows();
    return QRect(QPoint(left, rows.top()), QPoint(right, rows.bottom())) & rect();
}

void SbusChannel::setTextGround(const QColor &ground)
{
    if (ground == m_textGround) return;
    m_textGround = ground;
    m_slots.reset();
}

bool SbusChannel::drawTextSlot(QPainter &p, const QRect &area, const QPoint &at)
{
    if (!m_textGround.isValid() || m_index != 0) return false;
    const QRect slot = textSlot();
    if (!slot.contains(area)) return false;
    if (m_throttleEnable && slot.intersects(markerBox())) return false; // the marker reaches in
    const qreal ratio = p.device()->devicePixelRatioF();
    if (ratio != std::floor(ratio)) return false; // the slot would not sit on whole pixels
    if (!m_slots) {
        const QPointF text = textPosition() - slot.topLeft();
        const QString look = font().key() + QLatin1Char('|') + m_penColor.name(QColor::HexArgb) +
                             QLatin1Char('|') + m_textGround.name(QColor::HexArgb) +
                             QStringLiteral("|%1x%2|%3,%4|%5")
                                 .arg(slot.width())
                                 .arg(slot.height())
                                 .arg(text.x())
                                 .arg(text.y())
                                 .arg(ratio);
        m_slots = sharedFor<SbusSlotPictures>(look);
    }
    QImage &picture = m_slots->pictures[ChannelRange::index(m_val)];
    if (picture.isNull()) {
        picture = QImage(slot.size() * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(m_textGround);
        QPainter q(&picture);
        q.setRenderHint(QPainter::Antialiasing, true);
        q.setRenderHint(QPainter::TextAntialiasing, true);
        q.setFont(font());
        q.setPen(m_penColor);
        q.drawStaticText(textPosition() - slot.topLeft(), valueText(m_val));
    } else if (picture.devicePixelRatio() != ratio) {
        // Moved to a screen of another pixel ratio: these pictures no longer fit.
        m_slots.reset();
        return false;
    }
    drawImagePart(p, picture, slot.topLeft() + at, area.translated(at));
    return true;
}

// Both fills start at the centre line: on the same side they differ by the stretch
// between their ends, on opposite sides (or with one empty) by both together.
QRect SbusChannel::changedStretch(const QRect &before, const QRect &after) const
{
    if (before.isEmpty() || after.isEmpty()) return before.united(after);
    if (m_index == 0) {
        if (before.left() == after.left()) // both grow to the right
            return QRect(QPoint(std::min(before.right(), after.right()) + 1, before.top()),
                         QPoint(std::max(before.right(), after.right()), before.bottom()));
        if (before.right() == after.right()) // both grow to the left
            return QRect(QPoint(std::min(before.left(), after.left()), before.top()),
                         QPoint(std::max(before.left(), after.left()) - 1, before.bottom()));
    } else {
        if (before.bottom() == after.bottom()) // both grow upwards
            return QRect(QPoint(before.left(), std::min(before.top(), after.top())),
                         QPoint(before.right(), std::max(before.top(), after.top()) - 1));
        if (before.top() == after.top()) // both grow downwards
            return QRect(QPoint(before.left(), std::min(before.bottom(), after.bottom()) + 1),
                         QPoint(before.right(), std::max(before.bottom(), after.bottom())));
    }
    return before.united(after);
}

QRect SbusChannel::textRect() const
{
    const int m = height() / 5;
    return QRect(width() - 55, m, 55, height() - 2 * m);
}

QRect SbusChannel::fillRect(int val) const
{
    if (val == 0) return QRect();
    const int w = width();
    const int h = height();
    if (m_index == 0) {
        const int m = h / 5;
        const int half = (w - 62) / 2;
        const int length = (half - 1) * std::abs(val) / ChannelRange::Max;
        const int x = val > 0 ? 1 + half : 1 + half - length;
        return QRect(x, m + 1, length, h - 2 * m - 2);
    }
    const int m = w / 5;
    const int half = (h - 2) / 2;
    const int length = (half - 1) * std::abs(val) / ChannelRange::Max;
    const int y = val > 0 ? 1 + half - length : 1 + half;
    return QRect(m + 1, y, w - 2 * m - 2, length);
}

void SbusChannel::setBackdrop(const Backdrop *backdrop)
{
    m_layer.setBackdrop(backdrop);
    m_layer.setBlended(true); // the frame's pixels as over the parent
    markOpaque(this, backdrop != nullptr);
}

void SbusChannel::setHost(BarHost *host)
{
    m_host = host;
    setVisible(host == nullptr);
    if (host) host->barRestyled(this);
}

void SbusChannel::changed(const QRect &area)
{
    if (area.isEmpty()) return;
    if (m_host)
        m_host->barChanged(this, area);
    else
        update(area);
}

void SbusChannel::restyled()
{
    m_slots.reset();
    if (m_host) {
        m_host->barRestyled(this);
        return;
    }
    m_layer.invalidate();
    update();
}

void SbusChannel::drawStatic(QPainter &p) const
{
    p.save();
    p.setFont(font());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    paintStatic(p);
    p.restore();
}

void SbusChannel::drawMoving(QPainter &p, const QRect &area)
{
    if (p.font() != font()) p.setFont(font());
    if (m_index != 0) {
        paintFill(p);
        return;
    }
    // Only what reaches into area: the host draws a bar once for each rectangle of
    // its repaint that the bar lies in, the bar itself once for each of its own.
    if (area.intersects(shownTextBounds())) {
        p.setPen(m_penColor);
        p.drawStaticText(textPosition(), valueText(m_val));
    }
    if (area.intersects(fillRect(m_val))) paintFill(p);
    if (m_throttleEnable && area.intersects(markerBox())) paintMarker(p);
}

bool SbusChannel::onlyFillWithin(const QRect &area)
{
    if (m_throttleEnable && area.intersects(markerBox())) return false;
    return m_index != 0 || !area.intersects(shownTextBounds());
}

bool SbusChannel::fillCovers(const QRect &area) const
{
    return fillRect(m_val).contains(area) && !(m_throttleEnable && area.intersects(markerBox()));
}

void SbusChannel::drawFill(QPainter &p, const QRect &area, const QPoint &at) const
{
    const QRect part = fillRect(m_val) & area;
    if (!part.isEmpty()) fillPart(p, part.translated(at), Palette::Accent);
}

bool SbusChannel::movesInside()
{
    if (m_index != 0) return true; // the fill stays inside the frame
    if (m_throttleEnable) return false; // the marker's corners reach past the ends
    return rect().contains(textBox(m_val));
}

void SbusChannel::resizeEvent(QResizeEvent *event)
{
    m_layer.invalidate();
    m_textPosition.reset();
    m_movingRows.reset();
    m_slots.reset();
    QWidget::resizeEvent(event);
}

void SbusChannel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const quint64 before = m_layer.generation();
    m_layer.prepare(this, [this](QPainter &q) { paintStatic(q); });
    if (m_layer.backdrop() && m_layer.generation() != before && m_index == 0) {
        const QImage &layer = m_layer.image();
        setTextGround(plainColour(layer, devicePixels(textSlot(), layer.devicePixelRatio())));
    }
    const QRegion &region = event->region();
    if (region.rectCount() > 1 && m_layer.backdrop()) {
        // A frame of the stream: the stretch of the fill and the value text are
        // painted as a host paints them, without a clip.
        p.save();
        for (const QRect &r : region) {
            if (drawTextSlot(p, r, QPoint(0, 0))) {
                continue;
            } else if (fillCovers(r)) {
                drawFill(p, r, QPoint(0, 0));
            } else if (onlyFillWithin(r)) {
                m_layer.copy(p, r);
                drawFill(p, r, QPoint(0, 0));
            } else {
                p.setClipRect(r);
                m_layer.copy(p, r);
                drawMoving(p, r);
                p.setClipping(false);
            }
        }
        p.restore();
        return;
    }
    paintEachRect(p, region, [&](const QRect &r) {
        m_layer.copy(p, r);
        drawMoving(p, r);
    });
}

// The frame and the dashed marks at -100, 0 and +100.
void SbusChannel::paintStatic(QPainter &p) const
{
    QPen pen(m_penColor);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const int w = width();
    const int h = height();
    if (m_index == 0) {
        const int m = h / 5;
        const int span = w - 62;
        const int half = span / 2;
        p.drawRect(QRect(1, m, span, h - 2 * m));
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        for (int x : {span / 6 + 1, half + 1, 5 * span / 6 + 1})
            p.drawLine(x, 0, x, h);
    } else {
        const int m = w / 5;
        const int span = h - 2;
        const int half = span / 2;
        p.drawRect(QRect(m, 1, w - 2 * m, span));
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        for (int y : {span / 6 + 1, half + 1, 5 * span / 6 + 1})
            p.drawLine(0, y, w, y);
    }
}

// Left-aligned and centred vertically in the text rectangle, as drawText would.
QPointF SbusChannel::textPosition() const
{
    if (!m_textPosition || m_textPosition->first != size()) {
        const QRect T = textRect();
        const qreal height = QFontMetricsF(font()).height();
        m_textPosition.emplace(size(), QPointF(T.x(), T.y() + (T.height() - height) / 2.0));
    }
    return m_textPosition->second;
}

// Where the text of a value is drawn, with a pixel around for antialiased glyph edges.
QRect SbusChannel::textBox(int val)
{
    valueText(val);
    return QRectF(textPosition(), m_texts->sizes[ChannelRange::index(val)])
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

// The part of it within the bar: beyond the widget nothing shows.
QRect SbusChannel::textBounds(int val)
{
    return textBox(val) & rect();
}

QRect SbusChannel::shownTextBounds()
{
    if (!m_shownTextBounds || m_shownTextBounds->first != size())
        m_shownTextBounds.emplace(size(), textBounds(m_val));
    return m_shownTextBounds->second;
}

// The hold marker's tip; the marker points up at it from the bar's bottom edge.
QPoint SbusChannel::markerTip() const
{
    const int h = height();
    const int span = width() - 62;
    // The hold value is not bounded on write; the marker stays within the scale's
    // ends (and the multiply within int).
    const int hold = qBound(ChannelRange::Min, m_hold, ChannelRange::Max);
    return QPoint(1 + span / 2 + hold * span / (ChannelRange::Max - ChannelRange::Min), h - h / 5);
}

// Where the marker is drawn, with a pixel around for its antialiased edges.
QRect SbusChannel::markerBox() const
{
    const int m = height() / 5;
    const QPoint tip = markerTip();
    return QRect(QPoint(tip.x() - m, tip.y()), QPoint(tip.x() + m, height()))
        .adjusted(-1, -1, 1, 1);
}

void SbusChannel::paintMarker(QPainter &p)
{
    const int h = height();
    const int m = h / 5;
    const QPoint tip = markerTip();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(m_penColor);
    p.drawPolygon(QPolygon() << tip << QPoint(tip.x() - m, h) << QPoint(tip.x() + m, h));
    p.restore();
}

void SbusChannel::paintFill(QPainter &p)
{
    if (m_val == 0) return;
    // A whole-pixel rectangle without outline: antialiasing would give the same
    // pixels by a slower path.
    p.fillRect(fillRect(m_val), Palette::Accent);
}
