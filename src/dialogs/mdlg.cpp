// SPDX-License-Identifier: GPL-3.0-or-later
#include "mdlg.h"

#include "ui_mdlg.h"

#include <QCheckBox>

MDlg::MDlg(bool withButtons, QWidget *parent) : QDialog(parent), ui(new Ui::MDlg)
{
    ui->setupUi(this);
    if (!withButtons) {
        ui->pushButton_yes->hide();
        ui->pushButton_no->hide();
    }
}

MDlg::~MDlg()
{
    delete ui;
}

void MDlg::setText(const QString &text)
{
    ui->label->setText(text);
}

QString MDlg::text() const
{
    return ui->label->text();
}

QCheckBox *MDlg::addCheckBox(const QString &objectName, const QString &text)
{
    // A second call renames and relabels the existing box, keeping its tick, instead of adding
    // another.
    if (!m_checkBox) {
        m_checkBox = new QCheckBox(this);
        ui->verticalLayout->insertWidget(1, m_checkBox, 0, Qt::AlignCenter);
    }
    m_checkBox->setObjectName(objectName);
    m_checkBox->setText(text);
    return m_checkBox;
}

void MDlg::setDefaultAnswer(bool yes)
{
    // The focused button answers Return and Space; the default one Return
    // when focus is elsewhere.
    QPushButton *button = yes ? ui->pushButton_yes : ui->pushButton_no;
    button->setDefault(true);
    button->setFocus(Qt::OtherFocusReason);
}

// setupUi() connects this slot by its name, so renaming it would silently cut the button off.
void MDlg::on_pushButton_yes_clicked()
{
    // Emitted before accept(), so directly connected receivers run before the dialog closes.
    emit signal_dialog(true);
    accept();
}

void MDlg::on_pushButton_no_clicked()
{
    emit signal_dialog(false);
    // No also accepts: exec() returns Accepted for both answers, and only the signal's bool tells
    // them apart.
    accept();
}
