// SPDX-License-Identifier: GPL-3.0-or-later
#include "portfile.h"

#include "safefile.h"

#include <QBuffer>
#include <QVector>
#include <QXmlStreamReader>

// Reads the port names out of an XML configuration and writes a chosen one back while leaving the
// rest of the document as it stands. Reading gathers the trimmed text of each port element in
// document order; on malformed XML it stops and returns what it has so far. Writing uses the
// parser only to find character offsets, then edits the text itself, so comments and layout
// survive. The first port element gets the new name and later ones are removed; input that cannot
// be parsed is replaced by a fresh default document.
QStringList PortFile::read(QIODevice *device)
{
    QStringList names;
    QXmlStreamReader xml(device);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("port"))
            names.append(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
    }
    return names;
}

QStringList PortFile::read(const QByteArray &xml)
{
    QByteArray bytes = xml;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return read(&buffer);
}

namespace {
// Character offsets into the decoded text, not byte offsets. For "<port>COM3</port>" at the very
// start they are 0, 6, 10 and 17.
struct Element
{
    int start = 0;        // its '<'
    int contentStart = 0; // after the start tag
    int contentEnd = 0;   // at the end tag's '<'
    int end = 0;          // after the end tag
    bool empty = false;   // written <port/>
};

// The name is escaped so that a character such as & cannot break the XML.
QByteArray shippedForm(const QString &port)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<!-- The handset's serial port: COM3 on Windows; on Linux for example\n"
                          "     /dev/ttyACM0 or /dev/ttyUSB0 (the user must be in the dialout "
                          "group). -->\n"
                          "<config>\n"
                          "    <port>%1</port>\n"
                          "</config>\n")
        .arg(port.toHtmlEscaped())
        .toUtf8();
}
} // namespace

QByteArray PortFile::withPort(const QByteArray &existing, const QString &port)
{
    const QString text = QString::fromUtf8(existing);
    // Parses the decoded string rather than the bytes, so that characterOffset() can be used as an
    // index into text.
    QXmlStreamReader xml(text);
    QVector<Element> ports;
    int depth = 0;
    int portDepth = -1; // depth of the port element being read, -1 outside one
    int rootEnd = -1;   // the root's end tag '<'
    while (!xml.atEnd()) {
        xml.readNext();
        // The offset just behind the token read, hence the backward searches below for where a tag
        // begins.
        const int at = int(xml.characterOffset());
        if (xml.isStartElement()) {
            ++depth;
            // A port nested inside another is not recorded: it lies within the outer one's
            // content, and overlapping ranges would spoil the edits.
            if (portDepth < 0 && xml.name() == QLatin1String("port")) {
                Element e;
                e.contentStart = at;
                e.start = text.lastIndexOf(QLatin1Char('<'), at - 1);
                e.empty = text.mid(at - 2, 2) == QLatin1String("/>");
                ports.append(e);
                portDepth = depth;
            }
        } else if (xml.isEndElement()) {
            if (depth == portDepth) {
                Element &e = ports.last();
                e.end = at;
                e.contentEnd = e.empty ? at : text.lastIndexOf(QLatin1String("</"), at - 1);
                portDepth = -1;
            }
            if (depth == 1) rootEnd = text.lastIndexOf(QLatin1String("</"), at - 1);
            --depth;
        }
    }
    // Empty input also lands here, since the parser reports a premature end.
    if (xml.hasError() || rootEnd < 0) return shippedForm(port);
    const QString escaped = port.toHtmlEscaped();
    QString out = text;
    if (ports.isEmpty()) {
        out.insert(rootEnd, QStringLiteral("    <port>%1</port>\n").arg(escaped));
        return out.toUtf8();
    }
    // From the back, so the offsets in front stay true.
    for (int i = ports.size() - 1; i > 0; --i) {
        // Entry 0 is left out of the loop; it is the one that receives the new name.
        const Element &e = ports.at(i);
        int from = e.start;
        // The line it stood on goes with it when it had one of its own.
        int lineStart = from;
        while (lineStart > 0 && (out.at(lineStart - 1) == QLatin1Char(' ') ||
                                 out.at(lineStart - 1) == QLatin1Char('\t')))
            --lineStart;
        int to = e.end;
        // The whole line goes only if nothing but blanks precedes the element and a newline
        // follows directly; otherwise just the element is cut and its neighbours stay.
        if ((lineStart == 0 || out.at(lineStart - 1) == QLatin1Char('\n')) && to < out.size() &&
            out.at(to) == QLatin1Char('\n')) {
            from = lineStart;
            ++to;
        }
        out.remove(from, to - from);
    }
    const Element &first = ports.first();
    // "<port/>" has no content to fill, so the whole tag is replaced by a pair.
    if (first.empty)
        out.replace(first.start, first.end - first.start,
                    QStringLiteral("<port>%1</port>").arg(escaped));
    else
        out.replace(first.contentStart, first.contentEnd - first.contentStart, escaped);
    return out.toUtf8();
}

// Does not read path itself: existing must hold the file's current content, or edits made there
// are lost.
bool PortFile::save(const QString &path, const QByteArray &existing, const QString &port,
                    QString *error)
{
    return SafeFile::write(path, withPort(existing, port), error);
}
