// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// The pages paint their labels, so a control does not find its label by itself: the page
// names it from the same texts.
namespace AccessibleName {
// A label's text as part of a name: without its colon and the spaces around.
inline QString fromLabel(QString label)
{
    label = label.simplified();
    while (label.endsWith(QLatin1Char(':')) || label.endsWith(QChar(0xFF1A)))
        label = label.left(label.size() - 1).trimmed();
    return label;
}

// Names w by the parts (labels), joined by spaces.
inline void set(QWidget *w, const QStringList &parts)
{
    QStringList kept;
    for (const QString &p : parts) {
        const QString t = fromLabel(p);
        if (!t.isEmpty()) kept << t;
    }
    w->setAccessibleName(kept.join(QLatin1Char(' ')));
}
} // namespace AccessibleName
