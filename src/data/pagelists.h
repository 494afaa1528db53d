// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"
#include "data/parameterset.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// What each page sends and saves, from a parameter set alone.
namespace PageLists {
/// The page's full write list (write-all): the SBUS pages give both outputs.
QList<QByteArray> fullWriteList(PageId page, const ParameterSet &set);
/// The page's write list: an SBUS page gives its own output's half.
QList<QByteArray> pageWriteList(PageId page, const ParameterSet &set);
/// The page's lines of a parameter file (both SBUS pages share one section).
QString fileSection(PageId page, const ParameterSet &set);
/// Copies the fields the page edits from one set to another: each SBUS page
/// its own output, the accessory page its frames too.
void copyFields(PageId page, const ParameterSet &from, ParameterSet &to);
} // namespace PageLists
