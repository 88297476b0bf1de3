/*
 * Shows where a shot will go by stretching spawned effects along its path. One kind follows a
 * locator's aim and bounces off walls, with a chain of strips in which each starts where the one
 * before it ended; the other spans two fixed points, with a variant that draws an evenly scaled
 * mark at the end point. In both, `Setup` stores the measures, replaces the old effects and runs
 * the first update. Later updates do nothing until the direction differs from the one last laid
 * out.
 */
#include "combat/projectiles/shooting/attack_projection.h"

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_trigger.h"
#include "combat/units/combat_unit.h"
#include "combat/units/locators/locators.h"
#include "core/game_util.h"
#include "core/util/vector_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"

QUOR_REGISTER(Projection) {
    QUOR_FIELDS(m_ProjectionHeight, m_ProjectionWidth);
}
QUOR_REGISTER(CircleProjection) {}

namespace {

/// How far a strip reaches when no wall ends it sooner.
constexpr float MAX_STRIP_LENGTH = 100;
// Only these layers end or bounce a strip; colliders on other layers are passed through.
constexpr int32_t STRIP_WALLS = GameUtil::LAYER_DEFAULT | GameUtil::LAYER_ROOMITEMS | GameUtil::LAYER_ROOMBOUNDS;

/// Whether a layout done along `old` still stands for `forward`.
bool SameAim(Vector3 old, Vector3 forward) {
    // A zero `old` means that nothing is laid out yet, so the first update is not skipped.
    return !Core::Util::IsVectorZero(old) && Core::Util::Approximately(old, forward);
}

// Leaves the position alone: a caller whose strip has to move sets that itself.
void PlaceStrip(Core::FXInstance& strip, Quaternion rotation, Vector3 scale) {
    const Ref<engine::Transform>& transform = strip.GetTransform();
    transform->SetRotation(rotation);
    transform->SetLocalScale(scale);
}

} // namespace

void AttackProjection::Setup(const Ref<CombatUnit>& owner, const Ref<CombatUnit>& target,
                             const Ref<engine::SceneObject>& effect, const Ref<LocatorTransform>& locator, float height,
                             float width, int projections, const Ref<Projectile2>& referenceProjectile) {
    m_Unit = owner;
    m_Target = target;
    m_Locator = locator;
    m_ProjectionHeight = height;
    m_ProjectionWidth = width;
    m_ReferenceProjecile = referenceProjectile;
    if (!m_Target) return;
    // Has to come before the spawning, which appends to the same list; otherwise the old strips
    // would stay in the chain.
    DestoryFX();
    m_ProjectionCount = projections;
    const Vector3 position = m_Unit->GetTransform()->Position();
    const Quaternion rotation = engine::LookRotation(m_Locator->Forward());
    // All strips start out at the owner; the update at the end of `Setup` moves those after the
    // first to their bounce points.
    for (int i = 0; i < m_ProjectionCount; ++i) {
        m_ProjectFX.push_back(
            Core::FXManager::Spawn(effect, {position.x, m_ProjectionHeight, position.z}, rotation, nullptr, false));
    }
    UpdateProjection();
}

// Each pass sweeps from `origin` along `forward`, lays one strip, and turns the wall it met into
// the origin and direction of the next pass. The order of the strips in the list is therefore the
// order of the bounces.
void AttackProjection::UpdateProjection() {
    if (!m_Target || !m_Locator) return;
    Vector3 forward = m_Locator->Forward();
    if (SameAim(m_OldForward, forward)) return;
    m_OldForward = forward;
    Vector3 right = m_Locator->Right();
    Vector3 origin = m_Unit->GetTransform()->Position();
    for (size_t k = 0; k < m_ProjectFX.size(); ++k) {
        engine::RaycastHit hit;
        const Vector3 scale = CalcProjectionScale(hit, origin, forward, right);
        Core::FXInstance& strip = *m_ProjectFX[k];
        const Vector3 flat = Core::Util::VectorXZ(forward);
        if (k == 0) {
            PlaceStrip(strip, engine::LookRotation(m_Locator->Forward()), scale);
        } else {
            // Bounce points wander with the aim, so these strips are moved at each new layout. The
            // height stays the set one, not that of the wall hit.
            strip.GetTransform()->SetPosition({origin.x, m_ProjectionHeight, origin.z});
            PlaceStrip(strip, engine::LookRotation(flat), scale);
        }
        // A strip that met no wall is the shot's last: there is no bounce to lay out after it.
        if (!hit.Collider) {
            for (size_t rest = k + 1; rest < m_ProjectFX.size(); ++rest) m_ProjectFX[rest]->Stop(true);
            m_ProjectFX.resize(k + 1);
            break;
        }
        // Along (1, 0, 0) into a wall with normal (-0.6, 0, 0.8), the next strip runs along (0.28,
        // 0, 0.96).
        forward = engine::Reflect(flat, hit.Normal);
        origin = hit.Point;
        Vector3 ground = forward;
        Core::Util::NormalizeXZ(ground);
        // Taken from the flattened direction, so that a leaning wall does not tilt the next
        // sweep's band. Its sign does not matter, as the band reaches equally far to both sides of
        // `origin`.
        right = engine::Cross(ground, engine::Axis::Up);
    }
}

// The sweep is as wide as the reference projectile, so that the strip ends where the shot's edge
// would touch, while the drawn width is `m_ProjectionWidth`. Without a reference projectile the
// rays run down the centre line. `hit` goes back to the caller, who reads the bounce from it.
Vector3 AttackProjection::CalcProjectionScale(engine::RaycastHit& hit, Vector3 origin, Vector3 direction,
                                              Vector3 right) const {
    const float width = m_ReferenceProjecile ? m_ReferenceProjecile->Width() : 0;
    const bool found =
        CollisionTrigger::RunCollisionChecks(hit, STRIP_WALLS, direction, right, origin, width, MAX_STRIP_LENGTH);
    if (!found) hit = {};
    const float length = found ? engine::Distance(origin, hit.Point) : engine::Magnitude(direction);
    return {m_ProjectionWidth, 1, length};
}

void AttackProjection::DestoryFX() {
    for (const Ref<Core::FXInstance>& strip : m_ProjectFX) {
        if (strip) strip->Stop(true);
    }
    m_ProjectFX.clear();
}

void Projection::Setup(const Ref<CombatUnit>& owner, Vector3 start, Vector3 end, const Ref<engine::SceneObject>& effect,
                       float height, float width) {
    m_Unit = owner;
    m_StartPos = start;
    m_EndPos = end;
    m_ProjectionHeight = height;
    m_ProjectionWidth = width;
    if (!effect) return;
    DestoryFX();
    // Height is left out, so the strip lies level even between ends of different heights: from (0,
    // 1, 0) to (3, 5, 4) it points along (0.6, 0, 0.8).
    m_Forward = {end.x - start.x, 0, end.z - start.z};
    Core::Util::Normalize(m_Forward);
    // It ends by itself when its effect does, unless its owner stops it first.
    m_ProjectFX = Core::FXManager::Spawn(effect, {start.x, m_ProjectionHeight, start.z},
                                         engine::LookRotation(m_Forward), nullptr, true);
    UpdateProjection();
}

Vector3 Projection::CalcProjectionScale(Vector3 start, Vector3 end) const {
    return {m_ProjectionWidth, 1, engine::Distance(start, end)};
}

void Projection::UpdateProjection() {
    // `m_Forward` is worked out in `Setup`, so further updates with the same ends return here.
    if (!m_ProjectFX || SameAim(m_OldForward, m_Forward)) return;
    m_OldForward = m_Forward;
    PlaceStrip(*m_ProjectFX, engine::LookRotation(m_Forward), CalcProjectionScale(m_StartPos, m_EndPos));
}

void Projection::DestoryFX() {
    if (m_ProjectFX) m_ProjectFX->Stop(true);
    // Forgetting the effect makes later updates return early and a second call harmless.
    m_ProjectFX = nullptr;
}

// Swaps the ends, so that the effect spawns at `end` and faces back to `start`: from z = 0 to z =
// 5 it stands at z = 5, looking down -z.
void CircleProjection::Setup(const Ref<CombatUnit>& owner, Vector3 start, Vector3 end,
                             const Ref<engine::SceneObject>& effect, float height, float width) {
    Projection::Setup(owner, end, start, effect, height, width);
}

Vector3 CircleProjection::CalcProjectionScale(Vector3, Vector3) const {
    // The distance between the ends plays no part: a width of 3 gives (3, 1, 3).
    return {m_ProjectionWidth, 1, m_ProjectionWidth};
}
