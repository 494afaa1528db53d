// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>

class QObject;
class QPushButton;
class QWidget;

// The painted widgets tell the accessibility layer (screen readers) what they are and what
// they show: a check box its state, a spin box its value, range and built-in tick, a phase
// switch the shown half as a checked state, a channel bar its value, the keypad its keys.
// Combo boxes are named by their label rather than their entry and take a choice through
// their entries' actions; a section header tells whether its section is open. The name is
// the widget's accessible name.
namespace WidgetAccessibility {
// Registers the interfaces once; the painted widgets call it when they are made.
void install();

// Drops the interface made for o so far: one made while o was still being built (as
// its base class) does not know what o is. Call it at the end of o's constructor.
void renew(QObject *o);

// A change made through the accessibility layer (a value set, an entry chosen, a tick
// toggled) is sent to the changed widget as an event of this type, so that whoever looks
// for edits in input events (mouse, keys) sees it as well.
QEvent::Type editEventType();
void noteEdit(QWidget *w);

// Announces that w's checked state changed.
void noteCheckedChange(QWidget *w);

// Makes header a collapsible section's header: named by its text without the leading
// spaces the text keeps for the look, expandable, expanded while its "urgent" property
// is true. Call noteExpandedChange() after the property changed.
void markSectionHeader(QPushButton *header);
void noteExpandedChange(QWidget *header);
} // namespace WidgetAccessibility
