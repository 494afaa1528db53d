// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;

/// One link of the report table: the row number, then two lines ("Main" and
/// "Second" antenna) of address, antenna, RSSI, RSRP, SNR, POWER and DISTANCE.
class LOG_ITEM : public QWidget
{
    Q_OBJECT
public:
    enum Column
    {
        Address,
        Antenna,
        Rssi,
        Rsrp,
        Snr,
        Power,
        Distance,
        Columns
    };

    explicit LOG_ITEM(QWidget *parent = nullptr);

    /// Fills the row from eleven texts: number, address, RSSI Main, RSSI Second,
    /// RSRP Main, RSRP Second, SNR Main, SNR Second, POWER Main, POWER Second,
    /// DISTANCE; colours both SNR cells.
    void setTexts(const QStringList &texts);

    QString number() const;
    /// line 0 is "Main", line 1 "Second".
    QLabel *cell(int line, Column column) const { return m_cells[line][column]; }

private:
    QLabel *m_number = nullptr;
    QLabel *m_cells[2][Columns] = {};
};
