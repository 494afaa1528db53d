// SPDX-License-Identifier: GPL-3.0-or-later
#include "outcome.h"

// Builds outcomes and looks up page counts; a page without an entry gets zeros, so callers need no
// separate check.
Outcome::PageCount Outcome::countOf(PageId page) const
{
    for (const PageCount &c : pages)
        if (c.page == page) return c;
    return {page, 0, 0};
}

Outcome Outcome::done(int sent, int total)
{
    Outcome o;
    o.sent = sent;
    o.total = total;
    return o;
}

Outcome Outcome::refused(Reason reason, int total)
{
    Outcome o;
    o.kind = Kind::Refused;
    o.reason = reason;
    o.total = total;
    return o;
}

Outcome Outcome::refused(Reason reason, PageId page, int total)
{
    // The other overload sets kind, reason and total; the page entry then repeats total with
    // nothing sent.
    Outcome o = refused(reason, total);
    o.pages.append({page, 0, total});
    return o;
}
