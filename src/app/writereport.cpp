// SPDX-License-Identifier: GPL-3.0-or-later
#include "writereport.h"

#include <QStringList>

// Sorts the pages of a stopped write by how many of their frames went out and joins the groups
// into plain text. lost() and cancelled() put their own sentence above that same list. The overall
// counts in that sentence come from the caller and are not added up from the pages.
QString WriteReport::pages(const QVector<PageWrite> &parts)
{
    // One page a line below its heading, so that a long list stays readable.
    QStringList full, partly, none;
    for (const PageWrite &p : parts) {
        const QString item =
            QStringLiteral("    ") + tr("%1 (%2/%3 帧)").arg(p.page).arg(p.sent).arg(p.total);
        // Tested first, so a page with 0 of 0 frames counts as not written; 3 of 5 is partial, 5
        // of 5 full.
        if (p.sent <= 0)
            none << item;
        else if (p.sent < p.total)
            partly << item;
        else
            full << item;
    }
    QStringList lines;
    auto group = [&lines](const QString &heading, const QStringList &items) {
        if (items.isEmpty()) return;
        lines << heading;
        lines += items;
    };
    group(tr("已全部写入:"), full);
    group(tr("只写入了一部分 (遥控器上这些页新旧设置混在一起):"), partly);
    group(tr("未写入:"), none);
    return lines.join(QLatin1Char('\n'));
}

QString WriteReport::lost(int sent, int total, const QVector<PageWrite> &parts)
{
    return tr("遥控器已断开, 写入中止。已发出 %1 / %2 帧。").arg(sent).arg(total) +
           QStringLiteral("\n\n") + pages(parts);
}

QString WriteReport::cancelledTitle()
{
    return tr("已取消写入配置文件");
}

QString WriteReport::cancelled(int sent, int total, const QVector<PageWrite> &parts)
{
    return tr("写入配置文件已取消。已发出 %1 / %2 帧。").arg(sent).arg(total) +
           QStringLiteral("\n\n") + pages(parts);
}
