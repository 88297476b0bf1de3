/*
 * Spawns mobs wave by wave. TryChooseRole narrows a mob set to those that fit this spawner and
 * leaves the choice to the derived class; AssignMobToWave files a unit handle under its wave, and
 * StartWaveSpawn later makes that handle the active one and spawns it. Each start answers through
 * its callback, with the unit or with null.
 */
#include "rooms/spawners/room_item_spawner_mob_base.h"

#include "combat/enemies/mob_data.h"
#include "combat/enemies/mobs/mob_replacement.h"
#include "combat/units/combat_unit.h"
#include "combat/units/loading/unit_loader.h"
#include "core/logging/debug_util.h"
#include "core/pools/collection_pool.h"
#include "engine/reflect/register.h"
#include "fx/effects/fx_manager.h"
#include "rooms/skins/room_item_skin.h"
#include "rooms/spawners/so_spawner_mob_role.h"
#include "run/account_battle.h"
#include "run/bundle_unit_handle.h"

QUOR_REGISTER(Rooms::RoomItemSpawnerMobBase) {
    type.Abstract();
    QUOR_FIELDS(m_SpawnDelaySeconds);
}

namespace Rooms {

bool RoomItemSpawnerMobBase::TryChooseRole(const std::vector<Ref<MobData>>& mobSet, int waveIndex,
                                           Ref<SOSpawnerMobRole>& role, UnitSize& maxSize) {
    // Set before any choice is made, so the caller gets the size limit even when no role is found.
    maxSize = CalculateMaxMobSize();
    ListPool<Ref<MobData>>::Lease fitting;
    fitting->assign(mobSet.begin(), mobSet.end());
    // Runs from the back because an erase shifts only the entries behind it, which were already
    // tested. With four mobs, erasing entry 2 moves entry 3 down, and entry 1 comes next as
    // planned.
    for (auto i = static_cast<std::ptrdiff_t>(fitting->size()) - 1; i >= 0; --i) {
        const Ref<MobData>& mob = (*fitting)[i];
        if (!mob || mob->Size() > maxSize) fitting->erase(fitting->begin() + i);
    }
    return TryChooseRoleInternal(MobRoleChoiceContext{.MobSet = *fitting, .WaveIndex = waveIndex}, role);
}

void RoomItemSpawnerMobBase::AssignMobToWave(const Ref<BundleUnitHandle>& handle, int waveIndex) {
    std::string replacement;
    const Ref<MobReplacementDirector> replacements = Director::Get<MobReplacementDirector>();
    const Ref<UnitLoader> loader = Director::Get<UnitLoader>();
    // An event may swap the mob for another, whose handle then takes the wave. Without a
    // replacement the given handle is stored, even if null: such a wave exists but costs 0 and
    // spawns nothing.
    if (handle && replacements && loader &&
        replacements->HasEventWithMobReplacement(GetSceneObject().Get(), *handle, replacement)) {
        m_Waves[waveIndex] = loader->GetUnitHandle(replacement);
        return;
    }
    m_Waves[waveIndex] = handle;
}

float RoomItemSpawnerMobBase::GetSpawnCostForWave(int waveIndex) const {
    const auto found = m_Waves.find(waveIndex);
    if (found == m_Waves.end() || !found->second) return 0;
    const auto mob = Cast<MobData>(found->second->Data());
    // Unit data that is not mob data costs nothing, like a missing wave.
    return mob ? mob->EncounterCost() : 0;
}

void RoomItemSpawnerMobBase::StartWaveSpawn(SpawnComplete onComplete, Team team, int currentWave, int totalWaves) {
    const auto found = m_Waves.find(currentWave);
    if (found == m_Waves.end()) return onComplete(nullptr);
    m_ActiveBundledUnit = found->second;
    // With one wave in all, the spawn and the callback happen within this call. With three, each
    // of them, the first included, shows the effect and waits before it spawns.
    if (totalWaves > 1) {
        StartRoutine(DelayedSpawn(std::move(onComplete), team));
        return;
    }
    onComplete(TrySpawnMob(team) ? ActiveUnit() : nullptr);
}

Routine RoomItemSpawnerMobBase::DelayedSpawn(SpawnComplete onComplete, Team team) {
    if (m_SpawnEffect) Core::FXManager::Spawn(m_SpawnEffect, GetTransform(), true, true);
    co_await engine::WaitSeconds(m_SpawnDelaySeconds);
    // A refused spawn and one that made no unit both reach the callback as null, so the caller is
    // never left waiting on either.
    onComplete(TrySpawnMob(team) ? ActiveUnit() : nullptr);
}

bool RoomItemSpawnerMobBase::TrySpawnMob(Team team) {
    const auto battle = Director::Get<AccountBattle>();
    // Nothing spawns without a battle whose context is valid.
    if (!battle || !battle->ContextIsValid()) return false;
    Vector3 position;
    Quaternion rotation;
    GetSpawnerPositionAndRotation(position, rotation);
    if (!TrySpawnUnit(position, rotation, team)) return false;
    // The base class may have taken a hold if the room's state is unknown. Once the room has
    // started, its Active call is past and would not free this unit, so the hold is given back
    // here.
    if (ActiveUnit() && m_Started && m_Handle >= 0) ReleaseHold();
    return true;
}

void RoomItemSpawnerMobBase::OnRoomActive() {
    m_Started = true;
    RoomItemSpawnerBase::OnRoomActive();
}

void RoomItemSpawnerMobBase::GetSpawnerPositionAndRotation(Vector3& position, Quaternion& rotation) const {
    position = GetTransform()->Position();
    rotation = GetTransform()->Rotation();
}

void RoomItemSpawnerMobBase::OnSkinChanged() {
    // Without a skin the effect becomes null; a delayed spawn then shows none but waits just as
    // long.
    m_SpawnEffect = CurrentSkin() ? CurrentSkin()->SpawnEffect() : nullptr;
}

} // namespace Rooms
