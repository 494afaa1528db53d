// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QWidget;

/// The question before edits that were not written would be lost.
namespace UnwrittenEdits {
enum class Choice
{
    Write,   ///< write the pages first, then go on
    Discard, ///< go on without writing
    Stay,    ///< do not go on (also Escape and the window's frame)
};
/// pages: the captions of the pages with unwritten edits.
Choice ask(QWidget *parent, const QString &styleSheet, const QStringList &pages);
} // namespace UnwrittenEdits
