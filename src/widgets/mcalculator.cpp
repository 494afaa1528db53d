// SPDX-License-Identifier: GPL-3.0-or-later
#include "mcalculator.h"

#include "palette.h"
#include "widgetaccessibility.h"
#include "widgetpicture.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

// A frameless keypad dialog that builds a number as text in a line edit and emits it as a double.
// Clicks, keyboard keys and pressKey() all end in act(), which edits the display's text; that text
// is the entry itself, and m_pointEntered records whether it holds a point. Painting and hit
// testing share the rectangles in m_keys, so layoutKeys() runs before they are read. Enter, a loss
// of focus, deactivation and reject() all lead to dismiss(), which schedules the deletion once, so
// the dialog has to live on the heap.
MCalculator::MCalculator(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("QWidget {background-color:rgb(70,70,70);}"));
    m_display = new QLineEdit(this);
    // Without focus of its own, the display leaves keyboard keys to the dialog, and a click on it
    // does not cause the dialog's focus loss, which would dismiss the keypad.
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setStyleSheet(QStringLiteral("QLineEdit {color:rgb(255,255,255);}"));
    m_display->setFont(font());
    m_display->setAccessibleName(tr("输入值"));
    setAccessibleName(tr("数字键盘"));
    WidgetAccessibility::install();
    WidgetAccessibility::renew(this);
    layoutKeys();
}

void MCalculator::setAllowNegative(bool on)
{
    if (m_allowNegative == on) return;
    // Text already entered stays as it is; only the drawing and later presses of the sign key
    // follow the flag.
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
    // keyRectFor() indexes its table without a check, so the range is tested here and a bad index
    // gives a null rectangle.
    if (key < 0 || key >= KeyCount) return QRect();
    return keyRectFor(size(), key);
}

QString MCalculator::displayText() const
{
    return m_display->text();
}

QRect MCalculator::keyRectFor(const QSize &size, int key)
{
    const int W = size.width();
    const int H = size.height();
    const int c = W / 5;
    // The display takes the top fifth of the height and each row a fifth of the rest. At 200 x 250
    // both c and r are 40.
    const int r = (H - H / 5) / 5;
    // Keypad grid: rows 7 8 9 -, 4 5 6 C, 1 2 3 enter, 0 0 . enter.
    static const struct
    {
        // Entries stand in the order of the key index (digits 0 to 9, then Sign, Clear, Enter,
        // Point), so a change to the Key enum must be made here too.
        int col, row, cols, rows;
    } place[KeyCount] = {
        {0, 3, 2, 1}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}, {0, 1, 1, 1},
        {1, 1, 1, 1}, {2, 1, 1, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1},
        {3, 0, 1, 1}, {3, 1, 1, 1}, {3, 2, 1, 2}, {2, 3, 1, 1},
    };
    const auto &k = place[key];
    // A key spanning several cells also covers the gaps between them, 8 px across and 6 px down.
    // At 200 x 250, key 7 is at (8, 62) with 40 x 40, key 0 is 88 wide, and Enter is at (152, 154)
    // with 40 x 86.
    return QRect(8 + k.col * (c + 8), H / 5 + 12 + k.row * (r + 6), k.cols * c + (k.cols - 1) * 8,
                 k.rows * r + (k.rows - 1) * 6);
}

void MCalculator::layoutKeys()
{
    // A hidden dialog gets no resize events, so this also runs before every paint and press.
    const QRect display(8, 6, width() - 16, height() / 5);
    // Since this runs inside paintEvent(), the child is moved only on a real change; otherwise
    // each paint could cause another.
    if (m_display->geometry() != display) m_display->setGeometry(display);
    for (int k = 0; k < KeyCount; ++k)
        m_keys[k] = keyRectFor(size(), k);
}

// The one place that decides whether a key is live: painting, clicks, pressKey() and takeKey() ask
// here, while act() relies on its callers having asked.
bool MCalculator::keyEnabled(int key) const
{
    if (key == Sign) return m_allowNegative;
    if (key == Point) return m_allowPoint;
    return key >= 0 && key < KeyCount;
}

bool MCalculator::pressKey(int key)
{
    if (!keyEnabled(key)) return false;
    act(key);
    return true;
}

QString MCalculator::keyName(int key)
{
    if (key >= 0 && key <= 9) return QString::number(key);
    switch (key) {
    case Sign:
        return tr("正负号");
    case Clear:
        return tr("清除");
    case Enter:
        return tr("确认");
    case Point:
        return tr("小数点");
    default:
        return {};
    }
}

void MCalculator::resizeEvent(QResizeEvent *event)
{
    layoutKeys();
    QDialog::resizeEvent(event);
}

bool MCalculator::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowDeactivate:
        // Clicking elsewhere dismisses the keypad without taking its value.
        dismiss();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void MCalculator::changeEvent(QEvent *event)
{
    // The display has a style sheet of its own, under which it no longer
    // inherits the dialog's font: typed digits would come out smaller than the
    // keys. It is given the dialog's font explicitly.
    if (event->type() == QEvent::FontChange) m_display->setFont(font());
    QDialog::changeEvent(event);
}

void MCalculator::focusOutEvent(QFocusEvent *event)
{
    dismiss();
    QDialog::focusOutEvent(event);
}

void MCalculator::reject()
{
    QDialog::reject();
    dismiss();
}

void MCalculator::dismiss()
{
    // One closing can arrive by several routes, for example reject() and then the focus loss from
    // hiding. deleteLater() keeps the object alive until the event loop runs again, so handlers
    // can still call their base class after this.
    if (m_closing) return;
    m_closing = true;
    deleteLater();
}

void MCalculator::paintEvent(QPaintEvent *)
{
    layoutKeys();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    p.setPen(QPen(Palette::Muted, 5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRect(0, 0, width(), height()), 5, 5);

    static const QString captions[KeyCount] = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("-"), QStringLiteral("C"),
        QString(),           QStringLiteral(".")};

    for (int k = 0; k < KeyCount; ++k) {
        QColor colour = Palette::Muted;
        if (!keyEnabled(k)) colour.setAlpha(50);
        // The highlight goes off while the pointer has slid away from the held key, and for a key
        // that was disabled while held.
        const bool lit = k == m_pressedKey && m_pressedHighlight && keyEnabled(k);
        p.setPen(QPen(colour, 3));
        p.setBrush(lit ? QBrush(Palette::Accent) : QBrush(Qt::NoBrush));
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
    layoutKeys();
    for (int k = 0; k < KeyCount; ++k) {
        // The first key containing the point ends the search; on a dimmed one no press begins, so
        // the release does nothing.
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
    layoutKeys();
    if (m_pressedKey < 0) return;
    const bool inside = m_keys[m_pressedKey].contains(event->pos());
    if (inside != m_pressedHighlight) {
        m_pressedHighlight = inside;
        update();
    }
}

void MCalculator::mouseReleaseEvent(QMouseEvent *event)
{
    layoutKeys();
    const int key = m_pressedKey;
    m_pressedKey = -1;
    m_pressedHighlight = false;
    // The key acts on release, and only if the pointer is still on the key where the press began,
    // so sliding off cancels the click. The press state is already cleared by then.
    if (key >= 0 && m_keys[key].contains(event->pos())) act(key);
    update();
}

int MCalculator::keyFor(const QKeyEvent *event)
{
    const int key = event->key();
    // Qt numbers its digit keys consecutively, so Key_7 gives 7, which is also that digit's keypad
    // index.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    switch (key) {
    case Qt::Key_Minus:
        return Sign;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return Point;
    case Qt::Key_Delete:
    case Qt::Key_C:
        return Clear;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Enter;
    default:
        return -1;
    }
}

bool MCalculator::takeKey(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (event->key() == Qt::Key_Backspace) {
        QString text = m_display->text();
        if (!text.isEmpty()) {
            // Taking back the point lets it be entered again: "1." becomes "1", and the next point
            // is accepted.
            if (text.endsWith(QLatin1Char('.'))) m_pointEntered = false;
            text.chop(1);
            m_display->setText(text);
        }
        return true;
    }
    const int key = keyFor(event);
    if (key < 0) return false;
    // A dimmed key still counts as handled, so it does not travel on to QDialog.
    if (keyEnabled(key)) act(key);
    update();
    return true;
}

void MCalculator::keyPressEvent(QKeyEvent *event)
{
    if (!takeKey(event)) QDialog::keyPressEvent(event);
}

// Edits the display text one key at a time, without checking range or length. Sign, 1, 2, Point, 5
// gives "-", "-1", "-12", "-12." and "-12.5", and Enter then emits -12.5.
void MCalculator::act(int key)
{
    QString text = m_display->text();
    if (key >= 0 && key <= 9) {
        text += QString::number(key);
    } else if (key == Sign) {
        // The minus is put in front, so removing the first character undoes it: "5" becomes "-5"
        // and then "5" again.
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
        // A point on an empty display becomes "0.", so the entry reads as a number from the start.
        text += text.isEmpty() ? QStringLiteral("0.") : QStringLiteral(".");
    } else if (key == Enter) {
        bool ok = false;
        double value = text.toDouble(&ok);
        // An empty display or a lone "-" does not convert, so Enter then hands over 0 instead of
        // cancelling.
        if (!ok) value = 0.0;
        emit signal_calculatorMsg(value);
        dismiss();
        return;
    }
    m_display->setText(text);
}
