/*
 * Narrows down where promotions happen, from rooms to waves. `EncounterBasedRoomFinder` reduces
 * the run's layouts to room indices, `RandomRoomSelector` picks some of those given in its
 * context, and a wave selector answers for each wave whether it is promoted. The wave selectors
 * keep their choice for the room they last drew for, so their answers depend on the calls for one
 * room coming together.
 */
#include "combat/enemies/promotion/promotion_selection.h"

#include <limits>

#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/promotion_random.h"
#include "content/loaders/asset_loader.h"
#include "engine/base/exception.h"
#include "engine/base/strings.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/spawners/room_item_spawner_mob_legacy.h"
#include "rooms/spawners/room_item_spawner_mob_role.h"

RoomIndex::RoomIndex(int32_t value) : m_Value(value) {
    if (value < 0) throw engine::OutOfRangeException("Room index can not be negative (Parameter 'value')");
}

std::string RoomIndex::ToString() const {
    return std::to_string(m_Value);
}

RoomSelectionContext::RoomSelectionContext(OrderedSet<RoomIndex> promotableRooms,
                                           const Ref<ChapterUnitPromotionData>& promotionData)
    : PromotableRooms(std::move(promotableRooms)), PromotionData(promotionData) {
    if (!PromotionData) throw engine::ArgumentNullException("promotionData");
}

std::string GetPromotableRooms(const OrderedSet<RoomIndex>& rooms) {
    std::vector<std::string> texts;
    for (const RoomIndex& room : rooms) texts.push_back(room.ToString());
    return engine::Join(",", texts);
}

// Promotable rooms.

bool EncounterBasedRoomFinder::HasMobSpawner(const RoomLayoutData& layout) {
    for (const Ref<Rooms::RoomItemDataRef>& entry : layout.RoomItemsRefs()) {
        if (!entry) continue;
        // Compares exact types, so an entry of a type derived from one of these two does not
        // count.
        const engine::Type& type = entry->GetType();
        if (&type == &TypeOf<Rooms::RoomItemSpawnerMobLegacyDataRef>() ||
            &type == &TypeOf<Rooms::RoomItemSpawnerMobRoleDataRef>())
            return true;
    }
    return false;
}

OrderedSet<RoomIndex> EncounterBasedRoomFinder::FindRooms(const std::vector<std::string>& layoutIDs,
                                                          const std::vector<bool>& promotable) {
    OrderedSet<RoomIndex> rooms;
    for (size_t counter = 0; counter < layoutIDs.size(); ++counter) {
        // Rooms past the end of `promotable` count as not allowed: with five layouts and three
        // marks, rooms 3 and 4 are left out.
        if (counter >= promotable.size() || !promotable[counter]) continue;
        Ref<RoomLayoutData> layout;
        if (!m_Loader->TryGet(layoutIDs[counter], layout)) continue;
        if (layout->Settings().LayoutType() == RoomSettings::LayoutTypeEnum::Hazard) continue;
        // Keeps the position in `layoutIDs`, not a running number of the rooms found.
        if (HasMobSpawner(*layout)) rooms.insert(RoomIndex(static_cast<int32_t>(counter)));
    }
    return rooms;
}

// Rooms.

RandomRoomSelector::RandomRoomSelector(const Ref<IRandom>& random) : m_Random(random) {
    if (!m_Random) throw engine::ArgumentNullException("random");
}

OrderedSet<int32_t> RandomRoomSelector::Select(const RoomSelectionContext* selectionContext) {
    if (!selectionContext) throw engine::ArgumentNullException("selectionContext");
    const ChapterUnitPromotionData& data = *selectionContext->PromotionData;
    const int maxRooms = data.MaxRooms();
    // 64 bits keep the subtraction and the product below from overflowing.
    const int64_t gap = data.MinRoomsBetweenPromotions();
    std::vector<int32_t> rooms;
    for (const RoomIndex& room : selectionContext->PromotableRooms) rooms.push_back(room.Value());
    // The gap is checked only against the last chosen room, which needs ascending order.
    std::ranges::sort(rooms);
    OrderedSet<int32_t> chosen;
    // Lies below `room - gap` for every room index and 32-bit gap, so the first room is never
    // rejected.
    int64_t last = std::numeric_limits<int32_t>::min();
    for (size_t i = 0; i < rooms.size(); ++i) {
        const int64_t room = rooms[i];
        const int left = maxRooms - static_cast<int>(chosen.size());
        if (left < 1) break;
        // With a gap of 1, choosing room 3 rules out room 4 and allows room 5.
        if (last >= room - gap) continue;
        const auto roomsLeft = static_cast<int64_t>(rooms.size() - i);
        // Spacing `left` promotions takes (left - 1) * (gap + 1) + 1 consecutive rooms. For rooms
        // 0 to 4, three promotions and a gap of 1, that is 5 of 5, so 0 is forced, and then 2 and
        // 4 in the same way. A forced room uses up no random value.
        const bool forced = int64_t{left - 1} * (gap + 1) + 1 >= roomsLeft;
        if (forced || m_Random->Value() <= static_cast<float>(left) / static_cast<float>(roomsLeft)) {
            chosen.insert(static_cast<int32_t>(room));
            last = room;
        }
    }
    return chosen;
}

// Waves.

MultipleWaveSelector::MultipleWaveSelector(const Ref<IRandom>& random, int maxWaves)
    : m_Random(random), m_MaxWaves(maxWaves) {
    if (maxWaves < 1) throw engine::OutOfRangeException("maxWaves must be at least 1 (Parameter 'maxWaves')");
    if (!m_Random) throw engine::ArgumentNullException("random");
}

bool MultipleWaveSelector::CanPromoteWave(const UnitSpawnArg& arg) {
    if (arg.TotalWaveCount < 2) return true;
    // Draws once per room and reuses the choice for its later waves. The initial -1 matches no
    // room index, so the first room draws too.
    if (arg.RoomIndex != m_lastRoomIndex) {
        SelectWaves(arg.TotalWaveCount);
        m_lastRoomIndex = arg.RoomIndex;
    }
    return m_SelectedWaves.contains(arg.CurrentWave);
}

void MultipleWaveSelector::SelectWaves(int totalWaves) {
    m_SelectedWaves.clear();
    for (int wave = 1; wave <= totalWaves; ++wave) {
        const int remaining = m_MaxWaves - static_cast<int>(m_SelectedWaves.size());
        if (remaining < 1) break;
        // The chance is the promotions left over the waves left. With two promotions and three
        // waves, wave 1 has 2/3; wave 2 then has 1/2 if wave 1 was chosen, and 2/2 if not.
        if (m_Random->Value() < static_cast<float>(remaining) / static_cast<float>(totalWaves - wave + 1))
            m_SelectedWaves.insert(wave);
    }
}

SingleWaveSelector::SingleWaveSelector(const Ref<IRandom>& random) : m_Random(random) {
    if (!m_Random) throw engine::ArgumentNullException("random");
}

bool SingleWaveSelector::CanPromoteWave(const UnitSpawnArg& arg) {
    if (arg.TotalWaveCount < 2) return true;
    if (arg.RoomIndex != m_LastPromotedRoomIndex) {
        // The end is exclusive, so three waves draw from [1, 4). Drawing again at each wave could
        // promote several waves of a room, or none.
        m_SelectedWave = m_Random->GetRange(1, arg.TotalWaveCount + 1);
        m_LastPromotedRoomIndex = arg.RoomIndex;
    }
    return arg.CurrentWave == m_SelectedWave;
}
