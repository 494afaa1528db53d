// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkreport.h"

#include "moduleaddress.h"

namespace LinkReport {

namespace {
const QString separator = QStringLiteral("\r\n\r\n");

// The formats of one report each. Values are counted from 1 in the column table.
const char *const accessHeron =
    "^DRPR: %hd,%hd,%hd,\"%hd\",%hd,\"%hd\",\"%hd\",\"%hd\",%hd,\"%hd\","
    "%d,%d,%hd,%hd,%hd,%hd,\"%hd\",\"%hd\",%hd";
const char *const accessCrane =
    "^DRPR: %hd,%hd,%hd,%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\","
    "%d,%d,%hd,%hd,%hd,%hd,%hd,\"%hd\",\"%hd\",%hd";
const char *const centreHeron = "%hd,\"%hd\",%hd,\"%hd\",\"%hd\",\"%hd\",%hd,\"%hd\",%d,%d,%hd,%hd,"
                                "%hd,%hd,%hd,\"%hd\",\"%hd\",%hd";
const char *const centreCrane = "%hd,%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\",%d,%d,%hd,%hd,"
                                "%hd,%hd,%hd,\"%hd\",\"%hd\",%hd";
const char *const mesh = "^DRPR: %hd,%hd,%hd,%x,%hd,\"%hd\",%hd,\"%hd\",\"%hd\",%hd,\"%hd\",%d,%hd,"
                         "%hd,%hd,%hd,%hd,%hd,%hd,%hd,\"%hd\",\"%hd\"";

struct Columns
{
    int rssi, rsrp, snr, distance, power;
};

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
    if (moduleCode == Egret) return Kind::Mesh;
    return centreNode ? Kind::Centre : Kind::Access;
}

QString command(Kind kind)
{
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
    return text.toLatin1();
}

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
            QString *peer = n == 0 ? &r.peer : nullptr;
            switch (kind) {
            case Kind::Access:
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

QStringList rowTexts(int number, const Record &record, Kind kind, int moduleCode)
{
    const Columns c = columnsOf(kind, moduleCode);
    auto value = [](const QVector<qint64> &values, int conversion) {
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
    if (!ok) return QString();
    if (x >= 19) return QStringLiteral("background-color:#F0F0F0;");
    if (x >= 13) return QStringLiteral("background-color:#FFF68F;");
    if (x >= 7) return QStringLiteral("background-color:#FFA500;");
    if (x >= 0) return QStringLiteral("background-color:#FF3400;");
    return QStringLiteral("background-color:#CD3000;");
}

// --- HTTP reply framing ---------------------------------------------------------

QList<ReplyReader::Reply> ReplyReader::feed(const QByteArray &bytes)
{
    m_buffer.append(bytes);
    QList<Reply> out;
    while (step(out)) {
    }
    return out;
}

QList<ReplyReader::Reply> ReplyReader::finish()
{
    QList<Reply> out;
    if (m_state == State::UntilClose) {
        m_current.body.append(m_buffer);
        complete(out);
    }
    reset();
    return out;
}

void ReplyReader::reset()
{
    m_buffer.clear();
    m_state = State::Headers;
    m_current = Reply();
    m_remaining = 0;
    m_inChunk = false;
}

void ReplyReader::complete(QList<Reply> &out)
{
    out.append(m_current);
    m_current = Reply();
    m_state = State::Headers;
    m_remaining = 0;
    m_inChunk = false;
}

bool ReplyReader::parseHeaders(const QByteArray &block)
{
    const QList<QByteArray> lines = block.split('\n');
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    if (!status.value(0).startsWith("HTTP/")) return false;
    bool ok = false;
    m_current = Reply();
    m_current.status = status.value(1).toInt(&ok);
    if (!ok) return false;
    qint64 length = -1;
    bool chunked = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            length = value.toLongLong(&ok);
            if (!ok || length < 0 || length > BodyLimit) return false;
        } else if (name == "transfer-encoding") {
            chunked = value.toLower().contains("chunked");
        }
    }
    // Informational replies (100 Continue) carry no body and are not the answer.
    if (m_current.status >= 100 && m_current.status < 200) {
        m_state = State::Headers;
        return true;
    }
    if (chunked) {
        m_state = State::Chunked;
    } else if (length >= 0) {
        m_state = State::Length;
        m_remaining = length;
    } else {
        m_state = State::UntilClose;
    }
    return true;
}

bool ReplyReader::stepChunked(QList<Reply> &out)
{
    if (!m_inChunk) {
        const int eol = m_buffer.indexOf("\r\n");
        if (eol < 0) {
            if (m_buffer.size() > HeaderLimit) reset();
            return false;
        }
        QByteArray sizeText = m_buffer.left(eol);
        const int semicolon = sizeText.indexOf(';');
        if (semicolon >= 0) sizeText.truncate(semicolon);
        bool ok = false;
        const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
        m_buffer.remove(0, eol + 2);
        if (!ok || size < 0 || m_current.body.size() + size > BodyLimit) {
            reset();
            return false;
        }
        if (size == 0) {
            // The last chunk; trailers end at an empty line.
            const int end = m_buffer.indexOf("\r\n");
            if (end < 0) {
                m_buffer.prepend("0\r\n");
                return false;
            }
            if (end == 0) {
                m_buffer.remove(0, 2);
                complete(out);
                return true;
            }
            const int trailers = m_buffer.indexOf("\r\n\r\n");
            if (trailers < 0) {
                m_buffer.prepend("0\r\n");
                return false;
            }
            m_buffer.remove(0, trailers + 4);
            complete(out);
            return true;
        }
        m_remaining = size;
        m_inChunk = true;
    }
    if (m_buffer.size() < m_remaining + 2) return false;
    m_current.body.append(m_buffer.left(int(m_remaining)));
    m_buffer.remove(0, int(m_remaining) + 2); // the chunk and its CR LF
    m_inChunk = false;
    return true;
}

bool ReplyReader::step(QList<Reply> &out)
{
    switch (m_state) {
    case State::Headers: {
        // Blank lines between replies are not a header.
        while (m_buffer.startsWith("\r\n"))
            m_buffer.remove(0, 2);
        const int end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_buffer.size() > HeaderLimit) m_buffer.clear();
            return false;
        }
        const QByteArray block = m_buffer.left(end);
        m_buffer.remove(0, end + 4);
        if (!parseHeaders(block)) {
            // Not a reply we understand: drop what came and wait for the next one.
            reset();
            return false;
        }
        if (m_state == State::Length && m_remaining == 0) complete(out);
        return !m_buffer.isEmpty();
    }
    case State::Length: {
        const int take = int(qMin<qint64>(m_remaining, m_buffer.size()));
        m_current.body.append(m_buffer.left(take));
        m_buffer.remove(0, take);
        m_remaining -= take;
        if (m_remaining > 0) return false;
        complete(out);
        return !m_buffer.isEmpty();
    }
    case State::Chunked:
        return stepChunked(out);
    case State::UntilClose: {
        m_current.body.append(m_buffer);
        m_buffer.clear();
        if (m_current.body.size() > BodyLimit) {
            reset();
            return false;
        }
        // Without a length the module's final result line ends its answer.
        const QByteArray &b = m_current.body;
        if (b.endsWith("\r\n")) {
            const int start = b.lastIndexOf("\r\n", b.size() - 3);
            const QByteArray last = b.mid(start < 0 ? 0 : start + 2).trimmed();
            if (last == "OK" || last.contains("ERROR")) complete(out);
        }
        return false;
    }
    }
    return false;
}

} // namespace LinkReport
