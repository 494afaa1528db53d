// SPDX-License-Identifier: GPL-3.0-or-later
#include "unwrittenedits.h"

#include "dialogs/prompts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace UnwrittenEdits {

// Puts a question with three buttons to the user and turns the button clicked into a Choice. The
// box is run through Prompts::exec(), and the answer is read from clickedButton() afterwards, so
// the button pointers must be kept until then. Staying is the result whenever neither of the other
// two buttons was clicked.
Choice ask(QWidget *parent, const QString &styleSheet, const QStringList &pages)
{
    QMessageBox box(parent);
    box.setStyleSheet(styleSheet);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QCoreApplication::translate("UnwrittenEdits", "未写入的修改"));
    // The captions are joined by the translated separator before they replace %1: pages A and B
    // give "A、B".
    box.setText(QCoreApplication::translate("UnwrittenEdits", "%1 有未写入遥控器的修改。")
                    .arg(pages.join(QCoreApplication::translate("UnwrittenEdits", "、"))));
    box.setInformativeText(
        QCoreApplication::translate("UnwrittenEdits", "先写入，放弃这些修改，还是留在此页？"));
    QPushButton *write = box.addButton(QCoreApplication::translate("UnwrittenEdits", "写入"),
                                       QMessageBox::AcceptRole);
    write->setObjectName(QStringLiteral("pushButton_write"));
    QPushButton *discard = box.addButton(QCoreApplication::translate("UnwrittenEdits", "放弃修改"),
                                         QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("pushButton_discard"));
    QPushButton *stay = box.addButton(QCoreApplication::translate("UnwrittenEdits", "留在此页"),
                                      QMessageBox::RejectRole);
    stay->setObjectName(QStringLiteral("pushButton_stay"));
    // Enter and Escape both start out on the choice that loses no edits.
    box.setDefaultButton(stay);
    box.setEscapeButton(stay);
    Prompts::exec(&box);
    // Compared by pointer, because the captions change with the language.
    if (box.clickedButton() == write) return Choice::Write;
    if (box.clickedButton() == discard) return Choice::Discard;
    return Choice::Stay;
}

} // namespace UnwrittenEdits
