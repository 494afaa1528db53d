// SPDX-License-Identifier: GPL-3.0-or-later
#include "prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {
std::function<void(QDialog *)> &modalHook()
{
    // A local static is built on first use, so a hook can be set at any point during start-up. It
    // stays empty until then.
    static std::function<void(QDialog *)> h;
    return h;
}
std::function<QString(bool, const QString &, const QString &, const QString &)> &fileHook()
{
    static std::function<QString(bool, const QString &, const QString &, const QString &)> h;
    return h;
}

void messageBox(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text)
{
    // The box can live on the stack because exec() returns only after it has closed.
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    Prompts::exec(&box);
}
} // namespace

int Prompts::exec(QDialog *dialog)
{
    if (modalHook()) {
        // Becomes null if the dialog is destroyed before the timer fires.
        QPointer<QDialog> d(dialog);
        // The lambda holds its own copy, so changing the hook meanwhile doesn't affect this call.
        auto hook = modalHook();
        // exec() blocks, so the hook has to be queued beforehand; the zero timer fires once the
        // dialog's event loop is running.
        QTimer::singleShot(0, dialog, [d, hook] {
            if (d) hook(d);
        });
    }
    return dialog->exec();
}

void Prompts::warning(QWidget *parent, const QString &title, const QString &text)
{
    messageBox(QMessageBox::Warning, parent, title, text);
}

void Prompts::information(QWidget *parent, const QString &title, const QString &text)
{
    messageBox(QMessageBox::Information, parent, title, text);
}

void Prompts::critical(QWidget *parent, const QString &title, const QString &text)
{
    messageBox(QMessageBox::Critical, parent, title, text);
}

QString Prompts::saveFileName(QWidget *parent, const QString &title, const QString &dir,
                              const QString &filter)
{
    // The hook's answer replaces the dialog entirely, and the parent is not passed on. The leading
    // true marks a save, where openFileName() passes false.
    if (fileHook()) return fileHook()(true, title, dir, filter);
    return QFileDialog::getSaveFileName(parent, title, dir, filter);
}

QString Prompts::openFileName(QWidget *parent, const QString &title, const QString &dir,
                              const QString &filter)
{
    if (fileHook()) return fileHook()(false, title, dir, filter);
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

void Prompts::setModalHook(std::function<void(QDialog *)> hook)
{
    // Storing an empty function makes the test in exec() fail, which turns the hook off.
    modalHook() = std::move(hook);
}

void Prompts::setFileHook(
    std::function<QString(bool, const QString &, const QString &, const QString &)> hook)
{
    fileHook() = std::move(hook);
}
