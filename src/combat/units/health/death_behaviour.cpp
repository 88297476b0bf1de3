/*
 * Carries a unit's death from the killing blow to the end of its animation. The first accepted
 * blow is kept in m_DeathParams, which also marks the unit as dead, and goes to the animation
 * controller before the manager is told of the kill. From then on LateUpdate polls the state of
 * that same params object and sends it again whenever the animation has let go of it.
 */
#include "combat/units/health/death_behaviour.h"

#include "combat/act/anim_tree_behaviour.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/hits/hit_params.h"
#include "core/build_config.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/made_by_code.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"

QUOR_REGISTER(DeathBehaviour) {
    // Added to a unit by its killing blow.
    type.Mark(engine::MadeByCode{});
}

void DeathBehaviour::SimulateKillUnit(const Ref<HitParams>& hitParams) {
    const Ref<CombatUnit> unit = hitParams->GetCombatUnit();
    // The component itself marks a unit as dying, so a second killing blow ends here.
    if (!unit || unit->GetSharedComponent<DeathBehaviour>()) return;
    unit->GetSceneObject()->AddComponent<DeathBehaviour>()->Kill(hitParams);
}

void DeathBehaviour::Kill(const Ref<HitParams>& hitParams) {
    if (m_DeathParams || !hitParams->HasResult(HitResult::DeathBlow)) return;
    Core::DebugUtil::Log(Name(), " DeathBehaviour.Kill() ", hitParams->ToString());
    m_DeathParams = hitParams;
    SendDeath();
    const Ref<CombatUnit> unit = hitParams->GetCombatUnit();
    if (const Ref<CombatUnitManager> manager = CombatUnitManager::Get(); manager && unit) manager->KillUnit(*unit);
}

void DeathBehaviour::SendDeath() {
    const Ref<CombatUnit> unit = m_DeathParams->GetCombatUnit();
    if (unit && unit->GetAnimController()) unit->GetAnimController()->SendParams(m_DeathParams);
}

void DeathBehaviour::LateUpdate() {
    if (!m_DeathParams) return;
    // The death node ended by removing the unit; its trees stopped with the death in hand.
    if (const Ref<CombatUnit> unit = m_DeathParams->GetCombatUnit(); unit && unit->IsSafeDestroyRequested()) return;
    const ActParams::State state = m_DeathParams->GetState();
    const bool development = !Core::BuildConfig::Current().IsRelease;
    if (state == ActParams::State::Processed || state == ActParams::State::Interrupted) {
        if (development) {
            Core::DebugUtil::Warning(Name(), " is no longer sequenced, we should never stop playing death");
        }
        // The object that was sent before is used again, so it is reset first; otherwise the next
        // poll could read the old state and send once more.
        m_DeathParams->Reset();
        SendDeath();
        return;
    }
    // What follows only logs, so a release build is done here.
    if (!development) return;
    if (state == ActParams::State::Sequenced && !std::exchange(m_Sequenced, true)) {
        Core::DebugUtil::Log(Name(), " DeathBehaviour.LateUpdate() Death sequenced");
    } else if (state == ActParams::State::Finished) {
        // The first poll that finds the death finished only logs. A second one means that the unit
        // outlived its death by a frame, and that is reported.
        if (std::exchange(m_Finished, true)) {
            Core::DebugUtil::DevException(Concat("DeathBehaviour.LateUpdate() Death finished playing but ", Name(),
                                                 " this unit wasn't destroyed"));
        } else {
            Core::DebugUtil::Log(Name(), " DeathBehaviour.LateUpdate() Death finished");
        }
    }
}
