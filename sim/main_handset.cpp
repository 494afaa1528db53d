// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-handset-sim: a handset on a pseudo-terminal, for trying the tool
// without hardware and for scripted fault runs.
#include "handsetemulator.h"
#include "handsetmodel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
// Carries a signal from onSignal(), which writes to [1], into the event loop, where a socket
// notifier in main() reads [0]. Both ends stay -1 until pipe() succeeds, and the handlers are
// installed only after that, so onSignal() does not run without a valid descriptor.
int g_signalPipe[2] = {-1, -1};

// The signal travels through the pipe as its number: the handler may do no more.
void onSignal(int sig)
{
    // One byte is enough because the five signal numbers handled here fit in a char. main()
    // compares the byte with SIGUSR1 and SIGUSR2 to choose the action.
    const char c = char(sig);
    // write() is among the few calls allowed inside a signal handler; printf or Qt calls are not.
    // The result is taken only to silence the unused-result warning.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// Accepts one byte in hexadecimal, with or without 0x: "A4" and "0xa4" both give 164. "1FF" parses
// to 511 and is rejected, as is text that is empty or not hexadecimal. code is written only on
// success.
bool parseCode(const QString &text, quint8 &code)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) t = t.mid(2);
    bool ok = false;
    const uint v = t.toUInt(&ok, 16);
    if (!ok || v > 0xFF) return false;
    code = quint8(v);
    return true;
}

/// "CODE" or "CODE:N" (hex code, decimal number); number defaults to def.
bool parseCodeNumber(const QString &text, quint8 &code, int &number, int def)
{
    // "A4:3" gives code 0xA4 and number 3, while "A4" alone gives def. A second colon fails here,
    // and "A4:" fails at toInt() because the number is empty. The sign and range of the number are
    // left to the caller. After a false return the outputs may already be changed, so they must
    // not be used.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2 || !parseCode(parts.at(0), code)) return false;
    number = def;
    if (parts.size() == 2) {
        bool ok = false;
        number = parts.at(1).toInt(&ok);
        return ok;
    }
    return true;
}

// Returns the exit status so that main() can report and leave in one statement, return fail(...).
int fail(const QString &message)
{
    std::fprintf(stderr, "selvane-handset-sim: %s\n", qPrintable(message));
    return 2;
}
} // namespace

int main(int argc, char *argv[])
{
    // Must exist before the parser runs and before applicationDirPath() is asked for the default
    // config folder. Declared first, it is also destroyed last, after the handset and the record
    // file.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("selvane-handset-sim"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Plays a Selvane handset on a pseudo-terminal. Point config/port.xml at the link "
        "(or the printed device) and start the tool. Codes are hexadecimal."));
    cli.addHelpOption();
    const QCommandLineOption model(
        {QStringLiteral("m"), QStringLiteral("model")},
        QStringLiteral("ALDER, BIRCH, CEDAR, MAPLE, HAZEL, ROWAN or LARCH."), QStringLiteral("id"),
        QStringLiteral("ALDER"));
    const QCommandLineOption module(QStringLiteral("module"),
                                    QStringLiteral("0 none, 1 radio module, 2 accessory output."),
                                    QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption link({QStringLiteral("l"), QStringLiteral("link")},
                                  QStringLiteral("Symbolic link to create for the port."),
                                  QStringLiteral("path"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Folder with the model default files "
                                                   "(default: config/ beside this program)."),
                                    QStringLiteral("dir"));
    const QCommandLineOption modelId(QStringLiteral("model-id"),
                                     QStringLiteral("Answer 0xFF with this text instead."),
                                     QStringLiteral("text"));
    const QCommandLineOption rate(QStringLiteral("rate"),
                                  QStringLiteral("Channel frames per second (default: as asked)."),
                                  QStringLiteral("fps"));
    // Named failOpt because a local called fail would hide the function fail() for the rest of
    // main().
    const QCommandLineOption failOpt(
        QStringLiteral("fail"),
        QStringLiteral("Fail CODE: answer EE and change nothing, N times (default: always)."),
        QStringLiteral("CODE[:N]"));
    const QCommandLineOption drop(
        QStringLiteral("drop"),
        QStringLiteral("Carry out CODE but lose the reply, N times (default: always)."),
        QStringLiteral("CODE[:N]"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Answer CODE MS milliseconds late."),
                                   QStringLiteral("CODE:MS"));
    const QCommandLineOption noise(QStringLiteral("noise"),
                                   QStringLiteral("Junk bytes before every N-th frame."),
                                   QStringLiteral("N"));
    const QCommandLineOption split(QStringLiteral("split"),
                                   QStringLiteral("Write every frame in several pieces."));
    const QCommandLineOption canEvery(QStringLiteral("can-every"),
                                      QStringLiteral("Send a received CAN frame (0x26) every MS."),
                                      QStringLiteral("MS"));
    const QCommandLineOption replugAfter(
        QStringLiteral("replug-after"),
        QStringLiteral("On SIGUSR1 the handset is unplugged (its link removed) and plugged back "
                       "in MS milliseconds later (default 3000; -1: on the next SIGUSR1)."),
        QStringLiteral("MS"), QStringLiteral("3000"));
    const QCommandLineOption lose(
        QStringLiteral("lose"),
        QStringLiteral("Lose the N-th request of CODE on the line: neither carried out nor "
                       "answered (default: the first)."),
        QStringLiteral("CODE[:N]"));
    const QCommandLineOption silentAfter(
        QStringLiteral("silent-after"),
        QStringLiteral("Fall silent after N frames: answer nothing and stop streaming. SIGUSR2 "
                       "does the same at once."),
        QStringLiteral("N"));
    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral("Append every frame received to FILE, one line each: the code and the "
                       "payload in hexadecimal."),
        QStringLiteral("FILE"));
    cli.addOptions({model, module, link, config, modelId, rate, failOpt, drop, delay, noise, split,
                    canEvery, replugAfter, lose, silentAfter, record});
    // Does not return for --help or an unknown option: it prints the text and ends the process.
    // The code below can therefore count on a well-formed command line, though not on sensible
    // values.
    cli.process(app);

    bool okNumber = false;
    const QString modelText = cli.value(model);
    // An identifier is tried first, then a plain index, so "MAPLE" and "3" are both looked at. The
    // range check matters because HandsetModel::at() clamps: without it, 9 would quietly select
    // the last model.
    int index = HandsetModel::indexOf(modelText);
    if (index < 0) {
        index = modelText.toInt(&okNumber);
        if (!okNumber || index < 0 || index >= HandsetModel::count())
            return fail(QStringLiteral("unknown model %1").arg(modelText));
    }
    const int variant = cli.value(module).toInt(&okNumber);
    if (!okNumber || variant < 0 || variant > 255)
        return fail(QStringLiteral("module must be 0, 1 or 2"));
    const QString configDir =
        cli.isSet(config) ? cli.value(config)
                          : QCoreApplication::applicationDirPath() + QStringLiteral("/config");

    HandsetEmulator handset;
    handset.setHandset(index, variant, configDir);
    if (cli.isSet(modelId)) handset.setModelId(cli.value(modelId).toLatin1());
    if (cli.isSet(rate)) handset.setStreamRate(cli.value(rate).toInt());
    // values() returns each occurrence, so the option can be repeated to set faults on several
    // codes in one run. The same holds for --drop, --delay and --lose.
    for (const QString &v : cli.values(failOpt)) {
        quint8 code;
        int n;
        // Without ":N" the count is -1, which stands for the "always" of the help text.
        if (!parseCodeNumber(v, code, n, -1)) return fail(QStringLiteral("bad --fail %1").arg(v));
        handset.failReplies(code, n);
    }
    for (const QString &v : cli.values(drop)) {
        quint8 code;
        int n;
        if (!parseCodeNumber(v, code, n, -1)) return fail(QStringLiteral("bad --drop %1").arg(v));
        handset.dropReplies(code, n);
    }
    for (const QString &v : cli.values(delay)) {
        quint8 code;
        int ms;
        // Here the number is mandatory. The default of -1 makes a bare "A4" fall into the same ms
        // < 0 test that rejects a negative delay.
        if (!parseCodeNumber(v, code, ms, -1) || ms < 0)
            return fail(QStringLiteral("bad --delay %1 (CODE:MS)").arg(v));
        handset.delayReplies(code, ms);
    }
    for (const QString &v : cli.values(lose)) {
        quint8 code;
        int n;
        // The default of 1 picks the first request. Requests are counted from 1, so 0 is refused.
        if (!parseCodeNumber(v, code, n, 1) || n < 1)
            return fail(QStringLiteral("bad --lose %1").arg(v));
        handset.loseRequest(code, n);
    }
    if (cli.isSet(silentAfter)) {
        const int n = cli.value(silentAfter).toInt(&okNumber);
        if (!okNumber || n < 0) return fail(QStringLiteral("bad --silent-after"));
        handset.goSilentAfter(n);
    }
    if (cli.isSet(noise)) handset.setNoiseEvery(cli.value(noise).toInt());
    handset.setSplitFrames(cli.isSet(split));
    if (cli.isSet(canEvery)) handset.setCanInterval(cli.value(canEvery).toInt());

    // Declared outside the if because the lambda below keeps a reference to it and runs for as
    // long as the event loop does. Without --record it is never opened.
    QFile recordFile(cli.value(record));
    if (cli.isSet(record)) {
        if (!recordFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return fail(QStringLiteral("cannot write %1: %2")
                            .arg(recordFile.fileName(), recordFile.errorString()));
        // Connected before the port is opened, so the record starts with the first frame received.
        QObject::connect(&handset, &HandsetEmulator::frameReceived, &app,
                         [&recordFile](quint8 code, const QByteArray &payload, qint64) {
                             // Code 0x0A with payload 01 FF becomes "0a 01ff". The padding keeps
                             // the code two digits wide, and an empty payload leaves just the code
                             // and a blank.
                             const QByteArray line =
                                 QByteArray::number(code, 16).rightJustified(2, '0') + ' ' +
                                 payload.toHex() + '\n';
                             recordFile.write(line);
                             // Flushed per frame so that a script can follow the file while the
                             // emulator runs, and a killed process loses no finished line.
                             recordFile.flush();
                         });
    }

    // Made absolute at once, so the path no longer depends on the current folder. The string stays
    // null when no link is wanted.
    const QString linkPath =
        cli.isSet(link) ? QDir::current().absoluteFilePath(cli.value(link)) : QString();
    if (!handset.open(linkPath))
        return fail(
            QStringLiteral("cannot open the pseudo-terminal: %1").arg(handset.errorString()));

    // 0 or more is the delay before the handset comes back by itself; -1 leaves it unplugged until
    // the next SIGUSR1.
    const int replugMs = cli.value(replugAfter).toInt(&okNumber);
    if (!okNumber || replugMs < -1) return fail(QStringLiteral("bad --replug-after"));

    // Stop cleanly on Ctrl-C or kill, so the link is removed; SIGUSR1 pulls
    // the cable (and plugs it back in).
    if (::pipe(g_signalPipe) == 0) {
        // Moves the reaction out of the signal handler into the event loop, where printing and
        // calling the emulator are allowed. The lambda refers to locals of main(), which stay
        // alive until exec() has returned.
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&] {
            char c = 0;
            // Takes one byte per activation. If several signals are waiting, the notifier fires
            // again for the next, so they are handled one by one in order.
            if (::read(g_signalPipe[0], &c, 1) != 1) return;
            // Same effect as --silent-after 0, but at a moment chosen from outside.
            if (c == SIGUSR2) {
                std::printf("silent\n");
                handset.goSilentAfter(0);
            } else if (c != SIGUSR1) {
                // SIGINT, SIGTERM and SIGHUP end here. quit() makes exec() return, and main() then
                // reaches handset.close().
                QCoreApplication::quit();
            } else if (handset.isUnplugged()) {
                std::printf("plugged in again on %s\n", qPrintable(handset.portName()));
                if (!handset.replug())
                    std::fprintf(stderr, "selvane-handset-sim: %s\n",
                                 qPrintable(handset.errorString()));
            } else {
                std::printf("unplugged%s\n",
                            replugMs >= 0
                                ? qPrintable(QStringLiteral(", back in %1 ms").arg(replugMs))
                                : "");
                // The same signal toggles: the next SIGUSR1 finds isUnplugged() true and takes the
                // branch above, which also plugs in early while a timed return is pending.
                handset.unplug(replugMs);
            }
            // When stdout is a pipe or file it is block-buffered, and a script waiting for these
            // lines would not see them without the flush.
            std::fflush(stdout);
        });
        // Installed last, once the pipe and its reader exist. If pipe() failed, the signals keep
        // their default action and end the process directly.
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGHUP, onSignal);
        std::signal(SIGUSR1, onSignal);
        std::signal(SIGUSR2, onSignal);
    }

    // Printed after open(), since the device name is known only then. A script can wait for this
    // line before it starts the tool.
    std::printf("%s (module %d) on %s\n", qPrintable(HandsetModel::at(index).id), variant,
                qPrintable(handset.portName()));
    std::fflush(stdout);
    const int rc = app.exec();
    handset.close();
    return rc;
}
