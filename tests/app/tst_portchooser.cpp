// SPDX-License-Identifier: GPL-3.0-or-later
// The port list follows the ports as they come and go, without losing the
// user's selection or what they typed.
#include "app/portchooser.h"
#include "widgets/returnkey.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

class tst_PortChooser : public QObject
{
    Q_OBJECT
private slots:
    void listFollowsThePorts();
    void listWithoutDeviceNoticesIsReadOnATimer();
    void connectAsksForTheNamedPort();
    void keyboardRound();
};

namespace {
PortChooser::Port port(const QString &name, int vendor = -1, int product = -1)
{
    PortChooser::Port p;
    p.name = name;
    p.description = name + QStringLiteral(" cable");
    p.manufacturer = QStringLiteral("Maker");
    p.serialNumber = QStringLiteral("S1");
    p.vendorId = vendor;
    p.productId = product;
    return p;
}
} // namespace

void tst_PortChooser::listFollowsThePorts()
{
    // The ports are the entries of a device folder of the test's own; a node
    // appearing or leaving there is what a plugged or pulled cable does.
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    const auto plug = [&dev](const QString &name) {
        QFile node(dev.filePath(name));
        return node.open(QIODevice::WriteOnly);
    };
    int reads = 0;
    const auto source = [&dev, &reads] {
        ++reads;
        QList<PortChooser::Port> ports;
        const QStringList names =
            QDir(dev.path())
                .entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names)
            ports << (name == QLatin1String("ttyUSB0") ? port(name, 0x1a86, 0x7523) : port(name));
        return ports;
    };
    QVERIFY(plug(QStringLiteral("ttyUSB0")));
    PortChooser chooser;
    chooser.setPortSource(source, {dev.path()});
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QVERIFY(!chooser.isPolling());
    QTreeWidget *list = chooser.list();
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("ttyUSB0"));
    QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("ttyUSB0 cable"));
    QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("1a86"));
    QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("7523"));
    list->setCurrentItem(list->topLevelItem(0));
    QCOMPARE(chooser.portName(), QStringLiteral("ttyUSB0"));

    // Nothing changes: the list is not read again.
    const int quiet = reads;
    QTest::qWait(3 * PortChooser::SettleMs + 500);
    QCOMPARE(reads, quiet);

    // A port comes: it shows by itself, the selection stays.
    QVERIFY(plug(QStringLiteral("ttyACM0")));
    QTRY_COMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->currentItem()->text(0), QStringLiteral("ttyUSB0"));
    QCOMPARE(list->topLevelItem(0)->text(4), QString()); // no USB identifiers
    // A link to a device, as the handset emulator makes, counts as a port.
    QVERIFY(QFile::link(dev.filePath(QStringLiteral("ttyACM0")),
                        dev.filePath(QStringLiteral("ttySIM"))));
    QTRY_COMPARE(list->topLevelItemCount(), 3);

    // What was typed survives the list changing under it.
    chooser.nameField()->setText(QStringLiteral("/dev/ttyS9"));
    QVERIFY(QFile::remove(dev.filePath(QStringLiteral("ttySIM"))));
    QVERIFY(QFile::remove(dev.filePath(QStringLiteral("ttyUSB0"))));
    QTRY_COMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("ttyACM0"));
    QCOMPARE(chooser.portName(), QStringLiteral("/dev/ttyS9"));

    // Hidden, it stops looking; shown again, it reads the list afresh.
    chooser.hide();
    QVERIFY(QFile::remove(dev.filePath(QStringLiteral("ttyACM0"))));
    QTest::qWait(3 * PortChooser::SettleMs);
    QCOMPARE(list->topLevelItemCount(), 1);
    chooser.show();
    QCOMPARE(list->topLevelItemCount(), 0);
}

void tst_PortChooser::listWithoutDeviceNoticesIsReadOnATimer()
{
    // Where ports are not files (Windows), the list is read every RefreshMs.
    QList<PortChooser::Port> ports{port(QStringLiteral("COM3"))};
    PortChooser chooser;
    chooser.setPortSource([&ports] { return ports; }, {});
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QVERIFY(chooser.isPolling());
    ports << port(QStringLiteral("COM4"));
    QTRY_COMPARE_WITH_TIMEOUT(chooser.list()->topLevelItemCount(), 2, 3 * PortChooser::RefreshMs);
    chooser.hide();
    QVERIFY(!chooser.isPolling());
}

void tst_PortChooser::connectAsksForTheNamedPort()
{
    PortChooser chooser;
    chooser.setPortSource([] { return QList<PortChooser::Port>{port(QStringLiteral("COM4"))}; });
    QSignalSpy asked(&chooser, &PortChooser::connectRequested);
    chooser.connectButton()->click();
    QCOMPARE(asked.count(), 0); // nothing named yet
    chooser.nameField()->setText(QStringLiteral("  COM7 "));
    chooser.connectButton()->click();
    QCOMPARE(asked.takeFirst().at(0).toString(), QStringLiteral("COM7"));
    emit chooser.list()->itemDoubleClicked(chooser.list()->topLevelItem(0), 0);
    QCOMPARE(asked.takeFirst().at(0).toString(), QStringLiteral("COM4"));
}

void tst_PortChooser::keyboardRound()
{
    // Type a name, Tab through the list to the button, Return: the typed name
    // is asked for. Tabbing into the list must not put its first row there.
    ReturnKey::install();
    PortChooser chooser;
    chooser.setPortSource([] {
        return QList<PortChooser::Port>{port(QStringLiteral("ttyACM0")),
                                        port(QStringLiteral("ttyUSB0"))};
    });
    chooser.show();
    QVERIFY(QTest::qWaitForWindowActive(&chooser));
    QSignalSpy asked(&chooser, &PortChooser::connectRequested);
    chooser.nameField()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(chooser.nameField(), QStringLiteral("/dev/ttyS9"));
    QTest::keyClick(chooser.nameField(), Qt::Key_Backtab);
    QTRY_VERIFY(chooser.list()->hasFocus());
    QCOMPARE(chooser.portName(), QStringLiteral("/dev/ttyS9"));
    QVERIFY(chooser.list()->selectedItems().isEmpty());

    // A row chosen with the keys names its port.
    QTest::keyClick(chooser.list(), Qt::Key_Down);
    QCOMPARE(chooser.portName(), chooser.list()->selectedItems().value(0)->text(0));
    chooser.nameField()->setText(QStringLiteral("/dev/ttyS9"));

    chooser.connectButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chooser.connectButton(), Qt::Key_Return);
    QTRY_COMPARE(asked.count(), 1);
    QCOMPARE(asked.takeFirst().at(0).toString(), QStringLiteral("/dev/ttyS9"));
    QTest::keyClick(chooser.connectButton(), Qt::Key_Enter, Qt::KeypadModifier);
    QTRY_COMPARE(asked.count(), 1);
}

QTEST_MAIN(tst_PortChooser)
#include "tst_portchooser.moc"
