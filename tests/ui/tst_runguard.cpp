// SPDX-License-Identifier: GPL-3.0-or-later
// One copy per user, checked with real processes: this test starts itself
// again in a child role (SELVANE_GUARD_ROLE) to play the other copies.
#include "app/application.h"
#include "app/prompts.h"
#include "app/runguard.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {
// A unique key per test run keeps parallel runs apart; the "second" role uses
// the tool's own key through runSelvane().
const char *const RoleVar = "SELVANE_GUARD_ROLE";
const char *const KeyVar = "SELVANE_GUARD_KEY";

int childMain(int argc, char **argv, const QByteArray &role)
{
    if (role == "hold") {
        // Hold the guard until stdin closes or the process is killed.
        RunGuard guard(QString::fromUtf8(qgetenv(KeyVar)));
        std::printf(guard.tryToRun() ? "RUN\n" : "BUSY\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    // "second": the real entry point; the box it shows is answered and printed.
    Prompts::setModalHook([](QDialog *d) {
        if (auto *box = qobject_cast<QMessageBox *>(d))
            std::printf("%s|%s|%d\n", qPrintable(box->windowTitle()), qPrintable(box->text()),
                        int(box->icon()));
        std::fflush(stdout);
        d->accept();
    });
    return runSelvane(argc, argv);
}
} // namespace

class tst_RunGuard : public QObject
{
    Q_OBJECT
private slots:
    void hashKeys();
    void secondInstanceIsRefused();
    void staleSegmentAfterKill();

private:
    QProcess *startChild(const QByteArray &role, const QString &key);
};

void tst_RunGuard::hashKeys()
{
    // SHA-1 of "SelvaneRunGuardKey" followed by the suffix, lower-case hex.
    QCOMPARE(RunGuard::hashKey(QStringLiteral("SelvaneRunGuardKey"), QStringLiteral("_memLockKey")),
             QString::fromLatin1(QCryptographicHash::hash("SelvaneRunGuardKey_memLockKey",
                                                          QCryptographicHash::Sha1).toHex()));
    const QString k = RunGuard::hashKey(QStringLiteral("键"), QStringLiteral("_sharedmemKey"));
    QCOMPARE(k.size(), 40);
    QCOMPARE(k, k.toLower());
    QCOMPARE(k, QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("键_sharedmemKey").toUtf8(),
                                                             QCryptographicHash::Sha1).toHex()));
}

QProcess *tst_RunGuard::startChild(const QByteArray &role, const QString &key)
{
    auto *p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(RoleVar), QString::fromLatin1(role));
    env.insert(QString::fromLatin1(KeyVar), key);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), QStringList());
    if (!p->waitForStarted(5000))
        qWarning() << "child did not start";
    return p;
}

void tst_RunGuard::secondInstanceIsRefused()
{
    // The first copy holds the tool's own key; a second real start is refused.
    const QString key = applicationName() + QStringLiteral("RunGuardKey");
    QProcess *first = startChild("hold", key);
    QVERIFY(first->waitForReadyRead(10000));
    const QByteArray answer = first->readLine().trimmed();
    if (answer == "BUSY") {
        first->closeWriteChannel();
        first->waitForFinished(10000);
        QSKIP("a copy of the tool runs on this machine; it holds the key this test needs");
    }
    QCOMPARE(answer, QByteArray("RUN"));

    QProcess *second = startChild("second", key);
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitCode(), 255); // -1
    QCOMPARE(QString::fromUtf8(second->readAllStandardOutput()).trimmed(),
             QStringLiteral("Error|A second instance of Selvane is already running. Please close "
                            "the other instance and try again.|%1")
                 .arg(int(QMessageBox::Critical)));

    first->closeWriteChannel();
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitCode(), 0);

    // Closed: the next copy runs.
    QProcess *again = startChild("hold", key);
    QVERIFY(again->waitForReadyRead(10000));
    QCOMPARE(again->readLine().trimmed(), QByteArray("RUN"));
    again->closeWriteChannel();
    QVERIFY(again->waitForFinished(10000));
}

void tst_RunGuard::staleSegmentAfterKill()
{
    const QString key = QStringLiteral("SelvaneTest%1").arg(QCoreApplication::applicationPid());
    QProcess *first = startChild("hold", key);
    QVERIFY(first->waitForReadyRead(10000));
    QCOMPARE(first->readLine().trimmed(), QByteArray("RUN"));
    QProcess *busy = startChild("hold", key);
    QVERIFY(busy->waitForReadyRead(10000));
    QCOMPARE(busy->readLine().trimmed(), QByteArray("BUSY"));
    busy->closeWriteChannel();
    QVERIFY(busy->waitForFinished(10000));

    ::kill(pid_t(first->processId()), SIGKILL);
    QVERIFY(first->waitForFinished(10000));

    // The killed copy left its segment behind; the guard cleans it up.
    QProcess *next = startChild("hold", key);
    QVERIFY(next->waitForReadyRead(10000));
    QCOMPARE(next->readLine().trimmed(), QByteArray("RUN"));
    next->closeWriteChannel();
    QVERIFY(next->waitForFinished(10000));
}

int main(int argc, char **argv)
{
    const QByteArray role = qgetenv(RoleVar);
    if (!role.isEmpty())
        return childMain(argc, argv, role);
    QCoreApplication app(argc, argv);
    tst_RunGuard t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_runguard.moc"
