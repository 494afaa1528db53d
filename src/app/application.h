// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTranslator;

/// The process entry: single-instance guard, codec, translation, main window.
/// Returns the exit code, or -1 when another copy runs.
int runSelvane(int argc, char *argv[]);

/// The catalogue the system locale asks for: "translations/chinese.qm" for
/// exactly "zh_CN", "translations/english.qm" for every other locale name.
QString translationFileFor(const QString &localeName);

/// The application name the guard key and the messages are made from.
inline QString applicationName()
{
    return QStringLiteral("Selvane");
}
