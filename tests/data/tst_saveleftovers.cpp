// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary files of saves that were killed before their rename: which files
// count as ours, and that the next save of the file removes them.
#include "app/mainwindow.h"
#include "data/parameterfile.h"
#include "data/saveleftovers.h"
#include "dialogs/prompts.h"
#include "tempappfolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Checks the recognition of leftover temporaries at three levels: by name alone, by name plus what
// lies on disk, and through a real save from the main window. The name test is driven by a table
// of candidates compared against alder.cfg. The other two build their files in a fresh temporary
// directory with the shared write helper, so no state passes between tests.
class tst_SaveLeftovers : public QObject
{
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void onlyOursAreFound();
    void nextSaveRemovesThem();

private:
    // A failed QVERIFY here returns only from this helper; the calling test is marked failed but
    // runs on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

void tst_SaveLeftovers::names_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("leftover");
    QTest::newRow("temporary of the target") << "alder.cfg.QhTrxk" << true;
    QTest::newRow("mixed case") << "alder.cfg.aBCDEF" << true;
    // Six letters alone are not enough: a suffix in a single case could be a word someone chose,
    // so upper and lower case must both occur.
    QTest::newRow("a word in lower case") << "alder.cfg.backup" << false;
    QTest::newRow("a word in upper case") << "alder.cfg.BACKUP" << false;
    QTest::newRow("five letters") << "alder.cfg.QhTrx" << false;
    QTest::newRow("seven letters") << "alder.cfg.QhTrxkA" << false;
    QTest::newRow("a digit") << "alder.cfg.QhTr9k" << false;
    QTest::newRow("another file") << "birch.cfg.QhTrxk" << false;
    QTest::newRow("no dot") << "alder.cfgQQhTrxk" << false;
    QTest::newRow("the target itself") << "alder.cfg" << false;
}

void tst_SaveLeftovers::names()
{
    QFETCH(QString, file);
    QFETCH(bool, leftover);
    QCOMPARE(SaveLeftovers::isLeftoverName(QStringLiteral("alder.cfg"), file), leftover);
}

void tst_SaveLeftovers::onlyOursAreFound()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("alder.cfg"));
    const QByteArray header = ParameterFile::header().toUtf8();
    write(target, header + "</body>\r\n");
    // Content decides too: an empty file or any beginning of the header counts, since a save can
    // be killed at any byte.
    write(target + QStringLiteral(".QhTrxk"), header + "<sbus1Default>"); // cut short
    write(target + QStringLiteral(".PmWzaB"), QByteArray());              // nothing written yet
    write(target + QStringLiteral(".XyZabc"), header.left(10));           // part of the header
    // NotOur has a valid mixed-case suffix, so only its content rules it out.
    write(target + QStringLiteral(".NotOur"), "somebody else's data");
    write(target + QStringLiteral(".backup"), header + "</body>\r\n");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("alder.cfg.DirEct")));
    // The link leads to a genuine leftover, so name and content both fit; it must be left out for
    // being a link.
    QVERIFY(QFile::link(target + QStringLiteral(".QhTrxk"), target + QStringLiteral(".LinKed")));

    QStringList found = SaveLeftovers::find(target);
    // Sorting keeps the comparison independent of the order in which find lists the files.
    found.sort();
    QCOMPARE(found, QStringList({target + ".PmWzaB", target + ".QhTrxk", target + ".XyZabc"}));
}

void tst_SaveLeftovers::nextSaveRemovesThem()
{
    TempAppFolder app;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("alder.cfg"));
    const QString leftover = target + QStringLiteral(".QhTrxk");
    const QString other = target + QStringLiteral(".backup");
    write(leftover, ParameterFile::header().toUtf8());
    write(other, ParameterFile::header().toUtf8());
    // The lambda holds target by reference, so the hook has to be cleared before this function
    // returns.
    Prompts::setFileHook(
        [&](bool, const QString &, const QString &, const QString &) { return target; });
    {
        // The inner scope destroys the window while the hook is still set.
        MainWindow w;
        w.slot_saveConfigFile();
    }
    Prompts::setFileHook(nullptr);
    QVERIFY(QFile::exists(target));
    QVERIFY(!QFile::exists(leftover));
    QVERIFY(QFile::exists(other));
    // Two files, the target and the .backup, also prove that this save left no temporary of its
    // own.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(tst_SaveLeftovers)
#include "tst_saveleftovers.moc"
