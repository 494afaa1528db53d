// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated handset: its parameter memory, and what it does on the line
// as seen through QSerialPort, the way the tool sees it.
#include "channelanimator.h"
#include "handsetdefaults.h"
#include "handsetemulator.h"
#include "handsetmodel.h"
#include "handsetstate.h"
#include "link/frame.h"
#include "link/messagetable.h"
#include "pseudoterminal.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {
// Spaces only group the bytes for the reader: "00 02 0100" gives the four bytes 00, 02, 01 and 00.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Makes a run of bytes that differ by step, wrapped to eight bits, so that a swapped or shifted
// byte shows up. filled(8, 7, -1) gives 07 down to 00, and a step of 0 repeats the first value.
QByteArray filled(int size, int first, int step = 1)
{
    QByteArray b;
    for (int i = 0; i < size; ++i)
        b.append(char((first + i * step) & 0xFF));
    return b;
}

// Puts the selector byte, such as an output or frame number, in front of the data it belongs to.
QByteArray withHead(const QByteArray &head, const QByteArray &rest)
{
    return head + rest;
}

/// The tool's side of the line: a QSerialPort set up as the tool sets it up,
/// cutting what arrives into frames with the tool's parser.
class Client : public QObject
{
public:
    // Frames are collected whenever the event loop runs. poll() is also called directly by the
    // lookups, so a test need not depend on the signal having been delivered.
    Client() { connect(&port, &QSerialPort::readyRead, this, &Client::poll); }
    bool open(const QString &name)
    {
        // The settings are made before the port is opened and take effect on opening, which is why
        // the baud rate is checked once more at the end of the chain.
        port.setPortName(name);
        // The settings calls must succeed on a pseudo-terminal as on a USB port.
        return port.setBaudRate(QSerialPort::Baud115200) && port.setDataBits(QSerialPort::Data8) &&
               port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop) &&
               port.setFlowControl(QSerialPort::NoFlowControl) && port.open(QIODevice::ReadWrite) &&
               port.baudRate() == 115200;
    }
    void send(quint8 code, const QByteArray &payload = QByteArray())
    {
        // The flush hands the bytes over at once instead of waiting for the next turn of the event
        // loop, so requests sent back to back leave in that order.
        port.write(FrameBuilder::request(code, payload));
        port.flush();
    }
    /// Reads until a frame of code arrived; earlier frames stay in frames.
    bool waitFor(quint8 code, int timeoutMs = 2000)
    {
        // The frame found is not removed. A test that waits twice for the same code has to take()
        // or clear the first frame, or the second wait succeeds at once on the old one.
        return QTest::qWaitFor([&] { return indexOf(code) >= 0; }, timeoutMs);
    }
    int indexOf(quint8 code)
    {
        poll();
        for (int i = 0; i < frames.size(); ++i)
            if (frames[i].code == code) return i;
        return -1;
    }
    Frame take(quint8 code)
    {
        // Removes the earliest frame with this code, so repeated calls give replies in order of
        // arrival. When there is none, a default Frame is returned and the caller's comparison has
        // to catch it.
        const int i = indexOf(code);
        return i < 0 ? Frame{} : frames.takeAt(i);
    }
    void poll()
    {
        const QByteArray bytes = port.readAll();
        if (!bytes.isEmpty()) {
            // Counts reads that brought data, whether or not they completed a frame. The parser
            // keeps an unfinished frame between calls, so a reply may be spread over several
            // reads.
            ++reads;
            parser.append(bytes);
            Frame f;
            while (parser.next(f))
                frames.append(f);
        }
    }

    QSerialPort port;
    FrameParser parser;
    QVector<Frame> frames;
    int reads = 0;
};
} // namespace

class tst_HandsetEmulator : public QObject
{
    Q_OBJECT
private slots:
    // The tests up to animationMovesWithinRange() work on the emulator's parts directly, without a
    // serial line; those from stream() on go through a pseudo-terminal.
    void everyRequestCodeIsFramed();
    void roundTrip_data();
    void roundTrip();
    void refusedWrites_data();
    void refusedWrites();
    void canFramesFollowTheirCount();
    void defaultsFromModelFile();
    void animationMovesWithinRange();

    void stream_data();
    void stream();
    void answers_data();
    void answers();
    void reportsAndFactoryReset();
    void scriptedFaults();
    void roughLine();
    void lostRequestsAndSilence();
    void backlogKeepsWholeFrames();
    void commandLine();
};

void tst_HandsetEmulator::everyRequestCodeIsFramed()
{
    // The emulator frames requests with the tool's parser, which skips codes
    // outside the message table; every request the tool sends must be in it.
    for (int code = 0; code < 256; ++code)
        if (HandsetState::handles(quint8(code)))
            QVERIFY2(MessageTable::isKnown(quint8(code)), qPrintable(QString::number(code, 16)));
    // These codes are named one by one, so they are checked whether or not HandsetState handles
    // them itself.
    for (quint8 code : {0x11, 0x12, 0xAD, 0xDF, 0xE4, 0xE5, 0xE6, 0xE7, 0xEA, 0xFE, 0xFF})
        QVERIFY(MessageTable::isKnown(code));
}

void tst_HandsetEmulator::roundTrip_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("write");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("read");
    QTest::addColumn<QByteArray>("request");

    // The request stays empty for settings that exist once; those kept per output need the output
    // number in it.
    auto row = [](const char *name, int model, int write, const QByteArray &p, int read,
                  const QByteArray &req = QByteArray()) {
        QTest::newRow(name) << model << write << p << read << req;
    };
    // The first payload byte selects the output and is also the read request, so the reply must
    // match the written payload including that byte: 1 + 84 = 85 bytes.
    row("SBUS1 settings", 0, 0xA4, withHead(hex("00"), filled(84, 3)), 0xA3, hex("00"));
    row("SBUS2 settings", 0, 0xA4, withHead(hex("01"), filled(84, 7)), 0xA3, hex("01"));
    row("SBUS2 none values", 1, 0xA8, withHead(hex("01"), filled(16, 0x81)), 0xA7, hex("01"));
    row("channel hold", 0, 0xB5, hex("00 02 0100 0200 0400 FF 0800 1000 2000"), 0xB4, hex("00"));
    row("throttle hold", 0, 0xB7, hex("00 01 02 01 14 0C 17"), 0xB6, hex("00"));
    row("combination keys", 2, 0xC1, filled(15, 1), 0xC0);
    row("super combination keys", 2, 0xC3, filled(36, 2), 0xC2);
    row("key properties", 4, 0xCB, QByteArray(12, 1), 0xCA);
    // Model 3 uses 24 bytes for its key properties where the other models tested here use 12. The
    // refused writes check both lengths the wrong way round.
    row("key properties of the Maple", 3, 0xCB, QByteArray(24, 2), 0xCA);
    row("HID map", 0, 0xC7, filled(8, 1), 0xC6);
    row("HID mode", 0, 0x18, hex("02"), 0x17);
    row("idle alarm", 0, 0xE8, hex("1E"), 0xE9);
    row("low voltage", 0, 0xEC, hex("07 05"), 0xEB);
    // The rate is sent with its lowest byte first: 00 84 03 00 is 0x00038400, or 230400.
    row("baud", 0, 0x14, hex("00 84 03 00"), 0x13);
    row("external input", 4, 0x1A, hex("01"), 0x19);
    row("SBUS outputs", 0, 0xC5, hex("03"), 0xC4);
    row("SBUS priority", 0, 0x31, hex("3A"), 0x30);
    row("SBUS version", 0, 0x33, hex("A0"), 0x32);
    row("SBUS control", 0, 0x35, hex("02 11 00 00 10 01 01"), 0x34);
    row("module power", 0, 0x37, hex("00 01"), 0x36);
    row("module switch", 0, 0x39, hex("00 05"), 0x38);
    row("accessory mode", 0, 0x16, hex("02"), 0x15);
    row("accessory outputs", 0, 0xD2, hex("11"), 0xD1);
    row("CAN frequency", 0, 0xD4, hex("64"), 0xD3);
    row("TTL stream", 0, 0xD8, filled(14, 9), 0xD7);
    // Counts down from 15 to 0 because the default counts up from 0; an ascending payload would
    // equal the default and fail the check that the write changes something.
    row("TTL channels", 0, 0xDA, filled(16, 15, -1), 0xD9);
    row("CAN baud", 0, 0x25, hex("07"), 0x24);
}

void tst_HandsetEmulator::roundTrip()
{
    QFETCH(int, model);
    QFETCH(int, write);
    QFETCH(QByteArray, payload);
    QFETCH(int, read);
    QFETCH(QByteArray, request);

    HandsetState state(model, HandsetDefaults::builtIn(model));
    // Reading before writing serves three checks: the default has the same length as the payload,
    // it differs from the payload, so an ignored write cannot pass, and it is what reset() must
    // bring back.
    const Frame before = state.answer(quint8(read), request);
    QCOMPARE(before.code, quint8(read));
    QCOMPARE(before.payload.size(), payload.size()); // defaults have the documented layout
    QVERIFY(before.payload != payload);

    const Frame ack = state.answer(quint8(write), payload);
    // A successful write is acknowledged under the write code itself with a single 00; the new
    // value is seen only through the matching read code.
    QCOMPARE(ack.code, quint8(write));
    QCOMPARE(ack.payload, hex("00"));
    QCOMPARE(state.answer(quint8(read), request).payload, payload);

    state.reset();
    QCOMPARE(state.answer(quint8(read), request).payload, before.payload);
}

void tst_HandsetEmulator::refusedWrites_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("write");
    QTest::addColumn<QByteArray>("payload");

    // The output byte and 83 more make 84 bytes, one fewer than the 85 of a complete write.
    QTest::newRow("SBUS settings one byte short")
        << 0 << 0xA4 << withHead(hex("00"), filled(83, 0));
    QTest::newRow("SBUS settings for output 2") << 0 << 0xA4 << withHead(hex("02"), filled(84, 0));
    QTest::newRow("none values one byte long") << 0 << 0xA8 << withHead(hex("00"), filled(17, 0));
    QTest::newRow("channel hold 14 bytes") << 0 << 0xB5 << filled(14, 0);
    QTest::newRow("throttle hold without leading 00") << 0 << 0xB7 << hex("01 01 02 01 14 0C 17");
    // Twelve bytes are right for other models but not for model 3, and the next row sends model
    // 3's 24 bytes to model 0.
    QTest::newRow("Maple key properties of another model") << 3 << 0xCB << filled(12, 0, 0);
    QTest::newRow("key properties of the Maple elsewhere") << 0 << 0xCB << filled(24, 0, 0);
    QTest::newRow("empty one-byte write") << 0 << 0xE8 << QByteArray();
    QTest::newRow("low voltage 3 bytes") << 0 << 0xEC << hex("06 50 00");
    QTest::newRow("control switch 6 bytes") << 0 << 0x35 << hex("02 11 00 00 10 01");
    QTest::newRow("SBUS output code 4") << 0 << 0xC5 << hex("04");
    // A new state has no CAN frames, so data for frame 0 has nowhere to go.
    QTest::newRow("CAN data of a missing frame") << 0 << 0xDC << withHead(hex("00"), filled(11, 0));
    // The first byte is the count and the second the index. With a count of 2 the valid indexes
    // are 0 and 1, so index 2 is refused.
    QTest::newRow("CAN header index beyond count")
        << 0 << 0xD6 << hex("02 02 0000 00000000 00 00 08");
    QTest::newRow("CAN count 11") << 0 << 0xD6 << hex("0B 00 0000 00000000 00 00 08");
    // Without a slot count given, the state has 16 stream slots, so a list of 17 channels does not
    // fit.
    QTest::newRow("channels of 17 stream slots") << 0 << 0xDA << filled(17, 0);
}

void tst_HandsetEmulator::refusedWrites()
{
    QFETCH(int, model);
    QFETCH(int, write);
    QFETCH(QByteArray, payload);

    HandsetState state(model, HandsetDefaults::builtIn(model));
    // Each write code has a read code that reports the same setting; it is used here to look at
    // the memory before and after the refused write.
    const quint8 read = HandsetState::readCodeOf(quint8(write));
    const QByteArray before = state.stored(read, 0);
    const Frame reply = state.answer(quint8(write), payload);
    QCOMPARE(reply.code, quint8(write));
    // EE under the write code is the error reply. The stored bytes must be the same as before, so
    // a refused write may not be applied in part.
    QCOMPARE(reply.payload, hex("EE"));
    QCOMPARE(state.stored(read, 0), before);
}

void tst_HandsetEmulator::canFramesFollowTheirCount()
{
    HandsetState state(0, HandsetDefaults::builtIn(0));
    // The request 0A asks for the number of frames instead of a header: it is answered with 00
    // here and with 03 after three frames have been created.
    QCOMPARE(state.answer(0xD5, hex("0A")).payload, hex("00"));
    QCOMPARE(state.answer(0xDB, hex("00")).payload, hex("EE"));

    // A header for frame 2 of 3 creates three frames; their data can then be written.
    const QByteArray header = hex("03 02 2301 78563412 04 00 08");
    QCOMPARE(state.answer(0xD6, header).payload, hex("00"));
    QCOMPARE(state.canFrameCount(), 3);
    QCOMPARE(state.answer(0xD5, hex("0A")).payload, hex("03"));
    QCOMPARE(state.answer(0xD5, hex("02")).payload, header);
    // Frame 0 was created only because the count grew, so its fields are zero, while the reply
    // still carries the current count 3 and its own index.
    QCOMPARE(state.answer(0xD5, hex("00")).payload, hex("03 00 0000 00000000 00 00 00"));
    const QByteArray mapping = withHead(hex("01"), filled(64, 5));
    QCOMPARE(state.answer(0xDE, mapping).payload, hex("00"));
    QCOMPARE(state.answer(0xDD, hex("01")).payload, mapping);
    // The data of a frame that was created but not written reads as eight zero bytes after its
    // index.
    QCOMPARE(state.answer(0x20, hex("02")).payload, withHead(hex("02"), QByteArray(8, '\0')));

    // A smaller count drops the frames at the end; the single byte 0 drops all.
    QCOMPARE(state.answer(0xD6, hex("01 00 0100 00000000 00 00 02")).payload, hex("00"));
    QCOMPARE(state.answer(0xD5, hex("00")).payload, hex("01 00 0100 00000000 00 00 02"));
    // With a count of 1 only frame 0 is left, so the mapping written for frame 1 is gone and
    // asking for it gives the error reply.
    QCOMPARE(state.answer(0xDD, hex("01")).payload, hex("EE"));
    QCOMPARE(state.answer(0xD6, hex("00")).payload, hex("00"));
    QCOMPARE(state.canFrameCount(), 0);
}

void tst_HandsetEmulator::defaultsFromModelFile()
{
    QTemporaryDir dir;
    // The loader is given just the folder and the model, so the file must carry the name that
    // fileName() returns for model 1.
    QFile file(dir.filePath(HandsetDefaults::fileName(1)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The lists are mostly zeros with marked values at the first or last channel, so that each
    // check below pins down where a block of the reply begins or ends.
    file.write(R"(<m><minVolt>3.5</minVolt><maxVolt>4.2</maxVolt><baud>57600</baud>
<annotation><channelMap>0,T1;254,NONE;</channelMap><HoldSwitch>255,NONE;</HoldSwitch>
<KeyMap>0,F1;</KeyMap><HidMap>0,T1;</HidMap><SbusControl>255,NONE;</SbusControl></annotation>
<sbus1Default><phase>1,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0;</phase>
<fineTuning>-5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,100;</fineTuning><leftTrip>150,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;</leftTrip>
<rightTrip>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;</rightTrip><safeProtectionState>0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1;</safeProtectionState>
<safeProtectionValue>255,0,0,0,0,0,0,0,0,0,0,0,0,0,0,150;</safeProtectionValue>
<channelMap>254,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15;</channelMap><noneValue>-100,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0;</noneValue></sbus1Default>
<sbusHoldSwitch>3</sbusHoldSwitch><throttleHoldSwitch>2</throttleHoldSwitch>
<ckeyMap>1,2,3;4,5,6;7,8,9;10,11,12;13,14,15;</ckeyMap><keyGear>1,2,0,0,0,0,0,0,0,0,0,2;</keyGear>
<hidMap>7,6,5,4,3,2,1,0;</hidMap></m>)");
    // Closes the file before it is read through another handle, so that buffered text is on disk.
    file.close();

    const ParameterSet p = HandsetDefaults::forModel(1, dir.path());
    HandsetState state(1, p);
    const QByteArray sbus = state.answer(0xA3, hex("00")).payload;
    // The layout is the output number, then four blocks of 16 bytes from offsets 1 (fine tuning),
    // 17 (left travel), 33 (right travel) and 49 (failsafe value), two bytes of failsafe signs
    // from 65, two of phases from 67 and 16 channel numbers from 69: 1 + 64 + 2 + 2 + 16 = 85.
    QCOMPARE(sbus.size(), 85);
    QCOMPARE(quint8(sbus[1]), quint8(0x85)); // -5 in sign-magnitude
    QCOMPARE(quint8(sbus[16]), quint8(100));
    QCOMPARE(quint8(sbus[17]), quint8(150)); // left travel CH01
    QCOMPARE(quint8(sbus[49]), quint8(255)); // failsafe off on CH01
    QCOMPARE(quint8(sbus[64]), quint8(150));
    // The flags are packed one bit per channel, lowest bit first. Channel 16 is bit 7 of the
    // second byte, hence 0x80 at offset 66.
    QCOMPARE(quint8(sbus[66]), quint8(0x80)); // failsafe sign of CH16
    // Channels 1 and 9 are each bit 0 of their byte, which gives 01 01.
    QCOMPARE(sbus.mid(67, 2), hex("01 01"));  // phase of CH01 and CH09
    QCOMPARE(quint8(sbus[69]), quint8(254));
    // The none value -100 in sign-magnitude form is 0x80 + 0x64 = 0xE4, after the output byte.
    QCOMPARE(state.answer(0xA7, hex("00")).payload.mid(0, 2), hex("00 E4"));
    QCOMPARE(state.answer(0xB4, hex("00")).payload.mid(0, 2), hex("00 03"));
    // The file gives one hold switch, and it appears in both seven-byte groups of the reply, at
    // offsets 1 and 8.
    QCOMPARE(state.answer(0xB4, hex("00")).payload.at(8), char(3));
    QCOMPARE(state.answer(0xB6, hex("00")).payload.mid(0, 2), hex("00 02"));
    QCOMPARE(state.answer(0xC0, {}).payload, filled(15, 1));
    QCOMPARE(state.answer(0xCA, {}).payload, hex("01 02 00 00 00 00 00 00 00 00 00 02"));
    QCOMPARE(state.answer(0xC6, {}).payload, filled(8, 7, -1));
    // 57600 is 0xE100, sent with the lowest byte first.
    QCOMPARE(state.answer(0x13, {}).payload, hex("00 E1 00 00"));
    // The alarm threshold is kept inside the model's voltage range.
    QCOMPARE(state.answer(0xEB, {}).payload, hex("04 14"));

    // The serial stream has one slot per channel name of the model's module file entry.
    QFile module(dir.filePath(QStringLiteral("TernModule.xml")));
    QVERIFY(module.open(QIODevice::WriteOnly));
    // The entries are made so that a wrong choice shows: Alder's map and Birch's linear list hold
    // one name each, Birch's channelMap three. Model 1 must therefore give three slots.
    module.write("<TernModule><Alder><channelMap>0,T1;</channelMap></Alder><Birch><linear>0,T1;"
                 "</linear><channelMap>0,T1;1,T2;2,F1;</channelMap></Birch></TernModule>");
    module.close();
    QCOMPARE(HandsetDefaults::accessorySlots(1, dir.path()), 3);
    QCOMPARE(HandsetState(1, p, 3).answer(0xD9, {}).payload, hex("00 01 02"));
    // Without the module file the number of slots falls back to 16.
    QCOMPARE(HandsetDefaults::accessorySlots(1, dir.filePath(QStringLiteral("none"))), 16);

    // Without a file the built-in values stand; they are complete too.
    const ParameterSet builtIn = HandsetDefaults::forModel(1, dir.filePath(QStringLiteral("none")));
    QCOMPARE(builtIn.baud, 115200);
    QCOMPARE(HandsetState(1, builtIn).answer(0xA3, hex("01")).payload.size(), 85);
}

void tst_HandsetEmulator::animationMovesWithinRange()
{
    for (int m = 0; m < HandsetModel::count(); ++m) {
        const HandsetModel &model = HandsetModel::at(m);
        QSet<int> switchPositions;
        QSet<int> pressed;
        // The starting values lie beyond the opposite ends of the range, so the first value seen
        // replaces both.
        int lowest = 0xFFFF, highest = 0;
        QByteArray previous;
        // 40 ms steps over six seconds: all of it moves, nothing leaves 0..1200.
        for (qint64 t = 0; t < 6000; t += 40) {
            const QByteArray p = ChannelAnimator::payload(model, true, t);
            // One leading byte, the header of this model, and 64 bytes for 32 channels of two
            // bytes each.
            QCOMPARE(p.size(), 1 + model.headerSize() + 64);
            // Every step has to differ from the one before; the first passes because the previous
            // payload is still empty.
            QVERIFY(p != previous);
            previous = p;
            for (int s = 0; s < model.header.size(); ++s) {
                const int v = ChannelAnimator::headerValue(model, s, t);
                const HandsetModel::Slot slot = model.header[s];
                if (slot.kind == HandsetModel::Mask) {
                    // A cleared bit means pressed. Index times 100 plus the bit number gives each
                    // key its own entry in the set, so holding one key longer does not count
                    // twice.
                    for (int b = 0; b < slot.bits; ++b)
                        if (!(v & (1 << b))) pressed.insert(slot.index * 100 + b);
                    // A mask is a set of bits and not a position, so the range check below does
                    // not apply to it.
                    continue;
                }
                QVERIFY(v >= 0 && v <= 1200);
                // Switches are sorted by position: below 600, exactly 600 and above 600. The other
                // slots go into the lowest and highest value instead, so switches cannot stand in
                // for a stick that does not move.
                if (slot.kind == HandsetModel::Switch)
                    switchPositions.insert(v < 600 ? 0 : v == 600 ? 1 : 2);
                else {
                    lowest = qMin(lowest, v);
                    highest = qMax(highest, v);
                }
            }
            for (int c = 0; c < 32; ++c) {
                // The SBUS channels are held to a narrower range than the header values, 200 to
                // 1000.
                const int v = ChannelAnimator::sbusValue(model, c, t);
                QVERIFY2(v >= 200 && v <= 1000, qPrintable(QString::number(v)));
            }
        }
        QVERIFY(lowest < 300 && highest > 900);
        const bool hasSwitches =
            std::any_of(model.header.begin(), model.header.end(),
                        [](const HandsetModel::Slot &s) { return s.kind == HandsetModel::Switch; });
        // A model without switches in its header has no positions to collect, so the check of all
        // three applies to the others only.
        if (hasSwitches) QCOMPARE(switchPositions.size(), 3);
        QVERIFY2(pressed.size() >= 5, qPrintable(model.id));
    }
}

void tst_HandsetEmulator::stream_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("length"); // of the 0xA5 payload
    // Makes one row per model, named after its identifier, because the header length and with it
    // the frame length depend on the model.
    for (int m = 0; m < HandsetModel::count(); ++m)
        QTest::addRow("%s", qPrintable(HandsetModel::at(m).id))
            << m << hex("02 32") << 1 + HandsetModel::at(m).headerSize() + 64;
    // With 01 as the first byte the header is left out, which leaves one leading byte and 64 bytes
    // of channels even for a model that has a header.
    QTest::newRow("channels only") << 3 << hex("01 32") << 65;
}

void tst_HandsetEmulator::stream()
{
    QFETCH(int, model);
    QFETCH(QByteArray, start);
    QFETCH(int, length);

    QTemporaryDir dir;
    HandsetEmulator handset;
    handset.setHandset(model, 1);
    QVERIFY2(handset.open(dir.filePath(QStringLiteral("ttySIM"))),
             qPrintable(handset.errorString()));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("ttySIM"))).isSymLink());
    Client tool;
    QVERIFY2(tool.open(handset.portName()), qPrintable(tool.port.errorString()));

    tool.send(0xE5, start);
    QVERIFY(tool.waitFor(0xE5));
    // Taking the acknowledgement out leaves nothing but stream frames in the list, which the loop
    // below relies on.
    QCOMPARE(tool.take(0xE5).payload, hex("00"));
    QElapsedTimer clock;
    clock.start();
    // The frames are counted where they are sent, so the timing check does not depend on how fast
    // the client reads.
    QVERIFY(QTest::qWaitFor([&] { return handset.channelFramesSent() >= 10; }, 2000));
    const qint64 elapsed = clock.elapsed();
    // Ten frames at 50 per second take about 200 ms.
    QVERIFY2(elapsed >= 150 && elapsed < 600, qPrintable(QString::number(elapsed)));
    // Two fewer than were sent are enough here, since the latest ones may still be on their way.
    QTRY_VERIFY(tool.frames.size() >= 8);
    for (const Frame &f : tool.frames) {
        QCOMPARE(f.code, quint8(0xA5));
        QCOMPARE(f.payload.size(), length);
    }
    QVERIFY(tool.frames.first().payload != tool.frames.last().payload);

    tool.send(0xE4);
    QVERIFY(tool.waitFor(0xE4));
    QVERIFY(!handset.isStreaming());
    // Clears the stream frames together with the E4 reply. At 50 frames per second the 60 ms that
    // follow would bring about three more if the stream were still running.
    tool.frames.clear();
    QTest::qWait(60);
    tool.poll();
    QVERIFY(tool.frames.isEmpty());

    // The recorder saw both requests, in order, with rising times.
    QCOMPARE(handset.received().size(), 2);
    QCOMPARE(handset.received()[0].code, quint8(0xE5));
    QCOMPARE(handset.received()[0].payload, start);
    QCOMPARE(handset.received()[1].code, quint8(0xE4));
    QVERIFY(handset.received()[1].ms > handset.received()[0].ms);
    // Closing also has to remove the link that open() made.
    handset.close();
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("ttySIM"))));
}

void tst_HandsetEmulator::answers_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("module variant") << 0 << 2 << 0xDF << QByteArray() << hex("02");
    // The identifier is sent as plain text, without a length or an end mark.
    QTest::newRow("model identifier") << 5 << 1 << 0xFF << QByteArray() << QByteArray("ROWAN");
    QTest::newRow("calibration start") << 0 << 1 << 0xE6 << QByteArray() << hex("00");
    QTest::newRow("calibration finish") << 0 << 1 << 0xE7 << QByteArray() << hex("00");
    // The two module resets are confirmed with 01, unlike calibration and factory reset, which
    // answer 00.
    QTest::newRow("ground module reset") << 0 << 1 << 0x11 << QByteArray() << hex("01");
    QTest::newRow("air module reset") << 0 << 1 << 0x12 << QByteArray() << hex("01");
    QTest::newRow("factory reset") << 0 << 1 << 0xEA << QByteArray() << hex("00");
    QTest::newRow("CAN frame on request")
        << 0 << 2 << 0x26 << QByteArray() << HandsetEmulator::canFramePayload(0);
    // The expected reply is taken from a separate state with the same built-in defaults, so the
    // row checks that the line carries what the memory holds for output 1.
    QTest::newRow("SBUS2 read") << 6 << 0 << 0xA3 << hex("01")
                                << HandsetState(6, HandsetDefaults::builtIn(6)).stored(0xA3, 1);
    // An output number that does not exist gets the error reply instead of silence, so a waiting
    // tool is not left without an answer.
    QTest::newRow("SBUS read of output 3") << 0 << 1 << 0xA3 << hex("03") << hex("EE");
}

void tst_HandsetEmulator::answers()
{
    QFETCH(int, model);
    QFETCH(int, module);
    QFETCH(int, code);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);

    HandsetEmulator handset;
    handset.setHandset(model, module);
    // Opened without a link path, the emulator is reached through the name of its pseudo-terminal.
    QVERIFY(handset.open());
    Client tool;
    QVERIFY(tool.open(handset.portName()));
    tool.send(quint8(code), request);
    QVERIFY(tool.waitFor(quint8(code)));
    QCOMPARE(tool.take(quint8(code)).payload, reply);
}

void tst_HandsetEmulator::reportsAndFactoryReset()
{
    HandsetEmulator handset;
    handset.setHandset(2, 1);
    handset.setReportInterval(100);
    QVERIFY(handset.open());
    Client tool;
    QVERIFY(tool.open(handset.portName()));

    // Reports: the first at once, then one per interval, 6 bytes, until AD 00.
    tool.send(0xAD, hex("01"));
    // With the first report at once and an interval of 100 ms, three take about 200 ms; the limit
    // of a second leaves room for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(tool.frames.size() >= 3, 1000);
    for (const Frame &f : tool.frames) {
        QCOMPARE(f.code, quint8(0xAD));
        QCOMPARE(f.payload.size(), 6);
        QCOMPARE(quint8(f.payload[4]), quint8(0x80));
        QVERIFY(f.payload[1] < 100 && f.payload[2] <= 100);
    }
    tool.send(0xAD, hex("00"));
    // Once the emulator has switched the reports off, a short wait collects what was already sent
    // before the list is cleared. The 150 ms that follow are longer than one interval, so a report
    // still running would show.
    QTRY_VERIFY(!handset.reportsOn());
    QTest::qWait(20);
    tool.poll();
    tool.frames.clear();
    QTest::qWait(150);
    tool.poll();
    QVERIFY(tool.frames.isEmpty());

    // Device information: two bytes, boot text, CR LF, application text.
    tool.send(0xFE);
    QVERIFY(tool.waitFor(0xFE));
    const QByteArray info = tool.take(0xFE).payload;
    // The first two bytes are skipped. Splitting at the CR leaves the LF at the start of the
    // second text, and exactly two parts prove that there is a single CR.
    const QList<QByteArray> texts = info.mid(2).split('\r');
    QCOMPARE(texts.size(), 2);
    QVERIFY(!texts[0].isEmpty() && texts[1].startsWith('\n') && texts[1].size() > 1);

    // A write survives until the factory reset.
    const QByteArray defaults = handset.state().stored(0xC6);
    tool.send(0xC7, hex("07 06 05 04 03 02 01 00"));
    QVERIFY(tool.waitFor(0xC7));
    tool.send(0xC6);
    QVERIFY(tool.waitFor(0xC6));
    QCOMPARE(tool.take(0xC6).payload, hex("07 06 05 04 03 02 01 00"));
    // The read is sent without waiting for the reset reply, so this also relies on requests being
    // handled in order: the C6 answer must already hold the defaults.
    tool.send(0xEA);
    tool.send(0xC6);
    QVERIFY(tool.waitFor(0xC6));
    QCOMPARE(tool.take(0xC6).payload, defaults);
}

void tst_HandsetEmulator::scriptedFaults()
{
    HandsetEmulator handset;
    QVERIFY(handset.open());
    Client tool;
    QVERIFY(tool.open(handset.portName()));

    // An error reply once, then the real one.
    handset.failReplies(0xC6, 1);
    tool.send(0xC6);
    tool.send(0xC6);
    QTRY_VERIFY(tool.indexOf(0xC6) >= 0 && tool.frames.size() >= 2);
    QCOMPARE(tool.take(0xC6).payload, hex("EE"));
    QCOMPARE(tool.take(0xC6).payload.size(), 8);

    // A failed write or command changes nothing.
    const QByteArray idle = handset.state().stored(0xE9);
    handset.failReplies(0xE8, -1);
    handset.failReplies(0xE5, 1);
    tool.send(0xE8, hex("2A"));
    tool.send(0xE5, hex("02 32"));
    QVERIFY(tool.waitFor(0xE8) && tool.waitFor(0xE5));
    QCOMPARE(tool.take(0xE8).payload, hex("EE"));
    QCOMPARE(tool.take(0xE5).payload, hex("EE"));
    QCOMPARE(handset.state().stored(0xE9), idle);
    QVERIFY(!handset.isStreaming());
    QVERIFY(handset.refusedWrites().isEmpty()); // scripted, not refused

    // A lost reply: nothing comes; the next request is answered.
    handset.dropReplies(0xFF, 1);
    tool.send(0xFF);
    QTest::qWait(100);
    QCOMPARE(tool.indexOf(0xFF), -1);
    tool.send(0xFF);
    QVERIFY(tool.waitFor(0xFF));

    // A late reply comes after the delay, and after a reply sent meanwhile.
    tool.frames.clear();
    handset.delayReplies(0xDF, 150);
    QElapsedTimer clock;
    clock.start();
    tool.send(0xDF);
    tool.send(0xE6);
    QVERIFY(tool.waitFor(0xDF));
    // The limit is 10 ms below the scripted delay, to allow for timer accuracy.
    QVERIFY2(clock.elapsed() >= 140, qPrintable(QString::number(clock.elapsed())));
    // E6 was sent second and answered first, so a delayed reply does not hold up the others.
    QCOMPARE(tool.frames.first().code, quint8(0xE6));

    // Ends the delay for DF and the failure for E8. The DF reply is therefore first again, and the
    // same write of 2A that failed above is now stored.
    handset.clearScript();
    tool.frames.clear();
    tool.send(0xDF);
    tool.send(0xE8, hex("2A"));
    QTRY_COMPARE(tool.frames.size(), 2);
    QCOMPARE(tool.frames[0].code, quint8(0xDF));
    QCOMPARE(tool.frames[1].payload, hex("00"));
    QCOMPARE(handset.state().stored(0xE9), hex("2A"));

    // A write of the wrong length is refused and recorded as such.
    tool.frames.clear();
    // Two bytes where one is expected. Unlike the scripted failure earlier, this goes into
    // refusedWrites(), so a test can tell a wrongly formed request from a planned fault.
    tool.send(0xE8, hex("2A 00"));
    QVERIFY(tool.waitFor(0xE8));
    QCOMPARE(tool.take(0xE8).payload, hex("EE"));
    QCOMPARE(handset.refusedWrites().size(), 1);
    QCOMPARE(handset.refusedWrites()[0].payload, hex("2A 00"));
}

void tst_HandsetEmulator::lostRequestsAndSilence()
{
    HandsetEmulator handset;
    QVERIFY(handset.open());
    Client tool;
    QVERIFY(tool.open(handset.portName()));

    // The second write of E8 is lost: not carried out, not answered; the
    // first and third are.
    handset.loseRequest(0xE8, 2);
    tool.send(0xE8, hex("0A"));
    tool.send(0xE8, hex("0B"));
    QVERIFY(tool.waitFor(0xE8));
    // The reply to the first write is taken out, so a later frame with this code could only answer
    // the second.
    tool.take(0xE8);
    QTest::qWait(100);
    QCOMPARE(tool.indexOf(0xE8), -1);
    // Still the value of the first write: a lost request is not carried out, in contrast to a
    // dropped reply, which affects only the answer.
    QCOMPARE(handset.state().stored(0xE9), hex("0A"));
    tool.send(0xE8, hex("0C"));
    QVERIFY(tool.waitFor(0xE8));
    QCOMPARE(handset.state().stored(0xE9), hex("0C"));
    QCOMPARE(handset.received().size(), 3); // all three came off the line

    // Silent after two more frames: the second is still answered, the stream
    // stops, and later requests are recorded but neither answered nor done.
    tool.send(0xE5, hex("02 32"));
    // Waits until the stream is really running; otherwise its stop below would prove nothing.
    QVERIFY(tool.waitFor(0xA5));
    // Counts requests from this point on, so DF and FF are the two that are still answered.
    handset.goSilentAfter(2);
    tool.frames.clear();
    tool.send(0xDF);
    tool.send(0xFF);
    QVERIFY(tool.waitFor(0xFF));
    QTRY_VERIFY(handset.isSilent());
    QVERIFY(!handset.isStreaming());
    tool.send(0xE8, hex("0D"));
    tool.send(0xFF);
    QTest::qWait(150);
    // Clears frames that were still on their way, so the second wait shows whether the line has
    // gone quiet.
    tool.frames.clear();
    QTest::qWait(100);
    tool.poll();
    QVERIFY(tool.frames.isEmpty());
    QCOMPARE(handset.state().stored(0xE9), hex("0C"));
    QCOMPARE(handset.received().last().code, quint8(0xFF));
    // Clearing the script ends the silence too, and the handset answers again without being
    // reopened.
    handset.clearScript();
    tool.send(0xFF);
    QVERIFY(tool.waitFor(0xFF));
}

void tst_HandsetEmulator::roughLine()
{
    HandsetEmulator handset;
    handset.setHandset(0, 1);
    // Noise and split frames are both set, so the tool's parser has to find the replies among
    // stray bytes and put them together from pieces.
    handset.setNoiseEvery(1);
    handset.setSplitFrames(true);
    QVERIFY(handset.open());
    Client tool;
    QVERIFY(tool.open(handset.portName()));
    // A false start byte, cut in two, whose end byte does not match.
    handset.sendRaw(hex("01 FA C0"));
    handset.sendRaw(hex("01 00 02 03"));
    for (int i = 0; i < 5; ++i)
        tool.send(0xC0);
    // The count must be exactly five: noise taken for a frame would raise it, and a reply
    // swallowed by the false start would lower it.
    QTRY_COMPARE(tool.frames.size(), 5);
    for (const Frame &f : tool.frames)
        QCOMPARE(f.payload, handset.state().stored(0xC0));
    // The pieces came in separate reads.
    QVERIFY2(tool.reads > 5, qPrintable(QString::number(tool.reads)));
}

void tst_HandsetEmulator::backlogKeepsWholeFrames()
{
    // Far more than the line holds, written while the tool does not read.
    PseudoTerminal line;
    QVERIFY(line.open());
    Client tool;
    QVERIFY(tool.open(line.portName()));
    int accepted = 0;
    // Device texts, the longest frames the tool takes.
    for (int i = 0; i < 1000; ++i) {
        // Each frame is filled with its own number, cut to one byte, so frames 0 and 256 look
        // alike while neighbours differ.
        QByteArray payload(1000, char(i));
        // No events run in this loop, so the client does not read. The line takes frames until it
        // refuses one, and stopping there keeps the accepted frames numbered without gaps, as the
        // final comparison needs.
        if (line.write(FrameBuilder::variable(0xFE, payload)))
            ++accepted;
        else
            break;
    }
    QVERIFY(line.backlog() > 0);
    // The backlog is bounded: some frame before the thousandth has to be refused instead of being
    // stored without end.
    QVERIFY(accepted < 1000);
    // Once the tool reads, every accepted frame arrives whole and in order.
    QTRY_COMPARE_WITH_TIMEOUT(tool.frames.size(), accepted, 5000);
    for (int i = 0; i < accepted; ++i)
        QCOMPARE(tool.frames[i].payload, QByteArray(1000, char(i)));
    QCOMPARE(line.backlog(), 0);
}

void tst_HandsetEmulator::commandLine()
{
    // The program ./dev run starts, with faults and CAN frames from its flags.
    const QString program = QStringLiteral(SELVANE_BIN_DIR "/selvane-handset-sim");
    // The program is built separately, so a missing one is reported by name here instead of as a
    // failed start.
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program + " was not built"));
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttySIM"));
    QProcess sim;
    sim.start(program,
              {QStringLiteral("--model"), QStringLiteral("birch"), QStringLiteral("--module"),
               QStringLiteral("2"), QStringLiteral("--link"), link, QStringLiteral("--fail"),
               QStringLiteral("C6:1"), QStringLiteral("--split"), QStringLiteral("--can-every"),
               QStringLiteral("50"), QStringLiteral("--config"), dir.path()});
    QVERIFY(sim.waitForStarted());
    // The line is printed once the handset is on its link, so waiting for it keeps the client from
    // opening a path that does not exist yet.
    QTRY_VERIFY(sim.canReadLine());
    QCOMPARE(QString::fromUtf8(sim.readLine()).trimmed(),
             QStringLiteral("BIRCH (module 2) on %1").arg(link));

    Client tool;
    // Opens the link and not the name of the pseudo-terminal, as a user of the program would.
    QVERIFY(tool.open(link));
    tool.send(0xDF);
    tool.send(0xFF);
    tool.send(0xC6);
    tool.send(0xC6);
    QTRY_VERIFY(tool.indexOf(0xDF) >= 0 && tool.indexOf(0xFF) >= 0);
    QCOMPARE(tool.take(0xDF).payload, hex("02"));
    QCOMPARE(tool.take(0xFF).payload, QByteArray("BIRCH"));
    QTRY_VERIFY(tool.indexOf(0xC6) >= 0);
    // The first of the two C6 requests gets the failure given by --fail C6:1, the second the real
    // map.
    QCOMPARE(tool.take(0xC6).payload, hex("EE"));
    QTRY_VERIFY(tool.indexOf(0xC6) >= 0);
    QCOMPARE(tool.take(0xC6).payload.size(), 8);
    QTRY_VERIFY(tool.indexOf(0x26) >= 0);
    // This frame was not requested; it comes from --can-every. The earliest one is taken, and its
    // payload is that of number 0.
    QCOMPARE(tool.take(0x26).payload, HandsetEmulator::canFramePayload(0));

    // SIGUSR2 silences it.
    ::kill(pid_t(sim.processId()), SIGUSR2);
    // The signal is handled in another process, so the test waits for the printed word before
    // sending a request that must stay unanswered.
    QTRY_VERIFY(sim.canReadLine());
    QCOMPARE(QString::fromUtf8(sim.readLine()).trimmed(), QStringLiteral("silent"));
    tool.frames.clear();
    tool.send(0xDF);
    QTest::qWait(200);
    tool.poll();
    // Only an answer to DF counts as a fault; other frames sent before the silence may still
    // arrive after the list was cleared.
    for (const Frame &f : tool.frames)
        QVERIFY2(f.code != 0xDF, "a silent handset answered");

    // Stopped as ./dev run stops it: the link goes with it.
    sim.terminate();
    QVERIFY(sim.waitForFinished(3000));
    // A process ended by the signal itself would be reported as a crash, so a normal exit with
    // code 0 shows that the program handles it and shuts down on its own.
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    // Asks about the link itself, since a link left behind with no target would not count as an
    // existing file.
    QVERIFY(!QFileInfo(link).isSymLink());

    QProcess bad;
    bad.start(program, {QStringLiteral("--model"), QStringLiteral("OAK")});
    QVERIFY(bad.waitForFinished(3000));
    // An unknown model ends the program with code 2 and a message on the error output that repeats
    // the name given.
    QCOMPARE(bad.exitCode(), 2);
    QVERIFY(bad.readAllStandardError().contains("unknown model OAK"));
}

QTEST_GUILESS_MAIN(tst_HandsetEmulator)
#include "tst_handsetemulator.moc"
