// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

/// The radio module's form handlers, the bodies posted to them and the reading
/// of the text it answers with. Plain functions: nothing here touches the
/// network or a widget.
namespace AtReply {

/// Form handler paths on the module's web server.
inline constexpr char AtPath[] = "/boafrm/formAtcmdProcess";
inline constexpr char CfunPath[] = "/boafrm/formCfunProcess";
inline constexpr char DapiPath[] = "/boafrm/formDapiProcess";
inline constexpr char DdtcPath[] = "/boafrm/formDdtcProcess";
inline constexpr char NetifcfgPath[] = "/boafrm/formNetifcfgProcess";
inline constexpr char ShellCmdPath[] = "/boafrm/formShellCmdProcess";
inline constexpr char ContentType[] = "application/x-www-form-urlencoded";

/// "FormAtcmd_Param_Atcmd=" + command + CR LF, in the local 8-bit encoding.
/// The module reads the body raw, so nothing is percent-encoded.
QByteArray atBody(const QString &command);
/// Any other form body: the text in the local 8-bit encoding, no CR LF.
QByteArray formBody(const QString &text);
QByteArray restartBody();
QByteArray keyBody(const QString &key);
QByteArray nodeTypeBody(int type);
QByteArray ipBody(const QString &address);
QByteArray temperatureBody();

/// Matches body against format from the first byte, like sscanf: white space
/// in the format matches any run of white space (or none), "%d" reads a signed
/// 32-bit decimal, "%hx" a 16-bit hexadecimal, every other byte must match.
/// Returns the values read before the first difference. A number that does
/// not fit its type ends the match without a value.
QVector<int> scan(const QByteArray &body, const char *format);

/// Query replies; the marker, where the reply has one, must occur somewhere in
/// the body, otherwise nothing is read. Fewer values than the format holds
/// mean the reply stopped matching early.
QVector<int> cfun(const QByteArray &body); // state
std::optional<quint16> bandMask(const QByteArray &body);
QVector<int> nodeType(const QByteArray &body);                    // current type, work type
QVector<int> moduleIp(const QByteArray &body);                    // four address bytes
QVector<int> hopping(const QByteArray &body);                     // 1 on, other off
QVector<int> ratio(const QByteArray &body);                       // up/down ratio index
QVector<int> maxPower(const QByteArray &body);                    // power
QVector<int> linkGroup(const QByteArray &body, bool craneSeries); // frequency point, code, power
QVector<int> caMimo(const QByteArray &body);                      // capability index
/// The key: the bytes between the first and the second double quote.
std::optional<QByteArray> key(const QByteArray &body);

/// The module's answer to a write.
enum class WriteAck
{
    Failure,
    Success,
    Other
};
/// Byte-exact over the whole body: "\r\n+CME ERROR: 100\r\n" fails,
/// "\r\nOK\r\n" and "OK" succeed, anything else is neither.
WriteAck classifyWrite(const QByteArray &body);

/// The value after the last "thermal: temperature is " up to the next blank.
std::optional<QString> temperature(const QByteArray &body);

/// The bandwidth list's entries and their codes on the wire: the last entry
/// ("20M") travels as 5, the others as their index.
int bandwidthCode(int index, int count);
/// The list entry a code selects (5 → 4); -1 when it selects none.
int bandwidthIndex(int code, int count);
/// "AT^DRPS=" + frequency point + "," + code + "," + quoted power (nothing when
/// the power is empty); an index of -1 leaves the code empty.
QString linkGroupCommand(const QString &frequencyPoint, int bandwidthIndex, int bandwidthCount,
                         const QString &power);

/// Band mask bits in display order with their texts.
struct BandBit
{
    quint16 bit;
    const char *text;
};
inline constexpr BandBit BandBits[] = {
    {1, " 800M "}, {2, " 500/600M "}, {4, " 1.4G "}, {8, " 2.4G "}};
/// The texts of the mask's set bits in order, e.g. 3 → " 800M  500/600M ".
QString bandText(quint16 mask);
/// The band write command for one band button: 0 the low band, 1 1.4G, 2 2.4G.
QString bandCommand(int button, bool craneSeries);

/// What the debug log shows of a module answer: at most its first 64 bytes,
/// with the whole size when there is more. No answer is ever logged whole.
QByteArray excerpt(const QByteArray &body);

/// A link key: 2 to 64 hexadecimal digits, an even count.
bool isValidKey(const QString &key);

/// The module's new address from the four fields, written without leading
/// zeros; nothing when the fields are not a host address a module can take:
/// each a decimal 0 to 255, the first 1 to 223 but not 127 (no loopback,
/// multicast or reserved range), the last 1 to 254. The middle ones may be 0.
std::optional<QString> moduleIpAddress(const QStringList &fields);

} // namespace AtReply
