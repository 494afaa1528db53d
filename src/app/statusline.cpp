// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusline.h"

#include "link/portmessages.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>

// Keeps the last known state, port, model, module and silence, and builds the connection text from
// them. The setters store their values and call showConnection(), which also runs on a language
// change, so that text is translated anew without asking the link. The result text lives only in
// its label and stays in the language it was given in.
StatusLine::StatusLine(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusLine"));
    // The window's own font is tiny (the pages size theirs); this line is read.
    setFont(QFont(QStringLiteral("Arial"), 10));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("statusResult"));
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_connection = new QLabel(this);
    m_connection->setObjectName(QStringLiteral("statusConnection"));
    m_connection->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_result, 1);
    layout->addWidget(m_connection, 0);
    showConnection();
}

// A repeated Connected keeps a silence set earlier; setSilent(false) or another state ends it.
void StatusLine::setConnection(HandsetLink::State state, const QString &port, const QString &model,
                               int module)
{
    m_state = state;
    m_port = PortMessages::shown(port); // one line, whatever the name holds
    m_model = model;
    m_module = module;
    // Silence is told only of a connected handset; any other state ends it.
    if (state != HandsetLink::State::Connected) m_silent = false;
    showConnection();
}

void StatusLine::setSilent(bool silent)
{
    // Stored in whatever state the link is, but it alters the text only while Connected.
    m_silent = silent;
    showConnection();
}

void StatusLine::showResult(const QString &text)
{
    m_result->setText(text);
    // The tooltip gives the whole text where the label is too narrow for it.
    m_result->setToolTip(text);
}

QString StatusLine::connectionText() const
{
    return m_connection->text();
}

QString StatusLine::resultText() const
{
    return m_result->text();
}

void StatusLine::showConnection()
{
    QString text;
    switch (m_state) {
    case HandsetLink::State::NoPort:
        text = m_port.isEmpty() ? tr("未连接遥控器") : tr("%1：未连接遥控器").arg(m_port);
        break;
    case HandsetLink::State::Connecting:
        text = tr("%1：正在识别遥控器...").arg(m_port);
        break;
    case HandsetLink::State::NoAnswer:
        text = tr("%1：遥控器无应答").arg(m_port);
        break;
    case HandsetLink::State::Lost:
        text = tr("%1：遥控器已断开").arg(m_port);
        break;
    case HandsetLink::State::Connected: {
        // A module number other than 1 or 2, not just 0, reads as no module.
        const QString module = m_module == 1   ? tr("图传模块")
                               : m_module == 2 ? tr("扩展输出模块")
                                               : tr("无模块");
        // Connected may come before the model is known; an empty model then reads as still
        // identifying, or as no answer when silent. The values go into one arg() call, which
        // replaces all places in a single pass, so a "%2" inside a port name is not taken for a
        // placeholder.
        if (m_silent)
            text = m_model.isEmpty() ? tr("%1：遥控器无应答").arg(m_port)
                                     : tr("%1：%2 无应答").arg(m_port, m_model);
        else
            text = m_model.isEmpty() ? tr("%1：正在识别遥控器...").arg(m_port)
                                     : tr("%1：已连接 %2，%3").arg(m_port, m_model, module);
        break;
    }
    }
    m_connection->setText(text);
}

void StatusLine::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) showConnection();
    QWidget::changeEvent(event);
}
