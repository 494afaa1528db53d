// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

/// The replies that tell which handset is connected: the module variant
/// (0xDF) and the model identifier (0xFF).
namespace ModelIdentity {

/// "ALDER" … "LARCH"; a model's index is its position.
const QStringList &modelIds();
/// The module variant of a 0xDF payload: byte 0 when it is 0, 1 or 2.
std::optional<int> moduleVariant(const QByteArray &payload);
/// The identifier of a 0xFF payload: its first five bytes as text.
QString modelId(const QByteArray &payload);
/// The model index of an identifier; -1 for one that is not a known model.
int modelIndex(const QString &id);

} // namespace ModelIdentity
