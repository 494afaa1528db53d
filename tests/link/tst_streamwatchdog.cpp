// SPDX-License-Identifier: GPL-3.0-or-later
// The watchdog of the handset's stream: armed only by a stream request, put
// off by frames, told once per silence, and ended by the next frame.
#include "link/streamwatchdog.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class tst_StreamWatchdog : public QObject
{
    Q_OBJECT
private slots:
    void silence_data();
    void silence();
    void nextFrameEndsTheSilence();
};

void tst_StreamWatchdog::silence_data()
{
    // Steps: "E5 xx" or "E4" (a request sent), "frames N" (a frame every
    // 100 ms for N ms), "wait N".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("silent");
    const QString wait = QStringLiteral("wait %1").arg(StreamWatchdog::SilenceMs + 600);
    QTest::newRow("view stream, then nothing") << QStringList{"E5 02", wait} << true;
    QTest::newRow("page stream, then nothing") << QStringList{"E5 01", wait} << true;
    QTest::newRow("frames keep coming")
        << QStringList{"E5 02", QStringLiteral("frames %1").arg(StreamWatchdog::SilenceMs + 1000)}
        << false;
    QTest::newRow("frames stop") << QStringList{"E5 02", "frames 600", wait} << true;
    QTest::newRow("a stop disarms") << QStringList{"E5 02", "E4", wait} << false;
    QTest::newRow("asked again after a stop") << QStringList{"E5 02", "E4", "E5 01", wait} << true;
    QTest::newRow("no stream asked") << QStringList{"frames 300", wait} << false;
    QTest::newRow("another E5") << QStringList{"E5 00", wait} << false;
}

void tst_StreamWatchdog::silence()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, silent);
    StreamWatchdog dog;
    QSignalSpy changes(&dog, &StreamWatchdog::silenceChanged);
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        if (parts.at(0) == QLatin1String("E5")) {
            dog.requestSent(0xE5, QByteArray::fromHex(parts.at(1).toLatin1()) + '\x32');
        } else if (parts.at(0) == QLatin1String("E4")) {
            dog.requestSent(0xE4, QByteArray());
        } else if (parts.at(0) == QLatin1String("frames")) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < parts.at(1).toInt()) {
                dog.framesReceived();
                QTest::qWait(100);
            }
        } else {
            QTest::qWait(parts.at(1).toInt());
        }
    }
    QCOMPARE(dog.isSilent(), silent);
    // Told once, however long the silence lasts.
    QCOMPARE(changes.size(), silent ? 1 : 0);
    if (silent) QCOMPARE(changes.first().first().toBool(), true);
}

void tst_StreamWatchdog::nextFrameEndsTheSilence()
{
    StreamWatchdog dog;
    QSignalSpy changes(&dog, &StreamWatchdog::silenceChanged);
    dog.requestSent(0xE5, QByteArray("\x02\x32", 2));
    QTRY_VERIFY_WITH_TIMEOUT(dog.isSilent(), StreamWatchdog::SilenceMs + 1000);
    dog.framesReceived();
    QVERIFY(!dog.isSilent());
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.last().first().toBool(), false);
    // Watched again from there: a second silence is told too.
    QTRY_VERIFY_WITH_TIMEOUT(dog.isSilent(), StreamWatchdog::SilenceMs + 1000);
    // A stop while silent ends it: nothing is expected any more.
    dog.requestSent(0xE4, QByteArray());
    QVERIFY(!dog.isSilent());
    QVERIFY(!dog.isArmed());
    QCOMPARE(changes.size(), 4);
}

QTEST_GUILESS_MAIN(tst_StreamWatchdog)
#include "tst_streamwatchdog.moc"
