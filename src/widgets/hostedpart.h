// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QRegion>

class QPainter;
class QWidget;

class HostedPart;

// A parent that paints some of its painted controls inside its own paint: one paint
// for the whole picture on every stream frame instead of one per control.
class PartHost
{
public:
    virtual ~PartHost() = default;
    // area (in the part's coordinates) of part must be painted again.
    virtual void partChanged(HostedPart *part, const QRegion &area) = 0;
};

// A painted control that a PartHost can draw: it keeps its geometry, font and values
// but is hidden, and tells the host what to repaint instead of asking Qt. Without a
// host it paints itself as any widget.
class HostedPart
{
public:
    explicit HostedPart(QWidget *self) : m_self(self) {}
    virtual ~HostedPart() = default;

    QWidget *partWidget() const { return m_self; }
    // From now on drawn by host (nullptr: by itself again).
    void setPartHost(PartHost *host);
    PartHost *partHost() const { return m_host; }

    // Paints region (in the part's coordinates) with painter, whose origin is the
    // part's top left and which is clipped to region and set up as a fresh painter
    // of the part would be.
    virtual void paintPart(QPainter &painter, const QRegion &region) = 0;
    // The host was hidden: the pictures the part keeps are given back and drawn
    // again over the host's new picture.
    virtual void releasePictures() = 0;
    // Where paintPart() draws beyond the rectangles of the region it is given (a
    // moving picture laid over its static one), in the part's coordinates; empty
    // when it copies those rectangles only. The host clips only when this reaches
    // outside the region: unclipped, pictures are written straight into the pixels.
    virtual QRect overdraw() const { return QRect(); }

    // Sets up painter as a fresh painter on the part, then paints local (in the
    // part's coordinates, within its rectangle), as clipped to it. For the host's
    // paint, whose painter has its origin at the host's top left.
    void paintHosted(QPainter &painter, const QRegion &local);

protected:
    // update() for a control that may be hosted.
    void repaintPart();
    void repaintPart(const QRegion &area);

private:
    QWidget *m_self;
    PartHost *m_host = nullptr;
};
