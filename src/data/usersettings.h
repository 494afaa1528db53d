// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QSettings;

/// The user's own settings (the window's place, the last module address):
/// Qt's settings of the user (~/.config/selvane/selvane.conf on Linux, the
/// registry on Windows). Off until the program (or a test, with a file of its
/// own) turns them on, so that nothing else reads or writes the user's.
namespace UserSettings {
/// Keeps them in the user's settings.
void useUserSettings();
/// Keeps them in this INI file; an empty path turns them off.
void useFile(const QString &path);
/// The settings to read and write; nullptr while they are off.
std::unique_ptr<QSettings> open();
} // namespace UserSettings
