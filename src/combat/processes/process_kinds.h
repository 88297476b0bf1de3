#pragma once

#include <optional>
#include <vector>

#include "act/runtime/act_sequence_controller.h"
#include "combat/processes/base_process.h"
#include "combat/stats/applied_stat_mod.h"
#include "combat/stats/stat_value.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/hits/hit_hooks.h"
#include "core/messaging/message_subscriptions.h"
#include "rooms/zones/zone_display_presentation.h"
#include "run/battle_message.h"

class ActTree;
class ChapterDirector;
namespace Core {
class FXInstance;
}
namespace Rooms {
class WaveController;
}
class HealthBehaviour;
class HitReactionBehaviour;
class SOHit;
class SOStatUnit;
class StatusTree;
class UnitWorldUIBehaviour;

// The processes that designers put on units and push through hits, abilities, affixes and tracks. Numbers are stat
// values: those read "with the giver" use the copy of the giver's stats that the clone keeps, the others the live
// stats of the unit it runs on. Timers count down by the scaled frame time.

/// An action of the unit that lasts a given time, played through its act graph.
class TimedActive : public ActiveProcess {
    QUOR_TYPE(TimedActive);

protected:
    void OnActivate() override;
    bool OnUpdateActive() override;

    StatValue::Unit::Float m_Duration{5};
    float m_Timer = 0;
};

/// Holds the unit still for a while, then keeps it from being stunned again until its immunity has run out.
class StunActive : public TimedActive {
    QUOR_TYPE(StunActive);

public:
    LockPriority ProcessPriority() const override { return LockPriority::ProcActiveStun; }
    bool IsHostile() const override { return true; }
    bool AllowedByDefault() const override { return false; }
    bool CanActivate() override;
    void OnFrame() override;

protected:
    void OnInitialize() override;
    void OnActivate() override;

private:
    Ref<ActTree> m_StunTree;
    StatValue::Unit::Float m_ImmuneDuration{-1};
    float m_ImmuneTimer = -1;
};

/// Carries the unit through a room's teleporter, for as long as the teleporter says.
class TeleportActive : public ActiveProcess {
    QUOR_TYPE(TeleportActive);

public:
    LockPriority ProcessPriority() const override { return LockPriority::ProcActiveTeleport; }
    bool IsHostile() const override { return false; }
    bool AllowedByDefault() const override { return false; }
    void SetTeleportActive() { m_TeleportActive = true; }
    void ClearTeleportActive() { m_TeleportActive = false; }

protected:
    bool OnUpdateActive() override { return ActiveProcess::OnUpdateActive() && m_TeleportActive; }

private:
    bool m_TeleportActive = false;
};

/// A passive that lasts a given time; a negative duration lasts until it is stopped. A refresh never shortens it.
class TimedPassive : public PassiveProcess {
    QUOR_TYPE(TimedPassive);

public:
    bool AllowedByDefault() const override { return false; }
    float RemainingTime() const { return m_Timer; }

protected:
    void OnActivate() override;
    bool OnUpdateActive() override;
    void OnRefresh(BaseProcess& process) override;

    StatValue::Unit::Float m_Duration{5};
    float m_Timer = 0;
};

/// A timed passive that a refresh by the same giver stacks, up to a limit.
class TimedStackingPassive : public TimedPassive {
    QUOR_TYPE(TimedStackingPassive);

public:
    bool IsMaxReached() const { return m_MaxStacksValue >= 1 && m_Stacks == m_MaxStacksValue; }
    int Stacks() const { return m_Stacks; }

protected:
    void OnActivate() override;
    bool CanRefresh(BaseProcess& process) override;
    void OnRefresh(BaseProcess& process) override;

    StatValue::Unit::Int m_MaxStacks{1};
    int m_Stacks = 0;
    int m_MaxStacksValue = 0;
};

/// Changes one stat of the unit while it runs, by its value times its stacks.
class ModifyStatPassive : public TimedStackingPassive, public IZoneDisplayPresentation {
    QUOR_TYPE(ModifyStatPassive);

public:
    bool IsHostile() const override { return m_Hostile; }
    /// The modifier's value in the unit's stats; 0 without one.
    float GetStatModValue() const;
    /// The value with the giver, in percent.
    float FloatTickValue() const override;
    bool IsStackLimitReached() const override { return IsMaxReached(); }

protected:
    void OnActivate() override;
    void OnRefresh(BaseProcess& process) override;
    void OnDeactivate() override;
    virtual void ApplyMod();
    void RemoveMod();

    Ref<SOStatUnit> m_Stat;
    AppliedStatMod::ModType m_ModType = AppliedStatMod::ModType::Add;
    StatValue::Unit::Float m_ModValue{1};
    bool m_Hostile = true;
    Ref<StatusTree> m_Tree;
    int m_ModID = 0;
};

/// A stat change that moves the unit's maximum health, which follows at once.
class HPChangePassive : public ModifyStatPassive {
    QUOR_TYPE(HPChangePassive);

protected:
    void OnInitialize() override;
    void OnDeactivate() override;
    void ApplyMod() override;

private:
    /// The carrier's maximum health follows each change, and its bar shows it at once.
    void RefreshHealth();

    Ref<HealthBehaviour> m_HealthBehaviour;
    Ref<UnitWorldUIBehaviour> m_UnitWorldUIBehaviour;
};

/// Changes the unit's resistance to all damage while it runs.
class ModifyArmourPassive : public TimedPassive {
    QUOR_TYPE(ModifyArmourPassive);

public:
    bool IsHostile() const override { return m_ModifyValue < 0; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    int m_ModID = 0;
    float m_ModifyValue = 0;
};

/// Lets the unit ignore the hits that its block value stops, while it runs.
class IgnoreHitsPassive : public TimedPassive {
    QUOR_TYPE(IgnoreHitsPassive);

public:
    bool IsHostile() const override { return false; }

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    bool CanRefresh(BaseProcess& process) override;

private:
    SOBlock m_Block;
    Ref<StatusTree> m_Tree;
    Ref<HitReactionBehaviour> m_HitReactionBehaviour;
};

/// Hits its unit every period until it is stopped; a refresh by the same giver adds a stack, which scales the damage.
class HitPassive : public PassiveProcess {
    QUOR_TYPE(HitPassive);

public:
    bool IsHostile() const override;
    bool AllowedByDefault() const override { return false; }
    bool CanActivate() override { return !m_Hit.IsEmpty(); }
    int Stacks() const { return m_Stacks; }

protected:
    void OnActivate() override;
    bool OnUpdateActive() override;
    bool CanRefresh(BaseProcess& process) override;
    void OnRefresh(BaseProcess& process) override;
    virtual void ApplyHit();

    StatValue::Unit::Float m_Period{1};
    StatValue::Unit::Int m_MaxStats{1};
    Ref<SOHit> m_Hit;
    float m_ActualPeriod = 1;
    float m_Timer = 0;
    int m_Stacks = 0;
    int m_MaxStacks = 0;
};

/// A given number of hits spread evenly over a duration, the first one period after it starts.
class HitOverTimePassive : public HitPassive {
    QUOR_TYPE(HitOverTimePassive);

public:
    /// A period at or below this makes a single tick.
    static constexpr float MIN_PERIOD = 1e-5f;

    int Ticks() const { return m_Ticks; }
    int TicksLeft() const { return m_TickCount; }

protected:
    void OnActivate() override;
    bool OnUpdateActive() override;
    void OnRefresh(BaseProcess& process) override;
    void OnDeactivate() override;
    void ApplyHit() override;

private:
    StatValue::Unit::Float m_Duration{5};
    Ref<StatusTree> m_Tree;
    int m_Ticks = 1;
    int m_TickCount = 1;
};

/// Keeps its unit from taking damage once a room's last wave is beaten, until the next room. It starts by itself.
class InvincibilityOnRoomEndPassive : public TimedPassive, public IHitReciever {
    QUOR_TYPE(InvincibilityOnRoomEndPassive);

public:
    bool IsHostile() const override { return false; }
    bool AllowedByDefault() const override { return true; }
    bool CanActivate() override;
    /// Shows its effect on the unit when none of it plays.
    void OnHit(HitInstance& hit) override;

protected:
    void OnInitialize() override;
    void OnActivate() override;
    bool OnUpdateActive() override;
    void OnDeactivate() override;

private:
    Ref<engine::SceneObject> m_OnHitFXPrefab;
    Ref<ChapterDirector> m_ChapterDirector;
    Ref<Rooms::WaveController> m_WaveController;
    Ref<Core::FXInstance> m_FXInstance;
    int m_RoomIndex = 0;
    int m_Handle = 0;
};

/// Lays mines where its unit stands still: one mine per source added, around the unit, in a limited number of slots
/// that free up as mines go off. A room's teardown clears them all.
class MinesPassive : public PassiveProcess {
    QUOR_TYPE(MinesPassive);

public:
    /// Something that gives the layer a mine to lay.
    class IMine : public virtual Object {
    public:
        virtual Ref<engine::SceneObject> TrapPrefab() const = 0;
    };

    bool IsHostile() const override { return m_IsHostile; }
    bool AllowedByDefault() const override { return m_AllowedByDefault; }
    void AddMine(const Ref<IMine>& mine) { m_MineAbilities.push_back(mine); }
    /// Adds the mine to the unit's layer (only a running one with `runningOnly`), pushing `layer` with the context
    /// when it has none. False, with a warning naming `who`, when the unit has no layer and takes none.
    static bool Join(CombatUnit& unit, const HitContext& context, const Ref<MinesPassive>& layer,
                     const Ref<IMine>& mine, bool runningOnly, std::string_view who);
    /// Seconds still to stand before the next mine; never below 0.
    float TimeToDeploy() const;
    /// The mines laid and still there, slot by slot.
    const std::vector<std::vector<Ref<engine::SceneObject>>>& MineInstances() const { return m_MineInstances; }

protected:
    void OnInitialize() override;
    void OnActivate() override;
    bool OnUpdateActive() override;
    void OnDeactivate() override;

private:
    void OnRoomState(const BattleMessage::RoomStateChangedData& data);
    void HandleRoomState(RoomStates state);
    void StopSetupFX();
    bool IsStandingStill() const;
    void Deploy(std::vector<Ref<engine::SceneObject>>& cluster);

    bool m_IsHostile = false;
    bool m_AllowedByDefault = false;
    StatValue::Unit::Float m_StationaryDuration{0.5f};
    StatValue::Unit::Int m_MaxMineCount{5};
    StatValue::Unit::Float m_MinDistanceBetweenMines{0.5f};
    StatValue::Unit::Float m_MineTriggerRadius{1};
    StatValue::Unit::Float m_MultiMineOffsetDist{0.25f};
    Ref<engine::SceneObject> m_SetupFXPrefab;
    std::vector<Ref<IMine>> m_MineAbilities;
    std::vector<std::vector<Ref<engine::SceneObject>>> m_MineInstances;
    std::optional<Vector3> m_LastSpawnPosition;
    Ref<Core::FXInstance> m_SetupFXInstance;
    float m_StationaryTimer = 0;
    bool m_IsActive = true;
    MessageSubscriptions m_Subscriptions;
};

/// Plays an act graph on its unit, on top of whatever else it plays, for as long as it runs.
class SOAdditiveActTree : public PassiveProcess, public IActSequenceOwner, public IActSequenceControllerOwner {
    QUOR_TYPE(SOAdditiveActTree);

public:
    /// Marks the object's act-tree hosts to stop; an object without any is destroyed at once.
    static void SafeDestroy(const Ref<engine::SceneObject>& object);

    bool IsHostile() const override { return m_IsHostile; }
    bool AllowedByDefault() const override { return m_AllowedByDefault; }
    void OnLateFrame() override;

    const Ref<ActTree>& GetSourceTree() const { return m_Tree; }
    const std::string& StartNode() const { return m_StartNode; }
    const Ref<ActSequenceController>& Controller() const { return m_Controller; }
    const Ref<ActSequenceController>& GetController() const { return m_Controller; }
    bool GetDestroy() const { return m_SafeDestroy; }
    void SendParams(const Ref<ActParams>& params);
    void SafeDestroy() { m_SafeDestroy = true; }
    const std::string& OwnerName() const override { return Name(); }
    Ref<ActParams> CreateParams() override;

protected:
    void OnInitialize() override;
    void OnActivate() override;
    bool OnUpdateActive() override;
    void OnReset() override;
    void OnDeactivate() override;

private:
    bool m_IsHostile = false;
    bool m_AllowedByDefault = false;
    Ref<ActTree> m_Tree;
    std::vector<Ref<ActTree>> m_SecondaryTrees;
    std::string m_StartNode;
    ActSequenceController::UpdateMode m_UpdateMode = ActSequenceController::UpdateMode::GameTime;
    Ref<ActSequenceController> m_Controller;
    bool m_SafeDestroy = false;
};
