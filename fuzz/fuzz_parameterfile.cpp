// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter files come from anywhere the user picks; the reader must survive
// any bytes, and a failed read must leave the set exactly as it was.
#include "data/parameterfile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QLoggingCategory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        // The log would cost more than the parsing.
        QLoggingCategory::setFilterRules(QStringLiteral("selvane.*=false"));
        return true;
    }();
    (void)quiet;
    ParameterSet set;
    set.resizeCanFrames(2);
    const QByteArray text(reinterpret_cast<const char *>(data), int(size));
    const ParameterSet before = set;
    const ParameterFile::ReadStatus status = ParameterFile::read(text, set);
    if (status != ParameterFile::ReadStatus::Ok &&
        (set.canFrames != before.canFrames || set.hidOutput != before.hidOutput))
        std::abort();
    if (set.CANFrameCnt != set.canFrames.size() || set.canFrames.size() > 10) std::abort();
    // Whatever was read must write out as a well-formed file that reads back.
    ParameterSet again = set;
    if (ParameterFile::read(ParameterFile::document(set).toUtf8(), again) !=
        ParameterFile::ReadStatus::Ok)
        std::abort();
    return 0;
}
