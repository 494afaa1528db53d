// SPDX-License-Identifier: GPL-3.0-or-later
// The radio module page on a parameter set of its own: replies into widgets,
// write lists and file lines, and the two resets with their confirmation.
#include "data/parameterset.h"
#include "dialogs/mdlg.h"
#include "dialogs/prompts.h"
#include "pages/rfradioconfig.h"
#include "radio/rfparaconfig.h"
#include "widgets/mcalculator.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
// The names fill the switch combo. Index 0 is "NONE" and stands for the value 255; a value n
// selects index n + 1, so 2 selects "F3" at index 3.
ParameterSet namedSet()
{
    ParameterSet s;
    s.sbusControlNames = QStringList{"NONE", "F1", "F2", "F3"};
    return s;
}
} // namespace

// Each test puts a fresh set under a fresh page, feeds it replies or set values, and reads back
// widgets, packets and signals. Replies reach only the widgets; writeList() then stores what the
// widgets hold in the set. Dialogs are answered through a modal hook, which is shared state:
// answer() installs it and cleanup() removes it after each test.
class tst_RFRadioConfig : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void initialWidgets();
    void repliesAndWrites_data();
    void repliesAndWrites();
    void dropsOtherLengths();
    void fullWriteListFromSet();
    void loadedSetIsShown();
    void resets_data();
    void resets();
    void resetReplies_data();
    void resetReplies();
    void layoutRows();
    void moduleButtonOpensWindows();

private:
    // Answers every MDlg with yes or no and records its title and text.
    void answer(bool yes);
    // "title|text" of each dialog, in the order they opened.
    QStringList m_dialogs;
};

void tst_RFRadioConfig::cleanup()
{
    // The hook captures this test object and would otherwise still answer dialogs in the next
    // test.
    Prompts::setModalHook(nullptr);
    m_dialogs.clear();
}

// Must be called before the click that opens a dialog. It stays installed, so it also answers the
// result message that follows a reset reply.
void tst_RFRadioConfig::answer(bool yes)
{
    Prompts::setModalHook([this, yes](QDialog *d) {
        auto *dlg = qobject_cast<MDlg *>(d);
        // The check returns from the lambda only: the test is marked failed and a dialog of
        // another type is not dereferenced.
        QVERIFY(dlg);
        m_dialogs << dlg->windowTitle() + QLatin1Char('|') + dlg->text();
        const QString name =
            yes ? QStringLiteral("pushButton_yes") : QStringLiteral("pushButton_no");
        dlg->findChild<QPushButton *>(name)->click();
    });
}

void tst_RFRadioConfig::initialWidgets()
{
    ParameterSet s = namedSet();
    RFRadioConfig page(s);
    // Index 1 is the "ON" side, the same number as the power byte it is written as.
    QCOMPARE(page.powerSwitch()->index(), 1);
    QCOMPARE(page.powerSwitch()->positive(), QStringLiteral("OFF"));
    QCOMPARE(page.powerSwitch()->negative(), QStringLiteral("ON"));
    QVERIFY(page.romBox()->checkEnable());
    QCOMPARE(page.switchCombo()->count(), 4);
    QCOMPARE(page.switchCombo()->currentIndex(), 0);
    QCOMPARE(page.numberBox()->currentValue(), 3.0);
    QCOMPARE(page.groundResetButton()->objectName(), QStringLiteral("groundReset"));
    QCOMPARE(page.airResetButton()->objectName(), QStringLiteral("airReset"));
    QCOMPARE(page.moduleParamButton()->objectName(), QStringLiteral("rfRadioSet"));
    QCOMPARE(page.groundResetButton()->property("urgent").toBool(), false);
}

// Both packets are two bytes: power state and ROM flag, then switch and number. The lengths are
// given explicitly because a literal such as "\x00\x07" would otherwise end at its first zero byte
// and give an empty array.
void tst_RFRadioConfig::repliesAndWrites_data()
{
    QTest::addColumn<QByteArray>("power");
    QTest::addColumn<QByteArray>("control");
    QTest::addColumn<int>("index"); // switch combo after the reply
    QTest::addColumn<QByteArray>("write0");
    QTest::addColumn<QByteArray>("write1");
    QTest::addColumn<QString>("file");
    QTest::newRow("on, no ROM, no switch")
        << QByteArray("\x01\x00", 2) << QByteArray("\xFF\x04", 2) << 0 << QByteArray("\x01\x00", 2)
        << QByteArray("\xFF\x04", 2)
        << "<modulePowerState>1,0</modulePowerState>\r\n<modulePhysicalCtl>255,4</"
           "modulePhysicalCtl>\r\n";
    // Any non-zero ROM byte ticks the box, and a ticked box is written as 1, so 7 comes back as 1.
    // Switch value 0 is the first real switch, at index 1.
    QTest::newRow("off, ROM non-zero, first switch")
        << QByteArray("\x00\x07", 2) << QByteArray("\x00\x05", 2) << 1 << QByteArray("\x00\x01", 2)
        << QByteArray("\x00\x05", 2)
        << "<modulePowerState>0,1</modulePowerState>\r\n<modulePhysicalCtl>0,5</"
           "modulePhysicalCtl>\r\n";
    // Power 5 leaves the switch at its initial index 1, so 1 is written. The number 15 is limited
    // to 10, which is 0x0A.
    QTest::newRow("power above 1 ignored, last switch, number clamped")
        << QByteArray("\x05\x00", 2) << QByteArray("\x02\x0F", 2) << 3 << QByteArray("\x01\x00", 2)
        << QByteArray("\x02\x0A", 2)
        << "<modulePowerState>1,0</modulePowerState>\r\n<modulePhysicalCtl>2,10</"
           "modulePhysicalCtl>\r\n";
    // With four names the highest switch value is 2. For 9 the combo has no selection, yet 9 is
    // still written and saved, so a round trip does not lose it.
    QTest::newRow("switch the list does not name goes back unchanged")
        << QByteArray("\x00\x00", 2) << QByteArray("\x09\x02", 2) << -1 << QByteArray("\x00\x00", 2)
        << QByteArray("\x09\x02", 2)
        << "<modulePowerState>0,0</modulePowerState>\r\n<modulePhysicalCtl>9,2</"
           "modulePhysicalCtl>\r\n";
}

// The order matters: the set is compared with a default one after the replies and after
// fileSection(), and only then is writeList() called, because that call changes the set.
void tst_RFRadioConfig::repliesAndWrites()
{
    QFETCH(QByteArray, power);
    QFETCH(QByteArray, control);
    QFETCH(int, index);
    QFETCH(QByteArray, write0);
    QFETCH(QByteArray, write1);
    QFETCH(QString, file);

    ParameterSet s = namedSet();
    RFRadioConfig page(s);
    page.slot_information(CodeID::ModulePowerState, power);
    page.slot_information(CodeID::ModulePhysicalControl, control);
    QCOMPARE(page.switchCombo()->currentIndex(), index);
    // Replies leave the set alone.
    const ParameterSet fresh;
    QCOMPARE(s.modulePowerState[0], fresh.modulePowerState[0]);
    QCOMPARE(s.modulePhysicalCtl[0], fresh.modulePhysicalCtl[0]);
    // The file text already carries the received values, though the set still has its defaults, so
    // it is built from the widgets.
    QCOMPARE(page.fileSection(), file);
    QCOMPARE(s.modulePhysicalCtl[1], fresh.modulePhysicalCtl[1]); // saving is not writing

    QCOMPARE(page.writeList(), (QList<QByteArray>{write0, write1}));
    // The cast to quint8 is needed because char may be signed: 0xFF would then read as -1 and not
    // match the stored 255.
    QCOMPARE(s.modulePowerState[0], int(quint8(write0.at(0))));
    QCOMPARE(s.modulePowerState[1], int(quint8(write0.at(1))));
    QCOMPARE(s.modulePhysicalCtl[0], int(quint8(write1.at(0))));
    QCOMPARE(s.modulePhysicalCtl[1], int(quint8(write1.at(1))));
}

// Packets of 1, 3 and 0 bytes. If the first two were taken, the switch would go to 0, the combo to
// 3 and the number to 5; all keep their initial values instead.
void tst_RFRadioConfig::dropsOtherLengths()
{
    ParameterSet s = namedSet();
    RFRadioConfig page(s);
    page.slot_information(CodeID::ModulePowerState, QByteArray("\x00", 1));
    page.slot_information(CodeID::ModulePhysicalControl, QByteArray("\x02\x05\x00", 3));
    page.slot_information(CodeID::GroundModuleReset, QByteArray());
    QCOMPARE(page.powerSwitch()->index(), 1);
    QCOMPARE(page.switchCombo()->currentIndex(), 0);
    QCOMPARE(page.numberBox()->currentValue(), 3.0);
}

void tst_RFRadioConfig::fullWriteListFromSet()
{
    ParameterSet s = namedSet();
    s.modulePowerState[0] = 1;
    s.modulePowerState[1] = 1;
    s.modulePhysicalCtl[0] = 255;
    s.modulePhysicalCtl[1] = 7;
    RFRadioConfig page(s);
    // 255 and 7 from the set become FF 07; the power packet comes before the control packet.
    QCOMPARE(page.fullWriteList(),
             (QList<QByteArray>{QByteArray("\x01\x01", 2), QByteArray("\xFF\x07", 2)}));
}

void tst_RFRadioConfig::loadedSetIsShown()
{
    ParameterSet s = namedSet();
    RFRadioConfig page(s);
    s.modulePowerState[0] = 0;
    s.modulePowerState[1] = 1;
    s.modulePhysicalCtl[0] = 1;
    s.modulePhysicalCtl[1] = 9;
    // The set was changed after the page was built, so the widgets follow only with this call.
    page.showParameters();
    QCOMPARE(page.powerSwitch()->index(), 0);
    QVERIFY(page.romBox()->checked());
    // Switch value 1 is "F2", one place further down because "NONE" takes index 0.
    QCOMPARE(page.switchCombo()->currentIndex(), 2);
    QCOMPARE(page.numberBox()->currentValue(), 9.0);
    // Showing and writing are inverse here: the bytes are the four values put in the set above.
    QCOMPARE(page.writeList(),
             (QList<QByteArray>{QByteArray("\x00\x01", 2), QByteArray("\x01\x09", 2)}));
}

void tst_RFRadioConfig::resets_data()
{
    QTest::addColumn<bool>("ground");
    QTest::addColumn<bool>("yes");
    QTest::newRow("ground yes") << true << true;
    QTest::newRow("ground no") << true << false;
    QTest::newRow("air yes") << false << true;
    QTest::newRow("air no") << false << false;
}

// A reset needs a yes. It then emits the signal for that side once, disables the button and marks
// it urgent; a no leaves the button as it was. The two sides are independent, so the other button
// stays usable.
void tst_RFRadioConfig::resets()
{
    QFETCH(bool, ground);
    QFETCH(bool, yes);
    ParameterSet s = namedSet();
    RFRadioConfig page(s);
    QSignalSpy groundSpy(&page, &RFRadioConfig::signal_resetModule_ground);
    QSignalSpy airSpy(&page, &RFRadioConfig::signal_resetModule_air);
    QPushButton *button = ground ? page.groundResetButton() : page.airResetButton();
    QPushButton *other = ground ? page.airResetButton() : page.groundResetButton();
    answer(yes);
    // The hook answers inside this call, so the dialog record and both signal counts are final
    // when it returns.
    button->click();

    const QString text = ground ? QStringLiteral("确认要重置地面端模块吗！")
                                : QStringLiteral("确认要重置天空端模块吗！");
    QCOMPARE(m_dialogs, QStringList{QStringLiteral("重置图传模块|") + text});
    QCOMPARE(groundSpy.count(), ground && yes ? 1 : 0);
    QCOMPARE(airSpy.count(), !ground && yes ? 1 : 0);
    QCOMPARE(button->isEnabled(), !yes);
    QCOMPARE(button->property("urgent").toBool(), yes);
    QVERIFY(other->isEnabled());

    // A dialog closed by its frame answers nothing: no reset, even after a yes.
    Prompts::setModalHook([](QDialog *d) { d->reject(); });
    other->click();
    // The count is the one from the first click: 1 after a yes, 0 after a no.
    QCOMPARE(groundSpy.count() + airSpy.count(), yes ? 1 : 0);
    QVERIFY(other->isEnabled());
}

// The result is a single byte: 1 is success, 2 is failure, and other values give no message.
void tst_RFRadioConfig::resetReplies_data()
{
    QTest::addColumn<bool>("ground");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("ground done") << true << 1 << "地面端模组恢复出厂设置成功";
    QTest::newRow("ground failed") << true << 2 << "地面端模组恢复出厂设置失败";
    QTest::newRow("ground other") << true << 3 << "";
    QTest::newRow("air done") << false << 1 << "天空端模块恢复出厂设置成功";
    QTest::newRow("air failed") << false << 2 << "天空端模块恢复出厂设置失败";
    QTest::newRow("air other") << false << 0 << "";
}

// The button has to be disabled by a confirmed click first, otherwise its being enabled after the
// reply would prove nothing. Each result releases it, including the ones without a message.
void tst_RFRadioConfig::resetReplies()
{
    QFETCH(bool, ground);
    QFETCH(int, result);
    QFETCH(QString, message);
    ParameterSet s = namedSet();
    RFRadioConfig page(s);
    QPushButton *button = ground ? page.groundResetButton() : page.airResetButton();
    answer(true);
    button->click();
    QVERIFY(!button->isEnabled());
    // Drops the record of the confirmation, so that only the result message can appear below.
    m_dialogs.clear();

    page.slot_information(ground ? CodeID::GroundModuleReset : CodeID::AirModuleReset,
                          QByteArray(1, char(result)));
    QVERIFY(button->isEnabled());
    QCOMPARE(button->property("urgent").toBool(), false);
    // The message opens from the event loop, not inside the reply's handling.
    QVERIFY(m_dialogs.isEmpty());
    if (message.isEmpty()) {
        // Runs the event loop for a while, since a message that is merely queued would not show up
        // in an immediate check.
        QTest::qWait(50);
        QVERIFY(m_dialogs.isEmpty());
    } else {
        QTRY_COMPARE(m_dialogs, QStringList{QStringLiteral("重置图传模块|") + message});
    }
}

// At 800 wide the column unit is 800 / 8 = 100. Rows start at 12 and follow every 50 pixels, so
// the module button, in the fifth row, is at 12 + 4 * 50 = 212.
void tst_RFRadioConfig::layoutRows()
{
    ParameterSet s = namedSet();
    RFRadioConfig page(s);
    // Lower than the content height of 260, which leaves 110 pixels to scroll.
    page.resize(800, 150);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_COMPARE(page.contentHeight(), 260);
    const QRect power = page.powerSwitch()->geometry();
    const QRect rom = page.romBox()->geometry();
    QCOMPARE(power.y(), 12);
    QCOMPARE(power.height(), 36);
    QCOMPARE(power.width(), 800 / 8 - 40);
    // 110 pixels apart with a 60 pixel wide switch leaves a gap of 50 between the two.
    QCOMPARE(rom.x() - power.x(), 800 / 8 + 10);
    QCOMPARE(page.switchCombo()->geometry().y(), 62);
    QCOMPARE(page.groundResetButton()->geometry(), QRect(power.x() - 18, 112, 36, 36));
    QCOMPARE(page.moduleParamButton()->geometry().y(), 212);
    // Dragging scrolls the rows that do not fit.
    QTest::mousePress(&page, Qt::LeftButton, {}, QPoint(5, 140));
    // Built by hand so that the move carries the left button as held down, which makes it a drag.
    // From y = 140 to 60 is 80 pixels, within the 110 available.
    QMouseEvent move(QEvent::MouseMove, QPoint(5, 60), page.mapToGlobal(QPoint(5, 60)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&page, &move);
    QTest::mouseRelease(&page, Qt::LeftButton, {}, QPoint(5, 60));
    QTRY_COMPARE(page.scrollOffset(), 80);
    // Scrolling moves the widgets themselves, so the first row ends up above the page at -68.
    QTRY_COMPARE(page.powerSwitch()->geometry().y(), 12 - 80);
}

// Two clicks give two separate windows rather than raising the first. They have no parent, so the
// page does not delete them.
void tst_RFRadioConfig::moduleButtonOpensWindows()
{
    ParameterSet s = namedSet();
    RFRadioConfig page(s);
    // Returns a list of its own, so closing windows while looping over it is harmless to the loop.
    auto windows = [] {
        QList<RFParaConfig *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<RFParaConfig *>(w)) out << r;
        return out;
    };
    page.moduleParamButton()->click();
    page.moduleParamButton()->click();
    QCOMPARE(windows().size(), 2);
    for (RFParaConfig *r : windows()) {
        QVERIFY(r->isVisible());
        QVERIFY(!r->parent());
        r->close();
    }
    // A closed window stays in topLevelWidgets() until it is deleted, so this waits for the
    // deletion, which needs the event loop.
    QTRY_VERIFY(windows().isEmpty());
}

QTEST_MAIN(tst_RFRadioConfig)
#include "tst_rfradioconfig.moc"
