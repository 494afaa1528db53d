// SPDX-License-Identifier: GPL-3.0-or-later
#include "mspinbox.h"

#include "focusring.h"
#include "mcalculator.h"
#include "palette.h"
#include "widgetaccessibility.h"
#include "widgetpicture.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {
// Shows a number between a minus and a plus part, with an optional built-in check box, and changes
// it by held presses, keys or a keypad dialog. Stepping and the keypad all end in
// setCurrentValue(), which rounds, clamps and emits. m_buttonState decides whether stepping works,
// and follows m_checked while the check box is enabled. layoutFor() computes the parts from the
// size, and layoutRects() caches them for painting and hit testing, so it must run before the
// cached rectangles are used. openCalculator() creates the keypad, whose signal comes back to
// slot_calculatorMsg().
constexpr int kRepeatMs = 50;
// A held button starts repeating after this pause, so a click takes exactly one step.
constexpr int kRepeatDelayMs = 400;
} // namespace

MSpinBox::MSpinBox(QWidget *parent)
    : QWidget(parent), m_penColor(Palette::Accent), m_brush(Palette::Muted)
{
    WidgetAccessibility::install();
    setFocusPolicy(Qt::StrongFocus);
    m_timer = new QTimer(this);
    m_timer->setInterval(kRepeatDelayMs);
    connect(m_timer, &QTimer::timeout, this, &MSpinBox::slot_timeout);
    // The repeat timer only runs while minus or plus is held, so a page full of
    // boxes costs nothing while idle. The press takes the first step itself: a
    // click that ends before the first tick must not be lost.
    layoutRects();
}

MSpinBox::~MSpinBox() = default;

void MSpinBox::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    update();
}

void MSpinBox::setBrush(const QBrush &brush)
{
    if (m_brush == brush) return;
    m_brush = brush;
    update();
}

void MSpinBox::setChecked(bool on)
{
    if (m_checked == on) return;
    m_checked = on;
    // The built-in check box switches the buttons; follow it at once rather than at the
    // next paint, so that a box that is never shown behaves the same.
    if (m_checkEnable) m_buttonState = m_checked;
    update();
}

void MSpinBox::setCheckEnable(bool on)
{
    if (m_checkEnable == on) return;
    m_checkEnable = on;
    // Enabling the check box makes the buttons take over its state; disabling it leaves them as
    // they were. The layout is redone because the shares of the parts depend on this flag.
    if (m_checkEnable) m_buttonState = m_checked;
    layoutRects();
    update();
}

void MSpinBox::setMinValue(double value)
{
    if (m_minValue == value) return;
    // Limits are applied in setCurrentValue(), so a new one takes effect with the next value that
    // is set.
    m_minValue = value;
    update();
}

void MSpinBox::setMaxValue(double value)
{
    if (m_maxValue == value) return;
    m_maxValue = value;
    update();
}

void MSpinBox::setCurrentValue(double value)
{
    // Kept at the shown precision: repeated 0.1 steps must not drift (0.30000000000000004),
    // since the encoders downstream truncate.
    const double scale = std::pow(10.0, m_decimal);
    // With one decimal the scale is 10, so 2.349 becomes round(23.49) / 10 = 2.3.
    double v = std::round(value * scale) / scale;
    // Clamping follows rounding, so a limit finer than the shown precision still holds: with one
    // decimal and a maximum of 0.25, a value of 0.3 ends as 0.25. If the limits are crossed, the
    // minimum wins.
    v = qMax(m_minValue, qMin(m_maxValue, v));
    // The comparison is also true for -0.0, which rounding yields for -0.04 at one decimal.
    if (v == 0.0) v = 0.0; // no "-0.0" on screen
    m_currentValue = v;
    // Sent on each call, even when the value stays the same, so a slot that sets this box again
    // needs its own stop condition.
    emit currentValueChanged();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent e(this, m_currentValue);
        QAccessible::updateAccessibility(&e);
    }
    update();
}

void MSpinBox::setDecimal(int decimal)
{
    // step() has cases for zero, one and two decimals only.
    decimal = qBound(0, decimal, 2);
    if (m_decimal == decimal) return;
    m_decimal = decimal;
    update();
}

void MSpinBox::setButtonState(bool on)
{
    if (m_buttonState == on) return;
    m_buttonState = on;
    update();
}

double MSpinBox::step() const
{
    // One step is one unit of the last shown digit.
    switch (m_decimal) {
    case 1:
        return 0.1;
    case 2:
        return 0.01;
    default:
        return 1.0;
    }
}

QString MSpinBox::valueText() const
{
    return QString::number(m_currentValue, 'f', m_decimal);
}

void MSpinBox::stepBy(int steps)
{
    // Several steps are taken as one change with one signal: with one decimal, stepBy(10) adds a
    // whole unit.
    if (!m_buttonState || steps == 0) return;
    setCurrentValue(m_currentValue + steps * step());
}

MCalculator *MSpinBox::calculator() const
{
    return m_calculator;
}

// Divides the size, less a 2 px margin on each side, using integer division. At 200 x 40 without
// the check box, minus is at x 2 and 39 wide, value at 41 and 117 wide, plus at 158 and 39 wide.
// With it, the check box is at 2 and 44 wide, minus at 51 and 32 wide, value at 83 and 78 wide,
// plus at 161 and 32 wide.
MSpinBox::Layout MSpinBox::layoutFor(const QSize &size) const
{
    const int W = size.width() - 4;
    const int H = size.height() - 4;
    Layout l;
    if (m_checkEnable) {
        const int q = W / 4;
        l.check = QRect(2, 2, q - 5, H);
        l.minus = QRect(q + 2, 2, W / 6, H);
        l.value = QRect(q + 2 + W / 6, 2, 2 * W / 5, H);
        l.plus = QRect(q + 2 + W / 6 + 2 * W / 5, 2, W / 6, H);
    } else {
        // An empty rectangle contains no point, so it cannot be hit.
        l.check = QRect(2, 2, 0, 0);
        l.minus = QRect(2, 2, W / 5, H);
        l.value = QRect(W / 5 + 2, 2, 3 * W / 5, H);
        l.plus = QRect(4 * W / 5 + 2, 2, W / 5, H);
    }
    return l;
}

QRect MSpinBox::checkRect() const
{
    // Computed from the current size instead of the cached member, so the answer is right even for
    // a hidden widget that was just resized.
    return layoutFor(size()).check;
}

QRect MSpinBox::minusRect() const
{
    return layoutFor(size()).minus;
}

QRect MSpinBox::valueRect() const
{
    return layoutFor(size()).value;
}

QRect MSpinBox::plusRect() const
{
    return layoutFor(size()).plus;
}

void MSpinBox::layoutRects()
{
    // A hidden widget gets no resize events, so this runs before every paint and press.
    const Layout l = layoutFor(size());
    m_checkRect = l.check;
    m_minusRect = l.minus;
    m_valueRect = l.value;
    m_plusRect = l.plus;
}

void MSpinBox::resizeEvent(QResizeEvent *event)
{
    layoutRects();
    QWidget::resizeEvent(event);
}

void MSpinBox::paintEvent(QPaintEvent *)
{
    layoutRects();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Outline);
    p.drawRoundedRect(m_checkRect, 5, 5);
    if (m_checkEnable) {
        const QRect inner = m_checkRect.adjusted(3, 3, -3, -3);
        if (m_checked) {
            p.setBrush(Qt::white);
            p.drawRoundedRect(inner, 3, 3);
            WidgetPicture::drawFitted(p, inner, QStringLiteral("/image/yes.png"));
        } else {
            p.setBrush(Palette::Light);
            p.drawRoundedRect(inner, 3, 3);
        }
        // Brings the buttons back in line with the check box if setButtonState() has set them
        // apart since the last paint.
        m_buttonState = m_checked;
    }

    p.setBrush(m_brush);
    p.drawRect(m_valueRect);
    p.setPen(Palette::Light);
    p.drawText(m_valueRect, Qt::AlignCenter, valueText());

    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Outline);
    p.drawRect(m_minusRect);
    p.drawRect(m_plusRect);

    // A sign has the pen colour only while its button can step and is not held; otherwise it is
    // drawn in the held colour.
    auto signPen = [this](bool pressed) {
        const bool lit = m_buttonState && !pressed;
        return QPen(lit ? m_penColor : Palette::Held, 5);
    };
    auto bar = [&p](const QRect &r) {
        const int y = r.y() + r.height() / 2;
        p.drawLine(r.x() + r.width() / 5, y, r.x() + 4 * r.width() / 5, y);
    };
    p.setPen(signPen(m_minusPressed != 0));
    bar(m_minusRect);
    p.setPen(signPen(m_plusPressed != 0));
    bar(m_plusRect);
    const int x = m_plusRect.x() + m_plusRect.width() / 2;
    p.drawLine(x, m_plusRect.y() + m_plusRect.height() / 4, x,
               m_plusRect.y() + 3 * m_plusRect.height() / 4);
    // In the 2 px margin around the parts.
    FocusRing::paint(p, this, rect(), 4);
}

void MSpinBox::mousePressEvent(QMouseEvent *event)
{
    layoutRects();
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->pos();
    if (m_checkEnable && m_checkRect.contains(pos)) {
        m_checkPressed = 2;
        toggleCheck();
    }
    if (m_buttonState) {
        // Painting and stepping test these marks only for being non-zero.
        if (m_minusRect.contains(pos)) m_minusPressed = 2;
        if (m_plusRect.contains(pos)) m_plusPressed = 2;
        if (m_minusPressed || m_plusPressed) {
            stepHeld();
            // Starts with the long pause each time, because slot_timeout() leaves the short
            // interval set after an earlier hold.
            m_timer->start(kRepeatDelayMs);
        }
    }
    // A box its owner locked takes no typed value either.
    if (m_valueRect.contains(pos) && !locked()) openCalculator();
    update();
}

void MSpinBox::toggleCheck()
{
    m_checked = !m_checked;
    m_buttonState = m_checked;
    update();
}

void MSpinBox::keyPressEvent(QKeyEvent *event)
{
    // Ctrl with PageUp or PageDown switches pages: the window's, not a step.
    const bool pageKey = event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (pageKey && (event->modifiers() & Qt::ControlModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        stepBy(1);
        return;
    case Qt::Key_Down:
        stepBy(-1);
        return;
    case Qt::Key_PageUp:
        stepBy(10);
        return;
    case Qt::Key_PageDown:
        stepBy(-10);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!locked()) openCalculator();
        return;
    case Qt::Key_Space:
        // The built-in check box, as a click on it.
        if (m_checkEnable) {
            toggleCheck();
            return;
        }
        break;
    default:
        // Typing a number starts the keypad with what was typed.
        const int key = MCalculator::keyFor(event);
        // Digits, the sign and the point open the keypad. C and Delete would have nothing to clear
        // in a new one, and Enter has its own case above.
        if (!locked() && key >= 0 && key != MCalculator::Clear && key != MCalculator::Enter) {
            openCalculator();
            // openCalculator() has just set m_calculator, and the new keypad takes this same key:
            // typing 7 opens it showing "7". A sign or point that it does not allow leaves it
            // empty.
            m_calculator->takeKey(event);
            return;
        }
        break;
    }
    QWidget::keyPressEvent(event);
}

void MSpinBox::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void MSpinBox::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void MSpinBox::mouseReleaseEvent(QMouseEvent *)
{
    m_checkPressed = 0;
    m_minusPressed = 0;
    m_plusPressed = 0;
    // Any release ends the hold, wherever the pointer is, and stopping the timer ends the repeat.
    m_timer->stop();
    update();
}

void MSpinBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_buttonState) return;
    const bool inside = m_valueRect.contains(event->pos());
    const Qt::CursorShape shape = cursor().shape();
    // Only the arrow and the hand are exchanged, so any other cursor set on the box stays.
    if (inside && shape == Qt::ArrowCursor)
        setCursor(Qt::PointingHandCursor);
    else if (!inside && shape == Qt::PointingHandCursor)
        setCursor(Qt::ArrowCursor);
    update();
}

void MSpinBox::slot_calculatorMsg(double value)
{
    // Locked while the keypad was open: the typed value is not taken.
    if (locked()) return;
    setCurrentValue(value);
}

void MSpinBox::slot_timeout()
{
    // After the first pause, a step per tick while held.
    if (m_timer->isActive() && m_timer->interval() != kRepeatMs) m_timer->setInterval(kRepeatMs);
    stepHeld();
}

void MSpinBox::stepHeld()
{
    // The press calls this for the first step and the timer for the rest; plus is tested first,
    // and with neither held nothing changes.
    if (m_plusPressed)
        setCurrentValue(m_currentValue + step());
    else if (m_minusPressed)
        setCurrentValue(m_currentValue - step());
}

void MSpinBox::openKeypad()
{
    if (!locked()) openCalculator();
}

void MSpinBox::openCalculator()
{
    // A keypad that is still there is replaced; the deferred deletion lets it finish an event it
    // may be handling.
    if (m_calculator) m_calculator->deleteLater();

    const QPoint P = mapToGlobal(m_valueRect.bottomLeft());
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int screenHeight = screens.isEmpty() ? 0 : screens.first()->geometry().height();

    QFont font = this->font();
    // A font is sized in points or in pixels and reports -1 for the other, so the unit in use is
    // the one enlarged.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 2);
    else if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() + 2);

    // As a child of the box, the keypad is destroyed with it at the latest.
    MCalculator *calculator = new MCalculator(this);
    calculator->setFont(font);
    // 270 is the keypad's height of 250 plus the 20 px offset. On a screen 1080 high, a value
    // ending at y 800 gets the keypad below it at 820; one ending at 850 would need 1120, so the
    // keypad goes above.
    if (P.y() + 270 <= screenHeight) {
        calculator->move(P.x() + 20, P.y() + 20);
    } else {
        const QPoint Q = mapToGlobal(m_valueRect.topLeft());
        calculator->move(Q.x() + 20, Q.y() - 220);
    }
    calculator->resize(200, 250);
    // Both permissions are read at opening: a minus only if the minimum is below zero, a point
    // only if decimals are shown.
    calculator->setAllowNegative(m_minValue < 0);
    calculator->setAllowPoint(m_decimal != 0);
    connect(calculator, &MCalculator::signal_calculatorMsg, this, &MSpinBox::slot_calculatorMsg);
    m_calculator = calculator;
    calculator->show();
    calculator->activateWindow();
    // Focus comes last, once the dialog is visible and active: the keypad reads the keyboard
    // itself and dismisses itself when it loses the focus.
    calculator->setFocus(Qt::PopupFocusReason);
}
