#pragma once

#include <vector>

#include "combat/stats/gesture.h"
#include "combat/stats/priority_ref_count.h"
#include "combat/units/unit_hooks.h"
#include "engine/base/math.h"
#include "engine/scene/behaviour.h"

class AnimTreeBehaviour;
class CombatActionParams;
class HoldInputBehaviour;
class IntentionParams;
class SOCombatAction;

/// How a unit decides what it does next. Whoever wants the unit to act asks with a lock priority, and the request
/// goes on to the unit's animation tree only when no lock that is held forbids it. Locks are held by handle; taking
/// one also drops the requests still waiting in the tree that the locks now forbid.
class CharacterIntention : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(CharacterIntention);

public:
    static constexpr int PRIORITY_NONE = LockPriorityExtensions::PRIORITY_NONE;

    void OnInitializeUnit(CombatUnit& unit) override;

    /// Callers use their own instance id as the handle, and unlock on end and on interruption alike.
    void LockIntention(int handle, LockPriority priority);
    void UnlockIntention(int handle);
    int GetLockPriority() const { return m_LockIntention.GetPriority(); }

    bool AllowAction(LockPriority actionPriority) const { return m_LockIntention.Allowed(actionPriority); }
    /// Against a given lock value.
    static bool AllowAction(LockPriority actionPriority, int lockPriority) {
        return PriorityRefCount::Allowed(LockPriorityExtensions::ToInt(actionPriority), lockPriority);
    }

    /// The params that were sent, or none when the locks refuse.
    virtual Ref<CombatActionParams> RequestAction(const Ref<SOCombatAction>& action, LockPriority actionPriority);
    /// False when the locks refuse.
    virtual bool SendParams(const Ref<IntentionParams>& actionParams);
    /// Drops the waiting requests that do not pass a lock of that value.
    virtual void ClearIntention(int clearPriority);

    const Ref<CombatUnit>& GetUnit() const { return m_Unit; }

protected:
    /// With the option `LogsCharacterIntention` on.
    void LogIntention(std::string_view what) const;

    Ref<CombatUnit> m_Unit;
    Ref<AnimTreeBehaviour> m_AnimController;
    PriorityRefCount m_LockIntention;
};

/// The direction of a screen gesture, in four quarters.
enum class AnimDirection { None = 0, Up = 1, Right = 2, Down = 3, Left = 4 };

/// The player's intention: gestures become combat actions and holds, and one refused request waits a moment, so that
/// an input made a little too early still happens.
class PlayerCharacterIntention : public CharacterIntention {
    QUOR_TYPE(PlayerCharacterIntention);

public:
    /// The direction is accepted and not used.
    void Gesture(::Gesture gesture, Vector2 direction = {0, 0});
    /// Keeps the request for `m_QueueDuration` seconds, in place of any other.
    void MissedInput(const Ref<IntentionParams>& queuedParams);
    static AnimDirection GetScreenDirection(Vector2 dir);
    void ClearIntention(int clearPriority) override;

    /// As the unit's template sets them: the action of each gesture, by its number, and the wait of a refused one.
    void SetActions(std::vector<Ref<SOCombatAction>> actions) { m_Actions = std::move(actions); }
    void SetQueueDuration(float seconds) { m_QueueDuration = seconds; }
    const Ref<IntentionParams>& QueuedParams() const { return m_QueuedParams; }

protected:
    void Awake() override;
    void Update() override;

private:
    /// The action of a gesture, or none; a gesture past the end of the list is a developer error.
    Ref<SOCombatAction> ActionOf(::Gesture gesture) const;
    void DropQueue();

    float m_QueueDuration = 0;
    std::vector<Ref<SOCombatAction>> m_Actions;
    float m_QueuedTimer = -1;
    Ref<IntentionParams> m_QueuedParams;
    Ref<HoldInputBehaviour> m_HoldInput;
};
