/*
 * Walks a mob to the end of a `UnitMove`: the nav agent finds the path and gives a velocity, and
 * the character controller carries it out. `StartMoving` takes the move and enables the agent;
 * `Update` then waits for the path and walks one step per frame. Arrival, a failed path, an
 * interruption and being pinned all end in `DropMove`, which releases the move and disables the
 * agent together. Outside callers end a move by handing it back, and its ID must match the current
 * one.
 */
#include "combat/enemies/movement/enemy_move_behaviour.h"

#include "combat/enemies/movement_state_behaviour.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/combat_unit.h"
#include "combat/units/unit_move.h"
#include "core/debug/debug_draw.h"
#include "core/logging/debug_util.h"
#include "core/options/quor_debug_options.h"
#include "core/util/vector_util.h"
#include "engine/base/format.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/reflect/register.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

using Core::DebugUtil::Warning;

QUOR_REGISTER(EnemyMoveBehaviour) {}

void EnemyMoveBehaviour::OnInitializeUnit(CombatUnit& unit) {
    // The base comes first because the scaled speed and the controller lookup below need the unit
    // it stores.
    MoveBehaviour::OnInitializeUnit(unit);
    const Ref<AppliedStats> stats = unit.Stats();
    stats->RegisterStatChangedHandler(CoreUnitStat::AnimationSpeedScale,
                                      Bind(this, &EnemyMoveBehaviour::OnSpeedChanged));
    stats->RegisterStatChangedHandler(CoreUnitStat::MoveSpeed, Bind(this, &EnemyMoveBehaviour::OnSpeedChanged));
    // The agent is set up once; a later initialization keeps it and refreshes only its area mask.
    if (!m_Agent) {
        m_Agent = GetSceneObject()->GetComponent<engine::NavMeshAgent>();
        if (!m_Agent) m_Agent = GetSceneObject()->AddComponent<engine::NavMeshAgent>();
        m_Agent->SetEnabled(false);
        const Ref<engine::CharacterController>& controller = Controller();
        if (controller) m_Agent->Radius = controller->Radius();
        // Just under the tolerance, so that the agent comes to rest where `Update` already counts
        // the move as finished. A larger distance could leave it resting short of that for good.
        m_Agent->StoppingDistance = END_REACHED_TOLERANCE - 0.00001f;
        m_Agent->Acceleration = ACCELERATION;
        m_Agent->AngularSpeed = ANGULAR_SPEED;
        m_Agent->Speed = GetScaledSpeed();
    }
    UpdateAreaMask();
}

Vector3 EnemyMoveBehaviour::GetDestination() const {
    if (GetMove()) return GetMove()->GetEndPos3();
    return m_Unit ? m_Unit->GetPosition() : Vector3{0};
}

// A grounded mob may use every area but the flying one, and a mob in any other state only the
// flying one. A mob without a movement state counts as grounded. The mask does not follow the
// state by itself, so `StartMoving` refreshes it before each path.
void EnemyMoveBehaviour::UpdateAreaMask() {
    if (!m_Agent || !m_Unit) return;
    const int32_t flying = 1 << engine::NavMesh::GetAreaFromName("flying");
    const Ref<MovementStateBehaviour>& state = m_Unit->MoveState();
    const bool grounded = !state || state->CurrentState() == MovementStateBehaviour::MovementStates::Grounded;
    m_Agent->AreaMask = grounded ? engine::NavMesh::AllAreas & ~flying : flying;
}

void EnemyMoveBehaviour::StartMoving(const Ref<UnitMove>& move, bool updateRotation) {
    if (!move || !m_Unit || !m_Agent) return;
    const Vector3 end = move->GetEndPos3();
    // The limit is squared, so an end closer than 0.1 units on the ground is ignored: offsets of
    // 0.06 and 0.05 give 0.0061. A move already running then goes on untouched.
    if (Core::Util::SqrDistanceXZ(end, m_Unit->GetPosition()) < 0.01f) return;
    SetMove(move);
    // The outcome of the previous move stays readable until here.
    m_PathfindingFailed = false;
    m_PinnedTime = 0;
    // The agent is enabled and its areas are set before the destination, so that the path is
    // sought for the mob's present state.
    m_Agent->SetEnabled(true);
    m_Agent->UpdateRotation = updateRotation;
    UpdateAreaMask();
    m_Agent->SetDestination(end);
    Vector3 forward = Core::Util::VectorXZ(end - m_Unit->GetPosition());
    // Height is left out to keep the direction level; an end straight above or below falls back to
    // the current facing.
    m_LastMovementForward =
        Core::Util::IsVectorZero(forward) ? m_Unit->GetTransform()->Forward() : engine::Normalized(forward);
}

// Makes no ID check, so callers must have settled that the current move is the one to end.
void EnemyMoveBehaviour::DropMove() {
    SetMove(nullptr);
    if (m_Agent) {
        m_Agent->ResetPath();
        m_Agent->SetEnabled(false);
    }
}

void EnemyMoveBehaviour::StopMoving(const UnitMove& move) {
    if (!GetMove()) return;
    // A caller whose move has been replaced must not end the one that took its place.
    if (GetMove()->GetID() != move.GetID()) {
        return Warning(m_Unit->Name(),
                       " MoveBehaviour.StopMove() Move ID does not match, something else took control?");
    }
    // The remaining distance means something only once a path exists. Stopping short is just
    // logged; the move is dropped either way.
    if (m_Agent && !m_Agent->PathPending() && m_Agent->HasPath()) {
        const float remaining = m_Agent->RemainingDistance();
        if (remaining >= END_REACHED_TOLERANCE) {
            Warning(m_Unit->Name(), " MoveBehaviour.FinishMove() Move", " finished ", Concat(remaining),
                    " from where it was supposed to");
        }
    }
    DropMove();
}

// Like `StopMoving`, but silent about the distance left, since an interrupted move is expected to
// end early.
void EnemyMoveBehaviour::InterruptMove(const UnitMove& move) {
    if (!GetMove()) return;
    if (GetMove()->GetID() != move.GetID()) {
        return Warning(m_Unit->Name(),
                       " MoveBehaviour.InterruptMove() Move ID does not match, something else took control?");
    }
    DropMove();
}

void EnemyMoveBehaviour::OnSpeedChanged() {
    if (m_Agent && m_Unit) m_Agent->Speed = GetScaledSpeed();
}

void EnemyMoveBehaviour::Update() {
    if (!GetMove() || !m_Agent || !m_Unit) return;
    if (m_Agent->PathPending()) return;
    // A partial path fails as well: the mob does not walk to the nearest point it could reach.
    if (m_Agent->PathStatus() != engine::NavMeshPathStatus::PathComplete) {
        m_PathfindingFailed = true;
        // The argument is the very move held here; its ID is read before `DropMove` lets it go.
        return StopMoving(*GetMove());
    }
    const float remaining = m_Agent->RemainingDistance();
    if (remaining < END_REACHED_TOLERANCE) return StopMoving(*GetMove());
    Walk(remaining);
    // Pushing on for good would hold the move, and the node that plays it, for ever: a burrowing mob would never come
    // up to be hit. Its move track sees the move over, as if the path had ended here. A mob that can be hit meanwhile
    // pushes on, as in a crowd about the hero, where its move track searches again.
    if (m_PinnedTime >= PINNED_TIME && CannotBeHit()) {
        if (QuorDebugOptions::DrawPathfinding.IsSet()) {
            Warning(m_Unit->Name(), " MoveBehaviour.Update() Pinned ", Concat(m_Agent->RemainingDistance()),
                    " from the end of its move, which it gives up");
        }
        // `m_PathfindingFailed` stays false here, because the path was complete and only the way
        // was blocked.
        return DropMove();
    }
    if (QuorDebugOptions::DrawPathfinding.IsSet()) {
        const Vector3 end = GetMove()->GetEndPos3();
        Core::DebugUtil::DrawLine2(QuorDebugOptions::DrawPathfinding, m_Unit->GetPosition(), end, Color::Cyan);
        Core::DebugUtil::DrawCircle(QuorDebugOptions::DrawPathfinding, end, m_Unit->GetExtents().x, Color::Cyan);
    }
}

bool EnemyMoveBehaviour::CannotBeHit() const {
    const Ref<MovementStateBehaviour>& state = m_Unit->MoveState();
    // Without a movement state the mob counts as one that can be hit, so it is not made to give up
    // its move.
    return state && MovementStateBehaviour::TakesNoHits(state->CurrentState());
}

void EnemyMoveBehaviour::Walk(float remaining) {
    const Ref<engine::CharacterController>& controller = Controller();
    const float deltaTime = engine::Time::DeltaTime();
    // Nothing has moved the mob since the agent measured the path.
    const Vector3 velocity = m_Agent->Steer(deltaTime, remaining);
    if (!controller || Core::Util::IsVectorZero(velocity)) return;
    // Never past the end in one frame, so a fast mob does not overshoot and turn back.
    Vector3 step = velocity * deltaTime;
    // With 0.4 units left, a step of 1.0 is cut to 0.4.
    if (engine::Magnitude(step) > remaining) step = engine::Normalized(step) * remaining;
    controller->Move(step);
    // Held means that less than a quarter of the step was covered on the ground: of a step of
    // 0.08, anything under 0.02. Vertical motion is left out so that it does not pass for
    // progress.
    const bool held =
        engine::Magnitude(Core::Util::VectorXZ(controller->LastMotion())) < engine::Magnitude(step) * 0.25f;
    // Only an unbroken run of held frames adds up; one freer frame starts the count again.
    m_PinnedTime = held ? m_PinnedTime + deltaTime : 0;
    if (m_Agent->UpdateRotation) {
        const Ref<engine::Transform>& transform = m_Unit->GetTransform();
        transform->SetRotation(m_Agent->TurnToward(transform->Rotation(), deltaTime));
    }
}

// Null means either no move or agent, which is silent, or a path without corners, which is logged.
// The pointer leads into the agent's own path, so use it at once and do not keep it.
const std::vector<Vector3>* EnemyMoveBehaviour::Corners(std::string_view emptyWarning) {
    if (!GetMove() || !m_Agent) return nullptr;
    const std::vector<Vector3>& corners = m_Agent->Path().Corners;
    if (!corners.empty()) return &corners;
    Warning(Name(), " ", emptyWarning);
    return nullptr;
}

Vector3 EnemyMoveBehaviour::GetEndPoint() {
    const std::vector<Vector3>* corners = Corners("PathfindingAI.GetEndPoint() Has zero length path, can this happen?");
    return corners ? corners->back() : m_Unit->GetPosition();
}

// Adds up walking time corner by corner and returns it at the first corner within `engageDistance`
// of the position, or -1 if none is. With speed 2, corners at x = 0, 4 and 10, a position at 9 and
// a distance of 2, the corner at 4 is too far and the one at 10 gives 5 seconds. The starting
// corner and the points between corners are not tested.
float EnemyMoveBehaviour::GetEngageTime(Vector3 position, float engageDistance) {
    const std::vector<Vector3>* corners =
        Corners("PathfindingAI.GetEngageTime() Has zero length path, can this happen?");
    if (!corners || m_Agent->Speed <= 0) return -1;
    float time = 0;
    for (size_t i = 1; i < corners->size(); ++i) {
        time += Core::Util::DistanceXZ((*corners)[i - 1], (*corners)[i]) / m_Agent->Speed;
        if (Core::Util::DistanceXZ((*corners)[i], position) < engageDistance) return time;
    }
    return -1;
}

// Finds the first corner that something at `position`, travelling at `speed`, could engage by the
// time the mob gets there. A corner 8 away, reached after 2.5 seconds, counts as 0.5 away at speed
// 3. If no corner qualifies, the end of the path is returned.
Vector3 EnemyMoveBehaviour::GetClosestPointOnPath(Vector3 position, float speed, float engageDistance) {
    const std::vector<Vector3>* corners =
        Corners("PathfindingAI.GetClosestPointOnPath() Has zero length path, can this happen?");
    if (!corners) return m_Unit->GetPosition();
    float time = 0;
    for (size_t i = 1; i < corners->size(); ++i) {
        // An agent without speed adds no time, so only the present distances decide.
        if (m_Agent->Speed > 0) time += Core::Util::DistanceXZ((*corners)[i - 1], (*corners)[i]) / m_Agent->Speed;
        if (engageDistance > Core::Util::DistanceXZ(position, (*corners)[i]) - time * speed) return (*corners)[i];
    }
    return corners->back();
}
