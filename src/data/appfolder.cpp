// SPDX-License-Identifier: GPL-3.0-or-later
#include "appfolder.h"

#include <QCoreApplication>

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}
} // namespace

QString AppFolder::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath();
}

QString AppFolder::file(const QString &relative)
{
    return path() + relative;
}

void AppFolder::setPath(const QString &folder)
{
    QString p = folder;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    overridePath() = p;
}
