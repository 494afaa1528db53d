// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file the window reads its place and size back from, as anyone
// might have edited it: any bytes. What the window gets is a geometry inside
// a screen, or nothing.
#include "app/windowmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A file of its own per input: QSettings keeps files it has read.
    static int n = 0;
    static const QString folder = QDir::tempPath();
    const QString path = QStringLiteral("%1/fuzz_windowmemory_%2_%3.ini")
                             .arg(folder)
                             .arg(QCoreApplication::applicationPid())
                             .arg(n++);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    WindowMemory::useFile(path);
    const WindowMemory::State state = WindowMemory::load();
    WindowMemory::useFile(QString());
    QFile::remove(path);

    // Two screens side by side, a small one, and the window's usual minimum.
    const QList<QRect> areas = {QRect(0, 0, 1920, 1040), QRect(1920, -200, 1280, 984),
                                QRect(-800, 0, 800, 560)};
    const QSize minimum(1024, 700);
    for (int fallback : {-1, 0, 2, 7}) {
        const QRect r = WindowMemory::fit(state.geometry, areas, fallback, minimum);
        if (r.isNull()) continue;
        bool inside = false;
        for (const QRect &area : areas)
            inside = inside || area.contains(r);
        if (!inside || r.width() < minimum.width() || r.height() < minimum.height())
            __builtin_trap();
    }
    return 0;
}
