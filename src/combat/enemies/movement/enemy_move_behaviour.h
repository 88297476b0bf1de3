#pragma once

#include "combat/enemies/move_behaviour.h"

/// Walks a mob along a navigation path to the end of the move that its move track started. The agent finds the way
/// and says where to steer; the mob's character controller does the moving, so walls and other units stop it.
class EnemyMoveBehaviour : public MoveBehaviour {
    QUOR_TYPE(EnemyMoveBehaviour);

public:
    static constexpr float END_REACHED_TOLERANCE = 0.2f;
    /// The agent's: world units a second, each second, and degrees a second. A mob comes up to speed within a frame
    /// or so, but takes half a second to turn about.
    static constexpr float ACCELERATION = 1000.0f;
    static constexpr float ANGULAR_SPEED = 360.0f;
    /// A mob that makes less than a quarter of the way that it steers for, frame after frame for this long, is
    /// pinned (against a unit that stands in its way, say); while it cannot be hit, it gives its move up there.
    static constexpr float PINNED_TIME = 0.5f;

    void OnInitializeUnit(CombatUnit& unit) override;
    Ref<engine::NavMeshAgent> Agent() const override { return m_Agent; }
    bool IsMoving() const override { return static_cast<bool>(GetMove()); }
    /// The move's end at height 0, or the unit's position.
    Vector3 GetDestination() const;
    Vector3 GetDesitination() const override { return GetDestination(); }
    /// The path of the last move was found incomplete; kept until the next start.
    bool PathfindingFailed() const { return m_PathfindingFailed; }
    /// A grounded mob walks every area but "flying"; any other may use only "flying".
    void UpdateAreaMask();
    /// A move that ends within 0.1 of the unit is ignored. Another move held is replaced without a stop.
    void StartMoving(const Ref<UnitMove>& move, bool updateRotation);
    /// Only the held move stops it; another one is refused with a warning. A pinned mob that cannot be hit drops its
    /// move itself.
    void StopMoving(const UnitMove& move);
    void InterruptMove(const UnitMove& move);
    void OnSpeedChanged();

    // The path ahead, for callers that plan around it.
    Vector3 GetClosestPointOnPath(Vector3 position, float speed, float engageDistance);
    /// Seconds until the mob comes within the distance of the position along its path; -1 when it does not.
    float GetEngageTime(Vector3 position, float engageDistance);
    Vector3 GetEndPoint();

protected:
    void Update() override;

private:
    /// Burrowing, jumping or diving.
    bool CannotBeHit() const;
    /// Steers the controller along the agent's path for one frame; `remaining` is what the agent has just measured of
    /// it, as the mob stands.
    void Walk(float remaining);
    /// The corners ahead, or null with a warning when the path has none.
    const std::vector<Vector3>* Corners(std::string_view emptyWarning);
    void DropMove();

    Ref<engine::NavMeshAgent> m_Agent;
    bool m_PathfindingFailed = false;
    /// Seconds in a row that the controller has been held back.
    float m_PinnedTime = 0;
};
