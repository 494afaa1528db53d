// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// The tool is quiet by default: debug output is off unless --verbose or
/// Qt's own logging rules ask for it; warnings always show.
namespace Logging {
/// The filter rules for a run: the tool's default first, then the contents
/// of the qtlogging.ini files in the order Qt reads them, so that those keep
/// the last word (QT_LOGGING_CONF and QT_LOGGING_RULES come after any rules
/// set here anyway).
QString rules(bool verbose, const QStringList &iniContents);
/// The contents of the qtlogging.ini files Qt reads (its data folder's, then
/// the user's QtProject/qtlogging.ini).
QStringList iniContents();
/// Applies rules(verbose, iniContents()).
void setUp(bool verbose);
} // namespace Logging
