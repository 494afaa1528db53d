// SPDX-License-Identifier: GPL-3.0-or-later
#include "edittracker.h"

#include "data/pagelists.h"
#include "data/parameterset.h"
#include "pages/setpage.h"
#include "parameterpage.h"
#include "widgets/widgetaccessibility.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <utility>

EditTracker::EditTracker(ParameterSet &data, QObject *parent) : QObject(parent), m_data(data)
{
    // Edits reach the pages through mouse, wheel and keys, in the pages'
    // widgets and in the keypads they open as windows of their own.
    qApp->installEventFilter(this);
}

EditTracker::~EditTracker()
{
    qApp->removeEventFilter(this);
}

void EditTracker::track(int key, ParameterPage *page, std::function<bool()> shows)
{
    Entry e;
    e.page = page;
    e.object = page;
    e.shows = std::move(shows);
    m_entries.insert(key, e);
    settle(key);
}

bool EditTracker::isShown(const Entry &e) const
{
    return e.page && (!e.shows || e.shows());
}

QList<QByteArray> EditTracker::shownList(int key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd() || !isShown(*it)) return {};
    // Looking never stores: what the page shows goes into a copy of the set.
    if (auto *page = qobject_cast<SetPage *>(it->page.data())) {
        ParameterSet shown = m_data;
        page->storeShown(shown);
        return PageLists::pageWriteList(page->pageId(), shown);
    }
    const ParameterSet kept = m_data;
    const QList<QByteArray> list = it->page->writeList();
    m_data = kept;
    return list;
}

bool EditTracker::isChanged(int key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd() || !isShown(*it) || !it->hasSettled) return false;
    return shownList(key) != it->settled;
}

QList<int> EditTracker::changedKeys() const
{
    QList<int> keys = m_entries.keys();
    std::sort(keys.begin(), keys.end());
    QList<int> out;
    for (int k : keys)
        if (isChanged(k)) out << k;
    return out;
}

bool EditTracker::needsAsking(int key) const
{
    if (!isChanged(key)) return false;
    const Entry &e = m_entries[key];
    return e.dismissed.isEmpty() || shownList(key) != e.dismissed;
}

void EditTracker::settle(int key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end() || !isShown(*it)) return;
    it->settled = shownList(key);
    it->hasSettled = true;
    it->dismissed.clear();
    emit settled(key);
    refresh();
}

void EditTracker::settleTo(int key, const QList<QByteArray> &list)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return;
    it->settled = list;
    it->hasSettled = true;
    it->dismissed.clear();
    refresh();
}

void EditTracker::settleAll()
{
    for (int key : m_entries.keys())
        settle(key);
}

void EditTracker::dismiss(int key)
{
    auto it = m_entries.find(key);
    if (it != m_entries.end()) it->dismissed = shownList(key);
}

QList<int> EditTracker::keysFilledBy(CodeID code)
{
    switch (code) {
    case TuningData:
    case NoneValues:
        return {0, 1};
    case ChannelHold:
        return {2};
    case ComboKeys:
    case SuperComboKeys:
    case KeyProperties:
        return {3};
    case HidMapping:
    case HidOutputState:
    case ThrottleHold:
    case IdleAlarm:
    case LowVoltageAlarm:
    case BaudRate:
    case SbusOutputState:
    case ExternalSbusInput:
    case SbusPriority:
    case SbusVersion:
    case SbusControl:
        return {4};
    case ModulePowerState:
    case ModulePhysicalControl:
        return {5};
    case AccessoryMode:
    case AccessoryOutputs:
    case CanFrequency:
    case CanFrameHeader:
    case TtlStream:
    case TtlChannels:
    case CanFrameData:
    case CanFrameMapping:
    case CanFrameValuesA:
    case CanFrameValuesB:
    case CanBaud:
        return {6};
    default:
        // The channel stream, battery and device reports and the write
        // acknowledgements fill nothing the user edits.
        return {};
    }
}

void EditTracker::noteReply(CodeID code)
{
    for (int key : keysFilledBy(code))
        if (m_entries.contains(key)) settleLater(key);
}

void EditTracker::settleLater(int key)
{
    // The pages may hear the reply after this object does; settle once the
    // reply has been handled by all of them.
    if (m_pendingSettle.contains(key)) return;
    m_pendingSettle << key;
    if (m_pendingSettle.size() > 1) return;
    QTimer::singleShot(0, this, [this] {
        const QList<int> keys = m_pendingSettle;
        m_pendingSettle.clear();
        for (int k : keys)
            settle(k);
    });
}

void EditTracker::refresh()
{
    m_refreshScheduled = false;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        const bool changed = isChanged(it.key());
        if (changed == it->marked) continue;
        it->marked = changed;
        emit changedStateChanged(it.key(), changed);
    }
}

void EditTracker::scheduleRefresh()
{
    if (m_refreshScheduled) return;
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // An act ends when the mouse is let go: a press that moves the focus
        // and then repeats (a held plus button) is one act.
        if (m_acted && QGuiApplication::mouseButtons() == Qt::NoButton) {
            m_acted = false;
            emit acted();
        }
        refresh();
    });
}

bool EditTracker::belongsToPage(QObject *object) const
{
    // Across window borders: a keypad is a window whose parent is the box.
    for (QObject *o = object; o; o = o->parent())
        for (const Entry &e : m_entries)
            if (e.object == o) return true;
    return false;
}

bool EditTracker::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::FocusOut:
        break;
    case QEvent::KeyRelease: {
        // Typing in a line edit is not yet an edit: the page takes the text
        // when it is confirmed, and looking mid-word would confirm it.
        const int k = static_cast<QKeyEvent *>(event)->key();
        const bool confirms =
            k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab;
        if (!confirms && qobject_cast<QLineEdit *>(watched)) return false;
        // A held key repeats: it is one act, ending when the key is let go.
        if (static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            if (watched->isWidgetType() && belongsToPage(watched)) scheduleRefresh();
            return false;
        }
        break;
    }
    default:
        // A change made through the accessibility layer counts like a click.
        if (event->type() != WidgetAccessibility::editEventType()) return false;
        break;
    }
    if (watched->isWidgetType() && belongsToPage(watched)) {
        m_acted = true;
        scheduleRefresh();
    }
    return false;
}
