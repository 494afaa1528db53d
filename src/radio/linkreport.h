// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/replyreader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class ModuleAddress;

/// The link report exchange with the radio module, without a window: the
/// hand-built request, the framing of the HTTP reply, the report parsers and
/// the SNR colours. The log window only moves bytes and fills its table.
namespace LinkReport {

/// Module series, as the log window's module buttons number them (module code).
enum Series
{
    Heron = 1,
    Egret = 2,
    Crane = 3
};
/// What the reply holds: centre node links, the access node's link, or mesh links.
enum class Kind
{
    Centre,
    Access,
    Mesh
};

/// Egret always reports mesh links; the other two centre or access links.
Kind kindFor(int moduleCode, bool centreNode);
/// "AT^DAPR=2" for centre reports, "AT^DRPR=2" for the others.
QString command(Kind kind);
/// "^DAPR" for centre reports, "^DRPR" for the others.
QString marker(Kind kind);
/// The log file below the application folder, "/log/log_center_<address>.txt"
/// (access, mesh likewise); the address part is ModuleAddress::fileName().
QString logFileName(Kind kind, const ModuleAddress &address);

/// The complete HTTP request that posts command to the module's AT form: the
/// address goes into the Referer and Host headers. The address must be valid.
QByteArray request(const ModuleAddress &address, const QString &command);

/// One link: the peer address field (centre and mesh; empty for access) and the
/// values read from its two reports ("Main" antenna, then "Second"). A report
/// that did not match supplies only the values before the first difference.
struct Record
{
    QString peer;
    QVector<qint64> main;
    QVector<qint64> second;
};

/// Matches text against a scanf-like format: white space matches any run of
/// white space (also none), %hd / %d read a signed 16 / 32-bit decimal, %x a
/// hexadecimal value, anything else must match exactly. Returns the values read
/// before the first difference.
QVector<qint64> scan(const QString &text, const QString &format);

/// Every record of a report text (the body of the module's reply).
QList<Record> parse(Kind kind, int moduleCode, const QString &text);

/// The eleven texts of a table row: number, address, RSSI Main, RSSI Second,
/// RSRP Main, RSRP Second, SNR Main, SNR Second, POWER Main, POWER Second,
/// DISTANCE. A value the reports did not supply is an empty text.
QStringList rowTexts(int number, const Record &record, Kind kind, int moduleCode);

/// The style sheet of an SNR cell; empty for a text that is not a number.
QString snrStyle(const QString &text);

/// The reply framing the log window reads its connection with.
using ReplyReader = ::ReplyReader;

} // namespace LinkReport
