/*
 * Spawns a single enemy mob by its ID, replacing the one before it. Room setup, a switch and the
 * spawn menu all end in SpawnUnitCoroutine, which clears the old unit and its bundle, loads the
 * new one over several frames and then places it. m_ActiveHandle is the hold on the mob's AI tree,
 * with -1 for none: it is taken when setup is complete and given back when the room becomes
 * active.
 */
#include "debug/sandbox/pelmar_sandbox_spawner.h"

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/mob_data.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/loading/unit_loader.h"
#include "content/bundles/content_abm.h"
#include "core/logging/debug_util.h"
#include "core/time/chrono.h"
#include "engine/reflect/register.h"
#include "rooms/spawners/room_item_spawner_debug_data_ref.h"
#include "run/bundle_unit_handle.h"

QUOR_REGISTER(PelmarSandboxSpawner) {
    QUOR_FIELDS(m_MobID);
}

Ref<CombatUnit> PelmarSandboxSpawner::Unit() const {
    return m_Unit ? m_Unit : nullptr;
}

void PelmarSandboxSpawner::Awake() {
    RoomItemSwitchable::Awake();
    Chrono::Register(this, 0);
}

void PelmarSandboxSpawner::OnDestroy() {
    Chrono::Deregister(this);
    RoomItemSwitchable::OnDestroy();
}

void PelmarSandboxSpawner::OnInitialize() {
    RoomItemSwitchable::OnInitialize();
    // Data of another kind leaves m_MobID as it was.
    if (const auto entry = Cast<Rooms::RoomItemSpawnerDebugDataRef>(Data())) m_MobID = entry->m_MobID;
}

Routine PelmarSandboxSpawner::OnInternalSetup() {
    // Setup waits for the spawn to end, so that the unit is there to be held when
    // OnInternalSetupAndSkinningComplete runs.
    if (SwitchCount() < 1) co_await SpawnUnitCoroutine();
}

void PelmarSandboxSpawner::OnUpdate(double) {
    // m_Spawned makes this happen once: switching off and on again spawns nothing more. An empty
    // ID does not use up that one spawn.
    if (SwitchCount() > 0 && !m_Spawned && SwitchedOn() && !m_MobID.empty()) {
        m_Spawned = true;
        SpawnUnit(m_MobID);
    }
}

void PelmarSandboxSpawner::SpawnUnit(const std::string& unitName) {
    m_MobID = unitName;
    StartRoutine(SpawnUnitCoroutine());
}

Routine PelmarSandboxSpawner::SpawnUnitCoroutine() {
    if (m_MobID.empty()) co_return;
    Ref<MobData> mob;
    if (!MobDB::TryGet(m_MobID, mob)) {
        Core::DebugUtil::DevException(
            Concat("PelmarSandboxSpawner.SpawnUnitCoroutine() Invalid unit (missing from MobDB) ", m_MobID));
        co_return;
    }
    const Ref<CombatUnitManager> units = CombatUnitManager::Get();
    if (const Ref<CombatUnit> previous = Unit(); previous && units) {
        units->Despawn(previous->GetID(), false);
        // The hold was on the unit that goes; the next one starts free.
        m_ActiveHandle = -1;
    }
    // The old bundle is unloaded only after the unit made from it has been despawned. The exchange
    // clears m_Handle before Unload runs.
    if (m_Handle) std::exchange(m_Handle, nullptr)->Unload();

    Ref<MobStatData> statRow;
    // A mob without a stat row still spawns, with empty stats.
    const Ref<AppliedStats> stats =
        MobStatDB::TryGet(m_MobID, statRow) ? statRow->Apply() : AppliedStats::CreateEmpty();
    // The local reference keeps this load's handle through the wait, whatever m_Handle comes to
    // hold meanwhile.
    const Ref<BundleUnitHandle> handle = m_Handle = ContentABM::LoadUnitAsync(mob, stats);
    while (!handle->IsDone()) co_await NextFrame{};

    if (!units || !handle->IsValid()) co_return;
    m_Unit = units->Spawn(*handle, GetTransform()->Position(), engine::AngleAxis(180, engine::Axis::Up), Team::TeamB);
    if (const Ref<UnitLoader> loader = Director::GetOrCreate<UnitLoader>()) loader->StartLoadingUnit(handle->UnitID());
}

void PelmarSandboxSpawner::OnInternalSetupAndSkinningComplete() {
    const Ref<CombatUnit> unit = Unit();
    // A hold already taken is kept, since a second one would overwrite the only handle that can
    // release the first.
    if (!unit || m_ActiveHandle >= 0) return;
    if (const Ref<AITreeBehaviour> tree = unit->GetSharedComponent<AITreeBehaviour>())
        m_ActiveHandle = tree->GetTreeActiveHandle(unit->GetSceneObject()->Name());
}

void PelmarSandboxSpawner::OnRoomActive() {
    const Ref<CombatUnit> unit = Unit();
    if (!unit || m_ActiveHandle < 0) return;
    if (const Ref<AITreeBehaviour> tree = unit->GetSharedComponent<AITreeBehaviour>())
        tree->ReleaseTreeActiveHandle(m_ActiveHandle, unit->GetSceneObject()->Name());
    m_ActiveHandle = -1;
}
