// SPDX-License-Identifier: GPL-3.0-or-later
#include "notliveveil.h"
#include "widgets/palette.h"

#include <QEvent>
#include <QPainter>

// Lies as a child over the widget it is given and paints a fill with centred text on it. A child
// does not follow its parent's size by itself, so an event filter on the parent copies each
// resize.
NotLiveVeil::NotLiveVeil(QWidget *view) : QWidget(view)
{
    setObjectName(QStringLiteral("notLiveVeil"));
    setGeometry(view->rect());
    view->installEventFilter(this);
}

QString NotLiveVeil::text() const
{
    return tr("未连接: 画面不是实时的");
}

void NotLiveVeil::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::Veil);
    QFont f = font();
    f.setPointSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Palette::Light);
    p.drawText(rect(), Qt::AlignCenter, text());
}

bool NotLiveVeil::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
