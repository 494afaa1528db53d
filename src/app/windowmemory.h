// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QSettings;

/// The main window's place and size, kept between runs in the user's
/// settings (UserSettings; off until the program or a test turns them on).
namespace WindowMemory {
struct State
{
    QRect geometry; ///< the normal (not maximised) geometry; null: none (saving null forgets it)
    bool maximised = false;
};

/// Keeps the state in the user's settings (~/.config/selvane/selvane.conf on
/// Linux, the registry on Windows).
void useUserSettings();
/// Keeps the state in this INI file; an empty path turns the memory off.
void useFile(const QString &path);
/// The settings the state lives in; nullptr while the memory is off.
std::unique_ptr<QSettings> settings();

State load();
void save(const State &state);

/// Whether writes are read back and compared: the check box of the write
/// and load confirmations. Off unless the user ticked it; kept for this run
/// only while the memory is off.
bool readBackWrites();
void setReadBackWrites(bool on);

/// Where a kept geometry goes on the screens there now: on the screen it
/// overlaps most (the fallback screen when it overlaps none), shrunk to fit
/// it and moved inside it. Null when there is no screen, or when the screen
/// is smaller than minimum (the window is maximised there instead).
QRect fit(const QRect &kept, const QList<QRect> &availableAreas, int fallback,
          const QSize &minimum);
} // namespace WindowMemory
