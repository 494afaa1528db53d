// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/pageid.h"
#include "pages/parameterpage.h"

/// A parameter page that shows a part of a parameter set: its lists and its
/// file section come from the set, after what the page shows is stored.
class SetPage : public ParameterPage
{
    Q_OBJECT
public:
    /// The page works on data, which must outlive it.
    SetPage(ParameterSet &data, PageId page, QWidget *parent = nullptr);

    QList<QByteArray> writeList() override;
    QList<QByteArray> fullWriteList() override;
    QString fileSection() override;
    /// The page this one stands for now.
    virtual PageId pageId() const { return m_page; }

protected:
    ParameterSet &m_data;

private:
    PageId m_page;
};
