// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgetaccessibility.h"

#include "data/channelrange.h"
#include "mcheckbox.h"
#include "mspinbox.h"
#include "phaseswitch.h"
#include "sbuschannel.h"

#include <QAccessibleWidget>
#include <QCoreApplication>

namespace {
class CheckBoxInterface : public QAccessibleWidget
{
public:
    explicit CheckBoxInterface(MCheckBox *box)
        : QAccessibleWidget(box, box->radio() ? QAccessible::RadioButton : QAccessible::CheckBox)
    {
        addControllingSignal(QStringLiteral("checkedChange(QString)"));
    }
    MCheckBox *box() const { return static_cast<MCheckBox *>(widget()); }

    QAccessible::Role role() const override
    {
        return box()->radio() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return box()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = box()->checked();
        s.disabled = s.disabled || !box()->checkEnable();
        return s;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString &name) override
    {
        if (name == toggleAction() || name == pressAction()) box()->toggle();
    }
};

class SpinBoxInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SpinBoxInterface(MSpinBox *box) : QAccessibleWidget(box, QAccessible::SpinBox) {}
    MSpinBox *box() const { return static_cast<MSpinBox *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return box()->valueText();
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return QCoreApplication::translate("MSpinBox", "%1 至 %2")
                .arg(QString::number(box()->minValue(), 'f', box()->decimal()),
                     QString::number(box()->maxValue(), 'f', box()->decimal()));
        return QAccessibleWidget::text(t);
    }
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
    QVariant currentValue() const override { return box()->currentValue(); }
    void setCurrentValue(const QVariant &value) override
    {
        // The same rule as the keypad: a locked box takes nothing.
        if (!box()->locked()) box()->setCurrentValue(value.toDouble());
    }
    QVariant maximumValue() const override { return box()->maxValue(); }
    QVariant minimumValue() const override { return box()->minValue(); }
    QVariant minimumStepSize() const override { return box()->step(); }
};

class PhaseSwitchInterface : public QAccessibleWidget
{
public:
    explicit PhaseSwitchInterface(PhaseSwitch *s) : QAccessibleWidget(s, QAccessible::Button) {}
    PhaseSwitch *phase() const { return static_cast<PhaseSwitch *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return phase()->index() == 0 ? phase()->positive() : phase()->negative();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction()) phase()->toggle();
    }
};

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
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
    QVariant currentValue() const override { return bar()->val(); }
    void setCurrentValue(const QVariant &) override {} // shows the handset's values only
    QVariant maximumValue() const override { return ChannelRange::Max; }
    QVariant minimumValue() const override { return ChannelRange::Min; }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) return nullptr;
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
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}
