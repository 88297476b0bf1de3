#pragma once

#include "combat/act/unit_condition.h"
#include "core/util/assets/so_cache_name.h"
#include "engine/base/containers.h"

class CombatUnit;

/// One kind of attack token. Tokens are told apart by asset identity.
class SOAttackToken : public Core::SOCacheName {
    QUOR_TYPE(SOAttackToken);
};

/// Keeps mobs from piling onto one target: for each kind of token, at most one live unit holds it per target. One
/// table serves the whole game; a holder that is dead or gone leaves its token free for the next claimant.
namespace TokenManager {
bool CanGetToken(const CombatUnit* unit, const CombatUnit* target, const SOAttackToken& token);
/// Claims it, or warns that the caller should have asked first.
bool GetToken(const CombatUnit* unit, const CombatUnit* target, const SOAttackToken& token);
/// Only the holder gives it back.
void ReleaseToken(const CombatUnit* unit, const CombatUnit* target, const SOAttackToken& token);
} // namespace TokenManager

/// Lets its node be entered only while the token is free for the unit's target; claims it on entry and gives it back
/// on exit.
class HasTokenCondition : public UnitCondition {
    QUOR_TYPE(HasTokenCondition);

public:
    static int GetContextMask() { return ActContext::AI_TREE; }
    std::string ToString() const override;

protected:
    bool EvaluateParams(UnitParams& params) override;
    void OnStart(const Ref<ActParams>& params) override;
    void OnEnd() override;

private:
    Ref<SOAttackToken> m_Token;
    Ref<CombatUnit> m_Unit;
    Ref<CombatUnit> m_Target;
};
