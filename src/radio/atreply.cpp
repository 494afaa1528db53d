// SPDX-License-Identifier: GPL-3.0-or-later
#include "atreply.h"

#include <limits>

namespace AtReply {

// Builds the form bodies posted to the radio module and reads values out of its text answers. The
// body builders end in formBody(), which fixes the encoding. Most query readers hand a format to
// scan() and return the numbers it got before the text stopped matching, some after looking for a
// marker first. The rest turns values into commands, display texts and checked input. No state is
// kept between calls, so the order of calls does not matter.
QByteArray formBody(const QString &text)
{
    return text.toLocal8Bit();
}

QByteArray atBody(const QString &command)
{
    return formBody(QStringLiteral("FormAtcmd_Param_Atcmd=%1\r\n").arg(command));
}

QByteArray restartBody()
{
    return formBody(QStringLiteral("FormCfun_Param_DebugSwitch=3"));
}

QByteArray keyBody(const QString &key)
{
    return formBody(QStringLiteral("FormDapi_Param_Key=") + key);
}

QByteArray nodeTypeBody(int type)
{
    return formBody(QStringLiteral("FormDdtc_Param_Type=%1").arg(type));
}

QByteArray ipBody(const QString &address)
{
    return formBody(QStringLiteral("FormNetifcfg_Param_Ip=") + address);
}

QByteArray temperatureBody()
{
    return formBody(
        QStringLiteral("FormShellcmd_Param_Shellcmd=dmesg | busybox grep \"temperature\""));
}

namespace {
bool isSpace(char c)
{
    // The terminating zero is not white space, so skipping blanks in a format stops at its end.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Serves decimal too: readNumber() drops any digit not below its base, so "a" ends a decimal
// number.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads digits of the given base at pos; false when there are none or the
// value passes limit. pos ends after the digits either way.
bool readNumber(const QByteArray &s, int &pos, int base, qint64 limit, qint64 &value)
{
    value = 0;
    bool any = false, over = false;
    while (pos < s.size()) {
        const int d = hexDigit(s.at(pos));
        if (d < 0 || d >= base) break;
        any = true;
        // Once past the limit the value stops growing, so a long run of digits cannot overflow it,
        // yet the digits are still consumed. With limit 65535, "1FFFF" reaches 131071 and is
        // refused.
        if (!over) {
            value = value * base + d;
            over = value > limit;
        }
        ++pos;
    }
    return any && !over;
}

bool contains(const QByteArray &body, const char *marker)
{
    return body.contains(marker);
}
} // namespace

// Walks the format and the body side by side and returns at the first difference with what it has.
// Text after the last conversion therefore cannot change the result: "+CFUN: 1" gives 1 with or
// without the closing OK.
QVector<int> scan(const QByteArray &body, const char *format)
{
    QVector<int> values;
    int pos = 0;
    for (const char *f = format; *f;) {
        // A run of white space in the format counts as one, so "\r\n\r\n" also matches a single
        // line break or nothing.
        if (isSpace(*f)) {
            while (isSpace(*f))
                ++f;
            while (pos < body.size() && isSpace(body.at(pos)))
                ++pos;
            continue;
        }
        if (f[0] == '%' && f[1] == 'd') {
            f += 2;
            while (pos < body.size() && isSpace(body.at(pos)))
                ++pos;
            bool negative = false;
            if (pos < body.size() && (body.at(pos) == '-' || body.at(pos) == '+'))
                negative = body.at(pos++) == '-';
            qint64 v = 0;
            // The negative side reaches one further: "-2147483648" is read, while "2147483648"
            // ends the match.
            const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min())
                                          : qint64(std::numeric_limits<qint32>::max());
            if (!readNumber(body, pos, 10, limit, v)) return values;
            values << int(negative ? -v : v);
            continue;
        }
        if (f[0] == '%' && f[1] == 'h' && f[2] == 'x') {
            f += 3;
            while (pos < body.size() && isSpace(body.at(pos)))
                ++pos;
            // An optional 0x, as sscanf takes it.
            if (pos + 2 < body.size() && body.at(pos) == '0' &&
                (body.at(pos + 1) == 'x' || body.at(pos + 1) == 'X') &&
                hexDigit(body.at(pos + 2)) >= 0)
                pos += 2;
            qint64 v = 0;
            if (!readNumber(body, pos, 16, 0xFFFF, v)) return values;
            values << int(v);
            continue;
        }
        if (pos >= body.size() || body.at(pos) != *f) return values;
        ++pos;
        ++f;
    }
    return values;
}

QVector<int> cfun(const QByteArray &body)
{
    // The marker may stand anywhere, but scan() starts at the first byte: other text in front of
    // the marker passes this test and still gives no value.
    if (!contains(body, "+CFUN:")) return {};
    return scan(body, "\r\n+CFUN: %d\r\n\r\nOK\r\n");
}

std::optional<quint16> bandMask(const QByteArray &body)
{
    if (!contains(body, "^DAOCNDI:")) return std::nullopt;
    const QVector<int> v = scan(body, "\r\n^DAOCNDI: %hx");
    // An empty optional means no mask was read, which keeps it apart from a mask of 0.
    if (v.isEmpty()) return std::nullopt;
    return quint16(v.first());
}

QVector<int> nodeType(const QByteArray &body)
{
    if (!contains(body, "^DDTC:")) return {};
    return scan(body, "\r\n^DDTC: %d,%d\r\n\r\nOK\r\n");
}

QVector<int> moduleIp(const QByteArray &body)
{
    return scan(body, "\r\n^NETIFCFG: 2,\"%d.%d.%d.%d\"\r\n\r\nOK\r\n");
}

QVector<int> hopping(const QByteArray &body)
{
    if (!contains(body, "^DFHC:")) return {};
    return scan(body, "\r\n^DFHC: %d\r\n\r\nOK\r\n");
}

QVector<int> ratio(const QByteArray &body)
{
    return scan(body, "\r\n^DSTC: %d\r\n\r\nOK\r\n");
}

QVector<int> maxPower(const QByteArray &body)
{
    return scan(body, "\r\n^DSSMTP: \"%d\"\r\n\r\nOK\r\n");
}

QVector<int> linkGroup(const QByteArray &body, bool craneSeries)
{
    // The series must fit the reply: they differ in the parentheses, and with the wrong one the
    // match ends before the first number.
    if (!contains(body, "^DRPS:")) return {};
    return scan(body, craneSeries ? "\r\n^DRPS: (%d,%d,\"%d\")\r\n\r\nOK\r\n"
                                  : "\r\n^DRPS: %d,%d,\"%d\"\r\n\r\nOK\r\n");
}

QVector<int> caMimo(const QByteArray &body)
{
    return scan(body, "\r\n^DSONSCAP: %d\r\n\r\nOK\r\n");
}

std::optional<QByteArray> key(const QByteArray &body)
{
    if (!contains(body, "^DAPI:")) return std::nullopt;
    const int open = body.indexOf('"');
    if (open < 0) return std::nullopt;
    const int close = body.indexOf('"', open + 1);
    if (close < 0) return std::nullopt;
    // Two quotes side by side give a key that is present but empty.
    return body.mid(open + 1, close - open - 1);
}

WriteAck classifyWrite(const QByteArray &body)
{
    // Comparing the whole body means that even "OK\r\n", without the leading line break, is Other.
    if (body == "\r\n+CME ERROR: 100\r\n") return WriteAck::Failure;
    if (body == "\r\nOK\r\n" || body == "OK") return WriteAck::Success;
    return WriteAck::Other;
}

std::optional<QString> temperature(const QByteArray &body)
{
    static const QByteArray keyText("thermal: temperature is ");
    // The kernel log runs from old to new, so the last match is the latest reading.
    const int at = body.lastIndexOf(keyText);
    if (at < 0) return std::nullopt;
    const int start = at + keyText.size();
    const int space = body.indexOf(' ', start);
    const QByteArray value = body.mid(start, space < 0 ? -1 : space - start);
    return QString::fromUtf8(value);
}

int bandwidthCode(int index, int count)
{
    if (index < 0) return -1;
    // In a list of five, index 4 travels as 5 and index 3 as 3.
    return index == count - 1 ? 5 : index;
}

int bandwidthIndex(int code, int count)
{
    // Tested before the range check, which would turn 5 down for a list of five.
    if (code == 5) return count >= 5 ? 4 : -1;
    return code >= 0 && code < count ? code : -1;
}

// Both commas stay when a field is empty. Point "100", index 4 of 5 and power "23" give
// AT^DRPS=100,5,"23"; index -1 without power gives AT^DRPS=100,, instead.
QString linkGroupCommand(const QString &frequencyPoint, int index, int count, const QString &power)
{
    const int code = bandwidthCode(index, count);
    QString cmd = QStringLiteral("AT^DRPS=") + frequencyPoint + QLatin1Char(',');
    if (code >= 0) cmd += QString::number(code);
    cmd += QLatin1Char(',');
    if (!power.isEmpty()) cmd += QLatin1Char('"') + power + QLatin1Char('"');
    return cmd;
}

QString bandText(quint16 mask)
{
    QString text;
    // Bits outside the table add nothing. Mask 12 is 4 + 8 and gives " 1.4G  2.4G ", the double
    // blank coming from the two texts.
    for (const BandBit &b : BandBits)
        if (mask & b.bit) text += QLatin1String(b.text);
    return text;
}

// The value sent is the band's bit from BandBits, so button 0 means 500/600M for the crane series
// and 800M otherwise. An unknown button gives an empty string.
QString bandCommand(int button, bool craneSeries)
{
    switch (button) {
    case 0:
        return craneSeries ? QStringLiteral("AT^DAOCNDI=02") : QStringLiteral("AT^DAOCNDI=01");
    case 1:
        return QStringLiteral("AT^DAOCNDI=04");
    case 2:
        return QStringLiteral("AT^DAOCNDI=08");
    }
    return QString();
}

bool isValidKey(const QString &key)
{
    if (key.isEmpty() || key.size() > 64 || key.size() % 2) return false;
    // The range test comes before the cast, which would cut U+0141 down to 0x41 and accept it as
    // "A".
    for (QChar c : key)
        if (c.unicode() > 0x7F || hexDigit(char(c.unicode())) < 0) return false;
    return true;
}

QByteArray excerpt(const QByteArray &body)
{
    constexpr int Shown = 64;
    if (body.size() <= Shown) return body;
    return body.left(Shown) + "... (" + QByteArray::number(body.size()) + " bytes)";
}

std::optional<QString> moduleIpAddress(const QStringList &fields)
{
    if (fields.size() != 4) return std::nullopt;
    int octets[4];
    for (int i = 0; i < 4; ++i) {
        const QString &f = fields.at(i);
        // Three digits at most keep toInt() within range, and the digit test below refuses a sign,
        // which toInt() would take. "010" is read as decimal 10.
        if (f.isEmpty() || f.size() > 3) return std::nullopt;
        for (QChar c : f)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        octets[i] = f.toInt();
        if (octets[i] > 255) return std::nullopt;
    }
    if (octets[0] < 1 || octets[0] > 223 || octets[0] == 127) return std::nullopt;
    if (octets[3] < 1 || octets[3] > 254) return std::nullopt;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(octets[0])
        .arg(octets[1])
        .arg(octets[2])
        .arg(octets[3]);
}

} // namespace AtReply
