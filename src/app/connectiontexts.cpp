// SPDX-License-Identifier: GPL-3.0-or-later
#include "connectiontexts.h"

#include "link/portmessages.h"

// Words the connection's condition for the user, keeping no state of its own. Texts about opening
// a port are handed on to PortMessages, which also gives the displayed form of each port name put
// into a sentence here. The rest goes through tr(), so a text is in the language active at the
// call and must be fetched again after a language change.
QString ConnectionTexts::groupCommand(const QString &group)
{
    return PortMessages::groupCommand(group);
}

QString ConnectionTexts::reason(HandsetLink::Failure failure, const QString &systemText,
                                const QString &group)
{
    return PortMessages::reason(failure, systemText, group);
}

QString ConnectionTexts::heading(HandsetLink::State state)
{
    switch (state) {
    case HandsetLink::State::NoPort:
    case HandsetLink::State::NoAnswer:
        return tr("未连接遥控器");
    case HandsetLink::State::Lost:
        return disconnected();
    // Both leave the switch for the text below, which is looked up under "MainWindow"; its source
    // string must match that entry exactly.
    case HandsetLink::State::Connecting:
    case HandsetLink::State::Connected:
        break;
    }
    // The start screen's own text, as the form has it.
    return QCoreApplication::translate("MainWindow", "Remote control unit is connecting...");
}

QString ConnectionTexts::trying(const QString &port)
{
    return tr("正在连接 %1 ...").arg(PortMessages::shown(port));
}

QString ConnectionTexts::noAnswer(const QString &port)
{
    return tr("%1 上没有遥控器应答。").arg(PortMessages::shown(port));
}

QString ConnectionTexts::disconnected()
{
    return tr("遥控器已断开连接");
}

QString ConnectionTexts::waitingFor(const QString &port)
{
    return tr("画面和页面上的数据都保留着。%1 重新出现时会自动重新连接; 也可以选择其他串口。")
        .arg(PortMessages::shown(port));
}

QString ConnectionTexts::silent()
{
    return tr("遥控器没有应答");
}

QString ConnectionTexts::silentDetail()
{
    return tr("画面停在最后收到的数据上, 页面上的数据都保留着。数据重新到来时会自动恢复。");
}
