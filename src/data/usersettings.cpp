// SPDX-License-Identifier: GPL-3.0-or-later
#include "usersettings.h"

#include <QSettings>

namespace {
enum class Store
{
    Off,
    User,
    File
};
// Process-wide state that starts as Off, so open() returns null until useUserSettings() or
// useFile() has turned the settings on.
Store g_store = Store::Off;
QString g_file;
} // namespace

void UserSettings::useUserSettings()
{
    g_store = Store::User;
}

void UserSettings::useFile(const QString &path)
{
    g_store = path.isEmpty() ? Store::Off : Store::File;
    g_file = path;
}

// Each call builds a new QSettings that the caller owns; check it for null before use.
std::unique_ptr<QSettings> UserSettings::open()
{
    switch (g_store) {
    case Store::User:
        return std::make_unique<QSettings>(QStringLiteral("selvane"), QStringLiteral("selvane"));
    case Store::File:
        return std::make_unique<QSettings>(g_file, QSettings::IniFormat);
    case Store::Off:
        break;
    }
    return nullptr;
}
