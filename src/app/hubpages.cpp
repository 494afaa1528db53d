// SPDX-License-Identifier: GPL-3.0-or-later
#include "hubpages.h"

#include "data/pagelists.h"
#include "pages/channellisteninterface.h"
#include "pages/edittracker.h"
#include "pages/parameterpage.h"

// Carries out the session's page requests on the hub's widgets or on its edit tracker, translating
// each PageId into the hub's page number. The hub is asked for through m_hub on every call and not
// stored, so it may appear or change between calls. Without one, queries answer false or empty and
// commands do nothing.
ParameterPage *HubPages::page(PageId page) const
{
    ChannelListenInterface *hub = m_hub();
    return hub ? hub->page(pageNumber(page)) : nullptr;
}

QList<ParameterPage *> HubPages::pages() const
{
    QList<ParameterPage *> list;
    for (PageId id : allPages) {
        ParameterPage *p = page(id);
        // Two ids can lead to the same widget; without the contains() test storeShown() and
        // showWorking() would handle it twice.
        if (p && !list.contains(p)) list.append(p);
    }
    return list;
}

bool HubPages::hasPage(PageId id) const
{
    return page(id) != nullptr;
}

QList<QByteArray> HubPages::writeList(PageId id)
{
    ParameterPage *p = page(id);
    return p ? p->writeList() : QList<QByteArray>();
}

void HubPages::storeShown(ParameterSet &set)
{
    for (ParameterPage *p : pages())
        p->storeShown(set);
}

QString HubPages::fileSection(PageId id)
{
    ParameterPage *p = page(id);
    return p ? p->fileSection() : QString();
}

void HubPages::showWorking()
{
    for (ParameterPage *p : pages())
        p->showParameters();
}

bool HubPages::isEdited(PageId id) const
{
    ChannelListenInterface *hub = m_hub();
    return hub && hub->editTracker()->isChanged(pageNumber(id));
}

bool HubPages::needsAsking(PageId id) const
{
    ChannelListenInterface *hub = m_hub();
    return hub && hub->editTracker()->needsAsking(pageNumber(id));
}

void HubPages::settle(PageId id)
{
    if (ChannelListenInterface *hub = m_hub()) hub->editTracker()->settle(pageNumber(id));
}

void HubPages::dismiss(PageId id)
{
    if (ChannelListenInterface *hub = m_hub()) hub->editTracker()->dismiss(pageNumber(id));
}

void HubPages::revert(PageId id, const ParameterSet &from)
{
    if (ChannelListenInterface *hub = m_hub()) hub->revertPage(id, from);
}

void HubPages::heldDiffers(PageId id, const ParameterSet &from)
{
    ChannelListenInterface *hub = m_hub();
    if (!hub) return;
    QList<QByteArray> list = PageLists::fullWriteList(id, from);
    // The SBUS list holds both outputs; each page shows one.
    if (id == PageId::Sbus1) list = list.mid(0, 2);
    // Entries 0 and 1 belong to the first output, 2 and 3 to the second. An id matches at most one
    // of the two tests, so the list is cut only once.
    if (id == PageId::Sbus2) list = list.mid(2, 2);
    hub->editTracker()->settleTo(pageNumber(id), list);
}

void HubPages::refresh()
{
    if (ChannelListenInterface *hub = m_hub()) hub->editTracker()->refresh();
}
