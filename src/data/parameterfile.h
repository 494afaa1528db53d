// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"
#include "data/parameterset.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The parameter file (*.cfg): XML text, CR LF line ends, no indentation.
/// Sections are written in the order header, SBUS, channel hold, buttons,
/// comprehensive settings, one module section, footer. Each page contributes
/// its own section; the section writers here build the same text from the
/// parameter set alone, for pages that do not exist and for the pages' own use.
namespace ParameterFile {

/// "<?xml …?>" and the opening `body` element.
QString header();
/// The closing `body` element.
QString footer();

/// `sbus1Default` and `sbus2Default`.
QString sbusSection(const ParameterSet &data);
/// `sbusHoldSwitch` and `sbus1-0` … `sbus2-2`.
QString holdSection(const ParameterSet &data);
/// `ckeyMap`, `sckeyMap`, `keyGear`.
QString buttonSection(const ParameterSet &data);
/// `hidMap` … `sbusControl-2`.
QString comprehensiveSection(const ParameterSet &data);
/// `modulePowerState`, `modulePhysicalCtl`.
QString radioModuleSection(const ParameterSet &data);
/// `TernGOutputMode` … `TTLStream` (the last element has no line end).
QString accessorySection(const ParameterSet &data);
/// The accessory section when m_module is 2, otherwise the radio module
/// section (also without any module, so that every file is complete).
QString moduleSection(const ParameterSet &data);

/// Where a file's values came from: the handset that was read, its
/// firmware, when, and which pages were not read from it (their values are
/// what the set held). Written as one `backup` element right after the
/// opening `body` element; readers that do not know it skip it.
struct BackupInfo
{
    QString model; ///< the model identifier, "ALDER" … "LARCH"
    ModuleVariant module = ModuleVariant::None;
    QString firmware; ///< the handset's own device information text
    QDateTime time;   ///< written in UTC, to the second
    QList<PageId> notRead;

    bool operator==(const BackupInfo &o) const;
};

/// The `backup` element with its line end.
QString backupElement(const BackupInfo &info);
/// "sbus1", "sbus2", "hold", "buttons", "comprehensive", "radio", "accessory".
QString pageKey(PageId page);

/// A whole file built from the parameter set alone.
QString document(const ParameterSet &data);
/// The same with the backup element after the opening `body` element.
QString document(const ParameterSet &data, const BackupInfo &info);
/// The same with any text after the opening `body` element.
QString document(const ParameterSet &data, const QString &afterHeader);

enum class BackupStatus
{
    Found,
    Missing,     ///< a well-formed file without the element
    Malformed,   ///< the element is there but does not name a model and module
    FormatError, ///< not well-formed XML
};
/// Reads the backup element of a file's text into info.
BackupStatus readBackup(const QByteArray &text, BackupInfo &info);

enum class ReadStatus
{
    Ok,
    OpenFailed,  ///< the file could not be opened
    FormatError, ///< not well-formed XML
};

/// Reads a parameter file's text into data. Elements are found by name at any
/// depth; fields without an element keep their values. Unless the result is
/// Ok, data is left exactly as it was: a half-read file never reaches the set.
///
/// Every value must be one its page can show: a number outside its field's
/// range is clamped to it; a selection its list does not offer (switches,
/// sources, gears, baud rates, modes) becomes the list's NONE entry where the
/// list has one and otherwise leaves the field as data held it. Check boxes
/// take any value (not 0 is ticked). Lists of names that data does not hold
/// yet take any byte. fitted, when given, gets how many values were changed so.
ReadStatus read(const QByteArray &text, ParameterSet &data, int *fitted = nullptr);
/// The same for a file on disk.
ReadStatus readFile(const QString &path, ParameterSet &data, int *fitted = nullptr);

/// The name a parameter file is saved under: as typed when it has a suffix,
/// else with ".cfg" added ("set" and "set." become "set.cfg"); a folder's
/// name stays as it is.
QString withSuffix(const QString &typed);

/// The elements a complete file for a handset with this module has (the
/// module section only for a module the handset has) that text lacks, in
/// file order: reading text over a set keeps those fields as they were.
QStringList missingElements(const QByteArray &text, ModuleVariant module);

/// Where a file is not well-formed.
struct ReadError
{
    qint64 line = 0;
    QString element; ///< the innermost element open at the error, or empty
    QString message;
};

/// Reads a file's text into data without fitting anything to the pages:
/// every value is stored as the file gives it, only limited to what its
/// field's type holds, so a file written from a handset's replies gives the
/// same bytes back on the wire. All else as read(); error, when given, gets
/// where a malformed text broke.
ReadStatus readExact(const QByteArray &text, ParameterSet &data, ReadError *error = nullptr);

/// Matches text from its start against a scanf-like pattern of "%d", "%lg"
/// and literal characters (a space matches any run of white space) and
/// returns the fields converted before the first mismatch, at most max.
int scanFields(const QString &text, const char *pattern, double *fields, int max);

} // namespace ParameterFile
