// SPDX-License-Identifier: GPL-3.0-or-later
#include "returnkey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

// Lets Return or Enter click the focused push button through one event filter on the application,
// which sees a key press before the button does. qApp must exist first, as it owns the filter.
void ReturnKey::install()
{
    static ReturnKey *filter = nullptr;
    if (filter) return;
    filter = new ReturnKey(qApp);
    qApp->installEventFilter(filter);
}

bool ReturnKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Enter on the number pad carries KeypadModifier, so that one is masked out; repeats of a held
    // key must not click again.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
        return false;
    auto *button = qobject_cast<QPushButton *>(watched);
    // A dialog's buttons press themselves; a menu button opens its menu on Space.
    if (!button || !button->hasFocus() || !button->isEnabled() || button->autoDefault() ||
        button->isDefault() || button->menu())
        return false;
    button->animateClick();
    return true;
}
