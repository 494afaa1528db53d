// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTranslator;

/// The process entry: command line, single-instance guard, codec,
/// translation, main window. Returns the exit code, or -1 when another copy runs.
int runSelvane(int argc, char *argv[]);

/// The catalogue the system locale asks for: "translations/chinese.qm" for
/// exactly "zh_CN", "translations/english.qm" for every other locale name.
QString translationFileFor(const QString &localeName);

/// The locale a run uses: "zh_CN" for --lang zh, "en_US" for --lang en, the
/// system's locale name without the option.
QString localeNameFor(const QString &language, const QString &systemName);

/// Loads and installs the tool's catalogue for localeName and, for Chinese,
/// Qt's own (qtbase_zh_CN from Qt's translations folder). True when any loaded.
bool installTranslations(QTranslator &own, QTranslator &qt, const QString &localeName);

/// The folder Qt's own catalogues are installed in.
QString qtTranslationsFolder();

/// The application name the guard key and the messages are made from.
inline QString applicationName()
{
    return QStringLiteral("Selvane");
}
