/*
 * Spawns combat units from bundle handles, finds them by id or squad, and runs their AI in each
 * update. A spawned unit waits in a queue until that queue is worked off, where it gets its first
 * AI update and only then joins the unit list. The update pass walks the list in a circle from a
 * start slot that moves on to the next filled one, and uses records kept per slot so that some
 * simulated units can skip the general update call. Spawns, kills and removals are announced
 * through `BattleMessage`.
 */
#include "combat/units/combat_unit_manager.h"

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/enemies/targeting_behaviour.h"
#include "combat/processes/processor.h"
#include "combat/space/unit_query.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/presentation/unit_model_behaviour.h"
#include "combat/units/unit_data.h"
#include "core/logging/debug_util.h"
#include "engine/anim/animator.h"
#include "engine/base/destroyed_count.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game_util.h"
#include "run/battle_message.h"
#include "run/bundle_unit_handle.h"

using Core::DebugUtil::Error;

QUOR_REGISTER(NewUnitQueue) {
    // The combat unit manager adds it beside itself.
    type.Mark(engine::MadeByCode{});
}
QUOR_REGISTER(CombatUnitManager) {}

// Handles only the units queued when the call begins. An AI update may spawn more and grow this
// list, so the loop goes by index and copies each reference instead of holding one into the
// vector.
void NewUnitQueue::UpdateQueue(bool lateUpdate) {
    if (m_NewUnits.empty()) return;
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    const size_t count = m_NewUnits.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<CombatUnit> unit = m_NewUnits[i];
        if (!unit) continue;
        unit->UpdateAI();
        if (manager) manager->AddUnit(unit);
        // A unit that arrives after this frame's animation pass is posed here, so that it is not drawn unposed.
        if (lateUpdate) {
            if (const Ref<engine::Animator> animator = unit->GetComponentInChildren<engine::Animator>())
                animator->Update(engine::Time::DeltaTime());
        }
    }
    // With three units queued and one added during the loop, the first three go and the fourth
    // waits for the next call. Empty references are dropped as well.
    m_NewUnits.erase(m_NewUnits.begin(), m_NewUnits.begin() + static_cast<std::ptrdiff_t>(count));
}

CombatUnitManager::CombatUnitManager() : m_Query(std::make_unique<UnitQuery>(m_UnitList)) {
    // Matches the unit list's capacity, so rebuilding the records allocates nothing until the list
    // outgrows it.
    m_AIRecords.reserve(m_UnitList.capacity());
    m_AIRecordRefs.reserve(m_UnitList.capacity());
}

// Defined here, where `UnitQuery` is a complete type, as the unique pointer needs in order to
// delete it.
CombatUnitManager::~CombatUnitManager() = default;

// Every caller shares one query, and each call clears it, so finish with one query before asking
// for the next.
UnitQuery& CombatUnitManager::GetQuery() {
    m_Query->Clear();
    return *m_Query;
}

bool CombatUnitManager::TryGet(Ref<CombatUnitManager>& manager) {
    manager = s_Singleton;
    return static_cast<bool>(manager);
}

void CombatUnitManager::Awake() {
    s_Singleton = this;
    m_NewUnits = GetSceneObject()->AddComponent<NewUnitQueue>();
}

void CombatUnitManager::OnDestroy() {
    // If another manager has since taken the singleton in its `Awake`, the end of this one must
    // not clear it.
    if (s_Singleton == this) s_Singleton = nullptr;
}

Ref<CombatUnit> CombatUnitManager::GetMainPlayer() const {
    return m_MainPlayer;
}

bool CombatUnitManager::TryGetMainPlayer(Ref<CombatUnit>& unit) const {
    // A destroyed player tests false even while the reference still holds it; the caller then gets
    // a plain null, where `GetMainPlayer` returns the reference as it stands.
    unit = m_MainPlayer ? m_MainPlayer : nullptr;
    return static_cast<bool>(unit);
}

bool CombatUnitManager::IsMainPlayer(const CombatUnit& unit) const {
    return IsMainPlayer(unit.GetID());
}

Ref<CombatUnit> CombatUnitManager::GetUnit(int id, bool includeNewUnits) const {
    if (Ref<CombatUnit> unit = UnitManagerT::GetUnit(id)) return unit;
    if (!includeNewUnits) return nullptr;
    for (const Ref<CombatUnit>& unit : m_NewUnits->GetNewUnits()) {
        if (unit && unit->GetID() == id) return unit;
    }
    return nullptr;
}

std::vector<Ref<CombatUnit>> CombatUnitManager::GetSquad(int squadID) const {
    std::vector<Ref<CombatUnit>> squad;
    // Units in no squad carry -1, so without this check asking for -1 would gather all of them.
    if (squadID < 0) return squad;
    for (const Ref<CombatUnit>& unit : m_UnitList) {
        // A unit without a health component counts as living. Units still in the queue are not
        // searched.
        if (unit && unit->GetSquad() == squadID && !(unit->GetHealth() && unit->GetHealth()->IsDead())) {
            squad.push_back(unit);
        }
    }
    return squad;
}

Ref<CombatUnit> CombatUnitManager::Spawn(const BundleUnitHandle& handle, Vector3 position, Quaternion rotation,
                                         Team team, bool reviving, const Ref<CombatUnit>& spawnedBy) {
    if (!handle.IsValid()) {
        Error("UnitManager.SpawnInternal() Invalid handle");
        return nullptr;
    }
    const Ref<engine::SceneObject> unitTemplate = handle.UnitAsset();
    const Ref<engine::SceneObject> object = Instantiate(unitTemplate);
    object->GetTransform()->SetPositionAndRotation(position, rotation);
    const Ref<CombatUnit> unit = object->GetComponent<CombatUnit>();
    if (!unit) {
        Error("UnitManager.SpawnInternal() Unit prefab does not have Unit component ", unitTemplate->Name());
        engine::DestroyImmediate(object);
        return nullptr;
    }
    unit->SetReviving(reviving);
    const Ref<engine::SceneObject> model = Instantiate(handle.ModelAsset());
    model->GetTransform()->SetPositionAndRotation(position, rotation);
    unit->AssignModel(model->AddComponent<UnitModelBehaviour>());

    const int id = GetNextUnitID();
    const bool hero = Is<ToonData>(handle.Data());
    // The id is set before `Register` and the reference only after it, so during registration
    // `GetMainPlayer` still returns the earlier player.
    if (hero) m_MainPlayerID = id;
    object->SetName(Concat(engine::ToString(team), "_", handle.UnitID(), "_", GameUtil::UnitIDToString(id)));
    unit->Register(id, handle.Data(), handle.GetStats(), team, -1);
    // Until the queue is next worked off, `GetUnit` finds this unit only with `includeNewUnits`.
    m_NewUnits->Add(unit);
    if (hero) m_MainPlayer = unit;
    BattleMessage::Route(BattleMessage::Type::OnUnitSpawned,
                         BattleMessage::UnitSpawnedData{.Unit = unit, .SpawnedBy = spawnedBy});
    return unit;
}

void CombatUnitManager::Despawn(int unitID, bool immediately) {
    const Ref<CombatUnit> unit = UnitManagerT::GetUnit(unitID);
    if (!unit) return Error("[UnitManager] DespawnInternal, no unit with id ", GameUtil::UnitIDToString(unitID));
    if (immediately) {
        unit->DestroyImmediate();
    } else {
        unit->SafeDestroy();
    }
}

void CombatUnitManager::RemoveUnit(int id) {
    UnitManagerT::RemoveUnit(id);
    BattleMessage::Route(BattleMessage::Type::OnUnitDespawned, NullMessageData::Empty);
}

// Only announces the death; the unit keeps its slot in the list until `RemoveUnit`.
void CombatUnitManager::KillUnit(CombatUnit& unit) {
    BattleMessage::Route(BattleMessage::Type::OnUnitKilled, &unit);
}

void CombatUnitManager::UpdateNewUnits() {
    m_NewUnits->UpdateQueue(false);
}

// With four filled slots and the index at 1, the index advances to 2 and the units update in the
// order 2, 3, 0, 1. The queue comes last, so a unit joining there is not updated twice in one
// pass.
void CombatUnitManager::Update() {
    if (!m_UpdateEnabled) return;
    BaseTargetingBehaviour::ReplenishTokens();
    AdvanceUpdateIndex();
    KeepAIRecords();
    const int count = static_cast<int>(m_UnitList.size());
    for (int k = 0; k < count; ++k) {
        const size_t slot = static_cast<size_t>((m_UpdateIndex + k) % count);
        const Ref<CombatUnit> unit = m_UnitList[slot];
        if (unit) UpdateAI(slot, unit);
    }
    UpdateNewUnits();
}

// Records run parallel to the unit list, slot by slot, and are rebuilt when its stamp or size
// changes. An empty slot keeps a blank record.
void CombatUnitManager::KeepAIRecords() {
    if (m_AIStamp == ListStamp() && m_AIRecords.size() == m_UnitList.size()) return;
    m_AIStamp = ListStamp();
    m_AIRecords.resize(m_UnitList.size());
    m_AIRecordRefs.resize(m_UnitList.size());
    for (size_t slot = 0; slot < m_UnitList.size(); ++slot) {
        AIRecord& record = m_AIRecords[slot];
        AIRecordRefs& refs = m_AIRecordRefs[slot];
        record = {};
        refs = {};
        const Ref<CombatUnit>& unit = m_UnitList[slot];
        if (!unit) continue;
        record.Unit = unit.Get();
        refs.Processor = unit->Processor();
        refs.Health = unit->GetHealth();
        refs.Main = unit->GetTargeting();
        record.Simulated = dynamic_cast<const SimulatedUnit*>(unit.Get()) != nullptr;
        record.MainAlone = record.Simulated && static_cast<const SimulatedUnit&>(*unit).UpdatesByMainAlone();
    }
}

// Resolves the references to raw pointers, and again only once the count of destroyed objects has
// moved. A destroyed component then reads as null.
const CombatUnitManager::AIRecord& CombatUnitManager::See(AIRecord& record, const AIRecordRefs& refs) {
    const uint64_t destroyed = engine::DestroyedCount();
    if (record.SeenAt == destroyed) return record;
    record.Processor = refs.Processor ? refs.Processor.Get() : nullptr;
    record.Health = refs.Health ? refs.Health.Get() : nullptr;
    record.Main = refs.Main ? refs.Main.Get() : nullptr;
    record.SeenAt = destroyed;
    return record;
}

void CombatUnitManager::UpdateAI(size_t slot, const Ref<CombatUnit>& unit) {
    // A slot emptied and filled again during the pass is not the unit its record was made for.
    AIRecord* record = slot < m_AIRecords.size() && m_AIRecords[slot].Unit == unit.Get() ? &m_AIRecords[slot] : nullptr;
    if (!record || !record->MainAlone) {
        unit->UpdateAI();
        // A simulated unit settles on its main targeting at its first update, and keeps it.
        if (record && record->Simulated)
            record->MainAlone = static_cast<const SimulatedUnit&>(*unit).UpdatesByMainAlone();
        return;
    }
    // As `SimulatedUnit::UpdateAI` does for such a unit. A processor that is gone, but not yet released, still
    // takes its update through its reference, as it would there.
    const AIRecordRefs& refs = m_AIRecordRefs[slot];
    if (::Processor* const processor = See(*record, refs).Processor)
        processor->Update();
    else
        refs.Processor->Update();
    // Seen again: the processor's update may have destroyed something.
    const AIRecord& seen = See(*record, refs);
    // A dead unit drops its target instead of looking for one; a unit without health is treated as
    // alive.
    if (seen.Health && seen.Health->IsDead()) {
        if (seen.Main) seen.Main->ClearTarget();
    } else if (seen.Main) {
        seen.Main->UpdateTarget();
    }
}

// Moves to the next filled slot, wrapping round: from 3 of 5 with slot 4 empty and slot 0 filled,
// it goes to 0. If every other slot is empty, the index stays.
void CombatUnitManager::AdvanceUpdateIndex() {
    const int count = static_cast<int>(m_UnitList.size());
    if (count <= 1) return;
    for (int k = 1; k < count; ++k) {
        const int slot = (m_UpdateIndex + k) % count;
        if (m_UnitList[static_cast<size_t>(slot)]) {
            m_UpdateIndex = slot;
            return;
        }
    }
}
