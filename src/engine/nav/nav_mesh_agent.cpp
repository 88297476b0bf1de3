/*
 * Keeps one path and an index, `m_Next`, of the corner being headed for. `SetDestination` fills
 * the path once; later queries first let `Advance` move the index past corners the object has gone
 * by, then measure or steer from the object's current position. Nothing here moves the object:
 * `Steer` changes only the stored velocity, which `TurnToward` then reads. While there is a path
 * it has at least two corners, and `m_Next` stays between 1 and the last.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/reflect/register.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

/// A corner this near on the ground plane has been reached.
constexpr float CornerReach = 0.05f;

float FlatDistance(Vector3 a, Vector3 b) {
    return Distance(Vector2(a.x, a.z), Vector2(b.x, b.z));
}

} // namespace

bool NavMeshAgent::SetDestination(Vector3 destination) {
    m_Destination = destination;
    // Corner 0 is the start, so the first leg leads to corner 1.
    m_Next = 1;
    m_Path.Clear();
    if (!IsActiveAndEnabled()) return false;
    const Vector3 from = GetTransform()->Position();
    if (const Ref<NavMesh>& mesh = NavMesh::Current()) {
        if (!mesh->CalculatePath(from, destination, AreaMask, m_Path)) return false;
        // A path that starts where it ends still has a leg, of no length.
        if (m_Path.Corners.size() == 1) m_Path.Corners.push_back(m_Path.Corners[0]);
        return true;
    }
    // A room without a mesh: the build said so, and units go straight.
    m_Path.Corners = {from, destination};
    m_Path.Status = NavMeshPathStatus::PathComplete;
    return true;
}

void NavMeshAgent::ResetPath() {
    m_Path.Clear();
    m_Next = 1;
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    m_Velocity = {};
}

void NavMeshAgent::Advance() {
    const Vector3 position = GetTransform()->Position();
    const auto& corners = m_Path.Corners;
    // The last corner is never dropped, so `m_Next` stays a valid index even after arrival.
    while (m_Next + 1 < corners.size()) {
        const Vector3 corner = corners[m_Next];
        const Vector3 leg = corner - corners[m_Next - 1];
        // Passed means beyond the line through the corner square to its leg, so a wide turn still
        // counts. With a leg from (0, 0) to (4, 0) and the object at (4.2, 1), the dot is 0.8:
        // passed, though over a unit away. A leg of no length gives 0 and is passed too.
        const bool passed = Dot(Vector2(position.x - corner.x, position.z - corner.z), Vector2(leg.x, leg.z)) >= 0;
        if (!passed && FlatDistance(position, corner) > CornerReach) break;
        ++m_Next;
    }
}

// The result is a shared buffer that the next call overwrites.
const NavMeshPath& NavMeshAgent::Path() {
    m_Ahead.Status = m_Path.Status;
    m_Ahead.Corners.clear();
    if (!HasPath()) return m_Ahead;
    Advance();
    m_Ahead.Corners.push_back(GetTransform()->Position());
    m_Ahead.Corners.insert(m_Ahead.Corners.end(), m_Path.Corners.begin() + static_cast<std::ptrdiff_t>(m_Next),
                           m_Path.Corners.end());
    return m_Ahead;
}

float NavMeshAgent::RemainingDistance() {
    if (!HasPath()) return Infinity;
    Advance();
    const auto& corners = m_Path.Corners;
    float distance = FlatDistance(GetTransform()->Position(), corners[m_Next]);
    for (size_t i = m_Next + 1; i < corners.size(); ++i) distance += FlatDistance(corners[i - 1], corners[i]);
    return distance;
}

Vector3 NavMeshAgent::SteeringTarget() {
    if (!HasPath()) return GetTransform()->Position();
    Advance();
    return m_Path.Corners[std::min(m_Next, m_Path.Corners.size() - 1)];
}

Vector3 NavMeshAgent::DesiredVelocity() {
    if (m_Stopped || !HasPath()) return {};
    return DesiredVelocity(RemainingDistance());
}

// Needs `Advance` to have run since the object last moved, or it may steer back to a passed
// corner. Speed stays full until `remaining` is within `StoppingDistance`.
Vector3 NavMeshAgent::DesiredVelocity(float remaining) const {
    if (m_Stopped || !HasPath() || remaining <= StoppingDistance) return {};
    // As `SteeringTarget` gives it: what `RemainingDistance` measured from has dropped the corners passed.
    const Vector3 target = m_Path.Corners[std::min(m_Next, m_Path.Corners.size() - 1)];
    const Vector3 toward = target - GetTransform()->Position();
    return Normalized(Vector3(toward.x, 0, toward.z)) * Speed;
}

Vector3 NavMeshAgent::Steer(float deltaTime) {
    // At 8 and a step of 0.02 s, the velocity changes by at most 0.16, also when slowing to a
    // stop.
    m_Velocity = MoveTowards(m_Velocity, DesiredVelocity(), Acceleration * deltaTime);
    return m_Velocity;
}

Vector3 NavMeshAgent::Steer(float deltaTime, float remaining) {
    m_Velocity = MoveTowards(m_Velocity, DesiredVelocity(remaining), Acceleration * deltaTime);
    return m_Velocity;
}

Quaternion NavMeshAgent::TurnToward(Quaternion facing, float deltaTime) const {
    const Vector3 flat(m_Velocity.x, 0, m_Velocity.z);
    // Too slow to give a heading.
    if (Magnitude(flat) < 1e-5f) return facing;
    return RotateTowards(facing, LookRotation(flat), AngularSpeed * deltaTime);
}

} // namespace engine

QUOR_REGISTER(engine::NavMeshAgent) {
    QUOR_FIELDS(Radius, Speed, StoppingDistance, Acceleration, AngularSpeed, AreaMask, UpdateRotation);
}
