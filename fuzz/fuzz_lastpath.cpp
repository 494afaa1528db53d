// SPDX-License-Identifier: GPL-3.0-or-later
// config/lastAddr.tmp, the dialogs' last folder: any bytes.
#include "data/lastpathfile.h"

#include <QTextCodec>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool utf8 = [] {
        // The tool's own setting at start-up.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        return true;
    }();
    (void)utf8;
    const QByteArray contents(reinterpret_cast<const char *>(data), int(size));
    const std::optional<QString> path = LastPathFile::decode(contents);
    if (!path) {
        if (contents.size() <= LastPathFile::MaxBytes) __builtin_trap();
        return 0;
    }
    if (path->size() > contents.size() || path->contains(QChar(0))) __builtin_trap();
    // What the tool writes back reads as the same path.
    if (LastPathFile::decode(LastPathFile::encode(*path)) != path) __builtin_trap();
    return 0;
}
