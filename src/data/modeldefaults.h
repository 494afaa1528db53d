// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QIODevice;
struct ParameterSet;

/// Reader of the per-model default files (config/AlderConfig.xml …): the name
/// lists of the pages' selection boxes, the battery range, the baud rate and
/// the default values of the SBUS, hold, key and HID settings.
namespace ModelDefaults {

/// Outcome of one read.
struct Result
{
    enum Status
    {
        Loaded,     ///< the file was opened and read (see warnings for what was skipped)
        OpenFailed, ///< the file could not be opened; the parameter set is untouched
    };
    Status status = Loaded;
    /// Things in the file that were ignored or read as 0 (malformed XML, an
    /// annotation without exactly five name lists, a value that is not a
    /// number, …). Each one is also written to the debug log.
    QStringList warnings;
};

/// "AlderConfig.xml" … "LarchConfig.xml" for model index 0 … 6; empty otherwise.
QString fileName(int modelIndex);
/// The file of a model in the application folder's config/ folder.
QString filePath(int modelIndex);

/// Reads the file of modelIndex into data. On OpenFailed the caller tells the
/// user (title fileName(modelIndex), text "open file failed!").
Result load(ParameterSet &data, int modelIndex);
/// Reads the file at path into data.
Result loadFile(ParameterSet &data, const QString &path);
/// Reads an already opened device into data (the name lists are cleared first).
Result read(ParameterSet &data, QIODevice *device);

/// Names kept of one list: a selection index travels as one byte, so no
/// page can use more.
constexpr int MaxNames = 256;

/// The names of a name list text: items "key,name;" in order, only the names
/// kept, at most MaxNames of them (the rest is counted in the warning). A file
/// with several annotation sections fills each list up to MaxNames in all.
QStringList parseNames(const QString &text, QStringList *warnings = nullptr);

} // namespace ModelDefaults
