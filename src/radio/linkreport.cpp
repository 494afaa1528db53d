// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkreport.h"

#include "moduleaddress.h"

namespace LinkReport {

namespace {
// Asks the module for its link reports and turns the answer into table rows. kindFor() settles the
// kind of report, which then selects the command, the marker, the formats and the columns, so the
// same kind and module code must be passed all the way through. parse() cuts the answer at blank
// lines, takes the reports in pairs and reads each with scan(); rowTexts() picks its cells from
// the numbers by position. snrStyle() colours a cell from its text alone.
const QString separator = QStringLiteral("\r\n\r\n");

// The formats of one report each. Values are counted from 1 in the column table.
const char *const accessHeron =
    "^DRPR: %hd,%hd,%hd,\"%hd\",%hd,\"%hd\",\"%hd\",\"%hd\",%hd,\"%hd\","
    "%d,%d,%hd,%hd,%hd,%hd,\"%hd\",\"%hd\",%hd";
// One more number in front than the heron format, which moves each column used by one.
const char *const accessCrane =
    "^DRPR: %hd,%hd,%hd,%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\","
    "%d,%d,%hd,%hd,%hd,%hd,%hd,\"%hd\",\"%hd\",%hd";
const char *const centreHeron = "%hd,\"%hd\",%hd,\"%hd\",\"%hd\",\"%hd\",%hd,\"%hd\",%d,%d,%hd,%hd,"
                                "%hd,%hd,%hd,\"%hd\",\"%hd\",%hd";
const char *const centreCrane = "%hd,%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\",%d,%d,%hd,%hd,"
                                "%hd,%hd,%hd,\"%hd\",\"%hd\",%hd";
const char *const mesh = "^DRPR: %hd,%hd,%hd,%x,%hd,\"%hd\",%hd,\"%hd\",\"%hd\",%hd,\"%hd\",%d,%hd,"
                         "%hd,%hd,%hd,%hd,%hd,%hd,%hd,\"%hd\",\"%hd\"";

// Positions of the shown values among a format's conversions, counted from 1. columnsOf() fills
// them by order, so the order of these members matters.
struct Columns
{
    int rssi, rsrp, snr, distance, power;
};

// Must be kept in step with the formats above. A centre format lacks the first two numbers of the
// access one, so its positions are two lower: rssi is 4 for access and 2 for centre. The mesh
// positions count after the peer has been cut out and do not depend on the module code.
Columns columnsOf(Kind kind, int moduleCode)
{
    const bool crane = moduleCode == Crane;
    switch (kind) {
    case Kind::Access:
        return crane ? Columns{5, 7, 9, 10, 11} : Columns{4, 6, 8, 9, 10};
    case Kind::Centre:
        return crane ? Columns{3, 5, 7, 8, 9} : Columns{2, 4, 6, 7, 8};
    case Kind::Mesh:
        break;
    }
    return {6, 8, 9, 10, 11};
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n') || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Reads one conversion at pos; false when the text holds none there.
bool readNumber(const QString &text, int &pos, QChar conversion, bool isShort, qint64 &value)
{
    while (pos < text.size() && isSpace(text.at(pos)))
        ++pos;
    // The sign and prefix are tried on a copy, so pos moves past them only when digits follow.
    int p = pos;
    bool negative = false;
    if (p < text.size() && (text.at(p) == QLatin1Char('-') || text.at(p) == QLatin1Char('+'))) {
        negative = text.at(p) == QLatin1Char('-');
        ++p;
    }
    const bool hex = conversion == QLatin1Char('x');
    if (hex && p + 1 < text.size() && text.at(p) == QLatin1Char('0') &&
        (text.at(p + 1) == QLatin1Char('x') || text.at(p + 1) == QLatin1Char('X')) &&
        p + 2 < text.size() && hexDigit(text.at(p + 2)) >= 0)
        p += 2;
    const int base = hex ? 16 : 10;
    // At most 32 low bits are used in the end, and dropping higher ones does not alter them.
    // Staying below 2^48 leaves room for the next multiplication by 16.
    quint64 magnitude = 0;
    const int start = p;
    while (p < text.size()) {
        const int d = hexDigit(text.at(p));
        if (d < 0 || d >= base) break;
        // Long digit runs wrap like the module's own 32-bit fields; never overflow here.
        magnitude = (magnitude * quint64(base) + quint64(d)) & 0xFFFFFFFFFFFFull;
        ++p;
    }
    if (p == start) return false;
    pos = p;
    // Values wrap to the width of the conversion instead of being refused. "40000" read as %hd
    // becomes 40000 - 65536 = -25536, and "FFFFFFFF" read as %x stays 4294967295, which is why the
    // result is 64 bits wide.
    const quint64 bits = negative ? quint64(0) - magnitude : magnitude;
    if (isShort)
        value = qint16(quint16(bits & 0xFFFF));
    else if (hex)
        value = qint64(quint32(bits & 0xFFFFFFFFu));
    else
        value = qint32(quint32(bits & 0xFFFFFFFFu));
    return true;
}

// The text up to the first separator and the text after it (empty without one).
QString takeReport(QString &text)
{
    // The report and its separator are removed from the caller's text, and without a separator the
    // text becomes empty. parse() relies on this to come to an end.
    const int end = text.indexOf(separator);
    const QString report = end < 0 ? text : text.left(end);
    text = end < 0 ? QString() : text.mid(end + separator.size());
    return report;
}

// Centre reports: the quoted first field is the peer, the format follows its comma.
QVector<qint64> scanCentre(const QString &report, const QString &format, QString *peer)
{
    const int comma = report.indexOf(QLatin1Char(','));
    if (peer) {
        const int quote = report.indexOf(QLatin1Char('"'));
        // The first comma is taken to stand right behind the closing quote. In ^DAPR: "AB",5 the
        // quote is at 7 and the comma at 11, so two characters from 8 are the peer. The test on
        // the comma keeps the length from going negative.
        if (quote >= 0 && comma > quote + 1) *peer = report.mid(quote + 1, comma - 1 - (quote + 1));
    }
    if (comma < 0) return {};
    return scan(report.mid(comma + 1), format);
}

// Mesh reports: the quoted first field and its comma are cut out before matching.
QVector<qint64> scanMesh(const QString &report, QString *peer)
{
    QString shortened = report;
    const int open = report.indexOf(QLatin1Char('"'));
    const int close = open < 0 ? -1 : report.indexOf(QLatin1Char('"'), open + 1);
    // False when either quote is missing; the report is then matched uncut. Otherwise ^DRPR:
    // "AB",1,2 becomes ^DRPR: 1,2 and fits a format that knows no peer.
    if (close > open) {
        if (peer) *peer = report.mid(open + 1, close - open - 1);
        int end = close + 1;
        if (end < report.size() && report.at(end) == QLatin1Char(',')) ++end;
        shortened = report.left(open) + report.mid(end);
    }
    if (!shortened.startsWith(QLatin1String("^DRPR:"))) return {};
    return scan(shortened, QLatin1String(mesh));
}
} // namespace

Kind kindFor(int moduleCode, bool centreNode)
{
    // Tested first: for this module code the centre flag has no effect.
    if (moduleCode == Egret) return Kind::Mesh;
    return centreNode ? Kind::Centre : Kind::Access;
}

QString command(Kind kind)
{
    // Both commands are nine characters long, as the fixed length in request() demands.
    return kind == Kind::Centre ? QStringLiteral("AT^DAPR=2") : QStringLiteral("AT^DRPR=2");
}

QString marker(Kind kind)
{
    return kind == Kind::Centre ? QStringLiteral("^DAPR") : QStringLiteral("^DRPR");
}

QString logFileName(Kind kind, const ModuleAddress &address)
{
    const char *name = kind == Kind::Centre   ? "/log/log_center_%1.txt"
                       : kind == Kind::Access ? "/log/log_access_%1.txt"
                                              : "/log/log_mesh_%1.txt";
    return QString::fromLatin1(name).arg(address.fileName());
}

QByteArray request(const ModuleAddress &address, const QString &command)
{
    // The module's web server expects this request as it stands, header order
    // and fixed length included; the body is the field and a nine-character command.
    const QString a = address.authority();
    // Content-Length 31 is the 22 characters of "FormAtcmd_Param_Atcmd=" plus nine for the
    // command. A command of another length needs another number here, or the server would cut the
    // body short or wait for more.
    const QString text =
        QStringLiteral("POST /boafrm/formAtcmdProcess HTTP/1.1\r\n"
                       "Accept:*/*\r\n"
                       "Referer: http://") +
        a +
        QStringLiteral(
            "/index/chn/modem_at_debug.htm\r\n"
            "Accept-Language: zh-Hans-CN,zh-Hans;q=0.8,en-US;q=0.5,en;q=0.2\r\n"
            "Content-Type:text/plain;charset=UTF-8\r\n"
            "UA-CPU: AMD64\r\n"
            "Accept-Encoding:gzip, deflate\r\n"
            "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64; Trident/7.0; rv:11.0) "
            "like Gecko\r\n"
            "Host: ") +
        a +
        QStringLiteral("\r\nContent-Length: 31\r\n"
                       "Connection: Keep-Alive\r\n"
                       "Cache-Control: no-cache\r\n"
                       "Cookie: user_choose=block\r\n"
                       "\r\n"
                       "FormAtcmd_Param_Atcmd=") +
        command;
    // Latin-1 gives one byte for each character, so the length counted in characters holds on the
    // wire.
    return text.toLatin1();
}

// Returns the numbers read before the first difference, so a short result tells where the report
// stopped fitting. The format %hd,"%hd" on -70,"-95" gives -70 and -95; on -70,"" it gives -70
// alone.
QVector<qint64> scan(const QString &text, const QString &format)
{
    QVector<qint64> values;
    int t = 0;
    int f = 0;
    while (f < format.size()) {
        const QChar c = format.at(f);
        if (isSpace(c)) {
            while (f < format.size() && isSpace(format.at(f)))
                ++f;
            while (t < text.size() && isSpace(text.at(t)))
                ++t;
            continue;
        }
        // A percent sign not followed by d, x, hd or hx falls through and is compared as a plain
        // character.
        if (c == QLatin1Char('%') && f + 1 < format.size()) {
            int g = f + 1;
            const bool isShort = format.at(g) == QLatin1Char('h');
            if (isShort) ++g;
            if (g < format.size()) {
                const QChar conv = format.at(g);
                if (conv == QLatin1Char('d') || conv == QLatin1Char('x')) {
                    qint64 v = 0;
                    if (!readNumber(text, t, conv, isShort, v)) break;
                    values.append(v);
                    f = g + 1;
                    continue;
                }
            }
        }
        if (t >= text.size() || text.at(t) != c) break;
        ++t;
        ++f;
    }
    return values;
}

// Each pass takes two reports, main and second, into one record. Three reports A, B and C give the
// records (A, B) and (C, nothing). A record is added even when its reports did not fit the format;
// its lists are then empty or short.
QList<Record> parse(Kind kind, int moduleCode, const QString &input)
{
    QList<Record> records;
    QString text = input;
    const QString mark = marker(kind);
    const bool crane = moduleCode == Crane;
    while (text.contains(mark)) {
        Record r;
        for (int n = 0; n < 2; ++n) {
            const QString report = takeReport(text);
            QVector<qint64> &values = n == 0 ? r.main : r.second;
            // The peer is taken from the first report of the pair; the second one's is not looked
            // at.
            QString *peer = n == 0 ? &r.peer : nullptr;
            switch (kind) {
            case Kind::Access:
                // The marker must be the very first text of the report; otherwise the list stays
                // empty.
                if (report.startsWith(QLatin1String("^DRPR:")))
                    values = scan(report, QLatin1String(crane ? accessCrane : accessHeron));
                break;
            case Kind::Centre:
                values = scanCentre(report, QLatin1String(crane ? centreCrane : centreHeron), peer);
                break;
            case Kind::Mesh:
                values = scanMesh(report, peer);
                break;
            }
        }
        records.append(r);
    }
    return records;
}

// The order of the cells is fixed: number, peer, then main and second side by side for rssi, rsrp,
// snr and power, and last the distance from the main report.
QStringList rowTexts(int number, const Record &record, Kind kind, int moduleCode)
{
    const Columns c = columnsOf(kind, moduleCode);
    auto value = [](const QVector<qint64> &values, int conversion) {
        // A report that broke off leaves blank cells, not zeros. With seven values of an access
        // report of the heron format, rssi (4) and rsrp (6) are shown and snr (8) is empty.
        return conversion <= values.size() ? QString::number(values.at(conversion - 1)) : QString();
    };
    // The module puts 24 characters of its own before the peer's address.
    const QString address = kind == Kind::Access ? QString() : record.peer.mid(24);
    return {QString::number(number),       address,
            value(record.main, c.rssi),    value(record.second, c.rssi),
            value(record.main, c.rsrp),    value(record.second, c.rsrp),
            value(record.main, c.snr),     value(record.second, c.snr),
            value(record.main, c.power),   value(record.second, c.power),
            value(record.main, c.distance)};
}

QString snrStyle(const QString &text)
{
    bool ok = false;
    const int x = text.trimmed().toInt(&ok);
    // An empty cell or text that is not a whole number gets no colour.
    if (!ok) return QString();
    // Tested from the highest limit down, so each line needs just its lower bound: 12 fails 19 and
    // 13 and is coloured by the test for 7. Changing the order would change the colours.
    if (x >= 19) return QStringLiteral("background-color:#F0F0F0;");
    if (x >= 13) return QStringLiteral("background-color:#FFF68F;");
    if (x >= 7) return QStringLiteral("background-color:#FFA500;");
    if (x >= 0) return QStringLiteral("background-color:#FF3400;");
    return QStringLiteral("background-color:#CD3000;");
}

} // namespace LinkReport
