#pragma once

#include <ranges>
#include <vector>

#include "core/util/min_max.h"
#include "engine/base/containers.h"
#include "engine/base/ref.h"

class IItemDispenserSource;
class IItemVisData;
class ITooltipData;
class ItemDispenserDisplayEntryWidget;
class ItemDispenserItemSummary;
class ItemDispenserSetSummary;
class ItemDispenserSummary;

/// One tile of a reward preview.
class ItemDispenserDisplaySummaryEntry : public virtual Object {
public:
    ItemDispenserDisplaySummaryEntry(Ref<IItemDispenserSource> source, Ref<IItemVisData> visData, MinMax quantity,
                                     Ref<ItemDispenserDisplayEntryWidget> overrideWidget, Ref<Object> extraData);

    bool IsGuaranteed() const;

    const Ref<IItemDispenserSource> Source;
    const Ref<IItemVisData> VisData;
    const Ref<ITooltipData> TooltipData;
    const MinMax Quantity;
    /// A template to use in place of the screen's own, if any.
    const Ref<ItemDispenserDisplayEntryWidget> OverrideWidget;
    /// For special widgets. What it is depends on the kind of display row.
    const Ref<Object> ExtraData;
};

/// The tiles that show a dispenser's summary, in order. `ItemDispenserSummary::CreateDisplaySummary` makes the kind
/// that fits, and throws on a fault in the data.
class ItemDispenserDisplaySummary : public virtual Object {
public:
    using Entry = ItemDispenserDisplaySummaryEntry;

    int Count() const { return CountOf(m_Entries); }
    const Ref<Entry>& GetEntry(int index) const { return At(m_Entries, index); }
    const std::vector<Ref<Entry>>& GetEntries() const { return m_Entries; }
    /// These two are views of this summary, which must outlive them.
    auto GetGuaranteedEntries() const { return std::views::filter(m_Entries, Guaranteed{true}); }
    auto GetNonGuaranteedEntries() const { return std::views::filter(m_Entries, Guaranteed{false}); }
    int GetGuaranteedCount() const;
    int GetNonGuaranteedCount() const { return Count() - GetGuaranteedCount(); }
    bool TryGetEntryBySource(const Ref<IItemDispenserSource>& source, Ref<Entry>& entry) const;

    void AddEntry(const Ref<IItemDispenserSource>& source, const Ref<IItemVisData>& visData, MinMax quantity,
                  const Ref<ItemDispenserDisplayEntryWidget>& overrideWidget = nullptr,
                  const Ref<Object>& extraData = nullptr);

protected:
    std::vector<Ref<Entry>> m_Entries;

private:
    struct Guaranteed {
        bool Wanted;
        bool operator()(const Ref<Entry>& entry) const { return entry->IsGuaranteed() == Wanted; }
    };
};

/// The one tile of an item dispenser.
class ItemDispenserDisplayItemSummary : public ItemDispenserDisplaySummary {
public:
    explicit ItemDispenserDisplayItemSummary(const ItemDispenserItemSummary& summary);
};

/// A tile for each item of a set, with its total. Plain keys are not shown.
class ItemDispenserDisplaySetSummary : public ItemDispenserDisplaySummary {
public:
    explicit ItemDispenserDisplaySetSummary(const ItemDispenserSetSummary& summary);
};

/// The tiles of a table dispenser or of its rolled loot, in the order of its display group. Each row of the group takes
/// the first source that it accepts and that no earlier row took; sources left over are not shown.
class ItemDispenserDisplayTableSummary : public ItemDispenserDisplaySummary {
public:
    explicit ItemDispenserDisplayTableSummary(const ItemDispenserSummary& summary);
};
