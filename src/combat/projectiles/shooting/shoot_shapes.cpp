/*
 * Turns one shoot action into one or more projectiles, at once or spread over time. `OnStart`
 * stores the shot's data, and for the timed shapes `OnStartInternal` prepares the shape before the
 * first projectile leaves. Each projectile then passes through `PreShoot`, which advances the
 * counters and calls the shape's `Shoot`, and on to `ShootSingle`. `UpdateShape` fires what has
 * fallen due and `OnEnd` what is still owed. Arc, line and curve differ in the direction and
 * offset they work out.
 */
#include "combat/projectiles/shooting/shoot_shapes.h"

#include <algorithm>

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/shooting/shoot_tracks.h"
#include "combat/units/combat_unit.h"
#include "combat/units/locators/locators.h"
#include "core/util/vector_util.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"

QUOR_REGISTER(ShootShape) {
    type.Abstract();
    QUOR_FIELDS(m_FollowLocator);
}
QUOR_REGISTER(ShootShapeSingle) {}
QUOR_REGISTER(ShootShapeOverTime) {
    type.Abstract();
    QUOR_FIELDS(m_Projectiles);
}
QUOR_REGISTER(ShootShapeArc) {
    QUOR_FIELDS(m_Angle, m_AngleOffset, m_PositionOffset, m_PositionRandomOffset);
}
QUOR_REGISTER(ShootShapeLine) {
    QUOR_FIELDS(m_Offset, m_Width, m_Angle, m_UseLineForward);
}
QUOR_REGISTER(ShootShapeCurve) {
    QUOR_FIELDS(m_Curve, m_CurveScalar);
}

namespace {
constexpr float EPSILON = 0.00001f;
} // namespace

Ref<Projectile2> Shooting::Shoot(CombatUnit& unit, const Ref<Projectile2>& projectile, const Ref<SOHit>& hit,
                                 const Ref<SOProjectileSpawnSource>& spawnSource, Vector3 direction, Vector3 position,
                                 const Ref<CombatUnit>& target, float additionalDeltaT) {
    return Projectile2::Create(projectile, ProjectileContext(unit), spawnSource, direction, position, hit, target,
                               additionalDeltaT, Projectile2::SubProjectileType::Original);
}

void ShootShape::OnStart(ShootAtTrack& track, const Ref<Projectile2>& projectile, const Ref<SOHit>& hit,
                         const Ref<SOProjectileSpawnSource>& spawnSource, const Ref<LocatorTransform>& locator,
                         Vector3 direction, const Ref<CombatUnit>& unit, const Ref<CombatUnit>& target, float seconds) {
    // Stored before either start below, since both can fire at once and read these members.
    m_Track = &track;
    m_Projectile = projectile;
    m_Hit = hit;
    m_SpawnSource = spawnSource;
    m_Locator = locator;
    m_Unit = unit;
    m_Target = target;
    m_SourcePos = locator->Position();
    m_SourceDir = direction;
    if (seconds > 0) {
        OnStartOverTime(seconds);
    } else {
        OnStartInstant();
    }
}

void ShootShape::ShootSingle(Vector3 direction, Vector3 position, float additionalDeltaT) {
    if (!m_Unit) return;
    Shooting::Shoot(*m_Unit, m_Projectile, m_Hit, m_SpawnSource, direction, position, m_Target, additionalDeltaT);
}

Vector3 ShootShapeOverTime::GetPosition() const {
    return DoFollowLocator() ? m_Locator->Position() : m_SourcePos;
}

// While following, the track is asked again each time, so the aim can turn between shots. Once the
// track is gone, the start direction holds.
Vector3 ShootShapeOverTime::GetDirection() const {
    if (!DoFollowLocator()) return m_SourceDir;
    const Ref<ShootAtTrack> track = m_Track.Lock();
    return track ? track->ShootDirection(*m_Locator, m_Target.Get()) : m_SourceDir;
}

// The shots span the whole time, both ends included: 5 over 2 s leave at 0, 0.5, 1, 1.5 and 2.
void ShootShapeOverTime::OnStartOverTime(float seconds) {
    OnStartInternal();
    m_ProjectilesToSpawn = m_Projectiles;
    m_ScaledToReal = 1;
    m_NextShootTime = 0;
    m_Seconds = seconds;
    // One shot alone leaves at the start; the interval then only keeps the next due time beyond the end.
    m_TimeBetweenShots = m_Projectiles > 1 ? seconds / static_cast<float>(m_Projectiles - 1) : seconds + 1;
    // Gives the next update a previous state to interpolate from; the first shot itself skips that
    // step.
    m_PrevPosition = GetPosition();
    m_PrevDirection = GetDirection();
    m_PrevTime = engine::Time::Elapsed();
    PreShoot(GetDirection(), GetPosition(), 0, true);
}

// The due time stays at 0, so no shot is late and `PreShoot` leaves its position and direction as
// they are.
void ShootShapeOverTime::OnStartInstant() {
    OnStartInternal();
    m_ProjectilesToSpawn = m_Projectiles;
    m_ScaledToReal = 1;
    m_NextShootTime = 0;
    m_Seconds = 0;
    m_TimeBetweenShots = 0;
    while (m_ProjectilesToSpawn > 0) PreShoot(GetDirection(), GetPosition(), 0, false);
}

void ShootShapeOverTime::UpdateShape(float time, float deltaT) {
    if (m_ProjectilesToSpawn <= 0) return;
    const Vector3 direction = GetDirection();
    const Vector3 position = GetPosition();
    // A long frame can cover several due times, so this loops until it has caught up.
    while (m_ProjectilesToSpawn > 0 && time >= m_NextShootTime) {
        // Turns lateness in shape time into game time: a step of 0.05 in a frame of 0.1 gives 2,
        // so 0.02 late becomes 0.04.
        m_ScaledToReal = deltaT > EPSILON ? engine::Time::DeltaTime() / deltaT : 1;
        PreShoot(direction, position, time, false);
    }
    // Must follow the loop, which still needs the values of the last update.
    if (DoFollowLocator()) {
        m_PrevPosition = position;
        m_PrevDirection = direction;
        m_PrevTime = engine::Time::Elapsed();
    }
}

// The last of several shots falls due right at the end, a moment the updates may not have reached.
void ShootShapeOverTime::OnEnd() {
    const Vector3 direction = GetDirection();
    const Vector3 position = GetPosition();
    while (m_ProjectilesToSpawn > 0 && m_Seconds >= m_NextShootTime) PreShoot(direction, position, m_Seconds, false);
}

void ShootShapeOverTime::PreShoot(Vector3 direction, Vector3 position, float time, bool skipLocatorLerp) {
    const float late = (time - m_NextShootTime) * m_ScaledToReal;
    if (DoFollowLocator() && !skipLocatorLerp) {
        // Where the locator was when the shot fell due, between the last frame and this one. Two updates at one game
        // time have no gap to place it in.
        const float gap = static_cast<float>(engine::Time::Elapsed() - m_PrevTime);
        // 0 is now and 1 the last update: 0.04 late in a gap of 0.1 gives 0.4, two fifths of the
        // way back.
        const float f = gap <= EPSILON ? 0 : std::clamp(late / gap, 0.0f, 1.0f);
        position = engine::Lerp(position, m_PrevPosition, f);
        direction = engine::Lerp(direction, m_PrevDirection, f);
    }
    m_NextShootTime += m_TimeBetweenShots;
    // Counted down before `Shoot`, because `ShootShapeLine::Fraction` works with the number left
    // after the present shot.
    --m_ProjectilesToSpawn;
    Shoot(direction, position, late);
}

// The same even spacing as in `OnStartOverTime`; a lone shot adds no time.
void ShootShapeOverTime::_EditorAddSubTimes(float duration, std::vector<float>& times) const {
    if (m_Projectiles < 2) return;
    for (int i = 0; i < m_Projectiles; ++i)
        times.push_back(static_cast<float>(i) / static_cast<float>(m_Projectiles - 1) * duration);
}

// Five shots over 90 degrees go from -45 to 45 in steps of 22.5. An even number stops one step
// short of the far end: four over 360 give -180, -90, 0 and 90, so no direction is used twice. A
// lone shot takes just the offset, which also avoids dividing by zero.
void ShootShapeArc::OnStartInternal() {
    const int halfCount = (m_Projectiles - m_Projectiles % 2) / 2;
    if (halfCount < 1) {
        m_CurAngle = m_AngleOffset;
        m_AngleIncrement = 0;
        return;
    }
    m_CurAngle = m_AngleOffset - m_Angle / 2;
    m_AngleIncrement = (m_Angle / 2) / static_cast<float>(halfCount);
}

void ShootShapeArc::Shoot(Vector3 direction, Vector3, float) {
    const Vector3 turned = engine::AngleAxis(m_CurAngle, engine::Axis::Up) * direction;
    m_CurAngle += m_AngleIncrement;
    // The random part reaches half its value either way: 1 with 0.5 gives 0.75 to 1.25.
    const float offset = m_PositionOffset + m_PositionRandomOffset * engine::Random::Range(-0.5f, 0.5f);
    ShootSingle(turned, GetPosition() + turned * offset, 0);
}

void ShootShapeLine::OnStartInternal() {
    m_Center = {m_Offset.x, 0, m_Offset.y};
    if (m_Angle != 0) {
        const Quaternion turn = engine::AngleAxis(m_Angle, engine::Axis::Up);
        m_Right = turn * engine::Axis::Right;
        m_Forward = turn * engine::Axis::Forward;
    }
    // A fixed direction needs the end points only once; when following, `Shoot` works them out for
    // each shot.
    if (!DoFollowLocator()) UpdatePoints(GetDirection());
}

// The points are offsets from the shooting position, turned to the direction, so `m_Center`,
// `m_Right` and `m_Forward` must be set before.
void ShootShapeLine::UpdatePoints(Vector3 direction) {
    const Quaternion rotation = Core::Util::SafeLookRotation(direction);
    m_PointA = rotation * (m_Center - m_Right * (m_Width / 2));
    m_PointB = rotation * (m_Center + m_Right * (m_Width / 2));
    m_LineForward = rotation * m_Forward;
}

void ShootShapeLine::Shoot(Vector3 direction, Vector3, float) {
    if (DoFollowLocator()) UpdatePoints(direction);
    ShootSingle(m_UseLineForward ? m_LineForward : direction, GetPosition() + GetOffset(), 0);
}

// Runs from 1 down to 0, so the shots go from point B to point A: three of them get 1, 0.5 and 0.
// A lone shot takes the middle.
float ShootShapeLine::Fraction() const {
    if (m_Projectiles < 2) return 0.5f;
    return static_cast<float>(m_ProjectilesToSpawn) / static_cast<float>(m_Projectiles - 1);
}

Vector3 ShootShapeLine::GetOffset() const {
    return m_PointA + (m_PointB - m_PointA) * std::clamp(Fraction(), 0.0f, 1.0f);
}

ShootShapeCurve::ShootShapeCurve() : m_Curve(std::vector<engine::Keyframe>{{0, 0}, {1, 0}}) {}

Vector3 ShootShapeCurve::GetOffset() const {
    // Bends the line forward or back by the curve, read at the same fraction, so the first of
    // several shots reads it at 1. The default curve is flat at 0 and leaves the line straight.
    return ShootShapeLine::GetOffset() + m_LineForward * (m_Curve.Evaluate(Fraction()) * m_CurveScalar);
}
