// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrollpage.h"

#include "scrollpageaccessible.h"
#include "widgets/accessiblename.h"
#include "widgets/widgetaccessibility.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QWheelEvent>

namespace {
const char *const closedIcon = ":/button/image/dropDown.png";
const char *const openIcon = ":/button/image/takeBack.png";
} // namespace

ScrollPage::ScrollPage(ParameterSet &data, PageId page, QWidget *parent)
    : SetPage(data, page, parent)
{
    ScrollPageAccessible::install();
    WidgetAccessibility::renew(this);
    // A control reached with the keyboard comes into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isAncestorOf(now)) scrollToWidget(now);
    });
}

void ScrollPage::scrollToWidget(QWidget *w)
{
    constexpr int margin = 10;
    const QRect r(w->mapTo(this, QPoint(0, 0)), w->size());
    const int before = m_scrollOffset;
    if (r.top() < margin)
        m_scrollOffset += r.top() - margin;
    else if (r.bottom() > height() - margin)
        m_scrollOffset += qMin(r.bottom() - height() + margin, r.top() - margin);
    clampOffset();
    if (m_scrollOffset == before) return;
    relayout();
    update();
}

QPushButton *ScrollPage::sectionHeader(int index) const
{
    return index >= 0 && index < m_sections.size() ? m_sections.at(index) : nullptr;
}

bool ScrollPage::isSectionOpen(int index) const
{
    QPushButton *header = sectionHeader(index);
    return header && header->property("urgent").toBool();
}

QPushButton *ScrollPage::addSection(const QString &objectName, const QString &text)
{
    auto *header = new QPushButton(text, this);
    header->setObjectName(objectName);
    header->setIcon(QIcon(QLatin1String(closedIcon)));
    header->setIconSize(QSize(30, 30));
    header->setProperty("urgent", false);
    WidgetAccessibility::markSectionHeader(header);
    m_sections.append(header);
    return header;
}

void ScrollPage::toggleSection(int index)
{
    QPushButton *header = sectionHeader(index);
    if (!header) return;
    const bool open = !header->property("urgent").toBool();
    header->setProperty("urgent", open);
    header->setIcon(QIcon(QLatin1String(open ? openIcon : closedIcon)));
    QFont f = header->font();
    f.setBold(open);
    header->setFont(f);
    // The style sheet picks its look by the property: polish again.
    header->style()->unpolish(header);
    header->style()->polish(header);
    WidgetAccessibility::noteExpandedChange(header);
    update();
}

void ScrollPage::placeHeader(int index, int y)
{
    if (QPushButton *header = sectionHeader(index)) {
        header->setGeometry(HeaderX, y - m_scrollOffset, width() - 2 * HeaderX, HeaderHeight);
        header->show();
    }
}

void ScrollPage::setContentHeight(int height)
{
    m_contentHeight = qMax(0, height);
    clampOffset();
}

void ScrollPage::clampOffset()
{
    // Content that fits the page is never scrolled.
    const int limit = qMax(0, m_contentHeight - height());
    m_scrollOffset = qBound(0, m_scrollOffset, limit);
}

void ScrollPage::notePaintedText(const QRect &r, const QString &text)
{
    const QString t = AccessibleName::fromLabel(text);
    if (!t.isEmpty()) m_paintedTexts.append({r.translated(0, -m_scrollOffset), t});
}

int ScrollPage::layOut(QPainter &painter)
{
    m_previousTexts.swap(m_paintedTexts);
    m_paintedTexts.clear();
    const int height = layoutContent(painter);
    ScrollPageAccessible::noteTexts(this, m_previousTexts, m_paintedTexts);
    return height;
}

void ScrollPage::relayout()
{
    // Widgets are placed during the layout, the drawing goes nowhere. When the
    // new content height moves the offset, the widgets are placed again at once.
    for (int pass = 0; pass < 2; ++pass) {
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        painter.translate(0, -m_scrollOffset);
        const int before = m_scrollOffset;
        setContentHeight(layOut(painter));
        if (m_scrollOffset == before) return;
        update();
    }
}

void ScrollPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Lets the style sheet's background show on this plain widget.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);

    painter.translate(0, -m_scrollOffset);
    const int before = m_scrollOffset;
    setContentHeight(layOut(painter));
    if (m_scrollOffset != before) {
        // The content shrank under the offset: place the widgets for the new
        // offset now and draw again.
        painter.end();
        relayout();
        update();
    }
}

void ScrollPage::mousePressEvent(QMouseEvent *event)
{
    m_dragging = true;
    m_lastY = event->pos().y();
    ParameterPage::mousePressEvent(event);
}

void ScrollPage::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const int y = event->pos().y();
        if (m_contentHeight > height()) {
            const int before = m_scrollOffset;
            m_scrollOffset += m_lastY - y;
            clampOffset();
            if (m_scrollOffset != before) update();
        }
        m_lastY = y;
    }
    ParameterPage::mouseMoveEvent(event);
}

void ScrollPage::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    ParameterPage::mouseReleaseEvent(event);
}

void ScrollPage::wheelEvent(QWheelEvent *event)
{
    // A touchpad reports pixels, a wheel notches of 120.
    const int pixels = event->pixelDelta().y();
    const int delta = pixels != 0 ? pixels : event->angleDelta().y() * WheelStep / 120;
    const int before = m_scrollOffset;
    m_scrollOffset -= delta;
    clampOffset();
    if (m_scrollOffset == before) {
        // At an end, or nothing to scroll: the window behind may want it.
        event->ignore();
        return;
    }
    event->accept();
    update();
}

void ScrollPage::resizeEvent(QResizeEvent *event)
{
    ParameterPage::resizeEvent(event);
    clampOffset();
}
