// SPDX-License-Identifier: GPL-3.0-or-later
// The model view's picture: the frame every model shares, the kept picture the
// controls paint over, and the partial repaints of the bars and the lights.
#include "modelview.h"

#include "widgets/ctlbutton.h"
#include "widgets/palette.h"
#include "widgets/rocker.h"
#include "widgets/sbuschannel.h"
#include "widgets/widgetpicture.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace {
int textWidth(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}
} // namespace

ModelView::Units ModelView::unitsFor(const QSize &size)
{
    Units un;
    un.W = size.width();
    un.H = size.height();
    un.u = un.H / 20;
    un.c = (un.W - 50) / 4;
    un.q = un.c / 4;
    un.bh = 3 * un.u / 2;
    return un;
}

void ModelView::setUpPicture()
{
    // The picture covers the whole view: nothing beneath it needs painting.
    m_picture.setBase(Palette::Background);
    m_picture.setKeepsBefore(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QFont ModelView::reducedFont(int points) const
{
    QFont f = font();
    if (f.pointSize() > 0)
        f.setPointSize(std::max(1, f.pointSize() - points));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, f.pixelSize() - points));
    return f;
}

void ModelView::caption(QPainter &p, const QRect &r, const QString &text, int align)
{
    p.drawText(r, align, text);
}

void ModelView::paintStopLight(QPainter &p, const QRect &r, bool lit)
{
    const QPixmap light = WidgetPicture::load(lit ? QStringLiteral("/image/stop_light.png")
                                                  : QStringLiteral("/image/stop_gray.png"));
    if (light.isNull()) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawPixmap(r, light);
    p.restore();
}

void ModelView::stickCaptions(QPainter &p, const QRect &stick, int u, const QString &above,
                              const QString &beside, bool leftStick, int aboveShift)
{
    caption(p, QRect(stick.x(), stick.y() - u + aboveShift, stick.width(), u), above,
            Qt::AlignHCenter | Qt::AlignBottom);
    if (leftStick)
        caption(p, QRect(stick.right() + 1, stick.y(), u, stick.height()), beside,
                Qt::AlignLeft | Qt::AlignVCenter);
    else
        caption(p, QRect(stick.x() - u, stick.y(), u, stick.height()), beside,
                Qt::AlignRight | Qt::AlignVCenter);
}

void ModelView::placeMainSticks(QPainter &p, const Units &units, int y, int side,
                                const QString &leftAbove, const QString &rightAbove, int aboveShift)
{
    const QRect left(units.c + 5, y, side, side);
    const QRect right(3 * units.c - side + 55, y, side, side);
    sticks()[0]->setGeometry(left);
    sticks()[1]->setGeometry(right);
    stickCaptions(p, left, units.u, leftAbove, QStringLiteral("T2"), true, aboveShift);
    stickCaptions(p, right, units.u, rightAbove, QStringLiteral("T4"), false, aboveShift);
}

void ModelView::invalidatePicture()
{
    m_picture.invalidate();
    update();
}

void ModelView::invalidatePicture(const QRect &area)
{
    // Antialiased outlines reach a pixel beyond the rectangle they are drawn in.
    const QRect stale = area.adjusted(-2, -2, 2, 2);
    m_picture.invalidate(stale);
    update(stale);
}

void ModelView::drawBackdrop(QPainter &painter, const QRect &area) const
{
    const QPixmap &picture = m_picture.pixmap();
    const qreal r = picture.devicePixelRatio();
    painter.drawPixmap(QRectF(0, 0, area.width(), area.height()), picture,
                       QRectF(area.x() * r, area.y() * r, area.width() * r, area.height() * r));
}

void ModelView::resizeEvent(QResizeEvent *event)
{
    m_picture.invalidate();
    QWidget::resizeEvent(event);
}

void ModelView::changeEvent(QEvent *event)
{
    if (changesLook(event->type())) m_picture.invalidate();
    QWidget::changeEvent(event);
}

void ModelView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    preparePicture();
    const QRegion &region = event->region();
    if (!m_partsHosted) {
        m_hosted.paint(p, region);
        return;
    }
    // The controls paint all of their rectangles (their pictures have the view's
    // beneath them): what lies within them is left to them, as Qt leaves an opaque
    // child's part of its parent unpainted.
    m_hosted.paint(p, region - m_partsArea);
    const QRegion inParts = region & m_partsArea;
    if (inParts.isEmpty()) return;
    // Each control's share, in its own coordinates, in one pass over the rectangles.
    QVector<QVector<QRect>> shares(m_parts.size());
    for (const QRect &r : inParts)
        for (int i = 0; i < m_parts.size(); ++i) {
            const QRect g = m_parts.at(i)->partWidget()->geometry();
            if (!g.intersects(r)) continue;
            shares[i].append((r & g).translated(-g.topLeft()));
            if (g.contains(r)) break; // controls do not overlap
        }
    for (int i = 0; i < m_parts.size(); ++i) {
        if (shares.at(i).isEmpty()) continue;
        QRegion local;
        local.setRects(shares.at(i).constData(), shares.at(i).size());
        m_parts.at(i)->paintHosted(p, local);
    }
}

void ModelView::preparePicture()
{
    // Laying out the controls is part of drawing the picture, so it runs when the
    // picture is rebuilt: on a new size, font, style, calibration state or light.
    const quint64 before = m_picture.generation();
    m_picture.prepare(this, [this](QPainter &q) { paintPicture(q); });
    if (m_picture.generation() != before) {
        // The picture lays the controls out: where they lie now.
        m_partsArea = QRegion();
        for (HostedPart *part : qAsConst(m_parts))
            m_partsArea += part->partWidget()->geometry();
        noteChangedTiles();
        m_hosted.noteTextGrounds(m_picture.image(), m_picture.lastRebuilt());
    }
}

void ModelView::barChanged(SbusChannel *bar, const QRect &area)
{
    m_hosted.changed(bar, area);
}

void ModelView::barRestyled(SbusChannel *bar)
{
    // Laying out the picture sets the bars' fonts: that is not a new look.
    if (m_paintingPicture) return;
    invalidatePicture(bar->geometry());
}

namespace {
constexpr int Tile = 32;
} // namespace

void ModelView::noteChangedTiles()
{
    const QImage &now = m_picture.image();
    const QImage before = m_picture.takeBefore();
    const quint64 generation = m_picture.generation();
    const int columns = (now.width() + Tile - 1) / Tile;
    const int rows = (now.height() + Tile - 1) / Tile;
    if (before.isNull() || columns != m_tileColumns || m_tileVersions.size() != columns * rows) {
        m_tileColumns = columns;
        m_tileVersions.fill(generation, columns * rows);
        return;
    }
    // Only the part that was painted again can differ, and before holds just that
    // part as it was; in pixels, whole tiles.
    const qreal r = now.devicePixelRatio();
    const QRect area = devicePixels(m_picture.lastRebuilt(), r) & now.rect();
    if (area.isEmpty() || before.size() != area.size() || before.format() != now.format()) {
        m_tileVersions.fill(generation);
        return;
    }
    const int bytesPerPixel = now.depth() / 8;
    for (int row = area.top() / Tile; row <= area.bottom() / Tile; ++row)
        for (int column = area.left() / Tile; column <= area.right() / Tile; ++column) {
            const QRect tile = QRect(column * Tile, row * Tile, Tile, Tile) & area;
            const int width = tile.width() * bytesPerPixel;
            for (int y = tile.top(); y <= tile.bottom(); ++y)
                if (memcmp(now.constScanLine(y) + tile.left() * bytesPerPixel,
                           before.constScanLine(y - area.top()) +
                               (tile.left() - area.left()) * bytesPerPixel,
                           size_t(width)) != 0) {
                    m_tileVersions[row * columns + column] = generation;
                    break;
                }
        }
}

quint64 ModelView::backdropVersion(const QRect &area) const
{
    if (m_tileColumns == 0) return 0;
    const qreal r = m_picture.pixmap().devicePixelRatio();
    const QRect pixels(QPoint(int(area.left() * r), int(area.top() * r)),
                       QPoint(int(area.right() * r), int(area.bottom() * r)));
    const int rows = m_tileVersions.size() / m_tileColumns;
    quint64 version = 0;
    for (int row = std::max(0, pixels.top() / Tile);
         row <= std::min(rows - 1, pixels.bottom() / Tile); ++row)
        for (int column = std::max(0, pixels.left() / Tile);
             column <= std::min(m_tileColumns - 1, pixels.right() / Tile); ++column)
            version = std::max(version, m_tileVersions.at(row * m_tileColumns + column));
    return version;
}

void ModelView::paintPicture(QPainter &p)
{
    m_paintingPicture = true;
    const auto done = qScopeGuard([this] { m_paintingPicture = false; });
    const Units un = unitsFor(size());
    p.fillRect(rect(), Palette::Background);
    paintFrame(p, un);

    p.setFont(reducedFont());
    p.setPen(Palette::Outline);
    p.setBrush(Qt::NoBrush);
    layoutMiddle(p, un);
    m_hosted.drawStatic(p);
}

void ModelView::paintFrame(QPainter &p, const Units &un)
{
    const int W = un.W, u = un.u, c = un.c;

    p.setPen(QPen(Palette::Outline, 3));
    p.setBrush(Qt::NoBrush);
    p.setFont(font());
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.drawRect(QRect(0, 0, W, 3 * u / 2));

    QFont buttonFont = m_calibrationButton->font();
    buttonFont.setBold(m_calibrating);
    const int cw = std::max(W / 8, 3 * textWidth(buttonFont, m_calibrationButton->text()) / 2);
    m_hotRect = QRect(5, 10, cw, u);
    m_calibrationButton->setGeometry(m_hotRect);

    if (m_calibrating) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(Qt::white);
        // The message starts at W/8 + 5, just right of a button of its least width; a
        // button widened by a longer text would cover its first words, so then it
        // starts right of the button.
        const int messageX = std::max(W / 8 + 5, m_hotRect.right() + 1 + 5);
        p.drawText(QRect(messageX, 10, 3 * W / 4, u), Qt::AlignLeft | Qt::AlignVCenter,
                   m_calibrationMessage);
        p.setFont(font());
    }

    const int b =
        std::max(3 * textWidth(m_configButton->font(), m_configButton->text()) / 2, W / 8);
    m_configButton->setGeometry(W - b - 5, 10, b, u);

    p.setPen(Palette::Outline);
    const int right = 3 * c + 60;
    caption(p, QRect(5, 3 * u / 2 + 5, c, 3 * u / 2), QStringLiteral("SBUS 1"),
            Qt::AlignHCenter | Qt::AlignBottom);
    caption(p, QRect(right, 3 * u / 2 + 5, c, 3 * u / 2), QStringLiteral("SBUS 2"),
            Qt::AlignHCenter | Qt::AlignBottom);

    const QFont reduced = reducedFont();
    if (reduced != m_appliedReducedFont) {
        m_appliedReducedFont = reduced;
        for (auto &column : m_bars)
            for (SbusChannel *bar : column)
                bar->setFont(reduced);
        for (CtlButton *button : qAsConst(m_buttons))
            button->setFont(reduced);
        for (QWidget *w : qAsConst(m_reducedFontWidgets))
            w->setFont(reduced);
    }
    p.setFont(reduced);
    const int fifth = c / 5;
    for (int n = 1; n <= 16; ++n) {
        const int y = 3 * u + 5 + (n - 1) * u;
        const QString label = QStringLiteral("CH%1").arg(n, 2, 10, QLatin1Char('0'));
        for (int output = 0; output < 2; ++output) {
            const int x = output == 0 ? 5 : right;
            caption(p, QRect(x, y, fifth, u), label, Qt::AlignCenter);
            m_bars[output][n - 1]->setGeometry(x + fifth, y, c - fifth, u);
        }
    }
}

// While the pages are shown the view keeps no picture of its own (the whole window's
// worth): it is drawn again when the view shows, before anything paints, since a
// control that moved while hidden may paint on its own before the view does, over
// the view's picture.
void ModelView::hideEvent(QHideEvent *event)
{
    m_picture.release();
    if (m_partsHosted)
        for (HostedPart *part : qAsConst(m_parts))
            part->releasePictures();
    QWidget::hideEvent(event);
}

void ModelView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_picture.isValid()) preparePicture();
}
