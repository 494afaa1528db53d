// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

/// Every modal box and file dialog of the tool goes through here, so tests can
/// answer them instead of a person.
namespace Prompts {

/// Runs a dialog modally and returns its result code.
int exec(QDialog *dialog);
/// A warning box with one OK button; the box gets the main window's style sheet.
void warning(QWidget *parent, const QString &title, const QString &text);
/// An information box with one OK button.
void information(QWidget *parent, const QString &title, const QString &text);
/// A critical box with one OK button.
void critical(QWidget *parent, const QString &title, const QString &text);
/// File dialogs; an empty string when cancelled.
QString saveFileName(QWidget *parent, const QString &title, const QString &dir,
                     const QString &filter);
QString openFileName(QWidget *parent, const QString &title, const QString &dir,
                     const QString &filter);

/// Tests: called with each modal dialog once it is running; it should close it
/// (click a button, accept or reject). Pass nullptr to restore real dialogs.
void setModalHook(std::function<void(QDialog *)> hook);
/// Tests: answers file dialogs (save is true for the save dialog).
void setFileHook(std::function<QString(bool save, const QString &title, const QString &dir,
                                       const QString &filter)>
                     hook);

} // namespace Prompts
