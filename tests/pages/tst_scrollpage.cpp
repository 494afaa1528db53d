// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the long pages: drag scrolling within the content's limits and
// collapsible section headers.
#include "data/parameterset.h"
#include "pages/scrollpage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

namespace {
// Content of a given height below one section header; the header's place
// shows where the content is drawn.
class TallPage : public ScrollPage
{
public:
    // The clicked signal is wired here by the derived page, which passes section index 0, that of
    // the first addSection() call. Without the connection a click would not open or close
    // anything.
    explicit TallPage(ParameterSet &data) : ScrollPage(data, PageId::Comprehensive)
    {
        header = addSection(QStringLiteral("first"), QStringLiteral("  first"));
        connect(header, &QPushButton::clicked, this, [this] { toggleSection(0); });
    }
    // The page has no parameters of its own; these empty overrides exist so that the class can be
    // instantiated.
    QList<QByteArray> writeList() override { return {}; }
    QList<QByteArray> fullWriteList() override { return {}; }
    QString fileSection() override { return {}; }
    void storeShown(ParameterSet &) override {}
    void showParameters() override {}
    void slot_information(CodeID, QByteArray) override {}
    using ScrollPage::relayout;

    // Tests set this directly. It takes effect at the next relayout(), which calls layoutContent()
    // and adopts the returned height.
    int content = 0;
    QPushButton *header = nullptr;

protected:
    int layoutContent(QPainter &) override
    {
        // 20 is a position in the content, not on the page: with the offset at 100 the header ends
        // up at y -80.
        placeHeader(0, 20);
        return content;
    }
};

// Sends the event straight to the widget, so the page need not be shown. sendEvent() returns after
// the handler has run, which allows the event to live on the stack.
void mouse(QWidget *w, QEvent::Type type, int y)
{
    const QPoint pos(50, y);
    // The button state describes the moment after the event, so a release reports none. A move
    // always reports the left button, even when no press came before it.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Press at from, move through the points, release at the last.
void drag(QWidget *w, int from, const QVector<int> &moves)
{
    mouse(w, QEvent::MouseButtonPress, from);
    for (int y : moves)
        mouse(w, QEvent::MouseMove, y);
    mouse(w, QEvent::MouseButtonRelease, moves.isEmpty() ? from : moves.last());
}
// A wheel turn of angle (120 a notch, positive away from the user) or a touchpad
// swipe of pixels over the page; returns whether the page took it.
bool wheel(QWidget *w, int angle, int pixels = 0)
{
    const QPointF pos(50, 50);
    // Pixel and angle deltas are passed separately, as Qt does; with pixels left at 0 the page has
    // just the angle to go by.
    QWheelEvent event(pos, QPointF(w->mapToGlobal(pos.toPoint())), QPoint(0, pixels),
                      QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &event);
    // An accepted event means that the page scrolled; one it ignores would go on to a parent
    // widget.
    return event.isAccepted();
}
} // namespace

// There is no init() here: each test builds its own set and page on the stack, with the set
// declared first so that it is destroyed after the page.
class tst_ScrollPage : public QObject
{
    Q_OBJECT
private slots:
    void dragScrolling_data();
    void dragScrolling();
    void offsetReturnsWhenContentFits();
    void sectionToggling();
    void wheelScrolling_data();
    void wheelScrolling();
};

void tst_ScrollPage::dragScrolling_data()
{
    QTest::addColumn<int>("content");
    QTest::addColumn<int>("from");
    QTest::addColumn<QVector<int>>("moves");
    QTest::addColumn<int>("offset");
    // The page is 300 px high.
    QTest::newRow("up by 100") << 1000 << 250 << QVector<int>{200, 150} << 100;
    // The offset follows the pointer back: 250 - 50 gives 200, then 250 - 120 gives 130.
    QTest::newRow("up, then back down a little") << 1000 << 250 << QVector<int>{50, 120} << 130;
    // The pointer travels 290 + 600 = 890 px, but the limit is 1000 - 300 = 700.
    QTest::newRow("past the end stops at content - page")
        << 1000 << 290 << QVector<int>{-400, -600} << 700;
    QTest::newRow("down past the top stops at 0") << 1000 << 10 << QVector<int>{290} << 0;
    QTest::newRow("content shorter than the page") << 200 << 250 << QVector<int>{0} << 0;
    QTest::newRow("content exactly the page") << 300 << 250 << QVector<int>{0} << 0;
}

void tst_ScrollPage::dragScrolling()
{
    QFETCH(int, content);
    QFETCH(int, from);
    QFETCH(QVector<int>, moves);
    QFETCH(int, offset);
    ParameterSet data;
    TallPage page(data);
    page.resize(400, 300);
    page.content = content;
    // The first layout has to come before the drag, because the scroll limit depends on the
    // content height it reports.
    page.relayout();
    QCOMPARE(page.contentHeight(), content);

    drag(&page, from, moves);
    QCOMPARE(page.scrollOffset(), offset);
    QVERIFY(!page.isDragging());
    // The widgets follow the content: the header sits at content y 20.
    page.relayout();
    // The header spans the 400 px page less 10 px on either side. At offset 700 its y is -680,
    // above the visible part.
    QCOMPARE(page.header->geometry(), QRect(10, 20 - offset, 380, 30));

    // A move without a press does not scroll.
    mouse(&page, QEvent::MouseMove, 0);
    QCOMPARE(page.scrollOffset(), offset);
}

void tst_ScrollPage::offsetReturnsWhenContentFits()
{
    ParameterSet data;
    TallPage page(data);
    page.resize(400, 300);
    page.content = 1000;
    page.relayout();
    // 790 px of travel are cut to the limit of 700, which puts the page at its end before the
    // content shrinks.
    drag(&page, 290, {-500});
    QCOMPARE(page.scrollOffset(), 700);

    // Less content: the offset is clamped to the new limit, then to 0.
    page.content = 500;
    // The new limit is 500 - 300 = 200, so the old offset of 700 can't stay; it is corrected
    // during the layout, without a mouse event.
    page.relayout();
    QCOMPARE(page.scrollOffset(), 200);
    QCOMPARE(page.header->y(), 20 - 200);
    page.content = 250;
    page.relayout();
    QCOMPARE(page.scrollOffset(), 0);
    QCOMPARE(page.header->y(), 20);

    // A taller page than its content does not scroll either.
    page.content = 1000;
    page.relayout();
    drag(&page, 290, {-500});
    QCOMPARE(page.scrollOffset(), 700);
    // At 1200 px the page is taller than its 1000 px of content, so the limit is 0 rather than
    // -200.
    page.resize(400, 1200);
    page.relayout();
    QCOMPARE(page.scrollOffset(), 0);
    QCOMPARE(page.header->y(), 20);
}

void tst_ScrollPage::sectionToggling()
{
    ParameterSet data;
    TallPage page(data);
    QCOMPARE(page.sectionCount(), 1);
    QCOMPARE(page.sectionHeader(0), page.header);
    // An index past the last section gives a null pointer, so callers can probe without checking
    // the count.
    QCOMPARE(page.sectionHeader(1), nullptr);
    QCOMPARE(page.header->objectName(), QStringLiteral("first"));
    QCOMPARE(page.header->iconSize(), QSize(30, 30));

    const QImage closed = QIcon(QStringLiteral(":/button/image/dropDown.png")).pixmap(30).toImage();
    const QImage open = QIcon(QStringLiteral(":/button/image/takeBack.png")).pixmap(30).toImage();
    // If the resources failed to load, both images would be null and equal, and the icon checks
    // below would prove nothing.
    QVERIFY(!closed.isNull() && !open.isNull() && closed != open);
    const auto icon = [&page] { return page.header->icon().pixmap(30).toImage(); };

    // Starts collapsed.
    QCOMPARE(page.header->property("urgent"), QVariant(false));
    QVERIFY(!page.isSectionOpen(0));
    QCOMPARE(icon(), closed);
    QVERIFY(!page.header->font().bold());

    // Three clicks open, close and reopen the section. Property, open state, icon and bold font
    // have to change together each time.
    for (bool expect : {true, false, true}) {
        page.header->click();
        QCOMPARE(page.header->property("urgent"), QVariant(expect));
        QCOMPARE(page.isSectionOpen(0), expect);
        QCOMPARE(icon(), expect ? open : closed);
        QCOMPARE(page.header->font().bold(), expect);
    }
}

void tst_ScrollPage::wheelScrolling_data()
{
    QTest::addColumn<int>("content");
    QTest::addColumn<QVector<int>>("angles");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("lastTaken");
    // The step is read from the page class, so the expected offsets follow if it changes.
    const int notch = ScrollPage::WheelStep;
    // The page is 300 px high.
    QTest::newRow("two notches down") << 1000 << QVector<int>{-120, -120} << 0 << 2 * notch << true;
    QTest::newRow("down, then up") << 1000 << QVector<int>{-240, 120} << 0 << notch << true;
    QTest::newRow("up at the top is passed on") << 1000 << QVector<int>{120} << 0 << 0 << false;
    // The turn is cut short at 700 but still counts as taken, since the page moved. In the next
    // row a further notch finds it at the limit and is passed on.
    QTest::newRow("stops at content - page") << 1000 << QVector<int>{-12000} << 0 << 700 << true;
    QTest::newRow("past the end is passed on")
        << 1000 << QVector<int>{-12000, -120} << 0 << 700 << false;
    QTest::newRow("content that fits does not scroll")
        << 250 << QVector<int>{-120} << 0 << 0 << false;
    // With both deltas present the pixels win: -37 scrolls by exactly 37, not by a notch.
    QTest::newRow("touchpad pixels") << 1000 << QVector<int>{-120} << -37 << 37 << true;
}

void tst_ScrollPage::wheelScrolling()
{
    QFETCH(int, content);
    QFETCH(QVector<int>, angles);
    QFETCH(int, pixels);
    QFETCH(int, offset);
    QFETCH(bool, lastTaken);
    ParameterSet data;
    TallPage page(data);
    page.resize(400, 300);
    page.content = content;
    page.relayout();

    bool taken = false;
    // Each pass overwrites the result, so the column lastTaken refers to the final turn alone.
    for (int angle : angles)
        taken = wheel(&page, angle, pixels);
    QCOMPARE(page.scrollOffset(), offset);
    QCOMPARE(taken, lastTaken);
    page.relayout();
    QCOMPARE(page.header->y(), 20 - offset);
    // Dragging still works beside it.
    if (content > 300) {
        // Pulling down by 50 px lowers the offset by 50, stopping at 0: 700 becomes 650, while 37
        // becomes 0.
        drag(&page, 100, {150});
        QCOMPARE(page.scrollOffset(), qMax(0, offset - 50));
    }
}

QTEST_MAIN(tst_ScrollPage)
#include "tst_scrollpage.moc"
