// SPDX-License-Identifier: GPL-3.0-or-later
#include "handsetsession.h"

#include "data/accessorycodec.h"
#include "data/comprehensivecodec.h"
#include "data/modeldefaults.h"
#include "data/modulefile.h"
#include "data/pagelists.h"
#include "data/parametercompare.h"
#include "data/parameterfile.h"
#include "data/saveleftovers.h"
#include "link/eventwait.h"
#include "link/messagetable.h"
#include "link/modelidentity.h"
#include "link/safefile.h"
#include "session/knownreplies.h"
#include "session/replytracker.h"
#include "session/sessionpages.h"
#include "session/sessionquestions.h"

#include <QDateTime>
#include <QFileInfo>

#include <QLoggingCategory>
#include <QPointer>
#include <QSerialPort>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSession, "selvane.session")

namespace {
// The pause after a factory reset before the page is read again.
constexpr int FactoryResetMs = 500;
} // namespace

HandsetSession::HandsetSession(QObject *parent) : QObject(parent), m_link(new HandsetLink(this))
{
    // First to hear every reply: the known set is up to date before the
    // views and pages act on it.
    connect(m_link, &HandsetLink::signal_information, this, &HandsetSession::onReply);
    connect(m_link, &HandsetLink::moduleVariant, this, &HandsetSession::onModuleVariant);
    connect(m_link, &HandsetLink::moduleVariantRefused, this,
            [this] { qCDebug(lcSession) << "module variant stays" << m_working.m_module; });
    connect(m_link, &HandsetLink::modelIdentified, this, &HandsetSession::onModelId);
    connect(m_link, &HandsetLink::stateChanged, this,
            [this](HandsetLink::State state) { onLinkState(state); });
}

HandsetSession::~HandsetSession() = default;

bool HandsetSession::isConnected() const
{
    return m_link->isOpen() && m_link->state() == HandsetLink::State::Connected;
}

int HandsetSession::modelIndex() const
{
    return m_setUp ? m_working.modelIndex : ModelIdentity::modelIndex(m_modelId);
}

ModuleVariant HandsetSession::module() const
{
    return variantFromNumber(m_working.m_module).value_or(ModuleVariant::None);
}

bool HandsetSession::hasPage(PageId page) const
{
    if (m_pages) return m_pages->hasPage(page);
    return pageExists(page, module());
}

bool HandsetSession::isPageKnown(PageId page) const
{
    // The SBUS replies tell one output each.
    if (page == PageId::Sbus1 || page == PageId::Sbus2) {
        const int output = page == PageId::Sbus1 ? 0 : 1;
        return m_sbusKnown[output][0] && m_sbusKnown[output][1];
    }
    const QList<CodeID> replies = KnownReplies::ofPage(page);
    return std::all_of(replies.begin(), replies.end(),
                       [this](CodeID c) { return m_knownReplies.contains(c); });
}

bool HandsetSession::isEdited(PageId page) const
{
    if (m_pages) return m_pages->isEdited(page);
    return PageLists::pageWriteList(page, m_working) != PageLists::pageWriteList(page, m_known);
}

QList<CodeID> HandsetSession::pageReplies(PageId page)
{
    return KnownReplies::ofPage(page);
}

std::optional<PageId> HandsetSession::pageOfReply(CodeID code)
{
    return KnownReplies::pageOf(code);
}

// --- Which handset -------------------------------------------------------------

void HandsetSession::onLinkState(HandsetLink::State state)
{
    // The handset that answers next is compared with the one set up.
    if (state == HandsetLink::State::Connecting && m_setUp) m_resumePending = true;
}

void HandsetSession::onModuleVariant(int variant)
{
    m_working.m_module = variant;
    qCDebug(lcSession) << "module variant" << variant;
}

void HandsetSession::onModelId(const QString &modelId)
{
    m_modelId = modelId;
    const int index = ModelIdentity::modelIndex(modelId);
    emit modelAnswered(modelId, index >= 0);
    if (index < 0) return; // not a handset this program knows
    if (std::exchange(m_resumePending, false) && m_setUp) {
        if (index == m_working.modelIndex && m_working.m_module == variantNumber(m_setUpModule)) {
            emit handsetBack();
            return;
        }
        // Another handset: nothing known of it yet, set up as at start.
        qCInfo(lcSession).noquote()
            << "another handset answered:" << modelId << "module" << m_working.m_module;
        forgetHandset();
        setUp();
        return;
    }
    if (m_setUp) {
        // The handset is asked once; a repeated answer changes nothing.
        qCWarning(lcSession) << "model identified again, ignored:" << modelId;
        return;
    }
    setUp();
}

void HandsetSession::forgetHandset()
{
    const int module = m_working.m_module;
    m_working = ParameterSet();
    m_working.m_module = module;
    m_knownReplies.clear();
    std::fill(&m_sbusKnown[0][0], &m_sbusKnown[0][0] + 4, false);
    m_setUp = false;
    emit knownChanged();
}

void HandsetSession::setUp()
{
    m_working.modelIndex = ModelIdentity::modelIndex(m_modelId);
    m_setUpModule = module();
    // The model's names and defaults are in place before anything shows them.
    const ModelDefaults::Result loaded = ModelDefaults::load(m_working, m_working.modelIndex);
    if (loaded.status == ModelDefaults::Result::OpenFailed)
        emit defaultsUnreadable(ModelDefaults::fileName(m_working.modelIndex), true);
    // The accessory replies are checked against the module's slot names.
    if (m_setUpModule == ModuleVariant::AccessoryOutput)
        ModuleFile::load(m_working, m_working.modelIndex);
    m_known = m_working;
    m_setUp = true;
    emit handsetSetUp(m_modelId, m_setUpModule);
}

void HandsetSession::onReply(CodeID code, const QByteArray &payload)
{
    if (code == DeviceInfo)
        if (const auto info = ComprehensiveCodec::decodeDeviceInfo(payload))
            m_firmware = info->boot + QStringLiteral(" / ") + info->app;
    if (!KnownReplies::accept(code, payload, m_known)) return;
    m_knownReplies.insert(code);
    if (code == TuningData || code == NoneValues)
        m_sbusKnown[quint8(payload.at(0))][code == TuningData ? 0 : 1] = true;
    emit replyAccepted(code);
    emit knownChanged();
}

// --- Running sequences -----------------------------------------------------------

Outcome HandsetSession::run(const Sequence &steps, const QList<QByteArray> &items,
                            const HandsetLink::Watch &watch)
{
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing, int(steps.size()));
    // What cannot send its first frame sends nothing at all.
    if (!isConnected()) return Outcome::refused(Outcome::Reason::NotConnected, int(steps.size()));
    bool cancelled = false;
    HandsetLink::Watch w = watch;
    if (watch.stop) w.stop = [&cancelled, stop = watch.stop] { return cancelled = stop(); };
    QPointer<HandsetSession> self(this);
    int sent = 0;
    const bool complete = m_link->run(steps, items, &sent, w);
    Outcome o = Outcome::done(sent, int(steps.size()));
    if (!self) {
        o.kind = Outcome::Kind::Lost;
        return o;
    }
    if (complete && sent == steps.size() && !m_closing) return o;
    if (m_closing) {
        o.kind = Outcome::Kind::Cancelled;
        o.reason = Outcome::Reason::Closing;
    } else if (cancelled) {
        o.kind = Outcome::Kind::Cancelled;
    } else if (sent == 0) {
        o.kind = Outcome::Kind::Refused;
        o.reason = Outcome::Reason::NotConnected;
    } else {
        o.kind = Outcome::Kind::Lost;
    }
    return o;
}

Outcome HandsetSession::connectTo(const QString &portName)
{
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing);
    if (!m_link->connectTo(portName)) return Outcome::refused(Outcome::Reason::NotConnected);
    return Outcome::done();
}

Outcome HandsetSession::identify()
{
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing);
    const int total = int(Sequences::handshake().size());
    if (!m_link->handshake()) return Outcome::refused(Outcome::Reason::NotConnected, total);
    return Outcome::done(total, total);
}

Outcome HandsetSession::openHub()
{
    return run(Sequences::hubOpening());
}

Outcome HandsetSession::returnToModelView()
{
    return run(Sequences::modelViewReturn());
}

Outcome HandsetSession::openPage(PageId page, bool withReads)
{
    if (!hasPage(page)) return Outcome::refused(Outcome::Reason::NoSuchPage, page);
    return run(withReads ? Sequences::pageOpening(pageNumber(page))
                         : Sequences::pageOpeningWithoutReads(pageNumber(page)));
}

Outcome HandsetSession::readPage(PageId page)
{
    // A read asked for while one runs (the factory reset's, from inside the
    // running read's wait) follows once that one has ended, so the page shows
    // what the handset holds after it.
    if (m_reading) {
        m_readAgain = true;
        m_readAgainPage = page;
        return Outcome::refused(Outcome::Reason::Busy, page);
    }
    if (!hasPage(page)) return Outcome::refused(Outcome::Reason::NoSuchPage, page);
    m_reading = true;
    QPointer<HandsetSession> self(this);
    Outcome all;
    PageId current = page;
    for (;;) {
        m_readAgain = false;
        const Outcome o = run(Sequences::readGroup(pageNumber(current)));
        if (!self) return o;
        all.kind = o.kind;
        all.reason = o.reason;
        all.sent += o.sent;
        all.total += o.total;
        all.pages.append({current, o.sent, o.total});
        if (!o.isDone() || !m_readAgain) break;
        current = m_readAgainPage;
    }
    m_reading = false;
    m_readAgain = false;
    return all;
}

Outcome HandsetSession::refreshCanFrames()
{
    if (!hasPage(PageId::Accessory))
        return Outcome::refused(Outcome::Reason::NoSuchPage, PageId::Accessory);
    return run(Sequences::flushFrames(m_working.CANFrameCnt));
}

// --- Writes ------------------------------------------------------------------------

Sequence HandsetSession::writeSequence(PageId page) const
{
    return Sequences::writePage(pageNumber(page), int(m_working.canFrames.size()));
}

QList<QByteArray> HandsetSession::shownList(PageId page)
{
    if (m_pages) return m_pages->writeList(page);
    return PageLists::pageWriteList(page, m_working);
}

void HandsetSession::noteWritten(PageId page)
{
    // The handset now holds what went out.
    PageLists::copyFields(page, m_working, m_known);
    if (page == PageId::Sbus1 || page == PageId::Sbus2) {
        const int output = page == PageId::Sbus1 ? 0 : 1;
        m_sbusKnown[output][0] = m_sbusKnown[output][1] = true;
    } else {
        for (CodeID code : KnownReplies::ofPage(page))
            m_knownReplies.insert(code);
    }
    if (m_pages) m_pages->settle(page);
    emit knownChanged();
}

Outcome HandsetSession::writePage(PageId page, bool ask)
{
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing, page);
    if (m_writing) return Outcome::refused(Outcome::Reason::Busy, page);
    if (!hasPage(page)) {
        const Outcome o = Outcome::refused(Outcome::Reason::NoSuchPage, page);
        emit pageWritten(page, o);
        return o;
    }
    // The accessory page's list holds only the frames fetched so far; written
    // before the rest are fetched, it would tell the handset it has fewer.
    if (page == PageId::Accessory && !AccessoryCodec::framesFetched(m_working)) {
        qCWarning(lcSession) << "write stopped:" << m_working.CANFrameCnt << "frames reported,"
                             << m_working.canFrames.size() << "fetched";
        if (m_questions) m_questions->refreshCanFramesFirst(false);
        return Outcome::refused(Outcome::Reason::CanFramesNotFetched, page);
    }
    if (ask && !(m_questions && m_questions->confirmWrite(page)))
        return Outcome::refused(Outcome::Reason::Declined, page);
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing, page);

    m_writing = true;
    QPointer<HandsetSession> self(this);
    const QList<QByteArray> items = shownList(page);
    const int frames = int(m_working.canFrames.size());
    const int expected = Sequences::expectedWriteLength(pageNumber(page), frames);
    if (items.size() != expected) {
        qCDebug(lcSession) << "write list of page" << pageNumber(page) << "has" << items.size()
                           << "items";
        m_writing = false;
        Outcome o = Outcome::refused(Outcome::Reason::WrongListLength, page);
        o.listLength = int(items.size());
        o.expectedLength = expected;
        emit pageWritten(page, o);
        return o;
    }
    const Sequence steps = writeSequence(page);
    const bool note = page == PageId::Accessory && m_questions && isConnected();
    if (note) m_questions->writing(page, true);
    Outcome o = run(steps, items);
    if (!self) return o;
    if (note && m_questions) m_questions->writing(page, false);
    m_writing = false;
    o.pages.append({page, o.sent, o.total});
    if (o.isDone()) {
        noteWritten(page);
        if (m_questions && m_questions->readBackAfterWrite()) {
            const Outcome back = readBack({page});
            if (!self) return back;
            o.readBack = back.readBack;
            if (!back.isDone()) {
                o.kind = back.kind;
                o.reason = back.reason;
            }
        }
    }
    emit pageWritten(page, o);
    return o;
}

Sequence HandsetSession::readBackSequence(const QVector<PageId> &pages) const
{
    Sequence reads;
    for (PageId page : pages) {
        reads += Sequences::readGroup(pageNumber(page));
        // The frames as they were written, each with its five replies.
        if (page == PageId::Accessory)
            reads += Sequences::flushFrames(int(m_working.canFrames.size()));
    }
    return reads;
}

Outcome HandsetSession::readBack(const QVector<PageId> &pages, const HandsetLink::Watch &watch,
                                 const std::function<void(PageId, int)> &pageStarted)
{
    // The reads go out 100 ms after the write's last frame. Their replies reach the known set only;
    // the pages keep what was written, so a field that did not take leaves its page marked.
    ParameterSet replies;
    ReplyTracker tracker(m_link, replies);
    tracker.expect(readBackSequence(pages));
    QPointer<HandsetSession> self(this);
    m_readingBack = true;
    // A write's last frame goes out without its wait.
    waitWithEvents(Sequences::Wait);
    if (!self) return Outcome::refused(Outcome::Reason::Closing);
    Outcome o = Outcome::done();
    for (PageId page : pages) {
        const Sequence reads = readBackSequence({page});
        if (pageStarted) pageStarted(page, int(reads.size()));
        const Outcome part = run(reads, {}, watch);
        if (!self) return part;
        o.sent += part.sent;
        o.total += part.total;
        o.kind = part.kind;
        o.reason = part.reason;
        if (!part.isDone()) break;
    }
    const bool answered = o.isDone() && tracker.settle(0);
    if (!self) return o;
    m_readingBack = false;
    if (!o.isDone()) return o;
    o.readBack.ran = true;
    o.readBack.pages = pages;
    if (!answered) {
        o.readBack.silent = tracker.silent();
        qCWarning(lcSession) << "read-back: no reply to" << o.readBack.silent;
        return o;
    }
    const CompareScope scope = CompareScope::of(m_working);
    for (PageId page : pages) {
        const QVector<ParameterDifference> d =
            ParameterCompare::comparePage(m_working, m_known, scope, page);
        if (d.isEmpty()) continue;
        o.readBack.differences += d;
        if (m_pages) m_pages->heldDiffers(page, m_known);
    }
    emit knownChanged();
    return o;
}

QList<PageId> HandsetSession::writeAllPages() const
{
    QList<PageId> pages{PageId::Sbus1, PageId::Hold, PageId::Button, PageId::Comprehensive};
    pages << (module() == ModuleVariant::AccessoryOutput ? PageId::Accessory : PageId::RadioModule);
    return pages;
}

Outcome HandsetSession::writeAll(const WriteAllWatch &watch, const FullLists &lists)
{
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing);
    // Every list is checked before anything goes out. A page this handset does
    // not have is left out (its part never shifts the codes of the others); a
    // page whose list has not its expected length stops the write rather than
    // the handset getting part of a file.
    struct Part
    {
        PageId page;
        Sequence steps;
        QList<QByteArray> items;
    };
    const int frames = int(m_working.canFrames.size());
    const Sequence all = Sequences::writeAllPages();
    QVector<Part> ready;
    int first = 0;
    for (PageId page : writeAllPages()) {
        const int number = pageNumber(page);
        Sequence steps;
        if (isCommonPage(page)) {
            // The SBUS page's full list holds both outputs.
            const int length =
                (page == PageId::Sbus1 ? 2 : 1) * Sequences::expectedWriteLength(number, frames);
            steps = all.mid(first, length);
            for (Step &s : steps)
                s.item -= first;
            first += length;
        } else {
            steps = Sequences::writeAllModule(m_working.m_module, frames);
        }
        const std::optional<QList<QByteArray>> items =
            lists
                ? lists(page)
                : (hasPage(page)
                       ? std::optional<QList<QByteArray>>(PageLists::fullWriteList(page, m_working))
                       : std::nullopt);
        if (!items) {
            qCDebug(lcSession) << "write-all: no page" << number << "on this handset";
            continue;
        }
        if (page == PageId::Accessory && !AccessoryCodec::framesFetched(m_working)) {
            if (m_questions) m_questions->refreshCanFramesFirst(true);
            return Outcome::refused(Outcome::Reason::CanFramesNotFetched, page);
        }
        const int length = page == PageId::Sbus1 ? int(steps.size())
                                                 : Sequences::expectedWriteLength(number, frames);
        if (items->size() != length) {
            qCWarning(lcSession) << "write-all stopped: page" << number << "gave" << items->size()
                                 << "items," << length << "expected";
            if (m_questions) m_questions->incompleteData(page);
            Outcome o = Outcome::refused(Outcome::Reason::WrongListLength, page);
            o.listLength = int(items->size());
            o.expectedLength = length;
            return o;
        }
        ready.append({page, steps, *items});
    }

    int total = 0;
    QVector<PageId> written;
    for (const Part &part : ready) {
        total += part.steps.size();
        written << part.page;
        if (part.page == PageId::Sbus1) written << PageId::Sbus2;
    }
    if (!isConnected()) return Outcome::refused(Outcome::Reason::NotConnected, total);
    // Read back, the progress covers both halves.
    const bool check = m_questions && m_questions->readBackAfterWrite();
    if (watch.started) watch.started(total + (check ? int(readBackSequence(written).size()) : 0));
    QPointer<HandsetSession> self(this);
    // Every page is counted, those the write did not reach too.
    Outcome result = Outcome::done(0, total);
    for (const Part &part : ready)
        result.pages.append({part.page, 0, int(part.steps.size())});
    for (int i = 0; i < ready.size(); ++i) {
        const Part &part = ready.at(i);
        if (watch.pageStarted) watch.pageStarted(part.page, int(part.steps.size()));
        const Outcome o = run(part.steps, part.items, watch.frames);
        if (!self) return o;
        result.sent += o.sent;
        result.pages[i].sent = o.sent;
        if (o.isDone()) {
            noteWritten(part.page);
            if (part.page == PageId::Sbus1) noteWritten(PageId::Sbus2);
            continue;
        }
        result.kind = o.kind;
        result.reason = o.reason;
        // A first part that could not go out at all: nothing was written.
        if (o.isRefused() && result.sent > 0) result.kind = Outcome::Kind::Lost;
        break;
    }
    if (!result.isDone() || !check) return result;
    const Outcome back = readBack(written, watch.frames, watch.pageStarted);
    if (!self) return back;
    result.readBack = back.readBack;
    if (!back.isDone()) {
        result.kind = back.kind;
        result.reason = back.reason;
    }
    return result;
}

// --- Factory reset, small commands ---------------------------------------------------

Outcome HandsetSession::factoryReset(PageId page)
{
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing, page);
    if (!(m_questions && m_questions->confirmFactoryReset()))
        return Outcome::refused(Outcome::Reason::Declined, page);
    // Discarded edits are gone at once: not for a reset that cannot go out.
    if (!isConnected()) return Outcome::refused(Outcome::Reason::NotConnected, page, 1);
    if (!mayLoseEdits({page})) return Outcome::refused(Outcome::Reason::Declined, page);
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing, page);
    Outcome reset = run({{MessageTable::Code::FactoryReset, QByteArray(), -1, FactoryResetMs}});
    if (!reset.isDone()) return reset;
    QPointer<HandsetSession> self(this);
    const Outcome read = readPage(page);
    if (!self) return read;
    // A read running already reads the page again after itself.
    if (read.isDone() || read.reason == Outcome::Reason::Busy) {
        reset.pages.append({page, read.sent, read.total});
        return reset;
    }
    Outcome o = read;
    o.sent += reset.sent;
    o.total += reset.total;
    return o;
}

Outcome HandsetSession::send(Command command)
{
    quint8 code = 0;
    switch (command) {
    case Command::StartCalibration:
        code = MessageTable::Code::StartCalibration;
        break;
    case Command::FinishCalibration:
        code = MessageTable::Code::FinishCalibration;
        break;
    case Command::GroundModuleReset:
        code = MessageTable::Code::GroundModuleReset;
        break;
    case Command::AirModuleReset:
        code = MessageTable::Code::AirModuleReset;
        break;
    case Command::DeviceInfo:
        code = MessageTable::Code::DeviceInfo;
        break;
    }
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing, 1);
    if (!isConnected() || !m_link->send(code))
        return Outcome::refused(Outcome::Reason::NotConnected, 1);
    return Outcome::done(1, 1);
}

// --- Files ----------------------------------------------------------------------------

Outcome HandsetSession::load(const QString &path, const WriteAllWatch &watch)
{
    const QString fileName = QFileInfo(path).fileName();
    // The file is read into a copy of what the pages show: the set and the
    // pages take it only once the user agreed, and a value the file lacks or
    // holds out of range stays as shown.
    ParameterSet shown = m_working;
    if (m_pages) m_pages->storeShown(shown);
    ParameterSet loaded = shown;
    int fitted = 0;
    // The reader commits only a complete document: a file that cannot be
    // read leaves the set as it was and nothing goes to the handset.
    switch (ParameterFile::readFile(path, loaded, &fitted)) {
    case ParameterFile::ReadStatus::Ok:
        break;
    case ParameterFile::ReadStatus::OpenFailed:
        if (m_questions) m_questions->fileUnreadable(fileName, false);
        return Outcome::refused(Outcome::Reason::FileUnreadable);
    case ParameterFile::ReadStatus::FormatError:
        if (m_questions) m_questions->fileUnreadable(fileName, true);
        return Outcome::refused(Outcome::Reason::FileFormat);
    }
    QPointer<HandsetSession> self(this);
    const bool yes = m_questions && m_questions->confirmLoad(fileName, shown, loaded, fitted);
    if (!self) return Outcome::refused(Outcome::Reason::Closing);
    // Declined: nothing of the file stays, on the pages or in the set.
    if (!yes) return Outcome::refused(Outcome::Reason::Declined);
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing);

    // The pages show what was loaded, so that a later write of one page sends
    // the file's values and not the ones shown before. A write that does not
    // go through leaves them marked as unwritten edits.
    m_working = loaded;
    if (m_pages) {
        m_pages->showWorking();
        m_pages->refresh();
    }
    return writeAll(watch);
}

Outcome HandsetSession::save(const QString &path)
{
    // A page the handset reported and the user did not edit is saved as the
    // handset reported it; an edited page, or one not read yet, as it shows.
    auto fromHandset = [this](PageId page) { return isPageKnown(page) && !isEdited(page); };
    auto section = [&](PageId page) {
        const bool known = page == PageId::Sbus1
                               ? fromHandset(PageId::Sbus1) && fromHandset(PageId::Sbus2)
                               : fromHandset(page);
        if (known) {
            // Names and what no page holds come from the working set.
            ParameterSet base = m_working;
            PageLists::copyFields(page, m_known, base);
            if (page == PageId::Sbus1) PageLists::copyFields(PageId::Sbus2, m_known, base);
            return PageLists::fileSection(page, base);
        }
        return m_pages && m_pages->hasPage(page) ? m_pages->fileSection(page)
                                                 : PageLists::fileSection(page, m_working);
    };
    ParameterFile::BackupInfo info;
    info.model = m_modelId;
    info.module = module();
    info.firmware = m_firmware;
    info.time = QDateTime::currentDateTimeUtc();
    info.notRead = unreadPages();
    QString text = ParameterFile::header();
    text += ParameterFile::backupElement(info);
    text += section(PageId::Sbus1);
    text += section(PageId::Hold);
    text += section(PageId::Button);
    text += section(PageId::Comprehensive);
    text += section(module() == ModuleVariant::AccessoryOutput ? PageId::Accessory
                                                               : PageId::RadioModule);
    text += ParameterFile::footer();

    // Written beside the target and renamed over it only when complete, so a
    // failed save never costs the user the previous file, and a link at the
    // name is replaced rather than written through.
    QString error;
    if (!SafeFile::write(path, text.toUtf8(), &error)) {
        qCWarning(lcSession).noquote() << "save" << path << "failed:" << error;
        if (m_questions) m_questions->saveFailed(QFileInfo(path).fileName());
        return Outcome::refused(Outcome::Reason::SaveFailed);
    }
    // A save of this file that was killed before its rename left its
    // temporary file behind; this one went through, so those can go.
    SaveLeftovers::remove(path);
    return Outcome::done();
}

QList<PageId> HandsetSession::unreadPages() const
{
    QList<PageId> pages;
    for (PageId page : allPages) {
        if (!hasPage(page)) continue;
        const bool framesMissing =
            page == PageId::Accessory && !AccessoryCodec::framesFetched(m_working);
        if (!isPageKnown(page) || framesMissing) pages << page;
    }
    return pages;
}

int HandsetSession::readFrames(const QList<PageId> &pages) const
{
    int frames = 0;
    for (PageId page : pages)
        frames += int(Sequences::readGroup(pageNumber(page)).size());
    return frames;
}

Outcome HandsetSession::readPages(const QList<PageId> &pages, const WriteAllWatch &watch)
{
    if (m_closing) return Outcome::refused(Outcome::Reason::Closing);
    if (m_reading) return Outcome::refused(Outcome::Reason::Busy);
    if (!isConnected()) return Outcome::refused(Outcome::Reason::NotConnected);
    if (watch.started) watch.started(readFrames(pages));
    QPointer<HandsetSession> self(this);
    m_reading = true;
    Outcome all = Outcome::done();
    for (PageId page : pages) {
        Sequence steps = Sequences::readGroup(pageNumber(page));
        if (watch.pageStarted) watch.pageStarted(page, int(steps.size()));
        Outcome o = run(steps, {}, watch.frames);
        if (!self) return o;
        // The frames follow once the handset said how many it has.
        if (o.isDone() && page == PageId::Accessory) {
            const Outcome frames = run(Sequences::flushFrames(m_working.CANFrameCnt), {}, watch.frames);
            if (!self) return frames;
            o.sent += frames.sent;
            o.total += frames.total;
            o.kind = frames.kind;
            o.reason = frames.reason;
        }
        all.sent += o.sent;
        all.total += o.total;
        all.pages.append({page, o.sent, o.total});
        if (!o.isDone()) {
            all.kind = o.kind;
            all.reason = o.reason;
            break;
        }
    }
    m_reading = false;
    // The last replies come within the last wait's time.
    if (all.isDone()) waitWithEvents(Sequences::Wait);
    return all;
}

// --- Unwritten edits, closing ------------------------------------------------------------

bool HandsetSession::mayLoseEdits(const QList<PageId> &pages)
{
    if (!m_pages || m_closing) return true;
    QList<PageId> asking;
    for (PageId page : pages)
        if (m_pages->needsAsking(page)) asking << page;
    if (asking.isEmpty()) return true;
    const SessionQuestions::EditsChoice choice =
        m_questions ? m_questions->unwrittenEdits(asking) : SessionQuestions::EditsChoice::Stay;
    switch (choice) {
    case SessionQuestions::EditsChoice::Write:
        // A write the page refuses keeps the user on the page with the edits.
        for (PageId page : asking)
            if (!writePage(page, false).isDone() || m_closing) return false;
        return true;
    case SessionQuestions::EditsChoice::Discard:
        // The pages show what the handset holds again, so that nothing of
        // the edits goes out with a later write.
        for (PageId page : asking)
            m_pages->revert(page, m_known);
        return true;
    case SessionQuestions::EditsChoice::Stay:
        break;
    }
    return false;
}

void HandsetSession::close()
{
    if (m_closing) return;
    // Whatever sequence is waiting stops after these two frames.
    m_closing = true;
    m_link->stopSequences();
    m_link->send(MessageTable::Code::StopChannelData);
    waitWithEvents(Sequences::Wait);
    m_link->send(MessageTable::Code::BatteryReports, QByteArray(1, '\0'));
    waitWithEvents(Sequences::Wait);
    if (QSerialPort *port = m_link->serialPort(); port && port->isOpen()) port->flush();
}
