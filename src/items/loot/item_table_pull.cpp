/*
 * Collects the payouts of a pull in two lists: one with each payout as it came, and one with a
 * single entry per item that carries the total. Both point at the same pull objects, so the first
 * payout of an item serves as its merged entry.
 */
#include "items/loot/item_table_pull.h"

#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "items/loot/item_table_data.h"

bool ItemTablePull::Source::IsGuaranteed() const {
    // Asks the outermost row, so an item from a random row of a nested table counts as guaranteed
    // if the row that led there is.
    return RootRow->IsGuaranteed();
}

ItemTablePull::ItemTablePull(const Ref<const ItemTableData>& row, int32_t quantity, std::string overrideID)
    : Row(row), MergedQuantity(quantity), UniqueQuantity(quantity), RootRow(row), m_OverrideID(std::move(overrideID)) {}

const std::string& ItemTablePull::ItemID() const {
    return m_OverrideID.empty() ? Row->ItemID() : m_OverrideID;
}

std::string ItemTablePull::ToString() const {
    return Format("{{ {0}, {1} ({2}) }}", ItemID(), UniqueQuantity, MergedQuantity);
}

void ItemTablePullResult::AddPull(const Ref<ItemTablePull>& pull) {
    if (!pull || ContainsItem(m_UniquePulls, pull)) return;
    m_UniquePulls.push_back(pull);
    if (ItemTablePull* merged = FindMerged(pull->ItemID())) {
        // After payouts of 3 and then 2 of one item, the merged entry holds 5, while its
        // `UniqueQuantity` stays 3. The sum saturates instead of wrapping.
        merged->MergedQuantity = engine::SaturatingAdd(merged->MergedQuantity, pull->UniqueQuantity);
    } else {
        m_MergedPulls.push_back(pull);
    }
}

ItemTablePull* ItemTablePullResult::FindMerged(std::string_view itemID) const {
    for (const auto& pull : m_MergedPulls) {
        if (pull->ItemID() == itemID) return pull.Get();
    }
    return nullptr;
}

std::string ItemTablePullResult::ToString() const {
    std::string text = Concat("TableID: ", TableID, "\nPull Count: ", Count(), "\n");
    for (int index = 0; index < Count(); ++index) {
        const ItemTablePull& pull = *GetPull(index);
        text += Format("Pull [{0}]\n\tItem ID: {1}\n\tQuantity: {2}\n\tRow ID: {3}\n\tRoot Row ID: {4}\n", index,
                       pull.ItemID(), pull.MergedQuantity, pull.Row->ID(), pull.RootRow->ID());
    }
    return text;
}
