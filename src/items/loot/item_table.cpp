/*
 * Draws loot from one table and works out the odds of its items. A pull runs in a fixed order:
 * build the pools, take the guaranteed rows, draw random rows by weight until slots or rolls run
 * out, then spend leftover rolls on items already won. These steps share m_Result and the roll
 * count, which each pull resets, so pulls on one object must not overlap. The probability methods
 * leave that state alone.
 */
#include "items/loot/item_table.h"

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/numeric.h"
#include "engine/base/random.h"

namespace {

float WeightOf(const ItemTableData& row) {
    return row.Weight();
}

float WeightOf(const ItemTablePull& pull) {
    return pull.Row->Weight();
}

template <class T>
Ref<T> ChooseByWeight(const std::vector<Ref<T>>& pool, std::string_view poolName, const std::string& tableID) {
    float total = 0;
    for (const auto& entry : pool) total += WeightOf(*entry);

    const float draw = engine::Random::Range(0.0f, total);
    float sum = 0;
    for (const auto& entry : pool) {
        sum += WeightOf(*entry);
        // With weights 1 and 3 a draw of 2.5 passes the first sum, 1, and stops at the second, 4.
        // Both loops add in the same order, so the last sum matches total.
        if (draw <= sum) return entry;
    }
    throw engine::InvalidOperationException(
        Concat("Couldn't pull an item from ", poolName) +
        Format(". This should never happen. Table ID: {0}, random: {1}, total weight: {2}, pool count: {3}", tableID,
               draw, total, pool.size()));
}

} // namespace

// Chance that at least one of several independent events happens: 0.5 and 0.2 give 1 - 0.5 * 0.8 =
// 0.6. An empty list gives 0.
float ItemTable::CalculateProbability(std::span<const float> probabilities) {
    float none = 1;
    for (const float probability : probabilities) {
        if (probability >= 1) return 1;
        if (probability > 0) none *= 1 - probability;
    }
    return 1 - none;
}

ItemTable::ItemTable(std::string_view tableID) : m_Result(std::string(tableID)) {
    if (tableID.empty()) throw engine::ArgumentException("tableID");
    if (!ItemTableDB::TryGetCollection(tableID, m_Table)) {
        throw engine::KeyNotFoundException(Concat("TableID not found: ", tableID));
    }
}

ItemTablePullResult ItemTable::Pull(int slots, int rolls, const ItemTablePullContext& context) {
    // At top level the table's own result doubles as the one that unique rows are checked against.
    return Pull(slots, rolls, m_Result, context);
}

ItemTablePullResult ItemTable::Pull(int slots, int rolls, const ItemTablePullResult& topLevelResult,
                                    const ItemTablePullContext& context) {
    Initialize(slots, rolls, context);
    PullGuaranteedRows(topLevelResult, context);
    PullRandomRows(topLevelResult, context);
    SpendRemainingRolls();
    return m_Result.Copy();
}

void ItemTable::Initialize(int slots, int rolls, const ItemTablePullContext& context) {
    m_MaxSlots = slots;
    m_MaxRolls = rolls;
    m_RollsPerformed = 0;
    m_RandomPool.clear();
    m_GuaranteedPool.clear();
    m_Result.Clear();
    for (const auto& row : *m_Table) {
        if (!row->IsEnabled() || !row->RequirementsMet(context)) continue;
        if (row->IsRandom()) m_RandomPool.push_back(row);
        if (row->IsGuaranteed()) m_GuaranteedPool.push_back(row);
    }
    // Unique rows go first, before other guaranteed pulls can take items they would then have to
    // reject as duplicates.
    std::ranges::stable_partition(m_GuaranteedPool, [](const auto& row) { return row->IsUnique(); });
}

void ItemTable::PullGuaranteedRows(const ItemTablePullResult& topLevelResult, const ItemTablePullContext& context) {
    // Guaranteed rows are taken even past the slot and roll limits; their rolls still count.
    for (const auto& row : m_GuaranteedPool) SpendRolls(PullItemFromRow(*row, topLevelResult, context));
}

void ItemTable::PullRandomRows(const ItemTablePullResult& topLevelResult, const ItemTablePullContext& context) {
    if (m_RandomPool.empty()) return;
    while (m_Result.Count() < m_MaxSlots && m_RollsPerformed < m_MaxRolls) {
        const Ref<ItemTableData> row = ChooseByWeight(m_RandomPool, "RandomPool", TableID());
        // A nested table can pay out for no rolls, and would then be drawn for ever.
        SpendRolls(std::max(PullItemFromRow(*row, topLevelResult, context), 1));
    }
}

void ItemTable::SpendRemainingRolls() {
    // Without eligible rows nothing was won, and drawing from an empty result would throw.
    if (m_RandomPool.empty() && m_GuaranteedPool.empty()) return;
    // If 2 slots fill after 2 of 5 rolls, the other 3 each repeat a won item, asking its row for a
    // quantity again.
    for (; m_RollsPerformed < m_MaxRolls; ++m_RollsPerformed) {
        const Ref<ItemTablePull> won = ChooseByWeight(m_Result.MergedPulls(), "Result", TableID());
        const auto more = New<ItemTablePull>(won->Row, won->Row->GetQuantity(), won->ItemID());
        more->RootRow = won->RootRow;
        m_Result.AddPull(more);
    }
}

int ItemTable::PullItemFromRow(const ItemTableData& row, const ItemTablePullResult& topLevelResult,
                               const ItemTablePullContext& context) {
    for (int attempt = 0; attempt < MAX_PULL_TRIES; ++attempt) {
        int rolls = 0;
        const Ref<ItemTablePull> pull = row.PullItem(topLevelResult, context, rolls);
        // An empty pull, or a duplicate from a unique row, is tried again up to MAX_PULL_TRIES
        // times in all.
        if (!pull || (row.IsUnique() && topLevelResult.Contains(*pull))) continue;
        m_Result.AddPull(pull);
        return rolls;
    }
    // Giving up still costs one roll.
    return 1;
}

void ItemTable::SpendRolls(int rolls) {
    // Saturating keeps a huge count at the limit; a wrapped one would look like rolls left.
    m_RollsPerformed = engine::SaturatingAdd(m_RollsPerformed, rolls);
}

void ItemTable::GetAllPossibleItems(const ItemTablePullContext& context, ItemRanges& items) const {
    items.clear();
    for (const auto& row : *m_Table) {
        const CollectionPool<ItemRanges>::Lease ofRow;
        row->GetAllPossibleItems(context, *ofRow, true);
        AddRanges(items, *ofRow);
    }
}

void ItemTable::GetBaseRowProbabilities(const ItemTablePullContext& context, RowChances& probabilities) const {
    float total = 0;
    for (const auto& row : *m_Table) {
        if (row->IsEnabled() && row->IsRandom() && row->RequirementsMet(context)) total += row->Weight();
    }
    const auto chanceOf = [&](const ItemTableData& row) -> float {
        if (!row.RequirementsMet(context)) return 0;
        if (row.IsGuaranteed()) return 1;
        // Weights 1 and 3 give 0.25 and 0.75; the test of total avoids dividing by zero.
        return row.IsRandom() && total > 0 ? row.Weight() / total : 0;
    };

    probabilities.clear();
    for (const auto& row : *m_Table) {
        if (row->IsEnabled()) probabilities[row] = chanceOf(*row);
    }
}

void ItemTable::GetProbabilities(const ItemTablePullContext& context, ItemChances& probabilities) const {
    const CollectionPool<RowChances>::Lease rowChances;
    GetBaseRowProbabilities(context, *rowChances);

    const DictionaryPool<std::string, std::vector<float>>::Lease chancesByItem;
    for (const auto& [row, rowChance] : *rowChances) {
        const CollectionPool<ItemChances>::Lease ofRow;
        row->GetProbabilities(context, *ofRow);
        // A row at 0.25 whose item has 0.5 adds 0.125 to that item's list.
        for (const auto& [itemID, chance] : *ofRow) (*chancesByItem)[itemID].push_back(chance * rowChance);
    }

    const CollectionPool<ItemRanges>::Lease possible;
    GetAllPossibleItems(context, *possible);
    probabilities.clear();
    // An item without any recorded chance gets an empty list here and so 0.
    for (const auto& item : *possible) probabilities[item.first] = CalculateProbability((*chancesByItem)[item.first]);
}
