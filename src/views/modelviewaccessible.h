// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

#include <QAccessible>

class ModelView;

// What a screen reader finds in the model view. The view paints most of what it shows
// itself (the 32 channel bars, with the sticks, knobs, wheels, switches and buttons over
// its picture), so each painted part is a virtual accessible child of the view, named
// after the caption drawn beside it, with its position as its value. The view's real
// child widgets (its push buttons) stay children as well. Live values are announced at
// most a few times a second, however fast the stream runs.
namespace ModelViewAccessible {

// One painted part as the accessibility layer sees it.
struct Part
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString valueText;
    double value = 0;
    double minimum = 0;
    double maximum = 0;
    bool hasValue = false; // a numeric value with a range
    bool pressed = false;
    QRect rect; // in the view's coordinates
};

// How often live values reach the accessibility layer at most.
constexpr int AnnounceMs = 250;

// Registers the view's interface once; the view calls it when it is made.
void install();

// The painted parts of view, in reading order (controls first, then the bars).
int partCount(const ModelView *view);
Part part(const ModelView *view, int index);

// The view's painted parts may have changed (a stream frame arrived): their new values
// are announced once the announcement interval has passed. Costs a look-up while no
// client has looked at the parts.
void noteChanged(ModelView *view);

// Sees every event the view's parts announce, before the accessibility layer does (which
// passes nothing on while no client listens); for tests.
using EventObserver = void (*)(QAccessibleEvent *event);
void setEventObserver(EventObserver observer);

} // namespace ModelViewAccessible
