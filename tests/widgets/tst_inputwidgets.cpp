// SPDX-License-Identifier: GPL-3.0-or-later
// The input widgets: check box clicks, spin box repeat and layout, and the keypad.
#include "data/appfolder.h"
#include "widgets/inputguard.h"
#include "widgets/mcalculator.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "widgets/sbuschannel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

namespace {
// Presses keys by index: 0-9 digits, 10 sign, 11 clear, 12 enter, 13 point.
void press(MCalculator *calc, const QList<int> &keys)
{
    // keyRect is asked again for each key, so the keypad must already have its final size. A key
    // index outside the keypad's own keys is not checked here. Enter belongs at the end of the
    // list, because the tests expect the keypad to go away after it.
    for (int k : keys)
        QTest::mouseClick(calc, Qt::LeftButton, {}, calc->keyRect(k).center());
}

// A drag with the left button held, delivered straight to the widget (QTest moves the real
// pointer instead, which arrives later and only over a shown window).
void drag(QWidget *w, QPoint pos, Qt::MouseButtons held = Qt::LeftButton)
{
    // The button argument is NoButton because a move is not caused by a button; what is held goes
    // into the buttons set. Passing Qt::NoButton for held turns the drag into a plain hover move.
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, held, Qt::NoModifier);
    // sendEvent returns after the widget has handled the event, so the caller can check the effect
    // on its next line, and the event can live on the stack.
    QApplication::sendEvent(w, &e);
}

QImage render(QWidget &w)
{
    // The image has one pixel per widget unit, so rectangles such as keyRect and boxRect can be
    // used as pixel coordinates without scaling.
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(QColor(70, 70, 70));
    // DrawChildren alone leaves out the window background, so whatever the widget does not paint
    // keeps the grey fill of 70, 70, 70. movingBackOntoKeyActs compares against that grey.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Pixels of the picture's colour inside rect.
int countNear(const QImage &image, const QRect &rect, const QColor &c)
{
    // QRect::right() and bottom() name the last column and row inside the rectangle, hence the <=
    // in both loops. The rectangle must lie within the image. An empty one runs no pass and gives
    // 0.
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // Each channel may differ by up to 29, which lets blended edge pixels count too. For
            // the accent colour 66, 170, 249, a red value from 37 to 95 passes.
            if (qAbs(p.red() - c.red()) < 30 && qAbs(p.green() - c.green()) < 30 &&
                qAbs(p.blue() - c.blue()) < 30)
                ++n;
        }
    return n;
}

// A parent that counts the wheel turns passed on to it.
class WheelCounter : public QWidget
{
public:
    int turns = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        // Counts events, not notches. The event gets here when the child under the pointer leaves
        // it unaccepted and Qt offers it to the parent.
        ++turns;
        // Accepting ends the journey of the event, so it does not travel on to a further parent.
        event->accept();
    }
};

void wheel(QWidget *w, int notches)
{
    // The centre of the widget serves as the pointer position, both local and global, so the
    // widget needs its geometry first.
    const QPoint pos = w->rect().center();
    // One notch is 120 in Qt's angle delta, so notches = -1 sends -120, a turn towards the user: a
    // list moves on to its next entry and a scroll bar's value grows.
    QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sending through the application runs event filters and the passing on to parents. Calling
    // the widget's wheelEvent directly would skip both, and the guard test depends on them.
    QCoreApplication::sendEvent(w, &event);
}

QString exact(double v)
{
    // Seventeen significant digits tell any two doubles apart. The default six would print both
    // 0.3 and 0.30000000000000004 as 0.3, and a failure message would show two equal numbers.
    return QString::number(v, 'g', 17);
}
} // namespace

// The tests build their widgets as locals, so no widget state passes from one test to the next.
// What they do share is process wide: the application folder path set at the start and the
// InputGuard once a test has installed it.
class TestInputWidgets : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test. The path has to be set before a widget loads
    // a picture from the application folder, such as the check mark that checkBoxLook looks for.
    void initTestCase() { AppFolder::setPath(QStringLiteral(SELVANE_BIN_DIR)); }

    // Qt Test runs these slots in the order declared. A slot ending in _data fills the table for
    // the slot of the same name, which then runs once per row; a column name must match the QFETCH
    // variable and its type.
    void checkBoxClick_data();
    void checkBoxClick();
    void checkBoxProgramWriteIsSilent();
    void checkBoxLook_data();
    void checkBoxLook();
    void enterKeyPicture();

    void spinLayout_data();
    void spinLayout();
    void everyValueWriteEmits();
    void heldButtonStepsPerTick_data();
    void heldButtonStepsPerTick();
    void repeatTimerRunsWhileHeld();
    void quickClicksStepOnceEach();
    void repeatWaitsBeforeTheFirstTick();
    void lockedBoxOpensNoKeypad_data();
    void lockedBoxOpensNoKeypad();
    void pointerFollowsValueField();
    void checkBoxSwitchesButtons();

    void keypadLayout();
    void keypadEntry_data();
    void keypadEntry();
    void keypad999StoresMaxOnce();
    void keypadNegativeDecimal();
    void dimmedKeysIgnorePresses();
    void releaseOutsideKeyDoesNothing();
    void movingBackOntoKeyActs();
    void focusLossDiscardsEntry();
    void keypadPlacement();

    // This test installs the InputGuard on the application and does not take it away, so the tests
    // declared below it run with the guard in place as well.
    void wheelEditsOnlyFocusedCombos();
    void arrowsOpenAClosedCombo();

    void checkBoxKeys_data();
    void checkBoxKeys();
    void spinBoxKeys_data();
    void spinBoxKeys();
    void spinBoxTypingOpensKeypad();
    void keypadKeys_data();
    void keypadKeys();
    void focusRing_data();
    void focusRing();
    void accessibleRoleAndValue();
    void accessibleTogglesAndTick();
    void accessibleKeypad();
    void accessibleComboChoice();
};

void TestInputWidgets::checkBoxClick_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("initial");
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<bool>("expected");
    // How many times checkedChange has to fire for the one click.
    QTest::addColumn<int>("emits");
    // Both points are meant for the 150 x 20 widget of checkBoxClick: the first must land in the
    // box, the second on the caption beside it. Changing the size there means checking these
    // points again.
    const QPoint box(10, 10), text(60, 10);
    // A plain box changes state without a signal, so its rows expect 0 even when the click toggles
    // it.
    QTest::newRow("toggles on") << true << false << false << box << true << 0;
    QTest::newRow("toggles off") << true << false << true << box << false << 0;
    QTest::newRow("caption is not the box") << true << false << false << text << false << 0;
    QTest::newRow("disabled ignores") << false << false << false << box << false << 0;
    QTest::newRow("radio turns on and says so") << true << true << false << box << true << 1;
    // A click cannot turn a radio box off. It stays on, and since nothing changed it must not
    // announce itself a second time.
    QTest::newRow("radio already on stays on") << true << true << true << box << true << 0;
    QTest::newRow("disabled radio ignores") << false << true << false << box << false << 0;
}

void TestInputWidgets::checkBoxClick()
{
    QFETCH(bool, enabled);
    QFETCH(bool, radio);
    QFETCH(bool, initial);
    QFETCH(QPoint, click);
    QFETCH(bool, expected);
    QFETCH(int, emits);
    MCheckBox box(nullptr);
    box.setObjectName(QStringLiteral("sbusOut1"));
    box.resize(150, 20);
    box.setCheckEnable(enabled);
    box.setRadio(radio);
    box.setChecked(initial);
    // The spy starts after the setup, so it counts what the click causes and nothing from
    // setChecked or setRadio.
    QSignalSpy spy(&box, &MCheckBox::checkedChange);
    QTest::mouseClick(&box, Qt::LeftButton, {}, click);
    QCOMPARE(box.checked(), expected);
    QCOMPARE(spy.count(), emits);
    // The signal carries the object name of the box, which lets one slot serve several boxes. The
    // first first() is the argument list of the first emission, the second its first argument; the
    // guard on emits keeps this from reading an empty spy.
    if (emits) QCOMPARE(spy.first().first().toString(), QStringLiteral("sbusOut1"));
}

void TestInputWidgets::checkBoxProgramWriteIsSilent()
{
    MCheckBox box(nullptr);
    box.setCheckEnable(true);
    // Radio mode is the one in which a click does emit. With a plain box the count of 0 would hold
    // for clicks too and would prove nothing about program writes.
    box.setRadio(true);
    QSignalSpy spy(&box, &MCheckBox::checkedChange);
    box.setChecked(true);
    box.setChecked(false);
    QCOMPARE(spy.count(), 0);
}

void TestInputWidgets::checkBoxLook_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("inner");
    QTest::addColumn<bool>("mark");
    QTest::newRow("checked: white with the mark") << true << true << QColor(Qt::white) << true;
    QTest::newRow("unchecked: light grey") << true << false << QColor(210, 210, 210) << false;
    // The box is checked in this row, so it also shows that a disabled box hides its mark as well
    // as changing its fill.
    QTest::newRow("disabled: value grey") << false << true << QColor(150, 150, 150) << false;
}

void TestInputWidgets::checkBoxLook()
{
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(QColor, inner);
    QFETCH(bool, mark);
    MCheckBox box(nullptr);
    box.resize(150, 30);
    box.setCheckEnable(enabled);
    box.setChecked(checked);
    const QImage image = render(box);
    // Three pixels come off each side to keep the frame out of the count. The fill is then sampled
    // three more pixels in, at (6, 6) from the corner of the box, because that comparison is exact
    // and must hit neither frame nor mark.
    const QRect in = box.boxRect().adjusted(3, 3, -3, -3);
    QCOMPARE(image.pixelColor(in.topLeft() + QPoint(3, 3)), inner);
    // The check mark picture (accent blue) from the application folder.
    QCOMPARE(countNear(image, in, QColor(66, 170, 249)) > 20, mark);
}

void TestInputWidgets::enterKeyPicture()
{
    MCalculator calc(nullptr);
    calc.resize(200, 250);
    const QImage image = render(calc);
    // The inset of 4 keeps the key's border out, so the light pixels counted come from the picture
    // on the key.
    const QRect enter = calc.keyRect(MCalculator::Enter).adjusted(4, 4, -4, -4);
    QVERIFY(countNear(image, enter, QColor(210, 210, 210)) > 20);
    // The Clear key serves as the control: with none of this grey on it, the pixels found on Enter
    // cannot be something that ordinary keys share.
    QCOMPARE(countNear(image, calc.keyRect(MCalculator::Clear).adjusted(4, 4, -4, -4),
                       QColor(210, 210, 210)),
             0);
}

void TestInputWidgets::spinLayout_data()
{
    QTest::addColumn<bool>("withCheck");
    QTest::addColumn<QRect>("check");
    QTest::addColumn<QRect>("minus");
    QTest::addColumn<QRect>("value");
    QTest::addColumn<QRect>("plus");
    // 204 x 34: W = 200, H = 30.
    QTest::newRow("with check box") << true << QRect(2, 2, 45, 30) << QRect(52, 2, 33, 30)
                                    << QRect(85, 2, 80, 30) << QRect(165, 2, 33, 30);
    // Two pixels of margin, then a fifth, three fifths and a fifth of 200: 2 + 40 = 42, 42 + 120 =
    // 162, 162 + 40 = 202. The check rectangle is empty, so no click can fall into it.
    QTest::newRow("without") << false << QRect(2, 2, 0, 0) << QRect(2, 2, 40, 30)
                             << QRect(42, 2, 120, 30) << QRect(162, 2, 40, 30);
}

void TestInputWidgets::spinLayout()
{
    QFETCH(bool, withCheck);
    QFETCH(QRect, check);
    QFETCH(QRect, minus);
    QFETCH(QRect, value);
    QFETCH(QRect, plus);
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    // The switch comes after the resize, so the rectangles must follow it without another resize
    // to trigger them.
    spin.setCheckEnable(withCheck);
    QCOMPARE(spin.checkRect(), check);
    QCOMPARE(spin.minusRect(), minus);
    QCOMPARE(spin.valueRect(), value);
    QCOMPARE(spin.plusRect(), plus);
}

void TestInputWidgets::everyValueWriteEmits()
{
    MSpinBox spin(nullptr);
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);
    spin.setCurrentValue(20);
    // Writing the value the box already holds still has to emit; listeners may count on one signal
    // per write, not per change.
    spin.setCurrentValue(20);
    // The keypad's way in is held to the same rule as the setter, so this third write of 20 counts
    // as well.
    spin.slot_calculatorMsg(20);
    spin.setCurrentValue(500); // clamped, still announced
    QCOMPARE(spy.count(), 4);
    // No range is set in this test, so 150 is the default maximum and 500 comes back as 150.
    QCOMPARE(spin.currentValue(), 150.0);
}

void TestInputWidgets::heldButtonStepsPerTick_data()
{
    QTest::addColumn<int>("decimal");
    QTest::addColumn<double>("min");
    QTest::addColumn<bool>("plus");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("expected");
    // The press takes one step, each tick while held one more.
    QTest::newRow("plus ten ticks") << 0 << 0.0 << true << 10 << 11.0;
    // Summing 0.1 ten times gives 0.9999999999999999; the box keeps what it shows.
    QTest::newRow("tenths do not drift") << 1 << 0.0 << true << 9 << 1.0;
    // The press gives 0.1 and two ticks give 0.3. Adding 0.1 three times in doubles ends at
    // 0.30000000000000004, which the exact comparison below would reject.
    QTest::newRow("three tenths exactly") << 1 << 0.0 << true << 2 << 0.3;
    // One press and six ticks make seven steps of 0.01 downwards from 0. The minimum of -1 leaves
    // room for them.
    QTest::newRow("hundredths down") << 2 << -1.0 << false << 6 << -0.07;
    // The value sits at its minimum from the start, yet the press and the three ticks each emit,
    // so the count expected below is still ticks + 1 = 4.
    QTest::newRow("minus stops at the minimum") << 0 << 0.0 << false << 3 << 0.0;
}

void TestInputWidgets::heldButtonStepsPerTick()
{
    QFETCH(int, decimal);
    QFETCH(double, min);
    QFETCH(bool, plus);
    QFETCH(int, ticks);
    QFETCH(double, expected);
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    spin.setDecimal(decimal);
    spin.setMinValue(min);
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);
    // The rectangles depend on the size, so they are read after the resize.
    const QPoint at = (plus ? spin.plusRect() : spin.minusRect()).center();

    // The ticks are delivered by hand: no event loop runs in between, so the repeat timer
    // cannot add any of its own, and a loaded machine cannot merge two ticks into one wait.
    QTest::mousePress(&spin, Qt::LeftButton, {}, at);
    // Before any tick there must be one emission; a box that waited for its first tick would
    // ignore short clicks.
    QCOMPARE(spy.count(), 1); // the press itself takes the first step
    for (int i = 0; i < ticks; ++i)
        spin.slot_timeout();
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, at);
    spin.slot_timeout(); // released: a later tick does nothing
    // One emission for the press and one per tick. The extra tick sent after the release would
    // show up here as one too many.
    QCOMPARE(spy.count(), ticks + 1);
    // QCOMPARE treats nearly equal doubles as equal and would let 0.30000000000000004 pass for
    // 0.3. The plain == catches that drift, and exact() prints the digits that differ.
    QVERIFY2(spin.currentValue() == expected, qPrintable(exact(spin.currentValue())));
}

void TestInputWidgets::repeatTimerRunsWhileHeld()
{
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);
    // The repeat timer is found by type among the children of the box, so this relies on it being
    // a QTimer with the box as its parent. A second QTimer child would make the choice unclear.
    auto *timer = spin.findChild<QTimer *>();
    QVERIFY(timer && !timer->isActive()); // an idle box does not wake up
    const QPoint at = spin.plusRect().center();
    QTest::mousePress(&spin, Qt::LeftButton, {}, at);
    // Here the event loop does run, so the real timer delivers the steps: one for the press and at
    // least two ticks. The wait ends as soon as the count is reached.
    QTRY_VERIFY(spy.count() >= 3);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, at);
    // Read after the release, since the number of ticks during the wait depends on the machine.
    // The later checks compare with this count instead of a fixed one.
    const int held = spy.count();
    QVERIFY(!timer->isActive());
    // The box starts at 0 and steps by 1, so its value equals the number of emissions.
    QCOMPARE(spin.currentValue(), double(held));
    // wait() returns false when no signal came. Ticks are 50 ms apart by then, so a timer left
    // running would have fired within these 120 ms.
    QVERIFY(!spy.wait(120));
    QCOMPARE(spy.count(), held);
}

void TestInputWidgets::quickClicksStepOnceEach()
{
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.plusRect().center());
    // Three clicks with no tick in between give exactly 3: neither a lost click nor a doubled
    // step.
    QCOMPARE(spin.currentValue(), 3.0);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.minusRect().center());
    QCOMPARE(spin.currentValue(), 2.0);
    QVERIFY(!spy.wait(120)); // nothing repeats after a release
    // Three plus clicks and one minus click; the wait above adds nothing.
    QCOMPARE(spy.count(), 4);
}

void TestInputWidgets::repeatWaitsBeforeTheFirstTick()
{
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    auto *timer = spin.findChild<QTimer *>();
    QTest::mousePress(&spin, Qt::LeftButton, {}, spin.plusRect().center());
    QVERIFY(timer->isActive());
    // The pause before the first repeat must be long enough that an ordinary click, pressed and
    // released, stays a single step.
    QVERIFY2(timer->interval() >= 300, qPrintable(QString::number(timer->interval())));
    spin.slot_timeout();
    // The first tick switches the timer from the long pause to the 50 ms repeat pace, so the
    // interval is part of the state of a press and has to be reset by the next one.
    QCOMPARE(timer->interval(), 50);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, spin.plusRect().center());
    // One step from the press and one from the tick sent by hand.
    QCOMPARE(spin.currentValue(), 2.0);
    // A new press pauses again before repeating.
    QTest::mousePress(&spin, Qt::LeftButton, {}, spin.plusRect().center());
    QVERIFY(timer->interval() >= 300);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, spin.plusRect().center());
}

void TestInputWidgets::lockedBoxOpensNoKeypad_data()
{
    QTest::addColumn<bool>("checkEnable");
    QTest::addColumn<bool>("keypad");
    // Buttons turned off by the owner: the box is locked.
    QTest::newRow("locked by the owner") << false << false;
    // Buttons off by the unticked built-in box: the value can still be typed.
    QTest::newRow("unticked check box") << true << true;
}

void TestInputWidgets::lockedBoxOpensNoKeypad()
{
    QFETCH(bool, checkEnable);
    QFETCH(bool, keypad);
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    spin.setCheckEnable(checkEnable);
    // Turns the buttons off in both rows. With the check box enabled and unticked they are off
    // already; without it, this call is what locks the box.
    spin.setButtonState(false);
    // Being locked takes both conditions: buttons off and no built-in check box that the user
    // could tick to get them back.
    QCOMPARE(spin.locked(), !keypad);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    QCOMPARE(spin.calculator() != nullptr, keypad);
    // In the locked row this deletes a null pointer, which does nothing. In the other row it
    // removes the open keypad, so the second half starts with none in both rows.
    delete spin.calculator();

    // Locked while its keypad is open: the typed value is not taken.
    spin.setButtonState(true);
    // Without the built-in check box, turning the buttons off further down counts as a lock by the
    // owner, whichever row is running.
    spin.setCheckEnable(false);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    MCalculator *calc = spin.calculator();
    QVERIFY(calc);
    // The lock comes after the keypad has opened, so refusing to open one is not enough: the box
    // must check again when the entry arrives. The keypad itself still accepts the keys.
    spin.setButtonState(false);
    press(calc, {4, MCalculator::Enter});
    QCOMPARE(spin.currentValue(), 0.0);
}

void TestInputWidgets::pointerFollowsValueField()
{
    // Hover moves reach the box only when its owner turned on mouse tracking.
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    // QApplication drops moves with no button held for a widget without mouse tracking, so the box
    // does not see this one and the cursor stays an arrow.
    drag(&spin, spin.valueRect().center(), Qt::NoButton);
    QCOMPARE(spin.cursor().shape(), Qt::ArrowCursor);
    spin.setMouseTracking(true);
    drag(&spin, spin.valueRect().center(), Qt::NoButton);
    QCOMPARE(spin.cursor().shape(), Qt::PointingHandCursor);
    // Leaving the value field must bring the arrow back, even though the pointer is still inside
    // the box.
    drag(&spin, spin.minusRect().center(), Qt::NoButton);
    QCOMPARE(spin.cursor().shape(), Qt::ArrowCursor);

    // Buttons off: the pointer is left alone.
    spin.setButtonState(false);
    drag(&spin, spin.valueRect().center(), Qt::NoButton);
    QCOMPARE(spin.cursor().shape(), Qt::ArrowCursor);
}

void TestInputWidgets::checkBoxSwitchesButtons()
{
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    spin.setCheckEnable(true);
    // Enabling the check box is enough to turn the buttons off, because it starts unticked;
    // setButtonState is not called in this test.
    QVERIFY(!spin.buttonState()); // unchecked box: buttons off
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);

    QTest::mousePress(&spin, Qt::LeftButton, {}, spin.plusRect().center());
    // A tick sent by hand while the button is down: with the buttons off, neither the press nor
    // the repeat may step.
    spin.slot_timeout();
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, spin.plusRect().center());
    QCOMPARE(spy.count(), 0);

    // ...but the value field still opens the keypad.
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    QVERIFY(spin.calculator());
    // Closes the keypad before the test goes on to the check box and the buttons.
    delete spin.calculator();

    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.checkRect().center());
    // One click on the check area has to change two things together, the tick and the state of the
    // buttons.
    QVERIFY(spin.checked());
    QVERIFY(spin.buttonState());
    QTest::mousePress(&spin, Qt::LeftButton, {}, spin.plusRect().center());
    spin.slot_timeout();
    spin.slot_timeout();
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, spin.plusRect().center());
    // One step from the press and two from the ticks. The spy has been running since before the
    // box was ticked, so this also proves that the ticking itself did not emit.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spin.currentValue(), 3.0);
}

void TestInputWidgets::keypadLayout()
{
    MCalculator calc(nullptr);
    calc.resize(200, 250);
    // c = 40, r = 40; key (i, j) at (8 + 48 i, 62 + 46 j).
    QCOMPARE(calc.keyRect(7), QRect(8, 62, 40, 40));
    // Column 3, row 0: 8 + 48 * 3 = 152.
    QCOMPARE(calc.keyRect(MCalculator::Sign), QRect(152, 62, 40, 40));
    QCOMPARE(calc.keyRect(MCalculator::Clear), QRect(152, 108, 40, 40));
    QCOMPARE(calc.keyRect(3), QRect(104, 154, 40, 40));
    // Enter covers two rows and the gap between them: 40 + 46 = 86 high.
    QCOMPARE(calc.keyRect(MCalculator::Enter), QRect(152, 154, 40, 86));
    // Zero covers two columns and the gap between them: 40 + 48 = 88 wide.
    QCOMPARE(calc.keyRect(0), QRect(8, 200, 88, 40));
    QCOMPARE(calc.keyRect(MCalculator::Point), QRect(104, 200, 40, 40));
}

void TestInputWidgets::keypadEntry_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("display");
    // Short names to keep the rows readable; the digits stand for themselves as key indexes.
    const int S = MCalculator::Sign, C = MCalculator::Clear, P = MCalculator::Point;
    QTest::newRow("digits append") << QList<int>{4, 0, 2} << "402";
    QTest::newRow("sign prepends") << QList<int>{5, S} << "-5";
    QTest::newRow("sign again removes") << QList<int>{5, S, S} << "5";
    // A point typed first gets a zero in front of it, so the display never starts with a bare
    // point here.
    QTest::newRow("point on empty") << QList<int>{P, 5} << "0.5";
    // The second point is swallowed but the digits after it still append, which gives 1.23.
    QTest::newRow("second point ignored") << QList<int>{1, P, 2, P, 3} << "1.23";
    // The minus sign already counts as text, so the point finds a display that is not empty and
    // adds no zero. Compare the row for a point on an empty display.
    QTest::newRow("sign then point") << QList<int>{S, P, 5} << "-.5";
    // Clear has to reset the one-point rule along with the text. If it kept the rule, the second
    // point would be ignored and the display would read 25.
    QTest::newRow("clear forgets the point") << QList<int>{1, P, C, 2, P, 5} << "2.5";
}

void TestInputWidgets::keypadEntry()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, display);
    MCalculator calc(nullptr);
    calc.resize(200, 250);
    // Sign and point are switched on by hand because no spin box stands behind this keypad to
    // derive them from its range and decimals.
    calc.setAllowNegative(true);
    calc.setAllowPoint(true);
    press(&calc, keys);
    QCOMPARE(calc.displayText(), display);
}

void TestInputWidgets::keypad999StoresMaxOnce()
{
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    // A QPointer turns null when the keypad is destroyed, which is how the end of this test can
    // see it go. A plain pointer would dangle.
    QPointer<MCalculator> calc = spin.calculator();
    QVERIFY(calc);
    // The standalone keypads in the other tests are given this same size, so their key positions
    // match those of a keypad opened by a box.
    QCOMPARE(calc->size(), QSize(200, 250));
    QCOMPARE(calc->displayText(), QString());
    // The default range starts at 0 and the box shows whole numbers, so neither the sign nor the
    // point has a use.
    QVERIFY(!calc->allowNegative());
    QVERIFY(!calc->allowPoint());
    press(calc, {9, 9, 9, MCalculator::Enter});
    // Checked without running the event loop: the value must be stored during the click on Enter.
    // 999 is clamped to 150 and announced once, not once raw and once clamped.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spin.currentValue(), 150.0);
    QTRY_VERIFY(!calc); // gone after enter
}

void TestInputWidgets::keypadNegativeDecimal()
{
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    spin.setDecimal(1);
    // The negative minimum is what enables the sign key, and the single decimal set above enables
    // the point key.
    spin.setMinValue(-125);
    spin.setMaxValue(125);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    MCalculator *calc = spin.calculator();
    QVERIFY(calc);
    QVERIFY(calc->allowNegative());
    QVERIFY(calc->allowPoint());
    // The sign goes first, on an empty display, so the digits and the point have to append behind
    // it.
    press(calc, {MCalculator::Sign, 1, 2, MCalculator::Point, 3});
    QCOMPARE(calc->displayText(), QStringLiteral("-12.3"));
    press(calc, {MCalculator::Enter});
    // The text must become the double nearest to -12.3, with no rest from rounding; QCOMPARE would
    // accept a small difference.
    QVERIFY2(spin.currentValue() == -12.3, qPrintable(exact(spin.currentValue())));
}

void TestInputWidgets::dimmedKeysIgnorePresses()
{
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    MCalculator *calc = spin.calculator();
    QVERIFY(calc);
    QTest::mousePress(calc, Qt::LeftButton, {}, calc->keyRect(MCalculator::Sign).center());
    // -1 stands for no key held. A dimmed key must not even enter the pressed state, or it would
    // be drawn as pressed.
    QCOMPARE(calc->pressedKey(), -1);
    QTest::mouseRelease(calc, Qt::LeftButton, {}, calc->keyRect(MCalculator::Sign).center());
    // Neither point nor sign does anything, before or after a digit, so 5 is all that remains.
    press(calc, {MCalculator::Point, 5, MCalculator::Sign, MCalculator::Point});
    QCOMPARE(calc->displayText(), QStringLiteral("5"));
}

void TestInputWidgets::releaseOutsideKeyDoesNothing()
{
    MCalculator calc(nullptr);
    calc.resize(200, 250);
    const QPoint seven = calc.keyRect(7).center();
    const QPoint outside = calc.keyRect(8).center(); // another key, not the pressed one
    QTest::mousePress(&calc, Qt::LeftButton, {}, seven);
    QCOMPARE(calc.pressedKey(), 7);
    // The move comes before the release, as with a real pointer, so the keypad learns that the
    // pointer has left the key.
    drag(&calc, outside);
    QTest::mouseRelease(&calc, Qt::LeftButton, {}, outside);
    // Neither key may act: 7 was left before the release, and 8 was never pressed.
    QCOMPARE(calc.displayText(), QString());
    QCOMPARE(calc.pressedKey(), -1);

    QSignalSpy spy(&calc, &MCalculator::signal_calculatorMsg);
    QTest::mousePress(&calc, Qt::LeftButton, {}, calc.keyRect(MCalculator::Enter).center());
    // The point (100, 20) lies above the first key row, which starts at y = 62. No move is sent
    // this time, so the release has to check its own position instead of trusting the last move.
    QTest::mouseRelease(&calc, Qt::LeftButton, {}, QPoint(100, 20));
    QCOMPARE(spy.count(), 0);
}

void TestInputWidgets::movingBackOntoKeyActs()
{
    MCalculator calc(nullptr);
    calc.resize(200, 250);
    // Three pixels above the first row at y = 62, so no key is under the pointer while the button
    // stays held.
    const QPoint gap(100, 59); // between the display and the first key row
    const QPoint six = calc.keyRect(6).center();
    // Eight pixels in from the corner of the key, where the caption does not reach, so the exact
    // colour comparison sees the fill alone.
    const QPoint fill = calc.keyRect(6).topLeft() + QPoint(8, 8); // off the caption
    const QColor accent(66, 170, 249);
    QTest::mousePress(&calc, Qt::LeftButton, {}, six);
    // Each call to render() paints the keypad afresh, so the highlight can be checked without
    // showing a window or waiting for a paint event.
    QCOMPARE(render(calc).pixelColor(fill), accent);
    drag(&calc, gap);
    QCOMPARE(render(calc).pixelColor(fill), QColor(70, 70, 70)); // highlight off
    // The key must be remembered while the pointer is away. Forgetting it on leaving would show no
    // highlight here and lose the digit on release.
    drag(&calc, six);
    QCOMPARE(render(calc).pixelColor(fill), accent);
    QTest::mouseRelease(&calc, Qt::LeftButton, {}, six);
    QCOMPARE(calc.displayText(), QStringLiteral("6"));
}

void TestInputWidgets::focusLossDiscardsEntry()
{
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    // A value other than 0 makes a wrongly stored 7 or an emptied value visible. It is set before
    // the spy starts, so it is not counted.
    spin.setCurrentValue(33);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    QPointer<MCalculator> calc = spin.calculator();
    QVERIFY(calc);
    // The keypad must be the active window first; otherwise activating another window would take
    // no focus away from it.
    QTRY_VERIFY(calc->isActiveWindow());
    press(calc, {7});

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    // The keypad goes away through the event loop, so this polls instead of checking once.
    QTRY_VERIFY(!calc);
    QCOMPARE(spin.currentValue(), 33.0);
    QCOMPARE(spy.count(), 0);

    // Escape closes it the same way.
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    calc = spin.calculator();
    QVERIFY(calc);
    press(calc, {4});
    QTest::keyClick(calc, Qt::Key_Escape);
    QTRY_VERIFY(!calc);
    // The same spy covers both ways of closing, so neither the lost focus nor Escape may have
    // emitted.
    QCOMPARE(spy.count(), 0);
}

void TestInputWidgets::keypadPlacement()
{
    QScreen *screen = QGuiApplication::screens().first();
    const int screenHeight = screen->geometry().height();
    QFont font = QGuiApplication::font();
    // A fixed size makes the expected keypad font independent of the platform's default: 10 points
    // in the box must give 12 in the keypad.
    font.setPointSize(10);

    MSpinBox spin(nullptr);
    spin.setFont(font);
    spin.resize(204, 34);
    spin.move(100, 100);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    QPointer<MCalculator> below = spin.calculator();
    QVERIFY(below);
    const QPoint P = spin.mapToGlobal(spin.valueRect().bottomLeft());
    QCOMPARE(below->pos(), P + QPoint(20, 20));
    QCOMPARE(below->font().pointSize(), 12);
    // Typed digits as large as the keys: the display follows the keypad's font.
    QCOMPARE(below->findChild<QLineEdit *>()->font(), below->font());
    // Removes this keypad so that the next click has to open, and place, a new one.
    delete below;

    // Too close to the bottom of the first screen: opens above the field.
    spin.move(100, screenHeight - 100);
    // The window system may carry out a move later, so the test waits for the new position. With
    // about 100 pixels left down to the screen's bottom edge, a keypad 250 high cannot fit below
    // the field.
    QTRY_VERIFY(spin.mapToGlobal(QPoint(0, 0)).y() >= screenHeight - 100);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, spin.valueRect().center());
    QVERIFY(spin.calculator());
    const QPoint Q = spin.mapToGlobal(spin.valueRect().topLeft());
    // The offset is now taken from the top left of the value field; the shift to the right stays
    // 20, as for the placement below it.
    QCOMPARE(spin.calculator()->pos(), Q + QPoint(20, -220));
}

void TestInputWidgets::wheelEditsOnlyFocusedCombos()
{
    InputGuard::install();
    InputGuard::install(); // once is enough
    // The guard is a child of the application, so a second instance from the repeated install
    // would be found here.
    QCOMPARE(qApp->findChildren<InputGuard *>().size(), 1);
    WheelCounter page;
    auto *combo = new QComboBox(&page);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The middle entry lets a step in either direction show; from an end entry one direction would
    // go unnoticed.
    combo->setCurrentIndex(1);
    auto *bar = new QScrollBar(Qt::Vertical, &page);
    bar->setRange(0, 100);
    bar->setValue(50);
    page.resize(300, 200);
    combo->setGeometry(10, 10, 120, 30);
    bar->setGeometry(280, 0, 20, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A combo box has WheelFocus by default, which would let the wheel itself give it the focus
    // and then edit it. StrongFocus leaves Tab and clicks, so the guard must have changed the
    // policy.
    QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);
    combo->clearFocus(); // the window gave it the focus on showing
    QTRY_VERIFY(!combo->hasFocus());

    wheel(combo, -1);
    QCOMPARE(combo->currentIndex(), 1);
    // It is not enough that the combo ignores the turn; it has to reach the parent, or a page
    // would stop scrolling whenever the pointer is over a combo box.
    QCOMPARE(page.turns, 1); // passed on to the page
    QVERIFY(!InputGuard::wheelEdits(combo));

    combo->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(combo->hasFocus());
    QVERIFY(InputGuard::wheelEdits(combo));
    wheel(combo, -1);
    QCOMPARE(combo->currentIndex(), 2);
    // A turn the combo uses must not scroll the page as well, so the counter stays where it was.
    QCOMPARE(page.turns, 1);

    // A scroll bar takes the wheel focused or not.
    wheel(bar, -1);
    // How far one notch moves the bar depends on the system's scroll settings, so only the
    // direction is checked.
    QVERIFY(bar->value() > 50);
}

void TestInputWidgets::arrowsOpenAClosedCombo()
{
    // Installing again does no harm, and it lets this test run on its own without the one before
    // it.
    InputGuard::install();
    QComboBox combo;
    combo.addItems({QStringLiteral("T4"), QStringLiteral("T5")});
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(combo.hasFocus());
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(combo.currentIndex(), 0);      // the closed list does not step unseen...
    QTRY_VERIFY(combo.view()->isVisible()); // ...it opens
    // The keys go to the list's view now, as it is what shows the entries. Down moves from T4 to
    // T5 and Return chooses it.
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    QTRY_VERIFY(!combo.view()->isVisible());
    QCOMPARE(combo.currentIndex(), 1); // chosen in the open list
}

void TestInputWidgets::checkBoxKeys_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("after");
    // How many times checkedChange has to fire. The rows match those for the mouse: a plain box is
    // silent, a radio box speaks when it turns on.
    QTest::addColumn<int>("emitted");
    QTest::newRow("plain box ticks") << false << true << false << true << 0;
    QTest::newRow("plain box unticks") << false << true << true << false << 0;
    QTest::newRow("radio box turns on") << true << true << false << true << 1;
    // Space on a radio box that is on must neither turn it off nor emit, just like a click.
    QTest::newRow("checked radio box stays") << true << true << true << true << 0;
    QTest::newRow("disabled box ignores") << false << false << false << false << 0;
}

void TestInputWidgets::checkBoxKeys()
{
    QFETCH(bool, radio);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(bool, after);
    QFETCH(int, emitted);
    MCheckBox box(nullptr);
    box.setObjectName(QStringLiteral("gear_1"));
    box.resize(120, 30);
    box.setRadio(radio);
    box.setCheckEnable(enabled);
    box.setChecked(checked);
    // Only a box that reacts to clicks is a stop for Tab.
    QCOMPARE(bool(box.focusPolicy() & Qt::TabFocus), enabled);
    QSignalSpy spy(&box, &MCheckBox::checkedChange);
    QTest::keyClick(&box, Qt::Key_Space);
    QCOMPARE(box.checked(), after);
    QCOMPARE(spy.count(), emitted);
    QTest::keyClick(&box, Qt::Key_A); // other keys do nothing
    QCOMPARE(box.checked(), after);
}

void TestInputWidgets::spinBoxKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("decimal");
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("lock"); // "", "owner" or "check"
    QTest::addColumn<double>("expected");
    // Range -150..150.
    QTest::newRow("up one step") << int(Qt::Key_Up) << 0 << 5.0 << QString() << 6.0;
    QTest::newRow("down one step") << int(Qt::Key_Down) << 0 << 5.0 << QString() << 4.0;
    // A page key makes ten steps: 5 + 10 = 15.
    QTest::newRow("page up ten steps") << int(Qt::Key_PageUp) << 0 << 5.0 << QString() << 15.0;
    // Ten steps of 0.1 take 2.0 down to 1.0, so the size of a page follows the decimals.
    QTest::newRow("page down tenths") << int(Qt::Key_PageDown) << 1 << 2.0 << QString() << 1.0;
    // 145 + 10 would be 155 and is held at 150; the part of the page that fits is still taken.
    QTest::newRow("up clamps at the top")
        << int(Qt::Key_PageUp) << 0 << 145.0 << QString() << 150.0;
    // The value cannot change here, but the key still has to emit once, in line with the rule that
    // each write is announced.
    QTest::newRow("down clamps at the bottom")
        << int(Qt::Key_Down) << 0 << -150.0 << QString() << -150.0;
    QTest::newRow("locked box ignores up") << int(Qt::Key_Up) << 0 << 5.0 << "owner" << 5.0;
    QTest::newRow("locked box ignores page down")
        << int(Qt::Key_PageDown) << 0 << 5.0 << "owner" << 5.0;
    QTest::newRow("unticked check box ignores up") << int(Qt::Key_Up) << 0 << 5.0 << "check" << 5.0;
}

void TestInputWidgets::spinBoxKeys()
{
    QFETCH(int, key);
    QFETCH(int, decimal);
    QFETCH(double, start);
    QFETCH(QString, lock);
    QFETCH(double, expected);
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    spin.setDecimal(decimal);
    spin.setMinValue(-150);
    spin.setMaxValue(150);
    // The start value comes after the range: with the default minimum of 0, a start of -150 would
    // be raised to 0.
    spin.setCurrentValue(start);
    if (lock == QLatin1String("owner")) spin.setButtonState(false);
    // Enabling the check box leaves it unticked, which turns the buttons off without locking the
    // box.
    if (lock == QLatin1String("check")) spin.setCheckEnable(true);
    QVERIFY(spin.focusPolicy() & Qt::TabFocus);
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);
    QTest::keyClick(&spin, Qt::Key(key));
    QVERIFY2(spin.currentValue() == expected, qPrintable(exact(spin.currentValue())));
    // With the buttons off, the key must not write at all; storing the same value again would emit
    // and be caught here.
    QCOMPARE(spy.count(), lock.isEmpty() ? 1 : 0);

    // Enter opens the keypad unless the owner locked the box.
    QTest::keyClick(&spin, Qt::Key_Return);
    QCOMPARE(spin.calculator() != nullptr, lock != QLatin1String("owner"));
    // Does nothing in the row group locked by the owner, where no keypad was opened.
    delete spin.calculator();
}

void TestInputWidgets::spinBoxTypingOpensKeypad()
{
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    spin.setMaxValue(150);
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);
    // The digit has two jobs: it opens the keypad and becomes the first character of the entry, so
    // the user need not type it twice.
    QTest::keyClick(&spin, Qt::Key_7);
    MCalculator *calc = spin.calculator();
    QVERIFY(calc);
    QCOMPARE(calc->displayText(), QStringLiteral("7"));
    QTest::keyClick(calc, Qt::Key_5);
    QTest::keyClick(calc, Qt::Key_Minus); // no negative numbers in 0..150
    QCOMPARE(calc->displayText(), QStringLiteral("75"));
    QTest::keyClick(calc, Qt::Key_Return);
    QCOMPARE(spin.currentValue(), 75.0);
    // The typing in between is not written to the box; the single emission is for Return.
    QCOMPARE(spy.count(), 1);

    // Space ticks the built-in check box, which switches the buttons.
    spin.setCheckEnable(true);
    QVERIFY(!spin.buttonState());
    QTest::keyClick(&spin, Qt::Key_Space);
    QVERIFY(spin.checked() && spin.buttonState());
    QTest::keyClick(&spin, Qt::Key_Up);
    // The value typed before carries over: 75 + 1 = 76.
    QCOMPARE(spin.currentValue(), 76.0);

    // A locked box takes no typed digit.
    spin.setCheckEnable(false);
    // With the built-in check box gone, turning the buttons off locks the box.
    spin.setButtonState(false);
    // Clears away a keypad that may still be there, so the check below speaks about the key 3
    // alone. Deleting a null pointer does nothing.
    delete spin.calculator();
    QTest::keyClick(&spin, Qt::Key_3);
    QVERIFY(!spin.calculator());
}

void TestInputWidgets::keypadKeys_data()
{
    QTest::addColumn<int>("decimal");
    QTest::addColumn<double>("min");
    QTest::addColumn<QString>("typed"); // characters; "<" Backspace, "#" Delete, "!" Escape
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<double>("value");
    QTest::newRow("digits and enter") << 0 << 0.0 << "42"
                                      << "42" << true << 42.0;
    // The sign needs a minimum below 0 and the point needs a decimal, so this row sets both.
    QTest::newRow("sign, digits, point") << 1 << -125.0 << "-12.3"
                                         << "-12.3" << true << -12.3;
    QTest::newRow("comma is the point") << 1 << 0.0 << "4,5"
                                        << "4.5" << true << 4.5;
    QTest::newRow("backspace takes the last back") << 0 << 0.0 << "129<"
                                                   << "12" << true << 12.0;
    // Typed as 1, point, Backspace, point, 5. Taking the point away must lift the one-point rule,
    // or the second point would be ignored and leave 15.
    QTest::newRow("backspace over the point allows it again") << 1 << 0.0 << "1.<.5"
                                                              << "1.5" << true << 1.5;
    QTest::newRow("delete clears") << 0 << 0.0 << "99#7"
                                   << "7" << true << 7.0;
    // Sign and point have no use for whole numbers from 0 up, so both are dropped and the digits 3
    // and 1 join to 31.
    QTest::newRow("dimmed sign and point") << 0 << 0.0 << "-3.1"
                                           << "31" << true << 31.0;
    // The keypad shows what was typed; the range is applied when the box takes the value, so
    // display and result differ.
    QTest::newRow("clamped at the range end") << 0 << 0.0 << "999"
                                              << "999" << true << 150.0;
    QTest::newRow("escape keeps the value") << 0 << 0.0 << "42!"
                                            << "42" << false << 0.0;
}

void TestInputWidgets::keypadKeys()
{
    QFETCH(int, decimal);
    QFETCH(double, min);
    QFETCH(QString, typed);
    QFETCH(QString, display);
    QFETCH(bool, entered);
    QFETCH(double, value);
    MSpinBox spin(nullptr);
    spin.resize(204, 34);
    spin.setDecimal(decimal);
    spin.setMinValue(min);
    spin.setMaxValue(150);
    // Return opens an empty keypad. Opening it with a digit would put that digit in front of the
    // typed text.
    QTest::keyClick(&spin, Qt::Key_Return);
    QPointer<MCalculator> calc = spin.calculator();
    QVERIFY(calc);
    for (QChar c : typed) {
        // For digits, minus, point and comma, the Qt key code equals the character code, so the
        // character converts directly. The three replacement characters below are swapped for the
        // keys they mean.
        Qt::Key key = Qt::Key(c.unicode());
        if (c == QLatin1Char('<')) key = Qt::Key_Backspace;
        if (c == QLatin1Char('#')) key = Qt::Key_Delete;
        if (c == QLatin1Char('!')) key = Qt::Key_Escape;
        QTest::keyClick(calc, key);
    }
    if (!entered) {
        // Escape closes the keypad through the event loop, which has not run yet, so the display
        // can still be read at this point.
        QCOMPARE(calc->displayText(), display);
        QTRY_VERIFY(!calc); // closed
        QCOMPARE(spin.currentValue(), 0.0);
        return;
    }
    QCOMPARE(calc->displayText(), display);
    // Started after the typing, so the one emission counted belongs to Enter. Key_Enter is the key
    // on the number pad; other tests use Return.
    QSignalSpy spy(&spin, &MSpinBox::currentValueChanged);
    QTest::keyClick(calc, Qt::Key_Enter);
    QCOMPARE(spy.count(), 1);
    QVERIFY2(spin.currentValue() == value, qPrintable(exact(spin.currentValue())));
    QTRY_VERIFY(!calc);
}

void TestInputWidgets::focusRing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("check box") << "check";
    QTest::newRow("spin box") << "spin";
    QTest::newRow("phase switch") << "phase";
}

void TestInputWidgets::focusRing()
{
    QFETCH(QString, kind);
    QWidget window;
    window.resize(300, 100);
    QWidget *w = nullptr;
    QRect ring; // where the ring goes: inside the widget, at its edge
    if (kind == QLatin1String("check")) {
        auto *box = new MCheckBox(&window);
        // A disabled check box is no stop for Tab, so without this the Backtab below would pass it
        // by.
        box->setCheckEnable(true);
        box->setText(QStringLiteral("SBUS1"));
        box->setGeometry(10, 10, 120, 30);
        ring = box->boxRect();
        w = box;
    } else if (kind == QLatin1String("spin")) {
        w = new MSpinBox(&window);
        w->setGeometry(10, 10, 204, 34);
        ring = w->rect();
    } else {
        w = new PhaseSwitch(&window);
        w->setGeometry(10, 10, 100, 30);
        ring = w->rect();
    }
    // A second widget to hold the focus while the first is painted without it. Made after w, it
    // also follows w in the tab order.
    auto *other = new MSpinBox(&window);
    other->setGeometry(10, 60, 204, 34);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize before = w->size();
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());
    const QColor accent(66, 170, 249);
    // A strip 3 pixels wide at the left edge, over the middle third of the height, clear of the
    // corners. For the spin box, 34 / 3 = 11, so it holds 3 * 11 = 33 pixels.
    const QRect edge(ring.left(), ring.top() + ring.height() / 3, 3, ring.height() / 3);
    // Taken as a baseline, since a widget may paint some of the accent colour there without the
    // focus.
    const int unfocused = countNear(render(*w), edge, accent);

    // Backtab moves the focus the way a keyboard user would, which matters for a ring that may
    // depend on the focus reason.
    QTest::keyClick(other, Qt::Key_Backtab);
    QTRY_VERIFY(w->hasFocus());
    QCOMPARE(w->size(), before); // nothing moves
    const int focused = countNear(render(*w), edge, accent);
    // The gain must exceed one full column of the strip: for the spin box, more than 11 of its 33
    // pixels must turn to the accent colour.
    QVERIFY2(focused > unfocused + edge.height(),
             qPrintable(QStringLiteral("%1 -> %2").arg(unfocused).arg(focused)));
}

void TestInputWidgets::accessibleRoleAndValue()
{
    MSpinBox spin(nullptr);
    spin.setMaxValue(150);
    spin.setAccessibleName(QStringLiteral("Channel 3 travel"));
    spin.setCurrentValue(100);
    // Qt owns the interface and drops it along with the widget, so it is not deleted here and must
    // not be used after the widget is gone.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&spin);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::SpinBox);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Channel 3 travel"));
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("100"));
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("0 至 150")); // its range
    QAccessibleValueInterface *v = a->valueInterface();
    QVERIFY(v);
    QCOMPARE(v->maximumValue().toDouble(), 150.0);
    // Assistive tools write through this interface, so it has to clamp like the setter: 200
    // becomes 150.
    v->setCurrentValue(200); // the range holds here too
    QCOMPARE(spin.currentValue(), 150.0);
    spin.setButtonState(false);
    QVERIFY(a->state().readOnly);
    // A write through the interface must respect the lock and leave the 150 from before.
    v->setCurrentValue(3); // locked
    QCOMPARE(spin.currentValue(), 150.0);

    MCheckBox box(nullptr);
    box.setText(QStringLiteral("SBUS1"));
    box.setCheckEnable(true);
    a = QAccessible::queryAccessibleInterface(&box);
    QCOMPARE(a->role(), QAccessible::CheckBox);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("SBUS1")); // its caption
    QVERIFY(!a->state().checked);
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(box.checked());
    // The same interface is asked again, so its state must be read from the box each time rather
    // than kept from the first query.
    QVERIFY(a->state().checked);

    PhaseSwitch phase(nullptr);
    a = QAccessible::queryAccessibleInterface(&phase);
    QCOMPARE(a->text(QAccessible::Value), phase.positive());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Pressing moves the switch from index 0 to 1, and the text read out changes from the positive
    // to the negative name.
    QCOMPARE(phase.index(), 1);
    QCOMPARE(a->text(QAccessible::Value), phase.negative());

    SbusChannel bar(nullptr);
    bar.setVal(-42);
    a = QAccessible::queryAccessibleInterface(&bar);
    QCOMPARE(a->role(), QAccessible::ProgressBar);
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("-42"));
    QCOMPARE(a->valueInterface()->currentValue().toInt(), -42);
}

// Toggles tell their state; a box whose tick is off stays enabled and typed into, only
// its steps are gone.
void TestInputWidgets::accessibleTogglesAndTick()
{
    PhaseSwitch phase(nullptr);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&phase);
    QCOMPARE(a->role(), QAccessible::CheckBox);
    QVERIFY(!a->state().checked);
    // The toggle action must work like the press action used in the test above.
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(a->state().checked);
    QCOMPARE(a->text(QAccessible::Description), phase.negative());

    MSpinBox box(nullptr);
    // The default minimum is 0, so the -20 written further down would otherwise be clamped.
    box.setMinValue(-150);
    box.setCheckEnable(true);
    a = QAccessible::queryAccessibleInterface(&box);
    QAccessibleActionInterface *actions = a->actionInterface();
    // The role of the box is a spin box, so its check box can only show itself through these state
    // flags.
    QVERIFY(a->state().checkable && !a->state().checked);
    QVERIFY(!a->state().disabled && !a->state().readOnly);
    QStringList names = actions->actionNames();
    QVERIFY(names.contains(QAccessibleActionInterface::toggleAction()));
    QVERIFY(names.contains(QAccessibleActionInterface::pressAction())); // the keypad
    // The list offers what works right now: with the buttons off there is no step to offer, while
    // toggle and press remain.
    QVERIFY(!names.contains(QAccessibleActionInterface::increaseAction()));
    actions->doAction(QAccessibleActionInterface::increaseAction()); // not offered: nothing
    QCOMPARE(box.currentValue(), 0.0);
    a->valueInterface()->setCurrentValue(-20); // a typed value is still taken
    QCOMPARE(box.currentValue(), -20.0);

    actions->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(box.checked() && a->state().checked);
    // actionNames() returned a copy, so the list has to be fetched again to see the step actions
    // after the tick.
    names = actions->actionNames();
    QVERIFY(names.contains(QAccessibleActionInterface::increaseAction()));
    actions->doAction(QAccessibleActionInterface::increaseAction());
    // One step up from the -20 written above.
    QCOMPARE(box.currentValue(), -19.0);
}

// The keypad is a named dialog whose painted keys are buttons that type.
void TestInputWidgets::accessibleKeypad()
{
    MSpinBox box(nullptr);
    box.setMaxValue(150);
    box.resize(120, 30);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&box);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QPointer<MCalculator> pad = box.calculator();
    QVERIFY(pad);
    QAccessibleInterface *p = QAccessible::queryAccessibleInterface(pad.data());
    QCOMPARE(p->role(), QAccessible::Dialog);
    QVERIFY(!p->text(QAccessible::Name).isEmpty());
    // Keyed by name, so two keys sharing a name would collapse into one entry and the size check
    // below would fail.
    QHash<QString, QAccessibleInterface *> keys;
    for (int i = 0; i < p->childCount(); ++i) {
        QAccessibleInterface *c = p->child(i);
        QVERIFY(c && !c->text(QAccessible::Name).isEmpty());
        // child() and indexOfChild() must agree, since screen readers move around in the tree by
        // using both.
        QCOMPARE(p->indexOfChild(c), i);
        // Children that are not buttons are left out, so the count below is of the keys alone.
        if (c->role() == QAccessible::Button) keys.insert(c->text(QAccessible::Name), c);
    }
    QCOMPARE(keys.size(), int(MCalculator::KeyCount));
    QVERIFY(
        keys.value(MCalculator::keyName(MCalculator::Point))->state().disabled); // whole numbers
    // The order matters: 4 and 2 build up 42, and Enter hands it to the box and closes the keypad,
    // after which the interfaces in the hash can no longer be relied on.
    for (int key : {4, 2, int(MCalculator::Enter)})
        keys.value(MCalculator::keyName(key))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(box.currentValue(), 42.0);
    QTRY_VERIFY(!pad);
}

// A combo box is named by its label, not by its entry, and takes a choice through its
// entries as a click in its list does.
void TestInputWidgets::accessibleComboChoice()
{
    QWidget form;
    auto *label = new QLabel(QStringLiteral("Files of type:"), &form);
    label->setGeometry(0, 0, 100, 30);
    auto *combo = new QComboBox(&form);
    combo->setGeometry(110, 0, 100, 30);
    combo->addItems({QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")});
    // No check reads this box. It has to be built before the query below, because Qt keeps the
    // interface made by the first query for a widget.
    MSpinBox makesTheFactory(&form);
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(a->role(), QAccessible::ComboBox);
    // The label is not set as a buddy; it is found by its place to the left of the combo, and its
    // closing colon is dropped from the name.
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Files of type")); // the label beside
    combo->setAccessibleName(QStringLiteral("CH03 channel mapping"));
    // A name set by the program takes precedence over the label, and through the interface already
    // obtained.
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("CH03 channel mapping"));
    QCOMPARE(a->text(QAccessible::Value), QStringLiteral("T1"));
    QCOMPARE(a->childCount(), 3);
    QAccessibleInterface *entry = a->child(2);
    QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("T3"));
    QVERIFY(!entry->state().selected);
    // Qt emits activated for a choice by the user but not for setCurrentIndex, so it tells the two
    // apart. QOverload names the int version for Qt versions that have a second overload.
    QSignalSpy activated(combo, QOverload<int>::of(&QComboBox::activated));
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(combo->currentIndex(), 2);
    // Exactly one emission, so listeners react once, as they would to a click in the list.
    QCOMPARE(activated.size(), 1);
    QVERIFY(entry->state().selected);
    QCOMPARE(a->indexOfChild(entry), 2);
}

// Provides main() with the application object these widgets need. The moc file is included at the
// end because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestInputWidgets)
#include "tst_inputwidgets.moc"
