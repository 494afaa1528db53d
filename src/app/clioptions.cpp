// SPDX-License-Identifier: GPL-3.0-or-later
#include "clioptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// Turns the program's arguments into a CliOptions and builds the help texts. parse() settles the
// command first, because it decides which options are accepted and how many files are wanted.
// helpText() joins a row of the helps table with optionsText(), whose conditions have to match the
// options parse() registers: --port for all but diff, --model for diff alone, --force for restore
// and verify. Nothing is printed here; a bad command line is described in the error field.
struct CommandHelp
{
    const char *name;
    const char *usage;
    const char *text;
};

// The name is what helpText() looks up, and usage serves both the command's own help and the
// summary. Name and usage are read as Latin-1, so they must stay plain, while text is read as
// UTF-8 and may hold characters such as the ellipsis in diff. Each text ends in a newline and
// optionsText() begins with one, which gives the blank line between them.
const CommandHelp helps[] = {
    {"info", "selvane info [--port P] [--json]",
     "Identifies the handset and prints its model, module variant and firmware.\n"},
    {"backup", "selvane backup [--port P] [--json] FILE",
     "Reads every page the handset has and writes them to the parameter file FILE.\n"
     "FILE is replaced only once every page was read; values the file format cannot\n"
     "carry are named in warnings.\n"},
    {"restore", "selvane restore [--port P] [--force] [--json] FILE",
     "Reads every page, loads FILE over what was read (what FILE lacks keeps the\n"
     "handset's value), writes every page, reads every page back and compares it\n"
     "with what was written. Exit 3 lists each field that did not take.\n"
     "A file of another model or module variant is refused unless --force.\n"},
    {"verify", "selvane verify [--port P] [--force] [--json] FILE",
     "Reads every page and compares it with FILE; writes nothing.\n"
     "Exit 1 lists the fields that differ (handset, then file).\n"},
    {"diff", "selvane diff [--model M] [--lang zh|en] [--json] A B",
     "Compares two parameter files field by field and lists what differs, with the\n"
     "pages' labels. --model names the model (ALDER … LARCH) whose names and key\n"
     "properties apply when the files do not say it.\n"},
};

// The options of one command, only those its parser takes; every option for
// an empty command.
QString optionsText(const QString &command)
{
    // With an empty command the tests below all pass, so the summary shows every option, including
    // those that no single command takes together.
    const bool all = command.isEmpty();
    const bool isDiff = command == QLatin1String("diff");
    const bool checksFile =
        command == QLatin1String("restore") || command == QLatin1String("verify");
    QString s = QStringLiteral("\nOptions:\n");
    if (all || !isDiff)
        s += QStringLiteral("  --port P        The serial port of the handset (default: the one in "
                            "port.xml).\n");
    if (all || isDiff)
        s += QStringLiteral("  --model M       The model of the files when they do not say it.\n");
    s += QStringLiteral(
        "  --json          Print one JSON document on standard output instead of text.\n"
        "  --lang zh|en    The language of the pages' labels.\n");
    if (all || checksFile)
        s +=
            QStringLiteral("  --force         Accept a file of another model or module variant.\n");
    s += QStringLiteral("  --verbose       Print the tool's debug output on standard error.\n"
                        "  -h, --help      Show this help.\n");
    return s;
}

const char *const exitCodes =
    "\n"
    "Progress goes to standard error; standard output holds only the result.\n"
    "Exit codes: 0 done (same), 1 different, 2 usage error, 3 a field did not take,\n"
    "4 the port cannot be opened or no handset answers, 5 the handset was lost or\n"
    "stopped answering (no file written), 6 the file is malformed or of another\n"
    "model or module variant.\n";

} // namespace

const QStringList &CliOptions::commands()
{
    // parse() accepts these names and no others. Each also needs a row in helps, or its help would
    // fall back to the summary.
    static const QStringList list = {QStringLiteral("info"), QStringLiteral("backup"),
                                     QStringLiteral("restore"), QStringLiteral("verify"),
                                     QStringLiteral("diff")};
    return list;
}

QString CliOptions::helpText(const QString &command)
{
    // An empty command, or one without a row, runs through the loop and gets the summary below.
    // The four texts go into a single arg() call, so a percent sign inside one of them is not
    // taken for a place marker.
    for (const CommandHelp &h : helps)
        if (command == QLatin1String(h.name))
            return QStringLiteral("Usage: %1\n\n%2%3%4")
                .arg(QLatin1String(h.usage), QString::fromUtf8(h.text), optionsText(command),
                     QLatin1String(exitCodes));
    QString s = QStringLiteral("Usage: selvane COMMAND [options]\n\nCommands:\n");
    for (const CommandHelp &h : helps)
        s += QStringLiteral("  %1\n").arg(QLatin1String(h.usage));
    s += QStringLiteral("\n`selvane COMMAND --help` explains one command.\n");
    s += optionsText(QString());
    return s + QLatin1String(exitCodes);
}

// An unknown command, a parser error and --help return at once. The value checks after them carry
// on, and a later one replaces an earlier message: an empty --port together with a bad --lang
// reports the language.
CliOptions CliOptions::parse(const QStringList &arguments)
{
    CliOptions o;
    // value(1) is empty when no command was given, which then fails the check below like any
    // unknown name.
    o.command = arguments.value(1);
    if (!commands().contains(o.command)) {
        o.error = QStringLiteral("unknown command '%1'").arg(o.command);
        return o;
    }
    QCommandLineParser parser;
    // The descriptions stay empty because the help comes from helpText(), not from the parser.
    // Options with a third argument take a value.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("P"));
    const QCommandLineOption model(QStringLiteral("model"), QString(), QStringLiteral("M"));
    const QCommandLineOption lang(QStringLiteral("lang"), QString(), QStringLiteral("zh|en"));
    const QCommandLineOption json(QStringLiteral("json"), QString());
    const QCommandLineOption force(QStringLiteral("force"), QString());
    const QCommandLineOption verbose(QStringLiteral("verbose"), QString());
    const bool isDiff = o.command == QLatin1String("diff");
    const bool checksFile =
        o.command == QLatin1String("restore") || o.command == QLatin1String("verify");
    // Registering only what the command takes lets the parser itself reject the rest, so diff with
    // --port ends as a parser error.
    parser.addOptions({help, lang, json, verbose});
    if (!isDiff) parser.addOption(port);
    if (isDiff) parser.addOption(model);
    if (checksFile) parser.addOption(force);

    QStringList rest = arguments;
    // The parser skips the first entry as the program's name. The command has to go, or it would
    // be counted among the files. Index 1 exists, since a known command was found there.
    rest.removeAt(1); // the command
    // parse() returns false on an error, where process() would print it and end the program.
    if (!parser.parse(rest)) {
        o.error = parser.errorText();
        return o;
    }
    o.help = parser.isSet(help);
    // Returns before the file count is checked, so "restore --help" without a FILE is no error.
    if (o.help) return o;
    o.json = parser.isSet(json);
    o.verbose = parser.isSet(verbose);
    // The parser is asked only about options it was given; it prints a warning when asked about an
    // unknown one.
    o.force = checksFile && parser.isSet(force);
    if (!isDiff && parser.isSet(port)) {
        o.port = parser.value(port).trimmed();
        // A blank name must not pass, because an empty port means the one from port.xml.
        if (o.port.isEmpty()) o.error = QStringLiteral("--port needs a port name");
    }
    // Upper-cased, so "alder" is taken as ALDER. Whether there is such a model is not checked
    // here.
    if (isDiff && parser.isSet(model)) o.model = parser.value(model).trimmed().toUpper();
    if (parser.isSet(lang)) {
        o.language = parser.value(lang);
        // The comparison is case-sensitive: "EN" is refused.
        if (o.language != QLatin1String("zh") && o.language != QLatin1String("en"))
            o.error = QStringLiteral("--lang takes zh or en, not '%1'").arg(o.language);
    }
    o.files = parser.positionalArguments();
    const int wanted = o.command == QLatin1String("info") ? 0 : isDiff ? 2 : 1;
    // The file count is judged only while no other error stands, so it does not hide a more exact
    // message.
    if (o.error.isEmpty() && o.files.size() != wanted)
        o.error = wanted == 0   ? QStringLiteral("info takes no file")
                  : wanted == 1 ? QStringLiteral("%1 takes one FILE").arg(o.command)
                                : QStringLiteral("diff takes two files, A and B");
    return o;
}
