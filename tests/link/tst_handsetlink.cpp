// SPDX-License-Identifier: GPL-3.0-or-later
// The link notices a lost port from the port itself and from its device node
// leaving, finds it again when it comes back, and looks for neither on a timer;
// a complete frame is handled inside the read that brought it.
#include "link/handsetlink.h"
#include "link/messagetable.h"
#include "pseudoterminal.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using State = HandsetLink::State;

namespace {
// Counts the timer events that reach the link and what it owns.
class TimerCounter : public QObject
{
public:
    explicit TimerCounter(QObject *watched) : m_watched(watched)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Timer && (o == m_watched || o->parent() == m_watched)) ++count;
        return false;
    }

private:
    QObject *m_watched;
};
} // namespace

class tst_HandsetLink : public QObject
{
    Q_OBJECT
private slots:
    void lossIsNoticedAndTheReplugFound_data();
    void lossIsNoticedAndTheReplugFound();
    void frameIsHandledInsideTheRead();
};

void tst_HandsetLink::lossIsNoticedAndTheReplugFound_data()
{
    QTest::addColumn<bool>("hangUp");
    // The cable pulled: the line hangs up and its node goes.
    QTest::newRow("hang-up") << true;
    // Only the node goes, the line says nothing.
    QTest::newRow("node removed") << false;
}

void tst_HandsetLink::lossIsNoticedAndTheReplugFound()
{
    QFETCH(bool, hangUp);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString node = dir.filePath(QStringLiteral("ttySIM"));
    PseudoTerminal line;
    QVERIFY2(line.open(node), qPrintable(line.errorString()));

    HandsetLink link;
    QVERIFY(link.open(node));
    QCOMPARE(link.state(), State::Connecting);
    QVERIFY(!link.isPolling());
    QVERIFY(link.watchedFolders().contains(QDir::cleanPath(dir.path())));
    qRegisterMetaType<QSerialPort::SerialPortError>();
    QSignalSpy errors(link.serialPort(), &QSerialPort::errorOccurred);

    if (hangUp) {
        line.close(); // the handset's end goes, and its link with it
    } else {
        QVERIFY(QFile::remove(node));
        QVERIFY(line.isOpen());
    }
    QTRY_COMPARE_WITH_TIMEOUT(link.state(), State::Lost, 1000);
    QVERIFY(!link.isOpen());
    // A hang-up is told by the port (a failed read); a removed node is not.
    bool portSaidSo = false;
    for (const QList<QVariant> &e : qAsConst(errors)) {
        const auto error = e.at(0).value<QSerialPort::SerialPortError>();
        portSaidSo |= error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    }
    QCOMPARE(portSaidSo, hangUp);

    // While it is away nothing runs on a timer.
    TimerCounter timers(&link);
    QTest::qWait(2 * HandsetLink::WatchMs + 300);
    QCOMPARE(timers.count, 0);
    QVERIFY(!link.isPolling());
    QCOMPARE(link.state(), State::Lost);

    // Plugged back in: found as soon as its node is there.
    if (hangUp)
        QVERIFY2(line.open(node), qPrintable(line.errorString()));
    else
        QVERIFY(QFile::link(line.slaveName(), node));
    QTRY_COMPARE_WITH_TIMEOUT(link.state(), State::Connecting, 1000);
    QVERIFY(link.isOpen());
    QVERIFY(!link.isPolling());

    // And the port it found is the handset's: its answer arrives.
    line.write(FrameBuilder::variable(0xFF, QByteArrayLiteral("ALDER")));
    QTRY_COMPARE(link.state(), State::Connected);
}

void tst_HandsetLink::frameIsHandledInsideTheRead()
{
    PseudoTerminal line;
    QVERIFY2(line.open(), qPrintable(line.errorString()));
    HandsetLink link;
    QVERIFY(link.open(line.slaveName()));
    // The read handler is wrapped in two marks, so a handler that runs
    // between them was reached inside the read, without another turn of the
    // event loop.
    QSerialPort *port = link.serialPort();
    bool inRead = false;
    disconnect(port, &QSerialPort::readyRead, &link, &HandsetLink::slot_readyRead);
    connect(port, &QSerialPort::readyRead, this, [&] { inRead = true; });
    connect(port, &QSerialPort::readyRead, &link, &HandsetLink::slot_readyRead);
    connect(port, &QSerialPort::readyRead, this, [&] { inRead = false; });
    QStringList handled;
    connect(&link, &HandsetLink::moduleVariant, this, [&](int v) {
        handled << QStringLiteral("module %1%2").arg(v).arg(inRead ? "" : " later");
    });
    connect(&link, &HandsetLink::modelIdentified, this, [&](const QString &id) {
        handled << id + (inRead ? QString() : QStringLiteral(" later"));
    });
    // Two frames in one write, handled in order.
    line.write(FrameBuilder::variable(0xDF, QByteArray(1, '\x02')) +
               FrameBuilder::variable(0xFF, QByteArrayLiteral("MAPLE")));
    QTRY_COMPARE(handled.size(), 2);
    QCOMPARE(handled, QStringList({"module 2", "MAPLE"}));
}

QTEST_GUILESS_MAIN(tst_HandsetLink)
#include "tst_handsetlink.moc"
