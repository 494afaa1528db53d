// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowmemory.h"

#include "data/usersettings.h"

#include <QSettings>

namespace {
const char *const geometryKey = "window/geometry";
const char *const maximisedKey = "window/maximised";
// Kept by earlier versions: the hub always starts on its first page now.
const char *const oldPageKey = "window/page";
const char *const readBackKey = "writes/readBack";

// The file may have been edited: a geometry far past any screen is none the
// window had, and its width or height would not even fit an int.
QRect reasonable(const QRect &r)
{
    constexpr int Far = 1 << 20;
    const auto within = [](int v) { return v > -Far && v < Far; };
    if (!within(r.left()) || !within(r.right()) || !within(r.top()) || !within(r.bottom()))
        return QRect();
    return r;
}
} // namespace

void WindowMemory::useUserSettings()
{
    UserSettings::useUserSettings();
}

void WindowMemory::useFile(const QString &path)
{
    UserSettings::useFile(path);
}

std::unique_ptr<QSettings> WindowMemory::settings()
{
    return UserSettings::open();
}

WindowMemory::State WindowMemory::load()
{
    State state;
    const std::unique_ptr<QSettings> s = settings();
    if (!s) return state;
    state.geometry = reasonable(s->value(QLatin1String(geometryKey)).toRect());
    state.maximised = s->value(QLatin1String(maximisedKey), false).toBool();
    return state;
}

void WindowMemory::save(const State &state)
{
    const std::unique_ptr<QSettings> s = settings();
    if (!s) return;
    if (state.geometry.isValid())
        s->setValue(QLatin1String(geometryKey), state.geometry);
    else
        s->remove(QLatin1String(geometryKey)); // none to keep: the next start places it afresh
    s->setValue(QLatin1String(maximisedKey), state.maximised);
    s->remove(QLatin1String(oldPageKey));
}

namespace {
bool g_readBack = false; // while the memory is off
} // namespace

bool WindowMemory::readBackWrites()
{
    const std::unique_ptr<QSettings> s = settings();
    return s ? s->value(QLatin1String(readBackKey), false).toBool() : g_readBack;
}

void WindowMemory::setReadBackWrites(bool on)
{
    g_readBack = on;
    if (const std::unique_ptr<QSettings> s = settings())
        s->setValue(QLatin1String(readBackKey), on);
}

QRect WindowMemory::fit(const QRect &kept, const QList<QRect> &availableAreas, int fallback,
                        const QSize &minimum)
{
    if (!kept.isValid() || availableAreas.isEmpty()) return QRect();
    int best = -1;
    qint64 bestOverlap = 0;
    for (int i = 0; i < availableAreas.size(); ++i) {
        const QRect overlap = availableAreas.at(i).intersected(kept);
        // Widened before the multiplication so that the area cannot overflow an int. A screen
        // without overlap gives 0 and is not taken; of two equal overlaps the earlier screen
        // stays.
        const qint64 size = qint64(overlap.width()) * overlap.height();
        if (size > bestOverlap) {
            bestOverlap = size;
            best = i;
        }
    }
    if (best < 0) best = fallback >= 0 && fallback < availableAreas.size() ? fallback : 0;
    const QRect area = availableAreas.at(best);
    if (area.width() < minimum.width() || area.height() < minimum.height()) return QRect();
    // The check above ensures that the minimum fits the area, so growing to it cannot undo the
    // shrinking. For example, 3000x500 on a 1920x1080 area with a minimum of 800x600 becomes
    // 1920x600.
    QRect r(kept.topLeft(), kept.size().boundedTo(area.size()).expandedTo(minimum));
    // Inside the area: past its right or bottom edge it moves back, then the
    // left and top edges win.
    r.moveLeft(qMax(area.left(), qMin(r.left(), area.right() - r.width() + 1)));
    // QRect's bottom() is top + height - 1, hence the + 1: in an area from 0 to 1079 a window 600
    // high gets a top of at most 480.
    r.moveTop(qMax(area.top(), qMin(r.top(), area.bottom() - r.height() + 1)));
    return r;
}
