// SPDX-License-Identifier: GPL-3.0-or-later
// One copy per user, checked with real processes: this test starts itself
// again in a child role (SELVANE_GUARD_ROLE) to play the other copies.
#include "app/application.h"
#include "app/runguard.h"
#include "dialogs/prompts.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProcess>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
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
    if (role == "lock" || role == "segmentlock") {
        // A copy that never lets go of a lock: the guard's own semaphore
        // ("lock"; with SELVANE_GUARD_RUNNING set it also runs first) or the
        // running copy's segment lock ("segmentlock").
        const QString key = QString::fromUtf8(qgetenv(KeyVar));
        RunGuard guard(key);
        if (role == "segmentlock" || qEnvironmentVariableIsSet("SELVANE_GUARD_RUNNING"))
            guard.tryToRun();
        QSystemSemaphore sem(RunGuard::hashKey(key, QStringLiteral("_memLockKey")), 1);
        QSharedMemory segment(RunGuard::hashKey(key, QStringLiteral("_sharedmemKey")));
        const bool held = role == "lock" ? sem.acquire() : segment.attach() && segment.lock();
        std::printf(held ? "HELD\n" : "FAILED\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        if (role == "lock")
            sem.release();
        else
            segment.unlock();
        return 0;
    }
    if (role == "orphan") {
        // What a killed copy leaves once a temp-folder cleaner has swept its
        // key files: a segment nobody is attached to, under the key that its
        // key file's inode gave. Files are made and swept in a copy's order
        // (the lock's file first, the segment's file removed first), so the
        // next start's key files mostly get the freed inodes back in the same
        // order (ext4 does), and its segment the same key.
        const QString key = QString::fromUtf8(qgetenv(KeyVar));
        QSystemSemaphore copyLock(RunGuard::hashKey(key, QStringLiteral("_memLockKey")), 1);
        const QByteArray path = QFile::encodeName(
            QSharedMemory(RunGuard::hashKey(key, QStringLiteral("_sharedmemKey"))).nativeKey());
        const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_RDWR, 0640);
        const key_t unixKey = fd == -1 ? key_t(-1) : ::ftok(path.constData(), 'Q');
        const int id = unixKey == -1 ? -1 : ::shmget(unixKey, 8, 0600 | IPC_CREAT | IPC_EXCL);
        if (fd != -1) ::close(fd);
        ::unlink(path.constData());
        std::printf("%d\n", id);
        return id == -1 ? 1 : 0; // the lock and its file go with copyLock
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
    void sweptKeyFileOfAKilledCopy();
    void heldLockDoesNotBlockAStart_data();
    void heldLockDoesNotBlockAStart();

private:
    QProcess *startChild(const QByteArray &role, const QString &key,
                         const QStringList &extraEnvironment = QStringList());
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

QProcess *tst_RunGuard::startChild(const QByteArray &role, const QString &key,
                                   const QStringList &extraEnvironment)
{
    auto *p = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &assignment : extraEnvironment)
        env.insert(assignment.section(QLatin1Char('='), 0, 0),
                   assignment.section(QLatin1Char('='), 1));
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

void tst_RunGuard::sweptKeyFileOfAKilledCopy()
{
    // No copy runs, but a segment that no process is attached to lies under
    // the key the start's key file gets: the start runs, and the segment goes.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QStringList env{QStringLiteral("TMPDIR=") + tmp.path()};
    const QString key = QStringLiteral("SelvaneTest%1").arg(QCoreApplication::applicationPid());
    QProcess *orphan = startChild("orphan", key, env);
    QVERIFY(orphan->waitForFinished(10000));
    const int id = orphan->readAllStandardOutput().trimmed().toInt();
    QCOMPARE(orphan->exitCode(), 0);
    auto removeOrphan = qScopeGuard([id] { ::shmctl(id, IPC_RMID, nullptr); });

    QProcess *start = startChild("hold", key, env);
    QVERIFY(start->waitForReadyRead(10000));
    QCOMPARE(start->readLine().trimmed(), QByteArray("RUN"));
    start->closeWriteChannel();
    QVERIFY(start->waitForFinished(10000));
    QCOMPARE(start->exitCode(), 0);
}

void tst_RunGuard::heldLockDoesNotBlockAStart_data()
{
    QTest::addColumn<QByteArray>("holder");
    QTest::addColumn<bool>("copyRunning");
    QTest::addColumn<QByteArray>("starter");
    QTest::newRow("guard lock held, no copy runs: the start runs")
        << QByteArray("lock") << false << QByteArray("hold");
    QTest::newRow("guard lock held by the running copy: refused with the message")
        << QByteArray("lock") << true << QByteArray("second");
    QTest::newRow("segment lock held by the running copy: refused with the message")
        << QByteArray("segmentlock") << true << QByteArray("second");
}

void tst_RunGuard::heldLockDoesNotBlockAStart()
{
    // A lock that is never given back (a copy stuck while it exits, a foreign
    // semaphore under the same system key) must not leave a start hanging
    // without a word. The copies share a private TMPDIR, where the keys live.
    QFETCH(QByteArray, holder);
    QFETCH(bool, copyRunning);
    QFETCH(QByteArray, starter);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QStringList env{QStringLiteral("TMPDIR=") + tmp.path()};
    const QString key = applicationName() + QStringLiteral("RunGuardKey");
    QProcess *owner =
        startChild(holder, key, copyRunning ? env + QStringList{"SELVANE_GUARD_RUNNING=1"} : env);
    QVERIFY(owner->waitForReadyRead(10000));
    QCOMPARE(owner->readLine().trimmed(), QByteArray("HELD"));

    QProcess *start = startChild(starter, key, env);
    const bool finished =
        starter == "second" ? start->waitForFinished(10000) : start->waitForReadyRead(10000);
    if (!finished) start->kill();
    owner->closeWriteChannel();
    QVERIFY(owner->waitForFinished(10000));
    QVERIFY2(finished, "the start hung on the held lock");
    if (starter == "second") {
        QCOMPARE(start->exitCode(), 255);
        QVERIFY2(start->readAllStandardOutput().contains(
                     "A second instance of Selvane is already running"),
                 "no message");
    } else {
        QCOMPARE(start->readLine().trimmed(), QByteArray("RUN"));
        start->closeWriteChannel();
        QVERIFY(start->waitForFinished(10000));
        QCOMPARE(start->exitCode(), 0);
    }
    // A start that went on without its lock says so.
    if (holder == "lock") QVERIFY(start->readAllStandardError().contains("single-instance lock"));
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
