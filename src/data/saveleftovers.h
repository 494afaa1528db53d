// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// Leftovers of parameter file saves that were cut short (the program killed
/// between writing and the final rename): the save writes NAME.cfg.XXXXXX
/// beside NAME.cfg first, XXXXXX six random letters.
///
/// Only what is surely ours counts: a regular file (not a link) named after
/// the target with six letters of mixed case (so "backup" or "BACKUP" never
/// match), empty or holding the start of a parameter file.
namespace SaveLeftovers {

/// Whether fileName is the shape of a leftover of target (both bare names).
bool isLeftoverName(const QString &target, const QString &fileName);
/// The leftovers of the target file beside it (absolute paths).
QStringList find(const QString &targetPath);
/// Removes them; returns how many were removed.
int remove(const QString &targetPath);

} // namespace SaveLeftovers
