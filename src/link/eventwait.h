// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Waits ms milliseconds while the event loop keeps running: replies, timers and
/// user input are handled meanwhile. The wait sleeps while nothing happens
/// (no busy loop). It ends early when the application is asked to quit.
void waitWithEvents(int ms);
