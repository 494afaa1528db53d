// SPDX-License-Identifier: GPL-3.0-or-later
// Costs that must stay linear: the frame parser on line noise, the model
// default reader on a long name list, and the module reply reader on a module
// that dribbles.
#include "parsing.h"

#include "data/modeldefaults.h"
#include "data/parameterset.h"
#include "link/frame.h"
#include "radio/replyreader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>

namespace {

// Noise as a bad cable gives it: random bytes with many start bytes, some of
// them followed by headers that claim long frames, and a real frame now and
// then that must still be found.
QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 0x2545F491u;
    const QByteArray frame = FrameBuilder::oneByte(0xDF, 1);
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = (x & 0x7) == 0 ? char(0xFA) : char(x >> 24);
        if (i % 4096 == 0 && i + frame.size() < size) {
            bytes.replace(i, frame.size(), frame);
            i += frame.size() - 1;
        }
    }
    return bytes;
}

void parserOnNoise(QTextStream &out)
{
    const int size = 16 * 1024 * 1024;
    const QByteArray bytes = noise(size);
    FrameParser parser;
    Frame f;
    int frames = 0;
    QElapsedTimer timer;
    timer.start();
    for (int at = 0; at < size; at += 4096) {
        parser.append(bytes.mid(at, 4096));
        while (parser.next(f))
            ++frames;
    }
    const double s = timer.nsecsElapsed() / 1e9;
    out << QString::asprintf(
        "frame parser on noise: %d MB in %.3f s = %.1f MB/s, %d frames found\n", size >> 20, s,
        (size >> 20) / s, frames);
}

void modelDefaultsOnLongList(QTextStream &out)
{
    struct Case
    {
        const char *what;
        QString list;
    };
    const int bytes = 1024 * 1024;
    const Case cases[] = {
        {"1 MB of \";\"", QString(bytes, QLatin1Char(';'))},
        {"1 MB of \"0,N;\"", QStringLiteral("0,N;").repeated(bytes / 4)},
    };
    for (const Case &c : cases) {
        QByteArray xml = QStringLiteral("<m><annotation><channelMap>%1</channelMap>"
                                        "<HoldSwitch>0,A;</HoldSwitch><KeyMap>0,B;</KeyMap>"
                                        "<HidMap>0,C;</HidMap><SbusControl>0,D;</SbusControl>"
                                        "</annotation></m>")
                             .arg(c.list)
                             .toUtf8();
        QBuffer buffer(&xml);
        buffer.open(QIODevice::ReadOnly);
        ParameterSet set;
        QElapsedTimer timer;
        timer.start();
        const ModelDefaults::Result r = ModelDefaults::read(set, &buffer);
        const double ms = timer.nsecsElapsed() / 1e6;
        out << QString::asprintf("model default reader, %s: %.1f ms, %d names, %d warnings\n",
                                 c.what, ms, int(set.channelMapNames.size()),
                                 int(r.warnings.size()));
    }
}

// A module dribbling header or trailer lines a byte per read up to the
// reader's limit: each read must cost only its own bytes.
void replyReaderOnDribble(QTextStream &out)
{
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const struct
    {
        const char *what;
        QByteArray head;
    } cases[] = {{"header lines", "HTTP/1.1 200 OK\r\n"},
                 {"trailer lines", chunked + "6\r\n\r\nOK\r\n\r\n0\r\n"}};
    const QByteArray line = "X-Pad: pppppppppppppppppppppppppppppppppppppppp\r\n";
    for (const auto &c : cases) {
        ReplyReader reader;
        reader.feed(c.head);
        int bytes = 0;
        QElapsedTimer timer;
        timer.start();
        while (!reader.failed()) {
            reader.feed(QByteArray(1, line.at(bytes % line.size())));
            ++bytes;
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        out << QString::asprintf(
            "reply reader, %s a byte per read: %d bytes to the limit in %.1f ms\n", c.what, bytes,
            ms);
    }
}

} // namespace

void benchParsing(QTextStream &out)
{
    // The warnings of the malformed list go to the result, not the terminal.
    QLoggingCategory::setFilterRules(QStringLiteral("selvane.*=false"));
    parserOnNoise(out);
    modelDefaultsOnLongList(out);
    replyReaderOnDribble(out);
    QLoggingCategory::setFilterRules(QString());
    out.flush();
}
