/*
 * Keeps what a dispenser gave: a roll as one inventory per source, and a use as deltas, costs and
 * rewards. The ItemDispenserResult constructor works out costs and rewards once. Table rewards
 * come from the deltas, while other kinds take theirs from a new result instance.
 */
#include "items/dispensers/item_dispenser_result.h"

#include "core/logging/debug_util.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/item_commands.h"
#include "items/sets/item_set.h"

const std::string& ItemDispenserDataResultInstance::DispenserID() const {
    return m_Dispenser->ID();
}

void ItemDispenserDataResultInstance::GetItems(Inventory& inventory) const {
    inventory.clear();
    for (const auto& source : m_Sources) inventory.Combine(source.second);
}

void ItemDispenserDataResultInstance::AddSource(const Ref<IItemDispenserSource>& source, std::string itemID,
                                                int32_t quantity) {
    AddSource(source, Inventory{{std::move(itemID), quantity}});
}

// Sources are not merged here. Adding one twice makes two entries, and GetItems sums both.
void ItemDispenserDataResultInstance::AddSource(const Ref<IItemDispenserSource>& source, Inventory items) {
    m_Sources.emplace_back(source, std::move(items));
}

Ref<ItemDispenserResult> ItemDispenserResult::FromServerResponse(const Ref<ItemDispenserData>& dispenser,
                                                                 const UseItemDispenserResponse& response) {
    return New<ItemDispenserResult>(dispenser, response.rewards.items);
}

ItemDispenserResult::ItemDispenserResult(Ref<ItemDispenserData> dispenser, Inventory deltas, CostInDeltas costInDeltas)
    : m_Dispenser(std::move(dispenser)), m_Deltas(std::move(deltas)) {
    // Tests the member, because the parameter has been moved from by now.
    if (!m_Dispenser) return;

    const bool hasCost = ItemSetDB::TryGetItems(m_Dispenser->CostItemSetID(), m_Costs);
    if (!Is<ItemDispenserDataTable>(m_Dispenser)) {
        m_Dispenser->CreateResultInstance()->GetItems(m_Rewards);
    } else if (hasCost) {
        // The cost is added back only if the deltas include it. Paying 100 and winning 30 of one
        // currency arrives as -70, and -70 + 100 gives 30.
        DeriveRewards(costInDeltas == CostInDeltas::Yes ? m_Costs : Inventory());
    } else {
        m_Rewards = m_Deltas;
    }
}

void ItemDispenserResult::DeriveRewards(const Inventory& paid) {
    for (const auto& [id, delta] : m_Deltas) {
        // Widened before the addition, so that the sum is made in 64 bits. A result of 0 means the
        // item was only paid, and is neither a reward nor worth a warning.
        const int64_t won = int64_t{delta} + paid.Quantity(id);
        if (won > 0) {
            m_Rewards.Increase(id, won);
        } else if (won < 0) {
            Core::DebugUtil::Warning(
                Format("ItemDispenser {0} somehow gave out a negative value for '{1}' (value: {2}), but it isn't in "
                       "the CostData!",
                       m_Dispenser->ID(), id, won));
        }
    }
}
