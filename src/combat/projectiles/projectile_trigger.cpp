/*
 * Runs the trigger side of a projectile's flight and holds the ray sweep that finds what it
 * touches. A list entry drives its trigger and then that trigger's warheads through play, evaluate
 * and stop, and one context carries the hit, the position and the destroy request between them.
 * The sweep itself is static and fills a raycast hit; the collision trigger does not cast rays,
 * but judges the hit already in the context. So the sweep's result has to be in the context before
 * the entries are evaluated.
 */
#include "combat/projectiles/projectile_trigger.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_context.h"
#include "combat/space/collider_state_behaviour.h"
#include "combat/units/combat_unit.h"
#include "core/debug/debug_draw.h"
#include "core/options/quor_debug_options.h"
#include "engine/physics/collider.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(ProjectileTrigger) {
    type.Abstract();
}
QUOR_REGISTER(ProjectileTrigger::TriggerValues) {
    QUOR_FIELDS(m_Warheads);
}
// `m_SharedValues` is not among the registered fields: it is set at run time through
// `ShareValues`.
QUOR_REGISTER(ProjectileTrigger::TriggerForList) {
    QUOR_FIELDS(m_Trigger, m_TriggerValues);
}
QUOR_REGISTER(CollisionTrigger) {
    QUOR_FIELDS(m_Layermask);
}

namespace {
constexpr float EPSILON = 0.00001f;

/// What the rays of a sweep met: kept, as a sweep runs at every update of every flight and never inside another. A
/// sweep lets go of what its rays met before it returns, so that no collider is held past it.
std::vector<engine::RowHit>& SweepHits() {
    // Room for the hits of a band of 16 rays, wider than a shot's, so that a fight's sweeps do not grow it.
    static auto& hits = []() -> std::vector<engine::RowHit>& {
        // Never deleted, so no destructor runs for the list at exit, whatever the order in which
        // other statics go.
        auto& made = *new std::vector<engine::RowHit>;
        made.reserve(16);
        return made;
    }();
    return hits;
}
} // namespace

ProjectileCollisionInfo::ProjectileCollisionInfo(const engine::RaycastHit& hit)
    : collider(hit.Collider), point(hit.Point), normal(hit.Normal) {
    if (hit.Collider) unit = CombatUnit::OfCollider(*hit.Collider);
}

// For a hit found without a ray. A unit without a `ColliderStateBehaviour` leaves `collider`
// unset, and `CollisionTrigger::Evaluate` refuses such a hit.
ProjectileCollisionInfo::ProjectileCollisionInfo(CombatUnit& unit, Vector3 point, Vector3 normal)
    : unit(&unit), point(point), normal(normal) {
    if (const Ref<ColliderStateBehaviour> state = unit.GetComponent<ColliderStateBehaviour>())
        collider = state->HitboxCollider();
}

// The stronger request wins whatever the order of the calls: Stop can still rise to Kill, but Kill
// never falls back to Stop.
void ProjectileTriggerContext::SetDestroy(bool kill) {
    if (DestroyProjectile == DestroyType::Kill) return;
    DestroyProjectile = kill ? DestroyType::Kill : DestroyType::Stop;
}

void ProjectileTriggerContext::Clear() {
    m_Hit.reset();
    m_UnitsHit.clear();
    m_DeployedWarheads.clear();
    m_Position = Vector3{0};
    DestroyProjectile = DestroyType::None;
}

// Clones only the trigger, since a trigger may keep state of its own flight. Shared values stay
// shared, as the copy takes the same pointer.
ProjectileTrigger::TriggerForList ProjectileTrigger::TriggerForList::Instatiate() const {
    TriggerForList copy = *this;
    copy.m_Trigger = Instantiate(m_Trigger);
    return copy;
}

// After this the entry's own values are empty, so passing null would leave it with no warheads.
void ProjectileTrigger::TriggerForList::ShareValues(std::shared_ptr<const TriggerValues> values) {
    m_SharedValues = std::move(values);
    m_TriggerValues = TriggerValues();
}

// `m_Trigger` must be set, while empty warhead slots are skipped. The trigger goes first, so that
// it has reset itself before a warhead hears of the flight.
void ProjectileTrigger::TriggerForList::Play(Projectile2& projectile) const {
    m_Trigger->OnProjectilePlay();
    for (const Warhead::WarheadForList& entry : GetTriggerValues().Warheads()) {
        if (entry.m_Warhead) entry.m_Warhead->OnProjectilePlay(projectile, entry.m_Values, m_Trigger->Name());
    }
}

// The trigger writes what it found into `context` before any warhead gets it, and the warheads
// share that one context, so a later one sees what an earlier one changed.
void ProjectileTrigger::TriggerForList::Evaluate(Projectile2& projectile, TriggerContext& context) const {
    const TriggerValues& values = GetTriggerValues();
    if (!m_Trigger->Evaluate(projectile, values, context)) return;
    for (const Warhead::WarheadForList& entry : values.Warheads()) {
        if (entry.m_Warhead) entry.m_Warhead->DeployPayload(projectile, entry.m_Values, context, m_Trigger->Name());
    }
}

void ProjectileTrigger::TriggerForList::Stop(Projectile2& projectile) const {
    m_Trigger->OnProjectileStop();
    for (const Warhead::WarheadForList& entry : GetTriggerValues().Warheads()) {
        if (entry.m_Warhead) entry.m_Warhead->OnProjectileStop(projectile);
    }
}

// The entry keeps its reference to the destroyed clone, so it must not be played, evaluated or
// stopped afterwards.
void ProjectileTrigger::TriggerForList::DestroyInstance() const {
    Destroy(m_Trigger);
}

void CollisionTrigger::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.push_back(SELF_HIT);
}

// With `SELF_HIT` on, only a hit on the projectile's own owner passes; with it off, whose collider
// it is does not matter. The layer must be in the mask either way: layer 3 is bit 8, so masks 8
// and 9 take it and mask 4 does not.
bool CollisionTrigger::Evaluate(Projectile2& projectile, const TriggerValues& values, TriggerContext& context) {
    if (!context.m_Hit) return false;
    const CollisionInfo& hit = *context.m_Hit;
    if (!hit.collider) return false;
    bool self = true;
    if (values.GetBool(SELF_HIT, [&projectile] { return projectile.Stats(); }))
        self = hit.unit && hit.unit == projectile.Owner();
    context.m_Position = hit.point;
    const int layer = hit.collider->GetSceneObject()->Layer();
    return (m_Layermask & (1 << layer)) != 0 && self;
}

// A width of 1.2 gives ceil(2.4) = 3 gaps of 0.4, hence 4 rays; a width of 1 gives 2 gaps of 0.5.
// No width still counts as one gap, which keeps the division for `Gap` from being zero by zero.
// `Gap` reads `Gaps`, so `Gaps` must stay declared before it.
CollisionTrigger::SweepBand::SweepBand(float width)
    : Width(width),
      Gaps(width < EPSILON ? 1 : static_cast<int>(std::ceil(width / MIN_RAYCAST_GAP))),
      Gap(width / static_cast<float>(Gaps)) {}

bool CollisionTrigger::FirstCollisionChecks(bool original, const ProjectileContext& context, engine::RaycastHit& hit,
                                            int32_t mask, const SweepBand& band, float length, Vector3 forward,
                                            Vector3 right, Vector3 previous, float delta) {
    const float half = length / 2;
    Vector3 origin;
    float reach;
    const Ref<CombatUnit>& giver = context.HitContext.Giver();
    if ((original || context.OriginalProjectile()) && giver) {
        // Signed distance along `forward` from `previous` to the giver, negative when the giver is
        // behind; `forward` must have length 1. Moving only along `forward` keeps the shot's
        // sideways offset. With the giver 2 behind and a length of 1, `back` is -2 and `reach`
        // 2.5: the rays start beside the giver and still end 0.5 past `previous`, as in the other
        // branch, so that a collider between the giver and the projectile is met too.
        const float back = engine::Dot(forward, giver->GetPosition() - previous);
        origin = previous + forward * back;
        reach = half - back;
    } else {
        origin = previous - forward * half;
        reach = length;
    }
    reach += delta;
    return RunCollisionChecks(hit, mask, forward, right, origin, band, reach);
}

bool CollisionTrigger::RunCollisionChecks(engine::RaycastHit& hit, int32_t mask, Vector3 forward, Vector3 right,
                                          Vector3 origin, const SweepBand& band, float length) {
    const int rays = band.Gaps;
    hit = {};
    if (rays < 0) return false;
    // `origin` lies on the centre line, so the first ray runs half a width to one side and the
    // last one half a width to the other.
    const Vector3 start = origin - right * (band.Width / 2);
    if (QuorDebugOptions::DrawProjectiles.IsSet()) [[unlikely]] {
        for (int k = 0; k <= rays; ++k) DrawRay(start + right * (band.Gap * static_cast<float>(k)), forward, length);
    }
    // One look into the broadphase for the whole band; a band over open floor works out none of its rays.
    std::vector<engine::RowHit>& met = SweepHits();
    if (engine::Physics::RaycastRow(start, right, band.Gap, rays + 1, forward, length,
                                    engine::QueryFilter{.LayerMask = mask}, met) == 0)
        return false;
    bool found = false;
    float chosenOffset = 0;
    for (const engine::RowHit& row : met) {
        const engine::RaycastHit& rayHit = row.Hit;
        // Sideways distance from the centre line; `right` is square to `forward`, so the depth of
        // the hit does not count.
        const float offset = std::abs(engine::Dot(right, rayHit.Point - origin));
        const bool nearer = rayHit.Distance < hit.Distance;
        const bool tie = std::abs(rayHit.Distance - hit.Distance) < EPSILON && offset < chosenOffset;
        // `found` lets the first hit in, as the blank `hit` has no distance worth comparing. In a
        // band 1.2 wide, hits at distance 4 on the rays 0.6 and 0.2 off centre tie, and the one at
        // 0.2 is kept.
        if (!found || nearer || tie) {
            hit = rayHit;
            chosenOffset = offset;
            found = true;
        }
    }
    met.clear();
    return found;
}

void CollisionTrigger::DrawRay(Vector3 start, Vector3 direction, float distance) {
    Core::DebugUtil::DrawLine2(QuorDebugOptions::DrawProjectiles, start, start + direction * distance, Color::Yellow,
                               Projectile2::DEBUG_DRAW_DURATION);
}

bool CollisionTrigger::RayCast(Vector3 start, Vector3 direction, float distance, engine::RaycastHit& hit,
                               int32_t mask) {
    DrawRay(start, direction, distance);
    return engine::Physics::Raycast(start, direction, distance, engine::QueryFilter{.LayerMask = mask}, hit);
}
