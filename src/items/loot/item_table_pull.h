#pragma once

#include <string>
#include <vector>

#include "engine/base/containers.h"
#include "engine/base/ref.h"
#include "items/dispensers/item_dispenser_source.h"

class ItemTableData;

/// What the requirements of a loot table's rows are tested against, besides the account.
struct ItemTablePullContext {
    /// The account's level index.
    int PlayerLevel = 0;
    bool PlayerInGuild = false;
};

/// One payout of a loot table.
class ItemTablePull : public virtual Object {
public:
    /// A payout as the source of a dispenser's items.
    class Source : public IItemDispenserSource {
    public:
        explicit Source(Ref<const ItemTableData> rootRow) : RootRow(std::move(rootRow)) {}

        bool IsGuaranteed() const override;

        const Ref<const ItemTableData> RootRow;
    };

    /// `overrideID` is the item, where it is not the one that the row names. The row is its own root at first.
    ItemTablePull(const Ref<const ItemTableData>& row, int32_t quantity, std::string overrideID = {});

    const std::string& ItemID() const;
    Ref<Source> GetSource() const { return New<Source>(RootRow); }
    std::string ToString() const;

    /// The row that made the item, however deeply it is nested.
    Ref<const ItemTableData> Row;
    /// In the first payout of an item: the total of all its payouts.
    int32_t MergedQuantity;
    int32_t UniqueQuantity;
    /// The row of the outermost table that led here.
    Ref<const ItemTableData> RootRow;

private:
    std::string m_OverrideID;
};

/// The outcome of a pull: each payout on its own, and merged by item. Copies share their payouts.
class ItemTablePullResult {
public:
    using Pulls = std::vector<Ref<ItemTablePull>>;

    explicit ItemTablePullResult(std::string tableID) : TableID(std::move(tableID)) {}

    const Pulls& MergedPulls() const { return m_MergedPulls; }
    const Pulls& UniquePulls() const { return m_UniquePulls; }
    int Count() const { return CountOf(m_MergedPulls); }
    int UniquePullCount() const { return CountOf(m_UniquePulls); }
    const Ref<ItemTablePull>& GetPull(int index) const { return At(m_MergedPulls, index); }
    const Ref<ItemTablePull>& GetUniquePull(int index) const { return At(m_UniquePulls, index); }
    bool Contains(const ItemTablePull& pull) const { return Contains(pull.ItemID()); }
    bool Contains(std::string_view itemID) const { return !itemID.empty() && FindMerged(itemID); }

    /// Ignores an empty pull, and one that it already has.
    void AddPull(const Ref<ItemTablePull>& pull);
    /// Forgets the merged pulls only.
    void Clear() { m_MergedPulls.clear(); }
    ItemTablePullResult Copy() const { return *this; }

    std::string ToString() const;

    std::string TableID;

private:
    ItemTablePull* FindMerged(std::string_view itemID) const;

    Pulls m_MergedPulls;
    Pulls m_UniquePulls;
};
