// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnostics.h"

#include "app/connectiontexts.h"
#include "app/logfile.h"
#include "app/mainwindow.h"
#include "data/comprehensivecodec.h"
#include "link/portmessages.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSysInfo>
#include <QVBoxLayout>

#ifndef SELVANE_VERSION
// Gathers facts about the running program and its handset and shows them in a dialog. install()
// prepares the main window: it adds the shortcut and stores firmware texts on the window as they
// arrive. showFor() finds or creates the dialog, whose refresh() passes the result of gather()
// through text(). The display is a snapshot, renewed by showFor() and by a language change, not by
// events on the link.
#define SELVANE_VERSION "0"
#endif

namespace {
// Dynamic property on the main window, written in install() and read in gather(). While it is
// unset it reads as an empty string, which text() reports as not read yet.
const char *const firmwareProperty = "selvaneFirmware";
// Object name by which showFor() finds a dialog that is already open; the constructor must set the
// same one.
const char *const windowName = "diagnostics";

QString stateText(HandsetLink::State state)
{
    switch (state) {
    case HandsetLink::State::NoPort:
        return Diagnostics::tr("未打开串口");
    case HandsetLink::State::Connecting:
        return Diagnostics::tr("正在识别遥控器");
    case HandsetLink::State::NoAnswer:
        return Diagnostics::tr("遥控器无应答");
    case HandsetLink::State::Connected:
        return Diagnostics::tr("已连接");
    case HandsetLink::State::Lost:
        return Diagnostics::tr("遥控器已断开");
    }
    // Reached only by a value outside the enumerators. Having no default label lets the compiler
    // warn when a new state is not handled.
    return QString();
}
} // namespace

QString Diagnostics::text(const Facts &f)
{
    const QString none = tr("无");
    // Any number other than 1 or 2 reads as no module.
    const QString module = f.module == 1   ? tr("图传模块")
                           : f.module == 2 ? tr("扩展输出模块")
                                           : tr("无模块");
    const QStringList lines{
        tr("版本: %1").arg(f.version),
        tr("Qt 版本: %1").arg(f.qtVersion),
        tr("平台: %1").arg(f.platform),
        tr("串口: %1")
            .arg(f.port.isEmpty() ? none
                                  : PortMessages::shown(f.port) + QStringLiteral(" (") +
                                        f.linkState + QLatin1Char(')')),
        tr("型号: %1").arg(f.model.isEmpty() ? tr("未识别") : f.model),
        tr("模块: %1").arg(module),
        tr("固件: %1")
            .arg(f.firmware.isEmpty() ? tr("未读取 (打开综合设置页即可读取)") : f.firmware),
        tr("日志文件: %1").arg(f.logFile.isEmpty() ? none : f.logFile),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

Diagnostics::Facts Diagnostics::gather(const MainWindow *window)
{
    Facts f;
    f.version = QStringLiteral(SELVANE_VERSION);
    f.qtVersion = QString::fromLatin1(qVersion());
    // qVersion() is the library loaded now, QT_VERSION_STR the headers compiled against.
    if (f.qtVersion != QLatin1String(QT_VERSION_STR))
        f.qtVersion += tr(" (编译时 %1)").arg(QLatin1String(QT_VERSION_STR));
    // One arg() call with four texts fills all markers in a single pass, so a percent sign in a
    // system name is not taken for a marker.
    f.platform = QStringLiteral("%1, %2 %3, %4")
                     .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(),
                          QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture()) +
                 QStringLiteral(", ") + QGuiApplication::platformName();
    f.logFile = LogFile::path();
    // Without a window the program's own facts are still complete, and the handset's fields keep
    // their empty defaults.
    if (!window) return f;
    const HandsetLink *link = window->link();
    f.port = link->portName();
    f.linkState = stateText(link->state());
    // The model counts once its view stands, as on the status line.
    f.model = window->hub() ? window->m_modelId : QString();
    f.module = window->m_data.m_module;
    f.firmware = window->property(firmwareProperty).toString();
    return f;
}

// Call it once per window and after its link exists: a second shortcut on the same key would make
// F12 ambiguous, and activated() would then not be emitted.
void Diagnostics::install(MainWindow *window)
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F12), window);
    shortcut->setContext(Qt::ApplicationShortcut);
    // The window is also the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    connect(shortcut, &QShortcut::activated, window, [window] { showFor(window); });
    // The handset's firmware, from the device information it sends when the
    // comprehensive page asks for it.
    connect(window->link(), &HandsetLink::signal_information, window,
            [window](CodeID code, const QByteArray &data) {
                if (code != DeviceInfo) return;
                // A reply that cannot be decoded leaves the texts stored earlier in place. Boot
                // "B1" and application "A2" are kept as "B1 / A2".
                if (const auto info = ComprehensiveCodec::decodeDeviceInfo(data))
                    window->setProperty(firmwareProperty,
                                        (info->boot + QStringLiteral(" / ") + info->app).trimmed());
            });
}

Diagnostics *Diagnostics::showFor(MainWindow *window)
{
    if (!window) return nullptr;
    auto *shown = window->findChild<Diagnostics *>(QLatin1String(windowName));
    if (!shown) {
        shown = new Diagnostics(window);
        // Closing deletes the dialog, so a later call builds a new one; callers must not keep the
        // returned pointer beyond that.
        shown->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Needed for both cases: a new dialog has no text yet, and one already open may show old
    // facts.
    shown->refresh();
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

Diagnostics::Diagnostics(MainWindow *window) : QDialog(window), m_window(window)
{
    setObjectName(QLatin1String(windowName));
    // Its own plain look: the main window's style sheet sizes its fonts tiny.
    setStyleSheet(QString());
    setFont(QFont(QStringLiteral("Arial"), 10));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("diagnosticsText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_copy = new QPushButton(this);
    m_copy->setObjectName(QStringLiteral("diagnosticsCopy"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("diagnosticsClose"));
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_text->toPlainText()); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    resize(640, 300);
    // Comes last because it sets the captions of buttons created above without any.
    retranslate();
}

void Diagnostics::refresh()
{
    m_text->setPlainText(text(gather(m_window)));
}

void Diagnostics::changeEvent(QEvent *event)
{
    // The font set in the constructor also sends a change event, before the child widgets exist;
    // this test keeps such events away from them. The facts are gathered again because their
    // labels are translated too.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        refresh();
    }
    QDialog::changeEvent(event);
}

void Diagnostics::retranslate()
{
    setWindowTitle(tr("关于 / 诊断信息"));
    m_copy->setText(tr("复制"));
    m_close->setText(tr("关闭"));
}
