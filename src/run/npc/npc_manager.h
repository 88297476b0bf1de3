#pragma once

#include <string>
#include <vector>

#include "core/messaging/message_subscriptions.h"
#include "core/services/director.h"
#include "core/states/game_state_message.h"
#include "engine/base/containers.h"
#include "run/battle_message.h"

namespace engine {
class Collider;
}
class CombatUnit;
class HealthBehaviour;
class Npc;
class NpcData;
class NpcEncounterData;
class NpcEncounterRequirement;
class NpcRequestContext;

/// Answers the NPC requests of a run: builds the request's context, honours a forced row, otherwise makes a weighted
/// pick of the group from the run's `NPCSelect` stream, and creates the NPC. It also counts spawns, watches whether
/// the hero was hurt in the current room, and keeps the NPC zones that the hero has reached. Nothing of it is stored:
/// each run, a resumed one too, starts empty. Lives for the battle and sandbox states.
class NpcManager : public IDirector {
    QUOR_TYPE(NpcManager);

public:
    using Requirements = std::vector<Ref<NpcEncounterRequirement>>;

    /// For room items. A request that fails on bad data logs its error and gives no NPC.
    bool TryRequestNpc(const std::string& npcEncounterID, Ref<Npc>& npc);
    /// The pick for a ready context. Data errors (two forced rows, a requirement that cannot be evaluated) throw.
    bool TryRequestNpc(const NpcRequestContext& context, Ref<Npc>& npc);
    bool TryGetRequestContext(const std::string& npcEncounterID, Ref<NpcRequestContext>& context) const;
    static bool AreEncounterRequirementsMet(const NpcEncounterData& encounter, const NpcRequestContext& context);
    static Requirements GetRequirements(const std::string& requirementOrGroupID);
    static bool NoRequirementsTrue(const Requirements& requirements, const NpcRequestContext& context);
    static bool AnyRequirementTrue(const Requirements& requirements, const NpcRequestContext& context);
    static bool AllRequirementsTrue(const Requirements& requirements, const NpcRequestContext& context);
    static bool IsForceUseThis(const Ref<NpcEncounterData>& encounter);

    Ref<Npc> CreateNpc(const Ref<NpcData>& data, const Ref<NpcEncounterData>& encounterData);
    Ref<Npc> CreateNpc(const std::string& encounterDataID);

    void AddNpcSpawn(const std::string& npcID);
    bool IsNpcSpawned(std::string_view npcId) const { return m_SpawnedNpcIds.contains(npcId); }
    int32_t GetNpcSpawnCount(std::string_view npcID) const;
    void AddNearNpcByPlayer(const std::string& npcId);
    void RemoveNearNpc(std::string_view npcId);
    bool IsNpcReachedByPlayer(std::string_view npcId) const { return m_NearNpcByPlayer.contains(npcId); }
    bool PlayerLostHealth() const { return m_PlayerLostHealth; }

    /// Whether the collider is the living hero's; the filter of the NPCs' reach zones.
    static bool IsValidCollider(const Ref<engine::Collider>& collider);

    bool TryInit();
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnGameState(const GameStateMessage::StateChange& change);
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    void OnRevived(const CombatUnit& player);
    void OnPlayerHealthChanged(float deltaHealth);
    void ForgetPlayerHealth();

    OrderedMap<std::string, int32_t> m_NpcSpawnCounts;
    Ref<HealthBehaviour> m_PlayerHealth;
    bool m_PlayerLostHealth = false;
    OrderedSet<std::string> m_SpawnedNpcIds;
    OrderedSet<std::string> m_NearNpcByPlayer;
    MessageSubscriptions m_Subscriptions;
};
