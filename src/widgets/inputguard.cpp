// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputguard.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
// An application-wide event filter that sees wheel, key and polish events before the widgets do
// and decides what they may change in combo boxes, spin boxes and sliders. eventFilter() does the
// sorting; the wheel over a guarded widget without focus goes to passOn(), which offers copies to
// the ancestors. The only shared state is the pointer returned here: install() fills it,
// isInstalled() reads it, and as a QPointer it becomes null when the application object deletes
// the guard.
QPointer<InputGuard> &instance()
{
    static QPointer<InputGuard> guard;
    return guard;
}
} // namespace

void InputGuard::install()
{
    // Before the application object exists this does nothing, and a later call can still install
    // the guard.
    if (instance() || !qApp) return;
    instance() = new InputGuard(qApp);
    qApp->installEventFilter(instance());
}

bool InputGuard::isInstalled()
{
    return !instance().isNull();
}

bool InputGuard::isGuarded(const QObject *o)
{
    // Scroll bars are there to be wheeled.
    if (qobject_cast<const QScrollBar *>(o)) return false;
    return qobject_cast<const QComboBox *>(o) || qobject_cast<const QAbstractSpinBox *>(o) ||
           qobject_cast<const QAbstractSlider *>(o);
}

bool InputGuard::wheelEdits(const QWidget *w)
{
    return isGuarded(w) && w->hasFocus();
}

void InputGuard::passOn(QWidget *from, QWheelEvent *event)
{
    // As the application would pass an ignored wheel on, also for a synthetic one.
    QPointF pos = event->position();
    // pos is moved into the coordinates of each parent: (5, 5) on a widget at (10, 40) becomes
    // (15, 45).
    for (QWidget *w = from; w && !w->isWindow(); w = w->parentWidget()) {
        pos += w->pos();
        QWidget *parent = w->parentWidget();
        if (!parent || isGuarded(parent)) break;
        QWheelEvent copy(pos, event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                         event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                         event->source());
        // Events are created accepted; clearing the flag keeps that default from looking like a
        // parent that took the wheel.
        copy.ignore();
        QCoreApplication::sendEvent(parent, &copy);
        if (copy.isAccepted()) return;
    }
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // A combo takes the focus from the wheel by default, which would let the first
        // notch over it count as the user's choice.
        if (isGuarded(watched)) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
        }
        break;
    case QEvent::Wheel:
        if (isGuarded(watched) && !static_cast<QWidget *>(watched)->hasFocus()) {
            passOn(static_cast<QWidget *>(watched), static_cast<QWheelEvent *>(event));
            // Consumed even if no ancestor took it, so that Qt does not pass the original up a
            // second time.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (auto *combo = qobject_cast<QComboBox *>(watched)) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool steps = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                               key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
            const bool ctrl = static_cast<QKeyEvent *>(event)->modifiers() & Qt::ControlModifier;
            if (steps && !ctrl && !combo->isEditable() && !combo->view()->isVisible()) {
                combo->showPopup();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
