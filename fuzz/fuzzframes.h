// SPDX-License-Identifier: GPL-3.0-or-later
// What the two frame targets share: a quiet application made once, and the
// input handed to the parser in reads of one size.
#pragma once

#include "link/frame.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

namespace FuzzFrames {

// The application lives as long as the process and is never torn down:
// static destructors would run after Qt's own clean-up. The log would cost
// more than the parsing.
inline void startApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("selvane.*=false"));
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// Appends the input to the parser read by read; the first byte chooses the
// read size, so splits fall everywhere. afterRead(bytes handed so far, read
// size) runs after each read.
template <class AfterRead>
void feedInReads(FrameParser &parser, const uint8_t *data, size_t size, AfterRead afterRead)
{
    const size_t chunk = size > 0 ? (data[0] % 64) + 1 : 1;
    size_t pos = 0;
    while (pos < size) {
        const size_t n = chunk < size - pos ? chunk : size - pos;
        parser.append(QByteArray(reinterpret_cast<const char *>(data + pos), int(n)));
        pos += n;
        afterRead(pos, chunk);
    }
}

} // namespace FuzzFrames
