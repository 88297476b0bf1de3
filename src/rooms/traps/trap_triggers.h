#pragma once

#include <string>
#include <vector>

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/stats/stat_value.h"
#include "combat/units/team.h"
#include "rooms/traps/trap.h"

namespace Core {
class FXInstance;
}
namespace engine {
class Animator;
}
namespace Rooms {
class IRoomItemSwitch;
class RoomItemTrap;
} // namespace Rooms

/// False until its start time has passed; then true on every update, or, with a repeat, true on one update and false
/// for the repeat's seconds between.
class TrapTriggerTimed : public TrapTrigger {
    QUOR_TYPE(TrapTriggerTimed);

public:
    bool TryTrigger(Ref<CombatUnit>& triggerer) override;
    void OnInitialize() override;

    void SetTimes(float startTime, float looping) {
        m_StartTime = startTime;
        m_Looping = looping;
    }

protected:
    virtual bool TryTriggerInternal(Ref<CombatUnit>& triggerer) {
        triggerer = nullptr;
        return true;
    }
    virtual void OnEnterPhase() {}
    virtual void OnExitPhase() {}

    float m_StartTime = 0;
    float m_Looping = -1;
    float m_Timer = 0;
};

/// The timed trigger whose test is a unit in range: hostile to `m_IgnoresTeam`, within `m_Radius` of the trap at
/// its root, and in one of the allowed movement states (none allowed, none found). It shows an indicator while armed.
class TrapTriggerContact : public TrapTriggerTimed {
    QUOR_TYPE(TrapTriggerContact);

public:
    using MovementStates = MovementStateBehaviour::MovementStates;

    /// The first unit in range, or none.
    Ref<CombatUnit> EvaluateHit();
    void OnRelease() override { OnExitPhase(); }

    void SetContact(float radius, Team ignoresTeam, std::vector<MovementStates> states) {
        m_Radius.SetDefaultValue(radius);
        m_IgnoresTeam = ignoresTeam;
        m_AllowHitStates = std::move(states);
    }

protected:
    bool TryTriggerInternal(Ref<CombatUnit>& triggerer) override;
    void OnEnterPhase() override;
    void OnExitPhase() override;

    StatValue::Unit::Float m_Radius{1};
    Team m_IgnoresTeam = Team::TeamB;
    std::vector<MovementStates> m_AllowHitStates;
    Ref<engine::SceneObject> m_AOEIndicatorFXPrefab;
    Ref<Core::FXInstance> m_AOEFXInstance;
};

/// Latches onto the first unit found, and stays true with it wherever it goes.
class TrapTriggerContactSingle : public TrapTriggerContact {
    QUOR_TYPE(TrapTriggerContactSingle);

protected:
    bool TryTriggerInternal(Ref<CombatUnit>& triggerer) override;

    Ref<CombatUnit> m_Triggerer;
};

/// One delay with a warning effect; true from its end on. The trap's own expiry runs out with it.
class TrapTriggerTimedSingle : public TrapTrigger {
    QUOR_TYPE(TrapTriggerTimedSingle);

public:
    bool TryTrigger(Ref<CombatUnit>& triggerer) override;
    void OnInitialize() override;
    /// The warning ends with the trap.
    void OnRelease() override { OnExitPhase(); }

    void SetDelay(float delay) { m_Delay = delay; }
    const Ref<Core::FXInstance>& Warning() const { return m_FXInstance; }

protected:
    virtual bool TryTriggerInternal(Ref<CombatUnit>& triggerer) {
        triggerer = nullptr;
        return true;
    }
    virtual void OnEnterPhase();
    virtual void OnExitPhase();

    float m_Delay = 0;
    Ref<engine::SceneObject> m_FXPrefab;
    StatValue::Unit::Float m_FXRadius{1};
    float m_Timer = 0;
    Ref<Core::FXInstance> m_FXInstance;
};

/// True while the main player stands in a box around the trap, aligned with the world; by default only in Post.
class TrapTriggerPlayerAABB : public TrapTrigger {
    QUOR_TYPE(TrapTriggerPlayerAABB);

public:
    bool TryTrigger(Ref<CombatUnit>& triggerer) override;
    void DrawGizmos(engine::SceneObject& object) override;

    void SetBox(float width, float length, bool postEncounterOnly) {
        m_Width = width;
        m_Length = length;
        m_PostEncounterOnly = postEncounterOnly;
    }

private:
    float m_Width = 11;
    float m_Length = 8;
    bool m_PostEncounterOnly = true;
};

/// True at the first of its entries that is true, in order; the later ones are not asked on that update.
class TrapTriggerSet : public TrapTrigger {
    QUOR_TYPE(TrapTriggerSet);

public:
    bool TryTrigger(Ref<CombatUnit>& triggerer) override;
    void OnInitialize() override;
    void DrawGizmos(engine::SceneObject& object) override;
    void OnRelease() override;

    std::vector<Ref<TrapTrigger>> triggers{nullptr};
};

/// Follows the switches of a layout trap's item, and tells the trap's animator of each change.
class TrapTriggerSwitch : public TrapTrigger {
    QUOR_TYPE(TrapTriggerSwitch);

public:
    bool TryTrigger(Ref<CombatUnit>& triggerer) override;
    void OnInitialize() override;
    void InitializeFromTrapRoomItem(Rooms::RoomItemTrap& roomItem);
    void UpdateAnimator();

private:
    std::string m_OnAnimatorTrigger;
    std::string m_OffAnimatorTrigger;
    Ref<Rooms::IRoomItemSwitch> m_Switch;
    Ref<engine::Animator> m_Animator;
    bool m_On = false;
    bool m_Default = false;
};
