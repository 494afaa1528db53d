// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/setpage.h"

#include <QRect>
#include <QString>
#include <QVector>

class QPainter;
class QPushButton;
struct ParameterSet;

/// The frame of the long parameter pages (buttons, comprehensive settings,
/// radio module, accessory output): the page is a vertical stack that the user
/// scrolls with the wheel or by dragging with the mouse, optionally cut into
/// collapsible sections.
///
/// A subclass lays out its children and draws its tables in layoutContent(),
/// which runs on every paint with the painter already shifted up by the scroll
/// offset; it places widgets at content y minus scrollOffset() and returns the
/// content height. Section headers are push buttons whose "urgent" property is
/// true while the section is open.
class ScrollPage : public SetPage
{
    Q_OBJECT
public:
    /// The page works on data, which must outlive it.
    ScrollPage(ParameterSet &data, PageId page, QWidget *parent = nullptr);

    int scrollOffset() const { return m_scrollOffset; }
    int contentHeight() const { return m_contentHeight; }
    bool isDragging() const { return m_dragging; }

    /// A text the page paints itself (a field label, a readout), where it was last
    /// painted, in the page's coordinates; for the accessibility layer.
    struct PaintedText
    {
        QRect rect;
        QString text;
    };
    const QVector<PaintedText> &paintedTexts() const { return m_paintedTexts; }

    int sectionCount() const { return m_sections.size(); }
    QPushButton *sectionHeader(int index) const;
    bool isSectionOpen(int index) const;

    /// Header geometry shared by every sectioned page: across the page at
    /// x = 10, 30 px high.
    static constexpr int HeaderX = 10;
    static constexpr int HeaderHeight = 30;
    /// Pixels scrolled by one notch of the wheel.
    static constexpr int WheelStep = 60;

protected:
    /// Adds a collapsed section header (text translated by the caller). The
    /// caller connects its clicked() to the slot the page documents, which
    /// calls toggleSection().
    QPushButton *addSection(const QString &objectName, const QString &text);
    /// Opens a closed section or closes an open one: "urgent", icon, bold
    /// header, repaint.
    void toggleSection(int index);
    /// Places header `index` at content y (shifted by the offset) across the page.
    void placeHeader(int index, int y);

    /// Lays out and draws the content for the current size; returns the
    /// content height in pixels. The painter is already translated by
    /// -scrollOffset(); widget geometries must subtract scrollOffset() themselves.
    virtual int layoutContent(QPainter &painter) = 0;

    /// Tells that the layout painted text within r (content coordinates, as painted).
    void notePaintedText(const QRect &r, const QString &text);

    /// Lays out now (as a paint would) without showing anything; for tests and
    /// for callers that need the geometry before the next paint.
    void relayout();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    /// Scrolls so that w (a widget on the page) is in view, as when Tab reaches it.
    void scrollToWidget(QWidget *w);
    void resizeEvent(QResizeEvent *event) override;

private:
    /// layoutContent() with the painted texts taken afresh.
    int layOut(QPainter &painter);
    void setContentHeight(int height);
    void clampOffset();

    QVector<QPushButton *> m_sections;
    QVector<PaintedText> m_paintedTexts;
    QVector<PaintedText> m_previousTexts;
    int m_contentHeight = 0;
    int m_scrollOffset = 0;
    bool m_dragging = false;
    int m_lastY = 0;
};
