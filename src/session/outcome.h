// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"
#include "data/parametercompare.h"

#include <QString>
#include <QVector>

/// What became of one operation of the handset session. Done only when every
/// frame of the operation went out; everything else says why not, with the
/// frames that did go out per page and in all.
struct Outcome
{
    enum class Kind
    {
        Done,      ///< every frame went out
        Lost,      ///< the handset went away on the way
        Cancelled, ///< the user stopped it
        Refused,   ///< nothing was sent: see reason
    };
    enum class Reason
    {
        None,
        NotConnected,        ///< no handset answers: nothing could go out
        NoSuchPage,          ///< this handset has no such page
        WrongListLength,     ///< a page's write list has not its expected length
        CanFramesNotFetched, ///< the handset reports CAN frames not fetched yet
        Declined,            ///< the user said no to the question
        Busy,                ///< the same operation is running already
        Closing,             ///< the session is closing
        FileUnreadable,      ///< a parameter file that cannot be opened
        FileFormat,          ///< a parameter file that is not one
        SaveFailed,          ///< a parameter file that could not be written
    };
    /// How far one page got.
    struct PageCount
    {
        PageId page = PageId::Sbus1;
        int sent = 0;
        int total = 0;
    };

    /// What a read after a write found (when the user asked for one).
    struct ReadBack
    {
        bool ran = false;
        /// The pages read back, in the order they went out.
        QVector<PageId> pages;
        /// The requests the handset gave no reply to within a second; the
        /// differences are then not known.
        QVector<quint8> silent;
        /// The fields that did not take: left what was written, right what
        /// the handset holds.
        QVector<ParameterDifference> differences;
        bool answered() const { return silent.isEmpty(); }
        bool took() const { return ran && silent.isEmpty() && differences.isEmpty(); }
    };

    Kind kind = Kind::Done;
    Reason reason = Reason::None;
    /// The page a refusal is about (a write list of the wrong length, frames
    /// not fetched); every page the operation touched for the others.
    QVector<PageCount> pages;
    int sent = 0;
    int total = 0;
    /// For WrongListLength: the items the list had and the items expected.
    int listLength = -1;
    int expectedLength = -1;
    ReadBack readBack;

    bool isDone() const { return kind == Kind::Done; }
    bool isLost() const { return kind == Kind::Lost; }
    bool isCancelled() const { return kind == Kind::Cancelled; }
    bool isRefused() const { return kind == Kind::Refused; }
    /// True when not one frame went out.
    bool nothingSent() const { return sent == 0; }
    /// The count of one page; a zero count when the operation did not reach it.
    PageCount countOf(PageId page) const;

    static Outcome done(int sent = 0, int total = 0);
    static Outcome refused(Reason reason, int total = 0);
    static Outcome refused(Reason reason, PageId page, int total = 0);
};
