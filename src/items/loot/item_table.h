#pragma once

#include <span>

#include "items/loot/item_table_data.h"

/// One pull of one loot table, and the questions that previews ask of it. Guaranteed rows pay out first; random rows
/// are then drawn by weight until the slots are filled; and the rolls that remain add to what was won.
class ItemTable {
public:
    using RowChances = OrderedMap<Ref<ItemTableData>, float>;

    /// After this many attempts a row counts as failed.
    static constexpr int MAX_PULL_TRIES = 100;

    /// The chance that at least one of several independent things happens.
    static float CalculateProbability(std::span<const float> probabilities);

    /// Throws for an empty or unknown ID.
    explicit ItemTable(std::string_view tableID);

    const std::string& TableID() const { return m_Table->CollectionID(); }

    ItemTablePullResult Pull(int slots, int rolls, const ItemTablePullContext& context);
    /// For a table inside another.
    ItemTablePullResult Pull(int slots, int rolls, const ItemTablePullResult& topLevelResult,
                             const ItemTablePullContext& context);

    // These clear what they fill, and take no account of slots and rolls.
    /// Also lists the items of disabled rows.
    void GetAllPossibleItems(const ItemTablePullContext& context, ItemRanges& items) const;
    void GetBaseRowProbabilities(const ItemTablePullContext& context, RowChances& probabilities) const;
    void GetProbabilities(const ItemTablePullContext& context, ItemChances& probabilities) const;

private:
    void Initialize(int slots, int rolls, const ItemTablePullContext& context);
    void PullGuaranteedRows(const ItemTablePullResult& topLevelResult, const ItemTablePullContext& context);
    void PullRandomRows(const ItemTablePullResult& topLevelResult, const ItemTablePullContext& context);
    void SpendRemainingRolls();
    /// Adds the row's payout, if it has one, and gives the rolls that it cost.
    int PullItemFromRow(const ItemTableData& row, const ItemTablePullResult& topLevelResult,
                        const ItemTablePullContext& context);
    void SpendRolls(int rolls);

    Ref<ItemTableDB::Collection> m_Table;
    ItemTablePullResult m_Result;
    int m_MaxSlots = 0;
    int m_MaxRolls = 0;
    int m_RollsPerformed = 0;
    std::vector<Ref<ItemTableData>> m_RandomPool;
    std::vector<Ref<ItemTableData>> m_GuaranteedPool;
};
