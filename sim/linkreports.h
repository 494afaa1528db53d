// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

/// The link reports an emulated radio module gives: a pure function of the
/// module series, the report kind, the number of links and time, so that the
/// values drift smoothly (and every SNR band comes round) while a log window
/// polls. Bodies are the module's AT answer: reports separated by a blank line,
/// then "OK".
namespace LinkReports {

enum Series
{
    Heron = 1,
    Egret = 2,
    Crane = 3
};

/// Peers of the emulated links: "192.168.168.21", "…22", …; the module puts a
/// 24-character link id before each in its reports.
QString peerAddress(int link);
QString linkId(int link);

/// Values of one link at time ms, as the log window shows them.
struct Values
{
    int rssiMain, rssiSecond;
    int rsrpMain, rsrpSecond;
    int snrMain, snrSecond;
    int powerMain, powerSecond;
    int distance;
};
Values values(int link, qint64 ms);

/// "AT^DAPR=2": the centre node's links (Heron, Crane).
QByteArray centre(int series, int links, qint64 ms);
/// "AT^DRPR=2" on an access node (Heron, Crane): its one link to the centre.
QByteArray access(int series, qint64 ms);
/// "AT^DRPR=2" on Egret: the mesh links.
QByteArray mesh(int links, qint64 ms);

/// The answer to an AT command if it asks for reports: centreNode says which
/// node the module plays (Egret ignores it). A null array for other commands.
QByteArray answer(const QString &command, int series, bool centreNode, int links, qint64 ms);

} // namespace LinkReports
