// SPDX-License-Identifier: GPL-3.0-or-later
// The painted widgets keep what does not move in a cached layer. A picture drawn
// through the cache must be the picture drawn afresh, also after the widget changed
// size or a property that the layer shows, so a stale cache cannot pass.
#include "channelanimator.h"
#include "handsetmodel.h"
#include "views/modelview.h"
#include "widgets/dial.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/sbuschannel.h"
#include "widgets/staticlayer.h"

#include <QImage>
#include <QScreen>
#include <QtTest>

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

// The view's part of an animated stream frame (the dispatch drops the mode byte).
QByteArray frame(int model, qint64 ms)
{
    return ChannelAnimator::payload(HandsetModel::at(model), true, ms).mid(1);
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
    void partialRepaintsLeaveNoTrails_data() { views_data(); }
    void partialRepaintsLeaveNoTrails();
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
    QVERIFY(w);
    const bool bar = kind == "SbusChannel";
    w->resize(bar ? QSize(300, 40) : QSize(220, 220));
    render(*w); // builds the layer

    auto setAll = [&w](const QVariantMap &props) {
        for (auto it = props.cbegin(); it != props.cend(); ++it)
            QVERIFY2(w->setProperty(qPrintable(it.key()), it.value()), qPrintable(it.key()));
    };
    // Moving parts over the layer built before they moved.
    setAll(moving);
    QVERIFY(largestDifference(render(*w), fresh(*w)) <= 2);
    // A property of the layer itself, then another size: both rebuild it.
    setAll(layer);
    const QImage changed = render(*w);
    QVERIFY(largestDifference(changed, fresh(*w)) <= 2);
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

// The controls repaint only what moved. What is on the screen after a run of frames
// must be what a full paint of the last frame gives: a repaint rectangle too small
// would leave a trail of earlier positions behind.
void tst_PaintCache::partialRepaintsLeaveNoTrails()
{
    QFETCH(int, model);
    std::unique_ptr<ModelView> view(createModelView(model, nullptr));
    view->resize(1000, 520); // small bars: text and balls close to their edges
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    for (qint64 ms = 0; ms < 3000; ms += 60) {
        view->slot_information(ChannelData, frame(model, ms));
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const QImage screen =
        view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage full = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.size(), full.size());
    QVERIFY(largestDifference(screen, full) <= 2);
}

QTEST_MAIN(tst_PaintCache)
#include "tst_paintcache.moc"
