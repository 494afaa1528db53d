// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and loading parameter files from the hub's buttons.
#include "mainwindow.h"

void MainWindow::slot_saveConfigFile() {}

void MainWindow::slot_loadConfigFile() {}
