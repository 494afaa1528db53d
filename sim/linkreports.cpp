// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkreports.h"

#include <QStringList>
#include <QVector>
#include <QtMath>

namespace LinkReports {

namespace {
// One report per format; the numbers in the comments are the conversions the
// tool shows (RSSI, RSRP, SNR, DISTANCE, POWER), counted from 1.
const char *const accessHeron =
    "^DRPR: %hd,%hd,%hd,\"%hd\",%hd,\"%hd\",\"%hd\",\"%hd\",%hd,\"%hd\","
    "%d,%d,%hd,%hd,%hd,%hd,\"%hd\",\"%hd\",%hd"; // 4 6 8 9 10
// Crane has one more leading field than Heron, so each shown conversion sits one place later: RSSI
// is the 5th instead of the 4th, power the 11th instead of the 10th.
const char *const accessCrane =
    "^DRPR: %hd,%hd,%hd,%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\","
    "%d,%d,%hd,%hd,%hd,%hd,%hd,\"%hd\",\"%hd\",%hd"; // 5 7 9 10 11
// The centre formats begin after the peer field: centre() puts the "^DAPR: " head and the quoted
// peer in front, and neither counts as a conversion.
const char *const centreHeron = "%hd,\"%hd\",%hd,\"%hd\",\"%hd\",\"%hd\",%hd,\"%hd\",%d,%d,%hd,%hd,"
                                "%hd,%hd,%hd,\"%hd\",\"%hd\",%hd"; // 2 4 6 7 8
const char *const centreCrane = "%hd,%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\",%hd,\"%hd\",%d,%d,%hd,%hd,"
                                "%hd,%hd,%hd,\"%hd\",\"%hd\",%hd"; // 3 5 7 8 9
// The %x in 4th place is the one hexadecimal field; fill() writes it differently from the decimal
// ones.
const char *const meshFormat = "%hd,%hd,%hd,%x,%hd,\"%hd\",%hd,\"%hd\",\"%hd\",%hd,\"%hd\",%d,%hd,"
                               "%hd,%hd,%hd,%hd,%hd,%hd,%hd,\"%hd\",\"%hd\""; // 6 8 9 10 11

// The places must belong to the format passed with them: a mismatched pair still yields a
// well-formed report, only with values in the wrong fields.
struct Shown
{
    int rssi, rsrp, snr, distance, power;
};

// Fills a format's conversions: the shown ones from the link, the others with
// small counters of the module's own.
QString fill(const char *format, const Shown &at, int rssi, int rsrp, int snr, int distance,
             int power, qint64 ms)
{
    const QString f = QString::fromLatin1(format);
    QString out;
    int n = 0;
    for (int i = 0; i < f.size(); ++i) {
        if (f.at(i) != QLatin1Char('%')) {
            out += f.at(i);
            continue;
        }
        // Moves j to the conversion letter, past an optional h. In "%hd," it ends on the d, and i
        // = j below lets the loop's ++i continue at the comma.
        int j = i + 1;
        if (j < f.size() && f.at(j) == QLatin1Char('h')) ++j;
        const bool hex = j < f.size() && f.at(j) == QLatin1Char('x');
        ++n;
        // Runs from 0 to 49 and steps every 1.5 s: the 4th field at 3000 ms gets (12 + 2) % 50 =
        // 14.
        qint64 v = (n * 3 + ms / 1500) % 50; // fields the tool does not show
        if (n == at.rssi)
            v = rssi;
        else if (n == at.rsrp)
            v = rsrp;
        else if (n == at.snr)
            v = snr;
        else if (n == at.distance)
            v = distance;
        else if (n == at.power)
            v = power;
        // The 0xA000 base keeps the filler at four hex digits: 12 becomes A00C.
        out += hex ? QString::number(0xA000 + v, 16).toUpper() : QString::number(v);
        i = j;
    }
    return out;
}

QByteArray joined(const QStringList &reports)
{
    // With no reports the text is just the blank line and OK, so zero links still give a complete
    // answer.
    return (reports.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n\r\nOK\r\n")).toLatin1();
}

QString quotedPeer(int link)
{
    // Id and address follow each other without a separator; the id's fixed width of 24 is what
    // lets a reader split them.
    return QLatin1Char('"') + linkId(link) + peerAddress(link) + QLatin1Char('"');
}
} // namespace

QString peerAddress(int link)
{
    return QStringLiteral("192.168.168.%1").arg(21 + link);
}

QString linkId(int link)
{
    // The number is padded on the left with zeros to 24 digits. arg() writes hex letters in lower
    // case, hence toUpper(): link 10 ends in E00A.
    return QStringLiteral("%1")
        .arg(0x5A17E000u + unsigned(link), 24, 16, QLatin1Char('0'))
        .toUpper();
}

Values values(int link, qint64 ms)
{
    // Slow waves with a phase per link; the SNR sweeps -4 … 26 so that every
    // colour band of the log shows within a minute.
    const double t = double(ms) / 1000.0 + link * 7.0;
    // The period is in seconds and the phase a fraction of a full turn, so the result stays within
    // -1 … 1.
    const auto wave = [t](double period, double phase) {
        return qSin(2.0 * M_PI * (t / period + phase));
    };
    Values v{};
    // Centre plus or minus amplitude gives the range: -80 … -44 here. The differing periods keep
    // the quantities from moving in step.
    v.rssiMain = int(qRound(-62 + 18 * wave(23, 0.0)));
    v.rssiSecond = int(qRound(-66 + 20 * wave(29, 0.3)));
    // RSRP follows its RSSI at a fixed distance, so the two cannot contradict each other: -62
    // gives -87.
    v.rsrpMain = v.rssiMain - 25;
    v.rsrpSecond = v.rssiSecond - 27;
    v.snrMain = int(qRound(11 + 15 * wave(31, 0.1)));
    v.snrSecond = int(qRound(9 + 15 * wave(37, 0.6)));
    v.powerMain = int(qRound(12 + 11 * wave(41, 0.2)));
    v.powerSecond = int(qRound(10 + 11 * wave(43, 0.7)));
    v.distance = int(qRound(900 + 700 * wave(53, 0.4)));
    return v;
}

QByteArray centre(int series, int links, qint64 ms)
{
    const bool crane = series == Crane;
    // The places and the format must be picked by the same test; a series other than Crane gets
    // the Heron layout in both.
    const Shown at = crane ? Shown{3, 5, 7, 8, 9} : Shown{2, 4, 6, 7, 8};
    QStringList reports;
    for (int l = 0; l < links; ++l) {
        const Values v = values(l, ms);
        const QString head = QStringLiteral("^DAPR: ") + quotedPeer(l) + QLatin1Char(',');
        const char *f = crane ? centreCrane : centreHeron;
        // Two reports per link, main before second, with the same head and the same distance.
        reports << head +
                       fill(f, at, v.rssiMain, v.rsrpMain, v.snrMain, v.distance, v.powerMain, ms)
                << head + fill(f, at, v.rssiSecond, v.rsrpSecond, v.snrSecond, v.distance,
                               v.powerSecond, ms);
    }
    return joined(reports);
}

QByteArray access(int series, qint64 ms)
{
    const bool crane = series == Crane;
    const Shown at = crane ? Shown{5, 7, 9, 10, 11} : Shown{4, 6, 8, 9, 10};
    const char *f = crane ? accessCrane : accessHeron;
    // Uses link 0, so at the same ms an access node reports the values the centre shows for its
    // first link.
    const Values v = values(0, ms);
    return joined(
        {fill(f, at, v.rssiMain, v.rsrpMain, v.snrMain, v.distance, v.powerMain, ms),
         fill(f, at, v.rssiSecond, v.rsrpSecond, v.snrSecond, v.distance, v.powerSecond, ms)});
}

QByteArray mesh(int links, qint64 ms)
{
    const Shown at{6, 8, 9, 10, 11};
    QStringList reports;
    for (int l = 0; l < links; ++l) {
        const Values v = values(l, ms);
        const QString head = QStringLiteral("^DRPR: ") + quotedPeer(l) + QLatin1Char(',');
        reports << head + fill(meshFormat, at, v.rssiMain, v.rsrpMain, v.snrMain, v.distance,
                               v.powerMain, ms)
                << head + fill(meshFormat, at, v.rssiSecond, v.rsrpSecond, v.snrSecond, v.distance,
                               v.powerSecond, ms);
    }
    return joined(reports);
}

QByteArray answer(const QString &command, int series, bool centreNode, int links, qint64 ms)
{
    // Surrounding blanks and line ends are dropped, but the match is otherwise exact, including
    // case.
    const QString c = command.trimmed();
    if (c == QLatin1String("AT^DAPR=2")) {
        // Only a centre node of the star series has peers to list.
        if (series == Egret || !centreNode) return QByteArrayLiteral("\r\nERROR\r\n");
        return centre(series, links, ms);
    }
    if (c == QLatin1String("AT^DRPR=2")) {
        // Egret is tested before centreNode, which is why the node role has no effect on it.
        if (series == Egret) return mesh(links, ms);
        if (centreNode) return QByteArrayLiteral("\r\nERROR\r\n");
        return access(series, ms);
    }
    // Null rather than ERROR, so the caller can tell a command not meant for this function from
    // one that was refused.
    return QByteArray();
}

} // namespace LinkReports
