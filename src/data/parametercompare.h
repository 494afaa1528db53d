// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct ParameterSet;

/// What a comparison covers: the fields a handset of this model with this
/// module has on the wire. Names for the values come from the sets' own lists.
struct CompareScope
{
    int modelIndex = 0;
    ModuleVariant module = ModuleVariant::None;
    /// The serial stream slots the accessory module file names; only these
    /// slots go on the wire, so only these count.
    QStringList slotNames;

    /// The scope of a set's own model, module and slot names.
    static CompareScope of(const ParameterSet &data);
};

/// One field that means something else in the two sets.
struct ParameterDifference
{
    PageId page = PageId::Sbus1;
    /// Stable, language-free name of the field ("sbus1.ch03.fineTuning").
    QString field;
    /// The field as its page labels it, in the current language.
    QString label;
    QString left;
    QString right;
};

/// The one comparison of two parameter sets, field by field, as the handset
/// would hold them: each field is taken through its write payload and
/// compared by what the handset reads from those bytes. So values that mean
/// the same compare equal:
/// - flags and bit fields mean "non-zero" (hold masks, super combination key
///   signs, external input, the radio module's ROM flag, SBUS control nibbles);
/// - a sign-magnitude 0x80 is 0; a throttle value is negative only when its
///   sign byte is 1; speeds compare as the speed codes that go out;
/// - a failsafe "off" channel (255) has no sign; channel map 254 is "none";
/// - the SBUS output code stands for its two flags; of the protocol byte only
///   the high nibble counts, of the accessory outputs only bits 0 and 4;
/// - CAN identifier and message types count as the page writes them (0 or 4,
///   0 or 2); only frames below the frame count and only the stream slots
///   the module file names count;
/// - key properties count as many as the model sends (12, or 24 on the Maple).
/// Only the module page of scope.module is compared.
namespace ParameterCompare {

/// Every field whose meaning differs, in page order and within a page in
/// the page's order.
QVector<ParameterDifference> compare(const ParameterSet &left, const ParameterSet &right,
                                     const CompareScope &scope);

/// Only the differences on one page.
QVector<ParameterDifference> comparePage(const ParameterSet &left, const ParameterSet &right,
                                         const CompareScope &scope, PageId page);

/// The page's title as its hub button shows it, in the current language.
QString pageTitle(PageId page);

} // namespace ParameterCompare
