/*
 * Builds the params that carry a unit with its target, and their text forms, each derived kind
 * adding its own fields to what its base provides.
 */
#include "combat/act/unit_params.h"

#include "combat/stats/lock_priority.h"
#include "combat/units/blocking/so_block.h"
#include "combat/units/combat_unit.h"
#include "engine/base/format.h"
#include "engine/reflect/enum.h"

// The target is copied here once; a later change of the unit's target reaches these params only
// through SetTarget.
UnitParams::UnitParams(CombatUnit& unit) : UnitParams(unit.GetSceneObject(), &unit, unit.GetTarget()) {}

std::string UnitParams::NameOf(const Ref<Unit>& unit) {
    return unit ? unit->GetUnitName() : std::string("null");
}

std::string UnitParams::ToString() const {
    return Concat("UnitParams(", NameOf(GetUnit()), ",", NameOf(GetTarget()), ")");
}

IntentionParams::IntentionParams(CombatUnit& unit, LockPriority priority) : UnitParams(unit), m_Priority(priority) {}

// The bracket stays open so that each caller can append its own fields and close it.
std::string IntentionParams::TextStart(std::string_view kind) const {
    return Concat(kind, "(", NameOf(GetUnit()), ", ", NameOf(GetTarget()));
}

std::string IntentionParams::ToString() const {
    return Concat(TextStart("IntentionParams"), ", ", engine::EnumName(m_Priority), ")");
}

CombatActionParams::CombatActionParams(CombatUnit& unit, Ref<SOCombatAction> action, LockPriority priority)
    : IntentionParams(unit, priority), m_Action(std::move(action)) {}

std::string CombatActionParams::ToString() const {
    // A null action is printed as "null", so a request without one can still be logged.
    return Concat(TextStart("CombatActionParams"), ", ", m_Action ? m_Action->Name() : "null", ", ",
                  engine::EnumName(GetPriority()), ")");
}
