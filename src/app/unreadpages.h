// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QWidget;

/// The question before a save when pages of this handset were never read:
/// the file would hold what the program has for them, not the handset's.
namespace UnreadPages {
enum class Choice
{
    Read,     ///< read them from the handset first (the default)
    SaveAsIs, ///< save what the program has for them
    Cancel,   ///< save nothing (also Escape and the window's frame)
};
/// pages: the captions of the pages not read.
Choice ask(QWidget *parent, const QString &styleSheet, const QStringList &pages);
} // namespace UnreadPages
