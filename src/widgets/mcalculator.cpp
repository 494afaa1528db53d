// SPDX-License-Identifier: GPL-3.0-or-later
#include "mcalculator.h"

#include "widgetpicture.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kAccent(66, 170, 249);
const QColor kKeyGrey(150, 150, 150);
} // namespace

MCalculator::MCalculator(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("QWidget {background-color:rgb(70,70,70);}"));
    m_display = new QLineEdit(this);
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setStyleSheet(QStringLiteral("QLineEdit {color:rgb(255,255,255);}"));
    layoutKeys();
}

void MCalculator::setAllowNegative(bool on)
{
    if (m_allowNegative == on) return;
    m_allowNegative = on;
    update();
}

void MCalculator::setAllowPoint(bool on)
{
    if (m_allowPoint == on) return;
    m_allowPoint = on;
    update();
}

QRect MCalculator::keyRect(int key) const
{
    if (key < 0 || key >= KeyCount) return QRect();
    return m_keys[key];
}

QString MCalculator::displayText() const
{
    return m_display->text();
}

void MCalculator::layoutKeys()
{
    const int W = width();
    const int H = height();
    const int c = W / 5;
    const int r = (H - H / 5) / 5;
    auto key = [&](int col, int row) {
        return QRect(8 + col * (c + 8), H / 5 + 12 + row * (r + 6), c, r);
    };
    m_display->setGeometry(8, 6, W - 16, H / 5);
    m_display->setFont(font());

    m_keys[7] = key(0, 0);
    m_keys[8] = key(1, 0);
    m_keys[9] = key(2, 0);
    m_keys[Sign] = key(3, 0);
    m_keys[4] = key(0, 1);
    m_keys[5] = key(1, 1);
    m_keys[6] = key(2, 1);
    m_keys[Clear] = key(3, 1);
    m_keys[1] = key(0, 2);
    m_keys[2] = key(1, 2);
    m_keys[3] = key(2, 2);
    QRect enter = key(3, 2);
    enter.setHeight(2 * r + 6);
    m_keys[Enter] = enter;
    QRect zero = key(0, 3);
    zero.setWidth(2 * c + 8);
    m_keys[0] = zero;
    m_keys[Point] = key(2, 3);
}

bool MCalculator::keyEnabled(int key) const
{
    if (key == Sign) return m_allowNegative;
    if (key == Point) return m_allowPoint;
    return key >= 0 && key < KeyCount;
}

void MCalculator::resizeEvent(QResizeEvent *event)
{
    layoutKeys();
    QDialog::resizeEvent(event);
}

bool MCalculator::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        m_display->setFont(font());
        break;
    case QEvent::WindowDeactivate:
        // Clicking elsewhere dismisses the keypad without taking its value.
        if (!m_closing) {
            m_closing = true;
            deleteLater();
        }
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void MCalculator::focusOutEvent(QFocusEvent *event)
{
    if (!m_closing) {
        m_closing = true;
        deleteLater();
    }
    QDialog::focusOutEvent(event);
}

void MCalculator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    p.setPen(QPen(kKeyGrey, 5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRect(0, 0, width(), height()), 5, 5);

    static const QString captions[KeyCount] = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("-"), QStringLiteral("C"),
        QString(),           QStringLiteral(".")};

    for (int k = 0; k < KeyCount; ++k) {
        QColor colour = kKeyGrey;
        if (!keyEnabled(k)) colour.setAlpha(50);
        const bool lit = k == m_pressedKey && m_pressedHighlight && keyEnabled(k);
        p.setPen(QPen(colour, 3));
        p.setBrush(lit ? QBrush(kAccent) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(m_keys[k], 5, 5);
        if (k == Enter) {
            WidgetPicture::drawFitted(p, m_keys[k].adjusted(4, 4, -4, -4),
                                      QStringLiteral("/image/return.png"));
        } else {
            p.setPen(lit ? QColor(Qt::white) : colour);
            p.drawText(m_keys[k], Qt::AlignCenter, captions[k]);
        }
    }
}

void MCalculator::mousePressEvent(QMouseEvent *event)
{
    for (int k = 0; k < KeyCount; ++k) {
        if (!m_keys[k].contains(event->pos())) continue;
        if (keyEnabled(k)) {
            m_pressedKey = k;
            m_pressedHighlight = true;
            update();
        }
        return;
    }
}

void MCalculator::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedKey < 0) return;
    const bool inside = m_keys[m_pressedKey].contains(event->pos());
    if (inside != m_pressedHighlight) {
        m_pressedHighlight = inside;
        update();
    }
}

void MCalculator::mouseReleaseEvent(QMouseEvent *event)
{
    const int key = m_pressedKey;
    m_pressedKey = -1;
    m_pressedHighlight = false;
    if (key >= 0 && m_keys[key].contains(event->pos())) act(key);
    update();
}

void MCalculator::act(int key)
{
    QString text = m_display->text();
    if (key >= 0 && key <= 9) {
        text += QString::number(key);
    } else if (key == Sign) {
        if (text.contains(QLatin1Char('-')))
            text.remove(0, 1);
        else
            text.prepend(QLatin1Char('-'));
    } else if (key == Clear) {
        text.clear();
        m_pointEntered = false;
    } else if (key == Point) {
        if (m_pointEntered) return;
        m_pointEntered = true;
        text += text.isEmpty() ? QStringLiteral("0.") : QStringLiteral(".");
    } else if (key == Enter) {
        bool ok = false;
        double value = text.toDouble(&ok);
        if (!ok) value = 0.0;
        m_closing = true;
        emit signal_calculatorMsg(value);
        deleteLater();
        return;
    }
    m_display->setText(text);
}
