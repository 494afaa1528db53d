// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/parameterset.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

/// Reader of the accessory module file (config/TernModule.xml): one element
/// per model, named by the model's short name, holding the texts `linear`,
/// `nonlinear` and `channelMap`, each a run of "code,name;" items.
namespace ModuleFile {

struct Names
{
    QStringList linear;    ///< sources of a whole data byte, the last one "NONE"
    QStringList nonlinear; ///< sources of a single data bit
    QStringList channels;  ///< serial stream slots, at most 40
};

enum class Status
{
    Loaded,
    OpenFailed, ///< no file: the caller warns the user
    Rejected,   ///< not well-formed, no element for the model, or not the three texts
};

/// "TernModule.xml".
QString fileName();
/// The file in the application folder.
QString path();
/// "Alder" … "Rowan", "LARCH" for model index 0 … 6; empty otherwise.
QString shortName(int modelIndex);

/// The names of one "code,name;" text, in order.
QStringList splitNames(const QString &text);

/// Reads the model's three lists from the file's text. Only a well-formed
/// document whose model element holds exactly one of each text counts;
/// otherwise names is left alone and Rejected returned.
Status parse(const QByteArray &xml, const QString &model, Names &names);

/// Reads the file into the set's three name lists (replacing them); on any
/// failure the lists stay as they were.
Status load(ParameterSet &data, int modelIndex);

} // namespace ModuleFile
