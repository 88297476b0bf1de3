#include "combat/units/hits/hit_params.h"

#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "engine/base/format.h"

HitParams::HitParams(CombatUnit& unit, const HitInstance& hit)
    : UnitParams(unit.GetSceneObject(), &unit, unit.GetTarget()) {
    Initialize(hit);
}

void HitParams::Initialize(const HitInstance& hit) {
    m_HitLocation = hit.GetHitLocation();
    m_Hit = hit.Info();
    m_Giver = hit.Giver();
    m_DeltaHealth = hit.ResultDeltaHealth();
    m_Results = hit.Results();
}

Ref<CombatUnit> HitParams::GetCombatUnit() const {
    return Cast<CombatUnit>(GetUnit());
}

std::string HitParams::ToString() const {
    return Concat("HitParams(", m_Giver ? m_Giver->Name() : "null", " > ", GetUnit() ? GetUnit()->Name() : "null", ", ",
                  m_Hit ? m_Hit->Name() : "", ", ", HitInstance::ResultsToString(m_Results), ")");
}
