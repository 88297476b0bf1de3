/*
 * Carries out upgrades that act through the unit's body, processor or mine layer. The two hit box
 * kinds wait for an event, a room becoming active or a hit taken; the others do their work once in
 * OnInitialize. Hit boxes, pushed processes and mines all get a HitContext built from the unit.
 */
#include "combat/abilities/upgrades/unit_upgrades.h"

#include "combat/processes/processor.h"
#include "combat/space/hit_box.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/locators/locators.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(SOAbilityOnRoomActiveHitbox) {
    QUOR_FIELDS(m_HitBox, m_Hit);
}
QUOR_REGISTER(SOAbilityActTree) {
    QUOR_FIELDS(m_ActTree);
}
QUOR_REGISTER(SOAbilityActVar) {
    QUOR_FIELDS(m_ActTree, m_Var, m_Operator, m_Value);
}
QUOR_REGISTER(SOAbilityProximityMine) {
    QUOR_FIELDS(m_TrapPrefab, m_MinesPassive);
}
QUOR_REGISTER(SOAbilityShield) {
    QUOR_FIELDS(m_ShieldPrefab);
}
// The values are separate bits, and None has one of its own (1), so a mask can select hits that
// leave health unchanged: None and Damage together are 3.
QUOR_FLAG_ENUM(SOAbilityHitboxOnTakeHit::HPChange, None, Damage, Heal);
QUOR_REGISTER(SOAbilityHitboxOnTakeHit) {
    QUOR_FIELDS(m_OnHPChange, m_Chance, m_Locator, m_HitBox, m_Hit);
}

namespace {

// Quietly does nothing when there is no process or the unit has no processor, so callers can pass
// an unset graph.
void PushFromUnit(CombatUnit& unit, const Ref<BaseProcess>& process) {
    if (process && unit.Processor()) unit.Processor()->PushProcess(HitContext(unit), process);
}

} // namespace

void SOAbilityOnRoomActiveHitbox::OnRoomActive() {
    if (!m_HitBox) return;
    CombatUnit& unit = *Unit();
    const Vector3 forward = unit.GetRootRotation() * engine::Axis::Forward;
    m_HitBox->Evaluate(unit.GetRootPosition(), forward, m_Hit, HitContext(unit), unit.GetTarget(), nullptr);
}

void SOAbilityActTree::OnInitialize() {
    PushFromUnit(*Unit(), m_ActTree);
}

void SOAbilityActVar::OnInitialize() {
    PushFromUnit(*Unit(), m_ActTree);
    if (!m_Var) return;
    ActVarBehaviour::Get(*Unit()->GetSceneObject())->VarMath(m_Var, m_Operator, static_cast<float>(m_Value.Value()));
}

void SOAbilityProximityMine::OnInitialize() {
    // The upgrade hands itself over as the mine, so TrapPrefab() is what tells the layer which
    // trap to use.
    MinesPassive::Join(*Unit(), HitContext(*Unit()), m_MinesPassive, this, false, AbilityID());
}

void SOAbilityShield::OnInitialize() {
    if (!m_ShieldPrefab) return;
    Instantiate(m_ShieldPrefab, GameUtil::GetMotionRoot(Unit()->GetTransform()), false);
}

void SOAbilityHitboxOnTakeHit::OnHit(HitInstance& hit) {
    if (!m_HitBox || !Unit()) return;
    // A roll equal to the chance still passes: with 0.25, a roll of 0.25 goes on and 0.3 stops.
    // The roll comes before the test of the health change, so hits of the wrong kind draw a random
    // number too.
    if (m_Chance.GetValue(Stats()) < engine::Random::Value()) return;
    const float delta = hit.ResultDeltaHealth();
    // Changes within 0.00001 of zero count as None, so rounding noise is taken for neither damage
    // nor healing.
    const HPChange change = delta < -1e-5f ? HPChange::Damage : delta > 1e-5f ? HPChange::Heal : HPChange::None;
    if ((static_cast<int>(m_OnHPChange) & static_cast<int>(change)) == 0) return;
    CombatUnit& unit = *Unit();
    Vector3 origin = unit.GetRootPosition();
    Vector3 direction = unit.GetRootRotation() * engine::Axis::Forward;
    // The root position and facing set above remain in use when no locator is set or the unit does
    // not have it.
    if (m_Locator) {
        if (const Ref<LocatorTransform> at = m_Locator->GetLocator(unit)) {
            origin = at->Position();
            direction = at->Forward();
        }
    }
    m_HitBox->Evaluate(origin, direction, m_Hit, HitContext(unit), unit.GetTarget(), nullptr);
}
