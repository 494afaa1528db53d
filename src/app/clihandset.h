// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"
#include "data/parameterset.h"
#include "session/handsetsession.h"
#include "session/replytracker.h"

#include <QList>
#include <QString>

class CliReport;

/// The handset as a command sees it: opened and identified, every page read
/// with each reply tracked, a file's values written with write-all, closed.
/// Each step returns 0 or the command's exit code, having told the report why.
class CliHandset
{
public:
    explicit CliHandset(CliReport &report);
    ~CliHandset();

    /// Opens the port (or the port file's), waits its settle and identifies
    /// the handset: the model and module are known after it.
    int open(const QString &port);
    /// The frames that stop the stream and the battery reports.
    int quiet();
    /// Reads every page the handset has (and every CAN frame) into read,
    /// which starts from the model's defaults and names.
    int readAll(ParameterSet &read, const QString &verb = QStringLiteral("reading"));
    /// The replies the last readAll() accepted, as they came.
    const QVector<ReplyTracker::Reply> &replies() const { return m_replies; }
    /// Asks for the device information alone.
    int readDeviceInfo();
    /// Writes every page of set with write-all.
    int writeAll(const ParameterSet &set);
    /// The closing frames.
    void close();

    QString modelId() const { return m_session.modelId(); }
    int modelIndex() const { return m_session.modelIndex(); }
    ModuleVariant module() const { return m_session.module(); }
    /// The handset's device information, once read.
    QString firmware() const { return m_firmware; }
    /// The pages this handset has, in the order they are read.
    QList<PageId> pages() const;
    /// The model's defaults and names, as the set-up left them.
    const ParameterSet &base() const { return m_base; }

private:
    int lost(const QString &what);

    CliReport &m_report;
    HandsetSession m_session;
    ParameterSet m_base;
    QString m_port;
    QString m_firmware;
    QVector<ReplyTracker::Reply> m_replies;
    bool m_open = false;
};
