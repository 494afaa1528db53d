// SPDX-License-Identifier: GPL-3.0-or-later
// A start at a scale factor of 2: the offscreen screen (800 x 600 pixels)
// holds 400 x 300 of the window's own; the window fits it, first placed and
// restored, and a maximised window that had no other choice is not kept as
// the user's.
#include "app/mainwindow.h"
#include "app/windowmemory.h"
#include "tempappfolder.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class tst_ScaledStart : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();

private:
    QScopedPointer<TempAppFolder> m_dir;
    QScopedPointer<QTemporaryDir> m_settings;
};

void tst_ScaledStart::init()
{
    m_dir.reset(new TempAppFolder);
    m_settings.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid() && m_settings->isValid());
    WindowMemory::useFile(m_settings->filePath(QStringLiteral("selvane.conf")));
}

void tst_ScaledStart::cleanup()
{
    WindowMemory::useFile(QString());
    m_settings.reset();
    m_dir.reset();
}

void tst_ScaledStart::windowFitsTheScreen_data()
{
    QTest::addColumn<QRect>("kept"); // null: a first start
    QTest::addColumn<bool>("keptMaximised");
    QTest::newRow("first start") << QRect() << false;
    QTest::newRow("kept at scale 1, larger than the screen") << QRect(40, 30, 2280, 1200) << false;
    QTest::newRow("kept small, off the screen") << QRect(900, 700, 300, 200) << false;
    QTest::newRow("kept maximised") << QRect(0, 0, 1280, 800) << true;
}

void tst_ScaledStart::windowFitsTheScreen()
{
    QFETCH(QRect, kept);
    QFETCH(bool, keptMaximised);
    QScreen *screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    const QRect area = screen->availableGeometry();
    QVERIFY2(area.width() < MainWindow::MinimumWidth, qPrintable(QString::number(area.width())));
    if (kept.isValid()) WindowMemory::save({kept, keptMaximised});

    auto *w = new MainWindow;
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY2(area.contains(w->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                              .arg(w->x())
                                                              .arg(w->y())
                                                              .arg(w->width())
                                                              .arg(w->height())
                                                              .arg(area.width())
                                                              .arg(area.height())));
    QVERIFY(w->minimumSize().width() <= area.width() && w->minimumSize().height() <= area.height());
    // Its normal place too: where nothing maximises it, that is what shows.
    QVERIFY2(area.contains(w->normalGeometry()),
             qPrintable(QStringLiteral("%1x%2")
                            .arg(w->normalGeometry().width())
                            .arg(w->normalGeometry().height())));

    // Maximised for want of room: not kept, so a start on a larger screen or
    // at scale 1 places the window afresh.
    QVERIFY(w->isMaximized());
    w->close();
    delete w;
    const WindowMemory::State saved = WindowMemory::load();
    QVERIFY(!saved.maximised);
    QCOMPARE(saved.geometry, QRect());
}

int main(int argc, char *argv[])
{
    // Before the application exists, as a user's environment would set it.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_ScaledStart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaledstart.moc"
