// SPDX-License-Identifier: GPL-3.0-or-later
// What the user reads about a port name and why it could not be opened.
#include "link/handsetlink.h"
#include "link/portmessages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using Failure = HandsetLink::Failure;
// Lets a Failure be held in a QVariant, which the failure column and its QFETCH rely on; the macro
// has to stand at global scope.
Q_DECLARE_METATYPE(HandsetLink::Failure)

class tst_PortMessages : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the _data slot first, then the slot of the same name once for each row, so the
    // two names must keep matching.
    void shownOnOneLine_data();
    void shownOnOneLine();
    void openSaysWhatIsWrong_data();
    void openSaysWhatIsWrong();
    void readOnlyFolderIsNamed();
};

void tst_PortMessages::shownOnOneLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a device path stays whole") << "/dev/null"
                                               << "/dev/null";
    QTest::newRow("a Windows name") << "COM3"
                                    << "COM3";
    QTest::newRow("a pasted second line") << "/dev/ttyUSB0\n/dev/ttyACM0"
                                          << "/dev/ttyUSB0\\n/dev/ttyACM0";
    // Tab and return become a backslash and a letter; escape becomes its hex code, \x1b.
    QTest::newRow("tab, return, escape")
        << QStringLiteral("a\tb\rc") + QChar(0x1b) << QStringLiteral("a\\tb\\rc\\x1b");
    // 208 characters go in and 80 come out: the first 39 (/dev/ and 34 x), one ellipsis, and the
    // last 40 (37 x and END).
    QTest::newRow("a long name keeps both ends")
        << QStringLiteral("/dev/") + QString(200, QLatin1Char('x')) + QStringLiteral("END")
        << QStringLiteral("/dev/") + QString(34, QLatin1Char('x')) + QChar(0x2026) +
               QString(37, QLatin1Char('x')) + QStringLiteral("END");
}

void tst_PortMessages::shownOnOneLine()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(PortMessages::shown(name), shown);
    QVERIFY(!PortMessages::shown(name).contains(QLatin1Char('\n')));
}

void tst_PortMessages::openSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("name"); // "%1": the scratch folder
    QTest::addColumn<Failure>("failure");
    QTest::newRow("/dev/null") << "/dev/null" << Failure::NotSerial;
    QTest::newRow("a regular file") << "%1/file" << Failure::NotSerial;
    QTest::newRow("a folder") << "%1" << Failure::NotSerial;
    QTest::newRow("nothing there") << "%1/missing" << Failure::NotFound;
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('a')) << Failure::NameTooLong;
    // The whole path is not extreme, but a single component of 300 characters exceeds the usual
    // limit of 255, and that must not be reported as NotFound.
    QTest::newRow("a long path in a real folder")
        << QStringLiteral("%1/") + QString(300, QLatin1Char('b')) << Failure::NameTooLong;
    // The first line alone names a real device, yet the line break decides the result.
    QTest::newRow("two pasted lines") << "/dev/null\n/dev/ttyS0" << Failure::ControlCharacters;
}

void tst_PortMessages::openSaysWhatIsWrong()
{
    QFETCH(QString, name);
    QFETCH(Failure, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a port\n");
    file.close();
    // The scratch path differs on every run, so it is filled in here. Names without the marker
    // skip arg(), which would log a warning for them.
    if (name.contains(QLatin1String("%1"))) name = name.arg(dir.path());

    HandsetLink link;
    QVERIFY(!link.open(name));
    QCOMPARE(link.failure(), failure);
    QCOMPARE(link.state(), HandsetLink::State::NoPort);
    // The name as it was given, and a reason in the user's words.
    QCOMPARE(link.portName(), name);
    const QString reason =
        PortMessages::reason(link.failure(), link.failureText(), link.failureGroup());
    QVERIFY(!reason.isEmpty());
    // Words from the system calls must not reach the user.
    QVERIFY2(!reason.contains(QLatin1String("ioctl")) && !reason.contains(QLatin1String("lock")),
             qPrintable(reason));
    // Each failure has a sentence of its own.
    for (Failure other : {Failure::NotFound, Failure::InUse, Failure::PermissionDenied,
                          Failure::NotSerial, Failure::NameTooLong, Failure::ControlCharacters})
        if (other != failure)
            QVERIFY(reason != PortMessages::reason(other, QString(), QStringLiteral("dialout")));
    // The regular file is left as it was.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("not a port\n"));
}

void tst_PortMessages::readOnlyFolderIsNamed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only this subfolder becomes read-only; dir itself stays writable for the last check below.
    const QString folder = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    // Root writes through permissions: a read-only file system is the same
    // for every user.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Any result but 0 skips the test, which covers a refused mount as well as a mount program
        // that could not be started.
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("ro,size=64k"), QStringLiteral("tmpfs"), folder}) !=
            0)
            QSKIP("cannot mount a read-only file system here");
    } else {
        // The execute bit stays so that paths below the folder can still be looked up; only
        // writing is refused.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    const QString path = folder + QStringLiteral("/selvane/config/port.xml");
    // Proves the setup works: neither selvane nor config can be created.
    QVERIFY(!QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString text =
        PortMessages::notWritten(path, QStringLiteral("No such file or directory"));
    // The message names the deepest folder that exists, not the missing ones below it, and
    // replaces the misleading system text. Using the same tr() keeps the comparison valid under a
    // translation.
    QCOMPARE(text, PortMessages::tr("文件夹 %1 是只读的。").arg(folder));
    // A folder that can be written leaves the system's words.
    QCOMPARE(PortMessages::notWritten(dir.filePath(QStringLiteral("x/y")), QStringLiteral("full")),
             QStringLiteral("full"));
    // The mount must go before dir is destroyed, because a folder still mounted on cannot be
    // removed.
    if (root)
        QProcess::execute(QStringLiteral("umount"), {folder});
    else
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(tst_PortMessages)
#include "tst_portmessages.moc"
