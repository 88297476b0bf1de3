/*
 * Limits attackers by letting one unit at a time hold a given token against a given target. One
 * table shared by the whole program records the holders by id; CanGetToken reads it, GetToken
 * writes it and ReleaseToken erases from it. HasTokenCondition tests availability when evaluated,
 * claims the token on start and gives it back on end.
 */
#include "combat/enemies/ai/token_manager.h"

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(SOAttackToken) {}
QUOR_REGISTER(HasTokenCondition) {
    QUOR_FIELDS(m_Token);
}

namespace {

/// Token instance id, then target unit id, to the id of the holder. Entries are never cleared as a whole.
OrderedMap<int, OrderedMap<int, int>>& Tokens() {
    static auto* tokens = new OrderedMap<int, OrderedMap<int, int>>();
    return *tokens;
}

} // namespace

bool TokenManager::CanGetToken(const CombatUnit* unit, const CombatUnit* target, const SOAttackToken& token) {
    if (!unit || !target) return false;
    const auto table = Tokens().find(token.InstanceId());
    if (table == Tokens().end()) return true;
    const auto entry = table->second.find(target->GetID());
    if (entry == table->second.end()) return true;
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    const Ref<CombatUnit> holder = manager ? manager->GetUnit(entry->second, false) : nullptr;
    // A holder that no longer exists or is dead counts as gone, so its stale entry blocks nobody.
    // One without a health component counts as alive.
    return !holder || (holder->GetHealth() && holder->GetHealth()->IsDead());
}

bool TokenManager::GetToken(const CombatUnit* unit, const CombatUnit* target, const SOAttackToken& token) {
    if (!CanGetToken(unit, target, token)) {
        Core::DebugUtil::Warning("TokenManager.GetToken() ", unit ? unit->Name() : "null", " is trying to get token ",
                                 token.Name(), " for ", target ? target->Name() : "null",
                                 " who does not have a token avaiable, need to check CanGetToken() first");
        return false;
    }
    // Overwrites the entry of a holder that is gone.
    Tokens()[token.InstanceId()][target->GetID()] = unit->GetID();
    return true;
}

void TokenManager::ReleaseToken(const CombatUnit* unit, const CombatUnit* target, const SOAttackToken& token) {
    if (!unit || !target) return;
    auto table = Tokens().find(token.InstanceId());
    if (table == Tokens().end()) return;
    OrderedMap<int, int>& holders = table.value();
    const auto entry = holders.find(target->GetID());
    // Only the recorded holder may erase: if unit 9 took over from dead unit 7, a late release by
    // 7 leaves 9's claim alone.
    if (entry != holders.end() && entry->second == unit->GetID()) holders.erase(target->GetID());
}

std::string HasTokenCondition::ToString() const {
    return "HasToken(" + (m_Token ? m_Token->Name() : std::string("null")) + ")";
}

bool HasTokenCondition::EvaluateParams(UnitParams& params) {
    const Ref<CombatUnit> unit = Cast<CombatUnit>(params.GetUnit());
    if (!unit || !m_Token) return false;
    const Ref<CombatUnit> target = unit->GetTarget();
    // Claims nothing; a unit without a target gets false.
    return TokenManager::CanGetToken(unit.Get(), target.Get(), *m_Token);
}

void HasTokenCondition::OnStart(const Ref<ActParams>& params) {
    const Ref<UnitParams> unitParams = Cast<UnitParams>(params);
    m_Unit = unitParams ? Cast<CombatUnit>(unitParams->GetUnit()) : nullptr;
    // Kept until OnEnd, so the release reaches the same entry even if the unit has changed targets
    // meanwhile.
    m_Target = m_Unit ? m_Unit->GetTarget() : nullptr;
    if (m_Unit && m_Token) TokenManager::GetToken(m_Unit.Get(), m_Target.Get(), *m_Token);
}

void HasTokenCondition::OnEnd() {
    if (m_Target && m_Token) TokenManager::ReleaseToken(m_Unit.Get(), m_Target.Get(), *m_Token);
    m_Unit = nullptr;
    m_Target = nullptr;
}
