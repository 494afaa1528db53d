// SPDX-License-Identifier: GPL-3.0-or-later
#include "portfile.h"

#include <QBuffer>
#include <QXmlStreamReader>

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

QString PortFile::shown(const QString &name, int maxLength)
{
    if (name.size() <= maxLength) return name;
    const int head = (maxLength - 1) / 2;
    const int tail = maxLength - 1 - head;
    return name.left(head) + QChar(0x2026) + name.right(tail);
}
