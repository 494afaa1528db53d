// SPDX-License-Identifier: GPL-3.0-or-later
// A port name as the chooser takes it (typed or pasted: any text), and the
// port file it is written into (any bytes after the first NUL). Its boxes
// show a name within bounds, and the file it writes names that port alone.
#include "link/portfile.h"
#include "link/portmessages.h"

#include <cstddef>
#include <cstdint>

namespace {
// Text XML can carry: a name with other characters is refused by the chooser.
bool writable(const QString &name)
{
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.isSurrogate() || c.unicode() >= 0xFFFE)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const int nul = bytes.indexOf('\0');
    const QString name = QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
    const QByteArray existing = nul < 0 ? QByteArray() : bytes.mid(nul + 1);

    // Shown on one line and within its bound; a name without control
    // characters as it is when short, shortened to the bound when long.
    const QString shown = PortMessages::shown(name);
    const int bound = PortMessages::ShownLength;
    if (shown.size() > bound) __builtin_trap();
    for (const QChar c : shown)
        if (c.category() == QChar::Other_Control) __builtin_trap();
    if (PortMessages::checkName(name) != HandsetLink::Failure::ControlCharacters) {
        if (name.size() <= bound && shown != name) __builtin_trap();
        if (name.size() > bound && shown.size() != bound) __builtin_trap();
    }

    if (!writable(name)) return 0;
    const QByteArray written = PortFile::withPort(existing, name);
    if (PortFile::read(written) != QStringList{name.trimmed()}) __builtin_trap();
    // Written again, it stays as it is.
    if (PortFile::withPort(written, name) != written) __builtin_trap();
    return 0;
}
