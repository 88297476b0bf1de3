/*
 * Records the cells where random entries became water, then refuses those cells to other entries.
 * SetNotAllowedPositions has to run first, since an empty map allows everything.
 */
#include "rooms/random/room_item_spawn_blocker.h"

#include "core/logging/debug_util.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "rooms/puzzles/room_item_tile.h"
#include "rooms/random/room_random_item_director.h"
#include "rooms/spawners/room_item_spawner_random_item.h"

namespace Rooms {

void RoomItemSpawnBlocker::SetNotAllowedPositions(const std::vector<Ref<RoomItemDataRef>>& roomItemDataRefs) {
    m_NotAllowedPositions.clear();
    const auto director = Director::GetOrCreate<RoomRandomItemDirector>();
    // Each random entry gets its choice here, water or not, so the list's order also sets the
    // order of the seeded draws.
    for (const Ref<RoomItemDataRef>& entry : roomItemDataRefs) {
        const auto random = Cast<RoomItemSpawnerRandomItemDataRef>(entry);
        if (!random) continue;
        RoomRandomItemDirector::ChosenRoomItem chosen;
        if (!director->TryGetOrCreateChosenItem(*random, chosen)) {
            Core::DebugUtil::Error("This shouldn't happen. For some reason we couldn't create a chosen item");
            continue;
        }
        // Storing the ID lets the water entry itself pass the check below. If two share a cell,
        // the later one's ID stays.
        if (Is<RoomItemWater>(chosen.RoomItem)) m_NotAllowedPositions[GetItemIntegerPosition(*random)] = random->ID();
    }
}

bool RoomItemSpawnBlocker::IsRoomItemAllowedToSpawn(const RoomItemDataRef& roomItemDataRef) const {
    const auto found = m_NotAllowedPositions.find(GetItemIntegerPosition(roomItemDataRef));
    return found == m_NotAllowedPositions.end() || found->second == roomItemDataRef.ID();
}

int32_t RoomItemSpawnBlocker::GetItemIntegerPosition(const RoomItemDataRef& itemDataRef) {
    const Vector3 position = itemDataRef.Position();
    // x = 3 and z = 2 give 3 + 2 × 100000 = 200003.
    const float key = position.x + position.z * static_cast<float>(TILEKEY);
    return engine::ToInt(key);
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomItemSpawnBlocker) {}
