// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgetslog.h"

// Defines the logging category under which picture loading reports its warnings.
Q_LOGGING_CATEGORY(lcWidgets, "selvane.widgets")
