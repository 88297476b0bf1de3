#pragma once

#include <cstdint>
#include <string>

#include "combat/units/team.h"
#include "engine/base/ref.h"
#include "engine/reflect/type.h"

class CombatUnit;

class ChapterRoomListData;
class Inventory;
class ItemDispenserData;
class RoomBounds;

/// Small operations of the game's own that many of its areas share: units, the main player, rooms and runs.
namespace GameUtil {

inline constexpr float PROJECTILE_WALL_COLLISION_TEST_OFFSET = 0.1f;

/// `None` has no enemy.
Team GetEnemyTeam(Team team);
/// A `uniqueID` above 255 runs into the client's bits.
int32_t CreateUnitID(int32_t clientID, int32_t uniqueID);
std::string UnitIDToString(int32_t unitID);

/// Not dead, and targetable by its main targeting.
bool IsValidTarget(const CombatUnit& unit);
/// The ground distance between the two positions is below both extents and the range, and 0.01 more unless precise.
bool UnitsInRange(const CombatUnit& a, const CombatUnit& b, float range, bool precise);
/// The same between the motion roots.
bool UnitCollidersInRange(const CombatUnit& a, const CombatUnit& b, float range, bool precise);
/// The ground distance between the two positions less both extents; at least 0 unless `allowNegative`.
float DistanceBetweenUnits(const CombatUnit& a, const CombatUnit& b, bool allowNegative);
/// False without a unit registry.
bool IsMainPlayer(const CombatUnit& unit);
bool TryGetMainPlayer(Ref<CombatUnit>& unit);
Ref<Object> MainPlayerComponent(const CombatUnit& player, const engine::Type& type);
/// The main player's shared component of that class.
template <class T>
bool TryGetMainPlayerComponent(Ref<T>& component) {
    Ref<CombatUnit> player;
    component = TryGetMainPlayer(player) ? Cast<T>(MainPlayerComponent(*player, TypeOf<T>())) : nullptr;
    return component != nullptr;
}

/// The current room's bounds. Without a chapter director it is a developer error, and fresh 1 x 1 bounds.
Ref<RoomBounds> GetRoomBounds();
/// False outside a run.
bool TryGetCurrentRoomIndex(int& index);
bool TryGetCurrentRoomListData(Ref<ChapterRoomListData>& row);
/// The puzzle dispenser of the current room and what it was rolled to at the start of the run.
bool TryGetPuzzleLootForCurrentRoom(Ref<ItemDispenserData>& dispenser, Inventory& loot);
/// Closes the battle HUD and opens the end screen that fits the run's kind.
void OpenBattleCompleteMenu(bool chapterComplete, bool canRevive);

} // namespace GameUtil
