// SPDX-License-Identifier: GPL-3.0-or-later
// selvane-gallery [FILE]: renders every painted widget in a few states onto one
// dark sheet and writes it to FILE (default widget-gallery.png), so that the look
// can be checked by eye. Run offscreen: ./dev gallery [FILE].
#include "widgets/ctlbutton.h"
#include "widgets/dial.h"
#include "widgets/mcalculator.h"
#include "widgets/mcheckbox.h"
#include "widgets/mspinbox.h"
#include "widgets/phaseswitch.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/sbuschannel.h"
#include "widgets/steeringwheel.h"
#include "widgets/switch.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <cstdio>

// Builds one parent widget on the stack, hangs sample widgets with hand-picked states on it at
// fixed pixel positions, then shows it, clicks a value into the keypad and grabs the result as an
// image. Rows are laid out from left to right by a shared x cursor that the code resets by hand,
// while stacked groups set their geometry directly. No event loop is run, so setup, show, clicks
// and grab have to stay in this order. The exit code is 0 once the image is saved and 1 when it
// cannot be.
int main(int argc, char *argv[])
{
    // Must exist before the first widget. It also removes the options Qt itself recognises, such
    // as -platform, from argc and argv, so argv[1] is read only afterwards.
    QApplication app(argc, argv);
    // A relative name is resolved against the current directory; an absolute one stays as it is.
    const QString out = QDir::current().absoluteFilePath(
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("widget-gallery.png"));

    // Owns the widgets created with new below and deletes them when main returns. Being declared
    // after app, it is destroyed before it.
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, QColor(70, 70, 70));
    sheet.setPalette(pal);
    sheet.resize(1000, 700);

    int x = 10;
    // Captures x by reference: each call puts the widget at the cursor, then moves it on by the
    // width plus a gap of 10. The first 140 wide widget thus sits at 10 and the next at 160. The y
    // argument picks the row.
    auto place = [&](QWidget *w, int width, int height, int y = 10) {
        w->setGeometry(x, y, width, height);
        x += width + 10;
    };

    auto *r1 = new Rocker(&sheet);
    r1->setPosition(QPoint(45, -45));
    place(r1, 140, 140);
    auto *r2 = new Rocker(&sheet);
    r2->setIsZAxis(true);
    r2->setZAxisPer(0.6);
    r2->setPosition(QPoint(-15, 20));
    place(r2, 140, 140);
    auto *r3 = new Rocker(&sheet);
    r3->setIsZAxis(true);
    r3->setZAxisPer(-1.0);
    place(r3, 140, 140);
    auto *d1 = new Dial(&sheet);
    d1->setPosition(-45);
    place(d1, 120, 120);
    auto *d2 = new Dial(&sheet);
    d2->setDirection(1);
    d2->setPosition(70);
    place(d2, 120, 120);
    for (int pos : {0, 50, 100}) {
        auto *k = new RotaryKnob(&sheet);
        k->setPosition(pos);
        place(k, 90, 90);
    }

    // Second row: back to the left edge, with y 170 below the 140 high widgets that start at 10.
    x = 10;
    for (int i = 0; i < 3; ++i) {
        auto *s = new Switch(&sheet);
        s->setIndex(i);
        place(s, 30, 90, 170);
    }
    for (int i = 0; i < 3; ++i) {
        auto *s = new Switch(&sheet);
        s->setDirection(false);
        s->setIndex(i);
        place(s, 90, 30, 170);
    }
    auto *w1 = new SteeringWheel(&sheet, 0);
    w1->setDirectionFlag(SteeringWheel::Up, true);
    place(w1, 120, 120, 170);
    auto *w2 = new SteeringWheel(&sheet, 1);
    w2->setDirectionFlag(SteeringWheel::Right, true);
    w2->setDirectionFlag(SteeringWheel::Centre, true);
    place(w2, 120, 120, 170);
    for (int st : {0, 1, 2}) {
        auto *b = new CtlButton(&sheet);
        b->setState(st);
        b->setText(QStringLiteral("F%1").arg(st + 1));
        place(b, 70, 40, 170);
    }

    x = 10;
    int y = 310;
    // Stacked downwards at a pitch of 35, so place(), which only advances x, is not used. The bar
    // at 75 also gets a throttle and a hold value.
    for (int v : {-150, -60, 0, 75, 150}) {
        auto *c = new SbusChannel(&sheet);
        c->setVal(v);
        if (v == 75) {
            c->setThrottleEnable(true);
            c->setHold(-50);
        }
        c->setGeometry(10, y, 300, 30);
        y += 35;
    }
    // Starts to the right of the stacked bars, which end at x 310.
    x = 330;
    for (int v : {-150, -40, 0, 100}) {
        auto *c = new SbusChannel(&sheet);
        c->setIndex(1);
        c->setVal(v);
        place(c, 25, 170, 310);
    }
    auto *p1 = new PhaseSwitch(&sheet);
    place(p1, 90, 32, 310);
    auto *p2 = new PhaseSwitch(&sheet);
    p2->setIndex(1);
    place(p2, 90, 32, 310);

    // Clears the phase switches above, which end at y 342.
    y = 350;
    x = 480;
    auto *c1 = new MCheckBox(&sheet);
    c1->setCheckEnable(true);
    c1->setChecked(true);
    c1->setText(QStringLiteral("checked"));
    c1->setGeometry(x, y, 150, 24);
    auto *c2 = new MCheckBox(&sheet);
    c2->setCheckEnable(true);
    c2->setText(QStringLiteral("unchecked"));
    c2->setGeometry(x, y + 30, 150, 24);
    auto *c3 = new MCheckBox(&sheet);
    c3->setText(QStringLiteral("disabled"));
    c3->setGeometry(x, y + 60, 150, 24);

    auto *s1 = new MSpinBox(&sheet);
    s1->setCurrentValue(42);
    s1->setGeometry(x, y + 100, 160, 30);
    auto *s2 = new MSpinBox(&sheet);
    s2->setCheckEnable(true);
    s2->setChecked(true);
    s2->setDecimal(1);
    // Set before the value, so that the range already admits a negative number.
    s2->setMinValue(-125);
    s2->setCurrentValue(-12.3);
    s2->setGeometry(x, y + 140, 220, 30);
    auto *s3 = new MSpinBox(&sheet);
    s3->setCheckEnable(true);
    s3->setCurrentValue(7);
    s3->setGeometry(x, y + 180, 220, 30);

    // The keypad as a spin box opens it (its font two points up), with a
    // typed value, so the display's digits can be compared with the keys.
    auto *calc = new MCalculator(&sheet);
    // Makes the keypad a plain child: a separate window would not appear in the grab of the sheet.
    // Changing the flags can hide a widget, so this precedes show().
    calc->setWindowFlags(Qt::Widget);
    QFont keypadFont = sheet.font();
    keypadFont.setPointSizeF(keypadFont.pointSizeF() + 2);
    calc->setFont(keypadFont);
    calc->setAllowPoint(true);
    calc->setGeometry(730, 310, 200, 250);
    // Qt holds back resize events of hidden widgets until they are shown, so this comes before the
    // key positions are queried.
    sheet.show();
    // The casts give the list a single element type. The keys are pressed in list order: sign, 1,
    // 2, point, 5.
    for (int key : {int(MCalculator::Sign), 1, 2, int(MCalculator::Point), 5})
        QTest::mouseClick(calc, Qt::LeftButton, {}, calc->keyRect(key).center());

    const QImage image = sheet.grab().toImage();
    // The format follows from the file suffix, so an unknown suffix fails here just like an
    // unwritable path.
    if (image.isNull() || !image.save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("gallery written to %s\n", qPrintable(out));
    return 0;
}
