// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the main window: files beside the executable, placement, the
// catalogue choice, the start screen, and the temp folder at exit.
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/statusline.h"
#include "data/appfolder.h"
#include "dialogs/prompts.h"
#include "link/handsetlink.h"

#include "tempappfolder.h"
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <QAccessible>
#include <QStatusBar>
#include <QtTest>

// The catalogue, placement and screen choice are checked through static or free functions with
// tables; the other tests build a real MainWindow in a fresh application folder. Files the window
// should find at its start have to be written between init() and its construction.
class tst_Startup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void catalogue_data();
    void catalogue();
    void placement_data();
    void placement();
    void centredWindowKeepsItsSize_data();
    void centredWindowKeepsItsSize();
    void screenChoice();
    void construction();
    void portFileMissingWarns();
    void tempEmptiedAtExit();
    void startScreenControlsAreNamed();

private:
    QScopedPointer<TempAppFolder> m_dir;
};

// The new folder has no port.xml, so each window built here starts without a port and raises the
// box that portFileMissingWarns() checks; it is recorded in boxes() and does not wait for a click.
void tst_Startup::init()
{
    m_dir.reset(new TempAppFolder);
    QVERIFY(m_dir->isValid());
}

void tst_Startup::cleanup()
{
    m_dir.reset();
}

// The full locale decides, not its language part: zh_TW and zh_HK get the English file although
// they begin with zh.
void tst_Startup::catalogue_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("file");
    QTest::newRow("mainland China") << "zh_CN" << "translations/chinese.qm";
    QTest::newRow("Taiwan") << "zh_TW" << "translations/english.qm";
    QTest::newRow("Hong Kong") << "zh_HK" << "translations/english.qm";
    QTest::newRow("United States") << "en_US" << "translations/english.qm";
    QTest::newRow("C") << "C" << "translations/english.qm";
}

void tst_Startup::catalogue()
{
    QFETCH(QString, locale);
    QFETCH(QString, file);
    QCOMPARE(translationFileFor(locale), file);
    // Both catalogues ship and load.
    QTranslator t;
    // Loads from the build's output folder, so the catalogues must be built before this test runs.
    QVERIFY(t.load(QStringLiteral(SELVANE_BIN_DIR "/") + file));
}

// An empty "expected" means maximise. That is the answer unless the area is larger than 1280 x 800
// in both directions; equal in one is not enough.
void tst_Startup::placement_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("exactly 1280 x 800 maximises") << QRect(0, 0, 1280, 800) << QRect();
    QTest::newRow("wider but not higher") << QRect(0, 0, 1920, 800) << QRect();
    QTest::newRow("higher but not wider") << QRect(0, 0, 1280, 1000) << QRect();
    // Half of what is left over on each side: (1920 - 1280) / 2 = 320 and (1040 - 800) / 2 = 120.
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1040) << QRect(320, 120, 1280, 800);
    QTest::newRow("odd size rounds down") << QRect(0, 0, 1283, 803) << QRect(1, 1, 1280, 800);
    // The screen's own origin is added, or the window would land on the first screen.
    QTest::newRow("second screen to the right") << QRect(1920, 30, 2560, 1410)
                                                << QRect(1920 + 640, 30 + 305, 1280, 800);
}

void tst_Startup::placement()
{
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(MainWindow::placementFor(available), expected);
}

void tst_Startup::screenChoice()
{
    // The first and last rectangles overlap, so a point can lie on two screens.
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080),
                               QRect(0, 0, 1280, 800)};
    QCOMPARE(MainWindow::screenFor(screens, QPoint(2000, 10)), 1);
    QCOMPARE(MainWindow::screenFor(screens, QPoint(10, 10)), 2); // the last that holds it
    // A point on none of the screens falls back to the first one.
    QCOMPARE(MainWindow::screenFor(screens, QPoint(-50, -50)), 0);
    // With no screens there is no valid index, so a caller must check for -1 before using the
    // result.
    QCOMPARE(MainWindow::screenFor({}, QPoint()), -1);
}

void tst_Startup::centredWindowKeepsItsSize_data()
{
    QTest::addColumn<QRect>("available");
    QTest::newRow("full HD") << QRect(0, 0, 1920, 1040);
    // One pixel of spare height is enough to centre: the window goes to (10, 0), as 1 / 2 rounds
    // down to 0.
    QTest::newRow("just higher than 800") << QRect(0, 0, 1300, 801);
    QTest::newRow("813 high") << QRect(100, 20, 1400, 813);
}

void tst_Startup::centredWindowKeepsItsSize()
{
    // The start screen's box must not push the window past its placement, or
    // on a screen a little higher than 800 px its bottom runs off the screen.
    QFETCH(QRect, available);
    MainWindow w;
    // The area is passed in, so the result does not hang on the size of the offscreen screen.
    w.placeOn(available);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Pending layout work is done now; otherwise the size could be read before the box had a
    // chance to push the window larger.
    w.centralWidget()->layout()->activate();
    QCoreApplication::processEvents();
    QCOMPARE(w.size(), QSize(1280, 800));
    // A larger minimum would make the layout grow the window past the 800 px it was placed with.
    QVERIFY2(w.minimumSizeHint().height() <= 800,
             qPrintable(QString::number(w.minimumSizeHint().height())));
    // The status line has its own row below the box.
    const int status = w.statusBar()->minimumSizeHint().height();
    // The box must also fill the window: with a status line of 20 px it is at least 720 high.
    QVERIFY(w.findChild<QGroupBox *>(QStringLiteral("AdvertiseGroupBox"))->minimumHeight() >=
            800 - 60 - status);
}

void tst_Startup::construction()
{
    // Written and closed before the window is built, because the constructor reads it. The
    // characters outside ASCII show that the file is decoded as UTF-8.
    QFile qss(AppFolder::file(QStringLiteral("/config/StyleSheets.qss")));
    QVERIFY(qss.open(QIODevice::WriteOnly));
    qss.write("QPushButton { color: rgb(1, 2, 3); } /* 样式 */");
    qss.close();

    MainWindow w;
    QVERIFY(w.link());
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvane-remote controller 1.5.0"));
    QCOMPARE(w.m_lastPath, m_dir->path() + QStringLiteral("/config/"));
    QCOMPARE(w.m_styleSheet, QStringLiteral("QPushButton { color: rgb(1, 2, 3); } /* 样式 */"));
    QCOMPARE(w.styleSheet(), w.m_styleSheet);
    QCOMPARE(w.m_modelList, (QStringList{"ALDER", "BIRCH", "CEDAR", "MAPLE", "HAZEL", "ROWAN", "LARCH"}));
    QCOMPARE(w.m_data.m_module, 0);
    QCOMPARE(w.m_data.CANFrequency, quint8(20));
    QVERIFY(w.m_data.canFrames.isEmpty());

    auto *state = w.findChild<QLabel *>(QStringLiteral("label_state"));
    QVERIFY(state);
    // No port file: the heading does not claim a connection the status line denies.
    QCOMPARE(state->text(), w.statusLine()->connectionText());
    // QFont::family() returns the name that was asked for, so this holds on a machine without
    // Calibri.
    QCOMPARE(state->font().family(), QStringLiteral("Calibri"));
    QCOMPARE(state->font().pointSize(), 14);
    auto *website = w.findChild<QLabel *>(QStringLiteral("label_website"));
    QVERIFY(website && website->text().contains(QStringLiteral("Welcome to the official website")));
    auto *button = w.findChild<QPushButton *>(QStringLiteral("pushButton"));
    QVERIFY(button && button->text().isEmpty());
    QCOMPARE(button->styleSheet(), QStringLiteral("image: url(:/button/image/add.svg);"));
    auto *box = w.findChild<QGroupBox *>(QStringLiteral("AdvertiseGroupBox"));
    QVERIFY(box);
    // The offscreen screen is too small to centre on, so the window is
    // maximised; the box is sized from the height at placement (the form's
    // 605) less the top row, and keeps the window at that height.
    // less the top row and the status line below.
    const int status = w.statusBar()->minimumSizeHint().height();
    // The top row may take 40 to 60 px: with a status line of 20 px the box is between 525 and 545
    // high.
    QVERIFY2(box->minimumHeight() >= 605 - 60 - status && box->minimumHeight() <= 605 - 40 - status,
             qPrintable(QString::number(box->minimumHeight())));
    QVERIFY(w.minimumSizeHint().height() <= 605);
    QCOMPARE(box->font().pointSize(), 16);
}

void tst_Startup::portFileMissingWarns()
{
    MainWindow w;
    // The whole list is compared, so a second box at start-up would fail the test too.
    QCOMPARE(m_dir->boxes(), QStringList{"port.xml|open file failed!"});
    QVERIFY(!w.link()->serialPort());
}

void tst_Startup::tempEmptiedAtExit()
{
    const QString temp = m_dir->path() + QStringLiteral("/temp");
    QDir(temp).mkpath(QStringLiteral("sub/deeper"));
    // One file at each depth and one hidden file, so that emptying only the top level or only
    // visible entries is noticed.
    for (const QString &name : {QStringLiteral("/a.txt"), QStringLiteral("/.hidden"),
                                QStringLiteral("/sub/b.bin"), QStringLiteral("/sub/deeper/c")}) {
        QFile f(temp + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    {
        // The inner block destroys the window before the checks, as leaving the program would.
        MainWindow w;
    }
    QVERIFY(QDir(temp).exists());
    // Without Hidden a leftover dot file would not be listed and the check would pass.
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    // The clearing stops at the temp folder; its neighbour stays.
    QVERIFY(QFile::exists(m_dir->path() + QStringLiteral("/config")));
}

void tst_Startup::startScreenControlsAreNamed()
{
    // The start screen's picture button says what it does; whatever Tab stops at is named.
    MainWindow w;
    auto *button = w.findChild<QPushButton *>(QStringLiteral("pushButton"));
    QVERIFY(button);
    QVERIFY(!button->toolTip().isEmpty());
    int stops = 0;
    for (QWidget *c : w.findChildren<QWidget *>()) {
        // isVisibleTo() asks whether the widget would show along with the window, so the window
        // itself need not be on screen. The bit test also takes in StrongFocus, which contains
        // TabFocus, but not ClickFocus.
        if (!c->isVisibleTo(&w) || !(c->focusPolicy() & Qt::TabFocus)) continue;
        ++stops;
        // The interface belongs to Qt's accessibility cache and is not deleted here; it can be
        // null, hence the check before its name is read.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(c->objectName()));
    }
    // Guards against a loop that skipped every widget and so proved nothing.
    QVERIFY(stops >= 1);
}

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"
