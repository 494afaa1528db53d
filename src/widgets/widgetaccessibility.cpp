// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgetaccessibility.h"

#include "accessiblename.h"
#include "data/channelrange.h"
#include "mcalculator.h"
#include "mcheckbox.h"
#include "mspinbox.h"
#include "phaseswitch.h"
#include "sbuschannel.h"
#include "virtualaccessible.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace {
// Gives the painted widgets, combo boxes and section headers their own accessibility interfaces,
// and sends the notices that go with changes. Qt calls factory() with an object's class name and
// gets the matching interface, which reads its widget at each query and so holds no copy of its
// state. Entries of a combo box and keys of the keypad have no widget; a VirtualChildList creates
// them on first request. Actions change the widget first and then call noteEdit(), so whoever
// receives that event finds the new value in place. SectionProperty marks the push buttons that
// get the header interface, and it has to be set before that interface is created.
const char SectionProperty[] = "selvaneSectionHeader";

// Announces a state change of w. The flags that mark() sets name what changed, not the new values:
// checked = true means "checked is different now", for a tick going off as well. A client then
// reads state() for the value.
void sendState(QWidget *w, void (*mark)(QAccessible::State &))
{
    // With no client listening the event is not even built, so widgets can call this on every
    // change.
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    mark(changed);
    QAccessibleStateChangeEvent e(w, changed);
    QAccessible::updateAccessibility(&e);
}

// Stands for an MCheckBox as a check box or a radio button. The static_cast in box() holds because
// factory() creates this class for that class name only.
class CheckBoxInterface : public QAccessibleWidget
{
public:
    explicit CheckBoxInterface(MCheckBox *box)
        : QAccessibleWidget(box, box->radio() ? QAccessible::RadioButton : QAccessible::CheckBox)
    {
        // The signal's receivers are reported as objects this box controls. The string has to
        // match the signature in the meta-object, since it is looked up by text.
        addControllingSignal(QStringLiteral("checkedChange(QString)"));
    }
    MCheckBox *box() const { return static_cast<MCheckBox *>(widget()); }

    // Asked of the box each time, because radio() can differ from what it was when the base class
    // was given its role.
    QAccessible::Role role() const override
    {
        return box()->radio() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }
    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins; the painted text stands in only while that is empty.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return box()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = box()->checked();
        // Either reason is enough: the widget itself is disabled, or its checkEnable() is off.
        s.disabled = s.disabled || !box()->checkEnable();
        return s;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    // Takes press as a synonym of toggle, although actionNames() lists toggle alone. Other names
    // are ignored, and no edit is noted for them.
    void doAction(const QString &name) override
    {
        if (name != toggleAction() && name != pressAction()) return;
        box()->toggle();
        WidgetAccessibility::noteEdit(box());
    }
};

// Stands for an MSpinBox, which is a value with a range and steps and, where checkEnable() is on,
// also something that can be ticked.
class SpinBoxInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SpinBoxInterface(MSpinBox *box) : QAccessibleWidget(box, QAccessible::SpinBox) {}
    MSpinBox *box() const { return static_cast<MSpinBox *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast is needed because the result travels as void*: the value interface is the
        // second base, so its address differs from that of this object.
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return box()->valueText();
        // Without a description of its own the box is described by its range, written with its own
        // number of decimals. A range of -100 to 100 with decimal() 1 reads "-100.0 至 100.0".
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return QCoreApplication::translate("MSpinBox", "%1 至 %2")
                .arg(QString::number(box()->minValue(), 'f', box()->decimal()),
                     QString::number(box()->maxValue(), 'f', box()->decimal()));
        return QAccessibleWidget::text(t);
    }
    // Checkable and checked are reported only while the built-in tick is in use; otherwise the box
    // would sound like a check box that is off.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = box()->locked();
        if (box()->checkEnable()) {
            s.checkable = true;
            s.checked = box()->checked();
        }
        return s;
    }
    // The built-in tick toggles; the buttons' steps are there while they are enabled; the
    // value field opens the keypad unless the owner locked the box (a box whose tick is
    // off still takes a typed value).
    QStringList actionNames() const override
    {
        QStringList names;
        if (box()->checkEnable()) names << toggleAction();
        if (box()->buttonState()) names << increaseAction() << decreaseAction();
        if (!box()->locked()) names << pressAction();
        names << QAccessibleWidget::actionNames();
        return names;
    }
    // Carries out only what actionNames() offers at this moment, so the conditions there (tick,
    // buttons, lock) also guard the actions and need no second test here. A new action has to be
    // added in both places.
    void doAction(const QString &name) override
    {
        if (!actionNames().contains(name)) return;
        if (name == toggleAction()) {
            box()->setChecked(!box()->checked());
            // Sent after setChecked(), so a client that reads state() in answer gets the new tick.
            sendState(box(), [](QAccessible::State &s) { s.checked = true; });
        } else if (name == increaseAction() || name == decreaseAction()) {
            // One step up or down; the size of the step is left to the box.
            box()->stepBy(name == increaseAction() ? 1 : -1);
        } else if (name == pressAction()) {
            // Opening the keypad changes no value yet, hence the return before noteEdit(). The
            // edit is noted by KeyInterface::press() once Enter has been accepted.
            box()->openKeypad();
            return;
        } else {
            QAccessibleWidget::doAction(name);
            return;
        }
        // Reached by the toggle and the two steps only; the other branches have returned.
        WidgetAccessibility::noteEdit(box());
    }
    QVariant currentValue() const override { return box()->currentValue(); }
    // The lock is tested before anything else, so a refused value sends no edit event either.
    void setCurrentValue(const QVariant &value) override
    {
        // The same rule as the keypad: a locked box takes nothing.
        if (box()->locked()) return;
        box()->setCurrentValue(value.toDouble());
        WidgetAccessibility::noteEdit(box());
    }
    QVariant maximumValue() const override { return box()->maxValue(); }
    QVariant minimumValue() const override { return box()->minValue(); }
    QVariant minimumStepSize() const override { return box()->step(); }
};

// Stands for a PhaseSwitch. Its two halves are index 0 and index 1, mapped to unchecked and
// checked.
class PhaseSwitchInterface : public QAccessibleWidget
{
public:
    // A check box to a screen reader: checked is the second half (reversed phase, power
    // on); the shown half's text is its value and description.
    explicit PhaseSwitchInterface(PhaseSwitch *s) : QAccessibleWidget(s, QAccessible::CheckBox) {}
    PhaseSwitch *phase() const { return static_cast<PhaseSwitch *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // The value is the shown half's text in every case, while the description gives way to one
        // set on the widget. Index 0 yields positive(), any other index negative().
        if (t == QAccessible::Value ||
            (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()))
            return phase()->index() == 0 ? phase()->positive() : phase()->negative();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = phase()->index() == 1;
        return s;
    }
    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
    // Toggle and press do the same here, since a switch with two halves has only one other place
    // to go.
    void doAction(const QString &name) override
    {
        if (name != toggleAction() && name != pressAction()) return;
        phase()->toggle();
        WidgetAccessibility::noteEdit(phase());
    }
};

// Stands for an SbusChannel as a read-only progress bar; its range is the fixed one from
// ChannelRange, not one kept by the bar.
class BarInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit BarInterface(SbusChannel *bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}
    SbusChannel *bar() const { return static_cast<SbusChannel *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return QString::number(bar()->val());
        return QAccessibleWidget::text(t);
    }
    // The base class takes visibility from the bar itself, which would report a hosted bar as
    // invisible for good. That flag is therefore overwritten, not combined, with the host's
    // visibility.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        // A hosted bar is a hidden widget that its host paints: it shows with the host.
        if (bar()->isHosted() && bar()->parentWidget())
            s.invisible = !bar()->parentWidget()->isVisible();
        return s;
    }
    QVariant currentValue() const override { return bar()->val(); }
    void setCurrentValue(const QVariant &) override {} // shows the handset's values only
    QVariant maximumValue() const override { return ChannelRange::Max; }
    QVariant minimumValue() const override { return ChannelRange::Min; }
    QVariant minimumStepSize() const override { return 1; }
};

// An entry of a combo box: chosen by its action, as a click in the open list does.
class ComboEntryInterface : public PressableVirtualChild
{
public:
    // The index is fixed for the life of the entry, while text and state are read from the combo
    // box by that index. After the list is refilled, the same object speaks for whatever now
    // stands at its place.
    ComboEntryInterface(QComboBox *combo, int index) : PressableVirtualChild(combo, index) {}
    QComboBox *combo() const { return static_cast<QComboBox *>(owner()); }

    // Stricter than the base class: the entry is also invalid once the list has become too short.
    // With four entries left, index 3 is valid and index 4 is not.
    bool isValid() const override { return combo() && index() < combo()->count(); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return combo() ? combo()->itemText(index()) : QString();
        return {};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        // The base class supplies invisible from the combo box, so an entry counts as visible
        // along with its box, even while the list is closed.
        QAccessible::State s = VirtualAccessibleChild::state();
        s.selectable = true;
        s.selected = combo() && combo()->currentIndex() == index();
        if (combo() && !combo()->isEnabled()) s.disabled = true;
        return s;
    }

protected:
    void press() override
    {
        QComboBox *c = combo();
        // The list may have shrunk or the box may have been disabled since the client fetched this
        // entry, so both are checked again at the moment of the press.
        if (!c->isEnabled() || index() >= c->count()) return;
        // The signals below run foreign handlers. From here on only the locals c and i are used,
        // so this object is not read again.
        const int i = index();
        // Sends currentIndexChanged only if the index differs. Choosing the entry that is already
        // current still sends the activated signals and the edit event, as a click does.
        c->setCurrentIndex(i);
        // What a click in the open list tells beside the index change.
        emit c->activated(i);
        emit c->textActivated(c->itemText(i));
        WidgetAccessibility::noteEdit(c);
    }
    // Entries have no place of their own while the list is closed, so each reports the whole box.
    QRect localRect() const override { return combo() ? combo()->rect() : QRect(); }
};

// A combo box is named by the label beside it (its accessible name), its value is the
// chosen entry, and its entries are its children.
class ComboInterface : public QAccessibleWidget
{
public:
    explicit ComboInterface(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }

    // The name is looked for in three steps: the one set on the widget, the label beside it, and
    // last the current entry. The value is the current entry in any case.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return combo()->currentText();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const QLabel *label = labelBeside();
            // The ampersand marks the shortcut letter and is not to be read out: "&Port:" goes on
            // as "Port:". text() returns a copy, so the label keeps its shortcut.
            return label ? AccessibleName::fromLabel(label->text().remove(QLatin1Char('&')))
                         : combo()->currentText();
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return combo()->count(); }
    // The bound is checked against the present count before the list is asked, because get() grows
    // to whatever index it is given. Asking twice for one index returns the same object.
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= combo()->count()) return nullptr;
        return m_entries.get(index,
                             [this, index] { return new ComboEntryInterface(combo(), index); });
    }
    // Finds only entries that child() has already created; anything else gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_entries.indexOf(child);
    }
    // The entries all share the rectangle of the box, so a point cannot tell one from another.
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction())
            combo()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The label that names an unnamed box (as in Qt's own dialogs): the one whose buddy it
    // is, else the nearest label left of it on its row.
    const QLabel *labelBeside() const
    {
        QWidget *box = combo();
        QWidget *parent = box->parentWidget();
        if (!parent) return nullptr;
        const QLabel *nearest = nullptr;
        const QRect r = box->geometry();
        // Looks at sibling labels only, not at labels nested deeper. A buddy is returned at once,
        // even if it is hidden or a near label was found before it.
        for (const QLabel *label :
             parent->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == box) return label;
            // A candidate must be shown, have text, end no further right than the box begins, and
            // cross the middle line of the box. For a box at x 100, y 10, 20 high, the middle is y
            // 19; a label from y 10 to 29 that ends at x 79 qualifies.
            const QRect l = label->geometry();
            if (label->isHidden() || label->text().isEmpty() || l.right() > r.left() ||
                l.top() > r.center().y() || l.bottom() < r.center().y())
                continue;
            // The greatest right edge is the nearest. On a tie the label found first stays.
            if (!nearest || l.right() > nearest->geometry().right()) nearest = label;
        }
        return nearest;
    }

    // Mutable because child() is const in Qt's interface and yet creates entries on demand.
    // Destroying this interface releases them.
    mutable VirtualChildList m_entries;
};

// A section header: a push button that opens and closes its section.
class SectionHeaderInterface : public QAccessibleWidget
{
public:
    explicit SectionHeaderInterface(QPushButton *b) : QAccessibleWidget(b, QAccessible::Button) {}
    QPushButton *button() const { return static_cast<QPushButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // The button's text carries leading spaces for its look, which do not belong in a spoken
        // name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text().trimmed();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // The "urgent" property is the only record of open or closed used here; collapsed is
        // derived from it so that exactly one of the two flags is set.
        s.expanded = button()->property("urgent").toBool();
        s.collapsed = !s.expanded;
        return s;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        // click() runs the same handlers as the mouse and does nothing on a disabled button.
        if (name == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// A key of the keypad (painted, no widget).
class KeyInterface : public PressableVirtualChild
{
public:
    // The child's index is the key number that keyName(), isKeyEnabled(), pressKey() and keyRect()
    // take, not its position among the keypad's children.
    KeyInterface(MCalculator *pad, int key) : PressableVirtualChild(pad, key) {}
    MCalculator *pad() const { return static_cast<MCalculator *>(owner()); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? MCalculator::keyName(index()) : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s = VirtualAccessibleChild::state();
        if (pad() && !pad()->isKeyEnabled(index())) s.disabled = true;
        return s;
    }

protected:
    void press() override
    {
        // Read before the key is pressed, since Enter closes the keypad. pressKey() stands first
        // in the condition below because it must run for every key; the edit is noted only for an
        // accepted Enter.
        QWidget *box = pad()->parentWidget();
        // Enter hands the value over and closes the keypad.
        if (pad()->pressKey(index()) && index() == MCalculator::Enter && box)
            WidgetAccessibility::noteEdit(box);
    }
    QRect localRect() const override { return pad() ? pad()->keyRect(index()) : QRect(); }
};

// The keypad: a dialog whose children are its display and its keys.
class KeypadInterface : public QAccessibleWidget
{
public:
    explicit KeypadInterface(MCalculator *pad) : QAccessibleWidget(pad, QAccessible::Dialog) {}
    MCalculator *pad() const { return static_cast<MCalculator *>(widget()); }

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + MCalculator::KeyCount;
    }
    // The keypad's real child widgets come first and the keys follow. With one widget, child 0 is
    // that widget and child 3 is key 2. A negative index falls to the base class.
    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own) return QAccessibleWidget::child(index);
        const int key = index - own;
        if (key >= MCalculator::KeyCount) return nullptr;
        return m_keys.get(key, [this, key] { return new KeyInterface(pad(), key); });
    }
    // The reverse of child(): key 2 behind one widget gives 1 + 2 = 3. The keys are stored by key
    // number, so they stay the same objects if the number of widgets changes.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int key = m_keys.indexOf(child);
        if (key >= 0) return QAccessibleWidget::childCount() + key;
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    mutable VirtualChildList m_keys;
};

// Qt asks with the object's own class name first and then with those of its base classes, so a
// subclass of QComboBox still arrives at the combo box branch. This also makes the static_casts
// valid, as the name is always one of the object's classes. Null means "not ours" and lets Qt go
// on to other factories, which is how ordinary push buttons keep their standard interface.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("QComboBox"))
        return new ComboInterface(static_cast<QComboBox *>(object));
    if (className == QLatin1String("QPushButton") && object->property(SectionProperty).toBool())
        return new SectionHeaderInterface(static_cast<QPushButton *>(object));
    if (className == QLatin1String("MCalculator"))
        return new KeypadInterface(static_cast<MCalculator *>(object));
    if (className == QLatin1String("MCheckBox"))
        return new CheckBoxInterface(static_cast<MCheckBox *>(object));
    if (className == QLatin1String("MSpinBox"))
        return new SpinBoxInterface(static_cast<MSpinBox *>(object));
    if (className == QLatin1String("PhaseSwitch"))
        return new PhaseSwitchInterface(static_cast<PhaseSwitch *>(object));
    if (className == QLatin1String("SbusChannel"))
        return new BarInterface(static_cast<SbusChannel *>(object));
    return nullptr;
}
} // namespace

void WidgetAccessibility::install()
{
    installAccessibleFactory(factory);
}

void WidgetAccessibility::renew(QObject *o)
{
    // The query creates an interface if there is none yet, so there is always an id to delete. The
    // next query goes through factory() again; pointers to the old interface are dead after this
    // call.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(o))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

QEvent::Type WidgetAccessibility::editEventType()
{
    // Static because each registration hands out a new number. Without it the sender and those who
    // compare types would never agree.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Delivery is immediate: event filters and w have handled the event when this returns, which is
// why it can live on the stack. Unlike a mouse event it does not travel on to parent widgets. Null
// is ignored.
void WidgetAccessibility::noteEdit(QWidget *w)
{
    if (!w) return;
    QEvent e(editEventType());
    QCoreApplication::sendEvent(w, &e);
}

void WidgetAccessibility::noteCheckedChange(QWidget *w)
{
    sendState(w, [](QAccessible::State &s) { s.checked = true; });
}

void WidgetAccessibility::markSectionHeader(QPushButton *header)
{
    // The order matters. The factory has to be installed and the property set before renew() drops
    // the plain button interface, because the factory looks at the property when the next one is
    // created.
    install();
    header->setProperty(SectionProperty, true);
    // The name is copied now and takes precedence over the button's text, so a later change of the
    // text needs another call.
    header->setAccessibleName(header->text().trimmed());
    renew(header);
}

void WidgetAccessibility::noteExpandedChange(QWidget *header)
{
    // Both flags are marked since they flip together: opening a section sets one and clears the
    // other.
    sendState(header, [](QAccessible::State &s) {
        s.expanded = true;
        s.collapsed = true;
    });
}
