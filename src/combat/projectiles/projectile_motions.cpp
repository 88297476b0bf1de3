/*
 * Works out where a shot goes at each step, for the kinds of flight beyond the straight one. Where
 * a motion has a start to note, `Initialize` takes it from the transform and the values;
 * `InternalUpdatePosition` then returns the next world position, which
 * `ProjectileMotion::UpdatePosition` writes to the transform. Turns are made on the transform
 * itself, within the step. A motion is set up again for later flights, so what a flight changes,
 * such as a timer or an amplitude, is started again in `Initialize`. `MotionMutatorSin` gives an
 * offset that is added to a motion's step.
 */
#include "combat/projectiles/projectile_motions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "combat/projectiles/projectile2.h"
#include "combat/space/unit_query.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/logging/debug_util.h"
#include "core/services/director.h"
#include "core/util/vector_util.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/reflect/register.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "run/loot/loot_manager.h"

// No fields are registered for these types: their tuning comes with the values that each flight is
// given.
QUOR_REGISTER(ProjectileMotionStationary) {}
QUOR_REGISTER(ProjectileMotionWave) {}
QUOR_REGISTER(ProjectileMotionSine) {}
QUOR_REGISTER(ProjectileMotionRotate) {}
QUOR_REGISTER(ProjectileMotionArcing) {}
QUOR_REGISTER(ProjectileMotionHoming) {}
QUOR_REGISTER(ProjectileMotionSpline) {}
QUOR_REGISTER(ProjectileMotionLootDelay) {}
QUOR_REGISTER(ProjectileMotionBeam) {}
QUOR_REGISTER(MotionMutatorSin) {}

using Core::Util::VectorXZ;

namespace {
constexpr float EPSILON = 0.00001f;

// The sines take their phase from this clock and not from the age of the flight, so shots of one
// frequency swing together whenever they were fired.
float GameTime() {
    return static_cast<float>(engine::Time::Elapsed());
}

// A quadratic curve, by blending twice: `t` 0 gives `p0` and 1 gives `p2`, while `p1` only pulls.
// Halfway it is `p0 / 4 + p1 / 2 + p2 / 4`, so with both ends at height 0 and `p1` at 4 it passes
// at 2. The callers cap `t` at 1, past which the curve would run on beyond `p2`.
Vector3 Bezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    return ((1 - t) * p0 + t * p1) * (1 - t) + ((1 - t) * p1 + t * p2) * t;
}

Vector3 FlatForward(const Projectile2& projectile) {
    Vector3 forward = projectile.GetTransform()->Forward();
    Core::Util::NormalizeXZ(forward);
    return forward;
}

// Multiplied on the right, the turn is about the shot's own up axis, not the world's. It moves the
// pose stamp, by which `UpdatePosition` knows to read the rotation again after the step.
void Turn(Projectile2& projectile, float degrees) {
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    transform->SetRotation(transform->Rotation() * engine::AngleAxis(degrees, engine::Axis::Up));
}
} // namespace

Vector3 ProjectileMotionStationary::InternalUpdatePosition(Projectile2& projectile, float) {
    // The position is read anew and not kept from the start, so a shot that something else moves
    // stays where it was put.
    return projectile.GetTransform()->Position();
}

void ProjectileMotionWave::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.push_back(SPEED);
    list.push_back(VERTICLE_SHIFT);
}

void ProjectileMotionWave::Initialize(Projectile2& projectile, const SODefinableValues& values) {
    m_Forward = projectile.GetTransform()->Forward();
    // The named value is looked up again only when a set at another address comes; the stats are
    // still asked for at each step, through `Get`.
    if (std::exchange(m_LookedUpIn, &values) != &values) m_Shift = SODefinableFloat(values, VERTICLE_SHIFT);
}

Vector3 ProjectileMotionWave::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    const float shift = m_Shift.Get([&projectile] { return projectile.Stats(); });
    // The sine drives the pace, not the place: at a shift of 1 the factor runs from 0 to 1 and the
    // shot only goes forward, at a shift of 0 it runs from -0.5 to 0.5 and the shot goes to and
    // fro.
    return projectile.GetTransform()->Position() + m_Forward * ((shift + std::sin(GameTime())) * 0.5f * deltaT);
}

void ProjectileMotionSine::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.insert(list.end(), {SPEED, FREQUENCY, MAX_AMPLITUDE, MIN_AMPLITUDE, AMPLITUDE_SCALE});
}

void ProjectileMotionSine::Initialize(Projectile2& projectile, const SODefinableValues& values) {
    if (std::exchange(m_LookedUpIn, &values) != &values) {
        m_Speed = SODefinableFloat(values, SPEED);
        m_Frequency = SODefinableFloat(values, FREQUENCY);
        m_MinAmplitude = SODefinableFloat(values, MIN_AMPLITUDE);
        m_MaxAmplitude = SODefinableFloat(values, MAX_AMPLITUDE);
        m_AmplitudeScale = SODefinableFloat(values, AMPLITUDE_SCALE);
    }
    // `m_Pos` is the middle line of the swing, kept apart from the shot's own position, which has
    // the sideways offset in it.
    m_Pos = projectile.GetTransform()->Position();
    m_Amplitude = m_MinAmplitude.Get([&projectile] { return projectile.Stats(); });
}

Vector3 ProjectileMotionSine::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    const auto stats = [&projectile] { return projectile.Stats(); };
    // Tested before it grows, the amplitude can end above the maximum by up to one step's growth:
    // from 0.9, with a maximum of 1 and 0.2 a step, it ends at 1.1.
    if (m_Amplitude < m_MaxAmplitude.Get(stats)) m_Amplitude += m_AmplitudeScale.Get(stats) * deltaT;
    const Quaternion rotation = StepRotation();
    // The middle line follows the rotation that the step starts from, so a turn of the shot bends
    // its path.
    m_Pos += rotation * engine::Axis::Forward * m_Speed.Get(stats) * deltaT;
    // The offset is added to the result and not to `m_Pos`; otherwise the swings would add up from
    // step to step.
    return m_Pos + rotation * engine::Axis::Right * (std::sin(m_Frequency.Get(stats) * GameTime()) * m_Amplitude);
}

void ProjectileMotionRotate::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.push_back(SPEED);
    list.push_back(TRACK_TARGET);
}

Vector3 ProjectileMotionRotate::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    const Ref<AppliedStats> stats = projectile.Stats();
    // Degrees for this step: a speed of 90 over 0.02 seconds turns the shot by 1.8.
    const float step = projectile.MotionValues().GetFloat(SPEED, stats) * deltaT;
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    if (!projectile.MotionValues().GetBool(TRACK_TARGET, stats)) {
        Turn(projectile, step);
    } else if (const Ref<CombatUnit>& owner = projectile.Owner()) {
        // Without a target of the giver there is nothing to turn toward.
        if (const Ref<CombatUnit> target = owner->GetTarget()) {
            // The angle to the right-hand side, less 90, gives a sign: a level target 30 degrees
            // to the right is 60 from `Right`, so `a` is -30. Dead ahead gives 0, and so does
            // straight behind. Within one degree either way nothing turns, which keeps the shot
            // from trembling about its aim.
            const float a = engine::Angle(target->GetRootPosition() - transform->Position(), transform->Right()) - 90;
            if (a < -1) Turn(projectile, step);
            if (a > 1) Turn(projectile, -std::abs(step));
        }
    }
    // Only the rotation has changed; the shot stays in its place.
    return transform->Position();
}

void ProjectileMotionArcing::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.insert(list.end(), {SPEED, ARC_HEIGHT, MAX_DISTANCE, MIN_DISTANCE, MIN_TARGET_OFFSET, MAX_TARGET_OFFSET});
}

void ProjectileMotionArcing::Initialize(Projectile2& projectile, const SODefinableValues& values) {
    const Ref<AppliedStats> stats = projectile.Stats();
    const Vector3 position = projectile.GetTransform()->Position();
    // The reach of a shot without a target, before the limits below.
    float reach = 15;
    if (const Ref<CombatUnit>& target = projectile.Target()) {
        // The distance is fixed at launch, with a random offset on top, so the arc does not follow
        // a target that moves afterwards.
        reach = engine::Random::Range(values.GetFloat(MIN_TARGET_OFFSET, stats),
                                      values.GetFloat(MAX_TARGET_OFFSET, stats)) +
                Core::Util::DistanceXZ(position, target->GetRootPosition());
    }
    // The minimum is applied last and wins over a smaller maximum. A reach of 15 with limits of 3
    // and 10 gives 10.
    const float distance =
        std::max(values.GetFloat(MIN_DISTANCE, stats), std::min(reach, values.GetFloat(MAX_DISTANCE, stats)));
    const float height = values.GetFloat(ARC_HEIGHT, stats);
    const float speed = values.GetFloat(SPEED, stats);
    const Vector3 forward = FlatForward(projectile);
    m_ControlPoints[0] = position;
    // The curve is drawn toward this point without reaching it, so the shot's highest point lies
    // below `ARC_HEIGHT` when it starts lower than that.
    m_ControlPoints[1] = VectorXZ(position + forward * (distance / 2), height);
    // The end lies just under height 0, so a shot from above crosses that height shortly before
    // the curve is done.
    m_ControlPoints[2] = VectorXZ(position + forward * distance, -0.01f);
    // The time goes by ground distance, not by the length of the curve: 10 units at speed 5 take 2
    // seconds. Without a speed the tiny duration avoids a division by zero and puts the shot at
    // the end almost at once.
    m_Duration = speed > EPSILON ? distance / speed : EPSILON;
    m_Timer = 0;
}

Vector3 ProjectileMotionArcing::InternalUpdatePosition(Projectile2&, float deltaT) {
    m_Timer += deltaT;
    // Once the time is up, the shot rests at the end point.
    const float t = std::clamp(m_Timer / m_Duration, 0.0f, 1.0f);
    return Bezier(m_ControlPoints[0], m_ControlPoints[1], m_ControlPoints[2], t);
}

void ProjectileMotionHoming::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.insert(list.end(), {SPEED, AUTO_TARGET, AUTO_TARGET_RANGE, AUTO_TARGET_ARC, MAX_ROTATION});
}

void ProjectileMotionHoming::Initialize(Projectile2& projectile, const SODefinableValues& values) {
    if (std::exchange(m_LookedUpIn, &values) != &values) {
        m_Speed = SODefinableFloat(values, SPEED);
        m_MaxRotation = SODefinableFloat(values, MAX_ROTATION);
        // The set reads the stats only where a stat may change the switch.
        bool readsStats = false;
        const bool on = values.GetBool(AUTO_TARGET, [&readsStats, &projectile] {
            readsStats = true;
            return projectile.Stats();
        });
        // `readsStats` is asked first: once a stat may change the switch, `on` holds for this
        // flight alone and must not be kept for later ones.
        m_AutoTarget = readsStats ? AutoTargetSwitch::ByStats : on ? AutoTargetSwitch::On : AutoTargetSwitch::Off;
    }
    // Only a switch that is surely off skips the search. `TryGetTarget` reads the switch again
    // with this flight's stats, which settles the `ByStats` case.
    m_Target = m_AutoTarget == AutoTargetSwitch::Off ? nullptr : TryGetTarget(projectile);
    // The unit that the shot was fired at serves when the search is off or finds nobody.
    if (!m_Target) m_Target = projectile.Target();
    // The turning allowance is counted per flight.
    m_TotalCorrectedAngle = 0;
    // Without a target it flies straight on: at a plain speed, its steps need nothing of the motion.
    if (m_Target.IsEmpty() && m_Speed.IsConstant()) StepAhead(projectile, m_Speed.Get([] { return nullptr; }));
}

Ref<CombatUnit> ProjectileMotionHoming::TryGetTarget(Projectile2& projectile) const {
    const SODefinableValues& values = projectile.MotionValues();
    const Ref<AppliedStats> stats = projectile.Stats();
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    if (!manager || !values.GetBool(AUTO_TARGET, stats)) return nullptr;
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    UnitQuery& query = manager->GetQuery();
    query.ValidTarget();
    query.SetEnemy(projectile.GetTeam());
    query.SetCone(values.GetFloat(AUTO_TARGET_ARC, stats), transform->Position(), transform->Forward());
    query.SetRadius(values.GetFloat(AUTO_TARGET_RANGE, stats), transform->Position());
    const UnitQuery::UnitList& sorted = query.SortByAngle(transform->Position(), transform->Forward());
    // The pick is the last of the list, so the order in which `SortByAngle` leaves it decides the
    // target.
    return sorted.empty() ? nullptr : sorted.back();
}

Vector3 ProjectileMotionHoming::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    const auto stats = [&projectile] { return projectile.Stats(); };
    const float speed = m_Speed.Get(stats);
    const Vector3 position = PreviousPosition();
    Vector3 direction = StepRotation() * engine::Axis::Forward;
    const CombatUnit* target = m_Target.Get();
    // The flat heading matters only toward a target: most flights have none.
    Vector3 f = direction;
    if (target) Core::Util::NormalizeXZ(f);
    // A target behind the shot is passed over for this step only: `m_Target` stays, and steering
    // resumes if the target is ahead again.
    if (target && engine::Dot(VectorXZ(target->GetCenter() - position), f) < 0) target = nullptr;
    if (target) {
        Vector3 u = VectorXZ(target->GetCenter() - position);
        // Makes `u` a unit vector in place and returns the length that it had.
        const float distance = Core::Util::NormalizeXZ(u);
        const float radius = target->GetExtents().x;
        // Within the target's radius there is no steering, which also keeps the division below
        // from a distance of zero or less.
        if (distance - radius > EPSILON) {
            float alpha = engine::Angle(u, f);
            // The angle is spread over the time left to the target's edge. With 30 degrees to go,
            // 5 units left and a speed of 10, that is 0.5 seconds, so a step of 0.1 turns 6
            // degrees. The `min` stops a last long step from turning past the target.
            alpha = std::min(alpha / ((distance - radius) / speed) * deltaT, alpha);
            // Added before the limit is tested, so turns that are then refused count as well. The
            // sum does not fall during a flight: once it reaches the limit, the shot steers no
            // more. A limit of 0 or less means none.
            m_TotalCorrectedAngle += alpha;
            const float limit = m_MaxRotation.Get(stats);
            const Vector3 axis = engine::Cross(f, u);
            // Dead ahead the two are parallel and give no axis to turn about.
            if ((limit <= 0 || limit > m_TotalCorrectedAngle) && engine::Magnitude(axis) >= EPSILON) {
                // This bends the way of the present step. The shot itself is turned by
                // `UpdatePosition`, where the flight has `UpdateRotation`, and the next step
                // starts from that rotation.
                direction = engine::AngleAxis(alpha, engine::Normalized(axis)) * direction;
            }
        }
    }
    return position + direction * speed * deltaT;
}

void ProjectileMotionSpline::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.push_back(SPEED);
    list.push_back(HEIGHT);
}

Ref<CombatUnit> ProjectileMotionSpline::GetTarget(Projectile2& projectile) const {
    return projectile.Target();
}

void ProjectileMotionSpline::Initialize(Projectile2& projectile, const SODefinableValues& values) {
    m_Timer = 0;
    m_InitialPos = projectile.GetTransform()->Position();
    // Straight above the start, so with a positive height the shot first climbs and then bends
    // over toward its target.
    m_ControlPoint = m_InitialPos + engine::Axis::Up * values.GetFloat(HEIGHT, projectile.Stats());
    if (const Ref<CombatUnit> target = GetTarget(projectile)) {
        m_TargetPos = target->GetCenter();
    } else {
        // With no target it aims as many units ahead as its speed, which `SetDuration` makes a
        // flight of about one second: 8 units at speed 8.
        m_TargetPos = m_InitialPos + FlatForward(projectile) * values.GetFloat(SPEED, projectile.Stats());
    }
    // Last, since it measures from `m_InitialPos` to `m_TargetPos`.
    SetDuration(projectile);
}

void ProjectileMotionSpline::SetDuration(Projectile2& projectile) {
    const Ref<CombatUnit> target = GetTarget(projectile);
    const Vector3 end = target ? target->GetRootPosition() : m_TargetPos;
    const float speed = projectile.MotionValues().GetFloat(SPEED, projectile.Stats());
    // Both floors matter: the inner one guards this division, the outer one the division by
    // `m_Duration` in the step, as when the target stands at the start.
    m_Duration = std::max(Core::Util::DistanceXZ(end, m_InitialPos) / std::max(speed, EPSILON), EPSILON);
}

Vector3 ProjectileMotionSpline::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    // The end of the curve follows the target, while the duration stays, so a target that runs
    // away makes the shot faster, not later. When the target is gone, its last centre remains the
    // end.
    if (const Ref<CombatUnit> target = GetTarget(projectile)) m_TargetPos = target->GetCenter();
    m_Timer += deltaT;
    return Bezier(m_InitialPos, m_ControlPoint, m_TargetPos, std::min(m_Timer / m_Duration, 1.0f));
}

void ProjectileMotionLootDelay::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    ProjectileMotionSpline::AddEditorDefaultValues(list);
    list.push_back(ROTATION_SPEED);
    list.push_back(MOVE_DELAY);
}

Ref<CombatUnit> ProjectileMotionLootDelay::GetTarget(Projectile2&) const {
    const Ref<CombatUnitManager> manager = CombatUnitManager::Get();
    return manager ? manager->GetMainPlayer() : nullptr;
}

void ProjectileMotionLootDelay::Initialize(Projectile2& projectile, const SODefinableValues& values) {
    ProjectileMotionSpline::Initialize(projectile, values);
    const Ref<AppliedStats> stats = projectile.Stats();
    // The random factor spreads the starts, so that drops made together do not all set off at
    // once.
    m_MoveDelay = values.GetFloat(MOVE_DELAY, stats) * engine::Random::Value();
    m_RotationSpeed = values.GetFloat(ROTATION_SPEED, stats);
    m_LootManager = Director::GetOrCreate<LootManager>();
    m_CanMove = m_LootManager->CanCollect();
    // Until loot can be collected the projectile is kept inactive; the step still spins it and
    // asks again.
    projectile.SetActive(m_CanMove);
}

void ProjectileMotionLootDelay::Spin(Projectile2& projectile, float seconds) const {
    Turn(projectile, m_RotationSpeed * seconds);
}

Vector3 ProjectileMotionLootDelay::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    if (m_MoveDelay > 0 && m_CanMove) {
        m_MoveDelay -= deltaT;
        if (m_MoveDelay > 0) {
            Spin(projectile, deltaT);
            return projectile.GetTransform()->Position();
        }
        projectile.SetActive(true);
        // Timed again at the end of the wait, because the player may have moved since
        // `Initialize`. The spline's timer has not run meanwhile, so the curve begins at its
        // start.
        SetDuration(projectile);
        return ProjectileMotionSpline::InternalUpdatePosition(projectile, deltaT);
    }
    if (m_CanMove) return ProjectileMotionSpline::InternalUpdatePosition(projectile, deltaT);
    // Takes effect at the next step, from which the move delay, if there is one, begins to run
    // down.
    if (m_LootManager && m_LootManager->CanCollect()) m_CanMove = true;
    Spin(projectile, engine::Time::DeltaTime());
    return projectile.GetTransform()->Position();
}

void ProjectileMotionBeam::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.push_back(HIT_DELAY);
    list.push_back(BEAM_PREFAB);
    list.push_back(TRACK_TARGET);
}

void ProjectileMotionBeam::Initialize(Projectile2& projectile, const SODefinableValues& values) {
    if (const Ref<engine::SceneObject> beam = values.GetSceneObject(BEAM_PREFAB)) {
        const Ref<engine::Transform>& transform = projectile.GetTransform();
        m_Beam = Core::FXManager::Spawn(beam, transform->Position(), transform->Rotation(), nullptr, true);
    }
    m_Timer = values.GetFloat(HIT_DELAY, projectile.Stats());
    if (values.GetBool(TRACK_TARGET, projectile.Stats())) m_Target = projectile.Target();
    // Sets the beam's length and direction at once, without waiting for the first slice of steps.
    UpdateBeam(projectile);
}

void ProjectileMotionBeam::UpdateBeam(Projectile2& projectile) {
    if (!m_Beam) return;
    if (!m_Beam->IsActive()) {
        // An effect that has gone inactive is let go, so that it is not stretched or turned any
        // more.
        m_Beam = nullptr;
        return;
    }
    // Before the forward direction is read, so that the ray goes toward the tracked target.
    UpdateFacing(projectile);
    const Vector3 forward = projectile.GetTransform()->Forward();
    const Ref<engine::Transform>& beam = m_Beam->GetTransform();
    engine::RaycastHit hit;
    // The ray starts at the beam, since the shot itself jumps 100 units in its hit step. When it
    // meets nothing, the beam keeps its former length and rotation.
    if (!CollisionTrigger::RayCast(beam->Position(), forward, 100, hit, projectile.LayerMask())) return;
    // Scaled along its forward axis by the distance: a hit 12 units away gives a scale of 12.
    beam->SetLocalScale({1, 1, hit.Distance});
    beam->SetRotation(Core::Util::SafeLookRotation(forward));
}

void ProjectileMotionBeam::UpdateFacing(Projectile2& projectile) const {
    if (!m_Target) return;
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    transform->SetRotation(Core::Util::SafeLookRotation(m_Target->GetCenter() - transform->Position()));
}

Vector3 ProjectileMotionBeam::InternalUpdatePosition(Projectile2& projectile, float deltaT) {
    // Counts steps, not seconds: were `TIME_SLICE` 3, the ray would be cast at each third step.
    if (--m_TimeSlice <= 0) {
        m_TimeSlice = TIME_SLICE;
        UpdateBeam(projectile);
    }
    const Ref<engine::Transform>& transform = projectile.GetTransform();
    if (m_Timer >= 0) {
        m_Timer -= deltaT;
        // True in one step of a flight, the one that takes the timer below zero. That step spans
        // 100 units ahead, from the shot's place along the beam's line. Afterwards the timer stays
        // negative and the shot rests where that step left it.
        if (m_Timer < 0) {
            UpdateFacing(projectile);
            return transform->Position() + transform->Forward() * 100.0f;
        }
    }
    return transform->Position();
}

void MotionMutatorSin::AddEditorDefaultValues(std::vector<SODefinableValue>& list) {
    list.insert(list.end(), {FREQUENCY, MAX_AMPLITUDE, MIN_AMPLITUDE, AMPLITUDE_SCALE});
}

void MotionMutatorSin::Initialize(Projectile2& projectile, const SODefinableValues& values) {
    if (std::exchange(m_LookedUpIn, &values) != &values) {
        m_Frequency = SODefinableFloat(values, FREQUENCY);
        m_MinAmplitude = SODefinableFloat(values, MIN_AMPLITUDE);
        m_MaxAmplitude = SODefinableFloat(values, MAX_AMPLITUDE);
        m_AmplitudeScale = SODefinableFloat(values, AMPLITUDE_SCALE);
    }
    m_Amplitude = m_MinAmplitude.Get([&projectile] { return projectile.Stats(); });
    // Kept from the start, so the sway does not turn with the shot.
    m_Right = projectile.GetTransform()->Right();
}

Vector3 MotionMutatorSin::GetMutationValueInternal(Projectile2& projectile, const SODefinableValues&, float deltaT) {
    const auto stats = [&projectile] { return projectile.Stats(); };
    if (m_Amplitude < m_MaxAmplitude.Get(stats)) m_Amplitude += m_AmplitudeScale.Get(stats) * deltaT;
    // Scaled by `deltaT`, the sine is a sideways speed and its offsets add up over the flight,
    // unlike in `ProjectileMotionSine`. At an amplitude of 2 and a sine of 1, a step of 0.02
    // seconds shifts the shot by 0.04.
    return m_Right * (std::sin(m_Frequency.Get(stats) * GameTime()) * deltaT * m_Amplitude);
}
