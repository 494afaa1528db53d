// SPDX-License-Identifier: GPL-3.0-or-later
#include "handsetemulator.h"

#include "channelanimator.h"
#include "handsetdefaults.h"
#include "handsetmodel.h"
#include "link/byteorder.h"
#include "pseudoterminal.h"
#include "simlog.h"

#include <QTimer>

#include <cmath>

namespace {
constexpr char Ack = 0x00;
constexpr char Failed = char(0xEE);
// Used when an E5 request carries no rate byte or a rate of 0; 50 frames per second gives a 20 ms
// timer interval.
constexpr int DefaultRate = 50;
constexpr int PieceGapMs = 3;
} // namespace

// Wires the two directions together. Bytes from the line go to onBytes(), which frames them and
// has handle() carry out each request; the stream, report and CAN timers send frames unasked, and
// the pump timer writes out what waits in m_queue. None of the timers runs yet: requests, setters
// or transmit() start them. The emulator begins as model 0 with module variant 1.
HandsetEmulator::HandsetEmulator(QObject *parent)
    : QObject(parent), m_line(new PseudoTerminal(this)), m_streamTimer(new QTimer(this)),
      m_reportTimer(new QTimer(this)), m_canTimer(new QTimer(this)), m_pumpTimer(new QTimer(this))
{
    // Taken from the clock elapsedMs() reads, and subtracted from the arrival times in onBytes(),
    // so all recorded times count from here.
    m_start = PseudoTerminal::monotonicMs();
    // A precise timer keeps the 20 ms rhythm; a coarse one would jitter by 5 %.
    m_streamTimer->setTimerType(Qt::PreciseTimer);
    m_pumpTimer->setTimerType(Qt::PreciseTimer);
    m_pumpTimer->setInterval(PieceGapMs);
    m_reportTimer->setInterval(500);
    connect(m_streamTimer, &QTimer::timeout, this, &HandsetEmulator::sendChannelFrame);
    connect(m_reportTimer, &QTimer::timeout, this, &HandsetEmulator::sendReport);
    connect(m_canTimer, &QTimer::timeout, this,
            [this] { sendFrame(0x26, canFramePayload(m_canSent++)); });
    connect(m_pumpTimer, &QTimer::timeout, this, &HandsetEmulator::pump);
    connect(m_line, &PseudoTerminal::bytesArrived, this, &HandsetEmulator::onBytes);
    setHandset(0, 1);
}

HandsetEmulator::~HandsetEmulator()
{
    close();
}

void HandsetEmulator::setHandset(int modelIndex, int moduleVariant, const QString &configDir)
{
    // An index out of range is clamped, not refused: -1 plays model 0, and too large a number
    // plays the last model.
    const int model = qBound(0, modelIndex, HandsetModel::count() - 1);
    m_state = HandsetState(model, HandsetDefaults::forModel(model, configDir),
                           HandsetDefaults::accessorySlots(model, configDir));
    // This overwrites an identifier set with setModelId(), and the next line a variant set with
    // setModuleVariant(), so call those two after setHandset().
    m_modelId = HandsetModel::at(model).id.toLatin1();
    m_module = moduleVariant;
}

bool HandsetEmulator::open(const QString &linkPath)
{
    // Half a frame left from an earlier connection would otherwise be joined to the first bytes of
    // the new one.
    m_parser.clear();
    m_linkPath = linkPath;
    m_unplugged = false;
    return m_line->open(linkPath);
}

void HandsetEmulator::unplug(int replugAfterMs)
{
    if (m_unplugged) return;
    // Only the line, the timers and the queue go; m_state and m_linkPath stay, so replug() brings
    // back the same handset behind the same link.
    close();
    m_unplugged = true;
    if (replugAfterMs >= 0) QTimer::singleShot(replugAfterMs, this, [this] { replug(); });
}

bool HandsetEmulator::replug()
{
    if (!m_unplugged) return isOpen();
    return open(m_linkPath);
}

void HandsetEmulator::close()
{
    // The tool has to ask for the stream and the reports again after a reopening, since open()
    // starts no timer.
    stopStream();
    m_reportTimer->stop();
    m_canTimer->stop();
    m_pumpTimer->stop();
    // Pieces of a cut frame must not be left over to come out first on the next line.
    m_queue.clear();
    m_line->close();
}

bool HandsetEmulator::isOpen() const
{
    return m_line->isOpen();
}

QString HandsetEmulator::portName() const
{
    return m_line->portName();
}

QString HandsetEmulator::errorString() const
{
    return m_line->errorString();
}

bool HandsetEmulator::isStreaming() const
{
    return m_streamTimer->isActive();
}

bool HandsetEmulator::reportsOn() const
{
    return m_reportTimer->isActive();
}

void HandsetEmulator::setReportInterval(int ms)
{
    m_reportTimer->setInterval(qMax(10, ms));
}

void HandsetEmulator::setCanInterval(int ms)
{
    if (ms > 0)
        m_canTimer->start(ms);
    else
        m_canTimer->stop();
}

void HandsetEmulator::failReplies(quint8 code, int times)
{
    m_faults[code].fail = times;
}

void HandsetEmulator::dropReplies(quint8 code, int times)
{
    m_faults[code].drop = times;
}

void HandsetEmulator::delayReplies(quint8 code, int ms)
{
    m_faults[code].delayMs = qMax(0, ms);
}

void HandsetEmulator::loseRequest(quint8 code, int occurrence)
{
    m_lost[code] = qMax(1, occurrence);
}

void HandsetEmulator::goSilentAfter(int frames)
{
    m_silentAfter = qMax(0, frames);
    // unheard() counts down only from a positive number, so 0 has to take effect here.
    if (m_silentAfter == 0) fallSilent();
}

void HandsetEmulator::fallSilent()
{
    if (m_silent) return;
    m_silent = true;
    m_silentAfter = -1;
    // Only the sources of new frames stop. The pump keeps running, so a frame already cut into
    // pieces still goes out whole.
    stopStream();
    m_reportTimer->stop();
    m_canTimer->stop();
    qCInfo(lcSim, "silent from now on");
}

bool HandsetEmulator::unheard(quint8 code)
{
    if (m_silent) return true;
    // The last frame heard still gets its answer; then nothing more.
    if (m_silentAfter > 0 && --m_silentAfter == 0)
        QTimer::singleShot(0, this, &HandsetEmulator::fallSilent);
    // The entry counts down with each request of its code. With loseRequest(code, 3) two requests
    // pass (3 to 2, 2 to 1), the third reaches 0 and is lost, and with the entry gone later ones
    // are heard again.
    if (auto it = m_lost.find(code); it != m_lost.end() && --it.value() == 0) {
        m_lost.erase(it);
        qCInfo(lcSim, "request %02X lost on the line", code);
        return true;
    }
    return false;
}

void HandsetEmulator::clearScript()
{
    // Only the script is forgotten. A stream or reports that silence stopped stay off until the
    // tool asks again, and a held stream or a forced rate remains as it was.
    m_lost.clear();
    m_silentAfter = -1;
    m_silent = false;
    m_faults.clear();
    m_noiseEvery = 0;
    m_split = false;
}

// --- Receiving ------------------------------------------------------------------

qint64 HandsetEmulator::elapsedMs() const
{
    return PseudoTerminal::monotonicMs() - m_start;
}

void HandsetEmulator::onBytes(const QByteArray &bytes, qint64 arrivedMs)
{
    // Every request code of the tool is also a code of the message table, so the
    // tool's own parser frames the requests as well.
    m_parser.append(bytes);
    Frame f;
    // One read may complete several frames, or none, so the parser is drained each time; frames
    // completed by the same read share its arrival time.
    while (m_parser.next(f)) {
        const qint64 ms = arrivedMs - m_start;
        // Recorded before handling, so requests that are then lost, failed or refused appear in
        // received() too.
        m_received.append({f.code, f.payload, ms});
        handle(f, ms);
        emit frameReceived(f.code, f.payload, ms);
    }
}

void HandsetEmulator::handle(const Frame &request, qint64 ms)
{
    const quint8 code = request.code;
    const QByteArray &p = request.payload;
    // Comes before the fault lookup so that a lost request uses up none of the scripted failures
    // or drops.
    if (unheard(code)) return;

    // A scripted error means the handset failed the request: nothing changes.
    // A lost or late reply belongs to a request the handset did carry out.
    Fault fault;
    // The stored fault keeps the counts, while the local one holds the decision for this request
    // alone. Drops are used up before failures: with one of each, the first request loses its
    // reply and the second fails. A count of -1 is never lowered and so lasts until it is changed.
    if (auto it = m_faults.find(code); it != m_faults.end()) {
        Fault &f = it.value();
        fault.delayMs = f.delayMs;
        if (f.drop != 0) {
            fault.drop = 1;
            if (f.drop > 0) --f.drop;
        } else if (f.fail != 0) {
            fault.fail = 1;
            if (f.fail > 0) --f.fail;
        }
    }
    if (fault.fail) {
        send(code, QByteArray(1, Failed), fault.delayMs);
        return;
    }

    QByteArray out;
    bool answered = true;
    if (HandsetState::handles(code)) {
        out = m_state.answer(code, p).payload;
        if (HandsetState::readCodeOf(code) && out == QByteArray(1, Failed)) {
            m_refused.append({code, p, ms});
            qCWarning(lcSim, "write %02X of %d bytes refused (%d expected)", code, int(p.size()),
                      m_state.writeLength(code));
        }
    } else {
        switch (code) {
        case 0xDF:
            out = QByteArray(1, char(m_module));
            break;
        case 0xFF:
            out = m_modelId;
            break;
        case 0xE5:
            // The timer cannot fire before control returns to the event loop, so an undelayed
            // acknowledgement leaves ahead of the first channel frame.
            startStream(p);
            out = QByteArray(1, Ack);
            break;
        case 0xE4:
            stopStream();
            out = QByteArray(1, Ack);
            break;
        case 0xAD:
            // 01 switches the reports on (the first one at once), 00 off; no reply.
            if (!p.isEmpty() && p.at(0) == 1) {
                // A repeated 01 neither restarts the interval nor sends an extra report.
                if (!m_reportTimer->isActive()) {
                    m_reportTimer->start();
                    sendReport();
                }
            } else {
                m_reportTimer->stop();
            }
            answered = false;
            break;
        case 0x11:
        case 0x12:
            out = QByteArray(1, 0x01); // the module was reset
            break;
        case 0xFE:
            out = deviceInfoPayload();
            break;
        case 0xEA:
            m_state.reset();
            out = QByteArray(1, Ack);
            break;
        case 0xE6: // calibration start and finish
        case 0xE7:
        case 0xED: // external charging switch
        case 0xEE: // its state: off
            out = QByteArray(1, Ack);
            break;
        case 0x26:
            // Shares its counter with the CAN timer, so polled and periodic frames form one
            // numbered series.
            out = canFramePayload(m_canSent++);
            break;
        default:
            qCDebug(lcSim, "request %02X not answered", code);
            answered = false;
            break;
        }
    }
    if (answered && !fault.drop) send(code, out, fault.delayMs);
}

void HandsetEmulator::send(quint8 code, const QByteArray &payload, int delayMs)
{
    // Built now, so a delayed reply shows the state at the time of the request. Replies sent in
    // the meantime may overtake it.
    const QByteArray bytes = FrameBuilder::variable(code, payload);
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, [this, bytes] { transmit(bytes); });
    else
        transmit(bytes);
}

// --- Sending --------------------------------------------------------------------

void HandsetEmulator::sendFrame(quint8 code, const QByteArray &payload)
{
    transmit(FrameBuilder::variable(code, payload));
}

void HandsetEmulator::sendRaw(const QByteArray &bytes)
{
    // Raw bytes get no noise and are not cut, but they queue behind waiting pieces so as not to
    // land inside a frame.
    if (m_queue.isEmpty())
        m_line->write(bytes);
    else
        m_queue.append(bytes);
}

void HandsetEmulator::transmit(const QByteArray &frame)
{
    QByteArray bytes;
    ++m_framesSent;
    // Counts all frames, replies and stream alike: with 3, the frames numbered 3, 6, 9 and so on
    // get one to four junk bytes in front.
    if (m_noiseEvery > 0 && m_framesSent % m_noiseEvery == 0) {
        // A small xorshift keeps runs repeatable; FA is avoided because a stray
        // start byte may claim a length of up to 64 KiB and stall the reader.
        const int n = 1 + int(m_noiseSeed % 4);
        for (int i = 0; i < n; ++i) {
            m_noiseSeed ^= m_noiseSeed << 13;
            m_noiseSeed ^= m_noiseSeed >> 17;
            m_noiseSeed ^= m_noiseSeed << 5;
            char c = char(m_noiseSeed & 0xFF);
            if (quint8(c) == 0xFA) c = 0x00;
            bytes.append(c);
        }
    }
    bytes.append(frame);
    if (!m_split && m_queue.isEmpty()) {
        m_line->write(bytes);
        return;
    }
    // Cutting was switched off while pieces still wait; written directly, this frame would land in
    // the middle of another.
    if (!m_split) {
        m_queue.append(bytes);
        return;
    }
    // Three pieces: the header alone, most of the payload, the rest.
    const int a = qMin(3, bytes.size());
    // Ten bytes go out as 3, 5 and 2. Four bytes give a = b = 3, so the middle piece is left out
    // and 3 and 1 remain.
    const int b = qMax(a, bytes.size() - 2);
    m_queue.append(bytes.left(a));
    if (b > a) m_queue.append(bytes.mid(a, b - a));
    m_queue.append(bytes.mid(b));
    // The first piece leaves at once and the others follow one per tick. If the pump is already
    // running, its next tick takes the new pieces in turn.
    if (!m_pumpTimer->isActive()) {
        pump();
        m_pumpTimer->start();
    }
}

void HandsetEmulator::pump()
{
    while (!m_queue.isEmpty() && m_queue.first().isEmpty())
        m_queue.removeFirst();
    // The timer runs one tick past the last piece, which keeps the gap before a cut frame that
    // follows closely.
    if (m_queue.isEmpty()) {
        m_pumpTimer->stop();
        return;
    }
    m_line->write(m_queue.takeFirst());
}

// --- Stream, reports, CAN frames ----------------------------------------------------

void HandsetEmulator::startStream(const QByteArray &request)
{
    // E5 mode rate: mode 01 streams the channels only (for the pages), 02 the
    // model's header as well; the rate is in frames per second.
    const int mode = request.size() > 0 ? quint8(request.at(0)) : 2;
    const int asked = request.size() > 1 ? quint8(request.at(1)) : DefaultRate;
    m_streamHeader = mode != 1;
    // A forced rate wins over the one asked for. The request's single byte ends at 255, so only a
    // forced rate can reach the limit of 500.
    m_streamRate =
        qBound(1, m_forcedRate > 0 ? m_forcedRate : (asked > 0 ? asked : DefaultRate), 500);
    // Whole milliseconds make the rate approximate: 60 frames per second become 17 ms, nearly 59.
    m_streamTimer->start(qMax(1, int(std::lround(1000.0 / m_streamRate))));
}

void HandsetEmulator::stopStream()
{
    m_streamTimer->stop();
}

void HandsetEmulator::holdStream(int resumeAfterMs)
{
    // The stream timer keeps running and sendChannelFrame() skips its ticks, so isStreaming()
    // stays true.
    m_streamHeld = true;
    if (!m_resumeTimer) {
        m_resumeTimer = new QTimer(this);
        m_resumeTimer->setSingleShot(true);
        connect(m_resumeTimer, &QTimer::timeout, this, &HandsetEmulator::resumeStream);
    }
    if (resumeAfterMs >= 0)
        m_resumeTimer->start(resumeAfterMs);
    else
        m_resumeTimer->stop();
}

void HandsetEmulator::resumeStream()
{
    m_streamHeld = false;
    if (m_resumeTimer) m_resumeTimer->stop();
}

void HandsetEmulator::sendChannelFrame()
{
    if (m_streamHeld) return;
    // A tool that does not read gets no stale pictures queued up for later.
    if (m_line->backlog() > 0 || !m_queue.isEmpty()) return;
    m_lastChannel = ChannelAnimator::payload(HandsetModel::at(m_state.modelIndex()), m_streamHeader,
                                             elapsedMs());
    ++m_channelFrames;
    sendFrame(0xA5, m_lastChannel);
}

QByteArray HandsetEmulator::batteryReport(qint64 ms)
{
    // A battery slowly draining from 8.20 V and a signal that wanders between
    // -55 and -75 dBm.
    const int centivolts = 820 - int((ms / 10000) % 120);
    // Maps 6.40 V to 0 % and 8.20 V to 100 %. The voltage falls 0.01 V every 10 s and jumps back
    // after 120 steps, so the lowest is 7.01 V, or 33 %.
    const int charge = qBound(0, (centivolts - 640) * 100 / 180, 100);
    const int signal = 65 + int(std::lround(10 * std::sin(double(ms) / 3000.0)));
    QByteArray r;
    // Volts and hundredths go in separate bytes: 8.20 V is sent as 8 and 20.
    r.append(char(centivolts / 100));
    r.append(char(centivolts % 100));
    r.append(char(charge));
    r.append(char(signal));
    r.append(char(0x80)); // negative
    // Falls from 100 at -55 dBm to 80 at -75 dBm.
    r.append(char(100 - (signal - 55)));
    return r;
}

void HandsetEmulator::sendReport()
{
    sendFrame(0xAD, batteryReport(elapsedMs()));
}

QByteArray HandsetEmulator::canFramePayload(int n)
{
    // The content depends on n alone, so a test can work out what to expect. Both identifiers are
    // present and the byte after them tells which applies: n = 9 gives 0x109 and 0x18FF0009, flag
    // 4 for extended, length 2 and the data 99 B8.
    QByteArray p;
    const int stdId = 0x100 + (n % 16);
    const quint32 extId = 0x18FF0000u + quint32(n % 256);
    const bool extended = n % 2;
    ByteOrder::append16(p, quint16(stdId));
    ByteOrder::append32(p, extId);
    p.append(char(extended ? 4 : 0));
    p.append(char(0)); // data frame
    const int length = 1 + n % 8;
    p.append(char(length));
    for (int i = 0; i < length; ++i)
        p.append(char((n * 17 + i * 31) & 0xFF));
    return p;
}

QByteArray HandsetEmulator::deviceInfoPayload() const
{
    QByteArray p;
    p.append(char(0x01));
    p.append(char(m_state.modelIndex()));
    p.append("BOOT-V1.2.0");
    p.append("\r\n");
    p.append("APP-V2.4.");
    p.append(QByteArray::number(m_state.modelIndex()));
    p.append('-');
    // The identifier as last set, so one given to setModelId() shows here as well as in the 0xFF
    // reply.
    p.append(m_modelId);
    return p;
}
