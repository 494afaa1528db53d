// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"

#include <QList>
#include <QString>
#include <QtGlobal>

struct ParameterSet;

/// The questions and warnings an operation of the handset session raises.
/// The window answers them with its dialogs, a command line with its options.
class SessionQuestions
{
public:
    virtual ~SessionQuestions() = default;

    /// Before a page write: "确认要写入数据吗!".
    virtual bool confirmWrite(PageId page) = 0;
    /// Before a factory reset: "确认要恢复出厂设置吗！".
    virtual bool confirmFactoryReset() = 0;

    enum class EditsChoice
    {
        Write,   ///< write the pages first, then go on
        Discard, ///< go on without writing them
        Stay,    ///< do not go on
    };
    /// Before edits of these pages would be lost (leaving, reading, closing).
    virtual EditsChoice unwrittenEdits(const QList<PageId> &pages) = 0;

    /// Before a loaded file is written to the handset: shown is what the
    /// pages show now, loaded the same with the file's values; fitted counts
    /// the file's values that were out of range and fitted to the pages.
    virtual bool confirmLoad(const QString &fileName, const ParameterSet &shown,
                             const ParameterSet &loaded, int fitted) = 0;

    /// The accessory page cannot be written before its CAN frames are fetched
    /// (by a page write, or by write-all).
    virtual void refreshCanFramesFirst(bool writeAll) = 0;
    /// A page's write list has not its expected length: nothing was written.
    virtual void incompleteData(PageId page) = 0;
    /// A parameter file could not be read (format false) or is not one (format true).
    virtual void fileUnreadable(const QString &fileName, bool format) = 0;
    /// A parameter file could not be written.
    virtual void saveFailed(const QString &fileName) = 0;
    /// True when a write is to be read back and compared (asked with the
    /// write confirmation and the load confirmation).
    virtual bool readBackAfterWrite() const { return false; }
    /// A page write that takes long began (started) or ended.
    virtual void writing(PageId page, bool started)
    {
        Q_UNUSED(page)
        Q_UNUSED(started)
    }
};
