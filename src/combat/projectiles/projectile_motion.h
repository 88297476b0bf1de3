#pragma once

#include <cstdint>
#include <vector>

#include "combat/projectiles/projectile_so.h"
#include "engine/base/math.h"
#include "engine/scene/transform.h"

/// Where a projectile goes in each update. A pooled projectile clones its motion once and sets it up per flight.
class ProjectileMotion : public ProjectileSO {
    QUOR_TYPE(ProjectileMotion);

public:
    void Initialize(Projectile2& projectile, const SODefinableValues& values) override {}
    /// Moves the projectile by one step of `deltaT` seconds, mutators included, and turns it when it turns.
    void UpdatePosition(Projectile2& projectile, float deltaT);
    /// At the start of each flight, after the spawn has placed and turned the projectile: the way that it faces counts
    /// as the way that it was turned to, so a first step along it does not turn it again.
    void Begin(const engine::Transform& transform);
    /// The projectile's world rotation: the one that the last update left it with, while no transform anywhere has
    /// moved since, and otherwise read from `transform`.
    Quaternion Rotation(const engine::Transform& transform) const {
        if (m_PlacedStamp != 0 && m_PlacedStamp == engine::Transform::LatestPoseStamp()) return m_Rotation;
        return transform.Rotation();
    }

    /// Whether `transform`'s world position and scale are its local ones, bit for bit, and a world position is set as
    /// it stands: so it is under no parent, and under a root that stands at the identity (the pool's holder of its
    /// shots), since the walks up the parents pass a point through such a root unchanged.
    static bool StandsAsLocal(const engine::Transform& transform);
    /// `transform.Position()`, without bringing the kept world pose up to date where it is the local position.
    static Vector3 WorldPosition(const engine::Transform& transform);
    /// `transform.SetPosition(position)`, without the walk up the parents where it is the local position.
    static void PlaceAt(engine::Transform& transform, Vector3 position);

    /// The latest pose stamp of all transforms just after the last update placed the projectile at `CurrentPosition()`
    /// as its local position (`StandsAsLocal`); 0 when it was placed otherwise. While it is the latest stamp, that is
    /// where the projectile stands.
    uint64_t PlacedAsLocalStamp() const { return m_PlacedAsLocalStamp; }
    Vector3 PreviousPosition() const { return m_PreviousPosition; }
    Vector3 CurrentPosition() const { return m_CurrentPosition; }
    /// Never below 1e-5.
    float DeltaDistance() const { return m_DeltaDistance; }

protected:
    virtual Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) = 0;
    /// Within `InternalUpdatePosition`: the world rotation that the step starts from, as `transform.Rotation()` reads
    /// it then. With `PreviousPosition()`, the pose of the step's start, read without going back to the transform.
    Quaternion StepRotation() const { return m_Rotation; }

private:
    /// Turns the projectile to face `direction`, and notes that it was turned to it.
    void FaceDirection(engine::Transform& transform, Vector3 direction);
    /// Notes `rotation`, just read from `transform`, as the one that its present local rotation gives.
    void KeepRotation(const engine::Transform& transform, bool asLocal, Quaternion rotation);

    // What an update reads and writes, without gaps, so that with a subclass's few values they fill two lines of
    // memory after the object's first: a thousand flights are updated a frame, and each line is a visit to memory.
    /// The latest pose stamp of all transforms just after the last update, with the world rotation that it left in
    /// `m_Rotation`; a stamp of 0 means that the rotation was set, and is not known without a read.
    uint64_t m_PlacedStamp = 0;
    Vector3 m_PreviousPosition{0};
    Vector3 m_CurrentPosition{0};
    float m_DeltaDistance = 0;
    /// The way that the projectile was last turned to face, and the rotation that it was given for it.
    Vector3 m_FacedDirection{0};
    Quaternion m_FacedRotation{1, 0, 0, 0};
    Quaternion m_Rotation{1, 0, 0, 0};
    /// While `m_RotationKept`, `m_Rotation` is the world rotation that this local rotation gives: the transform stands
    /// as its local pose (`StandsAsLocal`), under a parent turned by exactly nothing, and not at the identity.
    Quaternion m_KeptLocalRotation{1, 0, 0, 0};
    bool m_RotationKept = false;
    uint64_t m_PlacedAsLocalStamp = 0;
};

/// A small offset added to a motion's step.
class ProjectileMotionMutator : public ProjectileSO {
    QUOR_TYPE(ProjectileMotionMutator);

public:
    /// An entry of a projectile template's list.
    struct MotionMutatorForList {
        QUOR_TYPE(MotionMutatorForList);

        Ref<ProjectileMotionMutator> m_Mutator;
        SODefinableValues m_Values;
    };

    Vector3 GetMutationValue(Projectile2& projectile, const SODefinableValues& values, float deltaT) {
        return GetMutationValueInternal(projectile, values, deltaT);
    }
    virtual Vector3 GetMutationValueInternal(Projectile2& projectile, const SODefinableValues& values,
                                             float deltaT) = 0;
};

/// Flies along the direction it was fired in, after an optional delay.
class ProjectileMotionStraight : public ProjectileMotion {
    QUOR_TYPE(ProjectileMotionStraight);

public:
    static inline const SODefinableValue DELAY{"Delay", 0.0f};
    static inline const SODefinableValue SPEED{"Speed", 10.0f};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;

private:
    Vector3 m_Forward{0};
    /// `m_Forward` times the known speed, for a flight in game time whose speed is known.
    Vector3 m_Velocity{0};
    float m_Delay = 0;
    /// The flight's speed, when it is a plain number that no stat changes; otherwise it is read at each step.
    float m_Speed = 0;
    bool m_SpeedKnown = false;
    /// The speed is in real time: a slowed game does not slow the shot.
    bool m_Realtime = false;
    /// Whether `m_SpeedKnown` and `m_Speed` were read from the values, at the first flight.
    bool m_SpeedRead = false;
};

/// The straight motion under another name, for shots fired at an angle.
class ProjectileMotionAngled : public ProjectileMotionStraight {
    QUOR_TYPE(ProjectileMotionAngled);
};
