// SPDX-License-Identifier: GPL-3.0-or-later
#include "safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
void setError(QString *error, const QString &text)
{
    if (error) *error = text;
}

#ifndef Q_OS_WIN
// Six letters with at least one of each case, so a leftover of a write cut
// short can be told from a user's own "name.backup".
QByteArray randomSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (;;) {
        QByteArray s(6, 'a');
        bool upper = false, lower = false;
        for (char &c : s) {
            c = letters[QRandomGenerator::global()->bounded(52)];
            (c >= 'a' ? lower : upper) = true;
        }
        if (upper && lower) return s;
    }
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

QString reason(const QString &what, const QString &path, int code)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, qt_error_string(code));
}
#endif
} // namespace

bool SafeFile::write(const QString &path, const QByteArray &bytes, QString *error)
{
#ifdef Q_OS_WIN
    // Windows has no links an unprivileged user can plant; a save file is enough
    // there, with the flush checked before the rename.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
        file.commit())
        return true;
    setError(error, file.errorString());
    return false;
#else
    const QByteArray target = QFile::encodeName(path);
    int fd = -1;
    QByteArray temporary;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + '.' + randomSuffix();
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        setError(error, reason(QStringLiteral("cannot create a file beside"), path, errno));
        return false;
    }
    auto fail = [&](const QString &what) {
        const int code = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.constData());
        setError(error, reason(what, path, code));
        return false;
    };
    // The replaced file's permissions carry over; a link's target's do not.
    struct stat old;
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(fd, old.st_mode & 07777) != 0)
        return fail(QStringLiteral("cannot set the permissions for"));
    // Every byte must be on the disk before the rename: a write that fails
    // late (a full disk) must not replace the old file with a short one.
    if (!writeAll(fd, bytes)) return fail(QStringLiteral("cannot write"));
    if (::fsync(fd) != 0) return fail(QStringLiteral("cannot flush"));
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(QStringLiteral("cannot write"));
    // rename() replaces the path itself: a link there goes, its target stays.
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail(QStringLiteral("cannot replace"));
    // The rename is on the disk only once the folder is.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
#endif
}

bool SafeFile::openAppend(QFile &file, const QString &path, QString *error)
{
#ifdef Q_OS_WIN
    file.setFileName(path);
    if (QFileInfo(path).isSymLink()) {
        setError(error, QStringLiteral("%1 is a link").arg(path));
        return false;
    }
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) return true;
    setError(error, file.errorString());
    return false;
#else
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    // The folder is opened first, without following a link, and the file
    // inside it: neither can be swapped for a link between a check and the open.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        setError(error, reason(QStringLiteral("cannot open the folder of"), path, errno));
        return false;
    }
    // Not blocking on the open: a FIFO planted at the path is refused below.
    const int fd =
        ::openat(dir, name.constData(),
                 O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    const int openError = errno;
    ::close(dir);
    if (fd < 0) {
        setError(error, reason(QStringLiteral("cannot open"), path, openError));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, QStringLiteral("%1 is not a regular file").arg(path));
        return false;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    if (file.isOpen()) file.close();
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, file.errorString());
        return false;
    }
    return true;
#endif
}
