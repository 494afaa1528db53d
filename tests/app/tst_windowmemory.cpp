// SPDX-License-Identifier: GPL-3.0-or-later
// The window's place between runs: where a kept place goes on the
// screens of today, and what the settings file keeps.
#include "app/windowmemory.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Checks where a stored window rectangle lands on a given list of screens, and which geometry and
// maximised flag come back from the settings file. The placement rows are plain calls with
// rectangles, so no real screen takes part. The other two tests point WindowMemory at a file in a
// temporary directory, load through it and then take the file away again. The file in use is state
// shared by the whole process, so a test that sets it has to reset it before it ends.
class tst_WindowMemory : public QObject
{
    Q_OBJECT
private slots:
    void fit_data();
    void fit();
    void keptBetweenRuns();
    void editedGeometryFarOffIsNone_data();
    void editedGeometryFarOffIsNone();
};

void tst_WindowMemory::fit_data()
{
    QTest::addColumn<QRect>("kept");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<int>("fallback");
    QTest::addColumn<QRect>("expected");
    const QRect hd(0, 0, 1920, 1040);
    const QRect right(1920, 0, 2560, 1400);
    // Has to stay equal to the size fit() passes below, because the last row builds its expected
    // rectangle from it.
    const QSize min(1140, 600);
    QTest::newRow("as it was") << QRect(100, 50, 1300, 900) << QList<QRect>{hd} << 0
                               << QRect(100, 50, 1300, 900);
    // 1500 + 1300 ends at 2800, past the right edge at 1920, so x becomes 1920 - 1300 = 620 and
    // the size stays.
    QTest::newRow("half off the right edge moves back")
        << QRect(1500, 100, 1300, 900) << QList<QRect>{hd} << 0 << QRect(620, 100, 1300, 900);
    QTest::newRow("above the top moves down")
        << QRect(10, -300, 1300, 900) << QList<QRect>{hd} << 0 << QRect(10, 0, 1300, 900);
    QTest::newRow("bigger than the screen shrinks")
        << QRect(-10, -10, 2500, 1500) << QList<QRect>{hd} << 0 << QRect(0, 0, 1920, 1040);
    // The kept place starts at x 2100 and both screens end at 1920, so nothing overlaps and
    // fallback index 1 decides. There x is pulled back to 620 and y goes from 100 to 1040, the top
    // of that screen.
    QTest::newRow("screen gone: onto the fallback")
        << QRect(2100, 100, 1300, 900) << QList<QRect>{hd, QRect(0, 1040, 1920, 1080)} << 1
        << QRect(620, 1040, 1300, 900);
    // The window spans x 1800 to 3100: 120 columns lie on the left screen and 1180 on the right
    // one, so it moves to the right one's edge at 1920.
    QTest::newRow("on the screen it overlaps most")
        << QRect(1800, 100, 1300, 900) << QList<QRect>{hd, right} << 0
        << QRect(1920, 100, 1300, 900);
    // A screen 1024 wide cannot hold the minimum width of 1140, and the answer is a null rectangle
    // instead of a smaller window.
    QTest::newRow("screen too small: maximised")
        << QRect(0, 0, 1300, 900) << QList<QRect>{QRect(0, 0, 1024, 700)} << 0 << QRect();
    QTest::newRow("nothing kept") << QRect() << QList<QRect>{hd} << 0 << QRect();
    QTest::newRow("no screen") << QRect(0, 0, 1300, 900) << QList<QRect>() << -1 << QRect();
    QTest::newRow("kept smaller than allowed grows")
        << QRect(0, 0, 300, 200) << QList<QRect>{hd} << 0 << QRect(0, 0, min.width(), min.height());
}

void tst_WindowMemory::fit()
{
    QFETCH(QRect, kept);
    QFETCH(QList<QRect>, screens);
    QFETCH(int, fallback);
    QFETCH(QRect, expected);
    QCOMPARE(WindowMemory::fit(kept, screens, fallback, QSize(1140, 600)), expected);
}

void tst_WindowMemory::keptBetweenRuns()
{
    // Off (as in every other test): nothing is read or written.
    QVERIFY(!WindowMemory::settings());
    // With no file in use, save has no effect and load gives back a null geometry.
    WindowMemory::save({QRect(1, 2, 1300, 900), true});
    QCOMPARE(WindowMemory::load().geometry, QRect());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("selvane.conf"));
    WindowMemory::useFile(ini);
    // The path is set but nothing has been written yet, which must read as nothing kept.
    QCOMPARE(WindowMemory::load().geometry, QRect());
    WindowMemory::save({QRect(1, 2, 1300, 900), true});
    WindowMemory::State s = WindowMemory::load();
    QCOMPARE(s.geometry, QRect(1, 2, 1300, 900));
    QVERIFY(s.maximised);
    // The page an earlier version kept is not carried on: the next save drops it.
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("window/page"), 2);
    // The temporary QSettings above writes its change out when it is destroyed, so the old key is
    // in the file before this save runs.
    WindowMemory::save({QRect(5, 5, 1200, 700), false});
    s = WindowMemory::load();
    QCOMPARE(s.geometry, QRect(5, 5, 1200, 700));
    QVERIFY(!s.maximised);
    QVERIFY(!QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("window/page")));
    WindowMemory::useFile(QString());
    QVERIFY(!WindowMemory::settings());
}

void tst_WindowMemory::editedGeometryFarOffIsNone_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("as saved") << QByteArray("@Rect(-20 10 1300 900)") << QRect(-20, 10, 1300, 900);
    QTest::newRow("wider than an int holds")
        << QByteArray("@Rect(-2147483648 0 2147348647 2147483647)") << QRect();
    // 2147483000 + 1300 is more than 2147483647, the largest 32-bit int, so the right edge of this
    // rectangle cannot be computed in an int.
    QTest::newRow("past any screen") << QByteArray("@Rect(2147483000 5 1300 900)") << QRect();
    QTest::newRow("not a rectangle") << QByteArray("@Rect(1 2 3") << QRect();
}

void tst_WindowMemory::editedGeometryFarOffIsNone()
{
    QFETCH(QByteArray, value);
    QFETCH(QRect, expected);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("selvane.conf"));
    {
        // The inner block closes the file, which flushes the text to disk before load reads it.
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[window]\ngeometry=" + value + "\nmaximised=true\n");
    }
    WindowMemory::useFile(ini);
    const WindowMemory::State s = WindowMemory::load();
    WindowMemory::useFile(QString());
    QCOMPARE(s.geometry, expected);
    // A geometry that is turned down does not take the maximised flag with it.
    QVERIFY(s.maximised);
    // Nothing far off reaches the placement.
    const QRect placed =
        WindowMemory::fit(s.geometry, {QRect(0, 0, 1920, 1040)}, 0, QSize(1024, 700));
    // The "as saved" row moves from x -20 to 0 and fits; the other rows pass a null rectangle in
    // and need a null one back.
    QVERIFY(placed.isNull() || QRect(0, 0, 1920, 1040).contains(placed));
}

QTEST_GUILESS_MAIN(tst_WindowMemory)
#include "tst_windowmemory.moc"
