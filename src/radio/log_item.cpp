// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_item.h"

#include "radio/linkreport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

// Builds one table row from a number label and a two-line grid of labels, which are created once
// here and refilled by setTexts(). The fixed widths of 20, 150 and 80 pixels are repeated in
// LOG_TITLE and must change in both places, or the values slip from under their headings.
LOG_ITEM::LOG_ITEM(QWidget *parent) : QWidget(parent)
{
    const QFont font(QStringLiteral("Calibri"), 13);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_number = new QLabel(this);
    m_number->setFont(font);
    m_number->setFixedWidth(20);
    m_number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_number);

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    for (int line = 0; line < 2; ++line) {
        for (int c = 0; c < Columns; ++c) {
            auto *label = new QLabel(this);
            label->setFont(font);
            label->setFixedWidth(c == Address ? 150 : 80);
            label->setAlignment(Qt::AlignCenter);
            grid->addWidget(label, line, c);
            m_cells[line][c] = label;
        }
    }
    m_cells[0][Antenna]->setText(QStringLiteral("Main"));
    m_cells[1][Antenna]->setText(QStringLiteral("Second"));
    layout->addLayout(grid);
    layout->addStretch();
}

void LOG_ITEM::setTexts(const QStringList &texts)
{
    // A list of another length leaves the row as it was and keeps the fixed indexes below, up to
    // 10, in range.
    if (texts.size() != 11) return;
    m_number->setText(texts.at(0));
    for (int line = 0; line < 2; ++line) {
        m_cells[line][Address]->setText(texts.at(1));
        m_cells[line][Rssi]->setText(texts.at(2 + line));
        m_cells[line][Rsrp]->setText(texts.at(4 + line));
        m_cells[line][Snr]->setText(texts.at(6 + line));
        m_cells[line][Power]->setText(texts.at(8 + line));
        m_cells[line][Distance]->setText(texts.at(10));
        m_cells[line][Snr]->setStyleSheet(LinkReport::snrStyle(texts.at(6 + line)));
    }
}

QString LOG_ITEM::number() const
{
    return m_number->text();
}
