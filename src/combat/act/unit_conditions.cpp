/*
 * Judges a unit's combat action, move, kind of params and distance to its target. The action and
 * move tests read the event's own params, whereas the range test reads the unit's present stats
 * and positions.
 */
#include "combat/act/unit_conditions.h"

#include "combat/enemies/movement/move_manager.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "core/util/kept_cast.h"
#include "core/util/vector_util.h"
#include "engine/reflect/register.h"

QUOR_REGISTER(CombatActionCondition) {
    QUOR_FIELDS(m_Action);
}
QUOR_REGISTER(MoveCondition) {
    QUOR_FIELDS(m_Type);
}
QUOR_REGISTER(ResequenceCondition) {}
QUOR_REGISTER(InRangeCondition) {
    QUOR_FIELDS(m_Range);
}

std::string CombatActionCondition::ToString() const {
    return "Combat Action (" + (m_Action ? m_Action->Name() : std::string("null")) + ")";
}

bool CombatActionCondition::EvaluateParams(CombatActionParams& params) {
    const Ref<SOCombatAction>& action = params.GetAction();
    // Matches by name hash; an unset action on either side fails.
    return m_Action && action && action->NameHash() == m_Action->NameHash();
}

std::string MoveCondition::ToString() const {
    return "MoveTypeCondition(" + engine::EnumName(m_Type) + ")";
}

bool MoveCondition::EvaluateParams(MoveParams& params) {
    // A move counts only once its params are processed; after that, `None` accepts any move, even
    // a missing one.
    if (params.GetState() != ActParams::State::Processed) return false;
    return m_Type == UnitMove::Flag::None || (params.GetMove() && params.GetMove()->IsFlagSet(m_Type));
}

bool ResequenceCondition::Evaluate(const Ref<ActParams>& params) {
    // Compares the exact type, so params of a class derived from `UnitParams` fail.
    return params && params->GetType() == TypeOf<UnitParams>();
}

bool InRangeCondition::EvaluateParams(UnitParams& params) {
    // The params keep the unit.
    CombatUnit* const unit = Core::Util::KeptCast<CombatUnit>(params.GetUnit().Get());
    if (!unit || !params.GetTarget()) return false;
    const Ref<CombatUnit> target = unit->GetTarget();
    if (!target) return false;
    // Measured between edges: extents of 0.5 each and a range of 2 reach 3.01, so centres exactly
    // 3 apart still pass.
    const float reach = unit->GetExtents().x + target->GetExtents().x + m_Range.GetValue(unit->Stats()) + 0.01f;
    return Core::Util::DistanceXZ(unit->GetRootPosition(), target->GetRootPosition()) < reach;
}
