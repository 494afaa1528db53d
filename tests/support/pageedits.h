// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ParameterPage;
class QWidget;

/// Edits of page widgets as a user could make them, for the tests of what
/// the pages make of edits.
namespace PageEdits {
/// Changes one input widget; false when it offers no change.
bool edit(QWidget *w);
/// Boxes that choose which switch position's values the page shows: they
/// change the view, not a value.
bool choosesView(QWidget *w);
/// Opens every section of a long page and lays it out, as a user scrolling
/// through it would see it.
void layOut(ParameterPage *p);
/// "Class 'objectName'" for failure messages.
QString describe(QWidget *w);
/// Makes dir the program's folder with the files the pages read (the ALDER's
/// defaults, the accessory module file); every dialog is rejected. False when
/// the files could not be put there.
bool useFolder(const QString &dir);
/// The program's own folder and dialogs again.
void leaveFolder();
/// The rows "page 0" … "page 6" of a table: the module the page needs and the
/// page's index.
void addPageRows();
} // namespace PageEdits
