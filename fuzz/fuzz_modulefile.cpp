// SPDX-License-Identifier: GPL-3.0-or-later
// Accessory module files as they might be found beside the executable: any
// bytes, read for every model.
#include "data/modulefile.h"

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        // The log would cost more than the parsing.
        QLoggingCategory::setFilterRules(QStringLiteral("selvane.*=false"));
        return true;
    }();
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    for (int model = 0; model < 7; ++model) {
        ModuleFile::Names names;
        ModuleFile::parse(bytes, ModuleFile::shortName(model), names);
        // Lists stay bounded by the input, the stream by its 40 slots.
        if (names.channels.size() > 40 || names.linear.size() > int(size) ||
            names.nonlinear.size() > int(size))
            __builtin_trap();
    }
    return 0;
}
