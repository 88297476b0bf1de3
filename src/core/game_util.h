#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "combat/units/team.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/reflect/type.h"

class CombatUnit;

class ChapterRoomListData;
class Inventory;
class ItemDispenserData;
class RoomBounds;

namespace engine {
class BackgroundTask;
class Type;
class Camera;
class Transform;
} // namespace engine

/// Small operations that many areas of the game share.
namespace GameUtil {

inline constexpr int LAYER_INDEX_HITPLAYER = 11;
inline constexpr int LAYER_INDEX_HITENEMY = 12;
inline constexpr int LAYER_INDEX_TRIGGERROOMEXIT = 13;
inline constexpr int LAYER_INDEX_UNITMODEL = 15;
inline constexpr int LAYER_INDEX_ROOMITEMS = 16;
inline constexpr int LAYER_INDEX_ROOMWATER = 17;
inline constexpr int LAYER_INDEX_HITSHIELD = 18;
inline constexpr int LAYER_INDEX_MODELVIEWER = 21;
inline constexpr int LAYER_INDEX_ROOMENDGAP = 23;
inline constexpr int LAYER_INDEX_ROOMBOUNDS = 25;
inline constexpr int LAYER_INDEX_PATHGROUND = 27;
inline constexpr int LAYER_INDEX_PATHFLYING = 28;

/// Layer masks.
inline constexpr int LAYER_DEFAULT = 1;
inline constexpr int LAYER_PLAYER = 1 << LAYER_INDEX_HITPLAYER;
inline constexpr int LAYER_ENEMY = 1 << LAYER_INDEX_HITENEMY;
inline constexpr int LAYER_ROOMITEMS = 1 << LAYER_INDEX_ROOMITEMS;
inline constexpr int LAYER_ROOMWATER = 1 << LAYER_INDEX_ROOMWATER;
inline constexpr int LAYER_ROOMBOUNDS = 1 << LAYER_INDEX_ROOMBOUNDS;

inline constexpr float PROJECTILE_WALL_COLLISION_TEST_OFFSET = 0.1f;

bool IsTavorinBuild();
bool IsPublisherBuild();
bool IsAndroidBuild();
bool IsIOSBuild();

/// Whether the UI keeps touches from the world: all of them, or also those at this point.
bool IgnoreInput();
bool IgnoreInput(Vector2 screenPosition);

/// `None` has no enemy.
Team GetEnemyTeam(Team team);
/// The bone that moves a model: its motion root, else its root bone, else the node itself.
Ref<engine::Transform> GetMotionRoot(const Ref<engine::Transform>& node);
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

/// Maps 0 to 1 onto a fill that leaves a sliver showing at either end.
float PercentToBarFill(float percent);
/// The installed world camera while it has a camera, else the scene's main camera.
Ref<engine::Camera> GetMainCamera();

std::string MaskToString(const std::type_info& enumeration, int32_t mask);
/// The name of the one member whose place in `T` has its bit set, "Many..." for several, and nothing for none.
template <class T>
std::string MaskToString(int32_t mask) {
    return MaskToString(typeid(T), mask);
}
std::string TaskToString(const engine::BackgroundTask& task);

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
