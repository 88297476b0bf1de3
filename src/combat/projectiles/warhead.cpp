/*
 * Deploying runs in two stages: the kind's own OnDeployPayload does the work, and only if it
 * returns true may the warhead ask for the projectile's end and join the context's deployed list.
 * Warheads that run later in the same update read that list to decide whether to act. The
 * single-hit kind turns the context's collision into at most one effect and one hit.
 */
#include "combat/projectiles/warhead.h"

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_so.h"
#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "core/logging/debug_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"

QUOR_REGISTER(Warhead) {
    type.Abstract();
    QUOR_FIELDS(m_SpawnSource);
}
QUOR_REGISTER(Warhead::WarheadForList) {
    QUOR_FIELDS(m_Warhead, m_Values);
}
QUOR_REGISTER(WarheadSingleHit) {}

void Warhead::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.push_back(IS_DESTRUCTOR);
}

void Warhead::DeployPayload(Projectile2& projectile, const SODefinableValues& values, ProjectileTriggerContext& context,
                            const std::string& instanceID) {
    // A refusal returns before the destructor step, so a bounce with no budget left does not end
    // the shot.
    if (!OnDeployPayload(projectile, values, context, instanceID)) return;
    if (values.GetBool(IS_DESTRUCTOR, [&projectile] { return projectile.Stats(); }))
        context.SetDestroy(IsDestructorKill());
    context.m_DeployedWarheads.push_back(this);
}

void WarheadSingleHit::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    Warhead::AddEditorDefaultValues(list);
    list.push_back(FX_ON_HIT);
}

bool WarheadSingleHit::OnDeployPayload(Projectile2& projectile, const SODefinableValues& values,
                                       ProjectileTriggerContext& context, const std::string&) {
    // No collision still counts as deployed, so a destructor ends the projectile without having
    // hit anything.
    if (!context.m_Hit) return true;
    const ProjectileCollisionInfo& collision = *context.m_Hit;
    // A crowded fight refuses most flashes: the cap is asked before their pose is worked out.
    if (const Ref<engine::SceneObject> effect = values.GetSceneObject(FX_ON_HIT);
        effect && Core::FXManager::AdmitsFreeStanding(effect))
        Core::FXManager::Spawn(effect, collision.point, engine::LookRotation(collision.normal), nullptr, true);
    // A wall has no unit: it gets the flash only.
    if (collision.unit && projectile.Hit()) {
        HitInstance::Apply(projectile.HitContext(), *collision.unit, projectile.Hit(),
                           HitLocation(collision.point, projectile.OwnTransform()->Forward(), collision.normal));
    }
    return true;
}
