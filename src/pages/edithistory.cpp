// SPDX-License-Identifier: GPL-3.0-or-later
#include "edithistory.h"

#include "data/pagelists.h"
#include "parameterpage.h"

#include <QUndoStack>

namespace {
// True when the two sets hold the same for the page: what it would send and
// what a file of it would say.
bool samePage(PageId page, const ParameterSet &a, const ParameterSet &b)
{
    return PageLists::fullWriteList(page, a) == PageLists::fullWriteList(page, b) &&
           PageLists::fileSection(page, a) == PageLists::fileSection(page, b);
}
} // namespace

/// One act of the user: the page's fields before and after it.
class EditHistory::Step : public QUndoCommand
{
public:
    Step(EditHistory *history, PageId key, const ParameterSet &before, const ParameterSet &after)
        : m_history(history), m_key(key), m_before(before), m_after(after)
    {}
    void undo() override { m_history->apply(m_key, m_before); }
    void redo() override
    {
        // Pushed after the page shows it already: the first redo has nothing to do.
        if (std::exchange(m_pushed, false)) return;
        m_history->apply(m_key, m_after);
    }

private:
    EditHistory *m_history;
    PageId m_key;
    ParameterSet m_before;
    ParameterSet m_after;
    bool m_pushed = true;
};

EditHistory::EditHistory(ParameterSet &data, QObject *parent) : QObject(parent), m_data(data) {}

EditHistory::~EditHistory()
{
    // The steps refer to this object: they go first.
    for (Entry &e : m_entries)
        delete e.stack;
}

void EditHistory::track(PageId key, ParameterPage *page, std::function<bool()> shows)
{
    Entry e;
    e.page = page;
    e.shows = std::move(shows);
    e.stack = new QUndoStack();
    m_entries.insert(pageNumber(key), e);
    Entry &entry = m_entries[pageNumber(key)];
    entry.shown = isShown(entry) ? shownNow(entry) : m_data;
}

QUndoStack *EditHistory::stack(PageId key) const
{
    const auto it = m_entries.constFind(pageNumber(key));
    return it == m_entries.constEnd() ? nullptr : it->stack;
}

bool EditHistory::isShown(const Entry &e) const
{
    return e.page && (!e.shows || e.shows());
}

ParameterSet EditHistory::shownNow(const Entry &e) const
{
    ParameterSet shown = m_data;
    e.page->storeShown(shown);
    return shown;
}

void EditHistory::capture(PageId key)
{
    auto it = m_entries.find(pageNumber(key));
    if (m_applying || it == m_entries.end() || !isShown(*it)) return;
    const ParameterSet now = shownNow(*it);
    if (samePage(key, now, it->shown)) return;
    const ParameterSet before = it->shown;
    it->shown = now;
    it->stack->push(new Step(this, key, before, now));
}

void EditHistory::rebase(PageId key)
{
    auto it = m_entries.find(pageNumber(key));
    if (m_applying || it == m_entries.end() || !isShown(*it)) return;
    const ParameterSet now = shownNow(*it);
    // A write leaves the page as it was: its steps stay.
    if (samePage(key, now, it->shown)) return;
    it->shown = now;
    it->stack->clear();
}

void EditHistory::apply(PageId key, const ParameterSet &from)
{
    auto it = m_entries.find(pageNumber(key));
    if (it == m_entries.end() || !it->page) return;
    m_applying = true;
    PageLists::copyFields(key, from, m_data);
    // The SBUS page shows the output it serves; the other output's fields
    // are in the set for when it is shown.
    if (isShown(*it)) it->page->showParameters();
    it->shown = isShown(*it) ? shownNow(*it) : m_data;
    m_applying = false;
}
