// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"
#include "data/parameterset.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class ParameterPage;
class QUndoStack;

/// The user's edits of each page, one step each, so that they can be taken
/// back and made again. A step is what the page shows after one act of the
/// user (a keypad entry, a combo choice, a held plus or minus button): the
/// page's fields before and after it. Undo and redo put those fields into the
/// parameter set and show them; they never send anything.
class EditHistory : public QObject
{
    Q_OBJECT
public:
    /// Works on data, which must outlive the history.
    explicit EditHistory(ParameterSet &data, QObject *parent = nullptr);
    ~EditHistory() override;

    /// Keeps the steps of page under key. shows tells whether the page stands
    /// for key now (the SBUS page serves both outputs); without it, always.
    void track(PageId key, ParameterPage *page, std::function<bool()> shows = {});

    /// The steps of one page; null for a page not tracked.
    QUndoStack *stack(PageId key) const;

    /// After an act of the user on the page of key: what it shows now becomes
    /// one step when it differs from what it showed before.
    void capture(PageId key);
    /// Something other than the user filled the page (a reply, a file, a
    /// discard): when that changed what it shows, its steps are dropped, as
    /// they were made on values it no longer shows.
    void rebase(PageId key);
    /// Puts fields of the page into the set and shows them, without a step.
    void apply(PageId key, const ParameterSet &from);

private:
    struct Entry
    {
        QPointer<ParameterPage> page;
        std::function<bool()> shows;
        QUndoStack *stack = nullptr;
        ParameterSet shown; // what the page showed after its last step
    };
    class Step;

    bool isShown(const Entry &e) const;
    ParameterSet shownNow(const Entry &e) const;

    ParameterSet &m_data;
    QHash<int, Entry> m_entries;
    bool m_applying = false;
};
