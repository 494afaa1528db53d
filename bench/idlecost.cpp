// SPDX-License-Identifier: GPL-3.0-or-later
#include "idlecost.h"

#include "app/mainwindow.h"
#include "dialogs/prompts.h"
#include "handsetemulator.h"
#include "handsetmodel.h"
#include "views/modelview.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <ctime>
#include <unistd.h>

namespace {
constexpr int Width = 1280;
constexpr int Height = 800;
// From the start until the handset is set up (settle, handshake, stream) and
// the window has painted what it will show.
constexpr int SettleMs = 4000;

// Counts the CPU time of the whole process, all its threads, while wakeUps() looks at the main
// thread alone. 1 s and 250,000,000 ns give 1250.0.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Voluntary context switches of the calling (main) thread: each time it went to
// sleep and was woken again.
long wakeUps()
{
    // On Linux the main thread's task id equals the process id, so this path names the main
    // thread.
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(::getpid()));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // Matching at the start of the line passes over "nonvoluntary_ctxt_switches:"; 24 is the
    // length of the prefix.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:")) return line.mid(24).trimmed().toLong();
    return -1;
}

// Waits without blocking: timers, the port and painting are still served by the nested loop until
// the timer ends it.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop for seconds and prints "cpu-ms wall-ms wake-ups".
int measure(int seconds)
{
    runFor(SettleMs);
    // The wake-up count is read before the CPU clock here and after it at the end, so the cost of
    // reading /proc stays out of the CPU figure.
    const long w0 = wakeUps();
    const double c0 = cpuMs();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const double cpu = cpuMs() - c0;
    const long w = wakeUps() - w0;
    // runChild() splits this line at the spaces and takes the fields by position, so their order
    // and number must match there.
    QTextStream(stdout) << QString::asprintf("%.3f %lld %ld\n", cpu, wall.elapsed(), w);
    return 0;
}

// The floor: a widget that reads the stream itself and fills one bar-sized
// rectangle per channel, laid out as the model view lays out its bars (two
// columns of sixteen), repainting only the bars whose value changed.
class FloorView : public QWidget
{
public:
    explicit FloorView(const QString &port)
    {
        m_port.setPortName(port);
        m_port.setBaudRate(115200);
        QObject::connect(&m_port, &QSerialPort::readyRead, this, [this] { read(); });
        m_ok = m_port.open(QIODevice::ReadWrite);
        // E5 02 32: the channels with the model's header, 50 a second.
        if (m_ok) m_port.write(QByteArray::fromHex("fae5020002325f"));
        m_port.flush();
    }
    bool ok() const { return m_ok; }

protected:
    // Where the model view puts channel i's bar at this size.
    QRect bar(int i) const
    {
        // At 1280 x 800, u is 40 and c is 307, so channel 0 gets x 66, y 125, width 246 and height
        // 40; channel 15 is fifteen rows lower, at y 725.
        const int u = height() / 20;
        const int c = (width() - 50) / 4;
        const int x = (i < 16 ? 5 : 3 * c + 60) + c / 5;
        return QRect(x, 3 * u + 5 + (i % 16) * u, c - c / 5, u);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        for (int i = 0; i < 32; ++i) {
            const QRect r = bar(i);
            // Tests the region, not its bounding rectangle: if only the first and last bars
            // changed, that rectangle would take in the unchanged ones between them.
            if (!event->region().intersects(r)) continue;
            // 1024 on a bar 246 wide fills 123 pixels. The divisor is one above the largest value,
            // so 2047 fills 245.
            const int filled = m_channels[i] * r.width() / 2048;
            p.fillRect(r.x(), r.y(), filled, r.height(), QColor(66, 170, 249));
            p.fillRect(r.x() + filled, r.y(), r.width() - filled, r.height(), QColor(70, 70, 70));
        }
    }

private:
    // Cuts frames out of the byte stream: a start byte FA, a code, a two-byte length, the payload
    // and one closing byte, 5 + len in all. A read may end in mid-frame, so the remainder stays in
    // m_rx for the next call, and the loop goes on until no whole frame is left.
    void read()
    {
        m_rx += m_port.readAll();
        for (;;) {
            const int start = m_rx.indexOf(char(0xFA));
            if (start < 0) {
                m_rx.clear();
                break;
            }
            // The length sits in the third and fourth bytes, so it can't be read before four bytes
            // are there.
            if (m_rx.size() - start < 4) {
                m_rx.remove(0, start);
                break;
            }
            // Low byte first: 40 00 is 64. The casts keep bytes from 80 up from turning negative
            // where char is signed.
            const int len = quint8(m_rx.at(start + 2)) | quint8(m_rx.at(start + 3)) << 8;
            if (m_rx.size() - start < 5 + len) {
                m_rx.remove(0, start);
                break;
            }
            // Frames with another code or a shorter payload change no channel but are still
            // removed whole below.
            if (quint8(m_rx.at(start + 1)) == 0xA5 && len >= 64) {
                // The channels are the last 64 bytes of the payload, two for each, so whatever
                // precedes them is skipped without knowing its size. The pointer is good only
                // until m_rx is changed.
                const char *c = m_rx.constData() + start + 4 + len - 64;
                for (int i = 0; i < 32; ++i) {
                    // The limit keeps the filled part within the bar: FF 0F reads as 4095 and
                    // becomes 2047.
                    const int v = qBound(0, quint8(c[2 * i]) | quint8(c[2 * i + 1]) << 8, 2047);
                    if (v == m_channels[i]) continue;
                    m_channels[i] = v;
                    update(bar(i));
                }
            }
            m_rx.remove(0, start + 5 + len);
        }
    }

    QSerialPort m_port;
    QByteArray m_rx;
    int m_channels[32] = {};
    bool m_ok = false;
};

// A default-made value means "not measured": ok() is false for it. Check ok() before using the
// rates, which divide by wallMs.
struct Figures
{
    double cpuMs = -1;
    double wallMs = 0;
    long wakeUps = 0;
    bool ok() const { return cpuMs >= 0 && wallMs > 0; }
    double corePercent() const { return 100.0 * cpuMs / wallMs; }
    double wakeUpsPerSecond() const { return wakeUps * 1000.0 / wallMs; }
};

// Runs this program as a child doing what, with a private TMPDIR and
// XDG_CONFIG_HOME, while this process's event loop serves the emulator.
Figures runChild(const QStringList &what)
{
    // Declared before the child, so the directory is removed only after the child's destructor has
    // run.
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setStandardErrorFile(QProcess::nullDevice()); // the tool's own log
    QEventLoop loop;
    QObject::connect(&child, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // A program that can't be started reports an error but never finishes; without this connection
    // the loop would not end.
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    child.start(QCoreApplication::applicationFilePath(), what);
    loop.exec();
    Figures f;
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) return f;
    const QList<QByteArray> n = child.readAllStandardOutput().simplified().split(' ');
    // Empty output still splits into one empty field, so a child that printed nothing is caught
    // here too.
    if (n.size() < 3) return f;
    f.cpuMs = n.at(0).toDouble();
    f.wallMs = n.at(1).toDouble();
    f.wakeUps = n.at(2).toLong();
    return f;
}

// A handset of the model on a pseudo-terminal link in dir; silent: it
// answers the handshake but refuses to stream.
struct Handset
{
    // Declared before the emulator, so it is destroyed after it and the link's directory outlasts
    // its user.
    QTemporaryDir dir;
    HandsetEmulator emulator;
    bool open(int model, bool silent)
    {
        emulator.setHandset(model, 1,
                            QCoreApplication::applicationDirPath() + QStringLiteral("/config"));
        if (silent) emulator.failReplies(0xE5, -1);
        return dir.isValid() && emulator.open(dir.filePath(QStringLiteral("ttySIM")));
    }
    QString port() const { return emulator.portName(); }
};
} // namespace

// Missing arguments become empty strings or 0. Any exit code but 0 makes runChild() return figures
// that are not ok.
int idleChild(const QStringList &args)
{
    const QString what = args.value(0);
    const QString port = args.value(1);
    const int seconds = args.value(2).toInt();
    // Boxes (a port that is not there) are closed at once, as a user would.
    Prompts::setModalHook([](QDialog *d) { d->reject(); });
    if (what == QLatin1String("floor")) {
        FloorView floor(port);
        if (!floor.ok()) return 1;
        floor.resize(Width, Height);
        floor.show();
        if (!QTest::qWaitForWindowExposed(&floor)) return 1;
        return measure(seconds);
    }
    MainWindow window(nullptr, port);
    window.resize(Width, Height);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    if (what != QLatin1String("start")) {
        // The handset is identified and its view set up.
        QElapsedTimer t;
        t.start();
        ModelView *view = nullptr;
        // Which model answers isn't known here, so each index is tried; the 50 ms waits run the
        // event loop, which lets the handshake go on.
        while (!view && t.elapsed() < 15000) {
            for (int i = 0; i < HandsetModel::count() && !view; ++i)
                view = window.modelView(i);
            if (!view) runFor(50);
        }
        if (!view) return 1;
        if (what == QLatin1String("hub")) emit view->signal_showHub();
    }
    return measure(seconds);
}

void benchIdle(QTextStream &out, int seconds)
{
    out << "\nidle, " << seconds << " s each (the tool in a process of its own, "
        << "offscreen at " << Width << " x " << Height << ")\n"
        << "state                     % of a core  wake-ups/s\n";
    out.flush();
    const auto row = [&](const char *name, const Figures &f) {
        if (!f.ok())
            out << QString::asprintf("%-25s not measured here\n", name);
        else
            out << QString::asprintf("%-25s %11.3f  %10.2f\n", name, f.corePercent(),
                                     f.wakeUpsPerSecond());
        out.flush();
    };
    const QString secs = QString::number(seconds);
    {
        // The directory is real but nothing creates ttyNONE in it, so the port is sure to be
        // absent.
        QTemporaryDir none;
        row("start screen, no handset",
            runChild({QStringLiteral("--idle-of"), QStringLiteral("start"),
                      none.filePath(QStringLiteral("ttyNONE")), secs}));
    }
    for (const char *state : {"view", "hub"}) {
        // A new handset for each state, alive until its child has ended.
        Handset h;
        if (!h.open(0, true)) {
            row(state, Figures());
            continue;
        }
        row(qstrcmp(state, "view") == 0 ? "live view, silent handset" : "hub, idle handset",
            runChild({QStringLiteral("--idle-of"), QLatin1String(state), h.port(), secs}));
    }
}

void benchLive(QTextStream &out, int seconds, const QString &only)
{
    out << "\nlive view against the floor, 50 frames/s for " << seconds
        << " s each (the tool in a process of its own; the floor reads the same stream and "
           "fills 32 rectangles)\n"
        << "model     % of a core  wake-ups/s  ratio to the floor\n";
    out.flush();
    const QString secs = QString::number(seconds);
    const auto live = [&](int model, const QString &what) {
        Handset h;
        if (!h.open(model, false)) return Figures();
        return runChild({QStringLiteral("--idle-of"), what, h.port(), secs});
    };
    // The floor before and after the models: the host's load moves it.
    const Figures floorBefore = live(0, QStringLiteral("floor"));
    QList<QPair<QString, Figures>> rows;
    for (int model = 0; model < HandsetModel::count(); ++model) {
        if (!only.isEmpty() && HandsetModel::at(model).id != only) continue;
        rows << qMakePair(HandsetModel::at(model).id, live(model, QStringLiteral("view")));
    }
    const Figures floorAfter = live(0, QStringLiteral("floor"));
    // The ratios need both floor runs; if either failed, the model rows are dropped as well.
    if (!floorBefore.ok() || !floorAfter.ok()) {
        out << "not measured here\n";
        return;
    }
    // Floors of 1.0 and 1.4 average 1.2, so a model at 3.0 is printed with the ratio 2.50.
    const double floor = (floorBefore.corePercent() + floorAfter.corePercent()) / 2;
    out << QString::asprintf("(floor)   %11.3f  %10.2f\n", floor,
                             (floorBefore.wakeUpsPerSecond() + floorAfter.wakeUpsPerSecond()) / 2);
    for (const auto &r : qAsConst(rows)) {
        if (!r.second.ok()) {
            out << QString::asprintf("%-7s   not measured here\n", qPrintable(r.first));
            continue;
        }
        // A floor of 0 CPU time still counts as measured, hence the guard against dividing by it.
        out << QString::asprintf("%-7s   %11.3f  %10.2f  %18.2f\n", qPrintable(r.first),
                                 r.second.corePercent(), r.second.wakeUpsPerSecond(),
                                 floor > 0 ? r.second.corePercent() / floor : 0.0);
    }
    out.flush();
}
