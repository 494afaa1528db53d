// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_title.h"

#include <QHBoxLayout>
#include <QLabel>

// Lays out one bold label per entry of a local table of texts and widths. The widths repeat those
// of LOG_ITEM, 650 pixels in sum, and the stretch at the end takes up spare room so that the
// headings stay above their values.
LOG_TITLE::LOG_TITLE(QWidget *parent) : QWidget(parent)
{
    QFont font(QStringLiteral("Calibri"), 13);
    font.setWeight(QFont::Bold);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        const char *text;
        int width;
    } columns[] = {{"", 20},     {"IP", 150}, {"ANTENNE", 80}, {"RSSI", 80},
                   {"RSRP", 80}, {"SNR", 80}, {"POWER", 80},   {"DISTANCE", 80}};
    bool first = true;
    for (const auto &c : columns) {
        auto *label = new QLabel(QString::fromLatin1(c.text), this);
        label->setFont(font);
        label->setFixedWidth(c.width);
        // The number column is left-aligned, as in LOG_ITEM.
        label->setAlignment(first ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        layout->addWidget(label);
        first = false;
    }
    layout->addStretch();
}
