// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The folder everything lives beside: config/, translations/, temp/, log/,
/// image/ and the help texts. By default the executable's folder; tests point
/// it at a temporary copy.
namespace AppFolder {
/// The folder without a trailing slash.
QString path();
/// path() followed by relative, which starts with "/" (for example "/config/port.xml").
QString file(const QString &relative);
/// Overrides the folder (tests); an empty path restores the default.
void setPath(const QString &folder);
} // namespace AppFolder
