// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-module-sim: the radio module's web server on loopback, for trying
// the radio parameter window without a module and for scripted fault runs.
#include "moduleserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
// Wakes the event loop from a signal handler: onSignal() writes to [1] and a notifier in main()
// watches [0]. Both are -1 until pipe() succeeds, and the handlers are installed only afterwards.
int g_signalPipe[2] = {-1, -1};

// The signal number is ignored because the three signals installed below all mean quit. The byte's
// value carries nothing; its arrival is the message.
void onSignal(int)
{
    const char c = 1;
    // write() may be called from a signal handler, whereas QCoreApplication::quit() may not, hence
    // the detour through the pipe.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// Hands back the exit status, so each check in main() can report its message and leave with return
// fail(...).
int fail(const QString &message)
{
    std::fprintf(stderr, "selvane-module-sim: %s\n", qPrintable(message));
    return 2;
}
} // namespace

// Runs in a fixed order: parse the options, check them and apply them to the server, listen,
// install the signal handling, then print the address. A bad option thus ends the program before a
// port is taken.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("selvane-module-sim"));

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Plays a radio module's web server on 127.0.0.1. Type the printed address "
                       "(127.0.0.1:PORT) into the radio parameter window and connect."));
    cli.addHelpOption();
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")},
                                  QStringLiteral("Port to listen on (default: a free one)."),
                                  QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption crane(QStringLiteral("crane"),
                                   QStringLiteral("Play a Crane series module (link group in "
                                                  "parentheses)."));
    const QCommandLineOption egret(QStringLiteral("egret"),
                                   QStringLiteral("Play an Egret series module (mesh link "
                                                  "reports)."));
    // Called failOpt so that it does not hide the function fail(), which main() needs for its
    // error returns.
    const QCommandLineOption failOpt(
        QStringLiteral("fail"),
        QStringLiteral("Answer every command and form with \"+CME ERROR: 100\"."));
    const QCommandLineOption garbage(QStringLiteral("garbage"),
                                     QStringLiteral("Answer with malformed, partial text."));
    const QCommandLineOption httpError(QStringLiteral("http-error"),
                                       QStringLiteral("Answer every request with HTTP 500."));
    const QCommandLineOption slow(QStringLiteral("slow"),
                                  QStringLiteral("Answer every request MS milliseconds late."),
                                  QStringLiteral("MS"));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Accept connections and requests but never "
                                                   "answer."));
    const QCommandLineOption hostile(
        QStringLiteral("hostile"),
        QStringLiteral("Answer every request as a broken module would: huge-length (a 1 GB "
                       "Content-Length, then bytes without end), endless-chunked, "
                       "endless-headers, endless-trailers (after a short chunked body), or drop "
                       "(close the connection without answering)."),
        QStringLiteral("MODE"));
    const QCommandLineOption stallAfter(
        QStringLiteral("stall-after"),
        QStringLiteral("Stop answering after N answers (see --stall-for)."), QStringLiteral("N"));
    const QCommandLineOption stallFor(
        QStringLiteral("stall-for"),
        QStringLiteral("How long a stall lasts before the module answers again (default 20000)."),
        QStringLiteral("MS"), QStringLiteral("20000"));
    const QCommandLineOption hangAfter(
        QStringLiteral("hang-after"),
        QStringLiteral("After N answers, hold the connections open then silent for good (they "
                       "stay open) and answer the connections made later."),
        QStringLiteral("N"));
    cli.addOptions({port, crane, egret, failOpt, garbage, httpError, slow, silent, hostile,
                    stallAfter, stallFor, hangAfter});
    // Ends the process itself for --help and for unknown options, so what follows sees only
    // options declared above.
    cli.process(app);

    bool ok = false;
    // toUInt() already refuses a negative number or other text; the upper limit makes the cast to
    // quint16 at listen() lossless. 0 passes and lets the system choose a free port.
    const uint portNumber = cli.value(port).toUInt(&ok);
    if (!ok || portNumber > 65535)
        return fail(QStringLiteral("bad --port %1").arg(cli.value(port)));
    // Both options set the same mode field, so the second assignment would silently win if they
    // were given together.
    if (cli.isSet(failOpt) && cli.isSet(garbage))
        return fail(QStringLiteral("--fail and --garbage exclude each other"));

    ModuleServer server;
    server.state().crane = cli.isSet(crane);
    if (cli.isSet(crane))
        server.state().bandMask = 0x02; // 500/600M: a Crane module has no 2.4G band
    server.state().egret = cli.isSet(egret);
    if (cli.isSet(failOpt)) server.state().mode = ModuleState::Mode::Fail;
    if (cli.isSet(garbage)) server.state().mode = ModuleState::Mode::Garbage;
    server.setHttpError(cli.isSet(httpError));
    server.setSilent(cli.isSet(silent));
    // ok is shared by all the numeric options and is overwritten by each toInt(), so it has to be
    // tested right after each conversion.
    if (cli.isSet(slow)) {
        const int ms = cli.value(slow).toInt(&ok);
        if (!ok || ms < 0) return fail(QStringLiteral("bad --slow %1").arg(cli.value(slow)));
        server.setDelay(ms);
    }
    if (cli.isSet(hostile)) {
        // Only a placeholder for the output argument: hostileFromName() fills it on success, and a
        // failure leaves main() before it is used.
        ModuleServer::Hostile mode = ModuleServer::Hostile::None;
        if (!ModuleServer::hostileFromName(cli.value(hostile), mode))
            return fail(QStringLiteral("bad --hostile %1").arg(cli.value(hostile)));
        server.setHostile(mode);
    }
    if (cli.isSet(stallAfter)) {
        // 0 is allowed and starts the stall in the call itself, so its time runs from program
        // start and not from the first request.
        const int after = cli.value(stallAfter).toInt(&ok);
        if (!ok || after < 0)
            return fail(QStringLiteral("bad --stall-after %1").arg(cli.value(stallAfter)));
        // Read only together with --stall-after; on its own, --stall-for has no effect and its
        // value is not checked. The parser supplies 20000 when it is not given.
        const int ms = cli.value(stallFor).toInt(&ok);
        if (!ok || ms < 0)
            return fail(QStringLiteral("bad --stall-for %1").arg(cli.value(stallFor)));
        server.stallAfter(after, ms);
    }
    if (cli.isSet(hangAfter)) {
        const int after = cli.value(hangAfter).toInt(&ok);
        if (!ok || after < 0)
            return fail(QStringLiteral("bad --hang-after %1").arg(cli.value(hangAfter)));
        // Connections open when the count is reached go quiet for good, while later ones are
        // answered. This differs from a stall, which silences every connection but ends after its
        // time.
        server.holdConnectionsAfter(after);
    }
    // Comes after all the settings, so the first request already meets the chosen faults. It
    // fails, for example, when the port is in use.
    if (!server.listen(quint16(portNumber)))
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1: %2")
                        .arg(portNumber)
                        .arg(server.errorString()));

    if (::pipe(g_signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        // The byte is never read from the pipe. That is enough here, since the first activation
        // already leaves the event loop.
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        // Reached only when the pipe exists; otherwise the signals keep their default action and
        // simply end the process.
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::signal(SIGHUP, onSignal);
    }

    // Asks the server for the address instead of printing portNumber: with the default of 0 the
    // real port is known only after listen().
    std::printf("%s\n", qPrintable(server.address()));
    // Without the flush the line would sit in the buffer when stdout is a pipe, and a script
    // reading the address would wait in vain.
    std::fflush(stdout);
    return app.exec();
}
