// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard use of the hub and its pages: Tab visits every control once in reading
// order, each control has a name, the shortcuts sit on their buttons.
#include "accessory/canreceive.h"
#include "accessory/datawidget.h"
#include "dialogs/mdlg.h"
#include "dialogs/prompts.h"
#include "data/appfolder.h"
#include "data/parameterset.h"
#include "help/helpwidget.h"
#include "pages/channellisteninterface.h"
#include "pages/parameterpage.h"
#include "pages/scrollpage.h"
#include "radio/logwidget.h"
#include "radio/rfparaconfig.h"
#include "views/alderinterface.h"
#include "views/hazelinterface.h"
#include "widgets/focusorder.h"
#include "widgets/inputguard.h"

#include <QAccessible>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <QtTest>
#include <memory>

namespace {
QString sheet()
{
    QFile qss(QStringLiteral(SELVANE_BIN_DIR "/config/StyleSheets.qss"));
    return qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll()) : QString();
}

// The controls Tab should stop at: shown, enabled, taking Tab, not the inner part of
// another (a spin box's field), and of exclusive choices only the chosen one.
QSet<QWidget *> stops(QWidget *root)
{
    QSet<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        bool inner = false;
        for (QWidget *c = w; c != root && c->parentWidget(); c = c->parentWidget())
            if (c->parentWidget()->focusProxy() == c) inner = true;
        const auto *choice = qobject_cast<QRadioButton *>(w);
        if (choice && choice->autoExclusive() && !choice->isChecked())
            for (QRadioButton *other : w->parentWidget()->findChildren<QRadioButton *>(
                     QString(), Qt::FindDirectChildrenOnly))
                if (other->isChecked()) inner = true;
        if (!inner) out.insert(w);
    }
    return out;
}

// Where a stop lies, for each container around it: the rect (in the container's
// coordinates, on the content of a scrolling page) of the container's child that holds it.
using Places = QHash<QWidget *, QRect>;

Places placesOf(QWidget *w, QWidget *root)
{
    Places out;
    for (QWidget *c = w; c && c != root; c = c->parentWidget()) {
        QWidget *parent = c->parentWidget();
        QRect r = c->geometry();
        if (auto *page = qobject_cast<ScrollPage *>(parent)) r.translate(0, page->scrollOffset());
        out.insert(parent, r);
    }
    return out;
}

// a comes before b when b starts a lower row, or sits right of a in the same row.
bool readsBefore(const QRect &a, const QRect &b)
{
    const bool sameRow = (b.center().y() >= a.top() && b.center().y() <= a.bottom()) ||
                         (a.center().y() >= b.top() && a.center().y() <= b.bottom());
    return sameRow ? b.left() > a.left() : b.center().y() > a.center().y();
}

// Compared where they part: in the innermost container that holds both.
bool readsBefore(QWidget *a, const Places &pa, const Places &pb)
{
    if (pb.contains(a)) return true; // a scrolling box before what it holds
    for (QWidget *c = a->parentWidget(); c; c = c->parentWidget())
        if (pa.contains(c) && pb.contains(c)) return readsBefore(pa.value(c), pb.value(c));
    return false;
}

QString describe(QWidget *w)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName(), w->accessibleName());
}

// Tab from first round the window: every stop once, in reading order, each in view on
// a scrolling page and named; Back-tab from first goes to the last.
void checkTabRound(QWidget *root, QWidget *first)
{
    first->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(first->hasFocus());
    const QSet<QWidget *> expected = stops(root);
    QVector<QPair<QWidget *, Places>> visited;
    for (int i = 0; i <= expected.size(); ++i) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        if (i > 0 && w == first) break;
        for (QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget())
            if (auto *page = qobject_cast<ScrollPage *>(p))
                QVERIFY2(page->rect().contains(QRect(w->mapTo(page, QPoint(0, 0)), w->size())),
                         qPrintable(describe(w) + QStringLiteral(" out of view")));
        visited.append({w, placesOf(w, root)});
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(describe(w) + QStringLiteral(" has no name")));
        QTest::keyClick(w, Qt::Key_Tab);
    }
    QSet<QWidget *> seen;
    for (const auto &v : qAsConst(visited)) {
        QVERIFY2(!seen.contains(v.first), qPrintable(describe(v.first) + " twice"));
        seen.insert(v.first);
    }
    for (QWidget *w : expected)
        QVERIFY2(seen.contains(w), qPrintable(QStringLiteral("never reached: ") + describe(w)));
    QCOMPARE(seen.size(), expected.size());
    for (int i = 1; i < visited.size(); ++i)
        QVERIFY2(
            readsBefore(visited.at(i - 1).first, visited.at(i - 1).second, visited.at(i).second),
            qPrintable(describe(visited.at(i - 1).first) + QStringLiteral(" before ") +
                       describe(visited.at(i).first)));
    QTest::keyClick(first, Qt::Key_Backtab);
    QTRY_COMPARE(QApplication::focusWidget(), visited.last().first);
}
// A row's catalogue (none for the source texts), in use while it lives.
class Catalogue
{
public:
    explicit Catalogue(const QString &name)
    {
        if (name.isEmpty()) return;
        m_loaded =
            m_translator.load(QStringLiteral(SELVANE_BIN_DIR "/translations/%1.qm").arg(name));
        if (m_loaded) QCoreApplication::installTranslator(&m_translator);
    }
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator; // leaves the application when destroyed
    bool m_loaded = true;
};
} // namespace

class tst_Keyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tabVisitsEveryControlInReadingOrder_data();
    void tabVisitsEveryControlInReadingOrder();
    void windowsTabRound_data();
    void windowsTabRound();
    void shortcutsOnTheirButtons();
};

void tst_Keyboard::initTestCase()
{
    AppFolder::setPath(QStringLiteral(SELVANE_BIN_DIR));
    InputGuard::install();
    Prompts::setModalHook([](QDialog *d) { d->accept(); });
}

void tst_Keyboard::tabVisitsEveryControlInReadingOrder_data()
{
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
    const Catalogue translation(catalogue);
    QVERIFY(translation.loaded());
    ParameterSet data;
    data.modelIndex = model;
    data.m_module = module;
    for (int i = 0; i < 2; ++i) { // two frame rows on the accessory page
        data.canFrames.append(CanFrameRecord());
        data.canFrames.last().index = quint8(i);
    }
    data.CANFrameCnt = 2;
    QWidget window;
    window.setStyleSheet(sheet());
    auto *hub = new ChannelListenInterface(data, &window);
    window.resize(1280, 800);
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
    hub->grab();
    QCoreApplication::processEvents();

    if (page == QLatin1String("customConfig")) { // the frame rows are in the round
        int rows = 0;
        for (QWidget *w : stops(hub))
            rows += w->objectName() == QLatin1String("delFrame");
        QCOMPARE(rows, 2);
    }
    // From the first control: the navigation bar's left scroll button.
    checkTabRound(&window, hub->button(QStringLiteral("leftScaleButton")));
}

void tst_Keyboard::windowsTabRound_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("catalogue");
    for (const char *w : {"radio parameters", "link report log", "help", "CAN receive",
                          "confirmation", "data parse", "Alder view", "Hazel view"}) {
        QTest::newRow(w) << QString::fromLatin1(w) << QString();
        QTest::newRow(qPrintable(QStringLiteral("%1, english").arg(QLatin1String(w))))
            << QString::fromLatin1(w) << QStringLiteral("english");
    }
}

void tst_Keyboard::windowsTabRound()
{
    QFETCH(QString, window);
    QFETCH(QString, catalogue);
    const Catalogue translation(catalogue);
    QVERIFY(translation.loaded());
    ParameterSet data;
    CanFrameRecord frame;
    frame.dataLength = 8;
    frame.configuredBytes = 0x05; // a linear byte 0 and a nonlinear byte 2
    frame.nonlinearBytes = 0x04;
    data.canFrames.append(frame);
    data.linearNames = QStringList{QStringLiteral("CH1"), QStringLiteral("NONE")};
    data.nonlinearNames = QStringList{QStringLiteral("SW1"), QStringLiteral("NONE")};
    std::unique_ptr<QWidget> w;
    if (window == QLatin1String("radio parameters"))
        w = std::make_unique<RFParaConfig>();
    else if (window == QLatin1String("link report log"))
        w = std::make_unique<logWidget>();
    else if (window == QLatin1String("help"))
        w = std::make_unique<HelpWidget>(
            catalogue.isEmpty() ? QStringLiteral("zh_CN") : QStringLiteral("en_US"), nullptr);
    else if (window == QLatin1String("CAN receive"))
        w = std::make_unique<canReceive>();
    else if (window == QLatin1String("confirmation"))
        w = std::make_unique<MDlg>(true);
    else if (window == QLatin1String("data parse"))
        w = std::make_unique<DataWidget>(data, 0);
    else if (window == QLatin1String("Alder view"))
        w = std::make_unique<AlderInterface>();
    else
        w = std::make_unique<HazelInterface>();
    w->setStyleSheet(sheet());
    w->resize(qMax(w->width(), 1000), qMax(w->height(), 700));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->grab(); // painted layouts place their widgets
    QCoreApplication::processEvents();
    const QList<QWidget *> order = FocusOrder::readingOrder(w.get());
    QVERIFY(!order.isEmpty());
    checkTabRound(w.get(), order.first());
}

void tst_Keyboard::shortcutsOnTheirButtons()
{
    ParameterSet data;
    ChannelListenInterface hub(data, nullptr);
    const struct
    {
        const char *button;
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
        QVERIFY2(b->toolTip().contains(k.key.toString(QKeySequence::NativeText)),
                 qPrintable(b->toolTip()));
        QVERIFY(!k.key.isEmpty());
        QVERIFY(k.key != QKeySequence(QStringLiteral("Ctrl+W")));
    }
    // Buttons without text say what they do.
    for (const char *name : {"HelpInformation", "leftScaleButton", "rightScaleButton"})
        QVERIFY2(!hub.button(QLatin1String(name))->toolTip().isEmpty(), name);
}

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
