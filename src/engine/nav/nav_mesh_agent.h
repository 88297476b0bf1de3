#pragma once

#include "engine/nav/nav_mesh.h"
#include "engine/scene/behaviour.h"

namespace engine {

/// Finds the way to a destination over the current navigation mesh, and says where to steer; whoever owns it moves
/// the object (with a character controller, say), and the agent follows the object's position. With no current mesh
/// the way is a straight line.
class NavMeshAgent : public Behaviour {
    QUOR_TYPE(NavMeshAgent);

public:
    /// Finds the path at once, so it is never pending. False when there is none, or while disabled.
    bool SetDestination(Vector3 destination);
    Vector3 Destination() const { return m_Destination; }
    void ResetPath();

    bool HasPath() const { return !m_Path.Corners.empty(); }
    /// Paths are found at once, so this is always false; it is here for those who ask.
    bool PathPending() const { return false; }
    NavMeshPathStatus PathStatus() const { return m_Path.Status; }
    /// The corners still ahead, the object's own position first.
    const NavMeshPath& Path();
    /// Along the rest of the path; infinite without one.
    float RemainingDistance();
    /// The corner it heads for.
    Vector3 SteeringTarget();
    /// Towards the steering target at `Speed`, on the ground plane; zero when stopped, without a path or within
    /// `StoppingDistance` of the end.
    Vector3 DesiredVelocity();
    /// The velocity it moves with: each call changes it toward `DesiredVelocity` by at most `Acceleration` × the
    /// seconds, and the owner moves the object by it. A disabled agent stands still.
    Vector3 Steer(float deltaTime);
    /// The same, for an owner that has just asked `RemainingDistance` (the answer passed in) and moved nothing since:
    /// the corners passed are dropped already, so the path is not measured again.
    Vector3 Steer(float deltaTime, float remaining);
    Vector3 Velocity() const { return m_Velocity; }
    /// Turns a facing toward the velocity by at most `AngularSpeed` degrees a second; a still agent keeps it.
    Quaternion TurnToward(Quaternion facing, float deltaTime) const;

    bool IsStopped() const { return m_Stopped; }
    void SetIsStopped(bool stopped) { m_Stopped = stopped; }

    /// Kept for its owner: a mesh is built for one radius, which its paths keep from obstacles.
    float Radius = 0.5f;
    float Speed = 3.5f;
    float StoppingDistance = 0;
    /// World units a second, each second.
    float Acceleration = 8;
    /// Degrees a second.
    float AngularSpeed = 120;
    int32_t AreaMask = NavMesh::AllAreas;
    /// Whether its owner should turn the object along the path.
    bool UpdateRotation = true;

private:
    void OnDisable() override;
    /// Drops the corners that the object has passed.
    void Advance();
    /// `DesiredVelocity` once the passed corners are dropped, given the distance left.
    Vector3 DesiredVelocity(float remaining) const;

    Vector3 m_Destination;
    Vector3 m_Velocity{0};
    NavMeshPath m_Path;
    NavMeshPath m_Ahead;
    size_t m_Next = 0;
    bool m_Stopped = false;
};

} // namespace engine
