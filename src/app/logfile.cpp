// SPDX-License-Identifier: GPL-3.0-or-later
#include "logfile.h"

#include "link/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <mutex>

#include <cstring>

namespace {
struct State
{
    std::mutex lock;
    QString path;
    bool verbose = false;
    qint64 maxBytes = LogFile::MaxBytes;
    qint64 size = 0;
    QFile file;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

State &state()
{
    static State s;
    return s;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "?";
}

bool isLink(const char *category)
{
    return category && std::strcmp(category, "selvane.link") == 0;
}

// Opens path for appending; a link in its place, or a folder that is one, is
// refused. The caller holds the lock.
bool openLocked(State &s, QString *error = nullptr)
{
    if (!SafeFile::openAppend(s.file, s.path, error)) return false;
    s.size = s.file.size();
    return true;
}

void closeLocked(State &s)
{
    s.file.close();
}

bool isOpenLocked(const State &s)
{
    return s.file.isOpen();
}

// selvane.log.1 becomes .2 and so on; the oldest goes. Renaming a path
// renames the link itself where one was planted meanwhile, never its target.
void rotateLocked(State &s)
{
    closeLocked(s);
    QFile::remove(s.path + QStringLiteral(".%1").arg(LogFile::Kept));
    for (int i = LogFile::Kept - 1; i >= 1; --i)
        QFile::rename(s.path + QStringLiteral(".%1").arg(i),
                      s.path + QStringLiteral(".%1").arg(i + 1));
    QFile::rename(s.path, s.path + QStringLiteral(".1"));
    openLocked(s);
}

void writeLocked(State &s, const QByteArray &line)
{
    if (!isOpenLocked(s)) return;
    if (s.size > 0 && s.size + line.size() > s.maxBytes) rotateLocked(s);
    if (!isOpenLocked(s)) return;
    // Each line handed on at once: a crash right after it keeps it.
    const qint64 n = s.file.write(line);
    if (n > 0) s.size += n;
    s.file.flush();
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    State &s = state();
    const bool linkEvent = isLink(context.category);
    const bool toFile = type != QtDebugMsg && type != QtInfoMsg ? true : linkEvent;
    // The link's debug lines are on for this file's sake; the terminal sees
    // them only when asked for.
    const bool toTerminal = s.verbose || !(linkEvent && type == QtDebugMsg);
    if (toFile) {
        const QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() +
                                ' ' + levelName(type) + ' ' +
                                (context.category ? context.category : "default") + ": " +
                                message.toUtf8().replace('\n', "\n    ") + '\n';
        std::lock_guard<std::mutex> guard(s.lock);
        writeLocked(s, line);
    }
    if (toTerminal) {
        if (s.previous)
            s.previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n",
                         qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    }
}
} // namespace

QString LogFile::defaultPath()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QString folder = qEnvironmentVariable("XDG_STATE_HOME");
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.local/state");
    return folder + QStringLiteral("/selvane/selvane.log");
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/selvane.log");
#endif
}

bool LogFile::install(const QString &path, bool verbose, qint64 maxBytes)
{
    uninstall();
    State &s = state();
    bool opened = false;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.path = path;
        s.verbose = verbose;
        s.maxBytes = qMax<qint64>(1024, maxBytes);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString error;
        opened = openLocked(s, &error);
        if (!opened) {
            std::fprintf(stderr, "selvane: no log file: %s\n", error.toLocal8Bit().constData());
            s.path.clear();
        } else if (s.size >= s.maxBytes) {
            rotateLocked(s);
        }
    }
    // Installed without a file too: it keeps the link's lines off the terminal.
    s.previous = qInstallMessageHandler(handler);
    s.installed = true;
    return opened;
}

void LogFile::uninstall()
{
    State &s = state();
    if (s.installed) qInstallMessageHandler(s.previous);
    s.installed = false;
    s.previous = nullptr;
    std::lock_guard<std::mutex> guard(s.lock);
    closeLocked(s);
    s.path.clear();
}

QString LogFile::path()
{
    State &s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return isOpenLocked(s) ? s.path : QString();
}
