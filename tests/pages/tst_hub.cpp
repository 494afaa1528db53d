// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/appfolder.h"
#include "data/parameterset.h"
#include "dialogs/prompts.h"
#include "help/helpwidget.h"
#include "pages/buttonconfig.h"
#include "pages/channellisteninterface.h"
#include "pages/parameterpage.h"
#include "pages/sbusconfig.h"

#include "widgets/mcalculator.h"
#include "widgets/mspinbox.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using Hub = ChannelListenInterface;
// Lets the list travel inside a QVariant, which the data table of navigationByModule needs for its
// "list" column and for QFETCH.
Q_DECLARE_METATYPE(QList<ChannelListenInterface::Interface>)

namespace {
// Object names in the order of the hub's indexes: an Interface value picks its entry here, and
// switchingMarksCurrentButton compares the first seven positions with pageIndex(). Moving an entry
// breaks both uses.
const char *const buttonNames[14] = {
    "sbus1Config",   "sbus2Config",    "holdConfig",      "buttonConfig", "comprehensiveConfig",
    "rfradioConfig", "customConfig",   "HelpInformation", "returnButton", "saveData",
    "readData",      "saveConfigFile", "loadConfigFile",  "factoryReset"};

// Measures in the regular weight even if the hub's font were bold. The current page's button is
// drawn bold, yet its expected width comes from this regular measure, so widths do not depend on
// which page is open.
int textWidth(const Hub &hub, const QString &text)
{
    QFont f = hub.font();
    f.setBold(false);
    return QFontMetrics(f).horizontalAdvance(text);
}

// Layout happens while painting.
void layOut(Hub &hub)
{
    // The picture is thrown away; rendering it forces a paint, so geometry and visibility read
    // afterwards are up to date.
    hub.grab();
}

// Object names of the entries on show, in navigation order. isVisibleTo asks about the button
// relative to the hub, so the answer does not depend on the hub itself being on screen.
QStringList shownNavigation(const Hub &hub)
{
    QStringList shown;
    for (Hub::Interface e : hub.navigationList()) {
        QPushButton *b = hub.button(QLatin1String(buttonNames[e]));
        if (b->isVisibleTo(&hub)) shown << b->objectName();
    }
    return shown;
}
} // namespace

// Each test builds its own ParameterSet and hub, so page, scroll offset and data start fresh.
// Shared between tests are only the application folder and the dialog hook set up in initTestCase,
// and the list of recorded boxes.
class tst_Hub : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void buttons();
    void navigationByModule_data();
    void navigationByModule();
    void loadsModelFile();
    void returnAsksForTheModelView();
    void missingModelFileWarns();
    void switchingMarksCurrentButton_data();
    void switchingMarksCurrentButton();
    void ownHandlersRunFirst();
    void navigatedHubOnlyAsks();
    void sbusPageServesBothOutputs();
    void pagesWorkOnTheHubsSet();
    void geometry();
    void narrowWindowScrolls();
    void returnResetsOffsetKeepsPage();
    void helpButtonOpensOneWindow();
    void closeReports();
    void styleSheetImages();

private:
    // Stands in as the application folder for the whole run and is deleted with the test object.
    QTemporaryDir m_dir;
    // Filled by the modal hook and emptied by init, so a test sees just the boxes of its own run.
    QList<QPair<QString, QString>> m_boxes; // title, text of each box shown
};

void tst_Hub::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // QFile::copy does not create folders, so config has to exist before the model file is copied
    // into it.
    QVERIFY(QDir(m_dir.path()).mkpath("config"));
    // One readable model file (Alder); the others are missing.
    QVERIFY(QFile::copy(QStringLiteral(SELVANE_FIXTURE_DIR "/modeldefaults/full.xml"),
                        m_dir.filePath("config/AlderConfig.xml")));
    // Has to come before the first hub is built, because the hub's constructor already looks for
    // its model file under this folder.
    AppFolder::setPath(m_dir.path());
    // Accepts each dialog handed to the hook, so that no modal box waits for a user and stalls the
    // run. Message boxes leave their title and text behind for the tests to check.
    Prompts::setModalHook([this](QDialog *d) {
        if (auto *box = qobject_cast<QMessageBox *>(d))
            m_boxes.append({box->windowTitle(), box->text()});
        d->accept();
    });
}

void tst_Hub::cleanupTestCase()
{
    // The hook captures this test object, so it is taken out before the object goes away.
    Prompts::setModalHook(nullptr);
    AppFolder::setPath(QString());
}

void tst_Hub::init()
{
    // Qt Test calls init before each test function and again before each data row, so rows do not
    // see one another's boxes.
    m_boxes.clear();
}

void tst_Hub::buttons()
{
    ParameterSet data;
    Hub hub(data, nullptr);
    const char *const texts[14] = {"SBUS1设置", "SBUS2设置",  "通道保持", "按钮设置",    "综合设置",
                                   "图传设置",  "自定义设置", "",         "返 回",       "写入数据",
                                   "读取数据",  "保存配置",   "加载配置", "恢复出厂设置"};
    for (int i = 0; i < 14; ++i) {
        QPushButton *b = hub.button(QLatin1String(buttonNames[i]));
        QVERIFY2(b, buttonNames[i]);
        QCOMPARE(b->text(), QString::fromUtf8(texts[i]));
    }
    // The two scroll buttons are not in buttonNames, as they are not navigation entries or
    // actions, so they are looked up separately.
    QVERIFY(hub.button("leftScaleButton"));
    QVERIFY(hub.button("rightScaleButton"));
    QCOMPARE(hub.pageIndex(), 0);
    QCOMPARE(hub.scrollOffset(), 0);
    // Without a module there is no module page.
    QCOMPARE(hub.page(5), nullptr);
    QCOMPARE(hub.page(6), nullptr);
    // Index 7 is the help entry, which opens a window instead of a page, and -1 is out of range:
    // both give null.
    QCOMPARE(hub.page(7), nullptr);
    QCOMPARE(hub.page(-1), nullptr);
}

void tst_Hub::navigationByModule_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<QList<Hub::Interface>>("list");
    QTest::addColumn<bool>("radioShown");
    QTest::addColumn<bool>("customShown");
    // The five entries every module setting has. A module adds its own entry after these and
    // before Help, which stays last: module 1 gives seven entries ending in RfRadio, Help.
    const QList<Hub::Interface> pages{Hub::Sbus1, Hub::Sbus2, Hub::Hold, Hub::Button,
                                      Hub::Comprehensive};
    QTest::newRow("no module") << 0 << (pages + QList<Hub::Interface>{Hub::Help}) << false << false;
    QTest::newRow("radio module") << 1 << (pages + QList<Hub::Interface>{Hub::RfRadio, Hub::Help})
                                  << true << false;
    QTest::newRow("accessory module")
        << 2 << (pages + QList<Hub::Interface>{Hub::Custom, Hub::Help}) << false << true;
}

void tst_Hub::navigationByModule()
{
    QFETCH(int, module);
    QFETCH(QList<Hub::Interface>, list);
    QFETCH(bool, radioShown);
    QFETCH(bool, customShown);
    ParameterSet data;
    data.m_module = module;
    Hub hub(data, nullptr);
    QCOMPARE(hub.navigationList(), list);
    hub.resize(1600, 800);
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    layOut(hub);
    // isVisible is true only when the hub is on screen too, so this has to follow the wait for the
    // window.
    QCOMPARE(hub.button("rfradioConfig")->isVisible(), radioShown);
    QCOMPARE(hub.button("customConfig")->isVisible(), customShown);
    QCOMPARE(shownNavigation(hub).size(), list.size()); // wide enough for all
}

void tst_Hub::loadsModelFile()
{
    ParameterSet data;
    data.modelIndex = 0;
    Hub hub(data, nullptr);
    // Building the hub is enough to load the model: index 0 leads to AlderConfig.xml, and an empty
    // list means it opened without a warning. The names and the baud rate below come from that
    // file.
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(data.channelMapNames, (QStringList{"T1", "T2", "S1", "NONE"}));
    QCOMPARE(data.baud, 115200);
}

void tst_Hub::returnAsksForTheModelView()
{
    // The hub works on the set it is given and asks for the view by signal.
    ParameterSet data;
    Hub hub(data, nullptr);
    QVERIFY(m_boxes.isEmpty()); // model index 0, whose file is there
    // A spy records only what is emitted after it is made, so it must exist before the click.
    QSignalSpy back(&hub, &Hub::signal_showModelView);
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    hub.button("returnButton")->click();
    QVERIFY(hub.isHidden());
    QCOMPARE(back.count(), 1);
}

void tst_Hub::missingModelFileWarns()
{
    ParameterSet data;
    data.modelIndex = 2;
    // Differs from the 115200 in the readable model file, so the comparison below shows that a
    // failed load leaves the value alone.
    data.baud = 9600;
    Hub hub(data, nullptr);
    // A failed QCOMPARE leaves the function, so first() below is not reached with an empty list.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().first, QStringLiteral("CedarConfig.xml"));
    QCOMPARE(m_boxes.first().second, QStringLiteral("open file failed!"));
    QCOMPARE(data.baud, 9600);
    QVERIFY(data.channelMapNames.isEmpty());
}

void tst_Hub::switchingMarksCurrentButton_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("button");
    // Serves both as the expected pageIndex() and as the button's position in buttonNames. Indexes
    // 5 and 6 need module 1 and 2, since those pages do not exist otherwise.
    QTest::addColumn<int>("index");
    QTest::newRow("SBUS2") << 0 << "sbus2Config" << 1;
    QTest::newRow("hold") << 0 << "holdConfig" << 2;
    QTest::newRow("buttons") << 0 << "buttonConfig" << 3;
    QTest::newRow("comprehensive") << 0 << "comprehensiveConfig" << 4;
    QTest::newRow("radio") << 1 << "rfradioConfig" << 5;
    QTest::newRow("accessory") << 2 << "customConfig" << 6;
}

void tst_Hub::switchingMarksCurrentButton()
{
    QFETCH(int, module);
    QFETCH(QString, button);
    QFETCH(int, index);
    ParameterSet data;
    data.m_module = module;
    Hub hub(data, nullptr);
    hub.resize(1600, 800);
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    QTest::mouseClick(hub.button(button), Qt::LeftButton);
    QCOMPARE(hub.pageIndex(), index);
    layOut(hub);
    for (int i = 0; i < 14; ++i) {
        QPushButton *b = hub.button(QLatin1String(buttonNames[i]));
        // Checked over all 14 buttons, so a mark left on the old button fails as surely as one
        // missing on the new.
        const bool current = i == index;
        QCOMPARE(b->font().bold(), current);
        QCOMPARE(b->palette().color(QPalette::ButtonText), QColor(current ? Qt::white : Qt::black));
    }
    // Back to the first page: the marks follow.
    QTest::mouseClick(hub.button("sbus1Config"), Qt::LeftButton);
    layOut(hub);
    QCOMPARE(hub.pageIndex(), 0);
    QVERIFY(hub.button("sbus1Config")->font().bold());
    QVERIFY(!hub.button(button)->font().bold());
    if (ParameterPage *p = hub.page(0)) {
        QVERIFY(p->isVisible());
        // The page takes the full width and leaves 60 pixels above and 60 below for the button
        // bands: at a height of 800 it is 680 high.
        QCOMPARE(p->geometry(), QRect(0, 60, 1600, 800 - 120));
    }
}

void tst_Hub::ownHandlersRunFirst()
{
    // The main window connects after construction and reads the page index in
    // its slot: it must already be the new one.
    ParameterSet data;
    Hub hub(data, nullptr);
    int seen = -1;
    // Qt runs directly connected slots in the order they were connected. This one comes after the
    // hub's own from construction, so it should read 2. The initial -1 is no page index and would
    // show that the slot did not run.
    connect(hub.button("holdConfig"), &QPushButton::clicked, &hub, [&] { seen = hub.pageIndex(); });
    hub.button("holdConfig")->click();
    QCOMPARE(seen, 2);
}

void tst_Hub::navigatedHubOnlyAsks()
{
    // Navigated, a click is a request: the page changes when the one who
    // navigates says so, and only once.
    ParameterSet data;
    Hub hub(data, nullptr);
    hub.setNavigated(true);
    // The spy stores the signal's argument in a QVariant, which needs PageId known to the
    // meta-type system before the spy is made.
    qRegisterMetaType<PageId>();
    QSignalSpy pages(&hub, &Hub::pageRequested);
    QSignalSpy back(&hub, &Hub::modelViewRequested);
    QSignalSpy left(&hub, &Hub::signal_showModelView);
    hub.button("holdConfig")->click();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.at(0).at(0).value<PageId>(), PageId::Hold);
    // The request was sent, but the page stays where it was until goTo is called.
    QCOMPARE(hub.pageIndex(), 0);
    hub.goTo(PageId::Hold);
    QCOMPARE(hub.pageIndex(), 2);
    QVERIFY(hub.page(0)->isHidden());
    hub.button("returnButton")->click();
    QCOMPARE(back.size(), 1);
    // In navigated mode the return button emits only modelViewRequested; signal_showModelView
    // follows from leaveForModelView, called by whoever navigates.
    QVERIFY(left.isEmpty());
    hub.leaveForModelView();
    QCOMPARE(left.size(), 1);
}

void tst_Hub::sbusPageServesBothOutputs()
{
    ParameterSet data;
    Hub hub(data, nullptr);
    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    QVERIFY(sbus);
    // Indexes 0 and 1 share one widget. Its button selects the output it shows, so a pointer to
    // the page does not tell SBUS1 from SBUS2.
    QCOMPARE(hub.page(1), sbus);
    hub.button("sbus2Config")->click();
    QCOMPARE(sbus->currentOutput(), 1);
    hub.button("holdConfig")->click();
    QVERIFY(sbus->isHidden());
    hub.button("sbus1Config")->click();
    // The page was left while showing output 1; coming back through the SBUS1 button must both
    // show it and set the output again.
    QCOMPARE(sbus->currentOutput(), 0);
    QVERIFY(!sbus->isHidden());
}

void tst_Hub::pagesWorkOnTheHubsSet()
{
    // The pages are handed the hub's set: they show the model file's values
    // and store their writes into it.
    ParameterSet data;
    Hub hub(data, nullptr);
    QVERIFY(!data.keyMapNames.isEmpty());
    auto *buttons = qobject_cast<ButtonConfig *>(hub.page(3));
    QVERIFY(buttons);
    QCOMPARE(buttons->increaseCombo(0)->count(), data.keyMapNames.size());
    QCOMPARE(buttons->stepBox(0)->currentValue(), double(data.ckeyMap[0][2]));
    buttons->stepBox(0)->setCurrentValue(42);
    // Calling writeList is what stores the boxes into the set, besides returning the writes. The
    // value in data can therefore be compared only after this line.
    QCOMPARE(buttons->writeList().size(), 3);
    QCOMPARE(data.ckeyMap[0][2], 42);

    auto *sbus = qobject_cast<SbusConfig *>(hub.page(0));
    QVERIFY(sbus);
    QCOMPARE(sbus->mappingCombo(0)->count(), data.channelMapNames.size());
    sbus->leftTravelBox(2)->setCurrentValue(77);
    // Called for its storing alone. The first index of leftTrip below is the output, 0 for SBUS1,
    // and the second is the channel.
    sbus->writeList();
    QCOMPARE(data.leftTrip[0][2], 77);
}

void tst_Hub::geometry()
{
    ParameterSet data;
    Hub hub(data, nullptr);
    const int w = 1000, h = 610, u = 30; // u = h / 20
    hub.resize(w, h);
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    layOut(hub);
    // 1000 / 8 = 125, so the return button starts at 1000 - 125 - 5 = 870. The right scroll button
    // starts at 850 and is 15 wide, which leaves a gap of 5 before it.
    const int b = w / 8;
    QCOMPARE(hub.button("leftScaleButton")->geometry(), QRect(5, 10, 15, 30));
    QCOMPARE(hub.button("returnButton")->geometry(), QRect(w - b - 5, 10, b, u));
    QCOMPARE(hub.button("rightScaleButton")->geometry(), QRect(w - 15 - b - 10, 10, 15, u));

    // Navigation entries side by side from the left scroll button on.
    int x = 15 + 10;
    for (const char *name : {"sbus1Config", "sbus2Config", "holdConfig"}) {
        QPushButton *button = hub.button(name);
        // The cast cuts the fraction off, as the hub's layout is expected to: a text 51 pixels
        // wide gives 61.2 and so a button of 61.
        const int width = int(1.2 * textWidth(hub, button->text()));
        QCOMPARE(button->geometry(), QRect(x, 10, width, u));
        x += width + 5;
    }

    // Action buttons in the bottom band.
    x = 15;
    for (const char *name :
         {"saveData", "readData", "saveConfigFile", "loadConfigFile", "factoryReset"}) {
        QPushButton *button = hub.button(name);
        const int width = int(1.2 * textWidth(hub, button->text()));
        // With h = 610 the row starts at y = 575 and is 30 high, which leaves 5 pixels below it.
        QCOMPARE(button->geometry(), QRect(x, h - 45 + 10, width, u));
        x += width + 5;
    }
}

void tst_Hub::narrowWindowScrolls()
{
    ParameterSet data;
    data.m_module = 1;
    Hub hub(data, nullptr);
    hub.resize(400, 600);
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    layOut(hub);

    // Entries are taken from the left until the next would reach the room left.
    const int u = 30, available = 400 - 400 / 8 - u - 25;
    QStringList fitting;
    int sum = 0;
    for (Hub::Interface e : hub.navigationList()) {
        const QString name = QLatin1String(buttonNames[e]);
        // Help has no text and counts as a square of side u. The gaps of 5 between buttons are not
        // part of the sum.
        sum += e == Hub::Help ? u : int(1.2 * textWidth(hub, hub.button(name)->text()));
        // The room is 400 - 50 - 30 - 25 = 295. An entry that brings the sum to 294 still fits,
        // while one that reaches exactly 295 is left out.
        if (sum >= available) break;
        fitting << name;
    }
    // Makes sure the window really is too narrow; if all entries fitted, the scrolling below would
    // prove little.
    QVERIFY(fitting.size() < hub.navigationList().size());
    QCOMPARE(shownNavigation(hub), fitting);

    QPushButton *right = hub.button("rightScaleButton");
    QPushButton *left = hub.button("leftScaleButton");
    QTest::mouseClick(right, Qt::LeftButton);
    layOut(hub);
    QCOMPARE(hub.scrollOffset(), 1);
    const QStringList shifted = shownNavigation(hub);
    QVERIFY(!shifted.contains("sbus1Config"));
    QCOMPARE(shifted.first(), QStringLiteral("sbus2Config"));
    QVERIFY(!hub.button("sbus1Config")->isVisible());

    // Scrolling stops at the last entry, which is then shown first.
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(right, Qt::LeftButton);
    layOut(hub);
    // Seven entries with module 1, so the offset stops at 6, although eleven clicks to the right
    // were made in all.
    QCOMPARE(hub.scrollOffset(), hub.navigationList().size() - 1);
    QCOMPARE(shownNavigation(hub), QStringList{"HelpInformation"});
    QCOMPARE(hub.button("HelpInformation")->geometry(), QRect(15 + 10, 10, u, u));

    // More clicks than the offset of 6 needs, so this also checks that scrolling left stops at 0.
    for (int i = 0; i < 10; ++i)
        QTest::mouseClick(left, Qt::LeftButton);
    layOut(hub);
    QCOMPARE(hub.scrollOffset(), 0);
    QCOMPARE(shownNavigation(hub), fitting);
}

void tst_Hub::returnResetsOffsetKeepsPage()
{
    ParameterSet data;
    Hub hub(data, nullptr);
    hub.resize(400, 600);
    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    layOut(hub);
    QTest::mouseClick(hub.button("sbus2Config"), Qt::LeftButton);
    QTest::mouseClick(hub.button("rightScaleButton"), Qt::LeftButton);
    QTest::mouseClick(hub.button("rightScaleButton"), Qt::LeftButton);
    // Without a module there are six entries, so two steps stay clear of the upper limit.
    QCOMPARE(hub.scrollOffset(), 2);

    QTest::mouseClick(hub.button("returnButton"), Qt::LeftButton);
    QVERIFY(hub.isHidden());
    QCOMPARE(hub.scrollOffset(), 0);
    // Return clears the scroll offset but not the page, so showing the hub again brings back SBUS2
    // with the bar at its start.
    QCOMPARE(hub.pageIndex(), 1);

    hub.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hub));
    layOut(hub);
    // value(0) gives an empty string for an empty list, so a bar with no entries fails the
    // comparison instead of asserting.
    QCOMPARE(shownNavigation(hub).value(0), QStringLiteral("sbus1Config"));
    QVERIFY(hub.button("sbus2Config")->font().bold());
}

void tst_Hub::helpButtonOpensOneWindow()
{
    ParameterSet data;
    Hub hub(data, nullptr);
    QPushButton *help = hub.button("HelpInformation");
    QVERIFY(!hub.helpWidget());
    help->click();
    // A QPointer turns null when the widget is deleted, which lets the test watch for the deletion
    // further down.
    QPointer<HelpWidget> first = hub.helpWidget();
    QVERIFY(first);
    QCOMPARE(first->parent(), &hub);
    // The hub has not been shown here. An embedded child would not be visible then, so this holds
    // only because the help is a window of its own despite its parent.
    QVERIFY(first->isVisible());

    help->click();
    QCOMPARE(hub.helpWidget(), first.data());
    QCOMPARE(hub.findChildren<HelpWidget *>().size(), 1);
    QVERIFY(first->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(first->isVisible());

    // Closed: the window goes away and the next press opens a new one.
    first->close();
    // The hub must drop its reference as soon as the window closes. The object itself may be
    // deleted later from the event loop, hence the waiting check on the next line.
    QVERIFY(!hub.helpWidget());
    QTRY_VERIFY(!first);
    help->click();
    QVERIFY(hub.helpWidget());
    QVERIFY(hub.helpWidget()->isVisible());
}

void tst_Hub::closeReports()
{
    ParameterSet data;
    // Created on the heap because closing the hub deletes it, which the guard confirms; a hub on
    // the stack would then be destroyed twice.
    auto *hub = new Hub(data, nullptr);
    QPointer<Hub> guard(hub);
    QSignalSpy closed(hub, &Hub::signal_closeEvent);
    hub->show();
    hub->close();
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(!guard);
}

namespace {
// At namespace scope because Qt takes a plain function as message handler, which cannot capture a
// local list.
QStringList messages;
void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    messages << text;
}
} // namespace

void tst_Hub::styleSheetImages()
{
    QFile qss(QStringLiteral(SELVANE_BIN_DIR "/config/StyleSheets.qss"));
    QVERIFY(qss.open(QIODevice::ReadOnly));
    const QString sheet = QString::fromUtf8(qss.readAll());

    // Every picture the sheet names is compiled in and can be drawn.
    QStringList names;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("url\\((:/[^)]+)\\)")).globalMatch(sheet);
    while (it.hasNext())
        names << it.next().captured(1);
    // Guards against a pattern that finds nothing, with which the loop below would say nothing
    // about the sheet.
    QVERIFY(names.size() > 20);
    // And those the pages and windows set themselves.
    names << ":/button/image/add.svg"
          << ":/button/image/add_gray.svg"
          << ":/button/image/flush.svg"
          << ":/button/image/flush_gray.svg"
          << ":/button/image/config.svg"
          << ":/button/image/config_gray.svg"
          << ":/button/image/connect.svg"
          << ":/button/image/disconnect.svg"
          << ":/button/image/dropDown.png"
          << ":/button/image/takeBack.png"
          << ":/button/image/SNR.png"
          << ":/logo/image/logo.png";
    names.removeDuplicates();
    for (const QString &name : qAsConst(names)) {
        QVERIFY2(QFile::exists(name), qPrintable(name));
        // Existence alone does not show that the format can be read. A pixmap that is not null
        // means Qt could decode the picture, SVG ones included.
        QVERIFY2(!QIcon(name).pixmap(32, 32).isNull(), qPrintable(name));
    }
    QCOMPARE(QImage(":/button/image/SNR.png").height(), 25);

    // The sheet parses: Qt only says so on its message stream.
    messages.clear();
    // The previous handler is kept so that it can be put back once the block has ended. By then
    // the hub and window are destroyed, so messages from their destruction are collected as well.
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        ParameterSet data;
        QWidget window;
        window.setStyleSheet(sheet);
        // Built after the window and its sheet, so it is styled from the start. Being declared
        // later, it is also destroyed first and leaves its parent before the parent would delete
        // it.
        Hub hub(data, &window);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        hub.resize(800, 600);
        layOut(hub);
    }
    qInstallMessageHandler(previous);
    // Only messages that mention parsing fail the test; other output collected in the block is
    // ignored.
    for (const QString &m : qAsConst(messages))
        QVERIFY2(!m.contains(QLatin1String("parse"), Qt::CaseInsensitive), qPrintable(m));
}

QTEST_MAIN(tst_Hub)
#include "tst_hub.moc"
