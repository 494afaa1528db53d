// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"

#include <QString>

/// The factory settings the emulated handset starts with and returns to on a
/// factory reset: built-in values, overlaid with the model's shipped default
/// file when one is found.
namespace HandsetDefaults {
/// Plausible settings for any model: full travel, failsafe off, identity
/// channel map, no hold switches, both SBUS outputs on, radio module on.
ParameterSet builtIn(int modelIndex);
/// The default file name of a model, for example "AlderConfig.xml".
QString fileName(int modelIndex);
/// Overlays the values of a model default file; false when it cannot be read.
/// Only the elements present are taken.
bool overlayFile(const QString &path, ParameterSet &p);
/// builtIn() overlaid with configDir/fileName() when it exists.
ParameterSet forModel(int modelIndex, const QString &configDir);
/// Number of channel slots of the accessory serial stream: the model's
/// channelMap entries in configDir/TernModule.xml, 16 without the file.
int accessorySlots(int modelIndex, const QString &configDir);
} // namespace HandsetDefaults
