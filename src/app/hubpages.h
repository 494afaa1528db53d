// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/sessionpages.h"

#include <functional>

class ChannelListenInterface;
class ParameterPage;

/// The hub's pages as the session sees them; with no hub (before the model is
/// set up) there are no pages.
class HubPages : public SessionPages
{
public:
    explicit HubPages(std::function<ChannelListenInterface *()> hub) : m_hub(std::move(hub)) {}

    bool hasPage(PageId page) const override;
    QList<QByteArray> writeList(PageId page) override;
    void storeShown(ParameterSet &set) override;
    QString fileSection(PageId page) override;
    void showWorking() override;
    bool isEdited(PageId page) const override;
    bool needsAsking(PageId page) const override;
    void settle(PageId page) override;
    void dismiss(PageId page) override;
    void revert(PageId page, const ParameterSet &from) override;
    void heldDiffers(PageId page, const ParameterSet &from) override;
    void refresh() override;

private:
    ParameterPage *page(PageId page) const;
    /// Every page once (the SBUS page serves two).
    QList<ParameterPage *> pages() const;

    std::function<ChannelListenInterface *()> m_hub;
};
