// SPDX-License-Identifier: GPL-3.0-or-later
#include "focusorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace {
struct Item
{
    QWidget *widget;
    QRect rect; // in root's coordinates
};

// Of a group of exclusive choices, Tab stops at the chosen one; the arrows move on.
bool isUnchosenChoice(const QWidget *w)
{
    const auto *b = qobject_cast<const QAbstractButton *>(w);
    if (!b || !b->isCheckable() || !b->autoExclusive() || b->isChecked()) return false;
    for (QObject *o : w->parent()->children()) {
        const auto *other = qobject_cast<const QAbstractButton *>(o);
        if (other && other != b && other->autoExclusive() && other->isChecked()) return true;
    }
    return false;
}

bool takesTab(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() &&
           !isUnchosenChoice(w);
}

// Row by row: an item belongs to the row of the item above it when its middle lies
// within that item's height; within a row, left to right.
void sortRows(QVector<Item> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const Item &a, const Item &b) { return a.rect.top() < b.rect.top(); });
    int start = 0;
    while (start < items.size()) {
        const QRect &first = items.at(start).rect;
        int end = start + 1;
        while (end < items.size() && items.at(end).rect.center().y() <= first.bottom())
            ++end;
        std::stable_sort(
            items.begin() + start, items.begin() + end,
            [](const Item &a, const Item &b) { return a.rect.left() < b.rect.left(); });
        start = end;
    }
}

void collect(const QWidget *root, const QWidget *parent, QList<QWidget *> &out)
{
    QVector<Item> items;
    for (QObject *o : parent->children()) {
        if (!o->isWidgetType()) continue;
        auto *w = static_cast<QWidget *>(o);
        if (w->isWindow() || !w->isVisibleTo(root)) continue;
        items.append({w, QRect(w->mapTo(root, QPoint(0, 0)), w->size())});
    }
    sortRows(items);
    for (const Item &item : qAsConst(items)) {
        // A control is one stop, whatever it is made of (a spin box's field is its focus
        // proxy); a scroll area is a stop and so are the controls in it.
        if (parent->focusProxy() == item.widget || !item.widget->isEnabled()) continue;
        if (takesTab(item.widget)) out.append(item.widget);
        collect(root, item.widget, out);
    }
}
} // namespace

QList<QWidget *> FocusOrder::readingOrder(const QWidget *root)
{
    QList<QWidget *> out;
    if (root) collect(root, root, out);
    return out;
}

bool FocusOrder::moveFocus(QWidget *root, bool next, bool wrap)
{
    const QList<QWidget *> order = readingOrder(root);
    if (order.isEmpty()) return false;
    QWidget *focus = QApplication::focusWidget();
    int at = -1;
    for (int i = 0; i < order.size() && at < 0; ++i)
        if (focus && (order.at(i) == focus || order.at(i)->isAncestorOf(focus))) at = i;
    int to;
    if (at < 0)
        to = next ? 0 : order.size() - 1;
    else
        to = at + (next ? 1 : -1);
    if (to < 0 || to >= order.size()) {
        if (!wrap) return false;
        to = (to + order.size()) % order.size();
    }
    order.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FocusOrder::focusFirst(QWidget *root)
{
    if (!root) return;
    const QList<QWidget *> order = readingOrder(root);
    QWidget *first = order.isEmpty() ? root : order.first();
    first->setFocus(Qt::OtherFocusReason);
}
