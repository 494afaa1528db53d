// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "app/cli.h"
#include "app/commandline.h"
#include "app/logfile.h"
#include "app/logging.h"
#include "app/mainwindow.h"
#include "app/runguard.h"
#include "app/windowmemory.h"
#include "data/appfolder.h"
#include "dialogs/prompts.h"
#include "widgets/inputguard.h"
#include "widgets/returnkey.h"
#include "widgets/widgetaccessibility.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QtGlobal>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif
#include <QTranslator>

#include <cstdio>

QString translationFileFor(const QString &localeName)
{
    return localeName == QLatin1String("zh_CN") ? QStringLiteral("translations/chinese.qm")
                                                : QStringLiteral("translations/english.qm");
}

QString localeNameFor(const QString &language, const QString &systemName)
{
    if (language == QLatin1String("zh")) return QStringLiteral("zh_CN");
    if (language == QLatin1String("en")) return QStringLiteral("en_US");
    return systemName;
}

QString qtTranslationsFolder()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

bool installTranslations(QTranslator &own, QTranslator &qt, const QString &localeName)
{
    bool any = false;
    if (own.load(AppFolder::file(QLatin1Char('/') + translationFileFor(localeName)))) {
        QCoreApplication::installTranslator(&own);
        any = true;
    }
    // Qt's own texts (file dialogs, message box buttons) in the same language;
    // the English interface needs none.
    if (localeName == QLatin1String("zh_CN") &&
        qt.load(QStringLiteral("qtbase_zh_CN"), qtTranslationsFolder())) {
        QCoreApplication::installTranslator(&qt);
        any = true;
    }
    return any;
}

namespace {

// Without a display Qt's platform plugin aborts the program with a core dump
// and advice to reinstall; a window start on a terminal says what is missing
// instead. A platform asked for (QT_QPA_PLATFORM, -platform) is Qt's to try.
bool displayMissing(const QStringList &arguments)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name)) return false;
    return !arguments.contains(QStringLiteral("-platform")) &&
           !arguments.contains(QStringLiteral("--platform"));
#else
    Q_UNUSED(arguments)
    return false;
#endif
}

} // namespace

int runSelvane(int argc, char *argv[])
{
    // A command (selvane backup …) runs without a window and without the guard.
    if (Cli::isCommand(CommandLine::fromArgv(argc, argv))) return Cli::run(argc, argv);
    // Before any application object: --help and --version need no display
    // and do not take the single-instance guard.
    const CommandLine options = CommandLine::parse(CommandLine::fromArgv(argc, argv));
    switch (options.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(options.message.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "selvane: %s\n\n%s", options.message.toLocal8Bit().constData(),
                     CommandLine::usage().toLocal8Bit().constData());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    if (displayMissing(CommandLine::fromArgv(argc, argv))) {
        std::fprintf(stderr,
                     "selvane: no display to show the window on (DISPLAY and WAYLAND_DISPLAY "
                     "are not set).\nThe commands need none: selvane info, backup, restore, "
                     "verify, diff.\n\n%s",
                     CommandLine::usage().toLocal8Bit().constData());
        return 1;
    }
    Logging::setUp(options.verbose);
    // The user's folders (written files, settings) are named after this,
    // whatever the executable is called.
    QCoreApplication::setApplicationName(QStringLiteral("selvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SELVANE_VERSION));
    LogFile::install(LogFile::defaultPath(), options.verbose);

    RunGuard guard(applicationName() + QStringLiteral("RunGuardKey"));
    if (!guard.tryToRun()) {
        QApplication a(argc, argv);
        Prompts::critical(nullptr, QCoreApplication::translate("main", "Error"),
                          QCoreApplication::translate("main",
                                                      "A second instance of %1 is already "
                                                      "running. Please close the other instance "
                                                      "and try again.")
                              .arg(applicationName()));
        return -1;
    }

    QApplication a(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/logo/image/logo.svg")));
    // Wayland and the desktops match the window to the installed desktop file by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.selvane.Selvane"));
    InputGuard::install();
    ReturnKey::install();
    WidgetAccessibility::install();
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 always takes the locale's 8-bit text as UTF-8; Qt 5 has to be told.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("utf-8"));
#endif

    const QString localeName = localeNameFor(options.language, QLocale::system().name());
    if (!options.language.isEmpty())
        QLocale::setDefault(QLocale(localeName)); // the help texts and Qt's dialogs follow
    QTranslator translator;
    QTranslator qtTranslator;
    installTranslations(translator, qtTranslator, localeName);

    WindowMemory::useUserSettings();
    MainWindow w(nullptr, options.port);
    if (w.isClosing()) return 0; // closed while it was still connecting
    w.show();
    return a.exec();
}
