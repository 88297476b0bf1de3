/*
 * Answers which item a random entry stands for, through two caches: one by entry ID and, behind
 * it, one by group. Only when both miss is a weighted draw made from the seeded source.
 * ClearGroups empties both together, so no entry keeps a choice whose group has been forgotten.
 */
#include "rooms/random/room_random_item_director.h"

#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "rooms/items/room_item.h"
#include "rooms/spawners/room_item_spawner_random_item.h"
#include "run/seed_director.h"

namespace Rooms {

void RoomRandomItemDirector::ClearGroups() {
    m_GroupedRandomItemsDic.clear();
    m_ChosenRandomRoomItems.clear();
}

bool RoomRandomItemDirector::TryGetOrCreateChosenItem(const RoomItemSpawnerRandomItemDataRef& entry,
                                                      ChosenRoomItem& chosen) {
    if (const auto found = m_ChosenRandomRoomItems.find(entry.ID()); found != m_ChosenRandomRoomItems.end()) {
        chosen = found->second;
        return true;
    }
    if (entry.RoomRandomItemSO && TryGetRandomItem(entry.Group, *entry.RoomRandomItemSO, chosen)) {
        // Only successes are stored, so a failed entry tries again on its next request.
        m_ChosenRandomRoomItems.emplace(entry.ID(), chosen);
        return true;
    }
    chosen = {};
    return false;
}

bool RoomRandomItemDirector::TryGetRandomItem(int32_t group, const RoomRandomItemSO& list, ChosenRoomItem& chosen) {
    // A group's first choice wins even if a later entry brings a different list; the index still
    // refers to the first list.
    if (const auto found = m_GroupedRandomItemsDic.find(group); found != m_GroupedRandomItemsDic.end()) {
        chosen = found->second;
        return true;
    }
    float total = 0;
    for (const WheightedRoomItem& item : list.RandomItems) {
        if (HasWeightToRollRandomItem(item)) total += item.Weight;
    }
    const int32_t index = PickByWeight(list.RandomItems, DrawUpTo(total));
    if (index < 0) {
        Core::DebugUtil::DevException(
            Format("This shouldn't happen. No RoomItem were select from a List of [{0} with a total Weight of [{1}]",
                   list.RandomItems.size(), total));
        chosen = {};
        return false;
    }
    chosen = {.Index = index, .RoomItem = At(list.RandomItems, index).RoomItem, .RoomItemDataRef = nullptr};
    // Group -1 is not stored, otherwise all ungrouped entries would share one result.
    if (group != -1) m_GroupedRandomItemsDic.emplace(group, chosen);
    return true;
}

// With weights 2, -1 and 3, a roll of 1.5 gives index 0 and a roll of 2.5 gives index 2, as the
// negative entry is skipped.
int32_t RoomRandomItemDirector::PickByWeight(const std::vector<WheightedRoomItem>& items, float roll) {
    float sum = 0;
    for (int32_t index = 0; index < CountOf(items); ++index) {
        if (!HasWeightToRollRandomItem(items[index])) continue;
        sum += items[index].Weight;
        // Because equality counts, a roll of 0 picks the first entry that is not negative, even
        // one of weight 0.
        if (sum >= roll) return index;
    }
    // Reached for an empty list or one with only negative weights.
    return -1;
}

float RoomRandomItemDirector::DrawUpTo(float total) {
    return ::Director::GetOrCreate<SeedDirector>()->Range(0.0f, total, SeedDirector::SeedSources::RoomRandomItems);
}

int32_t RoomRandomItemDirector::GetChosenItemIndexByItemID(int32_t itemID) const {
    // Only looks up; the entry must have been chosen beforehand.
    if (const auto found = m_ChosenRandomRoomItems.find(itemID); found != m_ChosenRandomRoomItems.end())
        return found->second.Index;
    Core::DebugUtil::Error(Format("[Room Random Item Director] - Couldn't find Chosen Item for Item [{0}]]", itemID));
    return -1;
}

} // namespace Rooms

QUOR_REGISTER(WheightedRoomItem) {
    QUOR_FIELDS(Weight, RoomItem);
}

QUOR_REGISTER(RoomRandomItemSO) {
    QUOR_FIELDS(RandomItems);
}

QUOR_REGISTER(Rooms::RoomRandomItemDirector) {}
