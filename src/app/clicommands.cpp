// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the command line: each reads what it needs, drives the
// handset through CliHandset and tells CliReport what came of it.
#include "cli.h"

#include "app/application.h"
#include "app/clihandset.h"
#include "app/clioptions.h"
#include "app/clireport.h"
#include "data/accessorycodec.h"
#include "data/buttoncodec.h"
#include "data/comprehensivecodec.h"
#include "data/modeldefaults.h"
#include "data/modulefile.h"
#include "data/parametercompare.h"
#include "data/parameterfile.h"
#include "link/modelidentity.h"
#include "link/safefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>
#include <QtGlobal>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

#include <cstdio>

namespace {

// --- Files ----------------------------------------------------------------------

/// Reads FILE and checks that it is a parameter file at all.
int readParameterFile(const QString &path, QByteArray &text, CliReport &report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        report.fail(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
        return Cli::FileRefused;
    }
    // The raw bytes go back to the caller, which parses them again over a parameter set of its own
    // choosing.
    text = file.readAll();
    ParameterSet scratch;
    // The scratch set is thrown away; only the status counts here. Callers ignore the status of
    // their own later readExact on the same bytes, so they depend on this check having returned Ok
    // first.
    ParameterFile::ReadError error;
    if (ParameterFile::readExact(text, scratch, &error) != ParameterFile::ReadStatus::Ok) {
        report.fail(QStringLiteral("%1 is malformed: line %2%3: %4")
                        .arg(path)
                        .arg(error.line)
                        .arg(error.element.isEmpty()
                                 ? QString()
                                 : QStringLiteral(", element %1").arg(error.element),
                             error.message));
        return Cli::FileRefused;
    }
    return Cli::Ok;
}

/// A file of another model or module is refused unless forced; one that
/// does not say which handset it is from is taken with a warning.
int checkIdentity(const QString &path, const QByteArray &text, const CliHandset &handset,
                  bool force, CliReport &report)
{
    // The handset has to be open by now, because its model and module are what the file is
    // measured against.
    ParameterFile::BackupInfo info;
    switch (ParameterFile::readBackup(text, info)) {
    case ParameterFile::BackupStatus::Missing:
        report.warn(QStringLiteral("%1 does not say which handset it was saved from").arg(path));
        return Cli::Ok;
    // Force does not help here: a backup element that cannot be read leaves nothing to compare
    // with the handset.
    case ParameterFile::BackupStatus::Malformed:
    case ParameterFile::BackupStatus::FormatError:
        report.fail(QStringLiteral("%1 is malformed: its backup element names no model and "
                                   "module")
                        .arg(path));
        return Cli::FileRefused;
    case ParameterFile::BackupStatus::Found:
        break;
    }
    // Both have to match; the same model with a different module still counts as a foreign file.
    if (info.model == handset.modelId() && info.module == handset.module()) return Cli::Ok;
    // One sentence serves both outcomes, as a warning when forced and as the failure otherwise.
    const QString what = QStringLiteral("%1 is from a %2 with %3, the handset is a %4 with %5")
                             .arg(path, info.model, CliReport::moduleName(info.module),
                                  handset.modelId(), CliReport::moduleName(handset.module()));
    if (force) {
        report.warn(what);
        return Cli::Ok;
    }
    report.fail(what + QStringLiteral(" (--force to go on)"));
    return Cli::FileRefused;
}

// --- What a file cannot carry ------------------------------------------------------

/// What the handset reported that a parameter file cannot give back.
QStringList uncarried(const QVector<ReplyTracker::Reply> &replies, const ParameterSet &read)
{
    // Works mostly from the raw reply payloads, since the losses it looks for are bit patterns
    // that the file does not reproduce. Each finding becomes one warning line; an empty list means
    // nothing was found.
    QStringList out;
    // Takes zero-based indexes and prints them from one, the channel padded to two digits:
    // channel(0, 4) gives "SBUS1 CH05".
    const auto channel = [](int k, int c) {
        return QStringLiteral("SBUS%1 CH%2").arg(k + 1).arg(c + 1, 2, 10, QLatin1Char('0'));
    };
    for (const ReplyTracker::Reply &r : replies) {
        const QByteArray &p = r.payload;
        // QByteArray holds plain char, which is signed on many platforms. Without the quint8 step
        // a byte 0x80 would read as -128 and the comparison with 0x80 below would never match.
        const auto u = [&p](int i) { return int(quint8(p.at(i))); };
        switch (r.code) {
        case TuningData:
        case NoneValues:
            // Byte 0 is the SBUS index and bytes 1 to 16 are the channels, so the payload must
            // hold at least 17 bytes. With byte 0 at 1 and byte 3 at 0x80, c is 2 and the line
            // names SBUS2 CH03.
            for (int c = 0; c < 16; ++c)
                if (u(1 + c) == 0x80)
                    out << QStringLiteral("%1 %2 is -0 (0x80); the file gives 0")
                               .arg(channel(u(0), c), r.code == TuningData
                                                          ? QStringLiteral("fine tuning")
                                                          : QStringLiteral("none value"));
            break;
        case SbusVersion:
            // Only the high four bits survive in the file: 0x20 passes silently, 0x21 leaves 1
            // after the mask and is reported.
            if (u(0) & 0x0F)
                out << QStringLiteral("the SBUS protocol byte 0x%1 has low bits the file does "
                                      "not keep")
                           .arg(u(0), 2, 16, QLatin1Char('0'));
            break;
        case AccessoryOutputs:
            // The mask clears bits 0 and 4, so whatever remains would be lost: 0x11 gives 0 and
            // passes, 0x13 leaves 0x02 and is reported.
            if (u(0) & ~0x11)
                out << QStringLiteral("the accessory output byte 0x%1 has bits other than 0 "
                                      "and 4; the file keeps only those")
                           .arg(u(0), 2, 16, QLatin1Char('0'));
            break;
        default:
            break;
        }
    }
    // This one is checked on the parsed set, not on a reply.
    if (!ComprehensiveCodec::baudRates().contains(quint32(read.baud)))
        out << QStringLiteral("the baud rate %1 is not in the page's list: the window's Load "
                              "Config does not take it back (restore does)")
                   .arg(read.baud);
    return out;
}

// --- Commands ------------------------------------------------------------------------

struct Context
{
    // References only: the options and the report belong to Cli::run and outlive the command.
    const CliOptions &options;
    CliReport &report;
};

// Each step runs only while the ones before it returned Ok, and the first failure becomes the exit
// code. It reads the device information alone, with no page read, and closes the handset on every
// path.
int info(Context &c)
{
    CliHandset handset(c.report);
    int rc = handset.open(c.options.port);
    if (rc == Cli::Ok) rc = handset.readDeviceInfo();
    if (rc == Cli::Ok) {
        c.report.setHandset(handset.modelId(), handset.module(), handset.firmware());
        c.report.result(QStringLiteral("model\t%1").arg(handset.modelId()));
        c.report.result(QStringLiteral("module\t%1 (%2)")
                            .arg(variantNumber(handset.module()))
                            .arg(CliReport::moduleName(handset.module())));
        c.report.result(QStringLiteral("firmware\t%1").arg(handset.firmware()));
    }
    handset.close();
    return rc;
}

// The whole handset is read before the file is touched, so a failed read leaves an existing backup
// as it was. Identity and replies are still taken from the handset object after close.
int backup(Context &c)
{
    const QString path = c.options.files.at(0);
    c.report.setFile(path);
    CliHandset handset(c.report);
    ParameterSet read;
    int rc = handset.open(c.options.port);
    if (rc == Cli::Ok) rc = handset.quiet();
    if (rc == Cli::Ok) rc = handset.readAll(read);
    handset.close();
    if (rc != Cli::Ok) return rc;

    c.report.setHandset(handset.modelId(), handset.module(), handset.firmware());
    // These are warnings only: the backup is written all the same and they do not alter the code
    // returned here.
    for (const QString &w : uncarried(handset.replies(), read))
        c.report.warn(w);
    ParameterFile::BackupInfo backup;
    backup.model = handset.modelId();
    backup.module = handset.module();
    backup.firmware = handset.firmware();
    // UTC keeps the stamp independent of the time zone of the computer that made it.
    backup.time = QDateTime::currentDateTimeUtc();
    QString why;
    // Replaced only once the whole text is on disk.
    if (!SafeFile::write(path, ParameterFile::document(read, backup).toUtf8(), &why)) {
        c.report.fail(QStringLiteral("%1 cannot be written: %2").arg(path, why));
        return Cli::FileRefused;
    }
    c.report.result(QStringLiteral("%1\t%2, %3")
                        .arg(path, handset.modelId(), CliReport::moduleName(handset.module())));
    return Cli::Ok;
}

/// What verify and restore begin with: FILE checked, the handset opened,
/// the file's identity checked against it, every page read.
int readFileAndHandset(Context &c, QByteArray &text, CliHandset &handset, ParameterSet &read)
{
    // The order matters: a bad file is turned away before the port is opened, and a foreign one
    // before quiet and the page reads. The handset is left open on success and on later failures
    // alike, so the caller must close it whatever comes back.
    const QString path = c.options.files.at(0);
    c.report.setFile(path);
    // Works as a test because Ok is 0 and every other exit code is not.
    if (const int rc = readParameterFile(path, text, c.report)) return rc;
    int rc = handset.open(c.options.port);
    if (rc == Cli::Ok) rc = checkIdentity(path, text, handset, c.options.force, c.report);
    if (rc == Cli::Ok) rc = handset.quiet();
    if (rc == Cli::Ok) rc = handset.readAll(read);
    return rc;
}

int verify(Context &c)
{
    QByteArray text;
    CliHandset handset(c.report);
    ParameterSet read;
    const int rc = readFileAndHandset(c, text, handset, read);
    handset.close();
    if (rc != Cli::Ok) return rc;
    c.report.setHandset(handset.modelId(), handset.module(), handset.firmware());
    // Starts as a copy of what the handset holds and takes the file's values on top. An element
    // the file lacks therefore equals the handset's value and is not counted as a difference.
    ParameterSet file = read;
    ParameterFile::readExact(text, file);
    const QVector<ParameterDifference> d =
        ParameterCompare::compare(read, file, CompareScope::of(read));
    c.report.setDifferences(d, QStringLiteral("handset"), QStringLiteral("file"));
    if (d.isEmpty())
        c.report.result(QStringLiteral("%1\tsame as the handset").arg(c.options.files.at(0)));
    // A difference is an outcome of its own, exit code 1, distinct from the failures returned
    // above.
    return d.isEmpty() ? Cli::Ok : Cli::Different;
}

// Reads the handset, lays the file over that reading, writes the result and reads everything
// again. Success rests on the second reading agreeing with what was written, not on the writes
// alone.
int restore(Context &c)
{
    const QString path = c.options.files.at(0);
    QByteArray text;
    CliHandset handset(c.report);
    ParameterSet read;
    int rc = readFileAndHandset(c, text, handset, read);
    // What the file lacks keeps what the handset holds.
    ParameterSet written = read;
    if (rc == Cli::Ok) {
        ParameterFile::readExact(text, written);
        // The module decides which elements are expected, so the list is asked for with the
        // handset's module, not the file's.
        const QStringList kept = ParameterFile::missingElements(text, handset.module());
        if (!kept.isEmpty())
            c.report.warn(QStringLiteral("%1 lacks %2: those keep the handset's values")
                              .arg(path, kept.join(QStringLiteral(", "))));
        // The complete set is written, including the values the file did not supply.
        rc = handset.writeAll(written);
    }
    // A fresh set, not a copy of the written one, so that a value missing from the second reading
    // is not hidden by the value that was sent.
    ParameterSet back;
    if (rc == Cli::Ok) rc = handset.readAll(back, QStringLiteral("reading back"));
    handset.close();
    // After a failed write the reading back is skipped and that failure is the result; no
    // comparison is made on partial data.
    if (rc != Cli::Ok) return rc;
    c.report.setHandset(handset.modelId(), handset.module(), handset.firmware());
    const QVector<ParameterDifference> d =
        ParameterCompare::compare(written, back, CompareScope::of(read));
    c.report.setDifferences(d, QStringLiteral("written"), QStringLiteral("read back"));
    if (!d.isEmpty()) {
        // The single differences are already in the report; this adds their count and turns the
        // run into a failure.
        c.report.fail(QStringLiteral("%1 field(s) did not take").arg(d.size()));
        return Cli::NotTaken;
    }
    c.report.result(
        QStringLiteral("%1\trestored to the %2 and read back").arg(path, handset.modelId()));
    return Cli::Ok;
}

/// The model and module a file says it is from, where it says it.
void identityOf(const QByteArray &text, QString &model, std::optional<ModuleVariant> &module)
{
    // Fills only what is still empty, so the order of calls sets the precedence: a model given as
    // an option beats the first file, and the first file beats the second. Model and module are
    // settled separately and may come from different files.
    ParameterFile::BackupInfo info;
    if (ParameterFile::readBackup(text, info) == ParameterFile::BackupStatus::Found) {
        if (model.isEmpty()) model = info.model;
        if (!module) module = info.module;
    }
    // A file without a usable backup element can still show its module, because this element in
    // its text is taken as the mark of the accessory output module.
    if (!module && text.contains("<TernGOutputMode>")) module = ModuleVariant::AccessoryOutput;
}

// Needs no handset. Both files are checked first, then read over one common base so that only what
// the files say can differ.
int diff(Context &c)
{
    const QString a = c.options.files.at(0), b = c.options.files.at(1);
    QByteArray textA, textB;
    if (const int rc = readParameterFile(a, textA, c.report)) return rc;
    if (const int rc = readParameterFile(b, textB, c.report)) return rc;
    QString model = c.options.model;
    std::optional<ModuleVariant> module;
    identityOf(textA, model, module);
    identityOf(textB, model, module);
    const int index = ModelIdentity::modelIndex(model);
    // Only a model typed as an option is refused when unknown. An unknown or absent name from the
    // files leaves the index negative and the comparison goes on without a model.
    if (!c.options.model.isEmpty() && index < 0) {
        c.report.fail(QStringLiteral("unknown model '%1' (ALDER, BIRCH, CEDAR, MAPLE, HAZEL, "
                                     "ROWAN or LARCH)")
                          .arg(c.options.model));
        return Cli::Usage;
    }
    // The model's names make the values readable; without a model every key
    // property counts.
    ParameterSet base;
    CompareScope scope;
    scope.modelIndex = index >= 0 ? index : ButtonCodec::MapleModel;
    // With no module from either file the comparison is made as for the radio module.
    scope.module = module.value_or(ModuleVariant::RadioModule);
    if (index >= 0) {
        base.modelIndex = index;
        ModelDefaults::load(base, index);
        ModuleFile::load(base, index);
    }
    // The list is padded to MaxSlots with plain numbers so that every slot has a name. With three
    // names from the model, the next entries are "4", "5" and so on; without names they start at
    // "1".
    scope.slotNames = base.accessoryChannelNames;
    for (int i = scope.slotNames.size(); i < AccessoryCodec::MaxSlots; ++i)
        scope.slotNames << QString::number(i + 1);
    // Set after the loading above, so the base carries the same module as the scope.
    base.m_module = variantNumber(scope.module);
    // Both sides start equal, so an element that both files lack cannot differ. One that a single
    // file lacks is compared at its base value.
    ParameterSet left = base, right = base;
    ParameterFile::readExact(textA, left);
    ParameterFile::readExact(textB, right);
    const QVector<ParameterDifference> d = ParameterCompare::compare(left, right, scope);
    c.report.setDifferences(d, QFileInfo(a).fileName(), QFileInfo(b).fileName());
    if (d.isEmpty()) c.report.result(QStringLiteral("%1\t%2\tsame").arg(a, b));
    return d.isEmpty() ? Cli::Ok : Cli::Different;
}

} // namespace

bool Cli::isCommand(const QStringList &arguments)
{
    // Only the argument right after the program name is looked at. A bare start has size 1 and is
    // no command, and neither is a line with an option ahead of the name.
    return arguments.size() > 1 && CliOptions::commands().contains(arguments.at(1));
}

int Cli::run(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Parsed before the application object exists, so help and usage errors end the run without
    // creating one.
    const CliOptions options = CliOptions::parse(arguments);
    // Help is tested ahead of the error, so asking for it succeeds even when the rest of the line
    // is wrong.
    if (options.help) {
        std::fputs(CliOptions::helpText(options.command).toLocal8Bit().constData(), stdout);
        return Ok;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "selvane %s: %s\n\n%s", options.command.toLocal8Bit().constData(),
                     options.error.toLocal8Bit().constData(),
                     CliOptions::helpText(options.command).toLocal8Bit().constData());
        return Usage;
    }
    // No display and no single-instance guard: a window may run beside it,
    // and so may another command on another port.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("selvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SELVANE_VERSION));
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("utf-8"));
#endif
    // The link's and the session's diagnostics are for --verbose; the report
    // says what went wrong.
    if (!options.verbose) QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    const QString localeName = localeNameFor(options.language, QLocale::system().name());
    // Installing a translator does not hand over ownership, so both live here until the command
    // has ended. They come after the application object and are destroyed before it.
    QTranslator own, qt;
    installTranslations(own, qt, localeName);

    CliReport report(options);
    Context c{options, report};
    // Stays the result if no branch below matches the command name.
    int rc = Usage;
    if (options.command == QLatin1String("info"))
        rc = info(c);
    else if (options.command == QLatin1String("backup"))
        rc = backup(c);
    else if (options.command == QLatin1String("verify"))
        rc = verify(c);
    else if (options.command == QLatin1String("restore"))
        rc = restore(c);
    else if (options.command == QLatin1String("diff"))
        rc = diff(c);
    // The report has the last word: it receives the command's code and what it returns is the exit
    // code of the process.
    return report.finish(rc);
}
