#include "combat/projectiles/projectile_motion.h"

#include "combat/projectiles/projectile2.h"
#include "core/debug/debug_draw.h"
#include "core/options/quor_debug_options.h"
#include "core/util/vector_util.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

QUOR_REGISTER(ProjectileSO) {
    type.Abstract();
}
QUOR_REGISTER(SOProjectileProperty) {}
QUOR_REGISTER(SOProjectileProperties) {}
QUOR_REGISTER(SOProjectileSpawnSource) {}

QUOR_REGISTER(ProjectileMotion) {
    type.Abstract();
}
QUOR_REGISTER(ProjectileMotionMutator) {
    type.Abstract();
}
QUOR_REGISTER(ProjectileMotionMutator::MotionMutatorForList) {
    QUOR_FIELDS(m_Mutator, m_Values);
}
QUOR_REGISTER(ProjectileMotionStraight) {
    QUOR_FIELDS(m_Realtime);
}
QUOR_REGISTER(ProjectileMotionAngled) {}

namespace {
constexpr float EPSILON = 0.00001f;
/// How far apart, squared, two unit directions may lie and still count as one way. A straight flight's step, the
/// difference of two positions, wavers in its last bits from update to update; this is well above that and far
/// below a turn that anybody could see.
constexpr float SAME_WAY = 1e-10f;
} // namespace

void ProjectileMotion::UpdatePosition(Projectile2& projectile, float deltaT) {
    // Read through once: a destroyed transform stays readable to the frame's end.
    engine::Transform& transform = *projectile.OwnTransform();
    const Quaternion start = transform.Rotation();
    Quaternion rotation = start;
    m_PreviousPosition = transform.Position();
    const uint64_t before = engine::Transform::LatestPoseStamp();
    const Vector3 next = InternalUpdatePosition(projectile, deltaT) + projectile.GetMotionMutators(deltaT);
    // A step that moved no transform (a rotating motion turns the projectile) left the rotation as it was read; a
    // change of position does not turn it.
    if (engine::Transform::LatestPoseStamp() != before) rotation = transform.Rotation();
    transform.SetPosition(next);
    m_CurrentPosition = next;
    const Vector3 step = m_CurrentPosition - m_PreviousPosition;
    const float length = engine::Magnitude(step);
    m_DeltaDistance = length < EPSILON ? EPSILON : length;
    // Without a step to speak of, the way is the one that the projectile faced before it.
    const Vector3 direction = length > EPSILON ? step / length : start * engine::Axis::Forward;
    // It faces the way that it was last turned to, and nothing else has turned it since.
    const bool faces = engine::SqrMagnitude(direction - m_FacedDirection) < SAME_WAY && rotation == m_FacedRotation;
    const bool turned = projectile.UpdateRotation() && !faces;
    if (turned) FaceDirection(transform, direction);
    m_Rotation = rotation;
    m_PlacedStamp = turned ? 0 : engine::Transform::LatestPoseStamp();
    Core::DebugUtil::DrawLine2(QuorDebugOptions::DrawProjectiles, m_PreviousPosition, m_CurrentPosition, Color::Cyan,
                               Projectile2::DEBUG_DRAW_DURATION);
}

void ProjectileMotion::Begin(const engine::Transform& transform) {
    m_FacedRotation = transform.Rotation();
    m_FacedDirection = m_FacedRotation * engine::Axis::Forward;
    m_PlacedStamp = 0;
}

Quaternion ProjectileMotion::Rotation(const engine::Transform& transform) const {
    if (m_PlacedStamp != 0 && m_PlacedStamp == engine::Transform::LatestPoseStamp()) return m_Rotation;
    return transform.Rotation();
}

void ProjectileMotion::FaceDirection(engine::Transform& transform, Vector3 direction) {
    m_FacedDirection = direction;
    m_FacedRotation = Core::Util::SafeLookRotation(direction);
    // Set under a parent, the world rotation that it gives is not known without a read.
    transform.SetRotation(m_FacedRotation);
}

void ProjectileMotionStraight::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.push_back(DELAY);
    list.push_back(SPEED);
}

void ProjectileMotionStraight::Initialize(Projectile2& projectile, const SODefinableValues& values) {
    m_Forward = projectile.GetTransform()->Forward();
    m_Delay = values.GetFloat(DELAY, projectile.Stats());
    // The values are the template's own: whether the speed is a plain number is the same at every flight.
    if (!m_SpeedRead) {
        m_SpeedKnown = values.FloatIsConstant(SPEED);
        if (m_SpeedKnown) m_Speed = values.GetFloat(SPEED, nullptr);
        m_SpeedRead = true;
    }
}

Vector3 ProjectileMotionStraight::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    const Vector3 position = PreviousPosition();
    if (m_Delay > EPSILON) {
        m_Delay -= deltaT;
        if (m_Delay > EPSILON) return position;
    }
    float speed = m_SpeedKnown ? m_Speed : projectile.MotionValues().GetFloat(SPEED, projectile.Stats());
    if (m_Realtime) {
        const float scale = engine::Time::TimeScale();
        if (scale > EPSILON) speed /= scale;
    }
    return position + m_Forward * speed * deltaT;
}
