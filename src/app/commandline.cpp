// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#ifndef SELVANE_VERSION
// Turns the program's argument list into a CommandLine value and supplies the texts for help and
// version. fromArgv() decodes the raw arguments, and parse() checks them in a fixed order,
// returning at the first thing that settles the run. Nothing is printed and the process is not
// ended here: the caller acts on the returned action and message.
#define SELVANE_VERSION "0"
#endif

namespace {
// Options QApplication takes for itself; they must not count as unknown here.
const char *const qtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "style",         "stylesheet", "session",
    "display",     "geometry",           "title",         "name",       "qmljsdebugger"};
// These take no value. Listed with the value options, each would swallow the argument after it; a
// value option listed here would leave its value behind as a stray argument.
const char *const qtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
} // namespace

QStringList CommandLine::fromArgv(int argc, char *argv[])
{
    // The program's name stays in as the first item, because parse() expects it there.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString CommandLine::versionText()
{
    return QStringLiteral("selvane " SELVANE_VERSION);
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Usage: selvane [options]\n"
        "Configuration tool for Selvane radio-control handsets.\n"
        "\n"
        "Options:\n"
        "  -h, --help        Show this help and exit.\n"
        "  -v, --version     Show the version and exit.\n"
        "  --port NAME       Open the serial port NAME for this run instead of the one\n"
        "                    in config/port.xml (for example /dev/ttyACM0 or COM3).\n"
        "  --lang zh|en      Show the interface in Chinese or English instead of the\n"
        "                    system's language.\n"
        "  --verbose         Print debug output (Qt's logging rules, QT_LOGGING_RULES\n"
        "                    and qtlogging.ini, still apply).\n"
        "\n"
        "Qt's own options (-platform, -style, ...) are passed on to Qt.\n"
        "\n"
        "Commands (no window, no display; `selvane COMMAND --help` for each):\n"
        "  selvane info|backup|restore|verify|diff ...\n");
}

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine result;
    QCommandLineParser parser;
    // "-platform offscreen" is one of Qt's options, not "-p -l -a ...".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions stay empty because usage() holds the help text by hand; a new option has to
    // be added there too.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("zh|en"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QString());
    parser.addOptions({help, version, port, lang, verbose});
    for (const char *name : qtValueOptions)
        parser.addOption(
            QCommandLineOption(QLatin1String(name), QString(), QStringLiteral("value")));
    for (const char *name : qtFlagOptions)
        parser.addOption(QCommandLineOption(QLatin1String(name)));

    // Fields filled before the complaint stay filled: "--port COM3 --lang fr" returns Error with
    // port still "COM3", so look at action first.
    auto fail = [&result](const QString &why) {
        result.action = Action::Error;
        result.message = why;
        return result;
    };
    // QCommandLineParser skips the first item as the program's name and wants at least that one,
    // hence the substitute for an empty list. Unlike process(), parse() reports an error without
    // ending the program.
    if (!parser.parse(arguments.isEmpty() ? QStringList(QStringLiteral("selvane")) : arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected argument '%1'.")
                        .arg(parser.positionalArguments().constFirst()));
    // Help wins over version, and both win over bad values further down: "--help --lang fr" prints
    // the help. An unknown option has already failed above.
    if (parser.isSet(help)) {
        result.action = Action::Help;
        result.message = usage();
        return result;
    }
    if (parser.isSet(version)) {
        result.action = Action::Version;
        result.message = versionText() + QLatin1Char('\n');
        return result;
    }
    if (parser.isSet(port)) {
        result.port = parser.value(port);
        // Trimming serves only this test, so a blank name is refused but others are kept as typed.
        if (result.port.trimmed().isEmpty())
            return fail(QStringLiteral("--port needs a port name."));
    }
    if (parser.isSet(lang)) {
        result.language = parser.value(lang);
        // The comparison is case-sensitive: "EN" is refused.
        if (result.language != QLatin1String("zh") && result.language != QLatin1String("en"))
            return fail(QStringLiteral("--lang takes zh or en, not '%1'.").arg(result.language));
    }
    result.verbose = parser.isSet(verbose);
    return result;
}
