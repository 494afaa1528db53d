// SPDX-License-Identifier: GPL-3.0-or-later
#include "setpage.h"

#include "data/pagelists.h"
#include "data/parameterset.h"

SetPage::SetPage(ParameterSet &data, PageId page, QWidget *parent)
    : ParameterPage(parent), m_data(data), m_page(page)
{}

QList<QByteArray> SetPage::writeList()
{
    storeShown(m_data);
    return PageLists::pageWriteList(pageId(), m_data);
}

QList<QByteArray> SetPage::fullWriteList()
{
    return PageLists::fullWriteList(pageId(), m_data);
}

QString SetPage::fileSection()
{
    // What the page shows, without touching the set: saving is not writing.
    ParameterSet shown = m_data;
    storeShown(shown);
    return PageLists::fileSection(pageId(), shown);
}
