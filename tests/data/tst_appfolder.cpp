// SPDX-License-Identifier: GPL-3.0-or-later
// Where the application's files are read and written: the portable folder,
// the installed layout (bin/ and share/selvane/) and the user's own folders.
#include "data/appfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Writes a small file and returns whether all of its bytes were accepted. An existing file is
// truncated, and the default contents leave a file of one byte.
bool touch(const QString &path, const QByteArray &contents = "x")
{
    // QFile does not create missing folders, so the parents are made first. The result needs no
    // check: without the folder the open below fails and touch returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(contents) == contents.size();
}
} // namespace

// Each test builds a folder tree in a temporary directory, points AppFolder at it with setPath and
// compares the paths that come back. The environment, the AppFolder path and the folder m_data are
// shared by the tests, so initTestCase redirects the user's folders once, cleanup resets the path
// after each test, and a test that puts files into m_data removes them at its end.
class tst_AppFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void portableFolder();
    void installedLayout();
    void readOnlyPortableFolder();

private:
    // Stands in for the user's home. As a member it lives until the last test is done, and its
    // destructor deletes the tree.
    QTemporaryDir m_home;
    QString m_data;
    QString m_cache;
};

void tst_AppFolder::initTestCase()
{
    // The user's folders of this test are its own.
    QVERIFY(m_home.isValid());
    // HOME decides the home folder that parameterFolder falls back to; the XDG variables below
    // decide the data, cache and config folders.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (m_home.path() + "/cache").toLocal8Bit());
    // Qt looks in the config folder for the desktop's setting of where Documents lies. An empty
    // one keeps it at Documents under HOME, which installedLayout relies on.
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toLocal8Bit());
    // Qt appends the application name to the data and cache folders. Without this line it would be
    // the name of the test program, and m_data and m_cache would not match.
    QCoreApplication::setApplicationName(QStringLiteral("selvane"));
    m_data = m_home.path() + QStringLiteral("/data/selvane");
    m_cache = m_home.path() + QStringLiteral("/cache/selvane");
    // If the redirection does not take effect, this fails and QtTest runs none of the tests.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), m_data);
}

void tst_AppFolder::cleanup()
{
    // QtTest calls this after failed and skipped tests too, so no test starts with the path of a
    // temporary directory that is already deleted.
    AppFolder::setPath(QString());
}

void tst_AppFolder::portableFolder()
{
    QTemporaryDir dir;
    QVERIFY(touch(dir.filePath("config/StyleSheets.qss")));
    AppFolder::setPath(dir.path());
    QVERIFY(AppFolder::isPortable());
    QCOMPARE(AppFolder::file("/config/StyleSheets.qss"), dir.path() + "/config/StyleSheets.qss");
    // Only StyleSheets.qss exists here. A file that is missing is still named inside the portable
    // folder.
    QCOMPARE(AppFolder::file("/config/port.xml"), dir.path() + "/config/port.xml");
    QCOMPARE(AppFolder::writableFile("/config/lastAddr.tmp"), dir.path() + "/config/lastAddr.tmp");
    QCOMPARE(AppFolder::writableFile("/temp"), dir.path() + "/temp");
    // Only config was created above, so the log folder checked on the next line was made by this
    // call.
    QCOMPARE(AppFolder::writableFile("/log/log_mesh_1.txt"), dir.path() + "/log/log_mesh_1.txt");
    QVERIFY(QFileInfo(dir.path() + "/log").isDir());
    QCOMPARE(AppFolder::parameterFolder(), dir.path() + "/config/");
    // A stray copy in the user's folder does not shadow the portable one.
    QVERIFY(touch(m_data + "/config/StyleSheets.qss"));
    QCOMPARE(AppFolder::file("/config/StyleSheets.qss"), dir.path() + "/config/StyleSheets.qss");
    // m_data is the first folder searched in the installed layout, so a file left here could be
    // found by a later test.
    QVERIFY(QDir(m_data).removeRecursively());
}

void tst_AppFolder::installedLayout()
{
    QTemporaryDir prefix;
    const QString bin = prefix.path() + "/bin";
    const QString share = prefix.path() + "/share/selvane";
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(touch(share + "/config/port.xml", "shipped"));
    QVERIFY(touch(share + "/config/AlderConfig.xml"));
    QVERIFY(touch(share + "/channelHold.ini"));
    QVERIFY(touch(share + "/translations/chinese.qm"));
    // bin has no config folder, which makes this an installed layout. The shared files are found
    // relative to it, in ../share/selvane.
    AppFolder::setPath(bin);
    QVERIFY(!AppFolder::isPortable());
    // The order is the search order, the user's folder first. It is listed although this test has
    // put nothing there yet.
    QCOMPARE(AppFolder::readFolders(), (QStringList{m_data, bin, share}));

    QCOMPARE(AppFolder::file("/config/AlderConfig.xml"), share + "/config/AlderConfig.xml");
    QCOMPARE(AppFolder::file("/channelHold.ini"), share + "/channelHold.ini");
    QCOMPARE(AppFolder::file("/translations/chinese.qm"), share + "/translations/chinese.qm");
    // Missing everywhere: named beside the executable, as the messages always did.
    QCOMPARE(AppFolder::file("/config/TernModule.xml"), bin + "/config/TernModule.xml");
    QCOMPARE(AppFolder::file("/config/port.xml"), share + "/config/port.xml");

    // What is written goes to the user's folders, the scratch folder to the cache.
    const QString port = AppFolder::writableFile("/config/port.xml");
    QCOMPARE(port, m_data + "/config/port.xml");
    QVERIFY(QFileInfo(m_data + "/config").isDir());
    QCOMPARE(AppFolder::writableFile("/temp"), m_cache + "/temp");
    QCOMPARE(AppFolder::writableFile("/log/log_center_x.txt"), m_data + "/log/log_center_x.txt");
    // ... and the user's port.xml wins over the shipped one from then on.
    QVERIFY(touch(port, "mine"));
    QCOMPARE(AppFolder::file("/config/port.xml"), port);
    QCOMPARE(AppFolder::file("/config/AlderConfig.xml"), share + "/config/AlderConfig.xml");

    // The file dialogs start in the user's documents, or home without them.
    QCOMPARE(AppFolder::parameterFolder(), m_home.path() + "/");
    QVERIFY(QDir().mkpath(m_home.path() + "/Documents"));
    QCOMPARE(AppFolder::parameterFolder(), m_home.path() + "/Documents/");
    QVERIFY(QDir(m_data).removeRecursively());
    QVERIFY(QDir(m_home.path() + "/Documents").removeRecursively());
}

// A config folder that can be read but not written does not count as portable: reading still finds
// its files, while writing goes to the user's folder.
void tst_AppFolder::readOnlyPortableFolder()
{
    QTemporaryDir dir;
    QVERIFY(touch(dir.filePath("config/port.xml"), "shipped"));
    // The execute bit stays because a folder cannot be entered without it, and port.xml has to
    // remain readable.
    QFile::setPermissions(dir.path() + "/config", QFile::ReadOwner | QFile::ExeOwner);
    // Gives the write permission back on every way out, including a failed check or the skip
    // below. The guard is declared after dir and so runs before its destructor, which could not
    // empty a read-only folder.
    auto restore = qScopeGuard([&] {
        QFile::setPermissions(dir.path() + "/config",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (QFileInfo(dir.path() + "/config").isWritable())
        QSKIP(
            "this user writes into read-only folders (root); the installed-layout test covers it");
    AppFolder::setPath(dir.path());
    QVERIFY(!AppFolder::isPortable());
    QCOMPARE(AppFolder::file("/config/port.xml"), dir.path() + "/config/port.xml");
    QCOMPARE(AppFolder::writableFile("/config/lastAddr.tmp"), m_data + "/config/lastAddr.tmp");
    QVERIFY(QDir(m_data).removeRecursively());
}

QTEST_GUILESS_MAIN(tst_AppFolder)
#include "tst_appfolder.moc"
