// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class MainWindow;
class QPlainTextEdit;
class QPushButton;

/// The "About / diagnostics" window: what a bug report needs (versions,
/// platform, the handset and its port, the log file), with a button that puts
/// all of it on the clipboard. F12 opens it from every window of the program.
/// It never shows the radio module's key.
class Diagnostics : public QDialog
{
    Q_OBJECT
public:
    /// What the window reports.
    struct Facts
    {
        QString version;   ///< the program's
        QString qtVersion; ///< run time (and build time when they differ)
        QString platform;  ///< system, architecture, Qt's platform plug-in
        QString port;      ///< empty: none
        QString linkState; ///< how the link stands, in words
        QString model;     ///< empty: not identified
        int module = 0;    ///< 0 none, 1 radio, 2 accessory
        QString firmware;  ///< boot and application texts; empty: not read yet
        QString logFile;   ///< empty: no log file
    };

    /// The text of the window, one fact a line.
    static QString text(const Facts &facts);
    /// The facts of this run: the program, Qt and the system, and what window
    /// knows of its handset.
    static Facts gather(const MainWindow *window);

    /// Gives window the F12 shortcut (for the whole application) and keeps
    /// the handset's firmware texts from its link's device information replies.
    static void install(MainWindow *window);
    /// Opens (or raises) the window for window's facts; nullptr when window is.
    static Diagnostics *showFor(MainWindow *window);

    QPlainTextEdit *textView() const { return m_text; }
    QPushButton *copyButton() const { return m_copy; }

protected:
    void changeEvent(QEvent *event) override;

private:
    explicit Diagnostics(MainWindow *window);
    void refresh();
    void retranslate();

    QPointer<MainWindow> m_window;
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_close = nullptr;
};
