// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: what each option asks for, and the real
// program's answers to --help, --version and a bad option without a display.
#include "app/application.h"
#include "app/clioptions.h"
#include "app/commandline.h"
#include "app/logging.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// Checks the command line at two levels: program() starts the built binary and reads its exit code
// and output, while the other tests call the parsing, help, locale and log rule functions
// directly. Qt Test runs a slot ending in _data first, then the slot of the same name once per
// row, and QFETCH reads that row's cells by column name. The manual page and command help tests
// take option names out of the help text itself, so a newly listed option is covered without a new
// row. Translators and log filter rules act on the whole process, so the tests that set them also
// remove them.
Q_LOGGING_CATEGORY(lcProbe, "selvane.probe")

class tst_CommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void program_data();
    void program();
    void localeChoice_data();
    void localeChoice();
    void qtCatalogue_data();
    void qtCatalogue();
    void manualPageNamesEveryOption();
    void commandHelpNamesOnlyItsOptions();
    void quietByDefault_data();
    void quietByDefault();
};

using Action = CommandLine::Action;
// Test tables hold their cells by metatype, so Qt 5 needs this before addColumn<Action> and QFETCH
// can carry the enum. It has to stand at global scope, outside the class.
Q_DECLARE_METATYPE(CommandLine::Action)

void tst_CommandLine::parse_data()
{
    // A row must fill every column, but for Error rows parse() compares the action alone and asks
    // for a message. An empty port or language stands for "not given", as QString counts null and
    // empty as equal.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("verbose");
    QTest::newRow("nothing") << QStringList() << Action::Run << ""
                             << "" << false;
    QTest::newRow("help") << QStringList{"--help"} << Action::Help << ""
                          << "" << false;
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help << ""
                        << "" << false;
    QTest::newRow("version") << QStringList{"--version"} << Action::Version << ""
                             << "" << false;
    // The port column is empty although a port is on the line: with --help the result must not
    // carry it.
    QTest::newRow("help wins over a port")
        << QStringList{"--port", "/dev/ttyUSB0", "--help"} << Action::Help << ""
        << "" << false;
    QTest::newRow("port") << QStringList{"--port", "/dev/ttyACM0"} << Action::Run << "/dev/ttyACM0"
                          << "" << false;
    QTest::newRow("port=") << QStringList{"--port=COM7"} << Action::Run << "COM7"
                           << "" << false;
    // Values given as separate words, mixed with a switch that takes none. The port "p" names no
    // real device, so parsing must accept a name without looking for it.
    QTest::newRow("all") << QStringList{"--lang", "zh", "--verbose", "--port", "p"} << Action::Run
                         << "p"
                         << "zh" << true;
    QTest::newRow("english") << QStringList{"--lang=en"} << Action::Run << ""
                             << "en" << false;
    // parse() gets the raw list, before any application object has taken Qt's own options out. It
    // has to skip "offscreen" and "fusion" together with their options, or they would count as
    // stray arguments like file.cfg below.
    QTest::newRow("Qt's options pass")
        << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse"} << Action::Run
        << ""
        << "" << false;
    QTest::newRow("unknown") << QStringList{"--prot", "x"} << Action::Error << ""
                             << "" << false;
    // Letting Qt's single-dash options through must not let every single-dash word through.
    QTest::newRow("unknown short") << QStringList{"-x"} << Action::Error << ""
                                   << "" << false;
    QTest::newRow("port without name") << QStringList{"--port"} << Action::Error << ""
                                       << "" << false;
    // An empty value is refused just like a missing one, so a Run result with an empty port means
    // that no port was asked for.
    QTest::newRow("empty port") << QStringList{"--port="} << Action::Error << ""
                                << "" << false;
    QTest::newRow("other language") << QStringList{"--lang", "de"} << Action::Error << ""
                                    << "de" << false;
    QTest::newRow("stray argument") << QStringList{"file.cfg"} << Action::Error << ""
                                    << "" << false;
}

void tst_CommandLine::parse()
{
    QFETCH(QStringList, args);
    QFETCH(Action, action);
    QFETCH(QString, port);
    QFETCH(QString, language);
    QFETCH(bool, verbose);
    // The program name goes first, as in the argument list of a real start; the rows leave it out.
    const CommandLine c = CommandLine::parse(QStringList{"selvane"} + args);
    QCOMPARE(c.action, action);
    // A refused line must at least say why. Its other fields are not compared.
    if (action == Action::Error) {
        QVERIFY(!c.message.isEmpty());
        return;
    }
    QCOMPARE(c.port, port);
    QCOMPARE(c.language, language);
    QCOMPARE(c.verbose, verbose);
}

void tst_CommandLine::program_data()
{
    // The texts are beginnings, not whole outputs, except that an "out" ending in a newline must
    // match completely. An empty "err" demands silence on stderr.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: selvane [options]"
                          << "";
    // The version macro is a string literal joined to its neighbours by the compiler. The closing
    // newline asks for an exact match, so nothing may follow the version.
    QTest::newRow("version") << QStringList{"--version"} << 0 << "selvane " SELVANE_VERSION "\n"
                             << "";
    // A window start without a display says so instead of Qt's abort.
    QTest::newRow("window without a display") << QStringList{"--port", "/dev/ttyACM0"} << 1 << ""
                                              << "selvane: no display to show the window on";
    // Exit code 2 marks a wrong command line, against 1 for a correct one that could not be
    // carried out.
    QTest::newRow("bad option") << QStringList{"--frobnicate"} << 2 << ""
                                << "selvane: Unknown option 'frobnicate'.";
    // The commands: each has its help and its own options.
    QTest::newRow("command help") << QStringList{"restore", "--help"} << 0
                                  << "Usage: selvane restore [--port P] [--force]"
                                  << "";
    // restore takes --port but diff does not, so options are judged per command. Both files are
    // given, which leaves the option as the one thing to complain about.
    QTest::newRow("option of another command")
        << QStringList{"diff", "--port", "x", "a.cfg", "b.cfg"} << 2 << ""
        << "selvane diff: Unknown option 'port'.";
    QTest::newRow("command without its file") << QStringList{"backup", "--port", "x"} << 2 << ""
                                              << "selvane backup: backup takes one FILE";
    // The message starts with the command's name, which shows that the command's own parser
    // refused the value.
    QTest::newRow("a command's bad language")
        << QStringList{"diff", "--lang", "fr", "a.cfg", "b.cfg"} << 2 << ""
        << "selvane diff: --lang takes zh or en, not 'fr'";
}

void tst_CommandLine::program()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // No display, no platform: a start would abort; and a private TMPDIR
    // so that it could not meet another copy's guard.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM has to go as well: a test run often sets it to offscreen, and the child
    // would inherit it and open its window without a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SELVANE_BIN_DIR "/selvane"), args);
    // This is false both when the binary could not be started and when it still runs after 20
    // seconds, for instance because a window did open.
    QVERIFY(p.waitForFinished(20000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    const QString stdOut = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(p.readAllStandardError());
    QVERIFY2(out.isEmpty() || stdOut.startsWith(out), qPrintable(stdOut));
    // For --version the prefix check above would also pass with extra lines after the number; this
    // one does not.
    if (out.endsWith(QLatin1Char('\n'))) QCOMPARE(stdOut, out);
    QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), qPrintable(stdErr));
    // On failure all text belongs on stderr, so a script reading stdout gets nothing by mistake.
    // The usage line must follow the message, be it the program's or a command's.
    if (exitCode != 0) {
        QVERIFY(stdOut.isEmpty());
        QVERIFY2(stdErr.contains(QLatin1String("Usage: selvane")), qPrintable(stdErr));
    }
    QVERIFY(QDir(tmp.path()).isEmpty()); // the guard was never taken
}

void tst_CommandLine::localeChoice_data()
{
    // An empty language leaves the system's locale as it is, even one the program has no option
    // for, such as de_DE. A given language replaces it whole: zh on en_US gives zh_CN, not a mix
    // of the two.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("locale");
    QTest::newRow("system Chinese") << ""
                                    << "zh_CN"
                                    << "zh_CN";
    QTest::newRow("system German") << ""
                                   << "de_DE"
                                   << "de_DE";
    QTest::newRow("zh on English") << "zh"
                                   << "en_US"
                                   << "zh_CN";
    QTest::newRow("en on Chinese") << "en"
                                   << "zh_CN"
                                   << "en_US";
}

void tst_CommandLine::localeChoice()
{
    QFETCH(QString, language);
    QFETCH(QString, system);
    QFETCH(QString, locale);
    QCOMPARE(localeNameFor(language, system), locale);
}

void tst_CommandLine::qtCatalogue_data()
{
    QTest::addColumn<QString>("locale");
    // True where Qt's own texts must come out in Chinese. Taiwan is false: zh_TW must not fall
    // back to the zh_CN catalogue.
    QTest::addColumn<bool>("chinese");
    QTest::newRow("Chinese") << "zh_CN" << true;
    QTest::newRow("English") << "en_US" << false;
    QTest::newRow("Taiwan") << "zh_TW" << false;
}

void tst_CommandLine::qtCatalogue()
{
    // Qt's own dialogs follow the interface: the file dialog's "Look in:".
    QFETCH(QString, locale);
    QFETCH(bool, chinese);
    // Looked for first, so that a missing package is reported by name instead of as a puzzling
    // untranslated text further down.
    const QString shipped = qtTranslationsFolder() + QStringLiteral("/qtbase_zh_CN.qm");
    QVERIFY2(QFile::exists(shipped),
             qPrintable(shipped + " is missing: install qttranslations5-l10n or "
                                  "qt6-translations-l10n (./dev does)"));
    QTranslator own;
    QTranslator qt;
    // Must succeed for English too, where Qt's texts stay as they are.
    QVERIFY(installTranslations(own, qt, locale));
    // A failed check returns from the function at once, so the removal sits in a guard. Declared
    // after both translators, it runs before they are destroyed.
    auto remove = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&own);
        QCoreApplication::removeTranslator(&qt);
    });
    // translate() hands back the source text when no catalogue has it, so a result equal to "Look
    // in:" means untranslated.
    const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
    QCOMPARE(lookIn != QLatin1String("Look in:"), chinese);
    if (chinese) QVERIFY2(lookIn.contains(QStringLiteral("查找范围")), qPrintable(lookIn));
}

void tst_CommandLine::manualPageNamesEveryOption()
{
    QFile page(QStringLiteral(SELVANE_SOURCE_DIR "/dist/linux/selvane.1"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    const QRegularExpression option(QStringLiteral("(--[a-z]+)"));
    QStringList options;
    for (auto it = option.globalMatch(CommandLine::usage()); it.hasNext();)
        options << it.next().captured(1);
    // Guards the loop below against passing on an empty list, should the pattern stop matching the
    // usage text.
    QVERIFY(options.size() >= 5);
    // Every command, and every option its help names.
    for (const QString &command : CliOptions::commands()) {
        QVERIFY2(text.contains(QStringLiteral(".B selvane ") + command), qPrintable(command));
        for (auto it = option.globalMatch(CliOptions::helpText(command)); it.hasNext();)
            options << it.next().captured(1);
    }
    // Manual page source writes a hyphen as \-, so --port is looked for as \-\-port. The loop
    // variable is a copy because replace() changes it in place.
    for (QString o : options)
        QVERIFY2(text.contains(o.replace(QLatin1String("-"), QLatin1String("\\-"))), qPrintable(o));
}

void tst_CommandLine::commandHelpNamesOnlyItsOptions()
{
    // Takes names only from lines that start with two spaces and an option, thus from the option
    // list and not from the usage line. MultilineOption makes ^ match at each line.
    const QRegularExpression option(QStringLiteral("^  (--[a-z]+)"),
                                    QRegularExpression::MultilineOption);
    // The options that need a value. One missing here would be parsed without its value, and the
    // complaint could be taken for a refused option.
    const QStringList values = {QStringLiteral("--port"), QStringLiteral("--model"),
                                QStringLiteral("--lang")};
    for (const QString &command : CliOptions::commands()) {
        const QString help = CliOptions::helpText(command);
        // The help reads as written, in any locale's terminal.
        QVERIFY2(!help.contains(QChar(0xE2)), qPrintable(help));
        QStringList named;
        for (auto it = option.globalMatch(help); it.hasNext();)
            named << it.next().captured(1);
        // Also proves that the pattern found something in this command's help.
        QVERIFY2(named.contains(QStringLiteral("--json")), qPrintable(command));
        for (const QString &o : named) {
            QStringList args = {QStringLiteral("selvane"), command, o};
            // --lang accepts zh or en alone, so it gets a real value; for the others any word will
            // do.
            if (values.contains(o))
                args << (o == QLatin1String("--lang") ? QStringLiteral("en") : QStringLiteral("x"));
            const CliOptions parsed = CliOptions::parse(args);
            // A file may be missing; the option itself must be taken.
            QVERIFY2(
                !parsed.error.contains(QLatin1String("option")),
                qPrintable(command + QLatin1Char(' ') + o + QLatin1String(": ") + parsed.error));
        }
    }
    // The ellipsis is the bytes E2 80 A6 in UTF-8. Read byte by byte it would begin with the
    // character 0xE2 refused above; here it must be present as one character.
    QVERIFY(CliOptions::helpText(QStringLiteral("diff")).contains(QStringLiteral("ALDER … LARCH")));
}

void tst_CommandLine::quietByDefault_data()
{
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QStringList>("ini");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("qtDebug");
    QTest::newRow("default") << false << QStringList() << false << false;
    QTest::newRow("verbose") << true << QStringList() << true << false;
    QTest::newRow("ini turns it on")
        << false << QStringList{"[Rules]\nselvane.probe.debug=true\n"} << true << false;
    QTest::newRow("ini turns it off for verbose")
        << true << QStringList{"[Rules]\nselvane.*.debug=false\n"} << false << false;
    // The last matching rule wins. qt.probe matches only the first text and is on; selvane.probe
    // matches both and ends off. The second text has no [Rules] line, yet its rule must count.
    QTest::newRow("the user's ini comes last")
        << false << QStringList{"[Rules]\n*.debug=true\n", "selvane.probe.debug=false\n"} << false
        << true;
    QTest::newRow("other sections are no rules")
        << false << QStringList{"[Other]\nselvane.probe.debug=true\n"} << false << false;
}

void tst_CommandLine::quietByDefault()
{
    QFETCH(bool, verbose);
    QFETCH(QStringList, ini);
    QFETCH(bool, debug);
    QFETCH(bool, qtDebug);
    // Replaces the rules of the row before and also updates categories that already exist, such as
    // lcProbe.
    QLoggingCategory::setFilterRules(Logging::rules(verbose, ini));
    QLoggingCategory qtProbe("qt.probe");
    QCOMPARE(lcProbe().isDebugEnabled(), debug);
    // Quiet concerns debug output: warnings stay on in every row.
    QVERIFY(lcProbe().isWarningEnabled());
    QCOMPARE(qtProbe.isDebugEnabled(), qtDebug);
    QLoggingCategory::setFilterRules(QString());
}

QTEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
