// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/codeid.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class ParameterPage;
struct ParameterSet;

/// Tells which pages show values the handset does not hold yet. A page's write
/// list built from its widgets is what it shows; the list taken when the page
/// was last filled by a reply, written, or written with a loaded file is what
/// the handset holds. Looking never stores: a page's list is built from a copy
/// of the set, so a page that is only looked at is not written into the set.
class EditTracker : public QObject
{
    Q_OBJECT
public:
    explicit EditTracker(ParameterSet &data, QObject *parent = nullptr);
    ~EditTracker() override;

    /// Tracks page under key (the hub's page index). shows tells whether the
    /// page's widgets stand for this key now (the SBUS page serves two keys);
    /// without it they always do. Takes what the page shows as settled.
    void track(int key, ParameterPage *page, std::function<bool()> shows = {});

    /// What the page of key shows now; empty when it does not show that key.
    QList<QByteArray> shownList(int key) const;
    /// True when the page shows this key and its widgets differ from the
    /// settled list.
    bool isChanged(int key) const;
    /// The keys whose pages are changed, in key order.
    QList<int> changedKeys() const;
    /// True when leaving the page would lose edits the user has not yet been
    /// asked about (the mark stays after a discard, the question does not).
    bool needsAsking(int key) const;

    /// What the page shows is what the handset holds (after a reply filled it
    /// or a write sent it).
    void settle(int key);
    void settleAll();
    /// The handset holds list for key, whatever the page shows (a write that
    /// did not take): the page is marked while it shows anything else.
    void settleTo(int key, const QList<QByteArray> &list);
    /// The user chose to go on without writing these edits.
    void dismiss(int key);

    /// The pages a reply fills, by the hub's page index (SBUS replies fill 0
    /// and 1, the one shown counts).
    static QList<int> keysFilledBy(CodeID code);

public slots:
    /// A reply reached the pages: once they have shown it, what they show
    /// is settled.
    void noteReply(CodeID code);
    /// Looks at every tracked page again and announces marks that flipped.
    void refresh();

signals:
    void changedStateChanged(int key, bool changed);
    /// The user acted on a page (a click, a wheel turn, a key let go that was
    /// not a repeat, a field left): the pages are looked at right after.
    void acted();
    /// What the page of key shows was taken as what the handset holds.
    void settled(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QPointer<ParameterPage> page;
        const QObject *object = nullptr; // for comparisons only
        std::function<bool()> shows;
        QList<QByteArray> settled;
        QList<QByteArray> dismissed;
        bool hasSettled = false;
        bool marked = false;
    };
    bool isShown(const Entry &e) const;
    bool belongsToPage(QObject *object) const;
    void scheduleRefresh();
    void settleLater(int key);

    ParameterSet &m_data;
    QHash<int, Entry> m_entries;
    QList<int> m_pendingSettle;
    bool m_refreshScheduled = false;
    bool m_acted = false;
};
