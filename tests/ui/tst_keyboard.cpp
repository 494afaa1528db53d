// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard use of the hub and its pages: Tab visits every control once in reading
// order, each control has a name, the shortcuts sit on their buttons.
#include "app/prompts.h"
#include "data/appfolder.h"
#include "data/parameterset.h"
#include "pages/channellisteninterface.h"
#include "pages/parameterpage.h"
#include "pages/scrollpage.h"
#include "widgets/inputguard.h"

#include <QAccessible>
#include <QDialog>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

namespace {
QString sheet()
{
    // Without the file the sheet is empty and the test runs with unstyled widgets.
    QFile qss(QStringLiteral(SELVANE_BIN_DIR "/config/StyleSheets.qss"));
    return qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll()) : QString();
}

// The controls Tab should stop at: shown, enabled, taking Tab, not part of another.
QSet<QWidget *> stops(QWidget *root)
{
    QSet<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        // isVisible() is false for a widget whose parent is hidden, so controls in collapsed
        // sections drop out. Call this only after the sections are open and the window is shown.
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        bool inner = false;
        // A control inside another that takes Tab itself, such as the line edit of a spin box, is
        // no stop of its own. The walk ends at root, whose own focus policy does not matter.
        for (QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget())
            if (p->focusPolicy() & Qt::TabFocus) inner = true;
        if (!inner) out.insert(w);
    }
    return out;
}

// One visited control with its place at the time of the visit. The place is stored because
// scrolling to later controls moves the widgets.
struct Stop
{
    QWidget *widget;
    QRect rect; // on the page's content (scrolling taken out), or on the hub
};

// a comes before b when b starts a lower row, or sits right of a in the same row.
bool readsBefore(const QRect &a, const QRect &b)
{
    // Two controls share a row when the vertical centre of either lies within the other's height,
    // so tops need not match. With a from y 10 to 29 and b from 15 to 34, b's centre is 24: same
    // row, and the left edges decide.
    const bool sameRow = (b.center().y() >= a.top() && b.center().y() <= a.bottom()) ||
                         (a.center().y() >= b.top() && a.center().y() <= b.bottom());
    return sameRow ? b.left() > a.left() : b.center().y() > a.center().y();
}
} // namespace

class tst_Keyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tabVisitsEveryControlInReadingOrder_data();
    void tabVisitsEveryControlInReadingOrder();
    void shortcutsOnTheirButtons();
};

void tst_Keyboard::initTestCase()
{
    AppFolder::setPath(QStringLiteral(SELVANE_BIN_DIR));
    InputGuard::install();
    // Accepts each dialog handed to the hook, so none waits for a user.
    Prompts::setModalHook([](QDialog *d) { d->accept(); });
}

void tst_Keyboard::tabVisitsEveryControlInReadingOrder_data()
{
    // The streamed values must follow this column order. A plain literal is stored as a QString,
    // which is what the test fetches for page and catalogue. An empty catalogue means that no
    // translator is installed.
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("page"); // the navigation button
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("SBUS1") << 0 << 1 << "sbus1Config" << QString();
    QTest::newRow("SBUS2, english") << 0 << 1 << "sbus2Config"
                                    << "english";
    QTest::newRow("channel hold") << 0 << 1 << "holdConfig" << QString();
    QTest::newRow("comprehensive, Alder") << 0 << 1 << "comprehensiveConfig" << QString();
    QTest::newRow("comprehensive, Hazel, english") << 4 << 1 << "comprehensiveConfig"
                                                   << "english";
    QTest::newRow("radio module") << 0 << 1 << "rfradioConfig" << QString();
    QTest::newRow("buttons, Alder") << 0 << 1 << "buttonConfig" << QString();
    QTest::newRow("buttons, Maple, english") << 3 << 1 << "buttonConfig"
                                             << "english";
    QTest::newRow("accessory output") << 0 << 2 << "customConfig" << QString();
    QTest::newRow("accessory output, english") << 4 << 2 << "customConfig"
                                               << "english";
}

void tst_Keyboard::tabVisitsEveryControlInReadingOrder()
{
    QFETCH(int, model);
    QFETCH(int, module);
    QFETCH(QString, page);
    QFETCH(QString, catalogue);
    // Declared before the window, so it outlives it. Its destructor also uninstalls it, which
    // covers the checks that leave the test early. It is installed before the hub is built, so
    // texts set during construction are translated too.
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        QVERIFY(
            translator.load(QStringLiteral(SELVANE_BIN_DIR "/translations/%1.qm").arg(catalogue)));
        QCoreApplication::installTranslator(&translator);
    }
    ParameterSet data;
    data.modelIndex = model;
    data.m_module = module;
    for (int i = 0; i < 2; ++i) { // two frame rows on the accessory page
        data.canFrames.append(CanFrameRecord());
        data.canFrames.last().index = quint8(i);
    }
    // Kept equal to the number of records appended above.
    data.CANFrameCnt = 2;
    QWidget window;
    window.setStyleSheet(sheet());
    auto *hub = new ChannelListenInterface(data, &window);
    window.resize(1280, 800);
    // The window has no layout to size the hub, so both get the same fixed size. The rows compared
    // later depend on it.
    hub->resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    hub->button(page)->click();
    ParameterPage *shown = hub->page(hub->pageIndex());
    QVERIFY(shown);
    // Every section open: collapsed ones hide their controls and take no stop.
    if (auto *scroll = qobject_cast<ScrollPage *>(shown))
        for (int s = 0; s < scroll->sectionCount(); ++s)
            if (!scroll->isSectionOpen(s)) scroll->sectionHeader(s)->click();
    // Rendering the hub settles its pending layout and processEvents() delivers what the clicks
    // posted. Both must come before stops() and the positions are read.
    hub->grab();
    QCoreApplication::processEvents();

    // The first control: the navigation bar's left scroll button.
    QPushButton *first = hub->button(QStringLiteral("leftScaleButton"));
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    // Collected independently of the Tab order, from the widget tree alone, so the walk below has
    // something to be compared with.
    const QSet<QWidget *> expected = stops(hub);
    if (page == QLatin1String("customConfig")) { // the frame rows are in the round
        int rows = 0;
        for (QWidget *w : expected)
            rows += w->objectName() == QLatin1String("delFrame");
        QCOMPARE(rows, 2);
    }
    QVector<Stop> visited;
    auto *scroll = qobject_cast<ScrollPage *>(shown);
    // One turn more than there are stops, to see the return to the first: with 3 stops, turns 0 to
    // 2 record them and turn 3 breaks. A chain that misses the first control ends here too, and
    // the repeat or the count then fails below.
    for (int i = 0; i <= expected.size(); ++i) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        if (i > 0 && w == first) break;
        QRect r(w->mapTo(hub, QPoint(0, 0)), w->size());
        if (shown->isAncestorOf(w)) {
            // In view when reached; placed on the content for the order.
            QVERIFY2(shown->rect().contains(QRect(w->mapTo(shown, QPoint(0, 0)), w->size())),
                     qPrintable(w->accessibleName()));
            r = QRect(w->mapTo(shown, QPoint(0, 0)), w->size());
            // Adding the scroll offset turns the place in the view into one on the whole content.
            // A control at y 50 with the page scrolled by 300 gets 350, then 10350 with the shift
            // below. An action bar button at 760 becomes 100760, so the three areas sort in order
            // however far the page scrolled.
            if (scroll) r.translate(0, scroll->scrollOffset());
            r.translate(0, 10000); // the page's rows come after the navigation bar
        } else if (r.top() > shown->geometry().bottom()) {
            r.translate(0, 100000); // and before the action bar
        }
        visited.append({w, r});
        // The name is read through the accessibility interface, as assistive tools get it, so a
        // name derived from a button's text counts as well as one set explicitly.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QVERIFY2(
            !a->text(QAccessible::Name).trimmed().isEmpty(),
            qPrintable(QStringLiteral("%1 %2 has no name")
                           .arg(QLatin1String(w->metaObject()->className()), w->objectName())));
        QTest::keyClick(w, Qt::Key_Tab);
    }
    QSet<QWidget *> seen;
    for (const Stop &s : qAsConst(visited)) {
        // A control met twice means that Tab ran in a smaller loop or came back too early.
        QVERIFY2(!seen.contains(s.widget), qPrintable(s.widget->accessibleName()));
        seen.insert(s.widget);
    }
    for (QWidget *w : expected)
        QVERIFY2(seen.contains(w), qPrintable(QStringLiteral("never reached: %1 %2")
                                                  .arg(QLatin1String(w->metaObject()->className()),
                                                       w->accessibleName())));
    // The loop above shows that no expected stop is missing; equal sizes then rule out extra ones
    // that Tab reached.
    QCOMPARE(seen.size(), expected.size());
    // Comparing neighbours is enough to find the place where the order breaks, and the message
    // names both controls.
    for (int i = 1; i < visited.size(); ++i)
        QVERIFY2(readsBefore(visited.at(i - 1).rect, visited.at(i).rect),
                 qPrintable(QStringLiteral("%1 before %2")
                                .arg(visited.at(i - 1).widget->accessibleName(),
                                     visited.at(i).widget->accessibleName())));
    // Back-tab walks the same way back.
    QWidget *last = visited.last().widget;
    // The walk ended with the focus back on first, so one step backwards must land on the last
    // control visited.
    QTest::keyClick(first, Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), last);
    if (!catalogue.isEmpty()) QCoreApplication::removeTranslator(&translator);
}

void tst_Keyboard::shortcutsOnTheirButtons()
{
    // Default data and an unshown hub are enough, since only properties of the buttons are read.
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    const struct
    {
        const char *button;
        // Save, Open and HelpContents are standard keys that Qt resolves for the platform, so the
        // expected sequence can differ between systems.
        QKeySequence key;
    } keys[] = {{"saveData", QKeySequence(QStringLiteral("Ctrl+Return"))},
                {"readData", QKeySequence(Qt::Key_F5)},
                {"saveConfigFile", QKeySequence(QKeySequence::Save)},
                {"loadConfigFile", QKeySequence(QKeySequence::Open)},
                {"HelpInformation", QKeySequence(QKeySequence::HelpContents)}};
    for (const auto &k : keys) {
        QPushButton *b = hub.button(QLatin1String(k.button));
        QVERIFY(b);
        QCOMPARE(b->shortcut(), k.key);
        // The tooltip must show the key in the platform's own notation, the form a user sees.
        QVERIFY2(b->toolTip().contains(k.key.toString(QKeySequence::NativeText)),
                 qPrintable(b->toolTip()));
        // Where the platform has no binding for a standard key, the sequence is empty, and an
        // unset shortcut and any tooltip would pass the two checks above.
        QVERIFY(!k.key.isEmpty());
        QVERIFY(k.key != QKeySequence(QStringLiteral("Ctrl+W")));
    }
    // Buttons without text say what they do.
    for (const char *name : {"HelpInformation", "leftScaleButton", "rightScaleButton"})
        QVERIFY2(!hub.button(QLatin1String(name))->toolTip().isEmpty(), name);
}

// Supplies main() with a QApplication, which the widgets need. The moc include follows because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
