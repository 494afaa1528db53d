// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/mainwindow.h"
#include "handsetemulator.h"
#include "link/handsetlink.h"

#include <QObject>
#include <QPointer>
#include <QScopedPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>

class QDialog;

/// End-to-end fixture: the real MainWindow of this process against the handset
/// emulator over a real pseudo-terminal.
///
///     HandsetFixture f;
///     QVERIFY2(f.start("HAZEL", 1), qPrintable(f.error()));
///     MainWindow *w = f.createMainWindow();   // ~1.2 s: the window's own settle
///     QVERIFY(f.waitForFrame(0xE5));
///     f.clearFrames();
///     ...
///
/// start() builds a temporary application folder (AppFolder points at it) with
/// the shipped files of the build and a config/port.xml naming the emulator's
/// port. Every frame the emulator receives is recorded with its monotonic time.
/// Modal dialogs are answered automatically (yes by default) and recorded.
class HandsetFixture : public QObject
{
    Q_OBJECT
public:
    using Frame = HandsetEmulator::Received;

    explicit HandsetFixture(QObject *parent = nullptr);
    /// Deletes the window (without the closing frames), stops the emulator and
    /// restores AppFolder and the dialog hook.
    ~HandsetFixture() override;

    /// Prepares the folder and opens the emulator playing model ("ALDER" … or an
    /// index "0".."6") with module variant 0, 1 or 2. False with error() set on failure.
    bool start(const QString &model = QStringLiteral("ALDER"), int module = 1);
    bool start(int modelIndex, int module);
    QString error() const { return m_error; }

    /// Builds the real main window and shows it. Returns after the window's
    /// constructor, that is after its 1000 ms settle and the handshake.
    /// port: the command line's --port, when given.
    MainWindow *createMainWindow(const QString &port = QString());
    /// createMainWindow() and waits until the model is set up: the model view is
    /// the central widget, the hub exists and the stream runs.
    MainWindow *createIdentifiedWindow(int timeoutMs = 5000);
    MainWindow *window() const { return m_window; }
    /// The main window of this process, also while its constructor still runs
    /// (from a timer inside its settle or handshake); nullptr when there is none.
    static MainWindow *runningWindow();
    /// When createMainWindow() began building the window, on the clock of the
    /// recorded frames (Frame::ms); -1 before.
    qint64 windowCreatedMs() const { return m_createdMs; }
    /// Closes the window as the user would and waits for its closing frames
    /// (E4, then AD 00); false when they did not arrive.
    bool closeWindow(int timeoutMs = 2000);

    HandsetEmulator &handset() { return *m_handset; }
    /// The application folder (temporary; removed with the fixture).
    QString appFolder() const;
    /// Rewrites config/port.xml to name another port.
    void writePortFile(const QString &portName);

    // --- The frames the handset received --------------------------------------
    QVector<Frame> frames() const;
    /// Only the frames of one code, in order.
    QVector<Frame> frames(quint8 code) const;
    /// The codes of all frames, in order.
    QVector<quint8> codes() const;
    void clearFrames();
    /// The frames as text for failure messages: "E4 @0, A3 00 @201, …" (hex,
    /// payloads past 8 bytes shortened, times relative to the first frame).
    QString dump() const;
    /// Waits until a frame of code (with payload, when given) has been received
    /// since the last clearFrames(); true at once when it already has.
    bool waitForFrame(quint8 code, int timeoutMs = 3000);
    bool waitForFrame(quint8 code, const QByteArray &payload, int timeoutMs = 3000);
    /// Waits until at least count frames have been received.
    bool waitForFrames(int count, int timeoutMs = 3000);
    /// Waits until the handset has sent count more channel data frames.
    bool waitForChannelFrames(int count, int timeoutMs = 3000);

    // --- Dialogs ----------------------------------------------------------------
    /// How confirmation dialogs are answered from now on (message boxes are
    /// always accepted).
    void setAnswer(bool yes) { m_answer = yes; }
    /// Replaces the automatic answers; the handler must close the dialog.
    void setDialogHandler(std::function<void(QDialog *)> handler)
    {
        m_handler = std::move(handler);
    }
    /// How the question about unwritten edits is answered from now on: the
    /// object name of its button ("pushButton_write", "pushButton_discard",
    /// "pushButton_stay"); empty (the default) closes it, which stays.
    void answerEdits(const QString &button) { m_editsAnswer = button; }
    /// "title|text" of every modal dialog run so far.
    QStringList dialogs() const { return m_dialogs; }

private:
    bool prepareFolder();
    void onDialog(QDialog *dialog);

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<HandsetEmulator> m_handset;
    QPointer<MainWindow> m_window;
    QString m_error;
    qint64 m_createdMs = -1;
    bool m_answer = true;
    QString m_editsAnswer;
    std::function<void(QDialog *)> m_handler;
    QStringList m_dialogs;
};
