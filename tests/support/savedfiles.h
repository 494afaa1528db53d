// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace SavedFiles {
/// A parameter file without the time it was saved at: two saves of the same
/// values differ only there.
inline QByteArray withoutSaveTime(const QByteArray &text)
{
    QString s = QString::fromUtf8(text);
    s.replace(QRegularExpression(QStringLiteral(" time=\"[^\"]*\"")), QStringLiteral(" time=\"\""));
    return s.toUtf8();
}
} // namespace SavedFiles
