// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"
#include "data/parameterset.h"
#include "link/codeid.h"
#include "link/handsetlink.h"
#include "link/sequences.h"
#include "session/outcome.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class SessionPages;
class SessionQuestions;

/// The handset as the program works with it: the link, which handset answered
/// and its set-up, what the handset is known to hold and what the user works
/// on, and every operation with its frames and waits. Uses Qt Core only: a
/// window shows it, a command line drives it.
///
/// Two parameter sets: known() is what the handset is known to hold (every
/// accepted reply, every frame of a write that went out); working() is what
/// the pages show and the user edits. Known survives a replug of the same
/// model and module and is cleared when another handset answers.
///
/// Every operation returns one Outcome: done only when every frame of its
/// sequence went out. An operation that cannot send its first frame sends
/// nothing and is refused as NotConnected.
class HandsetSession : public QObject
{
    Q_OBJECT
public:
    /// The small commands that are one frame each.
    enum class Command
    {
        StartCalibration,
        FinishCalibration,
        GroundModuleReset,
        AirModuleReset,
        DeviceInfo,
    };

    explicit HandsetSession(QObject *parent = nullptr);
    ~HandsetSession() override;

    /// Who answers the questions (never owned; may be null: every question is
    /// then answered no and every warning dropped).
    void setQuestions(SessionQuestions *questions) { m_questions = questions; }
    /// Who shows the pages (never owned; null: the working set is the pages).
    void setPages(SessionPages *pages) { m_pages = pages; }

    HandsetLink *link() const { return m_link; }
    /// True when a handset answered on an open port and frames can go out.
    bool isConnected() const;

    // --- Which handset ---------------------------------------------------------
    /// The identifier the handset answered last ("ALDER" …), empty before.
    QString modelId() const { return m_modelId; }
    /// Its model index, -1 before a known model answered.
    int modelIndex() const;
    ModuleVariant module() const;
    /// True once a known model answered and was set up (default file loaded).
    bool isSetUp() const { return m_setUp; }
    /// The module the set-up was made for.
    ModuleVariant setUpModule() const { return m_setUpModule; }
    /// True when the handset has this page.
    bool hasPage(PageId page) const;

    // --- Values ----------------------------------------------------------------
    const ParameterSet &known() const { return m_known; }
    const ParameterSet &working() const { return m_working; }
    /// The working set, to be changed by whoever shows it.
    ParameterSet &working() { return m_working; }
    /// True when a reply of this code was accepted since this handset answered.
    bool isReplyKnown(CodeID code) const { return m_knownReplies.contains(code); }
    /// True when every reply of the page's read group was accepted.
    bool isPageKnown(PageId page) const;
    /// True when the page holds edits the handset does not have: as the pages
    /// tell it, or without pages when its write list from the working set
    /// differs from the one from the known set.
    bool isEdited(PageId page) const;
    /// The replies a page's read group brings.
    static QList<CodeID> pageReplies(PageId page);
    /// The page whose read group brings the reply; none for the others.
    static std::optional<PageId> pageOfReply(CodeID code);

    // --- Operations ------------------------------------------------------------
    /// Opens a port and runs the handshake after the settle.
    Outcome connectTo(const QString &portName);
    /// The module variant and model identifier queries.
    Outcome identify();
    /// The hub is shown: its opening sequence.
    Outcome openHub();
    /// Back to the model view: the stream again.
    Outcome returnToModelView();
    /// The page was shown: its opening, with its read requests or, with
    /// withReads false, only the frames that make its live parts move.
    Outcome openPage(PageId page, bool withReads = true);
    /// Reads the page again (a read asked for while one runs follows it).
    Outcome readPage(PageId page);
    /// True while a read runs.
    bool isReading() const { return m_reading; }
    /// True while a write is read back: its replies go into the known set
    /// only, the pages keep what was written.
    bool isReadingBack() const { return m_readingBack; }
    /// Reads pages back after they were written and compares what the
    /// handset holds with the working set. watch follows the frames,
    /// pageStarted each page as its reads begin.
    Outcome readBack(const QVector<PageId> &pages, const HandsetLink::Watch &watch = {},
                     const std::function<void(PageId, int)> &pageStarted = {});
    /// The frames a read back of these pages sends.
    Sequence readBackSequence(const QVector<PageId> &pages) const;
    /// Fetches every CAN frame of the accessory module again.
    Outcome refreshCanFrames();
    /// Writes what the page shows, after the confirmation when ask is true.
    Outcome writePage(PageId page, bool ask = true);
    /// A page's full write list for write-all; none where the handset has no
    /// such page.
    using FullLists = std::function<std::optional<QList<QByteArray>>(PageId)>;
    /// Who follows a write-all: each page as it begins, each frame as it goes
    /// out; the frame watch may cancel.
    struct WriteAllWatch
    {
        std::function<void(PageId page, int frames)> pageStarted;
        HandsetLink::Watch frames;
        /// Told once every list was checked, with the frames that will go out.
        std::function<void(int total)> started;
    };
    /// Writes every page's full list (by default from the working set): every
    /// list is checked before anything goes out.
    Outcome writeAll(const WriteAllWatch &watch = {}, const FullLists &lists = {});
    /// Resets the handset to its factory settings after the question, then
    /// reads page again.
    Outcome factoryReset(PageId page);
    /// One of the small commands.
    Outcome send(Command command);
    /// Reads a parameter file into the working set after the confirmation and
    /// writes it to the handset. Declined: nothing of the file is kept.
    Outcome load(const QString &path, const WriteAllWatch &watch = {});
    /// Saves a parameter file: for a page the handset reported and the user
    /// did not edit what the handset reported, for the others what they show.
    /// The file names the handset, its firmware, the time and the pages not
    /// read from it.
    Outcome save(const QString &path);
    /// The pages of this handset never read from it (the accessory page also
    /// while its CAN frames are not all fetched): their values are the set's.
    QList<PageId> unreadPages() const;
    /// Reads these pages, the accessory page with its CAN frames; the watch
    /// follows each page and frame and may cancel.
    Outcome readPages(const QList<PageId> &pages, const WriteAllWatch &watch = {});
    /// The frames reading these pages sends (for progress).
    int readFrames(const QList<PageId> &pages) const;
    /// The handset's own device information ("boot / application"), empty
    /// before it answered.
    QString firmware() const { return m_firmware; }
    /// Asks about unwritten edits of these pages before they would be lost;
    /// true when the caller may go on.
    bool mayLoseEdits(const QList<PageId> &pages);
    /// The closing frames; every running sequence stops after its wait.
    void close();
    bool isClosing() const { return m_closing; }

    /// The pages of write-all in the order they go out (the SBUS page once,
    /// for both outputs; the module page of this handset last).
    QList<PageId> writeAllPages() const;

    /// The sequence a page write sends (for progress and reports).
    Sequence writeSequence(PageId page) const;

signals:
    /// A known model answered for the first time, or another handset answered
    /// on the port: it is set up (working set from its default file).
    void handsetSetUp(const QString &modelId, ModuleVariant module);
    /// The handset that was set up answered again after a replug.
    void handsetBack();
    /// A handset answered the model identifier query (known: a model this
    /// program knows); before it is set up or picked up again.
    void modelAnswered(const QString &modelId, bool known);
    /// A page write ended (also one the question about unwritten edits began).
    void pageWritten(PageId page, const Outcome &outcome);
    /// A reply was taken into the known set.
    void replyAccepted(CodeID code);
    /// The known set or which pages are known changed.
    void knownChanged();
    /// The model default file could not be read (path and how).
    void defaultsUnreadable(const QString &fileName, bool missing);

private:
    Outcome run(const Sequence &steps, const QList<QByteArray> &items = {},
                const HandsetLink::Watch &watch = {});
    void onModuleVariant(int variant);
    void onModelId(const QString &modelId);
    void onLinkState(HandsetLink::State state);
    void onReply(CodeID code, const QByteArray &payload);
    void setUp();
    void forgetHandset();
    void noteWritten(PageId page);
    QList<QByteArray> shownList(PageId page);

    HandsetLink *m_link = nullptr;
    SessionQuestions *m_questions = nullptr;
    SessionPages *m_pages = nullptr;
    QString m_modelId;
    int m_module = 0;
    bool m_setUp = false;
    ModuleVariant m_setUpModule = ModuleVariant::None;
    bool m_resumePending = false;
    ParameterSet m_known;
    ParameterSet m_working;
    QSet<CodeID> m_knownReplies;
    bool m_sbusKnown[2][2] = {}; // [output][tuning, none values]
    bool m_closing = false;
    bool m_reading = false;
    bool m_readAgain = false;
    PageId m_readAgainPage = PageId::Sbus1;
    bool m_writing = false;
    bool m_readingBack = false;
    QString m_firmware;
};
