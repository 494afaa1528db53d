// SPDX-License-Identifier: GPL-3.0-or-later
#include "radiofixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Runs a radio window and the module emulator in one process and drives the window by object name,
// as a user would. Widgets are looked up through child(), then set or clicked, and the requests
// the emulator has received are what a test examines afterwards. The emulator listens before the
// window is shown, and connectWindow() enters its address.
RadioFixture::RadioFixture() : m_server(new ModuleServer), m_window(new RFParaConfig)
{
    m_server->listen();
    m_window->show();
}

RadioFixture::~RadioFixture()
{
    // The window goes first, while the emulator still exists. The application folder is declared
    // before both, so it outlives them.
    m_window.reset();
    m_server.reset();
}

QObject *RadioFixture::child(const char *name, const QMetaObject *type) const
{
    QObject *o = m_window->findChild<QObject *>(QLatin1String(name));
    // inherits() also accepts subclasses, and this check is what makes the static_cast in w()
    // valid.
    if (!o || !o->metaObject()->inherits(type)) qFatal("no %s named %s", type->className(), name);
    return o;
}

QPushButton *RadioFixture::button(const char *name) const
{
    return w<QPushButton>(name);
}

QString RadioFixture::text(const char *name) const
{
    return w<QLabel>(name)->text();
}

bool RadioFixture::settled() const
{
    return m_window->outstandingRequests() == 0;
}

bool RadioFixture::connectWindow(bool waitForReads)
{
    w<QLineEdit>("lineEdit_ip")->setText(m_server->address());
    button("link")->click();
    // settled() alone cannot tell finished from not yet started, so the number of requests is
    // awaited too.
    const int reads = w<QCheckBox>("crane_series")->isChecked() ? 11 : 10;
    auto done = [&] {
        return m_window->isConnected() &&
               (!waitForReads || (m_server->received().size() >= reads && settled()));
    };
    QElapsedTimer t;
    t.start();
    // Waiting runs the event loop, which the window needs to make progress.
    while (!done() && t.elapsed() < 15000)
        QTest::qWait(20);
    if (!done()) return false;
    if (waitForReads) m_server->clearReceived();
    return true;
}

void RadioFixture::applyInputs(const QStringList &inputs)
{
    for (const QString &input : inputs) {
        const QByteArray name = input.section(QLatin1Char('='), 0, 0).toLatin1();
        // Everything after the first '=' is the value, so "a=b=c" sets a to "b=c".
        const QString value = input.section(QLatin1Char('='), 1);
        QObject *o = child(name.constData(), &QWidget::staticMetaObject);
        if (auto *combo = qobject_cast<QComboBox *>(o))
            combo->setCurrentIndex(value.toInt());
        else if (auto *edit = qobject_cast<QLineEdit *>(o))
            edit->setText(value);
        else if (auto *b = qobject_cast<QAbstractButton *>(o))
            b->setChecked(value == QLatin1String("1"));
        else
            qFatal("cannot set %s", name.constData());
    }
}

QByteArrayList RadioFixture::bodies() const
{
    QByteArrayList out;
    for (const ModuleServer::Received &r : m_server->received())
        out << r.body;
    return out;
}
