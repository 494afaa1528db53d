// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"
#include "data/parameterset.h"
#include "link/codeid.h"

#include <QByteArray>
#include <QList>

#include <optional>

/// Which replies tell what the handset holds, and how each goes into a set.
namespace KnownReplies {
/// Stores a reply into set; false (set unchanged) for a reply that does not
/// tell a stored value or has not the expected form. Replies the pages only
/// show (the button, HID and alarm values) are kept in the set's own fields.
bool accept(CodeID code, const QByteArray &payload, ParameterSet &set);
/// The replies a page's read group brings.
QList<CodeID> ofPage(PageId page);
/// The page whose read group brings the reply.
std::optional<PageId> pageOf(CodeID code);
} // namespace KnownReplies
