// SPDX-License-Identifier: GPL-3.0-or-later
// The painted widgets keep what does not move in a cached layer. A picture drawn
// through the cache must be the picture drawn afresh, also after the widget changed
// size or a property that the layer shows, so a stale cache cannot pass.
#include "channelanimator.h"
#include "data/parameterset.h"
#include "handsetmodel.h"
#include "pages/comprehensiveconfig.h"
#include "pages/sbushold.h"
#include "paintrecorder.h"
#include "views/cedarinterface.h"
#include "views/modelview.h"
#include "views/modelviewfactory.h"
#include "widgets/ctlbutton.h"
#include "widgets/dial.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/sbuschannel.h"
#include "widgets/staticlayer.h"
#include "widgets/steeringwheel.h"
#include "widgets/switch.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
const QColor kBackground(70, 70, 70);

QImage render(QWidget &w)
{
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(kBackground);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage fresh(QWidget &w)
{
    StaticLayer::setEnabled(false);
    QImage image = render(w);
    StaticLayer::setEnabled(true);
    return image;
}

// Largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size()) return 255;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max({worst, std::abs(qRed(pa[x]) - qRed(pb[x])),
                              std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                              std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
        }
    }
    return worst;
}

// How many pixels differ by more than a rounding in any colour channel.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            if (std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                          std::abs(qBlue(pa) - qBlue(pb))}) > 2)
                ++count;
        }
    return count;
}

// A plain picture under a control, as the view's own would be.
class PlainBackdrop : public Backdrop
{
public:
    quint64 backdropVersion(const QRect &) const override { return 1; }
    void drawBackdrop(QPainter &painter, const QRect &area) const override
    {
        painter.fillRect(QRect(QPoint(0, 0), area.size()), kBackground);
    }
};

// The view's part of an animated stream frame (the dispatch drops the mode byte).
QByteArray frame(int model, qint64 ms)
{
    return ChannelAnimator::payload(HandsetModel::at(model), true, ms).mid(1);
}

// The pages' part: the 32 channel values alone.
QByteArray pageFrame(qint64 ms)
{
    return ChannelAnimator::payload(HandsetModel::at(0), false, ms).mid(1);
}

// The same with SBUS1's channel k (0-based) set to raw.
QByteArray withChannel(QByteArray payload, int k, int raw)
{
    payload[2 * k] = char(raw & 0xff);
    payload[2 * k + 1] = char(raw >> 8);
    return payload;
}

// A page with live bars inside a window, not at its top left (the bars' parts are
// written straight into the window's pixels, at the page's offset in it).
struct PageUnderTest
{
    ParameterSet data;
    QWidget window;
    ParameterPage *page = nullptr;
    SbusChannel *bar = nullptr; // SBUS1 CH1 of the hold page, the throttle bar
    int channel = 0;            // the SBUS1 channel bar shows
    QWidget *painter = nullptr; // the widget that paints bar
};

// Builds the page, shows its window and tells whether it is on screen.
bool showPage(PageUnderTest &t, const QString &which)
{
    const QPoint at(7, 23);
    if (which == QLatin1String("hold")) {
        auto *hold = new SbusHold(t.data, &t.window);
        t.page = hold;
        t.bar = hold->channelBar(0, 0);
        t.painter = hold;
    } else {
        auto *page = new ComprehensiveConfig(t.data, &t.window);
        page->sectionHeader(ComprehensiveConfig::Throttle)->click();
        t.page = page;
        t.bar = page->throttleBar();
        t.channel = 2;
        t.painter = t.bar;
    }
    t.page->setGeometry(QRect(at, QSize(1000, 600)));
    t.window.resize(t.page->size() + QSize(at.x(), at.y()) * 2);
    t.window.show();
    return QTest::qWaitForWindowExposed(&t.window);
}
} // namespace

class tst_PaintCache : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { StaticLayer::setEnabled(true); }
    void widgets_data();
    void widgets();
    void views_data();
    void views();
    void backdropVersionsFollowChanges();
    void lightRebuildsItsPartOnly();
    void partialInvalidation();
    void viewDrawsBarsAsBarsDrawThemselves();
    void viewDrawsControlsAsTheyDrawThemselves_data() { views_data(); }
    void viewDrawsControlsAsTheyDrawThemselves();
    void twistOverAPicture();
    void partialRepaintsLeaveNoTrails_data() { views_data(); }
    void partialRepaintsLeaveNoTrails();
    void directWritesPaintWhatThePainterWould_data();
    void directWritesPaintWhatThePainterWould();
    void pageBarRepaintsOnlyItsStretch_data();
    void pageBarRepaintsOnlyItsStretch();
    void pageBarsLeaveNoTrails_data() { pageBarRepaintsOnlyItsStretch_data(); }
    void pageBarsLeaveNoTrails();
    void shownAgainAfterGivingPicturesBack_data() { views_data(); }
    void shownAgainAfterGivingPicturesBack();
};

void tst_PaintCache::widgets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariantMap>("moving");
    QTest::addColumn<QVariantMap>("layer"); // a property the cached layer shows

    const QVariant grey = QColor(200, 120, 40);
    QTest::newRow("stick") << "Rocker" << QVariantMap{{"m_position", QPoint(12, -20)}}
                           << QVariantMap{{"penColor", grey}};
    QTest::newRow("stick radius") << "Rocker" << QVariantMap{{"m_position", QPoint(-30, 30)}}
                                  << QVariantMap{{"m_radius", 14}};
    QTest::newRow("twist stick") << "Rocker"
                                 << QVariantMap{{"m_is_z_axis", true},
                                                {"m_z_axis_per", -0.6},
                                                {"m_position", QPoint(5, 5)}}
                                 << QVariantMap{{"penColor", grey}};
    QTest::newRow("wheel left") << "Dial" << QVariantMap{{"m_position", -40}}
                                << QVariantMap{{"penColor", grey}};
    QTest::newRow("wheel right") << "Dial" << QVariantMap{{"m_position", 70}}
                                 << QVariantMap{{"m_direction", 1}};
    QTest::newRow("knob") << "RotaryKnob" << QVariantMap{{"m_position", 80}}
                          << QVariantMap{{"penColor", grey}};
    QTest::newRow("bar") << "SbusChannel" << QVariantMap{{"m_val", -97}}
                         << QVariantMap{{"PenColor", grey}};
    QTest::newRow("bar with hold")
        << "SbusChannel" << QVariantMap{{"m_val", 40}, {"m_hold", -60}, {"m_throttleEnable", true}}
        << QVariantMap{{"PenColor", grey}};
    QTest::newRow("vertical bar") << "SbusChannel" << QVariantMap{{"m_val", 120}}
                                  << QVariantMap{{"m_index", 1}};
    // One picture per state: each state's, and a restyle rebuilds them all.
    QTest::newRow("button pressed")
        << "CtlButton" << QVariantMap{{"m_state", 0}} << QVariantMap{{"PenColor", grey}};
    QTest::newRow("button green") << "CtlButton" << QVariantMap{{"m_state", 2}}
                                  << QVariantMap{{"text", QStringLiteral("F12")}};
    QTest::newRow("switch") << "Switch" << QVariantMap{{"m_index", 2}}
                            << QVariantMap{{"penColor", grey}};
    QTest::newRow("horizontal switch")
        << "Switch" << QVariantMap{{"m_index", 0}} << QVariantMap{{"m_direction", false}};
    // "lit": the hat's lit directions, as its owner sets them.
    QTest::newRow("hat") << "SteeringWheel" << QVariantMap{{"lit", QVariantList{1, 4}}}
                         << QVariantMap{{"font", QFont(QStringLiteral("Sans"), 17)}};
    // The look without the centre button is the unlit one of before.
    QTest::newRow("hat without centre")
        << "SteeringWheel" << QVariantMap{{"lit", QVariantList{4}}} << QVariantMap{{"m_state", 0}};
}

void tst_PaintCache::widgets()
{
    QFETCH(QString, kind);
    QFETCH(QVariantMap, moving);
    QFETCH(QVariantMap, layer);

    std::unique_ptr<QWidget> w;
    if (kind == "Rocker") w = std::make_unique<Rocker>();
    if (kind == "Dial") w = std::make_unique<Dial>();
    if (kind == "RotaryKnob") w = std::make_unique<RotaryKnob>();
    if (kind == "SbusChannel") w = std::make_unique<SbusChannel>();
    if (kind == "CtlButton") w = std::make_unique<CtlButton>();
    if (kind == "Switch") w = std::make_unique<Switch>();
    if (kind == "SteeringWheel") w = std::make_unique<SteeringWheel>(nullptr, 1);
    QVERIFY(w);
    const bool bar = kind == "SbusChannel";
    w->resize(bar ? QSize(300, 40) : QSize(220, 220));
    render(*w); // builds the layer

    auto setAll = [&w](const QVariantMap &props) {
        for (auto it = props.cbegin(); it != props.cend(); ++it) {
            if (it.key() == "lit") {
                auto *hat = static_cast<SteeringWheel *>(w.get());
                for (const QVariant &direction : it.value().toList())
                    hat->setDirectionFlag(direction.toInt(), true);
                hat->update();
                continue;
            }
            QVERIFY2(w->setProperty(qPrintable(it.key()), it.value()), qPrintable(it.key()));
        }
    };
    // Moving parts over the layer built before they moved.
    setAll(moving);
    QVERIFY(largestDifference(render(*w), fresh(*w)) <= 2);
    // A property of the layer itself, then another size: both rebuild it.
    setAll(layer);
    const QImage changed = render(*w);
    QVERIFY(largestDifference(changed, fresh(*w)) <= 2);
    // Back to the state of the first picture: a kept picture of it must have gone too.
    if (kind == "CtlButton") w->setProperty("m_state", 1);
    if (kind == "Switch") w->setProperty("m_index", 1);
    if (kind == "SteeringWheel") {
        for (int direction = 0; direction < 5; ++direction)
            static_cast<SteeringWheel *>(w.get())->setDirectionFlag(direction, false);
        w->setProperty("m_state", 1);
    }
    QVERIFY(largestDifference(render(*w), fresh(*w)) <= 2);
    w->resize(bar ? QSize(180, 28) : QSize(150, 150));
    QVERIFY(largestDifference(render(*w), fresh(*w)) <= 2);
}

void tst_PaintCache::views_data()
{
    QTest::addColumn<int>("model");
    for (int m = 0; m < HandsetModel::count(); ++m)
        QTest::newRow(qPrintable(HandsetModel::at(m).id)) << m;
}

void tst_PaintCache::views()
{
    QFETCH(int, model);
    std::unique_ptr<ModelView> view(createModelView(model, nullptr));
    QVERIFY(view);
    view->resize(1280, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));

    // Frames at several moments: every control moves, buttons light and go out.
    for (qint64 ms : {0, 700, 2300, 5100}) {
        view->slot_information(ChannelData, frame(model, ms));
        QCoreApplication::processEvents();
        const QImage cached = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        StaticLayer::setEnabled(false);
        const QImage direct = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        StaticLayer::setEnabled(true);
        QVERIFY2(largestDifference(cached, direct) <= 2, qPrintable(QString::number(ms)));
    }
    // Calibrating changes the top strip; a narrower window moves everything.
    view->slot_information(CalibrationStart, QByteArray());
    view->resize(1000, 700);
    QCoreApplication::processEvents();
    const QImage cached = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    StaticLayer::setEnabled(false);
    const QImage direct = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(largestDifference(cached, direct) <= 2);
}

// A change of the view's own picture rebuilds the layers of the controls above the
// change and no others.
void tst_PaintCache::backdropVersionsFollowChanges()
{
    std::unique_ptr<ModelView> view(createModelView(0, nullptr));
    view->resize(1280, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    view->grab();
    const QRect strip(0, 0, view->width(), view->height() / 20);
    const QRect bar = view->bar(0, 8)->geometry();
    const quint64 stripBefore = view->backdropVersion(strip);
    const quint64 barBefore = view->backdropVersion(bar);

    view->slot_information(CalibrationStart, QByteArray()); // the message appears on top
    view->grab();
    QVERIFY(view->backdropVersion(strip) > stripBefore);
    QCOMPARE(view->backdropVersion(bar), barBefore);
}

// A light is drawn again on its own: the picture stays what a full rebuild gives, and
// only the controls above the light rebuild their layers.
void tst_PaintCache::lightRebuildsItsPartOnly()
{
    std::unique_ptr<ModelView> view(createModelView(2, nullptr)); // CEDAR: the return key
    auto *cedar = qobject_cast<CedarInterface *>(view.get());
    QVERIFY(cedar);
    view->resize(1280, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QByteArray p = frame(2, 700);
    p[28] = char(0xFF); // mask word 28: bit 8 set, the return key out
    p[29] = char(0xFF);
    view->slot_information(ChannelData, p);
    QCoreApplication::processEvents();
    view->grab();
    const QRect key = cedar->returnKeyRect();
    const QRect bar = view->bar(0, 8)->geometry();
    const quint64 keyBefore = view->backdropVersion(key);
    const quint64 barBefore = view->backdropVersion(bar);

    p[29] = char(0xFE); // bit 8 clear: lit
    view->slot_information(ChannelData, p);
    QVERIFY(cedar->returnKeyLit());
    QCoreApplication::processEvents();
    const QImage cached = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(view->backdropVersion(key) > keyBefore);
    QCOMPARE(view->backdropVersion(bar), barBefore);
    StaticLayer::setEnabled(false);
    const QImage direct = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(largestDifference(cached, direct) <= 2);
    // The lit key differs from the dark one: the part was really drawn again.
    StaticLayer::setEnabled(true);
    p[29] = char(0xFF);
    view->slot_information(ChannelData, p);
    const QImage dark = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(largestDifference(cached.copy(key), dark.copy(key)) > 50);
}

// A layer told that part of it is stale paints that part again and keeps the rest.
void tst_PaintCache::partialInvalidation()
{
    QWidget w;
    w.resize(100, 60);
    StaticLayer layer;
    layer.setBase(Qt::black);
    QColor colour = Qt::red;
    const auto paint = [&colour, &w](QPainter &p) { p.fillRect(w.rect(), colour); };
    layer.prepare(&w, paint);
    QCOMPARE(layer.lastRebuilt(), w.rect());

    colour = Qt::blue;
    layer.prepare(&w, paint); // nothing stale: kept
    QCOMPARE(layer.pixmap().toImage().pixelColor(50, 30), QColor(Qt::red));
    const QRect area(10, 20, 30, 15);
    layer.invalidate(area);
    QVERIFY(!layer.isValid());
    const quint64 generation = layer.generation();
    layer.prepare(&w, paint);
    QVERIFY(layer.generation() > generation);
    QCOMPARE(layer.lastRebuilt(), area);
    const QImage image = layer.pixmap().toImage();
    for (const QPoint &inside : {area.topLeft(), area.bottomRight(), area.center()})
        QCOMPARE(image.pixelColor(inside), QColor(Qt::blue));
    for (const QPoint &outside : {QPoint(9, 20), QPoint(40, 20), QPoint(10, 19), QPoint(10, 35)})
        QCOMPARE(image.pixelColor(outside), QColor(Qt::red));
    // A stale part beyond the widget is cut to it; a resize rebuilds the whole.
    layer.invalidate(QRect(90, 50, 40, 40));
    layer.prepare(&w, paint);
    QCOMPARE(layer.lastRebuilt(), QRect(90, 50, 10, 10));
    w.resize(120, 60);
    layer.prepare(&w, paint);
    QCOMPARE(layer.lastRebuilt(), w.rect());
}

// The view draws its 32 bars itself, in one paint; each must look as a bar widget
// of the same size, font and value draws itself.
void tst_PaintCache::viewDrawsBarsAsBarsDrawThemselves()
{
    std::unique_ptr<ModelView> view(createModelView(0, nullptr));
    view->resize(1180, 640);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    for (qint64 ms : {0, 300, 1300}) { // with partial repaints in between
        view->slot_information(ChannelData, frame(0, ms));
        QCoreApplication::processEvents();
    }
    const QImage screen =
        view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int negative = 0;
    for (int output = 0; output < 2; ++output)
        for (int channel = 0; channel < 16; ++channel) {
            SbusChannel *drawn = view->bar(output, channel);
            QVERIFY(drawn->isHidden()); // the view paints it, not Qt
            SbusChannel alone;
            alone.setFont(drawn->font());
            alone.resize(drawn->size());
            alone.setVal(drawn->val());
            negative += drawn->val() < 0;
            const QImage expected = render(alone);
            // Within the view's outer frame, which the last column's bars run into.
            const QRect where = drawn->geometry() & view->rect().adjusted(4, 4, -4, -4);
            const QRect own = where.translated(-drawn->pos());
            QVERIFY2(largestDifference(picture.copy(where), expected.copy(own)) <= 2,
                     qPrintable(QStringLiteral("bar %1/%2").arg(output).arg(channel)));
            QVERIFY(largestDifference(screen.copy(where), expected.copy(own)) <= 2);
        }
    QVERIFY(negative > 0 && negative < 32); // values on both sides were compared
}

// The sticks, knobs, wheels, switches and buttons are painted in the view's own paint:
// the picture, on the screen after partial repaints and in a full paint, is the one
// the controls give painting themselves, to the pixel.
void tst_PaintCache::viewDrawsControlsAsTheyDrawThemselves()
{
    QFETCH(int, model);
    std::unique_ptr<ModelView> view(createModelView(model, nullptr));
    view->resize(1280, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    for (QWidget *w : view->findChildren<QWidget *>())
        if (qobject_cast<Rocker *>(w) || qobject_cast<Dial *>(w) || qobject_cast<RotaryKnob *>(w))
            QVERIFY2(w->isHidden(), qPrintable(w->objectName())); // the view paints it
    for (qint64 ms : {0, 700, 2300, 5100}) { // with partial repaints in between
        view->slot_information(ChannelData, frame(model, ms));
        QCoreApplication::processEvents();
    }
    const QImage screen =
        view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage hosted = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    view->setPartsHosted(false);
    QCoreApplication::processEvents();
    const QImage alone = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(largestDifference(hosted, alone), 0);
    QCOMPARE(largestDifference(screen, alone), 0);
}

// The controls repaint only what moved. What is on the screen after a run of frames
// must be what a full paint of the last frame gives: a repaint rectangle too small
// would leave a trail of earlier positions behind.
void tst_PaintCache::twistOverAPicture()
{
    // Over the view's picture a stick shows its twist as the part of a picture with
    // the whole ring lit; that must look like the stick drawing its pies itself, at
    // any twist, after the twist moved in small steps, and after a restyle.
    PlainBackdrop backdrop;
    QWidget parent;
    parent.resize(240, 240);
    auto *over = new Rocker(&parent);
    over->setGeometry(10, 10, 220, 220);
    over->setIsZAxis(true);
    over->setBackdrop(&backdrop);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    Rocker alone;
    alone.resize(220, 220);
    alone.setIsZAxis(true);
    const auto compare = [&](const char *what) {
        const QImage shown = parent.screen()
                                 ->grabWindow(parent.winId(), 10, 10, 220, 220)
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage direct = render(alone);
        QCOMPARE(shown.size(), direct.size());
        // Only the antialiased pixels along the pie's moving edge may differ a little.
        QVERIFY2(largestDifference(shown, direct) <= 24, what);
        QVERIFY2(differingPixels(shown, direct) < 120, what);
    };
    for (double per : {1.0, -1.0, 0.37, -0.05, 0.0, -0.83}) {
        over->setZAxisPer(per);
        alone.setZAxisPer(per);
        QCoreApplication::processEvents();
        compare(qPrintable(QString::number(per)));
    }
    for (double per = -0.9; per < 0.9; per += 0.07) {
        over->setZAxisPer(per);
        QCoreApplication::processEvents();
    }
    alone.setZAxisPer(over->zAxisPer());
    compare("after small steps");
    over->setPenColor(QColor(200, 120, 40));
    alone.setPenColor(QColor(200, 120, 40));
    QCoreApplication::processEvents();
    compare("restyled");
}

void tst_PaintCache::partialRepaintsLeaveNoTrails()
{
    QFETCH(int, model);
    // Inside a window, not at its top left: the bars' parts are written straight into
    // the window's pixels, at the view's offset in it.
    QWidget window;
    const QPoint at(7, 23);
    std::unique_ptr<ModelView> view(createModelView(model, &window));
    // Small bars: text and balls close to their edges.
    view->setGeometry(QRect(at, QSize(1000, 520)));
    window.resize(view->size() + QSize(at.x(), at.y()) * 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto streamAndCompare = [&](qint64 from) {
        for (qint64 ms = from; ms < from + 3000; ms += 60) {
            view->slot_information(ChannelData, frame(model, ms));
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        const QImage screen =
            window.screen()
                ->grabWindow(window.winId(), at.x(), at.y(), view->width(), view->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage full = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(screen.size(), full.size());
        QVERIFY(largestDifference(screen, full) <= 2);
    };
    streamAndCompare(0);
    // The value texts lie on the plain background: their repaints took the kept
    // pictures of the text, which the screen above has shown to be right.
    const auto bars = view->findChildren<SbusChannel *>();
    int plain = 0;
    for (SbusChannel *bar : bars)
        if (bar->index() == 0 && !bar->throttleEnable()) {
            QVERIFY2(bar->textGround().isValid(), qPrintable(bar->objectName()));
            ++plain;
        }
    QVERIFY(plain > 0);
    // As over a ground that is not plain: the texts are drawn over the picture.
    for (SbusChannel *bar : bars)
        bar->setTextGround(QColor());
    streamAndCompare(3000);
}

void tst_PaintCache::directWritesPaintWhatThePainterWould_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QRect>("clip"); // the painter's own; none when empty
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("opaqueImage");
    QTest::newRow("plain") << 1 << QPoint(0, 0) << QRect() << QColor(66, 170, 249) << true;
    QTest::newRow("translated") << 1 << QPoint(13, 7) << QRect() << QColor(66, 170, 249) << true;
    QTest::newRow("ratio 2") << 2 << QPoint(5, 3) << QRect() << QColor(66, 170, 249) << true;
    QTest::newRow("clipped") << 1 << QPoint(0, 0) << QRect(30, 25, 20, 10) << QColor(Qt::green)
                             << true;
    QTest::newRow("translucent") << 1 << QPoint(0, 0) << QRect() << QColor(0, 255, 0, 100) << false;
}

// A fill and a copy written straight into a raster image give what the painter gives,
// and stay within the painter's clip and within the part of the device it may paint
// (the system clip, here two rectangles).
void tst_PaintCache::directWritesPaintWhatThePainterWould()
{
    QFETCH(int, ratio);
    QFETCH(QPoint, offset);
    QFETCH(QRect, clip);
    QFETCH(QColor, colour);
    QFETCH(bool, opaqueImage);
    QImage picture(QSize(60, 40) * ratio,
                   opaqueImage ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(200, 60, 60, opaqueImage ? 255 : 120));
        p.drawEllipse(QRect(2, 2, 56, 36));
    }
    const QRegion allowed = QRegion(QRect(0, 0, 200, 30) /*device pixels*/) +
                            QRegion(QRect(0, 30 * ratio, 90 * ratio, 40 * ratio));
    const auto paint = [&](bool direct) {
        StaticLayer::setEnabled(direct);
        QImage device(QSize(200, 100) * ratio, QImage::Format_RGB32);
        device.setDevicePixelRatio(ratio);
        device.fill(kBackground);
        device.paintEngine()->setSystemClip(allowed);
        QPainter p(&device);
        p.translate(offset);
        if (!clip.isEmpty()) p.setClipRect(clip);
        fillPart(p, QRect(4, 2, 30, 20), colour); // within the first system rectangle
        drawImagePart(p, picture, QPoint(20, 26), QRect(20, 30, 40, 10)); // within the second
        fillPart(p, QRect(50, 10, 40, 40), colour);                       // across both and beyond
        drawImagePart(p, picture, QPoint(60, 5), QRect(60, 5, 60, 40));
        p.end();
        StaticLayer::setEnabled(true);
        return device;
    };
    const QImage direct = paint(true);
    const QImage painted = paint(false);
    QCOMPARE(direct.size(), painted.size());
    QCOMPARE(differingPixels(direct, painted), 0);
    // Something was drawn, and nothing where the device may not be painted.
    QVERIFY(direct != [&] {
        QImage untouched(direct.size(), QImage::Format_RGB32);
        untouched.setDevicePixelRatio(ratio);
        untouched.fill(kBackground);
        return untouched;
    }());
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            if (!allowed.contains(QPoint(x, y))) QCOMPARE(direct.pixelColor(x, y), kBackground);
}

void tst_PaintCache::pageBarRepaintsOnlyItsStretch_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("hold") << QStringLiteral("hold");
    QTest::newRow("throttle") << QStringLiteral("throttle");
}

// A stream frame that moves one bar of a page repaints that bar's stretch (and its
// value text), nothing of the page around it.
void tst_PaintCache::pageBarRepaintsOnlyItsStretch()
{
    QFETCH(QString, page);
    PageUnderTest t;
    QVERIFY(showPage(t, page));
    const QByteArray base = withChannel(pageFrame(0), t.channel, 700);
    t.page->slot_information(ChannelData, base);
    QCoreApplication::processEvents();
    const int before = t.bar->val();

    PaintRecorder recorder;
    t.painter->installEventFilter(&recorder);
    // What lies beneath the painting widget is not painted again: it paints opaque.
    PaintRecorder beneath;
    t.painter->parentWidget()->installEventFilter(&beneath);
    t.page->slot_information(ChannelData, withChannel(base, t.channel, 760));
    QCoreApplication::processEvents();
    QVERIFY(t.bar->val() != before);
    QVERIFY(!recorder.painted.isEmpty());
    // In the painting widget's coordinates: the page's for a hosted bar, the bar's own.
    const QRect barArea = t.painter == t.bar ? t.bar->rect() : t.bar->geometry();
    QVERIFY2(barArea.contains(recorder.painted.boundingRect()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(recorder.painted.boundingRect().x())
                            .arg(recorder.painted.boundingRect().y())
                            .arg(recorder.painted.boundingRect().width())
                            .arg(recorder.painted.boundingRect().height())));
    // The stretch between the old and the new end, not the whole bar.
    int area = 0;
    for (const QRect &r : recorder.painted)
        area += r.width() * r.height();
    QVERIFY(area < barArea.width() * barArea.height() / 2);
    QVERIFY(beneath.painted.isEmpty());
}

// Streamed pages look as painted afresh, before and after a size change.
void tst_PaintCache::pageBarsLeaveNoTrails()
{
    QFETCH(QString, page);
    PageUnderTest t;
    QVERIFY(showPage(t, page));
    // The throttle's hold marker where the fill's end passes over it.
    if (t.bar->throttleEnable()) t.bar->setHold(40);
    const auto streamAndCompare = [&](qint64 from) {
        for (qint64 ms = from; ms < from + 3000; ms += 60) {
            t.page->slot_information(ChannelData, pageFrame(ms));
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        const QImage screen = t.window.screen()
                                  ->grabWindow(t.window.winId(), t.page->x(), t.page->y(),
                                               t.page->width(), t.page->height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32);
        QImage full(t.page->size(), QImage::Format_RGB32);
        StaticLayer::setEnabled(false);
        t.window.render(&full, QPoint(), QRegion(t.page->geometry()));
        StaticLayer::setEnabled(true);
        QCOMPARE(screen.size(), full.size());
        QCOMPARE(largestDifference(screen, full), 0);
    };
    streamAndCompare(0);
    // The throttle's value text lies on the plain page: its repaints took the kept
    // pictures of the text, which the screen above has shown to be right.
    if (t.bar->throttleEnable()) QVERIFY(t.bar->textGround().isValid());
    // Smaller: the bars move and shrink, the picture is drawn anew.
    t.page->resize(900, 520);
    QCoreApplication::processEvents();
    streamAndCompare(3000);
}

// A hidden view gives its pictures and its controls' back; shown again, it and its
// controls look as painted afresh, and a stream repaints them right.
void tst_PaintCache::shownAgainAfterGivingPicturesBack()
{
    QFETCH(int, model);
    QWidget window;
    std::unique_ptr<ModelView> view(createModelView(model, &window));
    view->setGeometry(0, 0, 1000, 600);
    window.resize(1000, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (qint64 ms = 0; ms < 1500; ms += 60) {
        view->slot_information(ChannelData, frame(model, ms));
        QCoreApplication::processEvents();
    }
    view->hide();
    QCoreApplication::processEvents();
    // Moves while hidden, as the stream goes on behind the pages.
    view->slot_information(ChannelData, frame(model, 4100));
    view->show();
    QCoreApplication::processEvents();
    for (qint64 ms = 4100; ms < 5500; ms += 60) {
        view->slot_information(ChannelData, frame(model, ms));
        QCoreApplication::processEvents();
    }
    const QImage screen = window.screen()
                              ->grabWindow(window.winId(), 0, 0, view->width(), view->height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QImage direct = fresh(*view);
    QCOMPARE(screen.size(), direct.size());
    QVERIFY(largestDifference(screen, direct) <= 2);
}

QTEST_MAIN(tst_PaintCache)
#include "tst_paintcache.moc"
