/*
 * Turns an encounter group ID into an NPC in two steps: a snapshot of the hero's health and the
 * spawn counts is taken first, and the rows of the group are then judged with that snapshot in
 * hand. Requirements are rebuilt from their rows for each judgement. The hurt flag in the snapshot
 * comes from a handler on the hero's health object, which the message handlers attach, move to a
 * new health object and detach. Creating an NPC records its ID in one set, while spawn counts and
 * reached zones change through separate calls.
 */
#include "run/npc/npc_manager.h"

#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/logging/debug_util.h"
#include "core/services/director_marks.h"
#include "core/util/weighted_pick.h"
#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "run/chapter_director.h"
#include "run/npc/npc.h"
#include "run/npc/npc_data.h"
#include "run/npc/npc_encounter_requirement.h"
#include "run/seed_director.h"

QUOR_REGISTER(NpcManager) {
    type.Mark(GameStateDirectorCreate{GameState::BattleOrSandbox});
}

using Function = NpcEncounterRequirementData::Function;
using Action = NpcEncounterRequirementData::Action;

// Only message subscriptions are made here. The hero's health is hooked later by TryInit, once a
// hero can be found.
void NpcManager::OnCreate() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::RoomStateChanged,
                                       Bind(this, &NpcManager::OnRoomStateChanged));
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::Revived, Bind(this, &NpcManager::OnRevived));
    m_Subscriptions.Add<GameStateMessage>(GameStateMessage::Type::OnStateChangeFinish,
                                          Bind(this, &NpcManager::OnGameState));
}

void NpcManager::OnDestroy() {
    // The health event holds a handler bound to this manager, and clearing m_Subscriptions covers
    // the messages alone.
    ForgetPlayerHealth();
    m_Subscriptions.Clear();
}

bool NpcManager::TryRequestNpc(const std::string& npcEncounterID, Ref<Npc>& npc) {
    // Cleared first, so npc is null on each path that returns false, also when no context can be
    // built and the pick never runs.
    npc = nullptr;
    try {
        Ref<NpcRequestContext> context;
        return TryGetRequestContext(npcEncounterID, context) && TryRequestNpc(*context, npc);
    } catch (const std::exception& error) {
        // A bad row must not break the room's change of state: the room simply has no NPC.
        engine::Log::Error(Concat("[NpcManager] The request for ", npcEncounterID, " failed: ", error.what()));
        npc = nullptr;
        return false;
    }
}

bool NpcManager::TryGetRequestContext(const std::string& npcEncounterID, Ref<NpcRequestContext>& context) const {
    context = nullptr;
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player) || !player->GetHealth()) {
        Core::DebugUtil::DevException("[NpcManager.GetRequestContext()] player is null");
        return false;
    }
    if (!NpcEncounterDB::ByGroupID(npcEncounterID)) {
        Core::DebugUtil::DevException(
            Concat("[NpcManager.GetRequestContext()] NPCEncounterID: ", npcEncounterID, " doesn't exist"));
        return false;
    }
    const HealthBehaviour& health = *player->GetHealth();
    context = New<NpcRequestContext>();
    context->EncounterGroupID = npcEncounterID;
    // Stored as a fraction of the maximum: 30 health of 120 gives 0.25. PlayerMaxHealth keeps the
    // plain amount.
    context->PlayerHealthAtEnd = health.GetCurrentHealth() / health.GetMaxHealth();
    context->PlayerMaxHealth = health.GetMaxHealth();
    context->PlayerLostHealth = m_PlayerLostHealth;
    context->PreviousCombatType = NpcRequestContext::CombatType::Standard;
    // The counts are copied, so a later AddNpcSpawn does not alter a context that was already
    // made.
    for (const auto& [npcID, count] : m_NpcSpawnCounts) context->SetSpawnCount(npcID, count);
    return true;
}

bool NpcManager::TryRequestNpc(const NpcRequestContext& context, Ref<Npc>& npc) {
    npc = nullptr;
    const NpcEncounterDB::Group* rows = NpcEncounterDB::ByGroupID(context.EncounterGroupID);
    if (context.EncounterGroupID.empty() || !rows || rows->empty()) return false;

    // Counted before any requirement is tested, so two forced rows throw even when the
    // requirements of neither are met.
    const auto forced = std::ranges::count_if(*rows, [](const auto& row) { return IsForceUseThis(row); });
    if (forced > 1) {
        throw engine::InvalidOperationException(
            Format("Multiple NpcEncounterData with EncounterGroupID {0} are set to ForceUseThis. This is not allowed.",
                   context.EncounterGroupID));
    }
    if (forced == 1) {
        const auto row = *std::ranges::find_if(*rows, [](const auto& candidate) { return IsForceUseThis(candidate); });
        // A met forced row ends the request without a draw from the seed stream. If its NPC cannot
        // be created, the request fails and does not fall back to the weighted pick.
        if (AreEncounterRequirementsMet(*row, context)) {
            npc = CreateNpc(row->NpcData(), row);
            return static_cast<bool>(npc);
        }
    }

    std::vector<std::string> ids;
    std::vector<float> weights;
    float sum = 0;
    for (const auto& row : *rows) {
        // A forced row whose requirements failed above takes part here with its plain Weight(),
        // like any other unmet row.
        const float weight = AreEncounterRequirementsMet(*row, context) ? row->RequirementMetWeight() : row->Weight();
        // Skipped rows enter neither list nor the sum, so an index into weights also fits ids, and
        // a negative weight cannot shrink the range of the draw.
        if (weight <= 0) continue;
        ids.push_back(row->ID());
        weights.push_back(weight);
        sum += weight;
    }
    if (ids.empty()) {
        engine::Log::Warning(Format("Couldn't find Npc with context: {0}", context.ToString()));
        return false;
    }
    // Weights 2, 1 and 5 give a sum of 8. A draw of 2.5 lies past the first running total, 2, but
    // below the second, 3, so the second row is picked. A draw is taken even when one row is left.
    const float draw = Director::GetOrCreate<SeedDirector>()->Range(0.0f, sum, SeedDirector::SeedSources::NPCSelect);
    float total = 0;
    int index = WeightedPick::ByRunningTotal(weights, draw, total);
    // A draw at the very top of the range may pass a total that rounding left a hair below the sum.
    if (index < 0) index = CountOf(ids) - 1;
    npc = CreateNpc(ids[index]);
    return static_cast<bool>(npc);
}

bool NpcManager::AreEncounterRequirementsMet(const NpcEncounterData& encounter, const NpcRequestContext& context) {
    // No requirement counts as not met: the row keeps its plain weight, and a forced row without
    // requirements is never forced.
    if (encounter.RequirementIDOrGroupID().empty()) return false;
    // Built before the function is looked at, so a requirement that cannot be made throws even
    // when the function is None.
    const Requirements requirements = GetRequirements(encounter.RequirementIDOrGroupID());
    switch (encounter.RequirementFunction()) {
        case Function::None:
            engine::Log::Warning(
                Format("Encounter {0}, Requirement {1} does not have a RequirementGroupFunction. This "
                       "Requirement will always be true.",
                       encounter.ID(), encounter.RequirementIDOrGroupID()));
            return true;
        case Function::NoneTrue: return NoRequirementsTrue(requirements, context);
        case Function::AnyTrue: return AnyRequirementTrue(requirements, context);
        case Function::AllTrue: return AllRequirementsTrue(requirements, context);
    }
    // Each member of the enum returns above, so only a value outside it gets here.
    throw engine::InvalidOperationException(
        Concat("Unhandled NpcEncounterRequirement function: ", engine::EnumName(encounter.RequirementFunction())));
}

// The ID is tried as a single row first, so a row that shares its ID with a group hides the group.
// An ID that matches neither gives an empty list, not an error.
NpcManager::Requirements NpcManager::GetRequirements(const std::string& requirementOrGroupID) {
    Requirements requirements;
    if (Ref<NpcEncounterRequirementData> row; NpcEncounterRequirementDB::TryGet(requirementOrGroupID, row)) {
        requirements.push_back(NpcEncounterRequirement::FromData(row));
    } else if (const NpcEncounterRequirementDB::Group * group;
               NpcEncounterRequirementDB::TryByGroupID(requirementOrGroupID, group)) {
        for (const auto& member : *group) requirements.push_back(NpcEncounterRequirement::FromData(member));
    }
    return requirements;
}

// True for an empty list, since no requirement is met.
bool NpcManager::NoRequirementsTrue(const Requirements& requirements, const NpcRequestContext& context) {
    return std::ranges::none_of(requirements, [&](const auto& requirement) { return requirement->IsMet(context); });
}

// Stops at the first requirement that is met. An empty list gives false, unlike the other two
// functions.
bool NpcManager::AnyRequirementTrue(const Requirements& requirements, const NpcRequestContext& context) {
    return std::ranges::any_of(requirements, [&](const auto& requirement) { return requirement->IsMet(context); });
}

// Stops at the first requirement that is not met, and is true for an empty list.
bool NpcManager::AllRequirementsTrue(const Requirements& requirements, const NpcRequestContext& context) {
    return std::ranges::all_of(requirements, [&](const auto& requirement) { return requirement->IsMet(context); });
}

// Looks at the action alone; the caller must still test the requirements. A null row counts as not
// forced.
bool NpcManager::IsForceUseThis(const Ref<NpcEncounterData>& encounter) {
    return encounter && encounter->RequirementMetAction() == Action::ForceUseThis;
}

Ref<Npc> NpcManager::CreateNpc(const Ref<NpcData>& data, const Ref<NpcEncounterData>& encounterData) {
    if (!data) {
        engine::Log::Error(Concat("[NpcManager] Encounter ", encounterData ? encounterData->ID() : std::string(),
                                  " names no NPC that exists"));
        return nullptr;
    }
    // Recorded before creation, so IsNpcSpawned answers true even if Npc::Create then gives
    // nothing. The spawn count is separate and grows through AddNpcSpawn.
    m_SpawnedNpcIds.insert(data->ID());
    const auto npc = Npc::Create(data, encounterData);
    // Only registered NPC classes are made; validation refuses any other name, and so does this.
    if (!npc)
        engine::Log::Error(
            Concat("[NpcManager] ClassType '", data->ClassTypeName(), "' of NPC ", data->ID(), " is not an Npc class"));
    return npc;
}

Ref<Npc> NpcManager::CreateNpc(const std::string& encounterDataID) {
    Ref<NpcEncounterData> row;
    // An unknown row ID throws, whereas a row that names no existing NPC is logged by the other
    // overload and gives null.
    if (!NpcEncounterDB::TryGet(encounterDataID, row))
        throw engine::InvalidOperationException("Can't find NPC Encounter Data: " + encounterDataID);
    return CreateNpc(row->NpcData(), row);
}

void NpcManager::AddNpcSpawn(const std::string& npcID) {
    // An NPC not counted yet reads as 0, so its first spawn stores 1.
    m_NpcSpawnCounts[npcID] = GetNpcSpawnCount(npcID) + 1;
}

int32_t NpcManager::GetNpcSpawnCount(std::string_view npcID) const {
    const int32_t* count = FindValue(m_NpcSpawnCounts, npcID);
    return count ? *count : 0;
}

void NpcManager::AddNearNpcByPlayer(const std::string& npcId) {
    m_NearNpcByPlayer.insert(npcId);
    // Sent after the insert, so a listener that asks IsNpcReachedByPlayer gets true. The set
    // ignores a repeated ID, but the message goes out on each call.
    BattleMessage::Route(BattleMessage::Type::OnNpcReached, BattleMessage::NpcReachedData{.NpcReached = npcId});
}

// An ID that is not in the set is ignored, and no message is sent for leaving.
void NpcManager::RemoveNearNpc(std::string_view npcId) {
    if (const auto found = m_NearNpcByPlayer.find(npcId); found != m_NearNpcByPlayer.end())
        m_NearNpcByPlayer.erase(found);
}

bool NpcManager::IsValidCollider(const Ref<engine::Collider>& collider) {
    if (!collider) {
        engine::Log::Error("[NpcManager] Somehow collided with a Destroyed Object?");
        return false;
    }
    // The collider may sit on a child object of the unit, so the parents are searched too.
    const auto unit = collider->GetComponentInParent<CombatUnit>();
    if (!unit) {
        engine::Log::Warning(Format("[NpcManager] Triggered by Object that isn't a CombatUnit: {0}", collider->Name()));
        return false;
    }
    if (!GameUtil::IsMainPlayer(*unit)) {
        engine::Log::Warning(
            Format("[NpcManager] Triggered by CombatUnit that isn't the player: {0}", collider->Name()));
        return false;
    }
    // Only a health object that reports death refuses the hero; a hero without one still passes.
    if (unit->GetHealth() && unit->GetHealth()->IsDead()) {
        engine::Log::Warning(Format("[NpcManager] Triggered by dead player: {0}", collider->Name()));
        return false;
    }
    return true;
}

bool NpcManager::TryInit() {
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player) || !player->GetHealth()) return false;
    // Already hooked to this object. Without this return, repeated calls would add the handler
    // again.
    if (m_PlayerHealth == player->GetHealth()) return true;
    // The old object must lose its handler before m_PlayerHealth is overwritten, because
    // afterwards there is no reference left to remove it through.
    ForgetPlayerHealth();
    m_PlayerHealth = player->GetHealth();
    m_PlayerHealth->OnHealthChanged += Bind(this, &NpcManager::OnPlayerHealthChanged);
    return true;
}

void NpcManager::ForgetPlayerHealth() {
    // The delegate is not stored: removal relies on a fresh Bind matching the one added in
    // TryInit, so both must name the same object and method.
    if (m_PlayerHealth) m_PlayerHealth->OnHealthChanged -= Bind(this, &NpcManager::OnPlayerHealthChanged);
    m_PlayerHealth = nullptr;
}

void NpcManager::OnPlayerHealthChanged(float deltaHealth) {
    // Only losses count, and healing back does not clear the flag.
    if (deltaHealth < 0) m_PlayerLostHealth = true;
}

void NpcManager::OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data) {
    // The flag restarts when a room becomes active and then holds until the next one does, so a
    // request made after the fight still sees the damage.
    if (data.State == RoomStates::Active) m_PlayerLostHealth = false;
    // The hero is spawned by the first room's setup, after the state change has finished.
    if (!m_PlayerHealth) TryInit();
}

void NpcManager::OnGameState(const GameStateMessage::StateChange&) {
    // A failure is ignored because the hero may not exist yet; OnRoomStateChanged tries again
    // while no health is hooked.
    TryInit();
}

void NpcManager::OnRevived(const CombatUnit&) {
    // Dropped first so that TryInit hooks afresh, even if the hero kept the same health object.
    // The hurt flag is left as it was, so damage before the revive still counts for the room.
    ForgetPlayerHealth();
    if (!TryInit()) engine::Log::Error("[NpcManager] Couldn't re-init after revive");
}
