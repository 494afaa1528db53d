// SPDX-License-Identifier: GPL-3.0-or-later
#include "portmessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <climits>
#endif

namespace {
// Turns port names and failures into text for the user. checkName screens a name before an open
// and shown puts it on one line; both rely on isControl, so the characters one rejects are those
// the other escapes. reason maps a failure to a translated sentence, with the command from
// groupCommand for a missing permission, and notWritten explains a failed file write. None of them
// keeps state.
bool isControl(QChar c)
{
    // The two separators are not in the Other_Control category, yet they break a line, so they are
    // tested by value.
    return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
}
} // namespace

HandsetLink::Failure PortMessages::checkName(const QString &name)
{
    for (QChar c : name)
        if (isControl(c)) return HandsetLink::Failure::ControlCharacters;
#ifdef Q_OS_UNIX
    // The device node, and the lock file the port takes beside others
    // ("LCK.." and the node's name), must fit the file system's limits; past
    // them the port would only report a failed lock.
    const QString node = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
    // The limits count encoded bytes, not characters: in UTF-8 a Chinese character takes three.
    const QByteArray encoded = QFile::encodeName(node);
    const QByteArray base = QFile::encodeName(QFileInfo(node).fileName());
    // PATH_MAX includes the closing null, hence >=; NAME_MAX does not. The 5 is the length of
    // "LCK..", so with a NAME_MAX of 255 a node name of 250 bytes still passes.
    if (encoded.size() >= PATH_MAX || base.size() + 5 > NAME_MAX)
        return HandsetLink::Failure::NameTooLong;
#else
    if (name.size() > 255) return HandsetLink::Failure::NameTooLong;
#endif
    return HandsetLink::Failure::None;
}

QString PortMessages::shown(const QString &name, int maxLength)
{
    QString line;
    line.reserve(name.size());
    for (QChar c : name) {
        if (!isControl(c)) {
            line += c;
        } else if (c == QLatin1Char('\n')) {
            line += QLatin1String("\\n");
        } else if (c == QLatin1Char('\r')) {
            line += QLatin1String("\\r");
        } else if (c == QLatin1Char('\t')) {
            line += QLatin1String("\\t");
        } else {
            line += c.unicode() < 0x100
                        ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    // Measured after escaping, as one control character can grow to six.
    if (line.size() <= maxLength) return line;
    // The ellipsis takes one place and the tail any odd one: 80 gives 39 + 1 + 40. maxLength must
    // be at least 1.
    const int head = (maxLength - 1) / 2;
    const int tail = maxLength - 1 - head;
    return line.left(head) + QChar(0x2026) + line.right(tail);
}

QString PortMessages::groupCommand(const QString &group)
{
    return QStringLiteral("sudo usermod -aG %1 $USER").arg(group);
}

QString PortMessages::reason(HandsetLink::Failure failure, const QString &systemText,
                             const QString &group)
{
    switch (failure) {
    case HandsetLink::Failure::None:
        return QString();
    case HandsetLink::Failure::NotFound:
        return tr("找不到这个串口: 请检查端口名和数据线。");
    case HandsetLink::Failure::InUse:
        return tr("这个串口正被另一个程序使用: 请先关闭那个程序。");
    case HandsetLink::Failure::PermissionDenied: {
        // A device of the root group is one the user is not meant to join.
        const QString g =
            group.isEmpty() || group == QLatin1String("root") ? QStringLiteral("dialout") : group;
        // One arg call fills both places, so a % in the group name is not taken for a placeholder.
        return tr("没有打开这个串口的权限: 请把当前用户加入 %1 组, 然后重新登录:\n%2")
            .arg(g, groupCommand(g));
    }
    case HandsetLink::Failure::NotSerial:
        return tr("这不是串口: 请选择遥控器所在的串口。");
    case HandsetLink::Failure::NameTooLong:
        return tr("端口名太长, 没有这样的串口: 请检查端口名。");
    case HandsetLink::Failure::ControlCharacters:
        return tr("端口名中含有换行等控制字符, 没有这样的串口: 请重新输入端口名。");
    case HandsetLink::Failure::Other:
        break;
    }
    return systemText;
}

QString PortMessages::notWritten(const QString &path, const QString &systemText)
{
    // The nearest folder on the way that exists tells whether this user may
    // write there at all.
    QFileInfo folder(QFileInfo(path).absolutePath());
    // Climbs past folders that do not exist yet: for /home/a/x/y/port.xml with x missing, /home/a
    // is tested. The root ends the climb.
    while (!folder.exists() && !folder.isRoot() && folder.absoluteFilePath() != QDir::rootPath())
        folder = QFileInfo(folder.absolutePath());
    if (folder.exists() && !folder.isWritable())
        return tr("文件夹 %1 是只读的。").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    return systemText;
}
