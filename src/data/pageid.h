// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>

#include <array>
#include <optional>

/// The hub's seven parameter pages, in the hub's order. The value is the
/// page's number on the hub and in the write-all sequence.
enum class PageId
{
    Sbus1 = 0,
    Sbus2 = 1,
    Hold = 2,
    Button = 3,
    Comprehensive = 4,
    RadioModule = 5,
    Accessory = 6,
};

/// What sits behind the handset's module port, as the 0xDF reply tells it.
enum class ModuleVariant
{
    None = 0,
    RadioModule = 1,
    AccessoryOutput = 2,
};

/// Every page, in the hub's order.
constexpr std::array<PageId, 7> allPages = {
    PageId::Sbus1,         PageId::Sbus2,       PageId::Hold,     PageId::Button,
    PageId::Comprehensive, PageId::RadioModule, PageId::Accessory};

constexpr int pageNumber(PageId page)
{
    return static_cast<int>(page);
}

/// The page numbered n (0–6); none for any other number.
constexpr std::optional<PageId> pageFromNumber(int n)
{
    if (n < 0 || n > 6) return std::nullopt;
    return static_cast<PageId>(n);
}

constexpr int variantNumber(ModuleVariant variant)
{
    return static_cast<int>(variant);
}

/// The variant numbered n (0–2); none for any other number.
constexpr std::optional<ModuleVariant> variantFromNumber(int n)
{
    if (n < 0 || n > 2) return std::nullopt;
    return static_cast<ModuleVariant>(n);
}

/// The module page a variant brings to the hub; none without a module.
constexpr std::optional<PageId> modulePage(ModuleVariant variant)
{
    switch (variant) {
    case ModuleVariant::RadioModule:
        return PageId::RadioModule;
    case ModuleVariant::AccessoryOutput:
        return PageId::Accessory;
    case ModuleVariant::None:
        break;
    }
    return std::nullopt;
}

/// True for the pages every handset has (SBUS1 to comprehensive).
constexpr bool isCommonPage(PageId page)
{
    return pageNumber(page) <= pageNumber(PageId::Comprehensive);
}

/// True when a handset with this module shows the page on its hub.
constexpr bool pageExists(PageId page, ModuleVariant variant)
{
    return isCommonPage(page) || modulePage(variant) == page;
}

Q_DECLARE_METATYPE(PageId)
Q_DECLARE_METATYPE(ModuleVariant)
