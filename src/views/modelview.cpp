// SPDX-License-Identifier: GPL-3.0-or-later
#include "modelview.h"

#include "widgets/widgetpicture.h"

#include "alderinterface.h"
#include "birchinterface.h"
#include "cedarinterface.h"
#include "hazelinterface.h"
#include "larchinterface.h"
#include "mapleinterface.h"
#include "rowaninterface.h"
#include "viewslog.h"
#include "widgets/ctlbutton.h"
#include "widgets/dial.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/sbuschannel.h"
#include "widgets/switch.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>

Q_LOGGING_CATEGORY(lcViews, "selvane.views")

namespace {
const QColor OutlineGrey(180, 180, 180);
const QColor Background(70, 70, 70);

int textWidth(const QFont &font, const QString &text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}
} // namespace

ModelView::Units ModelView::unitsFor(const QSize &size)
{
    Units un;
    un.W = size.width();
    un.H = size.height();
    un.u = un.H / 20;
    un.c = (un.W - 50) / 4;
    un.q = un.c / 4;
    un.bh = 3 * un.u / 2;
    return un;
}

ModelView::ModelView(const HeaderLayout &layout, const QString &calibrationMessage, QWidget *parent)
    : QWidget(parent), m_layout(layout), m_calibrationMessage(calibrationMessage)
{
    for (int output = 0; output < 2; ++output)
        for (int k = 0; k < 16; ++k) {
            auto *b = new SbusChannel(this);
            b->setObjectName(QStringLiteral("sbus%1_%2").arg(output + 1).arg(k + 1));
            b->setAccessibleName(
                QStringLiteral("SBUS%1 CH%2").arg(output + 1).arg(k + 1, 2, 10, QLatin1Char('0')));
            b->setHost(this);
            m_bars[output][k] = b;
            m_hosted.add(b);
        }

    m_calibrationButton = new QPushButton(tr("遥杆校准"), this);
    m_calibrationButton->setObjectName(QStringLiteral("channelCalibration"));
    m_calibrationButton->hide();
    m_configButton = new QPushButton(tr("通道配置"), this);
    m_configButton->setObjectName(QStringLiteral("channelListen"));
    connect(m_calibrationButton, &QPushButton::clicked, this,
            &ModelView::on_channelCalibration_clicked);
    connect(m_configButton, &QPushButton::clicked, this, &ModelView::on_channelConfig_clicked);
    // The picture covers the whole view: nothing beneath it needs painting.
    m_picture.setBase(Background);
    m_picture.setKeepsBefore(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCalibrating(false);
}

SbusChannel *ModelView::bar(int output, int channel) const
{
    if (output < 0 || output > 1 || channel < 0 || channel > 15) return nullptr;
    return m_bars[output][channel];
}

Rocker *ModelView::addStick(const QString &name, bool twist)
{
    auto *w = new Rocker(this);
    w->setBackdrop(this);
    w->setObjectName(name);
    w->setRadius(10);
    w->setIsZAxis(twist);
    m_sticks.append(w);
    return w;
}

RotaryKnob *ModelView::addKnob(const QString &name)
{
    auto *w = new RotaryKnob(this);
    w->setBackdrop(this);
    w->setObjectName(name);
    m_knobs.append(w);
    return w;
}

Dial *ModelView::addWheel(const QString &name, int direction)
{
    auto *w = new Dial(this);
    w->setBackdrop(this);
    w->setObjectName(name);
    w->setDirection(direction);
    m_wheels.append(w);
    return w;
}

Switch *ModelView::addSwitch(const QString &name, bool vertical)
{
    auto *w = new Switch(this);
    w->setBackdrop(this);
    w->setObjectName(name);
    w->setDirection(vertical);
    m_switches.append(w);
    return w;
}

CtlButton *ModelView::addButton(const QString &name)
{
    auto *w = new CtlButton(this);
    w->setBackdrop(this);
    w->setObjectName(name);
    w->setText(name);
    m_buttons.append(w);
    return w;
}

void ModelView::slot_information(CodeID code, QByteArray data)
{
    switch (code) {
    case ChannelData:
        if (ChannelDecoder::decodeInto(m_layout, data, m_frame)) applyFrame(m_frame);
        return;
    case CalibrationStart:
        if (data.isEmpty())
            setCalibrating(true);
        else
            qCDebug(lcViews) << "calibration start with a payload ignored:" << data.toHex();
        return;
    case CalibrationFinish:
        // A success (00) and an error reply (EE) both end the mode on screen.
        if (data.size() == 1)
            setCalibrating(false);
        else
            qCDebug(lcViews) << "calibration finish of" << data.size() << "bytes ignored";
        return;
    default:
        return;
    }
}

void ModelView::applyFrame(const ChannelFrame &f)
{
    // The bars' changes of a frame go to Qt as one region: one by one, every
    // rectangle would be merged into the dirty region again.
    m_hosted.beginChanges();
    for (int k = 0; k < 16; ++k) {
        m_bars[0][k]->setVal(f.sbus1[k]);
        m_bars[1][k]->setVal(f.sbus2[k]);
    }
    m_hosted.endChanges();
    for (int i = 0; i < m_sticks.size() && i < f.sticks.size(); ++i)
        m_sticks[i]->setPosition(f.sticks.at(i));
    for (int i = 0; i < m_sticks.size() && i < f.twists.size(); ++i)
        if (f.twists.at(i)) m_sticks[i]->setZAxisPer(double(*f.twists.at(i)));
    for (int i = 0; i < m_knobs.size() && i < f.knobs.size(); ++i)
        m_knobs[i]->setPosition(f.knobs.at(i));
    for (int i = 0; i < m_wheels.size() && i < f.wheels.size(); ++i)
        m_wheels[i]->setPosition(f.wheels.at(i));
    for (int i = 0; i < m_switches.size() && i < f.switches.size(); ++i)
        m_switches[i]->setIndex(f.switches.at(i));
    for (int i = 0; i < m_buttons.size() && i < f.buttons.size(); ++i)
        m_buttons[i]->setState(f.buttons.at(i) ? 1 : 0);
    if (!f.indicators.isEmpty()) applyIndicators(f.indicators);
}

void ModelView::applyIndicators(const QVector<bool> &) {}

void ModelView::setCalibrating(bool on)
{
    m_calibrating = on;
    m_calibrationButton->setText(on ? tr("完成校准") : tr("遥杆校准"));
    // The application style sheet styles every push button, so the look goes through the
    // button's own sheet; set only on a change, since a new sheet re-polishes the button.
    if (on != m_calibrationLookBold || m_calibrationButton->styleSheet().isEmpty()) {
        m_calibrationLookBold = on;
        // White text needs a dark face: on the sheet's light grey gradient it could not be
        // read, so while calibrating the button takes the blue of the hub's current page.
        m_calibrationButton->setStyleSheet(
            on ? QStringLiteral("QPushButton { color: rgb(255, 255, 255); font-weight: bold;"
                                " background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,"
                                " stop: 0 rgb(66, 170, 249), stop: 1 rgb(37, 89, 134));"
                                " border-color: rgb(66, 170, 249); }")
               : QStringLiteral("color: rgb(0, 0, 0); font-weight: normal;"));
    }
    invalidatePicture();
}

void ModelView::on_channelCalibration_clicked()
{
    if (m_calibrating)
        emit signal_finishCalibration();
    else
        emit signal_startupCalibration();
}

void ModelView::on_channelConfig_clicked()
{
    // The view appears before the hub is built (100 ms later); a click in between
    // has no page to switch to and must not leave the window blank.
    if (!m_hubReady) return;
    hide();
    emit signal_showHub();
}

QFont ModelView::reducedFont(int points) const
{
    QFont f = font();
    if (f.pointSize() > 0)
        f.setPointSize(std::max(1, f.pointSize() - points));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, f.pixelSize() - points));
    return f;
}

void ModelView::caption(QPainter &p, const QRect &r, const QString &text, int align)
{
    p.drawText(r, align, text);
}

void ModelView::paintStopLight(QPainter &p, const QRect &r, bool lit)
{
    const QPixmap light = WidgetPicture::load(lit ? QStringLiteral("/image/stop_light.png")
                                                  : QStringLiteral("/image/stop_gray.png"));
    if (light.isNull()) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawPixmap(r, light);
    p.restore();
}

void ModelView::stickCaptions(QPainter &p, const QRect &stick, int u, const QString &above,
                              const QString &beside, bool leftStick, int aboveShift)
{
    caption(p, QRect(stick.x(), stick.y() - u + aboveShift, stick.width(), u), above,
            Qt::AlignHCenter | Qt::AlignBottom);
    if (leftStick)
        caption(p, QRect(stick.right() + 1, stick.y(), u, stick.height()), beside,
                Qt::AlignLeft | Qt::AlignVCenter);
    else
        caption(p, QRect(stick.x() - u, stick.y(), u, stick.height()), beside,
                Qt::AlignRight | Qt::AlignVCenter);
}

void ModelView::placeMainSticks(QPainter &p, const Units &units, int y, int side,
                                const QString &leftAbove, const QString &rightAbove, int aboveShift)
{
    const QRect left(units.c + 5, y, side, side);
    const QRect right(3 * units.c - side + 55, y, side, side);
    sticks()[0]->setGeometry(left);
    sticks()[1]->setGeometry(right);
    stickCaptions(p, left, units.u, leftAbove, QStringLiteral("T2"), true, aboveShift);
    stickCaptions(p, right, units.u, rightAbove, QStringLiteral("T4"), false, aboveShift);
}

void ModelView::invalidatePicture()
{
    m_picture.invalidate();
    update();
}

void ModelView::invalidatePicture(const QRect &area)
{
    // Antialiased outlines reach a pixel beyond the rectangle they are drawn in.
    const QRect stale = area.adjusted(-2, -2, 2, 2);
    m_picture.invalidate(stale);
    update(stale);
}

void ModelView::drawBackdrop(QPainter &painter, const QRect &area) const
{
    const QPixmap &picture = m_picture.pixmap();
    const qreal r = picture.devicePixelRatio();
    painter.drawPixmap(QRectF(0, 0, area.width(), area.height()), picture,
                       QRectF(area.x() * r, area.y() * r, area.width() * r, area.height() * r));
}

void ModelView::resizeEvent(QResizeEvent *event)
{
    m_picture.invalidate();
    QWidget::resizeEvent(event);
}

void ModelView::changeEvent(QEvent *event)
{
    if (changesLook(event->type())) m_picture.invalidate();
    QWidget::changeEvent(event);
}

void ModelView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    preparePicture();
    m_hosted.paint(p, event->region());
}

void ModelView::preparePicture()
{
    // Laying out the controls is part of drawing the picture, so it runs when the
    // picture is rebuilt: on a new size, font, style, calibration state or light.
    const quint64 before = m_picture.generation();
    m_picture.prepare(this, [this](QPainter &q) { paintPicture(q); });
    if (m_picture.generation() != before) {
        noteChangedTiles();
        m_hosted.noteTextGrounds(m_picture.image(), m_picture.lastRebuilt());
    }
}

void ModelView::barChanged(SbusChannel *bar, const QRect &area)
{
    m_hosted.changed(bar, area);
}

void ModelView::barRestyled(SbusChannel *bar)
{
    // Laying out the picture sets the bars' fonts: that is not a new look.
    if (m_paintingPicture) return;
    invalidatePicture(bar->geometry());
}

namespace {
constexpr int Tile = 32;
} // namespace

void ModelView::noteChangedTiles()
{
    const QImage &now = m_picture.image();
    const QImage before = m_picture.takeBefore();
    const quint64 generation = m_picture.generation();
    const int columns = (now.width() + Tile - 1) / Tile;
    const int rows = (now.height() + Tile - 1) / Tile;
    if (before.isNull() || columns != m_tileColumns || m_tileVersions.size() != columns * rows) {
        m_tileColumns = columns;
        m_tileVersions.fill(generation, columns * rows);
        return;
    }
    // Only the part that was painted again can differ, and before holds just that
    // part as it was; in pixels, whole tiles.
    const qreal r = now.devicePixelRatio();
    const QRect area = devicePixels(m_picture.lastRebuilt(), r) & now.rect();
    if (area.isEmpty() || before.size() != area.size() || before.format() != now.format()) {
        m_tileVersions.fill(generation);
        return;
    }
    const int bytesPerPixel = now.depth() / 8;
    for (int row = area.top() / Tile; row <= area.bottom() / Tile; ++row)
        for (int column = area.left() / Tile; column <= area.right() / Tile; ++column) {
            const QRect tile = QRect(column * Tile, row * Tile, Tile, Tile) & area;
            const int width = tile.width() * bytesPerPixel;
            for (int y = tile.top(); y <= tile.bottom(); ++y)
                if (memcmp(now.constScanLine(y) + tile.left() * bytesPerPixel,
                           before.constScanLine(y - area.top()) +
                               (tile.left() - area.left()) * bytesPerPixel,
                           size_t(width)) != 0) {
                    m_tileVersions[row * columns + column] = generation;
                    break;
                }
        }
}

quint64 ModelView::backdropVersion(const QRect &area) const
{
    if (m_tileColumns == 0) return 0;
    const qreal r = m_picture.pixmap().devicePixelRatio();
    const QRect pixels(QPoint(int(area.left() * r), int(area.top() * r)),
                       QPoint(int(area.right() * r), int(area.bottom() * r)));
    const int rows = m_tileVersions.size() / m_tileColumns;
    quint64 version = 0;
    for (int row = std::max(0, pixels.top() / Tile);
         row <= std::min(rows - 1, pixels.bottom() / Tile); ++row)
        for (int column = std::max(0, pixels.left() / Tile);
             column <= std::min(m_tileColumns - 1, pixels.right() / Tile); ++column)
            version = std::max(version, m_tileVersions.at(row * m_tileColumns + column));
    return version;
}

void ModelView::paintPicture(QPainter &p)
{
    m_paintingPicture = true;
    const auto done = qScopeGuard([this] { m_paintingPicture = false; });
    const Units un = unitsFor(size());
    p.fillRect(rect(), Background);
    paintFrame(p, un);

    p.setFont(reducedFont());
    p.setPen(OutlineGrey);
    p.setBrush(Qt::NoBrush);
    layoutMiddle(p, un);
    m_hosted.drawStatic(p);
}

void ModelView::paintFrame(QPainter &p, const Units &un)
{
    const int W = un.W, u = un.u, c = un.c;

    p.setPen(QPen(OutlineGrey, 3));
    p.setBrush(Qt::NoBrush);
    p.setFont(font());
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    p.drawRect(QRect(0, 0, W, 3 * u / 2));

    QFont buttonFont = m_calibrationButton->font();
    buttonFont.setBold(m_calibrating);
    const int cw = std::max(W / 8, 3 * textWidth(buttonFont, m_calibrationButton->text()) / 2);
    m_hotRect = QRect(5, 10, cw, u);
    m_calibrationButton->setGeometry(m_hotRect);

    if (m_calibrating) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(Qt::white);
        // The message starts at W/8 + 5, just right of a button of its least width; a
        // button widened by a longer text would cover its first words, so then it
        // starts right of the button.
        const int messageX = std::max(W / 8 + 5, m_hotRect.right() + 1 + 5);
        p.drawText(QRect(messageX, 10, 3 * W / 4, u), Qt::AlignLeft | Qt::AlignVCenter,
                   m_calibrationMessage);
        p.setFont(font());
    }

    const int b =
        std::max(3 * textWidth(m_configButton->font(), m_configButton->text()) / 2, W / 8);
    m_configButton->setGeometry(W - b - 5, 10, b, u);

    p.setPen(OutlineGrey);
    const int right = 3 * c + 60;
    caption(p, QRect(5, 3 * u / 2 + 5, c, 3 * u / 2), QStringLiteral("SBUS 1"),
            Qt::AlignHCenter | Qt::AlignBottom);
    caption(p, QRect(right, 3 * u / 2 + 5, c, 3 * u / 2), QStringLiteral("SBUS 2"),
            Qt::AlignHCenter | Qt::AlignBottom);

    const QFont reduced = reducedFont();
    if (reduced != m_appliedReducedFont) {
        m_appliedReducedFont = reduced;
        for (auto &column : m_bars)
            for (SbusChannel *bar : column)
                bar->setFont(reduced);
        for (CtlButton *button : qAsConst(m_buttons))
            button->setFont(reduced);
        for (QWidget *w : qAsConst(m_reducedFontWidgets))
            w->setFont(reduced);
    }
    p.setFont(reduced);
    const int fifth = c / 5;
    for (int n = 1; n <= 16; ++n) {
        const int y = 3 * u + 5 + (n - 1) * u;
        const QString label = QStringLiteral("CH%1").arg(n, 2, 10, QLatin1Char('0'));
        for (int output = 0; output < 2; ++output) {
            const int x = output == 0 ? 5 : right;
            caption(p, QRect(x, y, fifth, u), label, Qt::AlignCenter);
            m_bars[output][n - 1]->setGeometry(x + fifth, y, c - fifth, u);
        }
    }
}

void ModelView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_hotRect.contains(event->pos()) && m_calibrationButton->isHidden())
        m_calibrationButton->show();
    QWidget::mouseDoubleClickEvent(event);
}

// While the pages are shown the view keeps no picture of its own (the whole window's
// worth): it is drawn again when the view shows, before anything paints, since a
// control that moved while hidden may paint on its own before the view does, over
// the view's picture.
void ModelView::hideEvent(QHideEvent *event)
{
    m_picture.release();
    QWidget::hideEvent(event);
}

void ModelView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_picture.isValid()) preparePicture();
}

void ModelView::closeEvent(QCloseEvent *event)
{
    emit signal_closeEvent();
    QWidget::closeEvent(event);
}

ModelView *createModelView(int modelIndex, QWidget *parent)
{
    switch (modelIndex) {
    case 0:
        return new AlderInterface(parent);
    case 1:
        return new BirchInterface(parent);
    case 2:
        return new CedarInterface(parent);
    case 3:
        return new MapleInterface(parent);
    case 4:
        return new HazelInterface(parent);
    case 5:
        return new RowanInterface(parent);
    case 6:
        return new LarchInterface(parent);
    default:
        return nullptr;
    }
}
