#pragma once

#include <memory>
#include <vector>

#include "combat/units/team.h"
#include "combat/units/unit_manager.h"

class BundleUnitHandle;
class CombatUnit;
class HealthBehaviour;
class Processor;
class TargetingBehaviour;
class UnitQuery;

/// Holds the units spawned during a frame until they join the registry.
class NewUnitQueue : public engine::Behaviour {
    QUOR_TYPE(NewUnitQueue);

public:
    NewUnitQueue() { m_NewUnits.reserve(10); }

    void Add(const Ref<CombatUnit>& unit) { m_NewUnits.push_back(unit); }
    const std::vector<Ref<CombatUnit>>& GetNewUnits() const { return m_NewUnits; }
    /// Gives each queued unit its first AI update and registers it; a late flush also poses it. A unit queued during
    /// the flush waits for the next one.
    void UpdateQueue(bool lateUpdate);

private:
    void LateUpdate() override { UpdateQueue(true); }

    std::vector<Ref<CombatUnit>> m_NewUnits;
};

/// The scene's one registry of live combat units. It spawns them, runs their AI once a frame from a rotating start,
/// and routes their spawn, kill and despawn.
class CombatUnitManager : public UnitManagerT<CombatUnit> {
    QUOR_TYPE(CombatUnitManager);

public:
    static Ref<CombatUnitManager> Get() { return s_Singleton; }
    static bool TryGet(Ref<CombatUnitManager>& manager);
    static bool Exists() { return static_cast<bool>(s_Singleton); }

    CombatUnitManager();
    ~CombatUnitManager() override;

    /// The battle's one query over the live units, cleared. Read its result before anyone asks for it again.
    UnitQuery& GetQuery();

    Ref<CombatUnit> GetMainPlayer() const;
    bool TryGetMainPlayer(Ref<CombatUnit>& unit) const;
    bool IsMainPlayer(const CombatUnit& unit) const;
    bool IsMainPlayer(int unitID) const { return unitID == m_MainPlayerID; }
    int MainPlayerID() const { return m_MainPlayerID; }

    void EnableUpdates(bool enable) { m_UpdateEnabled = enable; }
    /// A unit spawned this frame is found only with `includeNewUnits`.
    Ref<CombatUnit> GetUnit(int id, bool includeNewUnits) const;
    const std::vector<Ref<CombatUnit>>& GetUnitList() const { return GetAllUnits(); }
    /// The live units of the squad that are not dead; none for a negative id.
    std::vector<Ref<CombatUnit>> GetSquad(int squadID) const;

    /// Null, with an error, for an invalid handle or a template without a `CombatUnit`.
    Ref<CombatUnit> Spawn(const BundleUnitHandle& handle, Vector3 position, Quaternion rotation, Team team,
                          bool reviving = false, const Ref<CombatUnit>& spawnedBy = nullptr);
    /// The registry lets go of the unit when its object is destroyed.
    void Despawn(int unitID, bool immediately);
    void RemoveUnit(int id) override;
    void KillUnit(CombatUnit& unit);
    /// Flushes the queue without posing.
    void UpdateNewUnits();

private:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void AdvanceUpdateIndex();
    /// One unit's AI update, from its record where the record may stand for it.
    void UpdateAI(size_t slot, const Ref<CombatUnit>& unit);
    void KeepAIRecords();

    /// What the AI pass reads of each unit, one line a slot in the list's order, so that the pass walks these
    /// instead of three lines of each unit. A unit's parts are found once at its registration and never change, so
    /// the records are made again only when the list changes. The parts are kept as last seen alive (null when empty
    /// or gone), taken again from their references (`AIRecordRefs`) only once an object has been destroyed since
    /// (`engine::DestroyedCount`), so that in a steady fight the pass reads none of their lifetimes.
    struct alignas(64) AIRecord {
        const CombatUnit* Unit = nullptr;
        ::Processor* Processor = nullptr;
        HealthBehaviour* Health = nullptr;
        TargetingBehaviour* Main = nullptr;
        uint64_t SeenAt = ~uint64_t{0};
        bool Simulated = false;
        /// A simulated unit without requests whose current targeting is its main one: its update is its
        /// processor's, then its main targeting's alone, and it stays so.
        bool MainAlone = false;
    };
    static_assert(sizeof(AIRecord) == 64);
    struct AIRecordRefs {
        Weak<::Processor> Processor;
        Weak<HealthBehaviour> Health;
        Weak<TargetingBehaviour> Main;
    };
    /// The record's parts, taken again from `refs` first if an object has been destroyed since they were seen.
    static const AIRecord& See(AIRecord& record, const AIRecordRefs& refs);
    std::vector<AIRecord> m_AIRecords;
    std::vector<AIRecordRefs> m_AIRecordRefs;
    uint64_t m_AIStamp = 0;

    std::unique_ptr<UnitQuery> m_Query;
    Ref<CombatUnit> m_MainPlayer;
    int m_MainPlayerID = -1;
    Ref<NewUnitQueue> m_NewUnits;
    int m_UpdateIndex = 0;
    bool m_UpdateEnabled = true;

    static inline constinit Weak<CombatUnitManager> s_Singleton;
};
