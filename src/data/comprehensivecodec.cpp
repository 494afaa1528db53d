// SPDX-License-Identifier: GPL-3.0-or-later
#include "comprehensivecodec.h"
#include "data/channelrange.h"
#include "link/byteorder.h"

#include <QtGlobal>

#include <cmath>

namespace {
// Steps of a value at its own resolution: 4.35 V is 435 hundredths even though
// 4.35 * 100 is 434.99999999999994 in double arithmetic.
long long steps(double value, int perUnit)
{
    return std::llround(value * perUnit);
}

char flagNibbles(int low, int high)
{
    // Any non-zero flag becomes 1 in its nibble, so a high flag that decodeControl() stored as
    // 0x10 is sent correctly too.
    return char((low != 0 ? 0x01 : 0) | (high != 0 ? 0x10 : 0));
}
} // namespace

namespace ComprehensiveCodec {

const QList<quint32> &baudRates()
{
    static const QList<quint32> rates = {9600, 14400, 19200, 38400, 56000, 57600, 115200, 230400};
    return rates;
}

quint8 speedCode(double seconds)
{
    // NaN from an edited file counts as 0.
    const double t = seconds > 0 ? qMin(seconds, 30.0) : 0.0;
    const long long tenths = steps(t, 10);
    // Both scales meet at 2 s: 1.9 s gives 19 and 2.0 s gives 20 / 10 + 18 = 20. The division
    // drops tenths, so 2.9 s also gives 20; 30 s gives 48.
    return quint8(tenths < 20 ? tenths : tenths / 10 + 18);
}

double speedSeconds(quint8 code)
{
    return code <= 20 ? code / 10.0 : double(code - 18);
}

QByteArray encodeThrottle(int switchByte, int gear, double value, double recovery, double hold)
{
    // Clamped while still a double, since converting one beyond int's range is undefined. NaN
    // fails both comparisons and becomes 0; 99.9 becomes 99 and -200 becomes -150.
    const int v = value > 0   ? int(qMin(value, double(ChannelRange::Max)))
                  : value < 0 ? int(qMax(value, double(ChannelRange::Min)))
                              : 0;
    QByteArray b;
    b.append(char(0x00));
    b.append(char(switchByte & 0xFF));
    b.append(char(gear & 0xFF));
    b.append(char(v < 0 ? 1 : 0));
    b.append(char(v < 0 ? -v : v));
    b.append(char(speedCode(recovery)));
    b.append(char(speedCode(hold)));
    return b;
}

std::optional<ThrottleHold> decodeThrottle(const QByteArray &p)
{
    if (p.size() != 7 || p.at(0) != 0) return std::nullopt;
    // Through quint8, because char may be signed: a magnitude of 150 would otherwise read as -106.
    const auto u = [&p](int i) { return int(quint8(p.at(i))); };
    ThrottleHold t;
    t.switchByte = u(1);
    t.gear = u(2);
    // Only a sign byte of exactly 1 negates. The magnitude is not clamped to ChannelRange here.
    t.value = u(3) == 1 ? -u(4) : u(4);
    t.recovery = speedSeconds(quint8(u(5)));
    t.hold = speedSeconds(quint8(u(6)));
    return t;
}

QByteArray encodeVoltage(double volts)
{
    // The cap of 25599 hundredths keeps the whole volts within one byte. Negative values and NaN
    // give 0.
    const long long c = volts > 0 ? qMin(steps(volts, 100), 255LL * 100 + 99) : 0;
    QByteArray b;
    b.append(char(c / 100));
    b.append(char(c % 100));
    return b;
}

std::optional<double> decodeVoltage(const QByteArray &p)
{
    if (p.size() != 2) return std::nullopt;
    return quint8(p.at(0)) + quint8(p.at(1)) / 100.0;
}

QByteArray encodeBaud(quint32 baud)
{
    QByteArray b;
    ByteOrder::append32(b, baud);
    return b;
}

std::optional<quint32> decodeBaud(const QByteArray &p)
{
    if (p.size() != 4) return std::nullopt;
    return ByteOrder::u32(p, 0);
}

quint8 outputCode(bool sbus1, bool sbus2)
{
    return sbus1 && sbus2 ? 2 : sbus1 ? 0 : sbus2 ? 1 : 3;
}

bool decodeOutputCode(quint8 code, bool &sbus1, bool &sbus2)
{
    // Returns before the outputs are touched, so the caller's values survive a refused code.
    if (code > 3) return false;
    sbus1 = code == 0 || code == 2;
    sbus2 = code == 1 || code == 2;
    return true;
}

quint8 priorityByte(int sbus1, int sbus2)
{
    // Clamping keeps either priority from spilling into the other's nibble: 5 and 3 give 0x35.
    return quint8(qBound(0, sbus1, 15) | (qBound(0, sbus2, 15) << 4));
}

QByteArray encodeControl(int switchByte, const int (&flags)[3][4])
{
    QByteArray b;
    b.append(char(switchByte & 0xFF));
    for (const auto &g : flags) {
        b.append(flagNibbles(g[0], g[1]));
        b.append(flagNibbles(g[2], g[3]));
    }
    return b;
}

bool decodeControl(const QByteArray &p, ParameterSet &data)
{
    if (p.size() != 7) return false;
    data.sbusControlSwitch = quint8(p.at(0));
    for (int g = 0; g < 3; ++g) {
        const int a = quint8(p.at(1 + 2 * g));
        const int b = quint8(p.at(2 + 2 * g));
        data.sbusControl[g][0] = a & 0x0F;
        // Masked but not shifted, so a set high flag is typically 0x10 rather than 1. Test these
        // flags for non-zero, never for equality with 1.
        data.sbusControl[g][1] = a & 0xF0;
        data.sbusControl[g][2] = b & 0x0F;
        data.sbusControl[g][3] = b & 0xF0;
    }
    return true;
}

QString batteryText(const QByteArray &r)
{
    const auto u = [&r](int i) { return int(quint8(r.at(i))); };
    // The hundredths are added as a number, so trailing zeros vanish: 7 and 50 read "7.5 V". The
    // six-byte form below pads them instead: 7 and 5 read "7.05 V".
    if (r.size() == 3)
        return QStringLiteral("%1 V     %2%")
            .arg(QString::number(u(0) + u(1) / 100.0, 'g', 6))
            .arg(u(2));
    if (r.size() == 6)
        return QStringLiteral("%1.%2 V     %3%")
            .arg(u(0))
            .arg(u(1), 2, 10, QLatin1Char('0'))
            .arg(u(2));
    return QString();
}

QString signalText(const QByteArray &r)
{
    if (r.size() != 6) return QString();
    const int magnitude = quint8(r.at(3));
    // The sign has its own byte, and only 0x80 means negative. Bytes 0 to 2 of the same report
    // feed batteryText().
    const int value = quint8(r.at(4)) == 0x80 ? -magnitude : magnitude;
    return QStringLiteral("%1 dbm     %2%").arg(value).arg(int(quint8(r.at(5))));
}

std::optional<DeviceInfo> decodeDeviceInfo(const QByteArray &payload)
{
    const QByteArray body = payload.mid(2);
    const int split = body.indexOf("\r\n");
    // The first CR LF divides the texts; later ones stay in the application text. mid() gives an
    // empty array for a short payload, so searching before the size check does no harm.
    if (payload.size() < 2 || split < 0) return std::nullopt;
    return DeviceInfo{QString::fromUtf8(body.left(split)), QString::fromUtf8(body.mid(split + 2))};
}

QList<QByteArray> writeList(const ParameterSet &d)
{
    QByteArray hid;
    for (int v : d.hidMap)
        hid.append(char(v & 0xFF));
    // The order must match the write codes listed in the header, as the payloads carry no code
    // themselves. externalInput goes out inverted: 0 is sent as 1, anything else as 0.
    // sbusPriority is sent as stored, so it must already be packed as priorityByte() does it.
    return {
        hid,
        QByteArray(1, char(d.hidOutput & 0xFF)),
        encodeThrottle(d.throttleIndex, d.throttleGear, d.throttleData[0], d.throttleData[1],
                       d.throttleData[2]),
        QByteArray(1, char(d.freeWarning & 0xFF)),
        encodeVoltage(d.lowVoltage),
        encodeBaud(quint32(d.baud)),
        QByteArray(1, char(d.externalInput == 0 ? 1 : 0)),
        QByteArray(1, char(outputCode(d.sbusOutput[0] != 0, d.sbusOutput[1] != 0))),
        QByteArray(1, char(d.sbusPriority)),
        QByteArray(1, char(d.sbusVersion)),
        encodeControl(d.sbusControlSwitch, d.sbusControl),
    };
}

} // namespace ComprehensiveCodec
