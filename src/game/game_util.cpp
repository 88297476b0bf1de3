/*
 * Answers common questions about units, the main player and the current room, and opens the screen
 * that ends a battle. The functions keep no state of their own: they ask the unit registry, the
 * directors or the menu manager anew on each call, and handle a missing registry or chapter
 * director. Distances are measured on the ground, from x and z alone, with a unit's x extent as
 * its radius.
 */
#include "game/game_util.h"

#include <algorithm>
#include <cmath>

#include "combat/enemies/targeting_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "engine/base/format.h"
#include "items/dispensers/item_dispenser_data.h"
#include "items/inventory.h"
#include "liveops/events/ui/event_battle_complete_menu.h"
#include "rooms/bounds/room_bounds.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/chapter_director.h"
#include "run/chapters/chapter_room_list.h"
#include "run/loot/loot_manager.h"
#include "run/ui/battle_complete_menu.h"
#include "run/ui/battle_hud_menu.h"
#include "ui/menus/menu_manager.h"

namespace GameUtil {

Team GetEnemyTeam(Team team) {
    switch (team) {
        case Team::TeamA: return Team::TeamB;
        case Team::TeamB: return Team::TeamA;
        default: return Team::None;
    }
}

bool IsValidTarget(const CombatUnit& unit) {
    // A unit without health counts as alive, while one without targeting is never a valid target.
    if (unit.GetHealth() && unit.GetHealth()->IsDead()) return false;
    return unit.GetTargeting() && unit.GetTargeting()->IsTargetable();
}

namespace {

bool InRange(Vector3 a, Vector3 b, float reach, bool precise) {
    const float x = a.x - b.x;
    const float z = a.z - b.z;
    // Squares are compared, which saves a square root, so the bound must not be negative. With a
    // reach of 3 and units exactly 3 apart, precise tests 9 < 9 and fails; otherwise 9 < 9.0601
    // holds.
    const float bound = reach + (precise ? 0.0f : 0.01f);
    return x * x + z * z < bound * bound;
}

} // namespace

bool UnitsInRange(const CombatUnit& a, const CombatUnit& b, float range, bool precise) {
    return InRange(a.GetPosition(), b.GetPosition(), a.GetExtents().x + b.GetExtents().x + range, precise);
}

bool UnitCollidersInRange(const CombatUnit& a, const CombatUnit& b, float range, bool precise) {
    return InRange(a.GetRootPosition(), b.GetRootPosition(), a.GetExtents().x + b.GetExtents().x + range, precise);
}

float DistanceBetweenUnits(const CombatUnit& a, const CombatUnit& b, bool allowNegative) {
    const Vector3 offset = a.GetPosition() - b.GetPosition();
    // For positions 5 apart and extents of 1 and 1.5 this gives 2.5. At the same spot it gives
    // -2.5, which becomes 0 unless allowNegative.
    const float distance = std::sqrt(offset.x * offset.x + offset.z * offset.z) - a.GetExtents().x - b.GetExtents().x;
    return allowNegative ? distance : std::max(distance, 0.0f);
}

bool IsMainPlayer(const CombatUnit& unit) {
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    return manager && manager->IsMainPlayer(unit);
}

bool TryGetMainPlayer(Ref<CombatUnit>& unit) {
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (manager) return manager->TryGetMainPlayer(unit);
    unit = nullptr;
    return false;
}

Ref<Object> MainPlayerComponent(const CombatUnit& player, const engine::Type& type) {
    return player.GetSharedComponent(type);
}

int32_t CreateUnitID(int32_t clientID, int32_t uniqueID) {
    // The client sits above the low eight bits: client 2 and unique 5 give 5 | 512 = 517, which
    // UnitIDToString writes as 0205.
    return uniqueID | (clientID << 8);
}

std::string UnitIDToString(int32_t unitID) {
    return Format("{0:X4}", unitID);
}

Ref<RoomBounds> GetRoomBounds() {
    if (const auto director = Director::Get<ChapterDirector>()) return director->Bounds();
    Core::DebugUtil::DevException("GameUtil.GetRoomBounds() Can only be called when ChapterDirector exists");
    // Gives the caller bounds to work with instead of null. Each such call makes a new object, so
    // changes to it are not seen by the next caller.
    return New<RoomBounds>();
}

bool TryGetCurrentRoomIndex(int& index) {
    const auto director = Director::Get<ChapterDirector>();
    index = director ? director->CurrentRoomIndex() : -1;
    return static_cast<bool>(director);
}

bool TryGetCurrentRoomListData(Ref<ChapterRoomListData>& row) {
    const auto director = Director::Get<ChapterDirector>();
    // Cleared first, because the lookup below is skipped when there is no director.
    row = nullptr;
    return director && director->TryGetChapterRoomListData(row);
}

bool TryGetPuzzleLootForCurrentRoom(Ref<ItemDispenserData>& dispenser, Inventory& loot) {
    Ref<ChapterRoomListData> row;
    int index = -1;
    // The order matters: the row must be filled before it is asked for its dispenser, and the loot
    // lookup needs both the dispenser's ID and the room index.
    if (!TryGetCurrentRoomListData(row) || !TryGetCurrentRoomIndex(index) || !row->TryGetPuzzleDispenser(dispenser))
        return false;
    return Director::GetOrCreate<LootManager>()->TryGetPreRolledLoot(dispenser->ID(), index, loot);
}

void OpenBattleCompleteMenu(bool chapterComplete, bool canRevive) {
    if (!MenuManager::Exists()) return;
    const Ref<MenuManager> menus = MenuManager::Instance();
    // Under the pause menu (a run left through Home) the HUD is not the top menu, and only the top menu can close;
    // the results then cover it, and leaving the battle takes it down with the other menus.
    if (menus->IsMenuOnTopOfStack(TypeOf<BattleHUDMenu>())) menus->CloseMenu<BattleHUDMenu>();
    const auto data = New<BattleCompleteMenuData>(chapterComplete, canRevive);
    const auto battle = Director::Get<AccountBattle>();
    // Without a battle or its context the type is Undefined, which ends at the general screen
    // below.
    const auto type =
        battle && battle->Context() ? battle->Context()->GetBattleType() : BattleContext::BattleType::Undefined;
    if (type == BattleContext::BattleType::Dungeon) {
        menus->OpenMenu<DungeonBattleCompleteMenu>(data);
        return;
    }
    if (type == BattleContext::BattleType::Event) {
        // This screen gets data of its own type, so chapterComplete and canRevive do not reach it.
        menus->OpenMenu<EventBattleCompleteMenu>(New<EventBattleCompleteMenuData>());
        return;
    }
    menus->OpenMenu<BattleCompleteMenu>(data);
}

} // namespace GameUtil
