// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWheelEvent;
class QWidget;

// Keeps values from changing by accident, for every window of the application: the
// wheel changes a selection list or a number field only while it has the focus (the
// user clicked it or tabbed to it); otherwise the wheel goes on to the page below,
// which scrolls. The arrow keys on a closed selection list open it instead of stepping
// through its entries unseen. A focus taken by the wheel alone does not count.
class InputGuard : public QObject
{
    Q_OBJECT
public:
    // Installs the guard on the application once; later calls do nothing.
    static void install();
    static bool isInstalled();

    // Whether the wheel over w edits w's value (w is a guarded kind and has the focus).
    static bool wheelEdits(const QWidget *w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    static bool isGuarded(const QObject *o);
    static void passOn(QWidget *from, QWheelEvent *event);
};
