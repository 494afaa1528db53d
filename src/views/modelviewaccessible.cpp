// SPDX-License-Identifier: GPL-3.0-or-later
#include "modelviewaccessible.h"

#include "data/channelrange.h"
#include "mapleinterface.h"
#include "modelview.h"
#include "widgets/ctlbutton.h"
#include "widgets/dial.h"
#include "widgets/rocker.h"
#include "widgets/rotaryknob.h"
#include "widgets/sbuschannel.h"
#include "widgets/steeringwheel.h"
#include "widgets/switch.h"
#include "widgets/virtualaccessible.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QTimer>

namespace ModelViewAccessible {
namespace {

// Turns a view's painted controls, lights and bars into numbered parts that a screen reader can
// walk, and reports their changes. A part is only an index: sourceOf() resolves it to a widget and
// part() reads that widget afresh. ViewInterface lists the view's ordinary child widgets first and
// the parts after them, making a PartInterface when one is asked for. noteChanged() starts a
// timer; when it fires, announce() compares each part made so far with its last announced copy and
// passes the differences to send().
EventObserver g_observer = nullptr;

void send(QAccessibleEvent &e)
{
    if (g_observer) g_observer(&e);
    QAccessible::updateAccessibility(&e);
}

// The context must be the one the QT_TRANSLATE_NOOP strings are marked with, or their look-up at
// run time finds no translation and the source text is shown.
QString tr(const char *text)
{
    return QCoreApplication::translate("ModelViewAccessible", text);
}

// Where part `index` comes from: a kind and the index within the view's list of it.
struct Source
{
    enum Kind
    {
        StickX,
        StickY,
        StickTwist,
        Knob,
        Wheel,
        Switch,
        Button,
        Hat,
        StopLight,
        Bar,
        None
    } kind = None;
    int index = 0;
};

QList<const SteeringWheel *> hats(const ModelView *view)
{
    QList<const SteeringWheel *> out;
    for (const SteeringWheel *h :
         view->findChildren<SteeringWheel *>(QString(), Qt::FindDirectChildrenOnly))
        out << h;
    return out;
}

int hatDirections(const SteeringWheel *hat)
{
    return hat->state() ? 5 : 4; // with the centre button
}

int hatPartCount(const ModelView *view)
{
    int n = 0;
    for (const SteeringWheel *h : hats(view))
        n += hatDirections(h);
    return n;
}

const MapleInterface *withStopLight(const ModelView *view)
{
    return qobject_cast<const MapleInterface *>(view);
}

// Peels groups off the front of the index until it falls inside one. With two sticks, the first
// with twist, and three knobs, index 6 becomes 3 after the first stick and 1 after the second:
// knob 1. The index must not be negative, as it would pass for a knob.
Source sourceOf(const ModelView *view, int index)
{
    const auto &sticks = view->sticks();
    for (int i = 0; i < sticks.size(); ++i) {
        if (index == 0) return {Source::StickX, i};
        if (index == 1) return {Source::StickY, i};
        index -= 2;
        if (sticks.at(i)->isZAxis()) {
            if (index == 0) return {Source::StickTwist, i};
            --index;
        }
    }
    const int counts[] = {int(view->knobs().size()),
                          int(view->wheels().size()),
                          int(view->switches().size()),
                          int(view->buttons().size()),
                          hatPartCount(view),
                          withStopLight(view) ? 1 : 0,
                          32};
    // Paired with counts by position, so both arrays and the loop bound change together;
    // partCount() must add up the same groups, or the last parts become unreachable or empty.
    const Source::Kind kinds[] = {Source::Knob, Source::Wheel,     Source::Switch, Source::Button,
                                  Source::Hat,  Source::StopLight, Source::Bar};
    for (int k = 0; k < 7; ++k) {
        if (index < counts[k]) return {kinds[k], index};
        index -= counts[k];
    }
    return {};
}

QString stickName(int stick)
{
    // The captions beside a stick name its two channels.
    return tr("T%1 T%2 摇杆").arg(2 * stick + 1).arg(2 * stick + 2);
}

// Setting hasValue is what gives a part its range description, value interface and value-change
// events; parts built without this helper have none of them.
Part ranged(QAccessible::Role role, const QString &name, double value, double minimum,
            double maximum, const QRect &rect)
{
    Part p;
    p.role = role;
    p.name = name;
    p.value = value;
    p.minimum = minimum;
    p.maximum = maximum;
    p.hasValue = true;
    p.valueText = QString::number(value);
    p.rect = rect;
    return p;
}

// An index outside 0 to 2 is clamped, so it cannot run past the tables: 5 reads as the last
// position, -1 as the first.
QString switchPosition(const ::Switch *s)
{
    static const char *const vertical[3] = {QT_TRANSLATE_NOOP("ModelViewAccessible", "上"),
                                            QT_TRANSLATE_NOOP("ModelViewAccessible", "中"),
                                            QT_TRANSLATE_NOOP("ModelViewAccessible", "下")};
    static const char *const across[3] = {QT_TRANSLATE_NOOP("ModelViewAccessible", "左"),
                                          QT_TRANSLATE_NOOP("ModelViewAccessible", "中"),
                                          QT_TRANSLATE_NOOP("ModelViewAccessible", "右")};
    const int i = qBound(0, s->index(), 2);
    return tr(s->direction() ? vertical[i] : across[i]);
}

// One painted part of the view.
class PartInterface : public VirtualAccessibleChild, public QAccessibleValueInterface
{
public:
    PartInterface(ModelView *view, int index) : VirtualAccessibleChild(view, index) {}

    const ModelView *view() const { return static_cast<const ModelView *>(owner()); }
    // Read again on every query, so a client sees the present state even between two
    // announcements. Without a view it is an empty Part, with NoRole and no value.
    Part current() const { return view() ? part(view(), index()) : Part(); }

    bool isValid() const override { return view() && index() < partCount(view()); }
    QString text(QAccessible::Text t) const override
    {
        const Part p = current();
        switch (t) {
        case QAccessible::Name:
            return p.name;
        case QAccessible::Value:
            return p.valueText;
        case QAccessible::Description:
            if (p.hasValue)
                return tr("%1 至 %2").arg(QString::number(p.minimum), QString::number(p.maximum));
            return {};
        default:
            return {};
        }
    }
    QAccessible::Role role() const override { return current().role; }
    QAccessible::State state() const override
    {
        QAccessible::State s = VirtualAccessibleChild::state();
        s.readOnly = true;
        if (current().pressed) s.pressed = true;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast picks out the second base class, whose address may differ from this; the caller
        // reads the void pointer as that type. Parts without a number return null.
        if (t == QAccessible::ValueInterface && current().hasValue)
            return static_cast<QAccessibleValueInterface *>(this);
        return nullptr;
    }

    // The view shows what the handset reports: nothing here is set from outside.
    QVariant currentValue() const override { return current().value; }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return current().maximum; }
    QVariant minimumValue() const override { return current().minimum; }
    QVariant minimumStepSize() const override { return 1; }

protected:
    QRect localRect() const override { return current().rect; }
};

// The view: its own child widgets that are not painted parts, then the painted parts.
class ViewInterface : public QAccessibleWidget
{
public:
    explicit ViewInterface(ModelView *view) : QAccessibleWidget(view, QAccessible::Pane)
    {
        m_announce.setSingleShot(true);
        m_announce.setInterval(AnnounceMs);
        QObject::connect(&m_announce, &QTimer::timeout, [this] { announce(); });
        interfaces().insert(view, this);
    }
    ~ViewInterface() override
    {
        // Looked up by value, so removal does not depend on the interface still knowing its view.
        // An entry left behind would let noteChanged() call a deleted object.
        const QObject *view = interfaces().key(this);
        if (view) interfaces().remove(view);
    }

    // The interfaces made so far, by view: a frame finds its view's without making one.
    static QHash<const QObject *, ViewInterface *> &interfaces()
    {
        static QHash<const QObject *, ViewInterface *> made;
        return made;
    }
    ModelView *view() const { return static_cast<ModelView *>(widget()); }

    // Own widgets take the first numbers, so with two visible push buttons child 2 is part 0.
    // Hiding one button moves the parts down a place, though their part indices stay the same.
    int childCount() const override { return ownChildren().size() + partCount(view()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> own = ownChildren();
        if (index < 0) return nullptr;
        if (index < own.size()) return QAccessible::queryAccessibleInterface(own.at(index));
        return partInterface(index - own.size());
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child) return -1;
        const QList<QWidget *> own = ownChildren();
        if (child->object()) return own.indexOf(qobject_cast<QWidget *>(child->object()));
        const int i = m_parts.indexOf(child);
        return i < 0 ? -1 : own.size() + i;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The first match wins: own widgets before parts, and a stick's horizontal part before its
        // other axes, which share its rectangle. Parts passed on the way get interfaces too, and
        // are announced from then on.
        for (int i = 0, n = childCount(); i < n; ++i)
            if (QAccessibleInterface *c = child(i))
                if (c->rect().contains(x, y)) return c;
        return nullptr;
    }

    // Once the interval has passed, compares every part a client has looked at with what
    // was last announced and tells what changed.
    void scheduleAnnouncement()
    {
        // A running timer is left alone, since restarting it for each frame would keep putting the
        // announcement off. Frames at 0, 20 and 40 ms lead to one announcement at about 250 ms.
        if (m_parts.size() > 0 && !m_announce.isActive()) m_announce.start();
    }

private:
    bool isPartWidget(const QWidget *w) const
    {
        const ModelView *v = view();
        for (int o = 0; o < 2; ++o)
            for (int c = 0; c < 16; ++c)
                if (v->bar(o, c) == w) return true;
        // A widget of another class casts to null, which matches no entry, as the lists hold real
        // widgets. The const_casts only fit the lists' pointer type; nothing is modified through
        // them.
        return v->sticks().contains(const_cast<Rocker *>(qobject_cast<const Rocker *>(w))) ||
               v->knobs().contains(const_cast<RotaryKnob *>(qobject_cast<const RotaryKnob *>(w))) ||
               v->wheels().contains(const_cast<Dial *>(qobject_cast<const Dial *>(w))) ||
               v->switches().contains(const_cast<::Switch *>(qobject_cast<const ::Switch *>(w))) ||
               v->buttons().contains(const_cast<CtlButton *>(qobject_cast<const CtlButton *>(w))) ||
               qobject_cast<const SteeringWheel *>(w);
    }
    QList<QWidget *> ownChildren() const
    {
        QList<QWidget *> out;
        for (QObject *o : view()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // isHidden() looks at the widget's own flag, so the buttons stay listed while the
            // whole view is hidden. Part widgets are left out, or each would be found twice.
            if (w && !w->isWindow() && !w->isHidden() && !isPartWidget(w)) out << w;
        }
        return out;
    }
    QAccessibleInterface *partInterface(int index) const
    {
        if (index < 0 || index >= partCount(view())) return nullptr;
        // The starting copy is taken as the interface is made, so the first announcement tells
        // only what changed since. Growing m_last here also lets announce() index it for every
        // part made.
        return m_parts.get(index, [this, index] {
            if (m_last.size() <= index) m_last.resize(index + 1);
            m_last[index] = part(view(), index);
            return new PartInterface(view(), index);
        });
    }
    void announce()
    {
        // Only parts a client has looked at have an interface to talk about.
        for (int i = 0; i < m_parts.size(); ++i) {
            QAccessibleInterface *iface = m_parts.made(i);
            if (!iface) continue;
            const Part now = part(view(), i);
            Part &last = m_last[i];
            // Only the two ends of an interval are compared: a value that goes from 10 to 40 and
            // back to 10 in between is not reported.
            if (now.hasValue && now.value != last.value) {
                QAccessibleValueChangeEvent e(iface, now.value);
                send(e);
            } else if (!now.hasValue && now.valueText != last.valueText) {
                // Switches and the stop light carry their position in the name, so a new position
                // is a new name.
                QAccessibleEvent e(iface, QAccessible::NameChanged);
                send(e);
            }
            if (now.pressed != last.pressed) {
                // These bits say which states changed, not what they are now; the client reads
                // that from state().
                QAccessible::State changed;
                changed.pressed = true;
                QAccessibleStateChangeEvent e(iface, changed);
                send(e);
            }
            last = now;
        }
    }

    mutable VirtualChildList m_parts;
    mutable QVector<Part> m_last; // what was last announced
    QTimer m_announce;
};

// Qt asks by class name, going from an object's own class up through its bases, so a derived
// model's view is caught when ModelView comes up. Null leaves the object to other factories.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("ModelView"))
        return new ViewInterface(static_cast<ModelView *>(object));
    return nullptr;
}
} // namespace

void install()
{
    installAccessibleFactory(factory);
}

// Must agree with sourceOf(), which splits the same groups: two sticks, one with twist, and three
// knobs with no other controls give 3 + 2 + 3 + 32 = 40.
int partCount(const ModelView *view)
{
    int n = 0;
    for (const Rocker *s : view->sticks())
        n += s->isZAxis() ? 3 : 2;
    return n + view->knobs().size() + view->wheels().size() + view->switches().size() +
           view->buttons().size() + hatPartCount(view) + (withStopLight(view) ? 1 : 0) + 32;
}

Part part(const ModelView *view, int index)
{
    const Source src = sourceOf(view, index);
    const int i = src.index;
    switch (src.kind) {
    case Source::StickX:
    case Source::StickY: {
        const Rocker *s = view->sticks().at(i);
        const bool x = src.kind == Source::StickX;
        return ranged(QAccessible::Slider,
                      stickName(i) + QLatin1Char(' ') + (x ? tr("横向") : tr("纵向")),
                      x ? s->position().x() : s->position().y(), -30, 30, s->geometry());
    }
    case Source::StickTwist: {
        const Rocker *s = view->sticks().at(i);
        // The twist is scaled by 100 and rounded, so 0.256 becomes 26, and a movement too small to
        // change the whole number is not announced.
        return ranged(QAccessible::Slider, stickName(i) + QLatin1Char(' ') + tr("旋转"),
                      qRound(s->zAxisPer() * 100), -100, 100, s->geometry());
    }
    case Source::Knob: {
        const RotaryKnob *k = view->knobs().at(i);
        return ranged(QAccessible::Dial, tr("%1 旋钮").arg(k->objectName()), k->position(), 0, 100,
                      k->geometry());
    }
    case Source::Wheel: {
        const Dial *w = view->wheels().at(i);
        const bool left = w->direction() == 0;
        return ranged(QAccessible::Slider, left ? tr("左拨轮") : tr("右拨轮"), w->position(),
                      left ? -90 : 0, left ? 0 : 90, w->geometry());
    }
    case Source::Switch: {
        const ::Switch *s = view->switches().at(i);
        Part p;
        p.role = QAccessible::StaticText;
        p.name = tr("%1 开关").arg(s->objectName());
        p.valueText = switchPosition(s);
        p.name += QLatin1Char(' ') + p.valueText;
        p.rect = s->geometry();
        return p;
    }
    case Source::Button: {
        const CtlButton *b = view->buttons().at(i);
        Part p;
        p.role = QAccessible::Button;
        p.name = tr("%1 按键").arg(b->text());
        p.pressed = b->state() != 0;
        p.rect = b->geometry();
        return p;
    }
    case Source::Hat: {
        // The index runs through each hat's directions in turn.
        int at = i;
        // With a four-way hat and then a five-way one, index 6 leaves the first hat as 2:
        // direction 2 of the second. The remainder stays below 5, within the table, whose order
        // must match the indices of directionFlag().
        for (const SteeringWheel *h : hats(view)) {
            if (at >= hatDirections(h)) {
                at -= hatDirections(h);
                continue;
            }
            static const char *const directions[5] = {
                QT_TRANSLATE_NOOP("ModelViewAccessible", "上"),
                QT_TRANSLATE_NOOP("ModelViewAccessible", "左"),
                QT_TRANSLATE_NOOP("ModelViewAccessible", "下"),
                QT_TRANSLATE_NOOP("ModelViewAccessible", "右"),
                QT_TRANSLATE_NOOP("ModelViewAccessible", "中")};
            Part p;
            p.role = QAccessible::Button;
            p.name = tr("帽子开关 %1").arg(tr(directions[at]));
            p.pressed = h->directionFlag(at);
            p.rect = h->geometry();
            return p;
        }
        return {};
    }
    case Source::StopLight: {
        const MapleInterface *m = withStopLight(view);
        Part p;
        p.role = QAccessible::StaticText;
        p.valueText = m->stopLight() ? tr("亮") : tr("灭");
        p.name = tr("停止灯") + QLatin1Char(' ') + p.valueText;
        p.rect = m->stopLightRect();
        return p;
    }
    case Source::Bar: {
        // Sixteen bars to an output: index 20 is output 1, channel 4.
        const SbusChannel *b = view->bar(i / 16, i % 16);
        return ranged(QAccessible::ProgressBar, b->accessibleName(), b->val(), ChannelRange::Min,
                      ChannelRange::Max, b->geometry());
    }
    case Source::None:
        break;
    }
    return {};
}

void setEventObserver(EventObserver observer)
{
    g_observer = observer;
}

void noteChanged(ModelView *view)
{
    // Without a client there is no interface, and nothing to do.
    if (ViewInterface *iface = ViewInterface::interfaces().value(view))
        iface->scheduleAnnouncement();
}

} // namespace ModelViewAccessible
