// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "app/mainwindow.h"
#include "app/runguard.h"
#include "data/appfolder.h"
#include "dialogs/prompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLocale>
#include <QtGlobal>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif
#include <QTranslator>

// Takes the process from start to event loop. runSelvane() first claims the run guard, then
// creates QApplication, installs the catalogue translationFileFor() picks for the system locale,
// and only then builds the main window, so that its texts are translated as they are created. A
// start refused by the guard ends with a message and -1.
QString translationFileFor(const QString &localeName)
{
    return localeName == QLatin1String("zh_CN") ? QStringLiteral("translations/chinese.qm")
                                                 : QStringLiteral("translations/english.qm");
}

int runSelvane(int argc, char *argv[])
{
    RunGuard guard(applicationName() + QStringLiteral("RunGuardKey"));
    if (!guard.tryToRun()) {
        // The message box needs an application object, and this path returns before the regular
        // one is created.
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
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 always takes the locale's 8-bit text as UTF-8; Qt 5 has to be told.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("utf-8"));
#endif

    // installTranslator() takes no ownership, so the translator is declared before the window and
    // outlives it.
    QTranslator translator;
    if (translator.load(AppFolder::path() + QLatin1Char('/')
                        + translationFileFor(QLocale::system().name())))
        a.installTranslator(&translator);

    MainWindow w;
    // A quit() before exec() has no effect, so without this check the event loop would start for a
    // window already shut down.
    if (w.isClosing())
        return 0; // closed while it was still connecting
    w.show();
    return a.exec();
}
