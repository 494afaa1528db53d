// SPDX-License-Identifier: GPL-3.0-or-later
// The link alone, without a window, against the handset emulator over a real
// pseudo-terminal: what it puts on the wire, what it makes of the answers, and
// how it behaves when the handset is unplugged and plugged back in.
#include "data/parameterset.h"
#include "data/sbuscodec.h"
#include "handsetemulator.h"
#include "link/frame.h"
#include "link/handsetlink.h"
#include "link/sequences.h"
#include "wireframes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using State = HandsetLink::State;
using Received = HandsetEmulator::Received;

Q_DECLARE_METATYPE(Sequence)

namespace {
// How long a loss or a return may take to be noticed: the link may learn of it
// from the port, from the device folder or by looking for the node now and
// then; any of them is well within this.
constexpr int NoticeMs = 3000;

// The frame a step puts on the wire, as the handset reads it back.
Frame onWire(const Step &step, const QList<QByteArray> &items)
{
    FrameParser parser;
    parser.append(FrameBuilder::request(step.code, Sequences::payloadOf(step, items)));
    Frame frame;
    parser.next(frame);
    return frame;
}

// The states a link announced, in order.
QVector<State> states(const QSignalSpy &spy)
{
    QVector<State> s;
    for (const QList<QVariant> &args : spy)
        s << args.at(0).value<State>();
    return s;
}
} // namespace

class tst_HandsetLinkWire : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void handshakeIdentifiesTheHandset_data();
    void handshakeIdentifiesTheHandset();
    void unansweredHandshake();
    void sequenceFramesAndWaits_data();
    void sequenceFramesAndWaits();
    void watcherEndsASequence();
    void unplugEndsASequenceAndIsNoticed();
    void replugGetsTheHandshakeFirst();

private:
    // Opens the emulator playing a model behind a link in a folder of its own,
    // and the link on it; the handshake is left to the test.
    void plugIn(int model, int module);
    // plugIn() and a completed handshake, with what it received cleared.
    void connectHandset();

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<HandsetEmulator> m_handset;
    QScopedPointer<HandsetLink> m_link;
    QString m_node;
};

void tst_HandsetLinkWire::init()
{
    qRegisterMetaType<HandsetLink::State>();
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_node = m_dir->filePath(QStringLiteral("ttySIM"));
    m_handset.reset(new HandsetEmulator);
}

void tst_HandsetLinkWire::cleanup()
{
    m_link.reset();
    m_handset.reset();
    m_dir.reset();
}

void tst_HandsetLinkWire::plugIn(int model, int module)
{
    m_handset->setHandset(model, module);
    QVERIFY2(m_handset->open(m_node), qPrintable(m_handset->errorString()));
    m_link.reset(new HandsetLink);
    QVERIFY(m_link->open(m_node));
    QCOMPARE(m_link->failure(), HandsetLink::Failure::None);
    QCOMPARE(m_link->state(), State::Connecting);
}

void tst_HandsetLinkWire::connectHandset()
{
    plugIn(0, 1);
    QVERIFY(m_link->handshake());
    QTRY_COMPARE(m_link->state(), State::Connected);
    m_handset->clearReceived();
}

void tst_HandsetLinkWire::handshakeIdentifiesTheHandset_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("id");
    QTest::newRow("ALDER, radio module") << 0 << 1 << "ALDER";
    QTest::newRow("MAPLE, accessory module") << 3 << 2 << "MAPLE";
    QTest::newRow("LARCH, no module") << 6 << 0 << "LARCH";
    // A variant byte the tool does not know is told apart, not taken.
    QTest::newRow("BIRCH, unknown module byte") << 1 << 7 << "BIRCH";
}

void tst_HandsetLinkWire::handshakeIdentifiesTheHandset()
{
    QFETCH(int, model);
    QFETCH(int, module);
    QFETCH(QString, id);
    plugIn(model, module);
    QSignalSpy variants(m_link.data(), &HandsetLink::moduleVariant);
    QSignalSpy refused(m_link.data(), &HandsetLink::moduleVariantRefused);
    QSignalSpy ids(m_link.data(), &HandsetLink::modelIdentified);
    QSignalSpy changes(m_link.data(), &HandsetLink::stateChanged);

    QVERIFY(m_link->handshake());
    QTRY_COMPARE(m_link->state(), State::Connected);
    QCOMPARE(states(changes), QVector<State>{State::Connected});
    QCOMPARE(changes.first().at(1).toString(), m_link->portName());
    const bool knownVariant = module >= 0 && module <= 2;
    QCOMPARE(variants.size(), knownVariant ? 1 : 0);
    QCOMPARE(refused.size(), knownVariant ? 0 : 1);
    if (knownVariant)
        QCOMPARE(variants.first().at(0).toInt(), module);
    else
        QCOMPARE(refused.first().at(0).toByteArray(), QByteArray(1, char(module)));
    QCOMPARE(ids.size(), 1);
    QCOMPARE(ids.first().at(0).toString(), id);

    // The module variant query, its wait, then the model identifier query.
    const QVector<Received> got = m_handset->received();
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0].code, quint8(0xDF));
    QCOMPARE(got[1].code, quint8(0xFF));
    QVERIFY2(WireFrames::gapIs(got[1].ms - got[0].ms, Sequences::handshake().first().wait),
             qPrintable(WireFrames::dump(got)));
}

void tst_HandsetLinkWire::unansweredHandshake()
{
    plugIn(0, 1);
    m_handset->dropReplies(0xFF, -1);
    QSignalSpy changes(m_link.data(), &HandsetLink::stateChanged);
    QVERIFY(m_link->handshake());
    QTRY_COMPARE_WITH_TIMEOUT(m_link->state(), State::NoAnswer, HandsetLink::AnswerMs + 1000);
    QVERIFY(m_link->isOpen());

    // Asked again, it answers this time.
    m_handset->clearScript();
    QVERIFY(m_link->handshake());
    QTRY_COMPARE(m_link->state(), State::Connected);
    QCOMPARE(states(changes),
             (QVector<State>{State::NoAnswer, State::Connecting, State::Connected}));
}

void tst_HandsetLinkWire::sequenceFramesAndWaits_data()
{
    QTest::addColumn<Sequence>("steps");
    QTest::addColumn<QList<QByteArray>>("items");
    // Waits of 200 and 100 ms.
    QTest::newRow("hub opening") << Sequences::hubOpening() << QList<QByteArray>();
    // Fixed payloads of one and two bytes, the last step without a wait.
    QTest::newRow("comprehensive page opening") << Sequences::pageOpening(4) << QList<QByteArray>();
    // Payloads taken from a write list.
    ParameterSet set;
    for (int c = 0; c < 16; ++c) {
        set.fineTuning[0][c] = c - 8;
        set.rightTrip[0][c] = 150 - c;
    }
    QTest::newRow("SBUS 1 write") << Sequences::writePage(0, 0)
                                  << QList<QByteArray>{SbusCodec::encodeTuning(set, 0),
                                                       SbusCodec::encodeNoneValues(set, 0)};
}

void tst_HandsetLinkWire::sequenceFramesAndWaits()
{
    QFETCH(Sequence, steps);
    QFETCH(QList<QByteArray>, items);
    connectHandset();
    int sent = -1;
    int told = 0;
    HandsetLink::Watch watch;
    watch.sent = [&] { ++told; };
    QVERIFY(m_link->run(steps, items, &sent, watch));
    QCOMPARE(sent, steps.size());
    QCOMPARE(told, steps.size());

    QTRY_COMPARE(m_handset->received().size(), steps.size());
    const QVector<Received> got = m_handset->received();
    for (int i = 0; i < steps.size(); ++i) {
        const Frame expected = onWire(steps[i], items);
        QCOMPARE(got[i].code, expected.code);
        QCOMPARE(got[i].payload, expected.payload);
        if (i > 0)
            QVERIFY2(WireFrames::gapIs(got[i].ms - got[i - 1].ms, steps[i - 1].wait),
                     qPrintable(
                         QStringLiteral("before frame %1: %2").arg(i).arg(WireFrames::dump(got))));
    }
}

void tst_HandsetLinkWire::watcherEndsASequence()
{
    connectHandset();
    const Sequence steps = Sequences::pageOpening(4);
    int sent = 0;
    HandsetLink::Watch watch;
    watch.stop = [&] { return sent >= 3; };
    watch.sent = [&] { ++sent; };
    QVERIFY(!m_link->run(steps, {}, nullptr, watch));
    QCOMPARE(sent, 3);
    QTest::qWait(2 * Sequences::Wait);
    QCOMPARE(m_handset->received().size(), 3);
    // The link itself is untouched: the next sequence goes out whole.
    m_handset->clearReceived();
    QVERIFY(m_link->run(Sequences::closing()));
    QTRY_COMPARE(m_handset->received().size(), Sequences::closing().size());
}

void tst_HandsetLinkWire::unplugEndsASequenceAndIsNoticed()
{
    connectHandset();
    const QString port = m_link->portName();
    QSignalSpy changes(m_link.data(), &HandsetLink::stateChanged);
    const Sequence steps = Sequences::pageOpening(4);
    // Out after the third frame's wait has begun.
    QTimer::singleShot(2 * Sequences::Wait + Sequences::Wait / 2, m_handset.data(),
                       [this] { m_handset->unplug(); });
    int sent = -1;
    QVERIFY(!m_link->run(steps, {}, &sent));
    QVERIFY2(sent >= 3 && sent < steps.size(), qPrintable(QString::number(sent)));

    QTRY_COMPARE_WITH_TIMEOUT(m_link->state(), State::Lost, NoticeMs);
    QVERIFY(!m_link->isOpen());
    QCOMPARE(states(changes).last(), State::Lost);
    QCOMPARE(changes.last().at(1).toString(), port);
    // What the handset got is the start of the sequence and nothing past it.
    const QVector<Received> got = m_handset->received();
    QVERIFY2(!got.isEmpty() && got.size() <= sent, qPrintable(WireFrames::dump(got)));
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got[i].code, steps[i].code);
    // Nothing goes out while it is away.
    QVERIFY(!m_link->send(0xE4));
    QVERIFY(!m_link->handshake());
    m_link->run(Sequences::closing(), {}, &sent);
    QCOMPARE(sent, 0);
    QCOMPARE(m_handset->received().size(), got.size());
}

void tst_HandsetLinkWire::replugGetsTheHandshakeFirst()
{
    connectHandset();
    QSignalSpy changes(m_link.data(), &HandsetLink::stateChanged);
    QSignalSpy ids(m_link.data(), &HandsetLink::modelIdentified);
    m_handset->unplug();
    QTRY_COMPARE_WITH_TIMEOUT(m_link->state(), State::Lost, NoticeMs);

    QVERIFY2(m_handset->replug(), qPrintable(m_handset->errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(m_link->state(), State::Connecting, NoticeMs);
    QVERIFY(m_link->isOpen());
    // Back, but not answered yet: only the handshake may go out, and it goes
    // out by itself once the handset's side has settled.
    QVERIFY(!m_link->send(0xE4));
    QTRY_COMPARE_WITH_TIMEOUT(m_link->state(), State::Connected,
                              HandsetLink::SettleMs + HandsetLink::AnswerMs);
    QCOMPARE(states(changes), (QVector<State>{State::Lost, State::Connecting, State::Connected}));
    QCOMPARE(ids.size(), 1);
    QCOMPARE(ids.first().at(0).toString(), QStringLiteral("ALDER"));
    QVector<quint8> codes;
    for (const Received &r : m_handset->received())
        codes << r.code;
    QCOMPARE(codes, (QVector<quint8>{0xDF, 0xFF}));

    // Answered: requests go out again.
    QVERIFY(m_link->send(0xE4));
    QTRY_COMPARE(m_handset->received().size(), 3);
    QCOMPARE(m_handset->received().last().code, quint8(0xE4));
}

QTEST_GUILESS_MAIN(tst_HandsetLinkWire)
#include "tst_handsetlinkwire.moc"
