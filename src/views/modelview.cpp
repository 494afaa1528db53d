// SPDX-License-Identifier: GPL-3.0-or-later
// The model view's interaction: the stream and calibration replies, the buttons and the
// navigation they ask for. Its picture is painted in modelviewpaint.cpp.
#include "modelview.h"

#include "modelviewaccessible.h"
#include "viewslog.h"
#include "widgets/ctlbutton.h"
#include "widgets/dial.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/sbuschannel.h"
#include "widgets/switch.h"
#include "widgets/widgetaccessibility.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>

Q_LOGGING_CATEGORY(lcViews, "selvane.views")

ModelView::ModelView(const HeaderLayout &layout, const QString &calibrationMessage, QWidget *parent)
    : QWidget(parent), m_layout(layout), m_calibrationMessage(calibrationMessage)
{
    ModelViewAccessible::install();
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
    setUpPicture();
    setCalibrating(false);
    WidgetAccessibility::renew(this);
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
    hostPart(w);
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
    hostPart(w);
    w->setObjectName(name);
    m_knobs.append(w);
    return w;
}

Dial *ModelView::addWheel(const QString &name, int direction)
{
    auto *w = new Dial(this);
    w->setBackdrop(this);
    hostPart(w);
    w->setObjectName(name);
    w->setDirection(direction);
    m_wheels.append(w);
    return w;
}

Switch *ModelView::addSwitch(const QString &name, bool vertical)
{
    auto *w = new Switch(this);
    w->setBackdrop(this);
    hostPart(w);
    w->setObjectName(name);
    w->setDirection(vertical);
    m_switches.append(w);
    return w;
}

CtlButton *ModelView::addButton(const QString &name)
{
    auto *w = new CtlButton(this);
    w->setBackdrop(this);
    hostPart(w);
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
    // A frame's changes (the bars', the controls') go to Qt as one region: one by
    // one, every rectangle would be merged into the dirty region again.
    m_hosted.beginChanges();
    for (int k = 0; k < 16; ++k) {
        m_bars[0][k]->setVal(f.sbus1[k]);
        m_bars[1][k]->setVal(f.sbus2[k]);
    }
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
    m_hosted.endChanges();
    ModelViewAccessible::noteChanged(this);
}

void ModelView::applyIndicators(const QVector<bool> &) {}

void ModelView::hostPart(HostedPart *part)
{
    m_parts.append(part);
    if (m_partsHosted) part->setPartHost(this);
}

void ModelView::partChanged(HostedPart *part, const QRegion &area)
{
    // Straight to Qt, as a child widget's change would go: the bars' collected
    // rectangles lie in rows that merge at once, the controls' would not.
    const QWidget *w = part->partWidget();
    update(area.translated(w->pos()) & w->geometry());
}

void ModelView::setPartsHosted(bool hosted)
{
    m_partsHosted = hosted;
    for (HostedPart *part : qAsConst(m_parts))
        part->setPartHost(hosted ? this : nullptr);
    update();
}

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

void ModelView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_hotRect.contains(event->pos()) && m_calibrationButton->isHidden())
        m_calibrationButton->show();
    QWidget::mouseDoubleClickEvent(event);
}

void ModelView::closeEvent(QCloseEvent *event)
{
    emit signal_closeEvent();
    QWidget::closeEvent(event);
}
