// SPDX-License-Identifier: GPL-3.0-or-later
#include "mcheckbox.h"

#include "focusring.h"
#include "palette.h"
#include "widgetaccessibility.h"
#include "widgetpicture.h"

#include <QAccessible>
#include <QKeyEvent>

#include <QMouseEvent>
#include <QPainter>

// Paints a check box with its caption and flips the checked state on a press or a key. Both kinds
// of input go through toggle(), which refuses while disabled, reports a real change to
// WidgetAccessibility and in radio mode emits the object name, so that the owner can clear the
// other boxes. The setters only store and repaint. A new box starts disabled, so
// setCheckEnable(true) must come before it reacts to input.
MCheckBox::MCheckBox(QWidget *parent) : QWidget(parent), m_penColor(Palette::Accent)
{
    WidgetAccessibility::install();
    // A disabled box is no stop for Tab (see setCheckEnable).
    setFocusPolicy(Qt::NoFocus);
}

void MCheckBox::setPenColor(const QColor &color)
{
    if (m_penColor == color) return;
    m_penColor = color;
    update();
}

void MCheckBox::setCheckEnable(bool on)
{
    if (m_checkEnable == on) return;
    m_checkEnable = on;
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void MCheckBox::setChecked(bool on)
{
    if (m_checked == on) return;
    m_checked = on;
    update();
}

void MCheckBox::setText(const QString &text)
{
    if (m_text == text) return;
    m_text = text;
    update();
}

void MCheckBox::setRadio(bool on)
{
    if (m_radio == on) return;
    m_radio = on;
    update();
}

QRect MCheckBox::boxRect() const
{
    return QRect(0, 0, height(), height());
}

QRect MCheckBox::textRect() const
{
    // At 120 x 30 the caption starts at x 35 and is 85 wide.
    return QRect(height() + 5, 0, width() - height() - 5, height());
}

void MCheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    const QRect B = boxRect();
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::Outline);
    p.drawRoundedRect(B, 5, 5);

    const QRect inner = B.adjusted(3, 3, -3, -3);
    // A disabled box shows no tick even when checked; the state is kept and appears again once it
    // is enabled.
    if (m_checkEnable && m_checked) {
        p.setBrush(Qt::white);
        p.drawRoundedRect(inner, 3, 3);
        WidgetPicture::drawFitted(p, inner, QStringLiteral("/image/yes.png"));
    } else {
        p.setBrush(m_checkEnable ? Palette::Light : Palette::Muted);
        p.drawRoundedRect(inner, 3, 3);
    }

    p.setPen(m_checkEnable ? QColor(Qt::white) : Palette::Muted);
    p.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    FocusRing::paint(p, this, B, 5);
}

void MCheckBox::mousePressEvent(QMouseEvent *event)
{
    // Only the square reacts; a press on the caption does nothing.
    if (boxRect().contains(event->pos())) toggle();
}

void MCheckBox::toggle()
{
    if (!m_checkEnable) return;
    const bool before = m_checked;
    if (!m_radio) {
        m_checked = !m_checked;
    } else if (!m_checked) {
        // A radio box can only be turned on here; turning it off is left to setChecked().
        m_checked = true;
        emit checkedChange(objectName());
    }
    // Compared after the signal, because a slot may have changed this box again.
    if (m_checked != before) WidgetAccessibility::noteCheckedChange(this);
    update();
}

void MCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) {
        toggle();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MCheckBox::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void MCheckBox::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}
