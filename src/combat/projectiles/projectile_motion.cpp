#include "combat/projectiles/projectile_motion.h"

#include <cstring>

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
/// The pose of a transform that moves nothing, to the bit.
const Vector3 NOWHERE{0, 0, 0};
const Quaternion NO_TURN{1, 0, 0, 0};
const Vector3 UNIT_SCALE{1, 1, 1};

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// `ProjectileMotion::StandsAsLocal`, here where each step asks it.
inline bool StandsUnderNothingOrTheHolder(const engine::Transform& transform) {
    const Ref<engine::Transform>& parent = transform.Parent();
    if (parent.IsEmpty()) return true;
    const engine::Transform* holder = parent.Get();
    return holder && holder->Parent().IsEmpty() && SameBits(holder->LocalPosition(), NOWHERE) &&
           SameBits(holder->LocalRotation(), NO_TURN) && SameBits(holder->LocalScale(), UNIT_SCALE);
}

/// Whether the local pose is the identity, as the kept world pose tells it.
bool AtIdentity(const engine::Transform& transform) {
    const Quaternion rotation = transform.LocalRotation();
    return transform.LocalPosition() == Vector3(0.0f) && rotation.w == 1 && rotation.x == 0 && rotation.y == 0 &&
           rotation.z == 0 && transform.LocalScale() == Vector3(1.0f);
}
} // namespace

void ProjectileMotion::KeepRotation(const engine::Transform& transform, bool asLocal, Quaternion rotation) {
    // Under the holder the world rotation is the holder's, which is no turn, times the local one, and at the identity
    // it is the holder's own: so it follows from the local rotation alone, away from the identity.
    m_RotationKept = asLocal && !AtIdentity(transform);
    m_KeptLocalRotation = transform.LocalRotation();
    m_Rotation = rotation;
}

void ProjectileMotion::UpdatePosition(Projectile2& projectile, float deltaT) {
    // Read through once: a destroyed transform stays readable to the frame's end.
    engine::Transform& transform = *projectile.OwnTransform();
    bool asLocal = StandsUnderNothingOrTheHolder(transform);
    // The world rotation that the last read left in `m_Rotation`, while the local rotation that gave it is the same to
    // the bit; otherwise read.
    Quaternion start = m_Rotation;
    if (!(m_RotationKept && asLocal && SameBits(transform.LocalRotation(), m_KeptLocalRotation) &&
          !AtIdentity(transform))) {
        start = transform.Rotation();
        KeepRotation(transform, asLocal, start);
    }
    Quaternion rotation = start;
    m_PreviousPosition = asLocal ? transform.LocalPosition() : transform.Position();
    const uint64_t before = engine::Transform::LatestPoseStamp();
    const Vector3 next = InternalUpdatePosition(projectile, deltaT) + projectile.GetMotionMutators(deltaT);
    // A step that moved no transform (a rotating motion turns the projectile) left the rotation as it was read; a
    // change of position does not turn it.
    if (engine::Transform::LatestPoseStamp() != before) {
        asLocal = StandsUnderNothingOrTheHolder(transform);
        rotation = transform.Rotation();
        KeepRotation(transform, asLocal, rotation);
    }
    if (asLocal) {
        transform.SetLocalPosition(next);
    } else {
        transform.SetPosition(next);
    }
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
    const uint64_t placed = engine::Transform::LatestPoseStamp();
    m_PlacedStamp = turned ? 0 : placed;
    m_PlacedAsLocalStamp = asLocal ? placed : 0;
    Core::DebugUtil::DrawLine2(QuorDebugOptions::DrawProjectiles, m_PreviousPosition, m_CurrentPosition, Color::Cyan,
                               Projectile2::DEBUG_DRAW_DURATION);
}

bool ProjectileMotion::StandsAsLocal(const engine::Transform& transform) {
    return StandsUnderNothingOrTheHolder(transform);
}

Vector3 ProjectileMotion::WorldPosition(const engine::Transform& transform) {
    return StandsAsLocal(transform) ? transform.LocalPosition() : transform.Position();
}

void ProjectileMotion::PlaceAt(engine::Transform& transform, Vector3 position) {
    if (StandsAsLocal(transform)) {
        transform.SetLocalPosition(position);
    } else {
        transform.SetPosition(position);
    }
}

void ProjectileMotion::Begin(const engine::Transform& transform) {
    m_FacedRotation = transform.Rotation();
    m_FacedDirection = m_FacedRotation * engine::Axis::Forward;
    m_PlacedStamp = 0;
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
    // The step's first product, worked out once for the flight: the same as at each step, to the bit.
    if (m_SpeedKnown && !m_Realtime) m_Velocity = m_Forward * m_Speed;
}

Vector3 ProjectileMotionStraight::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    const Vector3 position = PreviousPosition();
    if (m_Delay > EPSILON) {
        m_Delay -= deltaT;
        if (m_Delay > EPSILON) return position;
    }
    if (m_SpeedKnown && !m_Realtime) return position + m_Velocity * deltaT;
    float speed = m_SpeedKnown ? m_Speed : projectile.MotionValues().GetFloat(SPEED, projectile.Stats());
    if (m_Realtime) {
        const float scale = engine::Time::TimeScale();
        if (scale > EPSILON) speed /= scale;
    }
    return position + m_Forward * speed * deltaT;
}
