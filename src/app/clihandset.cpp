// SPDX-License-Identifier: GPL-3.0-or-later
#include "clihandset.h"

#include "app/cli.h"
#include "app/clireport.h"
#include "app/startport.h"
#include "data/appfolder.h"
#include "data/modulefile.h"
#include "data/parametercompare.h"
#include "link/eventwait.h"
#include "link/messagetable.h"
#include "link/portfile.h"
#include "link/portmessages.h"
#include "session/replytracker.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

// Runs one handset session for the command-line tool, from opening a port to the closing frames.
// open() has to come first: it identifies the handset and fills m_base, from which readAll() and
// readDeviceInfo() start. Requests go out through m_session, while a ReplyTracker on the same link
// tells whether they were answered. Failures are put into words for the report on the spot, so a
// non-zero return code already has its message.
QString hexCode(quint8 code)
{
    // The prefix is joined on after toUpper(), so its x stays small. Code 10 becomes "A", is
    // padded to "0A" and ends as 0x0A.
    return QStringLiteral("0x") +
           QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Gives the first port that StartPort lets through from port.xml. An empty result comes with the
// reason in why; on success why is left as it was.
QString portFromFile(QString &why)
{
    QFile file(AppFolder::file(QStringLiteral("/config/port.xml")));
    if (!file.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("no --port given and no port.xml to take one from");
        return QString();
    }
    // As at the window's start: the shipped file's COM3 names no port here.
    const QStringList names =
        StartPort::toOpen(PortFile::read(&file), StartPort::isUsersOwn(file.fileName()));
    if (names.isEmpty()) why = QStringLiteral("port.xml names no port; give one with --port");
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    return names.value(0);
}

// What a read waits after its last request before the next frame: the usual
// wait less what the sequence's last step waited already.
int restOfWait(const Sequence &steps)
{
    // qMax keeps the rest from going negative when the last step waited longer than the usual
    // wait. If Wait were 50, a last step of 20 would leave 30, and one of 80 would leave 0, not
    // -30. An empty sequence sent nothing, so nothing is waited for.
    return steps.isEmpty() ? 0 : qMax(0, Sequences::Wait - steps.last().wait);
}

} // namespace

CliHandset::CliHandset(CliReport &report) : m_report(report) {}

CliHandset::~CliHandset() = default;

int CliHandset::lost(const QString &what)
{
    m_report.fail(what);
    return Cli::Lost;
}

// Works in two stages: connectTo() opens the port, then a loop runs events until a signal handler
// sets a flag, the link reports a failure or time runs out. Only a model the session knows leads
// on to m_base being filled.
int CliHandset::open(const QString &port)
{
    QString why;
    // A given port bypasses port.xml altogether. The name is kept in m_port because later failure
    // messages, such as those of quiet(), use it.
    m_port = port.isEmpty() ? portFromFile(why) : port;
    if (m_port.isEmpty()) {
        m_report.fail(why);
        return Cli::NoHandset;
    }
    bool setUp = false;
    bool unknown = false;
    QString answered;
    QElapsedTimer sinceAnswer;
    // Only while this waits for the answer: the lambdas hold its locals.
    QObject guard;
    // Both handlers are in place before connectTo(), so an early signal is not missed. guard is
    // declared after the locals they capture and so is destroyed before them, which cuts the
    // connections in time on every return.
    QObject::connect(&m_session, &HandsetSession::handsetSetUp, &guard, [&] {
        setUp = true;
        sinceAnswer.start();
    });
    QObject::connect(&m_session, &HandsetSession::modelAnswered, &guard,
                     [&](const QString &id, bool known) {
                         answered = id;
                         unknown = !known;
                     });
    HandsetLink *link = m_session.link();
    if (!m_session.connectTo(m_port).isDone()) {
        switch (link->failure()) {
        case HandsetLink::Failure::InUse:
            m_report.fail(QStringLiteral("%1 is in use (the window or another program has it "
                                         "open)")
                              .arg(m_port));
            break;
        case HandsetLink::Failure::NotFound:
            m_report.fail(QStringLiteral("no port %1").arg(m_port));
            break;
        case HandsetLink::Failure::PermissionDenied:
            m_report.fail(
                QStringLiteral("no permission to open %1%2")
                    .arg(m_port, link->failureGroup().isEmpty()
                                     ? QString()
                                     : QStringLiteral(" (group %1)").arg(link->failureGroup())));
            break;
        default:
            // The window's table: not a serial port, a name no port can have,
            // or the system's words.
            m_report.fail(QStringLiteral("%1 cannot be opened: %2")
                              .arg(PortMessages::shown(m_port),
                                   PortMessages::reason(link->failure(), link->failureText(),
                                                        link->failureGroup())));
            break;
        }
        return Cli::NoHandset;
    }
    // Set as soon as the port is open, before the handset is identified, so close() also does its
    // work after an identification that failed.
    m_open = true;
    QElapsedTimer clock;
    clock.start();
    // A backstop in milliseconds: the link's own settle and answer times plus 500 to spare, so the
    // loop ends even if neither a signal nor a failure state turns up.
    const int limit = HandsetLink::SettleMs + HandsetLink::AnswerMs + 500;
    while (!setUp && !unknown && clock.elapsed() < limit &&
           link->state() != HandsetLink::State::NoAnswer &&
           link->state() != HandsetLink::State::Lost && link->state() != HandsetLink::State::NoPort)
        waitWithEvents(10);
    // Tested before setUp, because an unknown model leaves setUp false too and would otherwise be
    // reported as no answer at all.
    if (unknown) {
        m_report.fail(QStringLiteral("the handset on %1 answered '%2', a model this program "
                                     "does not know")
                          .arg(m_port, answered));
        return Cli::NoHandset;
    }
    if (!setUp) {
        m_report.fail(QStringLiteral("no handset answers on %1").arg(m_port));
        return Cli::NoHandset;
    }
    // The identification's last frame has its wait before anything follows.
    if (sinceAnswer.elapsed() < Sequences::Wait)
        waitWithEvents(int(Sequences::Wait - sinceAnswer.elapsed()));
    // Copied before any page is read, so it keeps the state the set-up left even after readAll()
    // or writeAll() replaces the session's working set.
    m_base = m_session.working();
    if (module() == ModuleVariant::AccessoryOutput) {
        // The stream slots the accessory replies are checked against.
        const ModuleFile::Status s = ModuleFile::load(m_base, m_base.modelIndex);
        // A module file that does not load is only a warning: the handset is identified by now,
        // and open() still succeeds.
        if (s != ModuleFile::Status::Loaded)
            m_report.warn(QStringLiteral("%1 could not be read: the serial stream slots are "
                                         "unknown")
                              .arg(ModuleFile::fileName()));
    }
    return Cli::Ok;
}

QList<PageId> CliHandset::pages() const
{
    QList<PageId> list{PageId::Sbus1, PageId::Sbus2, PageId::Hold, PageId::Button,
                       PageId::Comprehensive};
    if (const std::optional<PageId> page = modulePage(module())) list << *page;
    return list;
}

int CliHandset::quiet()
{
    // No stream, no reports: what the opening of a page sends before its reads.
    const Outcome o = m_session.openPage(PageId::Sbus1, false);
    return o.isDone() ? int(Cli::Ok)
                      : lost(QStringLiteral("the handset was lost on %1").arg(m_port));
}

// For each page the tracker is told what to expect, the requests are sent, and the replies are
// waited for before the next page. The first failure ends the read: read may then be partly
// filled, while m_replies and m_firmware still hold their earlier values.
int CliHandset::readAll(ParameterSet &read, const QString &verb)
{
    read = m_base;
    ReplyTracker tracker(m_session.link(), read);
    const QList<PageId> list = pages();
    const bool frames = module() == ModuleVariant::AccessoryOutput;
    // The CAN frames count as one step however many there are: six pages and the frames make 7.
    const int steps = int(list.size()) + (frames ? 1 : 0);
    // Tells a lost link from a handset that is connected but silent. In the second case the
    // unanswered codes are listed, so 10 and 11 appear as "0x0A, 0x0B".
    auto settle = [&](const Sequence &sent, const QString &what) {
        if (tracker.settle(restOfWait(sent))) return int(Cli::Ok);
        if (!m_session.isConnected())
            return lost(QStringLiteral("the handset was lost while %1 %2").arg(verb, what));
        QStringList codes;
        for (const quint8 c : tracker.silent())
            codes << hexCode(c);
        return lost(QStringLiteral("the handset stopped answering while %1 %2: no reply to %3")
                        .arg(verb, what, codes.join(QStringLiteral(", "))));
    };
    int step = 0;
    for (const PageId page : list) {
        const QString title = ParameterCompare::pageTitle(page);
        m_report.progress(QStringLiteral("%1 %2").arg(verb, title), ++step, steps);
        const Sequence group = Sequences::readGroup(pageNumber(page));
        // Announced before the send, so replies that arrive while readPage() is still at work are
        // matched too.
        tracker.expect(group);
        const Outcome o = m_session.readPage(page);
        if (!o.isDone())
            return lost(QStringLiteral("the handset was lost while %1 %2").arg(verb, title));
        if (const int rc = settle(group, title)) return rc;
    }
    // Has to follow the pages, since the frame count in read comes from their replies. The
    // session's working set is replaced only at the end, so the count is handed to it separately
    // before the refresh.
    if (frames) {
        const QString what = QStringLiteral("the CAN frames");
        m_report.progress(QStringLiteral("%1 %2").arg(verb, what), ++step, steps);
        // The refresh asks for as many frames as the handset reported.
        m_session.working().CANFrameCnt = read.CANFrameCnt;
        const Sequence refresh = Sequences::flushFrames(read.CANFrameCnt);
        if (!refresh.isEmpty()) {
            tracker.expect(refresh);
            if (!m_session.refreshCanFrames().isDone())
                return lost(QStringLiteral("the handset was lost while %1 %2").arg(verb, what));
            if (const int rc = settle(refresh, what)) return rc;
        }
    }
    // A read that brought no device information leaves an earlier one standing.
    if (!tracker.firmware().isEmpty()) m_firmware = tracker.firmware();
    m_replies = tracker.accepted();
    // Reached only when everything was answered, so the session never takes over a half-read set
    // here.
    m_session.working() = read;
    return Cli::Ok;
}

int CliHandset::readDeviceInfo()
{
    // The tracker needs a set to work on; a copy keeps m_base out of its reach.
    ParameterSet unused = m_base;
    ReplyTracker tracker(m_session.link(), unused);
    const Sequence request{{MessageTable::Code::DeviceInfo, QByteArray(), -1, 0}};
    tracker.expect(request);
    if (!m_session.send(HandsetSession::Command::DeviceInfo).isDone())
        return lost(QStringLiteral("the handset was lost on %1").arg(m_port));
    if (!tracker.settle(Sequences::Wait))
        return lost(QStringLiteral("the handset does not answer the device information (0xFE)"));
    m_firmware = tracker.firmware();
    return Cli::Ok;
}

// Hands set to the session and lets it send the pages, with the watch turning each page start into
// a progress line. The outcome is sorted into done, refused because of the values, or lost.
int CliHandset::writeAll(const ParameterSet &set)
{
    m_session.working() = set;
    const QList<PageId> order = m_session.writeAllPages();
    HandsetSession::WriteAllWatch watch;
    int step = 0;
    // The start of Sbus1 is announced under the titles of both Sbus pages.
    watch.pageStarted = [&](PageId page, int) {
        const QString title =
            page == PageId::Sbus1
                ? QStringLiteral("%1, %2").arg(ParameterCompare::pageTitle(PageId::Sbus1),
                                               ParameterCompare::pageTitle(PageId::Sbus2))
                : ParameterCompare::pageTitle(page);
        m_report.progress(QStringLiteral("writing %1").arg(title), ++step, int(order.size()));
    };
    const Outcome o = m_session.writeAll(watch);
    if (o.isDone()) return Cli::Ok;
    // Blames the file only if the session refused before a single frame went out and the reason
    // was not a missing connection. Everything else falls through to the lost message with its
    // frame counts.
    if (o.isRefused() && o.nothingSent() && o.reason != Outcome::Reason::NotConnected) {
        m_report.fail(QStringLiteral("nothing was written: the file's values do not make "
                                     "complete pages"));
        return Cli::FileRefused;
    }
    return lost(QStringLiteral("the handset was lost while writing: %1 of %2 frames went out")
                    .arg(o.sent)
                    .arg(o.total));
}

// Does nothing if the port was never opened or the link is already gone. Clearing m_open makes a
// second call harmless.
void CliHandset::close()
{
    if (!m_open || !m_session.isConnected()) return;
    m_session.close();
    m_open = false;
}
