// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrollpageaccessible.h"

#include "widgets/virtualaccessible.h"

#include <QAccessibleWidget>

namespace {
// A text the page painted.
class PaintedTextInterface : public VirtualAccessibleChild
{
public:
    PaintedTextInterface(ScrollPage *page, int index) : VirtualAccessibleChild(page, index) {}
    const ScrollPage *page() const { return static_cast<const ScrollPage *>(owner()); }

    bool isValid() const override { return page() && index() < page()->paintedTexts().size(); }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid()) return {};
        return page()->paintedTexts().at(index()).text;
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s = VirtualAccessibleChild::state();
        s.readOnly = true;
        return s;
    }

protected:
    QRect localRect() const override
    {
        return isValid() ? page()->paintedTexts().at(index()).rect : QRect();
    }
};

class PageInterface : public QAccessibleWidget
{
public:
    explicit PageInterface(ScrollPage *page) : QAccessibleWidget(page, QAccessible::Pane) {}
    ScrollPage *page() const { return static_cast<ScrollPage *>(widget()); }

    int childCount() const override
    {
        return QAccessibleWidget::childCount() + page()->paintedTexts().size();
    }
    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own) return QAccessibleWidget::child(index);
        const int text = index - own;
        if (text >= page()->paintedTexts().size()) return nullptr;
        return m_texts.get(text, [this, text] { return new PaintedTextInterface(page(), text); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int text = m_texts.indexOf(child);
        if (text >= 0) return QAccessibleWidget::childCount() + text;
        return QAccessibleWidget::indexOfChild(child);
    }
    // The text made for index, if a client asked for it.
    QAccessibleInterface *madeText(int index) const { return m_texts.made(index); }

private:
    mutable VirtualChildList m_texts;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ScrollPage") && object && object->isWidgetType())
        return new PageInterface(static_cast<ScrollPage *>(object));
    return nullptr;
}
} // namespace

void ScrollPageAccessible::install()
{
    installAccessibleFactory(factory);
}

void ScrollPageAccessible::noteTexts(ScrollPage *page,
                                     const QVector<ScrollPage::PaintedText> &before,
                                     const QVector<ScrollPage::PaintedText> &after)
{
    if (!QAccessible::isActive()) return;
    auto *iface = dynamic_cast<PageInterface *>(QAccessible::queryAccessibleInterface(page));
    if (!iface) return;
    for (int i = 0; i < after.size(); ++i) {
        if (i < before.size() && before.at(i).text == after.at(i).text) continue;
        if (QAccessibleInterface *text = iface->madeText(i)) {
            QAccessibleEvent e(text, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&e);
        }
    }
}
