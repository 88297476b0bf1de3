#pragma once

#include <string>
#include <vector>

#include "combat/stats/applied_stats.h"
#include "combat/stats/definable_so.h"
#include "combat/stats/so_definable_values.h"
#include "combat/stats/stat_data.h"
#include "combat/stats/stat_debuggable_util.h"
#include "combat/stats/stat_value.h"
#include "combat/units/hits/hit_context.h"
#include "combat/units/team.h"
#include "core/pools/object_pool.h"
#include "core/time/updatable.h"
#include "data/tables/data_table.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "run/battle_message.h"

class AppliedStats;
class CombatUnit;
class ManualTimer;
class Trap;

namespace Rooms {
class RoomItemTrap;
}

/// What a trap does while it is triggered. Each trap works on a private copy, which it binds to itself once; the
/// operations a kind overrides are the `On...` hooks, which the trap reaches through the plain ones.
class SOTrapEffect : public DefinableSO {
    QUOR_TYPE(SOTrapEffect);

public:
    const Ref<Trap>& GetTrap() const { return m_Trap; }
    const Ref<engine::Transform>& GetTransform() const;
    const Ref<CombatUnit>& Triggerer() const { return m_Triggerer; }
    bool Started() const { return m_Started; }

    void Initialize(Trap& trap);
    void Terminate() { OnTerminate(); }
    void StartEffect(const Ref<CombatUnit>& triggerer);
    void StopEffect();
    /// False when the effect is not started, or has just finished (then it is stopped, but stays started).
    bool UpdateEffect();

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>&) override {}
    virtual void OnInitialize() {}
    virtual void OnTerminate() {}
    virtual void OnStart() {}
    /// False means finished.
    virtual bool OnUpdateEffect() { return false; }
    virtual void OnStop() {}

    /// The trap's hit context: its owner as giver, its stats and its team.
    HitContext TrapHitContext() const;
    Ref<AppliedStats> TrapStats() const;

    Ref<Trap> m_Trap;
    Ref<CombatUnit> m_Triggerer;
    bool m_Started = false;
};

/// Decides, once per trap update, whether the trap counts as triggered, and by whom.
class TrapTrigger : public engine::DataAsset {
    QUOR_TYPE(TrapTrigger);

public:
    const Ref<Trap>& GetTrap() const { return m_Trap; }
    void Initialize(Trap& trap);
    /// True while the trap should count as triggered; `triggerer` may be left empty.
    virtual bool TryTrigger(Ref<CombatUnit>& triggerer) = 0;
    virtual void OnInitialize() {}
    virtual void DrawGizmos(engine::SceneObject&) {}
    /// When the trap lets go of its copy: whatever the trigger still shows ends here.
    virtual void OnRelease() {}

protected:
    Ref<Trap> m_Trap;
};

/// A hazard of a room: it pairs a trigger, asked every update, with an effect that works while the trap is triggered,
/// and owns its copies of both and a stat set from which the effect's hits take their numbers.
class Trap : public engine::Behaviour, public IUpdatable, public IStatDebuggable {
    QUOR_TYPE(Trap);

public:
    using TriggerDelegate = Event<const Ref<Trap>&, bool, const Ref<CombatUnit>&>;
    using DestroyDelegate = Event<const Ref<Trap>&>;

    /// A layout trap: table stats by the item's trap ID, scaled by the room's damage modifier.
    void InitializeFromRoom(Rooms::RoomItemTrap& roomItem);
    /// A trap laid by a unit: the owner's team and a copy of its stats now.
    void InitializeFromUnit(CombatUnit& owner, Quaternion rotation);
    /// As `InitializeFromUnit`, from what a shot carries: its giver (who may be gone by now), a copy of the stats and
    /// the team it was fired with.
    void InitializeFromHitContext(const HitContext& context, Quaternion rotation);
    /// No owner and no table stats.
    void Initialize();
    /// Whether one of the three initialisations has run; a trap is initialised once.
    bool IsInitialized() const { return m_Initialized; }
    void InitValues(const SODefinableValues& values) { m_TrapVals = values; }
    void ExpireInSeconds(float seconds);
    void ForceTrigger() { m_ForceTriggered = true; }
    /// Stops the trap for good, as its room ends: it is no longer updated, so it neither triggers nor hits again, its
    /// effect is stopped and terminated (spikes go down, looping shows end) and its trigger lets go of what it shows.
    /// The trap stays until its object is removed.
    void Disarm();
    bool IsDisarmed() const { return m_Disarmed; }

    const SODefinableValues& TrapVals() const { return m_TrapVals; }
    const Ref<CombatUnit>& Owner() const { return m_Owner; }
    /// Never null once initialised.
    Ref<AppliedStats> Stats() const;
    Team GetTeam() const { return m_Team; }
    void SetTeam(Team team) { m_Team = team; }
    float LifeTime() const;
    const Ref<SOTrapEffect>& Effect() const { return m_EffectInstance; }
    const Ref<TrapTrigger>& Trigger() const { return m_TriggerInstance; }
    /// -1 while there is no expiry timer.
    float TimeTillExpiry() const;
    bool Triggered() const { return m_Triggered; }
    HitContext GetHitContext() const;

    /// The templates; for traps made in code.
    void SetTemplates(const Ref<TrapTrigger>& trigger, const Ref<SOTrapEffect>& effect) {
        m_Trigger = trigger;
        m_Effect = effect;
    }
    void SetLifeTime(float seconds) { m_LifeTime.SetDefaultValue(seconds); }
    void SetPersistsAfterTrigger(bool persists) { m_PersistsAfterTrigger = persists; }

    TriggerDelegate OnTriggered;
    DestroyDelegate OnDestroyed;

    void OnUpdate(double deltaTime) override;

    std::string StatDebugName() const override { return Name(); }
    std::vector<std::string> StatDebugLines() const override { return {}; }
    PooledHandle<AppliedStats> StatDebugHandle() const override { return m_TrapStats; }

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool BeginInitialize();
    void MakeEffect();
    void MakeTrigger(const Ref<TrapTrigger>& source);
    /// Sets the lifetime, and lets the effect's own per-frame calls in once the trap is registered.
    void FinishInitialize();
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
    bool TryRegister(RoomStates state);
    void RegisterEffect();
    void DeregisterAll();
    void AdvanceLifetime(float step);

    Ref<TrapTrigger> m_Trigger;
    Ref<SOTrapEffect> m_Effect;
    SODefinableValues m_TrapVals;
    bool m_PersistsAfterTrigger = true;
    StatValue::Unit::Float m_LifeTime{-1};
    float m_DespawnEffectTime = 1;
    Team m_Team = Team::None;

    float m_LifeTimer = 0;
    Ref<CombatUnit> m_Owner;
    PooledHandle<AppliedStats> m_TrapStats;
    Ref<SOTrapEffect> m_EffectInstance;
    Ref<TrapTrigger> m_TriggerInstance;
    bool m_Triggered = false;
    bool m_ForceTriggered = false;
    Ref<ManualTimer> m_ExpiryTimer;

    bool m_Initialized = false;
    bool m_Refused = false;
    bool m_Listening = false;
    bool m_Registered = false;
    bool m_EffectRegistered = false;
    bool m_Disarmed = false;
};

/// Initialises the trap of its own object, with no owner and no table stats, when the room enters Pre.
class InitializeTrap : public engine::Behaviour {
    QUOR_TYPE(InitializeTrap);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnRoomStateChanged(const BattleMessage::RoomStateChangedData& data);
};

/// The stats of a layout trap, by trap ID.
class TrapStatData : public StatData {
    QUOR_TYPE(TrapStatData);
};

class TrapStatDB : public DataBaseBin<TrapStatDB, TrapStatData> {};
