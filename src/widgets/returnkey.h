// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Return (or Enter) presses the focused push button in every window, as it does in
// dialogs: a keyboard user gets the same key everywhere. Buttons that handle the key
// themselves (a dialog's) are left to it.
class ReturnKey : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on the application once; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
