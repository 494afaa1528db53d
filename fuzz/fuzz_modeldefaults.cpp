// SPDX-License-Identifier: GPL-3.0-or-later
// Model default files as they might be found beside the executable: any bytes.
#include "data/modeldefaults.h"
#include "data/parameterset.h"

#include <QBuffer>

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
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ParameterSet set;
    ModelDefaults::read(set, &buffer);
    // Lists stay bounded by the input and by the cap.
    for (const QStringList *names : {&set.channelMapNames, &set.holdSwitchNames, &set.keyMapNames,
                                     &set.hidMapNames, &set.sbusControlNames})
        if (names->size() > int(size) || names->size() > ModelDefaults::MaxNames) __builtin_trap();
    return 0;
}
