// SPDX-License-Identifier: GPL-3.0-or-later
#include "modelidentity.h"

// Reads the module variant and model name out of reply payloads and maps a name to its position in
// a fixed list, so the order of that list is the model numbering.
const QStringList &ModelIdentity::modelIds()
{
    static const QStringList ids{QStringLiteral("ALDER"), QStringLiteral("BIRCH"),
                                 QStringLiteral("CEDAR"), QStringLiteral("MAPLE"),
                                 QStringLiteral("HAZEL"), QStringLiteral("ROWAN"),
                                 QStringLiteral("LARCH")};
    return ids;
}

std::optional<int> ModelIdentity::moduleVariant(const QByteArray &payload)
{
    if (payload.isEmpty()) return std::nullopt;
    // Without the cast a byte of 0xFF could become -1 and pass the test below.
    const int v = quint8(payload.at(0));
    if (v > 2) return std::nullopt;
    return v;
}

QString ModelIdentity::modelId(const QByteArray &payload)
{
    return QString::fromLatin1(payload.left(5));
}

int ModelIdentity::modelIndex(const QString &id)
{
    return modelIds().indexOf(id);
}
