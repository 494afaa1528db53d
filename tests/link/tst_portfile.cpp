// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the chosen port into config/port.xml: the file keeps its own form,
// only the port's text changes, and reading it back names that port alone.
#include "link/portfile.h"

#include <QFile>
#include <QtTest>

// Feeds XML texts to PortFile::withPort and compares the result byte for byte, so lost whitespace
// or a reordered element fails. The table cases also go through PortFile::read and a second write.
// The last case does the same comparison on the shipped asset, whose bytes are the form expected
// when the input is empty or cut short.
class tst_PortFile : public QObject
{
    Q_OBJECT
private slots:
    void withPort_data();
    void withPort();
    void shippedFileKeepsItsComment();
};

void tst_PortFile::withPort_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("text replaced")
        << QByteArray("<config>\n    <port>COM3</port>\n</config>\n")
        << QStringLiteral("/dev/ttyACM0")
        << QByteArray("<config>\n    <port>/dev/ttyACM0</port>\n</config>\n");
    // The blanks around COM9 belong to the element's text and go with it; the attribute and the
    // sibling element stay.
    QTest::newRow("nested, other elements kept")
        << QByteArray("<a><b x=\"1\">k</b><c><port> COM9 </port></c></a>") << QStringLiteral("COM4")
        << QByteArray("<a><b x=\"1\">k</b><c><port>COM4</port></c></a>");
    QTest::newRow("empty element")
        << QByteArray("<config><port/></config>") << QStringLiteral("COM1")
        << QByteArray("<config><port>COM1</port></config>");
    // The first port survives. The second goes with its indentation and line end, so no blank line
    // is left.
    QTest::newRow("second port taken out with its line")
        << QByteArray("<config>\n  <port>COM3</port>\n  <port>COM5</port>\n</config>\n")
        << QStringLiteral("COM7") << QByteArray("<config>\n  <port>COM7</port>\n</config>\n");
    QTest::newRow("no port element")
        << QByteArray("<config>\n</config>\n") << QStringLiteral("COM2")
        << QByteArray("<config>\n    <port>COM2</port>\n</config>\n");
    // Reading back must undo the escaping: withPort() expects the plain /tmp/a&b<c again.
    QTest::newRow("name escaped") << QByteArray("<config><port>x</port></config>")
                                  << QStringLiteral("/tmp/a&b<c")
                                  << QByteArray("<config><port>/tmp/a&amp;b&lt;c</port></config>");
    QTest::newRow("utf-8 kept") << QByteArray("<config><!-- 端口 --><port>x</port></config>")
                                << QStringLiteral("COM3")
                                << QByteArray("<config><!-- 端口 --><port>COM3</port></config>");
}

void tst_PortFile::withPort()
{
    QFETCH(QByteArray, existing);
    QFETCH(QString, port);
    QFETCH(QByteArray, expected);
    const QByteArray written = PortFile::withPort(existing, port);
    QCOMPARE(written, expected);
    // Comparing whole lists makes a leftover second port fail too.
    QCOMPARE(PortFile::read(written), QStringList{port});
    // A second write of the same port changes nothing.
    QCOMPARE(PortFile::withPort(written, port), written);
}

void tst_PortFile::shippedFileKeepsItsComment()
{
    QFile shipped(QStringLiteral(SELVANE_ASSET_DIR "/config/port.xml"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray before = shipped.readAll();
    const QByteArray after = PortFile::withPort(before, QStringLiteral("/dev/ttyUSB1"));
    QByteArray expected = before;
    expected.replace("<port>COM3</port>", "<port>/dev/ttyUSB1</port>");
    QCOMPARE(after, expected);
    // No file, or one that is not XML: the shipped form.
    for (const QByteArray &broken : {QByteArray(), QByteArray("<config><port>COM3")}) {
        const QByteArray fresh = PortFile::withPort(broken, QStringLiteral("COM3"));
        // Holds only while the shipped file names COM3, the port passed in here.
        QCOMPARE(fresh, before);
    }
}

QTEST_APPLESS_MAIN(tst_PortFile)
#include "tst_portfile.moc"
