// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct ParameterSet;

/// What the session asks of whoever shows the pages: their write lists, their
/// file sections and which of them hold edits the handset does not have yet.
/// Without pages (a command line) the session answers from the working set.
class SessionPages
{
public:
    virtual ~SessionPages() = default;

    /// True when the handset shows this page at all.
    virtual bool hasPage(PageId page) const = 0;
    /// The write list of what the page shows.
    virtual QList<QByteArray> writeList(PageId page) = 0;
    /// Stores what every page shows into set.
    virtual void storeShown(ParameterSet &set) = 0;
    /// The page's lines of a parameter file.
    virtual QString fileSection(PageId page) = 0;
    /// The pages show the working set again (after a load).
    virtual void showWorking() = 0;

    /// True when the page shows edits the handset does not hold.
    virtual bool isEdited(PageId page) const = 0;
    /// True when leaving would lose edits the user was not asked about yet.
    virtual bool needsAsking(PageId page) const = 0;
    /// What the page shows is what the handset holds now.
    virtual void settle(PageId page) = 0;
    /// The user chose to go on without writing the page's edits.
    virtual void dismiss(PageId page) = 0;
    /// The page's fields become those of from (what the handset holds) and
    /// the page shows them: its edits are gone.
    virtual void revert(PageId page, const ParameterSet &from) = 0;
    /// The handset holds from, not what the page shows: the page stays marked.
    virtual void heldDiffers(PageId page, const ParameterSet &from) = 0;
    /// Looks at every page again (after a load changed what they show).
    virtual void refresh() = 0;
};
