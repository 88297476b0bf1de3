/*
 * Spawns and despawns one unit, and holds the AI tree of a unit that arrives before the room is
 * Active. A spawn before Active or the end of setup takes the hold; its handle stays in m_Handle,
 * where a negative value means none. m_ActiveBundledUnit must be set first, as a spawn without it
 * is refused.
 */
#include "rooms/spawners/room_item_spawner_base.h"

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/units/combat_unit_manager.h"
#include "engine/reflect/register.h"
#include "rooms/current_room.h"
#include "run/battle_message.h"
#include "run/bundle_unit_handle.h"

QUOR_REGISTER(Rooms::RoomItemSpawnerBase) {}

namespace Rooms {

Ref<CombatUnit> RoomItemSpawnerBase::ActiveUnit() const {
    return m_ActiveUnit ? m_ActiveUnit : nullptr;
}

bool RoomItemSpawnerBase::TrySpawnUnit(Vector3 position, Quaternion rotation, Team team) {
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    if (ActiveUnit() || !m_ActiveBundledUnit || !units) return false;
    const Ref<CombatUnit> unit = units->Spawn(*m_ActiveBundledUnit, position, rotation, team, m_Reviving);
    m_ActiveUnit = unit;
    // The attempt counts as made even without a unit, so callers must look at ActiveUnit() as well
    // as the result.
    if (!unit) return true;
    // Without a run the room's state is unknown, and a spawned unit is treated as spawned before Active.
    const std::optional<RoomStates> state = CurrentRoom::State();
    // Relies on the order of the enum: Pre and every state with a lower value count as before
    // Active.
    const bool beforeActive = !state || static_cast<int>(*state) <= static_cast<int>(RoomStates::Pre);
    if (beforeActive && m_Handle < 0) TakeHold();
    return true;
}

void RoomItemSpawnerBase::DespawnUnit() {
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    // The reference is not cleared here, so TrySpawnUnit keeps refusing until the old unit is
    // really destroyed.
    if (const Ref<CombatUnit> unit = ActiveUnit(); unit && units) units->Despawn(unit->GetID(), false);
}

void RoomItemSpawnerBase::OnInternalSetupAndSkinningComplete() {
    if (ActiveUnit() && m_Handle < 0) TakeHold();
}

void RoomItemSpawnerBase::OnRoomActive() {
    if (ActiveUnit() && m_Handle > 0) ReleaseHold();
}

void RoomItemSpawnerBase::TakeHold() {
    const Ref<CombatUnit> unit = ActiveUnit();
    if (!unit) return;
    // A unit without an AI tree leaves the handle negative, so a later call may try again.
    if (const Ref<AITreeBehaviour> tree = unit->GetSharedComponent<AITreeBehaviour>())
        m_Handle = tree->GetTreeActiveHandle(Name());
}

void RoomItemSpawnerBase::ReleaseHold() {
    const Ref<CombatUnit> unit = ActiveUnit();
    if (unit) {
        if (const Ref<AITreeBehaviour> tree = unit->GetSharedComponent<AITreeBehaviour>())
            tree->ReleaseTreeActiveHandle(m_Handle, Name());
    }
    // Reset even when the unit is already gone, so that the next unit can take a hold of its own.
    m_Handle = -1;
}

} // namespace Rooms
