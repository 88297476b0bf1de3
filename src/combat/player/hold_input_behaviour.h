#pragma once

#include "combat/stats/lock_priority.h"
#include "combat/units/unit_hooks.h"
#include "engine/scene/behaviour.h"

class CombatActionParams;
class PlayerCharacterIntention;
class SOCombatAction;

/// Keeps a held combat action requested for as long as the hold lasts, then requests its release action once.
class HoldInputBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(HoldInputBehaviour);

public:
    void OnInitializeUnit(CombatUnit& unit) override;

    const Ref<SOCombatAction>& GetHeldAction() const { return m_HoldAction; }
    /// Ignored without both actions. While a hold runs, this ends it and takes nothing new.
    void Hold(const Ref<SOCombatAction>& hold, const Ref<SOCombatAction>& release, LockPriority priority);
    /// Only with the release action of the running hold.
    void Release(const Ref<SOCombatAction>& release);

protected:
    void Update() override;

private:
    Ref<SOCombatAction> m_HoldAction;
    Ref<SOCombatAction> m_ReleaseAction;
    Ref<PlayerCharacterIntention> m_HoldInput;
    LockPriority m_Priority = LockPriority::BasicCombatAction;
    Ref<CombatActionParams> m_HoldParams;
};
