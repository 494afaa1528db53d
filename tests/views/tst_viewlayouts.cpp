// SPDX-License-Identifier: GPL-3.0-or-later
// Where the model views put their controls, read back from the children after a paint.
// The rectangles were worked out by hand from the layout tables for the sizes named.

#include "views/cedarinterface.h"
#include "views/mapleinterface.h"
#include "views/modelview.h"
#include "views/modelviewfactory.h"
#include "views/rowaninterface.h"
#include "widgets/sbuschannel.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// Checks the geometry of seven model views, first against tables of exact rectangles and then
// against rules that hold across sizes. One set of views is built up front and shared by the
// tests, so a test that resizes a view paints it back to 1280 x 800 for the tests that assume that
// size. Each check goes through a lookup that turns a control's name into a rectangle, after a
// resize and an off-screen paint have laid the view out. The enumerators index the view array and
// the row tags and are also the numbers given to the factory, so their order has to agree with it.
enum Model
{
    Alder,
    Birch,
    Cedar,
    Maple,
    Hazel,
    Rowan,
    Larch
};

// Child geometry by object name; the painted lights by their own accessors.
QRect placed(ModelView *view, const QString &name)
{
    // The stop light is asked of the view itself because it is painted and has no child widget to
    // find. A view of another type gives a null rectangle, which cannot match an expected one of
    // positive size.
    if (name == QLatin1String("stopLight")) {
        if (auto *m = qobject_cast<MapleInterface *>(view)) return m->stopLightRect();
        if (auto *r = qobject_cast<RowanInterface *>(view)) return r->stopLightRect();
        return QRect();
    }
    if (name == QLatin1String("returnKey")) {
        auto *c = qobject_cast<CedarInterface *>(view);
        return c ? c->returnKeyRect() : QRect();
    }
    // The search is recursive, and geometry() is relative to the found widget's own parent. A
    // misspelt or absent name also ends as a null rectangle, so it shows up as a failed comparison
    // rather than a crash.
    QWidget *w = view->findChild<QWidget *>(name);
    return w ? w->geometry() : QRect();
}

// The view is never shown, so a resize alone would leave its resize event pending. grab() delivers
// it and renders into a pixmap that is thrown away, and positions read before that may be stale.
void paintAt(ModelView *view, const QSize &size)
{
    view->resize(size);
    view->grab(); // lays out on paint
}
} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase first and cleanupTestCase
// last. A slot ending in _data fills the table for the slot of the same name without the suffix,
// which then runs once per row.
class TestViewLayouts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void at1280x800_data();
    void at1280x800();
    void namedRectangles_data();
    void namedRectangles();
    void sticksSpanTheMiddle();
    void frameButtons();

private:
    // Indexed by Model. The length 7 is repeated in the loops and in the tag array, so a new model
    // means changing all of them together.
    std::unique_ptr<ModelView> m_views[7];
};

void TestViewLayouts::initTestCase()
{
    for (int m = 0; m < 7; ++m) {
        m_views[m].reset(createModelView(m, nullptr));
        paintAt(m_views[m].get(), QSize(1280, 800));
    }
}

void TestViewLayouts::cleanupTestCase()
{
    // Deletes the views while the QApplication made by QTEST_MAIN still exists, as widgets need
    // it.
    for (auto &v : m_views)
        v.reset();
}

void TestViewLayouts::at1280x800_data()
{
    // 1280 x 800: u = 40, c = 307, q = 76, bh = 60.
    QTest::addColumn<int>("model");
    // Column names and types must match the QFETCH lines of the test, and each row streams its
    // values in this same order.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");
    auto row = [](int model, const char *name, int x, int y, int w, int h) {
        // Listed in enum order, since the model number picks the word for the tag; Alder with F5
        // is reported as "alder F5".
        static const char *const models[7] = {"alder", "birch", "cedar", "maple",
                                              "hazel", "rowan", "larch"};
        QTest::addRow("%s %s", models[model], name)
            << model << QString::fromLatin1(name) << QRect(x, y, w, h);
    };

    // The shared frame: bars fill four fifths of each channel row.
    row(Alder, "sbus1_1", 66, 125, 246, 40);
    // Sixteen channel rows, each u = 40 high, put the last bar 15 * 40 = 600 below the first: 125
    // + 600 = 725.
    row(Alder, "sbus1_16", 66, 725, 246, 40);
    row(Alder, "sbus2_1", 1042, 125, 246, 40);
    row(Larch, "sbus2_16", 1042, 725, 246, 40);

    // ALDER: b = 71, k = 81, s = 307, t = 153, e = 49, xR = 905.
    row(Alder, "F5", 312, 105, 71, 60);
    row(Alder, "F6", 393, 105, 71, 60);
    row(Alder, "F7", 823, 105, 71, 60);
    // Right-hand controls are anchored to the middle's right edge, 3c + 55 = 976, so F8 starts at
    // 976 - 71 = 905.
    row(Alder, "F8", 905, 105, 71, 60);
    row(Alder, "SC", 505, 105, 100, 40);
    row(Alder, "SD", 682, 105, 100, 40);
    row(Alder, "LD", 350, 190, 81, 81);
    row(Alder, "RD", 857, 190, 81, 81);
    row(Alder, "SA", 545, 185, 40, 100);
    row(Alder, "SB", 702, 185, 40, 100);
    row(Alder, "stick1", 312, 285, 307, 307);
    // The middle runs from c + 5 = 312 to 976. Two sticks of 307 leave a gap of 50 between them:
    // 312 + 307 + 50 = 669.
    row(Alder, "stick2", 669, 285, 307, 307);
    row(Alder, "F1", 312, 605, 71, 60);
    row(Alder, "F2", 312, 705, 71, 60);
    row(Alder, "F3", 905, 605, 71, 60);
    row(Alder, "F4", 905, 705, 71, 60);
    row(Alder, "stick3", 421, 625, 153, 153);
    row(Alder, "stick4", 714, 625, 153, 153);

    // BIRCH: h = 153, S = 306, d = 120, g = 38.
    row(Birch, "F7", 312, 125, 71, 60);
    row(Birch, "F8", 312, 205, 71, 60);
    row(Birch, "F9", 900, 125, 71, 60);
    row(Birch, "F10", 900, 205, 71, 60);
    row(Birch, "leftWheel", 465, 125, 120, 120);
    row(Birch, "rightWheel", 703, 125, 120, 120);
    row(Birch, "stick1", 312, 325, 306, 306);
    // The stick is twice the truncated half column, 2 * 153 = 306, one less than c. Ending at 976
    // therefore makes it start at 670, not 669 as in ALDER.
    row(Birch, "stick2", 670, 325, 306, 306);
    row(Birch, "F1", 350, 665, 71, 60);
    // The keys step by c / 4 = 76.75 before truncation, so the gaps are uneven: 350, 426.75 and
    // 503.5 become 350, 426 and 503.
    row(Birch, "F2", 426, 665, 71, 60);
    row(Birch, "F3", 503, 665, 71, 60);
    row(Birch, "F4", 708, 665, 71, 60);
    row(Birch, "F5", 784, 665, 71, 60);
    row(Birch, "F6", 861, 665, 71, 60);

    // CEDAR: k = 81, w = 120, s = 307, return key r = 55.
    row(Cedar, "F7", 312, 125, 71, 60);
    row(Cedar, "F8", 905, 125, 71, 60);
    row(Cedar, "SC", 465, 85, 40, 100);
    row(Cedar, "SD", 543, 85, 40, 100);
    row(Cedar, "SE", 705, 85, 40, 100);
    row(Cedar, "SF", 782, 85, 40, 100);
    row(Cedar, "SA", 465, 205, 40, 100);
    row(Cedar, "SB", 782, 205, 40, 100);
    row(Cedar, "LD", 518, 230, 81, 81);
    row(Cedar, "RD", 684, 230, 81, 81);
    row(Cedar, "leftWheel", 312, 205, 120, 120);
    row(Cedar, "rightWheel", 856, 205, 120, 120);
    row(Cedar, "stick1", 312, 365, 307, 307);
    row(Cedar, "stick2", 669, 365, 307, 307);
    row(Cedar, "F1", 312, 705, 71, 60);
    row(Cedar, "F2", 388, 705, 71, 60);
    row(Cedar, "F3", 465, 705, 71, 60);
    row(Cedar, "F4", 669, 705, 71, 60);
    row(Cedar, "F5", 745, 705, 71, 60);
    row(Cedar, "F6", 822, 705, 71, 60);
    // Painted by the view, so this row is read through returnKeyRect() and not from a child.
    row(Cedar, "returnKey", 906, 705, 55, 55);

    // MAPLE: w = 120, s = 240, f = 70, t = 160, kr = 72; key columns 312, 396, 481.
    row(Maple, "S1", 312, 85, 71, 60);
    row(Maple, "S2", 312, 145, 71, 60);
    row(Maple, "S3", 899, 85, 71, 60);
    row(Maple, "S4", 899, 145, 71, 60);
    row(Maple, "leftWheel", 398, 85, 120, 120);
    row(Maple, "rightWheel", 769, 85, 120, 120);
    row(Maple, "stopLight", 584, 85, 125, 125);
    row(Maple, "stick1", 312, 245, 240, 240);
    row(Maple, "stick2", 736, 245, 240, 240);
    row(Maple, "F1", 312, 485, 70, 60);
    row(Maple, "F2", 396, 485, 70, 60);
    row(Maple, "F3", 481, 485, 70, 60);
    row(Maple, "F4", 312, 545, 70, 60);
    row(Maple, "F5", 396, 545, 70, 60);
    row(Maple, "F6", 481, 545, 70, 60);
    row(Maple, "F7", 312, 605, 70, 60);
    row(Maple, "F8", 396, 605, 70, 60);
    row(Maple, "F9", 481, 605, 70, 60);
    row(Maple, "F10", 312, 665, 70, 60);
    row(Maple, "F11", 396, 665, 70, 60);
    row(Maple, "F12", 481, 665, 70, 60);
    row(Maple, "F13", 312, 725, 70, 60);
    row(Maple, "F14", 396, 725, 70, 60);
    row(Maple, "F15", 481, 725, 70, 60);
    // The hat is centred under stick 2: 776 + 80 and 736 + 120 both give 856. The round keys below
    // sit 60 either side of that line, with centres at 796 and 916.
    row(Maple, "hat", 776, 485, 160, 160);
    row(Maple, "R1", 760, 645, 72, 72);
    row(Maple, "R2", 880, 645, 72, 72);
    row(Maple, "R3", 760, 725, 72, 72);
    row(Maple, "R4", 880, 725, 72, 72);

    // HAZEL: s = 307; key columns c/3 = 102 apart.
    row(Hazel, "F1", 312, 85, 71, 60);
    row(Hazel, "F2", 414, 85, 71, 60);
    row(Hazel, "F3", 516, 85, 71, 60);
    // The right half repeats the left from 669 on: 669, 771 and 873, with the step 307 / 3 cut
    // down to 102.
    row(Hazel, "F4", 669, 85, 71, 60);
    row(Hazel, "F5", 771, 85, 71, 60);
    row(Hazel, "F6", 873, 85, 71, 60);
    row(Hazel, "F7", 312, 165, 71, 60);
    row(Hazel, "F8", 414, 165, 71, 60);
    row(Hazel, "F9", 516, 165, 71, 60);
    row(Hazel, "F10", 669, 165, 71, 60);
    row(Hazel, "F11", 771, 165, 71, 60);
    row(Hazel, "F12", 873, 165, 71, 60);
    row(Hazel, "stick1", 312, 265, 307, 307);
    row(Hazel, "stick2", 669, 265, 307, 307);
    row(Hazel, "stick3", 385, 605, 160, 160);
    row(Hazel, "stick4", 743, 605, 160, 160);

    // ROWAN: k = 81, s = 307.
    row(Rowan, "F1", 312, 125, 71, 60);
    row(Rowan, "F2", 388, 125, 71, 60);
    row(Rowan, "F3", 464, 125, 71, 60);
    row(Rowan, "F4", 540, 125, 71, 60);
    // Here the step is the whole number q = 76, so the right group starts at 976 - 4 * 76 = 672
    // and F8 ends at 971, five short of the edge.
    row(Rowan, "F5", 672, 125, 71, 60);
    row(Rowan, "F6", 748, 125, 71, 60);
    row(Rowan, "F7", 824, 125, 71, 60);
    row(Rowan, "F8", 900, 125, 71, 60);
    row(Rowan, "LD", 312, 245, 81, 81);
    row(Rowan, "SA", 438, 225, 40, 100);
    row(Rowan, "SB", 523, 225, 40, 100);
    row(Rowan, "RD", 895, 245, 81, 81);
    row(Rowan, "SD", 815, 225, 40, 100);
    row(Rowan, "SC", 735, 225, 40, 100);
    row(Rowan, "stopLight", 589, 225, 100, 100);
    row(Rowan, "SE", 352, 345, 40, 100);
    row(Rowan, "F9", 464, 365, 71, 60);
    row(Rowan, "F10", 540, 365, 71, 60);
    row(Rowan, "SF", 896, 345, 40, 100);
    row(Rowan, "F11", 672, 365, 71, 60);
    row(Rowan, "F12", 748, 365, 71, 60);
    row(Rowan, "stick1", 312, 465, 307, 307);
    row(Rowan, "stick2", 669, 465, 307, 307);

    // LARCH: k = 81, s = 307, t = 153, e = 26.
    row(Larch, "F1", 312, 85, 71, 60);
    row(Larch, "F2", 388, 85, 71, 60);
    row(Larch, "F3", 465, 85, 71, 60);
    // This group is laid out from the right edge inwards, which is why the rows run F8, F7, F6:
    // 905, then 828.25 and 751.5 truncated.
    row(Larch, "F8", 905, 85, 71, 60);
    row(Larch, "F7", 828, 85, 71, 60);
    row(Larch, "F6", 751, 85, 71, 60);
    row(Larch, "F4", 312, 165, 71, 60);
    row(Larch, "F5", 388, 165, 71, 60);
    row(Larch, "F10", 905, 165, 71, 60);
    row(Larch, "F9", 828, 165, 71, 60);
    row(Larch, "LD", 518, 190, 81, 81);
    row(Larch, "RD", 684, 190, 81, 81);
    row(Larch, "stick1", 312, 285, 307, 307);
    row(Larch, "stick2", 669, 285, 307, 307);
    row(Larch, "stick3", 389, 645, 153, 153);
    row(Larch, "stick4", 747, 645, 153, 153);
    row(Larch, "SA", 312, 676, 40, 100);
    // SA and SB stand at the outer edges of the left stick's column, with stick 3 between them:
    // 579 + 40 = 619 = 312 + 307.
    row(Larch, "SB", 579, 676, 40, 100);
    row(Larch, "SC", 669, 676, 40, 100);
    row(Larch, "SD", 936, 676, 40, 100);
}

void TestViewLayouts::at1280x800()
{
    QFETCH(int, model);
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    QCOMPARE(placed(m_views[model].get(), name), expected);
}

void TestViewLayouts::namedRectangles_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("expected");
    // The width sets c = (width - 50) / 4 and the height sets u = height / 20. Small and wide
    // change only c from the main table, while tall and low change u as well, to 50 and 30.
    const QSize small(1210, 800), wide(1650, 800), tall(1650, 1000), low(1210, 600);
    auto row = [](const char *tag, int model, QSize size, const char *name, QRect r) {
        QTest::newRow(tag) << model << size << QString::fromLatin1(name) << r;
    };

    // 1210 x 800: u = 40, c = 290, q = 72.
    row("1210 cedar stick1", Cedar, small, "stick1", QRect(295, 365, 290, 290));
    row("1210 cedar stick2", Cedar, small, "stick2", QRect(635, 365, 290, 290));
    // A key is q - 5 wide, so it follows the width: 72 - 5 = 67 here and 100 - 5 = 95 at 1650.
    row("1210 hazel F5", Hazel, small, "F5", QRect(731, 85, 67, 60));
    row("1210 maple stick1", Maple, small, "stick1", QRect(295, 245, 240, 240));
    row("1210 maple stop light", Maple, small, "stopLight", QRect(550, 85, 125, 125));
    row("1210 rowan stop light", Rowan, small, "stopLight", QRect(555, 225, 100, 100));
    row("1210 sbus2 CH01", Alder, small, "sbus2_1", QRect(988, 125, 232, 40));

    // 1650 x 800: u = 40, c = 400; the main sticks stop growing at 8u (6u for MAPLE).
    row("1650 cedar stick1", Cedar, wide, "stick1", QRect(405, 365, 320, 320));
    // A capped stick stays pinned to its outer edge and the spare room goes to the gap: 935 + 320
    // = 1255 = 3 * 400 + 55.
    row("1650 cedar stick2", Cedar, wide, "stick2", QRect(935, 365, 320, 320));
    row("1650 maple stick1", Maple, wide, "stick1", QRect(405, 245, 240, 240));
    row("1650 maple stick2", Maple, wide, "stick2", QRect(1015, 245, 240, 240));
    row("1650 hazel F5", Hazel, wide, "F5", QRect(1068, 85, 95, 60));
    row("1650 maple stop light", Maple, wide, "stopLight", QRect(770, 85, 125, 125));
    row("1650 rowan stop light", Rowan, wide, "stopLight", QRect(775, 225, 100, 100));
    row("1650 sbus2 CH01", Alder, wide, "sbus2_1", QRect(1340, 125, 320, 40));

    // Other heights: MAPLE's stop light keeps its size, ROWAN's follows u.
    row("1650x1000 maple stop light", Maple, tall, "stopLight", QRect(755, 105, 125, 125));
    // The side is 2.5u: 125 for u = 50 here, 100 for u = 40 and 75 for u = 30.
    row("1650x1000 rowan stop light", Rowan, tall, "stopLight", QRect(763, 280, 125, 125));
    row("1210x600 maple stop light", Maple, low, "stopLight", QRect(565, 65, 125, 125));
    row("1210x600 rowan stop light", Rowan, low, "stopLight", QRect(568, 170, 75, 75));
}

void TestViewLayouts::namedRectangles()
{
    QFETCH(int, model);
    QFETCH(QSize, size);
    QFETCH(QString, name);
    QFETCH(QRect, expected);
    ModelView *view = m_views[model].get();
    paintAt(view, size);
    // A minimum size on the view would clamp the resize. Checking the size first keeps that from
    // looking like a wrong rectangle.
    QCOMPARE(view->size(), size);
    QCOMPARE(placed(view, name), expected);
    // The views are shared, and the 1280 x 800 rows and frameButtons read them without resizing.
    paintAt(view, QSize(1280, 800));
}

void TestViewLayouts::sticksSpanTheMiddle()
{
    // Whatever the size, stick 1 starts at the middle's left edge and stick 2 ends at its
    // right edge; a resize takes effect on the next paint.
    for (int m = 0; m < 7; ++m) {
        ModelView *view = m_views[m].get();
        for (const QSize &size : {QSize(1210, 800), QSize(1650, 800), QSize(1000, 700)}) {
            paintAt(view, size);
            // Uses the width the view really took, not the one requested, with the same integer
            // division as the tables: 1000 gives 950 / 4 = 237, so stick 1 starts at 242 and stick
            // 2 ends at 766.
            const int c = (view->width() - 50) / 4;
            const QRect s1 = placed(view, QStringLiteral("stick1"));
            const QRect s2 = placed(view, QStringLiteral("stick2"));
            QCOMPARE(s1.x(), c + 5);
            QCOMPARE(s2.x() + s2.width(), 3 * c + 55);
            QCOMPARE(s1.size(), s2.size());
        }
        paintAt(view, QSize(1280, 800));
    }
}

void TestViewLayouts::frameButtons()
{
    for (int m = 0; m < 7; ++m) {
        ModelView *view = m_views[m].get();
        const QRect hot = view->hotRect();
        QCOMPARE(view->calibrationButton()->geometry(), hot);
        QCOMPARE(hot.topLeft(), QPoint(5, 10));
        QCOMPARE(hot.height(), 40);
        // The buttons may grow with their text but not drop below an eighth of the width, 160
        // here. The config button stays five from the right edge, at 1275, so it can only widen to
        // the left.
        QVERIFY(hot.width() >= 1280 / 8);
        const QRect config = view->configButton()->geometry();
        QCOMPARE(config.y(), 10);
        QCOMPARE(config.height(), 40);
        QCOMPARE(config.x() + config.width(), 1275);
        QVERIFY(config.width() >= 1280 / 8);
        QVERIFY(config.width() >= view->configButton()->sizeHint().width() / 2);

        // Channel rows, bars and buttons use the view's font two points smaller.
        const int reduced = view->font().pointSize() - 2;
        // pointSize() is -1 for a font set in pixels, which would make reduced -3. This stops the
        // comparisons below from running on a meaningless size.
        QVERIFY(reduced > 0);
        QCOMPARE(view->bar(0, 0)->font().pointSize(), reduced);
        QCOMPARE(view->bar(1, 15)->font().pointSize(), reduced);
        // F1 is dereferenced without a check because each of the seven models has one in the
        // tables. The hat is listed for MAPLE only, so its lookup may come back null.
        QCOMPARE(view->findChild<QWidget *>(QStringLiteral("F1"))->font().pointSize(), reduced);
        if (QWidget *hat = view->findChild<QWidget *>(QStringLiteral("hat")))
            QCOMPARE(hat->font().pointSize(), reduced);
        QCOMPARE(view->calibrationButton()->font().pointSize(), view->font().pointSize());
    }
}

// Creates the QApplication that widgets need before running the slots. The .moc include after it
// is required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestViewLayouts)
#include "tst_viewlayouts.moc"
