// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pages/loadcomparison.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

/// The question after a parameter file was chosen: the file's name, how many
/// values it would change on each page, and on request the list of them
/// (page, field, the page's value, the file's value). Answers as the
/// confirmation dialog does: signal_dialog(true) for yes, and nothing when
/// closed by the frame or Escape.
class LoadConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LoadConfirmDialog(QWidget *parent = nullptr);

    void setQuestion(const QString &text);
    void setFileName(const QString &name);
    /// Lines under the file's name: what the comparison could not cover.
    void setNotes(const QStringList &notes);
    QString notes() const;
    /// The differences; pageName gives the caption of a page index.
    void setDifferences(const QVector<LoadDifference> &differences,
                        const std::function<QString(int)> &pageName);
    /// Whether the left values are what the handset holds (true) or what the
    /// pages show (false, the default); the column header says which.
    void setComparedWithHandset(bool handset);

    QString summary() const;
    QTreeWidget *detailList() const { return m_list; }
    QPushButton *detailButton() const { return m_details; }
    /// "Read back and compare after writing".
    QCheckBox *readBackBox() const { return m_readBack; }

signals:
    void signal_dialog(bool state);

private:
    void toggleDetails();

    QLabel *m_question = nullptr;
    QLabel *m_file = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_notes = nullptr;
    QPushButton *m_details = nullptr;
    QTreeWidget *m_list = nullptr;
    QCheckBox *m_readBack = nullptr;
};
