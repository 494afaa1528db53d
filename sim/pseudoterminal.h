// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

class QSocketNotifier;

/// The handset's end of a pseudo-terminal. The tool opens the other end (the
/// slave, optionally reached through a symbolic link) as an ordinary serial port.
///
/// A reader thread takes the bytes off the line the moment they arrive and
/// stamps them, so arrival times stay true even while the event loop that the
/// tool and this object share is busy painting; the bytes themselves are
/// delivered in this object's thread.
class PseudoTerminal : public QObject
{
    Q_OBJECT
public:
    explicit PseudoTerminal(QObject *parent = nullptr);
    ~PseudoTerminal() override;

    /// Opens a new pair in raw mode; linkPath, when given, becomes a symbolic link
    /// to the slave (an existing link there is replaced, any other file is refused).
    bool open(const QString &linkPath = QString());
    void close();
    bool isOpen() const { return m_master >= 0; }

    /// The slave's device name, for example /dev/pts/7.
    QString slaveName() const { return m_slaveName; }
    /// The name the tool should open: the link if there is one, else the slave.
    QString portName() const { return m_linkPath.isEmpty() ? m_slaveName : m_linkPath; }
    QString errorString() const { return m_error; }

    /// Writes bytes to the tool. What the line cannot take at once (the tool is
    /// not reading) is kept and written as soon as it can; false only when that
    /// backlog is full and the bytes were dropped.
    bool write(const QByteArray &bytes);
    /// Bytes written but not yet taken by the line.
    int backlog() const { return m_pending.size(); }
    /// Most bytes kept back before further writes are dropped.
    static constexpr int MaxBacklog = 64 * 1024;

    /// Now on the clock of the arrival stamps (CLOCK_MONOTONIC, milliseconds).
    static qint64 monotonicMs();

signals:
    void bytesReceived(const QByteArray &bytes);
    /// The same bytes with the time they came off the line (see monotonicMs()).
    void bytesArrived(const QByteArray &bytes, qint64 monotonicMs);

private:
    void readLoop();
    void deliver(const QByteArray &bytes, qint64 at);
    void flushPending();
    bool fail(const QString &what);

    int m_master = -1;
    int m_slave = -1; // kept open so the line survives the tool closing its end
    QString m_slaveName;
    QString m_linkPath;
    QString m_error;
    int m_wake[2] = {-1, -1}; // tells the reader thread to stop
    std::thread m_reader;
    int m_session = 0; // bytes read before a close() are not delivered after it
    QSocketNotifier *m_writable = nullptr;
    QByteArray m_pending;
};
