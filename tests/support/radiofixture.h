// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "moduleserver.h"
#include "radio/rfparaconfig.h"
#include "tempappfolder.h"

#include <QByteArrayList>
#include <QScopedPointer>
#include <QStringList>

class QLabel;
class QPushButton;

/// A radio parameter window and the module emulator on 127.0.0.1 in this
/// process, with a temporary application folder whose boxes are recorded.
///
///     RadioFixture f;
///     QVERIFY(f.connectWindow());     // typed address, connected, reads in
///     f.applyInputs({"dstc=3"});
///     f.button("dstc_config")->click();
class RadioFixture
{
public:
    RadioFixture();
    ~RadioFixture();

    bool isValid() const { return m_server->port() != 0; }
    ModuleServer &server() { return *m_server; }
    RFParaConfig *window() { return m_window.data(); }
    const QStringList &boxes() const { return m_dir.boxes(); }

    /// The window's child of that name (aborts the test program when missing).
    template <class T> T *w(const char *name) const
    {
        return static_cast<T *>(child(name, &T::staticMetaObject));
    }
    QPushButton *button(const char *name) const;
    QString text(const char *name) const;

    /// Types the emulator's address and presses the link button; true once
    /// connected. With waitForReads, also once every read-all reply is handled
    /// (the received requests are then cleared).
    bool connectWindow(bool waitForReads = true);
    /// Every reply of the window has been handled and released.
    bool settled() const;
    /// "name=value" each: a list's index, a field's text, or a button's check ("1").
    void applyInputs(const QStringList &inputs);
    /// The bodies the emulator received, in order.
    QByteArrayList bodies() const;

private:
    QObject *child(const char *name, const QMetaObject *type) const;

    TempAppFolder m_dir;
    QScopedPointer<ModuleServer> m_server;
    QScopedPointer<RFParaConfig> m_window;
};
