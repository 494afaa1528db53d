// SPDX-License-Identifier: GPL-3.0-or-later
// config/port.xml as anyone might have edited it: any bytes. Writing a chosen
// port into it always gives a file that names that port alone.
#include "link/portfile.h"
#include "link/portmessages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), int(size));
    const QStringList names = PortFile::read(xml);
    // Every name needs an element of its own (at least "<port>" at the end),
    // and shown names stay within their bound.
    if (names.size() * 6 > int(size)) __builtin_trap();
    for (const QString &name : names) {
        if (name != name.trimmed()) __builtin_trap();
        // Shown on one line, within its bound; a plain short name as it is.
        const QString shown = PortMessages::shown(name);
        if (shown.size() > PortMessages::ShownLength || shown.contains(QLatin1Char('\n')) ||
            (name.size() <= PortMessages::ShownLength &&
             PortMessages::checkName(name) != HandsetLink::Failure::ControlCharacters &&
             shown != name))
            __builtin_trap();
    }
    const QString port = QStringLiteral("/dev/tty<&>1");
    const QByteArray written = PortFile::withPort(xml, port);
    if (PortFile::read(written) != QStringList{port}) __builtin_trap();
    return 0;
}
