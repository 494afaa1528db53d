// SPDX-License-Identifier: GPL-3.0-or-later
#include "phaseswitch.h"

#include "focusring.h"
#include "palette.h"
#include "widgetaccessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Paints a two-position switch and flips it by mouse or keyboard. m_index picks the lit half and
// its text: 0 lights the left half with m_positive, 1 the right half with m_negative. Presses and
// toggle() both go through setIndex(), which stores the index, notes the change for accessibility
// and schedules a repaint.
PhaseSwitch::PhaseSwitch(QWidget *parent)
    : QWidget(parent), m_penColor(Palette::Scale), m_positive(tr("正")), m_negative(tr("负"))
{
    WidgetAccessibility::install();
    setFocusPolicy(Qt::StrongFocus);
}

void PhaseSwitch::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    update();
}

void PhaseSwitch::setIndex(int index)
{
    // An unchanged index stops here, so noteCheckedChange() runs only for a real change.
    if (index > 1 || index == m_index) return;
    m_index = index;
    WidgetAccessibility::noteCheckedChange(this);
    update();
}

void PhaseSwitch::setPositive(const QString &text)
{
    if (m_positive == text) return;
    m_positive = text;
    update();
}

void PhaseSwitch::setNegative(const QString &text)
{
    if (m_negative == text) return;
    m_negative = text;
    update();
}

QRect PhaseSwitch::leftHalf() const
{
    const QRect I = rect().adjusted(4, 4, -4, -4);
    return QRect(I.x(), I.y(), I.width() / 2, I.height());
}

QRect PhaseSwitch::rightHalf() const
{
    const QRect I = rect().adjusted(4, 4, -4, -4);
    // The right half takes the odd pixel, so the halves meet without a gap: a widget 101 wide
    // leaves 93 inside the margins, split 46 and 47.
    return QRect(I.x() + I.width() / 2, I.y(), I.width() - I.width() / 2, I.height());
}

void PhaseSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    p.setPen(m_penColor);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 2, 2);
    QColor glow = Palette::Accent;
    glow.setAlpha(100);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRoundedRect(rect().adjusted(4, 4, -4, -4), 2, 2);

    const bool first = m_index == 0;
    const QRect lit = first ? leftHalf() : rightHalf();
    p.setPen(first ? Palette::DarkAccent : Palette::Accent);
    p.setBrush(first ? Palette::Accent : Palette::DarkAccent);
    p.drawRect(lit);
    p.setPen(Qt::white);
    p.drawText(lit, Qt::AlignCenter, first ? m_positive : m_negative);
    FocusRing::paint(p, this, rect(), 2);
}

void PhaseSwitch::mousePressEvent(QMouseEvent *event)
{
    // A press on the unlit half asks for the index already set, which setIndex() drops: at 0 the
    // left half is lit, and a press on the right asks for 0 again.
    if (leftHalf().contains(event->pos()))
        setIndex(1);
    else if (rightHalf().contains(event->pos()))
        setIndex(0);
    update();
    QWidget::mousePressEvent(event);
}

void PhaseSwitch::toggle()
{
    setIndex(m_index == 0 ? 1 : 0);
    update();
}

void PhaseSwitch::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PhaseSwitch::focusInEvent(QFocusEvent *event)
{
    // The focus ring is drawn in paintEvent(), so a focus change needs a repaint.
    update();
    QWidget::focusInEvent(event);
}

void PhaseSwitch::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}
