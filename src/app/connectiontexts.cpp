// SPDX-License-Identifier: GPL-3.0-or-later
#include "connectiontexts.h"

#include "link/portfile.h"

QString ConnectionTexts::groupCommand(const QString &group)
{
    return QStringLiteral("sudo usermod -aG %1 $USER").arg(group);
}

QString ConnectionTexts::reason(HandsetLink::Failure failure, const QString &systemText,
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
        return tr("没有打开这个串口的权限: 请把当前用户加入 %1 组, 然后重新登录:\n%2")
            .arg(g, groupCommand(g));
    }
    case HandsetLink::Failure::Other:
        break;
    }
    return systemText;
}

QString ConnectionTexts::trying(const QString &port)
{
    return tr("正在连接 %1 ...").arg(PortFile::shown(port));
}

QString ConnectionTexts::noAnswer(const QString &port)
{
    return tr("%1 上没有遥控器应答。").arg(PortFile::shown(port));
}

QString ConnectionTexts::disconnected()
{
    return tr("遥控器已断开连接");
}

QString ConnectionTexts::waitingFor(const QString &port)
{
    return tr("画面和页面上的数据都保留着。%1 重新出现时会自动重新连接; 也可以选择其他串口。")
        .arg(PortFile::shown(port));
}

QString ConnectionTexts::silent()
{
    return tr("遥控器没有应答");
}

QString ConnectionTexts::silentDetail()
{
    return tr("画面停在最后收到的数据上, 页面上的数据都保留着。数据重新到来时会自动恢复。");
}
