// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventwait.h"

#include <QEventLoop>
#include <QTimer>

void waitWithEvents(int ms)
{
    if (ms <= 0) return;
    // A nested loop that a precise single-shot timer ends. QCoreApplication::exit()
    // also ends every nested loop, so quitting during a wait returns at once.
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}
