// SPDX-License-Identifier: GPL-3.0-or-later
#include "unreadpages.h"

#include "dialogs/prompts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace UnreadPages {

Choice ask(QWidget *parent, const QString &styleSheet, const QStringList &pages)
{
    // A free function has no tr() of its own; this one looks texts up under the context
    // "UnreadPages".
    auto tr = [](const char *text) { return QCoreApplication::translate("UnreadPages", text); };
    QMessageBox box(parent);
    box.setStyleSheet(styleSheet);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(tr("保存配置"));
    // Two captions A and B are joined as "A、B" in the untranslated text.
    box.setText(tr("%1 尚未从遥控器读取。").arg(pages.join(tr("、"))));
    box.setInformativeText(tr("先读取这些页面，还是保存程序中现有的值？"));
    QPushButton *read = box.addButton(tr("先读取"), QMessageBox::AcceptRole);
    read->setObjectName(QStringLiteral("pushButton_read"));
    QPushButton *asIs = box.addButton(tr("保存现有的值"), QMessageBox::DestructiveRole);
    asIs->setObjectName(QStringLiteral("pushButton_saveAsIs"));
    QPushButton *cancel = box.addButton(tr("取消"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    box.setDefaultButton(read);
    // Escape and closing the window count as a click on this button.
    box.setEscapeButton(cancel);
    const int result = Prompts::exec(&box);
    // Buttons are compared by pointer, which holds because the box owns them and lives until the
    // return. The two explicit choices are tested before the result code, so that an accepted
    // result cannot turn them into Read.
    if (box.clickedButton() == asIs) return Choice::SaveAsIs;
    if (box.clickedButton() == cancel) return Choice::Cancel;
    // Accepted without a button (Enter on the default) reads.
    if (box.clickedButton() == read || result == QDialog::Accepted) return Choice::Read;
    // A dialog that ended with neither a known button nor acceptance saves nothing.
    return Choice::Cancel;
}

} // namespace UnreadPages
