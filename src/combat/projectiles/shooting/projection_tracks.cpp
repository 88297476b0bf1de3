/*
 * Shows ground projections while an act runs: one for an aimed shot with its bounces, one for a
 * planned move. Both tracks build the projection in `OnStart`, refresh it from `OnUpdate` and stop
 * it in `OnEnd` or `OnInterrupted`, which set `m_Ending` first so that later updates leave it
 * alone.
 */
#include "combat/projectiles/shooting/projection_tracks.h"

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_hooks.h"
#include "combat/projectiles/shooting/attack_projection.h"
#include "combat/projectiles/warheads.h"
#include "combat/units/combat_unit.h"
#include "combat/units/unit_move.h"
#include "core/pools/collection_pool.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(ShootAtWithProjectionTrack) {
    QUOR_FIELDS(m_ProjectTargetFX, m_ProjectionHeight, m_ProjectionWidthModifier);
}
QUOR_REGISTER(ProjectionTrack) {
    QUOR_FIELDS(m_ProjectTargetFX, m_ProjectionHeight, m_Projection);
}

// Adds to the shot itself the bounce counts from the projectile's own triggers and from the unit's
// trigger sources. Counts of 2 and 1 make 1 + 2 + 1 = 4 strips. The list holds pointers into the
// triggers, so those must stay unchanged until the sum is done.
int ShootAtWithProjectionTrack::CountProjections() const {
    ListPool<const Warhead::WarheadForList*>::Lease bounces;
    GetAllWarheads<WarheadBounce>(m_Projectile->Triggers(), *bounces);
    ListPool<Ref<IProjectileTriggerSource>>::Lease sources;
    m_Unit->GetSharedComponents(*sources);
    for (const Ref<IProjectileTriggerSource>& source : *sources)
        GetAllWarheads<WarheadBounce>(source->GetTriggers(), *bounces);
    int projections = 1;
    for (const Warhead::WarheadForList* bounce : *bounces)
        projections += bounce->Values().GetInt(WarheadBounce::BOUNCE_COUNT, m_Unit->Stats());
    return projections;
}

void ShootAtWithProjectionTrack::OnStart() {
    m_Projection = New<AttackProjection>();
    m_Projection->Setup(m_Unit, ParamsTarget(), m_ProjectTargetFX, ResolveLocator(), m_ProjectionHeight,
                        m_Projectile->Width() * m_ProjectionWidthModifier, CountProjections(), m_Projectile);
    m_Ending = false;
}

bool ShootAtWithProjectionTrack::OnUpdate(float) {
    if (m_Ending) return true;
    // The first frame after the start is skipped: `Setup` laid the strips out itself.
    if (--m_TimeSlice <= 0) {
        // At 1 the next decrement reaches zero, so from here on each update refreshes the strips;
        // 3 would do so on every third.
        m_TimeSlice = 1;
        m_Projection->UpdateProjection();
    }
    return true;
}

void ShootAtWithProjectionTrack::OnEnd() {
    m_Ending = true;
    FireAtTarget();
    ShootAtTrack::OnEnd();
    m_Projection->DestoryFX();
}

void ShootAtWithProjectionTrack::OnInterrupted() {
    m_Ending = true;
    ShootAtTrack::OnInterrupted();
    m_Projection->DestoryFX();
}

// The base goes first: `m_Params` is read only after it has accepted the parameters.
bool ProjectionTrack::TryStart(const Ref<ActParams>& params) {
    return UnitTrack::TryStart(params) && m_Params->GetMove();
}

void ProjectionTrack::OnStart() {
    // The copy keeps this use's state out of the shared asset. Without an asset the instance stays
    // null and the other methods skip it.
    m_ProjectionInstance = m_Projection ? Instantiate(m_Projection) : nullptr;
    if (m_ProjectionInstance) {
        // Both ends are read once, so the projection stays put while the unit moves.
        m_ProjectionInstance->Setup(m_Unit, m_Unit->GetTransform()->Position(), m_Params->GetMove()->GetEndPos3(),
                                    m_ProjectTargetFX, m_ProjectionHeight, m_Unit->GetExtents().x);
    }
    m_Ending = false;
}

bool ProjectionTrack::OnUpdate(float) {
    if (m_Ending || !m_ProjectionInstance) return true;
    if (--m_TimeSlice <= 0) {
        m_TimeSlice = 1;
        m_ProjectionInstance->UpdateProjection();
    }
    return true;
}

void ProjectionTrack::OnEnd() {
    m_Ending = true;
    UnitTrack::OnEnd();
    RemoveProjection();
}

void ProjectionTrack::OnInterrupted() {
    m_Ending = true;
    UnitTrack::OnInterrupted();
    RemoveProjection();
}

void ProjectionTrack::RemoveProjection() {
    if (m_ProjectionInstance) m_ProjectionInstance->DestoryFX();
}
