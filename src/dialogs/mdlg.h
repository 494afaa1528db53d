// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace Ui {
class MDlg;
}
class QCheckBox;

/// The yes/no question of the whole tool; without buttons a short progress note.
/// The answer travels by signal_dialog only; closing by frame or Escape emits nothing.
class MDlg : public QDialog
{
    Q_OBJECT
public:
    explicit MDlg(bool withButtons, QWidget *parent = nullptr);
    ~MDlg() override;

    void setText(const QString &text);
    QString text() const;
    /// A check box under the text, with its own object name (one per dialog).
    QCheckBox *addCheckBox(const QString &objectName, const QString &text);
    /// The check box added, or null.
    QCheckBox *checkBox() const { return m_checkBox; }
    /// Which answer Return and Space give when the dialog opens: yes (as built)
    /// or no, for a question whose yes cannot be undone.
    void setDefaultAnswer(bool yes);

signals:
    void signal_dialog(bool state);

private slots:
    void on_pushButton_yes_clicked();
    void on_pushButton_no_clicked();

private:
    Ui::MDlg *ui;
    QCheckBox *m_checkBox = nullptr;
};
