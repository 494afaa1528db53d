// SPDX-License-Identifier: GPL-3.0-or-later
// The port file and the start-up handshake, over real pseudo-terminals.
#include "app/connectiontexts.h"
#include "app/mainwindow.h"
#include "app/portchooser.h"
#include "app/startport.h"
#include "app/statusline.h"
#include "data/appfolder.h"
#include "dialogs/prompts.h"
#include "link/frame.h"
#include "link/handsetlink.h"
#include "pseudoterminal.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QSerialPort>
#include <QTemporaryDir>
#include "tempappfolder.h"

#include <QtTest>

namespace {
// One request as Peer cut it from the byte stream, without its start byte, length field and
// closing byte.
struct Received
{
    quint8 code;
    QByteArray payload;
    // Milliseconds on the clock given to Peer, read when the frame is complete rather than when
    // its first byte came in.
    qint64 at;
};

/// Records the requests that reach one pseudo-terminal.
class Peer : public QObject
{
public:
    // The clock is borrowed: it must be started before bytes arrive and outlive the peer. The
    // handler runs in the event loop, so a test sees new frames only while it waits, as
    // QTRY_COMPARE and qWait do.
    explicit Peer(QElapsedTimer *clock) : m_clock(clock)
    {
        connect(&pty, &PseudoTerminal::bytesReceived, this, [this](const QByteArray &b) {
            // A read may end in the middle of a frame or hold several, so the rest is kept for the
            // next signal and the loop cuts as many whole frames as there are.
            m_buffer += b;
            // Requests are frames too; cut them by their length field.
            while (m_buffer.size() >= 5) {
                // Bytes before the start byte are dropped; with no start byte in the buffer, all
                // of it goes.
                const int start = m_buffer.indexOf(char(0xFA));
                if (start < 0) {
                    m_buffer.clear();
                    break;
                }
                m_buffer.remove(0, start);
                // Dropping leading bytes may have shortened the buffer since the loop's own check,
                // and the length field needs bytes 2 and 3.
                if (m_buffer.size() < 4)
                    break;
                // Low byte first: 0x02 0x01 gives 258. The casts keep a byte above 0x7F from
                // turning negative where char is signed.
                const int length = quint8(m_buffer[2]) | (quint8(m_buffer[3]) << 8);
                // Four bytes stand before the payload and one after it, so an empty request is 5
                // bytes long, the least the loop starts with. The last byte is cut off with the
                // frame but not compared with anything.
                if (m_buffer.size() < length + 5)
                    break;
                frames.append({quint8(m_buffer[1]), m_buffer.mid(4, length), m_clock->elapsed()});
                m_buffer.remove(0, length + 5);
            }
        });
    }
    PseudoTerminal pty;
    QVector<Received> frames;

private:
    QElapsedTimer *m_clock;
    QByteArray m_buffer;
};
} // namespace

// Each test writes its port file first and builds a MainWindow after it, since the constructor
// reads the file and opens the port. Peers are declared before the window, so it is destroyed
// while their terminals still exist.
class tst_SerialLink : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nestedPortAndHandshake();
    void lastOfSeveralPortsIsKept();
    void portThatCannotOpenWarns();
    void portFileWithoutPortOffersTheChooser();
    void shippedWindowsPortIsPassedOver_data();
    void shippedWindowsPortIsPassedOver();
    void manyFailedPortsAndLongNames_data();
    void manyFailedPortsAndLongNames();
    void replies();

private:
    void writePortFile(const QString &xml);
    QScopedPointer<TempAppFolder> m_dir;
    QElapsedTimer m_clock;
};

// The clock restarts for each test; peers built afterwards keep a pointer to it, so their arrival
// times and the test's own readings share one zero.
void tst_SerialLink::init()
{
    m_dir.reset(new TempAppFolder);
    QVERIFY(m_dir->isValid());
    m_clock.start();
}

void tst_SerialLink::cleanup()
{
    m_dir.reset();
}

// Replaces the whole file. It is flushed and closed when f goes out of scope, so a window built
// after this call reads the full text.
void tst_SerialLink::writePortFile(const QString &xml)
{
    QFile f(m_dir->path() + QStringLiteral("/config/port.xml"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
}

void tst_SerialLink::nestedPortAndHandshake()
{
    Peer peer(&m_clock);
    QVERIFY(peer.pty.open(m_dir->path() + QStringLiteral("/ttyHANDSET")));
    writePortFile(QStringLiteral("<settings><link><port>%1</port></link></settings>")
                      .arg(peer.pty.portName()));
    // Read before the window exists, so the time the constructor takes counts towards the settle
    // time and cannot make the check below fail.
    const qint64 start = m_clock.elapsed();
    MainWindow w;
    // No event loop has run since the constructor, so the port must have been opened inside it.
    QVERIFY(w.link()->serialPort() && w.link()->serialPort()->isOpen());
    QCOMPARE(w.link()->serialPort()->baudRate(), 115200);
    QCOMPARE(w.link()->serialPort()->dataBits(), QSerialPort::Data8);
    QCOMPARE(w.link()->serialPort()->parity(), QSerialPort::NoParity);
    QCOMPARE(w.link()->serialPort()->stopBits(), QSerialPort::OneStop);
    QCOMPARE(w.link()->serialPort()->flowControl(), QSerialPort::NoFlowControl);
    // Waits up to 5 seconds by default, enough for the settle time, and runs the event loop that
    // both the link and the peer need.
    QTRY_COMPARE(peer.frames.size(), 2);
    // The order counts: module variant first, then model identifier, the same codes that replies()
    // answers.
    QCOMPARE(peer.frames[0].code, quint8(0xDF));
    QCOMPARE(peer.frames[1].code, quint8(0xFF));
    QVERIFY(peer.frames[0].payload.isEmpty() && peer.frames[1].payload.isEmpty());
    // Sent after the 1000 ms settle, 100 ms apart.
    QVERIFY2(peer.frames[0].at - start >= 990, qPrintable(QString::number(peer.frames[0].at - start)));
    // Arrivals at 1004 and 1106 ms give 102. The bounds leave 10 ms for an early timer and 60 ms
    // for a busy machine.
    const qint64 gap = peer.frames[1].at - peer.frames[0].at;
    QVERIFY2(gap >= 90 && gap <= 160, qPrintable(QString::number(gap)));
    QVERIFY(m_dir->boxes().isEmpty());
}

void tst_SerialLink::lastOfSeveralPortsIsKept()
{
    // Both terminals can be opened, so the first one stays silent because it was passed over and
    // not because it failed.
    Peer first(&m_clock), second(&m_clock);
    QVERIFY(first.pty.open());
    QVERIFY(second.pty.open());
    writePortFile(QStringLiteral("<r><port>%1</port><x/><port>%2</port></r>")
                      .arg(first.pty.portName(), second.pty.portName()));
    MainWindow w;
    // QSerialPort reports /dev names without their folder.
    QCOMPARE(QStringLiteral("/dev/") + w.link()->serialPort()->portName(), second.pty.portName());
    QTRY_COMPARE(second.frames.size(), 2);
    // The second port already has its whole handshake; this leaves time for stray bytes on the
    // first.
    QTest::qWait(50);
    QVERIFY(first.frames.isEmpty());
}

void tst_SerialLink::portThatCannotOpenWarns()
{
    const QString missing = m_dir->path() + QStringLiteral("/no-such-port");
    // Here the port element is the root, elsewhere it lies one or two levels deep: its depth in
    // the file makes no difference.
    writePortFile(QStringLiteral("<port>%1</port>").arg(missing));
    MainWindow w;
    // The box of old, and below it why, in the user's words.
    QCOMPARE(m_dir->boxes(),
             QStringList{QStringLiteral("Open serial|%1 open failed!\n%2")
                             .arg(missing, ConnectionTexts::reason(HandsetLink::Failure::NotFound,
                                                                   QString(), QString()))});
    QCOMPARE(w.link()->failure(), HandsetLink::Failure::NotFound);
    // A port that failed to open keeps its closed QSerialPort; the pointer is null only where no
    // port was tried, as in the next test.
    QVERIFY(w.link()->serialPort());
    QVERIFY(!w.link()->serialPort()->isOpen());
}

void tst_SerialLink::portFileWithoutPortOffersTheChooser()
{
    // No port named: no box, nothing opened, and the start screen offers the ports.
    writePortFile(QStringLiteral("<config><baud>115200</baud></config>"));
    MainWindow w;
    QVERIFY(m_dir->boxes().isEmpty());
    QVERIFY(!w.link()->serialPort());
    QCOMPARE(w.link()->state(), HandsetLink::State::NoPort);
    QVERIFY(w.startChooser() && w.startChooser()->isVisible());
    // Nothing was tried, so the chooser has no failure to report.
    QCOMPARE(w.startChooser()->status(), QString());
}

// "names" is what the file lists, "usersOwn" whether the user wrote that file, "opened" what is
// left to try, in the same order.
void tst_SerialLink::shippedWindowsPortIsPassedOver_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("usersOwn");
    QTest::addColumn<QStringList>("opened");
    const QStringList com3{QStringLiteral("COM3")};
#ifdef Q_OS_WIN
    QTest::newRow("Windows keeps COM3") << com3 << false << com3;
#else
    QTest::newRow("shipped COM3") << com3 << false << QStringList();
    // Lower case and two digits still count as a Windows name, and only that entry is dropped.
    QTest::newRow("shipped com12 beside a real name")
        << QStringList{QStringLiteral("com12"), QStringLiteral("/dev/ttyACM0")} << false
        << QStringList{QStringLiteral("/dev/ttyACM0")};
    QTest::newRow("the user's own file is tried as it is") << com3 << true << com3;
    // The whole name has to match: one has a letter after the digits, the other has letters before
    // COM.
    QTest::newRow("a name that only starts like one")
        << QStringList{QStringLiteral("COM3x"), QStringLiteral("ttyCOM3")} << false
        << QStringList{QStringLiteral("COM3x"), QStringLiteral("ttyCOM3")};
#endif
}

void tst_SerialLink::shippedWindowsPortIsPassedOver()
{
    QFETCH(QStringList, names);
    QFETCH(bool, usersOwn);
    QFETCH(QStringList, opened);
    QCOMPARE(StartPort::toOpen(names, usersOwn), opened);
    // The window part runs for this one row; on Windows the row does not exist, so only the table
    // is checked there.
    if (QTest::currentDataTag() != QLatin1String("shipped COM3")) return;

    // The first start in a portable folder with the shipped file: no open, no
    // box, the chooser; the heading says what the status line says.
    QFile shipped(QStringLiteral(SELVANE_ASSET_DIR "/config/port.xml"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    writePortFile(QString::fromUtf8(shipped.readAll()));
    MainWindow w;
    QVERIFY2(m_dir->boxes().isEmpty(), qPrintable(m_dir->boxes().join(QLatin1Char('\n'))));
    QVERIFY(!w.link()->serialPort());
    QCOMPARE(w.link()->state(), HandsetLink::State::NoPort);
    QVERIFY(w.startChooser() && w.startChooser()->isVisible());
    auto *heading = w.findChild<QLabel *>(QStringLiteral("label_state"));
    QVERIFY(heading);
    QCOMPARE(heading->text(), w.statusLine()->connectionText());
    QCOMPARE(heading->text(), ConnectionTexts::heading(HandsetLink::State::NoPort));
}

// Three failures are shown one by one and the rest share one box: 2000 ports give 3 + 1 boxes, the
// last counting 1997.
void tst_SerialLink::manyFailedPortsAndLongNames_data()
{
    QTest::addColumn<int>("ports");
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<int>("summarised"); // ports counted in the last box; 0: none
    QTest::newRow("a few, each its own box") << 3 << 20 << 0;
    QTest::newRow("2000, then one box for the rest") << 2000 << 20 << 1997;
    QTest::newRow("a 10 MB name") << 1 << 10 * 1024 * 1024 << 0;
}

void tst_SerialLink::manyFailedPortsAndLongNames()
{
    QFETCH(int, ports);
    QFETCH(int, nameLength);
    QFETCH(int, summarised);
    QString xml = QStringLiteral("<config>");
    const QString base = m_dir->path() + QStringLiteral("/no-such-port-");
    // Fills the name up to nameLength, less the four digits added below. A base already longer
    // than that gets no padding: 20 - 40 - 4 is below zero, so qMax makes it 0.
    const QString padding(qMax(0, nameLength - base.size() - 4), QLatin1Char('x'));
    for (int i = 0; i < ports; ++i)
        xml += QStringLiteral("<port>%1%2%3</port>").arg(base, padding).arg(i, 4, 10, QLatin1Char('0'));
    writePortFile(xml + QStringLiteral("</config>"));
    MainWindow w;
    const QStringList boxes = m_dir->boxes();
    QCOMPARE(boxes.size(), qMin(ports, 3) + (summarised ? 1 : 0));
    for (int i = 0; i < qMin(ports, 3); ++i) {
        // Only the start of the path is compared, since a long name is shortened in the box. The
        // start and the closing digits must both survive, so the cut has to fall in between.
        QVERIFY2(boxes[i].startsWith(QStringLiteral("Open serial|") + base.left(30)), qPrintable(boxes[i].left(200)));
        QVERIFY(
            boxes[i].contains(QStringLiteral("%1 open failed!\n").arg(i, 4, 10, QLatin1Char('0'))));
        QVERIFY2(boxes[i].size() < 200, qPrintable(QString::number(boxes[i].size())));
    }
    if (summarised)
        QVERIFY2(boxes.constLast().startsWith(QStringLiteral("Open serial|")) &&
                     boxes.constLast().contains(QString::number(summarised)),
                 qPrintable(boxes.constLast()));
    // After many failures the link still holds a port object, and it is closed.
    QVERIFY(w.link()->serialPort() && !w.link()->serialPort()->isOpen());
}

void tst_SerialLink::replies()
{
    Peer peer(&m_clock);
    QVERIFY(peer.pty.open());
    writePortFile(QStringLiteral("<port>%1</port>").arg(peer.pty.portName()));
    MainWindow w;
    // The handshake must be over first, so that the count of 2 at the end proves that no further
    // request was sent.
    QTRY_COMPARE(peer.frames.size(), 2);
    // Module variant: 0..2 taken, anything else ignored. Each refused reply is
    // followed by an unknown model identifier, so the check runs after the
    // reply was surely handled.
    peer.pty.write(FrameBuilder::oneByte(0xDF, 2));
    QTRY_COMPARE(w.m_data.m_module, 2);
    // Makes a new identifier for each pass, OAK01 to OAK03, so the wait below cannot be met by the
    // one before.
    int marker = 0;
    for (const QByteArray &refused :
         {QByteArray(1, char(3)), QByteArray(1, char(0xFF)), QByteArray()}) {
        const QString id = QStringLiteral("OAK%1").arg(++marker, 2, 10, QLatin1Char('0'));
        peer.pty.write(FrameBuilder::variable(0xDF, refused) +
                       FrameBuilder::variable(0xFF, id.toLatin1()));
        QTRY_COMPARE(w.m_modelId, id);
        QVERIFY2(w.m_data.m_module == 2, qPrintable(QString::fromLatin1(refused.toHex())));
    }
    // A valid reply is still taken after the refused ones; 1 differs from the 2 held so far, so
    // the change shows.
    peer.pty.write(FrameBuilder::oneByte(0xDF, 1));
    QTRY_COMPARE(w.m_data.m_module, 1);
    // An unknown model leaves the start screen and sends nothing.
    peer.pty.write(FrameBuilder::variable(0xFF, "OAKXX"));
    QTRY_COMPARE(w.m_modelId, QStringLiteral("OAKXX"));
    // Longer than the 100 ms between the handshake's requests, so a request sent at that spacing
    // would have arrived.
    QTest::qWait(150);
    QCOMPARE(peer.frames.size(), 2);
    QCOMPARE(w.centralWidget()->objectName(), QStringLiteral("centralwidget"));
}

QTEST_MAIN(tst_SerialLink)
#include "tst_seriallink.moc"
