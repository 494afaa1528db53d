// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessory/canframe.h"
#include "accessory/datawidget.h"
#include "data/parameterset.h"
#include "dialogs/prompts.h"
#include "widgets/mcalculator.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

// Tests the CAN frame editor and the data window it opens by driving their widgets and comparing
// the records in m_set. Qt Test runs init() before and cleanup() after each test function and data
// row, so each starts from two default frames and a hook that answers Yes. Most tests open the
// window through openWindow(), change bytes, save or close, and then look at both the window and
// the record. Dialogs do not wait for a user: the hook set by answer() clicks a button and notes
// the title in m_dialogs.
class tst_AccessoryEditors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void identifiers_data();
    void identifiers();
    void dataParseButtonOpensOneWindow();
    void windowShowsRecord();
    void configureBytesCountsLength();
    void removedByteComesBackLinear();
    void noneSavesFixedValue();
    void answerNoChangesNothing();
    void closedWithoutSavingDropsChanges();
    void frameDeletedWhileSaving();
    void fontFollowsWidth_data();
    void fontFollowsWidth();
    void dragScrolls();

private:
    DataWidget *openWindow(CanFrame &editor);
    void answer(bool yes);

    ParameterSet m_set;
    QStringList m_dialogs;
};

namespace {
// Presses the box as a user would: it must be laid out and enabled.
void clickBox(MCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, box->boxRect().center());
}
} // namespace

void tst_AccessoryEditors::init()
{
    m_set = ParameterSet();
    // The place of NONE differs on purpose between the lists: last (index 3) for linear sources,
    // first (index 0) for nonlinear ones. The tests below rely on these positions.
    m_set.linearNames = QStringList{"T1", "T2", "T3", "NONE"};
    m_set.nonlinearNames = QStringList{"NONE", "F1", "F2"};
    m_set.resizeCanFrames(2);
    m_dialogs.clear();
    answer(true);
}

void tst_AccessoryEditors::cleanup()
{
    // The hook captures this or a local editor, so it must not outlive the test that set it.
    Prompts::setModalHook(nullptr);
}

// Replaces the hook, so a test can change the answer halfway. The title is noted before the click,
// which makes m_dialogs a count of the questions asked.
void tst_AccessoryEditors::answer(bool yes)
{
    Prompts::setModalHook([this, yes](QDialog *d) {
        m_dialogs << d->windowTitle();
        const char *name = yes ? "pushButton_yes" : "pushButton_no";
        // A dialog without the expected button is rejected, so the test fails on its comparisons
        // and does not hang.
        if (auto *b = d->findChild<QPushButton *>(QLatin1String(name)))
            b->click();
        else
            d->reject();
    });
}

// Opens the window as the user does and gives it a fixed size. The result can be null, so callers
// verify it before use.
DataWidget *tst_AccessoryEditors::openWindow(CanFrame &editor)
{
    editor.dataParseButton()->click();
    DataWidget *w = editor.dataWidget();
    if (w) {
        w->resize(1000, 700);
        QTest::qWait(20); // laid out by its paint
    }
    return w;
}

void tst_AccessoryEditors::identifiers_data()
{
    // Each row is an input, the text expected after editing and the number expected in the record.
    // The numbers carry a u suffix because the column is quint32 and Qt Test demands the exact
    // type.
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<quint32>("stored");
    // Standard identifiers are padded to four hex digits, extended ones to eight.
    QTest::newRow("standard 7") << false << "7"
                                << "0007" << 7u;
    QTest::newRow("standard ffff") << false << "ffff"
                                   << "ffff" << 0xFFFFu;
    // Empty input is not refused; it counts as 0 and is shown as such.
    QTest::newRow("standard empty") << false << ""
                                    << "0000" << 0u;
    QTest::newRow("extended above 16 bits") << true << "1ABCDEF0"
                                            << "1ABCDEF0" << 0x1ABCDEF0u;
    // The highest bit is set here, so a conversion through a signed 32-bit number would fail this
    // row.
    QTest::newRow("extended all 32 bits") << true << "FFFFFFFF"
                                          << "FFFFFFFF" << 0xFFFFFFFFu;
    QTest::newRow("extended short") << true << "12345"
                                    << "00012345" << 0x12345u;
}

void tst_AccessoryEditors::identifiers()
{
    QFETCH(bool, extended);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    QFETCH(quint32, stored);
    // Edits frame 1, so that a write to the wrong record shows up in frame 0.
    CanFrame editor(m_set, 1);
    QLineEdit *edit = extended ? editor.extendedIdEdit() : editor.standardIdEdit();
    edit->setText(input);
    // setText() does not send this signal, which otherwise comes from Enter or loss of focus, so
    // it is sent by hand.
    emit edit->editingFinished();
    QCOMPARE(edit->text(), shown);
    const CanFrameRecord &r = m_set.canFrames[1];
    QCOMPARE(extended ? r.extendedId : quint32(r.standardId), stored);
    QCOMPARE(m_set.canFrames[0], CanFrameRecord()); // only its own record
}

void tst_AccessoryEditors::dataParseButtonOpensOneWindow()
{
    CanFrame editor(m_set, 1);
    QPushButton *button = editor.dataParseButton();
    // A second click while the first one settles finds the button disabled.
    bool enabledMeanwhile = true;
    // The first click is expected to keep processing events for more than 100 ms, so this timer
    // fires inside it. The flag starts as true; if the timer came too late, the check after the
    // click would fail.
    QTimer::singleShot(100, button, [&] {
        enabledMeanwhile = button->isEnabled();
        button->click();
    });
    button->click();
    QVERIFY(!enabledMeanwhile);
    // A QPointer turns null when the window is deleted, which the end of this test waits for.
    QPointer<DataWidget> first = editor.dataWidget();
    QVERIFY(first);
    QCOMPARE(first->windowTitle(), QStringLiteral("数据解析 - 1"));
    QCOMPARE(first->frameIndex(), 1);
    QTRY_VERIFY(button->isEnabled());
    // While it is open the button raises it instead of opening another.
    button->click();
    QCOMPARE(editor.dataWidget(), first.data());
    QVERIFY(first->windowFlags() & Qt::WindowStaysOnTopHint);
    const QWidgetList tops = QApplication::topLevelWidgets();
    // Counts real top-level windows, since the editor's own pointer would not reveal a second one.
    QCOMPARE(std::count_if(tops.begin(), tops.end(),
                           [](QWidget *w) { return qobject_cast<DataWidget *>(w) != nullptr; }),
             1);
    QTRY_VERIFY(button->isEnabled());
    // The editor renumbered after a deletion takes its window along.
    editor.setIndex(0);
    QCOMPARE(first->frameIndex(), 0);
    QCOMPARE(first->windowTitle(), QStringLiteral("数据解析 - 0"));
    first->returnButton()->click();
    // The window is not necessarily gone when the click returns, hence the waiting check.
    QTRY_VERIFY(first.isNull());
    QVERIFY(!editor.dataWidget());
}

void tst_AccessoryEditors::windowShowsRecord()
{
    CanFrameRecord &r = m_set.canFrames[0];
    // Two bytes are configured in the mask 0x05 (bits 0 and 2), and the length is that count.
    r.dataLength = 2;
    r.configuredBytes = 0x05; // bytes 0 and 2
    r.nonlinearBytes = 0x04;  // byte 2 nonlinear
    r.bytePhase[0] = 1;
    r.byteSource[0] = 2;
    // Bits are stored in one row, eight to a byte: bit 7 of byte 2 is entry 8 * 2 + 7 = 23, and
    // bit 3 is entry 19.
    r.bitPhase[8 * 2 + 7] = 1;
    r.bitSource[8 * 2 + 3] = 2;
    CanFrame editor(m_set, 0);
    DataWidget *w = openWindow(editor);
    QVERIFY(w);
    QCOMPARE(w->dataLength(), 2);
    for (int k = 0; k < 8; ++k) {
        const bool configured = k == 0 || k == 2;
        QCOMPARE(w->byteButton(k)->property("urgent").toBool(), configured);
        QCOMPARE(w->linearBox(k)->checkEnable(), configured);
        QCOMPARE(w->linearBox(k)->checked(), k == 0);
        QCOMPARE(w->nonlinearBox(k)->checked(), k == 2);
        // A linear byte has one phase switch for the whole byte and a nonlinear one has a switch
        // per bit; an unconfigured byte has neither, so both pointers are null.
        QCOMPARE(w->bytePhase(k) != nullptr, k == 0);
        QCOMPARE(w->bitPhase(k, 0) != nullptr, k == 2);
    }
    QCOMPARE(w->bytePhase(0)->index(), 1);
    // Stored source 2 is looked up in linearNames, giving T3. The same number for a bit is looked
    // up in nonlinearNames and gives F2.
    QCOMPARE(w->byteSource(0)->currentText(), QStringLiteral("T3"));
    // The fixed value belongs to the source NONE, so with a channel chosen its box exists but is
    // hidden.
    QVERIFY(w->byteValue(0)->isHidden());
    QCOMPARE(w->bitPhase(2, 7)->index(), 1);
    QCOMPARE(w->bitSource(2, 3)->currentText(), QStringLiteral("F2"));
    // This bit was left at its default 0, which is NONE in the nonlinear list.
    QCOMPARE(w->bitSource(2, 0)->currentText(), QStringLiteral("NONE"));
    w->close();
}

void tst_AccessoryEditors::configureBytesCountsLength()
{
    CanFrame editor(m_set, 0);
    DataWidget *w = openWindow(editor);
    QVERIFY(w);
    w->byteButton(0)->click();
    w->byteButton(5)->click();
    // The length counts configured bytes, not the highest position: bytes 0 and 5 give 2, not 6.
    // The mask is 0x01 + 0x20 = 0x21.
    QCOMPARE(w->dataLength(), 2);
    QCOMPARE(w->configuredBytes(), quint8(0x21));
    QVERIFY(w->byteButton(5)->property("urgent").toBool());
    QVERIFY(w->linearBox(5)->checked());
    QVERIFY(w->byteSource(5));
    w->saveButton()->click();
    // Comparing the whole list also proves that saving asked exactly once.
    QCOMPARE(m_dialogs, QStringList{"保存数据解析"});
    QCOMPARE(m_set.canFrames[0].dataLength, quint8(2));
    QCOMPARE(m_set.canFrames[0].configuredBytes, quint8(0x21));
    QCOMPARE(editor.dataLengthLabel()->text(), QStringLiteral("2"));
    QVERIFY(editor.dataWidget()); // the window stays open
    w->close();
}

void tst_AccessoryEditors::removedByteComesBackLinear()
{
    CanFrame editor(m_set, 0);
    DataWidget *w = openWindow(editor);
    QVERIFY(w);
    w->show();
    // The real mouse click below needs a window that is on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->byteButton(3)->click();
    QTRY_VERIFY(w->nonlinearBox(3)->isVisible());
    clickBox(w->nonlinearBox(3));
    QVERIFY(w->nonlinearBox(3)->checked());
    QVERIFY(!w->linearBox(3)->checked());
    // Byte 3 is bit 3 of the mask, so 0x08. The editors are swapped along with it: eight bit
    // sources in place of the byte source.
    QCOMPARE(w->nonlinearBytes(), quint8(0x08));
    QVERIFY(w->bitSource(3, 7));
    QVERIFY(!w->byteSource(3));
    w->byteButton(3)->click(); // removed
    QVERIFY(!w->bitSource(3, 0));
    QVERIFY(!w->nonlinearBox(3)->checkEnable());
    QCOMPARE(w->dataLength(), 0);
    w->byteButton(3)->click(); // added again
    QVERIFY(w->linearBox(3)->checked());
    QVERIFY(!w->nonlinearBox(3)->checked());
    // Removing the byte has to clear its nonlinear bit too; otherwise it would come back with the
    // bit editors.
    QCOMPARE(w->nonlinearBytes(), quint8(0));
    QVERIFY(w->byteSource(3));
    QVERIFY(!w->bitSource(3, 0));
    w->close();
}

void tst_AccessoryEditors::noneSavesFixedValue()
{
    CanFrame editor(m_set, 1);
    DataWidget *w = openWindow(editor);
    QVERIFY(w);
    w->byteButton(4)->click();
    QVERIFY(w->byteValue(4)->isHidden());
    // Index 3 is NONE in the linear list. It is saved as 254 and not as the index 3, as the check
    // below shows.
    w->byteSource(4)->setCurrentIndex(3); // NONE
    QVERIFY(!w->byteValue(4)->isHidden());
    // A negative value proves that the byte is stored signed.
    w->byteValue(4)->setCurrentValue(-100);
    w->bytePhase(4)->setIndex(1);
    w->saveButton()->click();
    const CanFrameRecord &r = m_set.canFrames[1];
    QCOMPARE(r.byteSource[4], quint8(254));
    QCOMPARE(r.byteValue[4], qint8(-100));
    QCOMPARE(r.bytePhase[4], quint8(1));
    // Back to a channel: the value box goes, the source is its index.
    w->byteSource(4)->setCurrentIndex(1);
    QVERIFY(w->byteValue(4)->isHidden());
    // A second save from the same window; it works because saving does not close it.
    w->saveButton()->click();
    QCOMPARE(m_set.canFrames[1].byteSource[4], quint8(1));
    w->close();
}

void tst_AccessoryEditors::answerNoChangesNothing()
{
    // A copy, not a reference, so it keeps the state from before the edit.
    const CanFrameRecord before = m_set.canFrames[0];
    CanFrame editor(m_set, 0);
    DataWidget *w = openWindow(editor);
    QVERIFY(w);
    w->byteButton(1)->click();
    // Set after the window is open, so the No meets the save question alone.
    answer(false);
    w->saveButton()->click();
    // Without this the test would also pass if saving had never asked and done nothing.
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_set.canFrames[0], before);
    QCOMPARE(editor.dataLengthLabel()->text(), QStringLiteral("0"));
    w->close();
}

void tst_AccessoryEditors::closedWithoutSavingDropsChanges()
{
    CanFrame editor(m_set, 0);
    QPointer<DataWidget> w = openWindow(editor);
    QVERIFY(w);
    w->byteButton(6)->click();
    w->close();
    QTRY_VERIFY(w.isNull());
    // The button is disabled for a while after opening, and click() on a disabled button does
    // nothing, so the second openWindow() has to wait.
    QTRY_VERIFY(editor.dataParseButton()->isEnabled());
    DataWidget *again = openWindow(editor);
    QVERIFY(again);
    QCOMPARE(again->dataLength(), 0);
    QVERIFY(!again->byteButton(6)->property("urgent").toBool());
    QCOMPARE(m_set.canFrames[0].configuredBytes, quint8(0));
    again->close();
}

void tst_AccessoryEditors::frameDeletedWhileSaving()
{
    // A count reply can delete the frame while the question is open: the
    // window and its dialog go, the record stays as it was.
    auto *editor = new CanFrame(m_set, 0);
    QPointer<DataWidget> w = openWindow(*editor);
    QVERIFY(w);
    w->byteButton(2)->click();
    // Takes the place of the usual hook and deletes the editor while saveButton's click is still
    // running. Sending the deferred deletions at once makes the window vanish inside that call and
    // not at some later turn of the event loop.
    Prompts::setModalHook([editor](QDialog *) {
        delete editor;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    w->saveButton()->click();
    // Checked without waiting: the window must already be gone when the click returns.
    QVERIFY(w.isNull());
    QCOMPARE(m_set.canFrames[0].configuredBytes, quint8(0));
}

void tst_AccessoryEditors::fontFollowsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("points");
    // The rows stand on both sides of each limit. A limit itself belongs to the smaller size: 1901
    // gives 20 points, 1900 gives 19.
    QTest::newRow("1901") << 1901 << 20;
    QTest::newRow("1900") << 1900 << 19;
    QTest::newRow("1501") << 1501 << 19;
    QTest::newRow("1500") << 1500 << 18;
    QTest::newRow("1201") << 1201 << 18;
    QTest::newRow("1200") << 1200 << 17;
    QTest::newRow("1100") << 1100 << 16;
    QTest::newRow("1000") << 1000 << 15;
    QTest::newRow("900") << 900 << 14;
}

void tst_AccessoryEditors::fontFollowsWidth()
{
    QFETCH(int, width);
    QFETCH(int, points);
    // First the calculation alone, then the font a shown window of that width really uses.
    QCOMPARE(DataWidget::fontSizeFor(width), points);
    DataWidget w(m_set, 0);
    w.resize(width, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.font().pointSize(), points);
}

void tst_AccessoryEditors::dragScrolls()
{
    // Four nonlinear bytes make the window taller than its 600 pixels.
    m_set.canFrames[0].configuredBytes = 0x0F;
    // Nonlinear bytes show a row of editors for their bits, which is what makes the content tall.
    m_set.canFrames[0].nonlinearBytes = 0x0F;
    m_set.canFrames[0].dataLength = 4;
    DataWidget w(m_set, 0);
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.contentHeight() > 600);
    // The drag starts at y 500. Moving to y 300 pulls the content up by 500 - 300 = 200, the
    // offset expected below.
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(5, 500));
    QMouseEvent move(QEvent::MouseMove, QPoint(5, 300), w.mapToGlobal(QPoint(5, 300)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QCOMPARE(w.scrollOffset(), 200);
    // Far beyond the end: the offset stops at the content height less the 600 visible pixels, so
    // content of 900 would stop at 300.
    QMouseEvent far(QEvent::MouseMove, QPoint(5, -5000), w.mapToGlobal(QPoint(5, -5000)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &far);
    QCOMPARE(w.scrollOffset(), w.contentHeight() - 600);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(5, -5000));
    // A move without a button after the release. If the drag were still alive, going down to y 600
    // would scroll back and change the offset.
    QMouseEvent after(QEvent::MouseMove, QPoint(5, 600), w.mapToGlobal(QPoint(5, 600)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &after);
    QCOMPARE(w.scrollOffset(), w.contentHeight() - 600);
}

QTEST_MAIN(tst_AccessoryEditors)
#include "tst_accessoryeditors.moc"
