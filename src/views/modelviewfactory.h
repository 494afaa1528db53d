// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ModelView;
class QWidget;

// Creates the view of a model index (0 ALDER … 6 LARCH); nullptr for another index.
// The one place that knows every model's view: the base class knows none of them.
ModelView *createModelView(int modelIndex, QWidget *parent);
