// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>

// A part a widget paints itself, without a widget of its own (a keypad key, a combo
// entry, a painted control of the model view), as a child in the accessibility tree.
// It has no children; its owner's interface is its parent.
class VirtualAccessibleChild : public QAccessibleInterface
{
public:
    VirtualAccessibleChild(QWidget *owner, int index) : m_owner(owner), m_index(index) {}

    bool isValid() const override { return !m_owner.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_owner ? m_owner->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_owner) return {};
        const QRect r = localRect();
        return QRect(m_owner->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_owner || !m_owner->isVisible()) s.invisible = true;
        return s;
    }

protected:
    // Where the part lies in the owner's coordinates.
    virtual QRect localRect() const = 0;
    QWidget *owner() const { return m_owner.data(); }
    int index() const { return m_index; }

private:
    QPointer<QWidget> m_owner;
    int m_index;
};

// A virtual child a client presses (a key, an entry): press() does what a click does.
class PressableVirtualChild : public VirtualAccessibleChild, public QAccessibleActionInterface
{
public:
    using VirtualAccessibleChild::VirtualAccessibleChild;

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && owner()) press();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

protected:
    virtual void press() = 0;
};

// Installs factory once, however often it is asked to.
inline void installAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    static QVector<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory)) return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

// The virtual children of one owner interface: each made when a client first asks for
// it and kept (a client tells objects apart by their registration), released with the
// owner's interface.
class VirtualChildList
{
public:
    VirtualChildList() = default;
    VirtualChildList(const VirtualChildList &) = delete;
    VirtualChildList &operator=(const VirtualChildList &) = delete;
    ~VirtualChildList()
    {
        for (QAccessible::Id id : qAsConst(m_ids))
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    // Child `index`, made by make() the first time.
    QAccessibleInterface *get(int index, const std::function<QAccessibleInterface *()> &make)
    {
        if (index < 0) return nullptr;
        if (m_ids.size() <= index) m_ids.resize(index + 1);
        QAccessible::Id &id = m_ids[index];
        if (!id) id = QAccessible::registerAccessibleInterface(make());
        return QAccessible::accessibleInterface(id);
    }
    // The child made for index, or null when none was asked for yet.
    QAccessibleInterface *made(int index) const
    {
        const QAccessible::Id id = m_ids.value(index);
        return id ? QAccessible::accessibleInterface(id) : nullptr;
    }
    int indexOf(const QAccessibleInterface *child) const
    {
        for (int i = 0; i < m_ids.size(); ++i)
            if (m_ids.at(i) && QAccessible::accessibleInterface(m_ids.at(i)) == child) return i;
        return -1;
    }
    int size() const { return m_ids.size(); }

private:
    QVector<QAccessible::Id> m_ids;
};
