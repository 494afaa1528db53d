// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPair>
#include <QString>
#include <QVector>

struct ParameterSet;

/// One value a parameter file would change: the page (the hub's page index:
/// 0 SBUS1, 1 SBUS2, 2 hold … 6 accessory), the field as the page names it,
/// and the value the page holds beside the file's.
struct LoadDifference
{
    int page = 0;
    QString field;
    QString shown;
    QString file;
};

/// What a load would change, worked out from two parameter sets: the values
/// the pages hold and the values read from the file. Only what a write of the
/// file sends counts (the module section of the fitted module).
namespace LoadComparison {
QVector<LoadDifference> compare(const ParameterSet &shown, const ParameterSet &file);
/// (page, number of differences) for every page with any, in page order.
QVector<QPair<int, int>> countsByPage(const QVector<LoadDifference> &differences);
} // namespace LoadComparison
