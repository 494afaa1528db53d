// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVector>

/// How far a write got on one page: frames sent of the page's total.
struct PageWrite
{
    QString page;
    int sent = 0;
    int total = 0;
};

/// What the user reads when a write stops before its end: how many frames went
/// out, and which pages the handset now holds fully, partly and not at all.
class WriteReport
{
    Q_DECLARE_TR_FUNCTIONS(WriteReport)
public:
    /// The pages written fully, those written partly (the handset holds a mix
    /// of old and new settings there) and those not written at all, in this
    /// order, each group under its heading, one page a line; a group without
    /// pages is left out.
    static QString pages(const QVector<PageWrite> &parts);
    /// The box after the handset was lost on the way.
    static QString lost(int sent, int total, const QVector<PageWrite> &parts);
    /// The box after the user cancelled a write-all.
    static QString cancelledTitle();
    static QString cancelled(int sent, int total, const QVector<PageWrite> &parts);
};
