// SPDX-License-Identifier: GPL-3.0-or-later
// config/lastAddr.tmp, the dialogs' last folder: any bytes.
#include "data/lastpathfile.h"

#include <QtGlobal>
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
#include <QTextCodec>
#endif

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    static const bool utf8 = [] {
        // The tool's own setting at start-up (Qt 6 always reads UTF-8).
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        return true;
    }();
    (void)utf8;
#endif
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
