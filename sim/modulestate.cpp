// SPDX-License-Identifier: GPL-3.0-or-later
#include "modulestate.h"

#include "linkreports.h"

#include <QHostAddress>
#include <QList>

namespace {
// Turns a form request into the module's reply text and keeps the settings that such requests read
// and change. handle() picks the form by path and first field; AT commands go on to atCommand(),
// which offers them to LinkReports and then splits them into query() or set(). Both work on the
// same public fields, so a value written by a form or a test shows up in the next query. The Fail
// and Garbage modes are applied at two points, in handle() for forms and in atCommand() for
// commands.
const QByteArray Ok("\r\nOK\r\n");
const QByteArray FormOk("OK");
const QByteArray UnknownCommand("\r\nERROR\r\n");

// A decimal in [low, high]; false for anything else (signs allowed).
bool number(const QByteArray &text, int low, int high, int &value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // On failure value keeps what it had, which callers rely on when they try several ranges in
    // turn or preset a default. Text that overflows an int fails too.
    if (!ok || v < low || v > high) return false;
    value = v;
    return true;
}

QByteArray unquoted(const QByteArray &text, bool &ok)
{
    // The size check stops a lone quote from counting as both the opening and the closing one. An
    // empty pair is valid and gives an empty text, so callers must look at ok.
    ok = text.size() >= 2 && text.startsWith('"') && text.endsWith('"');
    return ok ? text.mid(1, text.size() - 2) : QByteArray();
}

bool isHexKey(const QByteArray &key)
{
    // Whole bytes only: 2 to 64 digits and an even count.
    if (key.isEmpty() || key.size() > 64 || key.size() % 2) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// The value after "Name=" in a form body, or nothing when the field is not it.
bool field(const QByteArray &body, const char *name, QByteArray &value)
{
    const QByteArray prefix = QByteArray(name) + '=';
    if (!body.startsWith(prefix)) return false;
    // Takes everything after the first equals sign as it stands, so an AT command may contain
    // further ones.
    value = body.mid(prefix.size());
    return true;
}

// Garbage mode: the marker, but after a first line the format does not expect.
QByteArray garbled(const QByteArray &reply)
{
    // The six bytes of Ok are cut to three, CR LF and the letter O, so the closing line never
    // arrives whole.
    return "\r\nBUSY\r\n" + reply.left(reply.size() / 2);
}
} // namespace

ModuleState::Reply ModuleState::handle(const QByteArray &path, const QByteArray &body)
{
    Reply r;
    QByteArray value;
    // Stands before the mode checks because atCommand() applies the modes itself. The padding is
    // therefore added to failed and garbled answers too.
    if (path == "/boafrm/formAtcmdProcess" && field(body, "FormAtcmd_Param_Atcmd", value)) {
        // The tool ends the command with CR LF; a hand-built request may not.
        if (value.endsWith("\r\n")) value.chop(2);
        r.body = atCommand(value) + QByteArray(answerPadding, ' ');
        return r;
    }
    // From here on no form is looked at, so no setting changes in either faulty mode, and even an
    // unknown path gets status 200.
    if (mode == Mode::Fail) {
        r.body = ErrorLine;
        return r;
    }
    if (mode == Mode::Garbage) {
        r.body = "OK\r\n";
        return r;
    }
    int n = 0;
    // Each branch needs both path and field to match. A known form with another field or a refused
    // value drops through to the error line further down.
    if (path == "/boafrm/formCfunProcess" && field(body, "FormCfun_Param_DebugSwitch", value) &&
        value == "3") {
        cfun = 1;
        ++restarts;
        r.body = FormOk;
    } else if (path == "/boafrm/formDapiProcess" && field(body, "FormDapi_Param_Key", value)) {
        // The key is stored only when it passes the check, in the letter case it was sent in.
        r.body = isHexKey(value) ? (key = value, FormOk) : QByteArray(ErrorLine);
    } else if (path == "/boafrm/formDdtcProcess" && field(body, "FormDdtc_Param_Type", value) &&
               number(value, 0, 2, n)) {
        workType = n;
        // Sending 0 stores workType 0 and currentType 1, which a later ^DDTC query shows as 1,0.
        currentType = n == 0 ? 1 : n; // automatic settles as a centre node
        r.body = FormOk;
    } else if (path == "/boafrm/formNetifcfgProcess" &&
               field(body, "FormNetifcfg_Param_Ip", value)) {
        QHostAddress a;
        // The address parser alone would also take IPv6 and shortened forms; the protocol test and
        // the three dots leave only full dotted IPv4.
        if (a.setAddress(QString::fromLatin1(value)) &&
            a.protocol() == QAbstractSocket::IPv4Protocol && value.count('.') == 3) {
            ip = QString::fromLatin1(value);
            r.body = FormOk;
        } else {
            r.body = ErrorLine;
        }
    } else if (path == "/boafrm/formShellCmdProcess" &&
               field(body, "FormShellcmd_Param_Shellcmd", value)) {
        r.body = shell(value);
    } else if (path.startsWith("/boafrm/")) {
        // An error within the forms is still HTTP status 200; only paths outside them get 404.
        r.body = ErrorLine;
    } else {
        r.status = 404;
        r.body = "Not Found";
    }
    return r;
}

QByteArray ModuleState::atCommand(const QByteArray &command)
{
    if (mode == Mode::Fail) return ErrorLine;
    // Link report requests, as the link report log sends them.
    const QByteArray reports = LinkReports::answer(QString::fromLatin1(command),
                                                   egret   ? LinkReports::Egret
                                                   : crane ? LinkReports::Crane
                                                           : LinkReports::Heron,
                                                   currentType != 2, links, m_clock.elapsed());
    // Null means that this was no link report request and the command is handled below; an empty
    // but non-null answer would be returned as it is.
    if (!reports.isNull()) return mode == Mode::Garbage ? garbled(reports) : reports;
    QByteArray reply;
    // AT+CFUN? is 8 characters long, so 5 are taken from position 2, giving +CFUN. AT^DFHC=1
    // splits at its first equals sign into ^DFHC and 1. The question mark is tested first, so a
    // command that ends in one is never a write.
    if (!command.startsWith("AT"))
        reply = UnknownCommand;
    else if (command.endsWith('?'))
        reply = query(command.mid(2, command.size() - 3));
    else if (command.contains('='))
        reply =
            set(command.mid(2, command.indexOf('=') - 2), command.mid(command.indexOf('=') + 1));
    else
        reply = UnknownCommand;
    // The command has already run, so in Garbage mode a valid write takes effect although its
    // answer is unreadable.
    if (mode == Mode::Garbage) return garbled(reply);
    return reply;
}

QByteArray ModuleState::query(const QByteArray &name)
{
    auto line = [](const QByteArray &text) { return "\r\n" + text + "\r\n\r\nOK\r\n"; };
    if (name == "+CFUN") return line("+CFUN: " + QByteArray::number(cfun));
    // The mask is padded to two upper-case digits, so 0x08 reads 08, the same form that set()
    // accepts.
    if (name == "^DAOCNDI")
        return line("^DAOCNDI: " +
                    QByteArray::number(bandMask, 16).toUpper().rightJustified(2, '0'));
    if (name == "^DAPI") return line("^DAPI: \"" + key + '"');
    if (name == "^DDTC")
        return line("^DDTC: " + QByteArray::number(currentType) + ',' +
                    QByteArray::number(workType));
    if (name == "^NETIFCFG") return line("^NETIFCFG: 2,\"" + ip.toLatin1() + '"');
    if (name == "^DFHC") return line("^DFHC: " + QByteArray::number(hopping));
    if (name == "^DSTC") return line("^DSTC: " + QByteArray::number(ratio));
    if (name == "^DSSMTP") return line("^DSSMTP: \"" + QByteArray::number(maxPower) + '"');
    if (name == "^DRPS") {
        // The defaults give 24015,2,"20", and crane wraps the three values in parentheses.
        const QByteArray values = QByteArray::number(frequencyPoint) + ',' +
                                  QByteArray::number(bandwidthCode) + ",\"" +
                                  QByteArray::number(power) + '"';
        return line("^DRPS: " + (crane ? '(' + values + ')' : values));
    }
    if (name == "^DSONSCAP") return line("^DSONSCAP: " + QByteArray::number(caMimo));
    return UnknownCommand;
}

QByteArray ModuleState::set(const QByteArray &name, const QByteArray &args)
{
    int n = 0;
    bool ok = false;
    // A value out of range does not return here; it runs on to the name check at the end, which
    // tells a bad value from an unknown command.
    if (name == "+CFUN" && number(args, 0, 1, n)) {
        cfun = n;
        return Ok;
    }
    if (name == "^DAOCNDI") {
        // One band at a time, as two hexadecimal digits.
        const int v = args.toInt(&ok, 16);
        // Exactly one of the four lowest bits may be set. The size check refuses 8 or 0x8, which
        // the conversion would accept; it has to be 08.
        if (!ok || args.size() != 2 || (v != 1 && v != 2 && v != 4 && v != 8)) return ErrorLine;
        bandMask = quint16(v);
        return Ok;
    }
    if (name == "^DFHC" && number(args, 0, 1, n)) {
        hopping = n;
        return Ok;
    }
    if (name == "^DSTC" && number(args, 0, 3, n)) {
        ratio = n;
        return Ok;
    }
    if (name == "^DSSMTP") {
        const QByteArray v = unquoted(args, ok);
        if (!ok || !number(v, -40, 40, n)) return ErrorLine;
        maxPower = n;
        return Ok;
    }
    if (name == "^DRPS") {
        // frequency point, bandwidth code, optional quoted power
        const QList<QByteArray> parts = args.split(',');
        // p starts as the present power, so an empty third part leaves the power unchanged.
        int point = 0, code = 0, p = power;
        // The second comma is required even without a power, as in "24020,3,". Code 4 is the gap
        // in the list of bandwidth codes.
        if (parts.size() != 3 || !number(parts.at(1), 0, 5, code) || code == 4) return ErrorLine;
        // The ranges do not overlap, and the first one that fits sets point and ends the search.
        const bool inRange = number(parts.at(0), 24015, 24814, point) ||
                             number(parts.at(0), 8060, 8259, point) ||
                             number(parts.at(0), 14279, 14678, point);
        if (!inRange) return ErrorLine;
        if (!parts.at(2).isEmpty()) {
            const QByteArray v = unquoted(parts.at(2), ok);
            if (!ok || !number(v, -40, 40, p)) return ErrorLine;
        }
        // Stored only after every part has passed, so a refused command changes none of the three.
        frequencyPoint = point;
        bandwidthCode = code;
        power = p;
        return Ok;
    }
    if (name == "^DSONSCAP" && number(args, 0, 3, n)) {
        caMimo = n;
        return Ok;
    }
    // These names are known, so only their value was wrong. ^DAPI, ^DDTC and ^NETIFCFG can be
    // queried but count as unknown here; their values are changed through the forms in handle().
    if (name == "+CFUN" || name == "^DFHC" || name == "^DSTC" || name == "^DSONSCAP")
        return ErrorLine;
    return UnknownCommand;
}

QByteArray ModuleState::shell(const QByteArray &command)
{
    // Only the temperature read is known; nothing is ever run.
    if (command != "dmesg | busybox grep \"temperature\"") return "sh: not permitted\n";
    const int now = temperature;
    // The reply shows the value from before this step. It climbs from 41 to 46 and then wraps,
    // since 41 + 6 % 6 is 41 again.
    temperature = 41 + (temperature - 40) % 6;
    return "[   12.503211] thermal: temperature is " + QByteArray::number(now - 1) +
           " C\n[   17.503388] thermal: temperature is " + QByteArray::number(now) + " C\n";
}
