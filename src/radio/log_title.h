// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

/// The header row of the link report table: address, antenna and the five
/// values, in the columns of LOG_ITEM.
class LOG_TITLE : public QWidget
{
    Q_OBJECT
public:
    explicit LOG_TITLE(QWidget *parent = nullptr);
};
