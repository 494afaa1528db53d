// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the program's files: a failed write leaves the old file whole, and
// a link planted at the path (or at a log's folder) is never written through.
#include "link/safefile.h"

#include "fulldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// An unreadable file yields a marker text, not an empty array. Without it a failed open would look
// like an empty file and satisfy the comparison made after the empty write.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The checks return from this helper only: when one fails the test is marked as failed, but the
// caller carries on. The file is closed when f goes out of scope, so the bytes are on file before
// the caller's next step.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Everything in the folder but the named entries: a write leaves nothing behind.
QStringList others(const QString &folder, const QStringList &expected)
{
    // Hidden and System widen the listing to dot files and to entries such as dangling links and
    // FIFOs, so a leftover temporary file is seen whatever its name.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    // An expected name that is absent goes unnoticed here, because removeAll does nothing then.
    // Callers check the file they care about separately.
    for (const QString &e : expected)
        names.removeAll(e);
    return names;
}
} // namespace

class tst_SafeFile : public QObject
{
    Q_OBJECT
private slots:
    void writeReplacesAndKeepsPermissions();
    void writeReplacesALinkNotItsTarget_data();
    void writeReplacesALinkNotItsTarget();
    void failedWriteKeepsTheOldFile();
    void fullDiskKeepsTheOldFile();
    void appendAppends();
    void appendRefuses_data();
    void appendRefuses();
};

void tst_SafeFile::writeReplacesAndKeepsPermissions()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("port.xml"));
    QString error;
    QVERIFY2(SafeFile::write(path, "first", &error), qPrintable(error));
    QCOMPARE(contents(path), QByteArray("first"));
    // The mode is narrowed between the two writes, so the second write has to carry over the mode
    // of the file it replaces and not start from the default.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY2(SafeFile::write(path, "second, longer", &error), qPrintable(error));
    QCOMPARE(contents(path), QByteArray("second, longer"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permission bits to
    // compare with 0600.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    // An empty array is a valid write: it succeeds and leaves a file of zero length, not an error
    // and not the old text.
    QVERIFY2(SafeFile::write(path, QByteArray(), &error), qPrintable(error));
    QCOMPARE(contents(path), QByteArray());
    QCOMPARE(others(dir.path(), {QStringLiteral("port.xml")}), QStringList());
}

void tst_SafeFile::writeReplacesALinkNotItsTarget_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("dangling link") << false;
}

void tst_SafeFile::writeReplacesALinkNotItsTarget()
{
    QFETCH(bool, targetExists);
    QTemporaryDir dir, elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    if (targetExists) put(victim, "the planter's choice of file");
    const QString path = dir.filePath(QStringLiteral("port.xml"));
    // QFile::link makes the link at its second argument, pointing to the first. The target need
    // not exist, which gives the dangling row.
    QVERIFY(QFile::link(victim, path));

    QString error;
    QVERIFY2(SafeFile::write(path, "<config/>", &error), qPrintable(error));
    // isSymLink looks at the entry itself and does not follow it, so this holds only if the link
    // was replaced by a plain file.
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(contents(path), QByteArray("<config/>"));
    // In the dangling row this shows that the write did not create the target through the link; in
    // the other row, that the target was not removed.
    QCOMPARE(QFileInfo::exists(victim), targetExists);
    if (targetExists) QCOMPARE(contents(victim), QByteArray("the planter's choice of file"));
}

void tst_SafeFile::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    // A folder where the file should be: the rename cannot go through.
    const QString path = dir.filePath(QStringLiteral("lastAddr.tmp"));
    QVERIFY(QDir().mkpath(path));
    QString error;
    QVERIFY(!SafeFile::write(path, "x", &error));
    // The message must name the path, so that a user can tell which file was not written.
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(QFileInfo(path).isDir());
    // The failure comes late, after the new content may already have been put beside the target,
    // so the folder is checked for leftovers too.
    QCOMPARE(others(dir.path(), {QStringLiteral("lastAddr.tmp")}), QStringList());
    // A folder that is not there.
    QVERIFY(!SafeFile::write(dir.filePath(QStringLiteral("missing/port.xml")), "x", &error));
}

void tst_SafeFile::fullDiskKeepsTheOldFile()
{
    FullDisk disk;
    if (!disk.unavailable().isEmpty()) QSKIP(qPrintable(disk.unavailable()));
    const QString path = disk.path() + QStringLiteral("/port.xml");
    // The old file has to be written before fill(), while the disk still has room for it.
    put(path, "<config><port>/dev/ttyACM0</port></config>");
    disk.fill();
    QString error;
    QVERIFY(!SafeFile::write(path, QByteArray(8192, 'p'), &error));
    QVERIFY2(!error.isEmpty(), "no reason given");
    QCOMPARE(contents(path), QByteArray("<config><port>/dev/ttyACM0</port></config>"));
    // The filler file is expected here because the disk was filled on purpose; anything else would
    // be a remnant of the failed write.
    QCOMPARE(others(disk.path(), {QStringLiteral("port.xml"), QStringLiteral("filler")}),
             QStringList());
}

void tst_SafeFile::appendAppends()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log_center_127.0.0.1.txt"));
    // Each pass opens a new QFile. The first creates the file, the second meets an existing one
    // and must keep "one\n" in front of "two\n".
    for (const char *line : {"one\n", "two\n"}) {
        QFile file;
        QString error;
        QVERIFY2(SafeFile::openAppend(file, path, &error), qPrintable(error));
        QCOMPARE(file.write(line), qint64(qstrlen(line)));
        // QFile buffers writes, so the flush brings a write error out here, where it can be
        // checked, and not in the destructor.
        QVERIFY(file.flush());
    }
    QCOMPARE(contents(path), QByteArray("one\ntwo\n"));
}

void tst_SafeFile::appendRefuses_data()
{
    QTest::addColumn<QString>("plant");
    QTest::newRow("the file is a link") << QStringLiteral("file link");
    QTest::newRow("the file is a dangling link") << QStringLiteral("dangling link");
    QTest::newRow("the folder is a link") << QStringLiteral("folder link");
    QTest::newRow("the file is a FIFO") << QStringLiteral("fifo");
}

void tst_SafeFile::appendRefuses()
{
    QFETCH(QString, plant);
    QTemporaryDir dir, elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim"));
    put(victim, "unrelated\n");
    QString folder = dir.filePath(QStringLiteral("log"));
    if (plant == QLatin1String("folder link")) {
        QVERIFY(QFile::link(elsewhere.path(), folder));
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    // The name matches the file in the other folder on purpose: in the "folder link" row this path
    // resolves to the real victim, so an append through the linked folder would change it.
    const QString path = folder + QStringLiteral("/victim");
    if (plant == QLatin1String("file link")) QVERIFY(QFile::link(victim, path));
    if (plant == QLatin1String("dangling link"))
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("new")), path));
    // A plain write-only open of a FIFO with no reader blocks, so the refusal must come without
    // waiting for one.
    if (plant == QLatin1String("fifo")) QCOMPARE(::mkfifo(QFile::encodeName(path), 0600), 0);

    QFile file;
    QString error;
    QVERIFY(!SafeFile::openAppend(file, path, &error));
    QVERIFY(!file.isOpen());
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(contents(victim), QByteArray("unrelated\n"));
    // This is the target of the dangling link. Opening through that link with creation allowed
    // would make the file appear here.
    QVERIFY(!QFileInfo::exists(elsewhere.filePath(QStringLiteral("new"))));
}

QTEST_GUILESS_MAIN(tst_SafeFile)
#include "tst_safefile.moc"
