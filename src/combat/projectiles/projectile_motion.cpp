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

} // namespace

void ProjectileMotion::UpdatePosition(Projectile2& projectile, ShotFlight& flight, float deltaT) {
    // Read through once: a destroyed transform stays readable to the frame's end.
    engine::Transform& transform = flight.Transform ? *flight.Transform : projectile.StepTransform();
    // While nothing has moved or turned it or its parents since the last step placed it, the pose that the step left
    // is its own; otherwise it is read.
    const bool unmoved = Unmoved(flight, transform);
    bool asLocal = unmoved ? flight.AsLocal : StandsUnderNothingOrTheHolder(transform);
    if (!(unmoved && flight.RotationKnown)) projectile.MotionInstance().ReadRotation(flight, transform);
    const Quaternion start = flight.Rotation;
    flight.Previous = asLocal ? transform.LocalPosition() : transform.Position();
    const uint64_t before = engine::Transform::LatestPoseStamp();
    Vector3 next;
    // The plain kinds compute what the motions' own steps compute, to the bit, the mutators' zero included.
    switch (flight.StepKind) {
        case ShotFlight::Step::Line: next = flight.Previous + flight.Velocity * deltaT + Vector3{0}; break;
        case ShotFlight::Step::Heading: next = flight.Previous + flight.Ahead * deltaT + Vector3{0}; break;
        case ShotFlight::Step::Motion: {
            ProjectileMotion& motion = projectile.MotionInstance();
            next = motion.InternalUpdatePosition(projectile, deltaT) + projectile.GetMotionMutators(deltaT);
            // A step that moved no transform (a rotating motion turns the projectile) left the rotation as it was read;
            // a change of position does not turn it.
            if (engine::Transform::LatestPoseStamp() != before) {
                asLocal = StandsUnderNothingOrTheHolder(transform);
                motion.ReadRotation(flight, transform);
            }
            break;
        }
    }
    if (asLocal) {
        transform.SetLocalPosition(next);
    } else {
        transform.SetPosition(next);
    }
    flight.Current = next;
    const Vector3 step = flight.Current - flight.Previous;
    bool turned = false;
    // A step that surely goes the way that it was last turned to needs no way of its own: most steps of a flight.
    if (flight.UpdateRotation && !(flight.RotationIsFaced && SurelyAlong(step, flight.FacedDirection))) {
        const float length = engine::Magnitude(step);
        // Without a step to speak of, the way is the one that the projectile faced before it.
        const Vector3 direction = length > MIN_DELTA ? step / length : start * engine::Axis::Forward;
        // It faces the way that it was last turned to, and nothing else has turned it since.
        const bool faces = engine::SqrMagnitude(direction - flight.FacedDirection) < SAME_WAY && flight.RotationIsFaced;
        turned = !faces;
        if (turned) projectile.MotionInstance().FaceDirection(flight, transform, direction);
    }
    // Set under a parent, the world rotation that a turn gives is not known without a read.
    flight.RotationKnown = !turned;
    flight.AsLocal = asLocal;
    flight.Stamp = transform.PoseStamp();
    Core::DebugUtil::DrawLine2(QuorDebugOptions::DrawProjectiles, flight.Previous, flight.Current, Color::Cyan,
                               Projectile2::DEBUG_DRAW_DURATION);
}

bool ProjectileMotion::SurelyAlong(Vector3 step, Vector3 faced) {
    // The step's way, `step / |step|`, lies within the sine's bound of `faced` (the computed cross product is within
    // 5e-7 |step| of the true one), so that it is less than 7e-6 from `faced`, with the rounding of the root and the
    // division; squared, that is half of `SAME_WAY`. A step of any length past 2e-5 is a step to speak of.
    constexpr float SURE_SINE_SQUARED = 4e-11f;
    constexpr float SURE_LENGTH_SQUARED = 4e-10f;
    static_assert(SURE_LENGTH_SQUARED > 2 * MIN_DELTA * MIN_DELTA && SURE_SINE_SQUARED < SAME_WAY / 2);
    const float square = engine::Dot(step, step);
    if (!(square > SURE_LENGTH_SQUARED) || !(engine::Dot(step, faced) > 0)) return false;
    const Vector3 across = engine::Cross(step, faced);
    return engine::Dot(across, across) <= SURE_SINE_SQUARED * square;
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

void ProjectileMotion::Begin(const engine::Transform& transform, ShotFlight& flight) {
    m_Flight = &flight;
    m_FacedRotation = transform.Rotation();
    flight.FacedDirection = m_FacedRotation * engine::Axis::Forward;
    flight.Stamp = 0;
    flight.RotationKnown = false;
    flight.StepKind = ShotFlight::Step::Motion;
}

void ProjectileMotion::StepAlong(Projectile2& projectile, Vector3 velocity) {
    if (projectile.HasMutators()) return;
    m_Flight->Velocity = velocity;
    m_Flight->StepKind = ShotFlight::Step::Line;
}

void ProjectileMotion::StepAhead(Projectile2& projectile, float speed) {
    if (projectile.HasMutators()) return;
    m_AheadSpeed = speed;
    m_Flight->StepKind = ShotFlight::Step::Heading;
    // The next step reads the rotation, and with it the way ahead.
    m_Flight->RotationKnown = false;
}

void ProjectileMotion::ReadRotation(ShotFlight& flight, const engine::Transform& transform) const {
    flight.Rotation = transform.Rotation();
    flight.RotationIsFaced = flight.Rotation == m_FacedRotation;
    // The step's own product, `start * Forward * speed`, for the rotation that it starts from.
    if (flight.StepKind == ShotFlight::Step::Heading)
        flight.Ahead = flight.Rotation * engine::Axis::Forward * m_AheadSpeed;
}

void ProjectileMotion::FaceDirection(ShotFlight& flight, engine::Transform& transform, Vector3 direction) {
    flight.FacedDirection = direction;
    m_FacedRotation = Core::Util::SafeLookRotation(direction);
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
    if (m_SpeedKnown && !m_Realtime) {
        m_Velocity = m_Forward * m_Speed;
        if (!(m_Delay > EPSILON)) StepAlong(projectile, m_Velocity);
    }
}

Vector3 ProjectileMotionStraight::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    const Vector3 position = PreviousPosition();
    if (m_Delay > EPSILON) {
        m_Delay -= deltaT;
        if (m_Delay > EPSILON) return position;
    }
    if (m_SpeedKnown && !m_Realtime) {
        // Past its delay the flight steps along its velocity without asking.
        StepAlong(projectile, m_Velocity);
        return position + m_Velocity * deltaT;
    }
    float speed = m_SpeedKnown ? m_Speed : projectile.MotionValues().GetFloat(SPEED, projectile.Stats());
    if (m_Realtime) {
        const float scale = engine::Time::TimeScale();
        if (scale > EPSILON) speed /= scale;
    }
    return position + m_Forward * speed * deltaT;
}
