#pragma once

#include <cstdint>
#include <vector>

#include "combat/projectiles/projectile_so.h"
#include "combat/projectiles/shot_flight.h"
#include "engine/base/math.h"
#include "engine/scene/transform.h"

/// Where a projectile goes in each update. A pooled projectile clones its motion once and sets it up per flight.
class ProjectileMotion : public ProjectileSO {
    QUOR_TYPE(ProjectileMotion);

public:
    void Initialize(Projectile2& projectile, const SODefinableValues& values) override {}
    /// Moves the projectile of `flight` by one step of `deltaT` seconds, mutators included, and turns it when it
    /// turns. A step of a plain kind (`ShotFlight::Step`) reads the flight and the transform, and nothing of the
    /// projectile or its motion unless it turns the projectile or somebody else did.
    static void UpdatePosition(Projectile2& projectile, ShotFlight& flight, float deltaT);
    /// At the start of each flight, after the spawn has placed and turned the projectile: the way that it faces counts
    /// as the way that it was turned to, so a first step along it does not turn it again. The flight's steps are the
    /// motion's own until its `Initialize` picks a plain kind.
    void Begin(const engine::Transform& transform, ShotFlight& flight);
    /// The projectile's world rotation: the one that the last step left it with, while nothing has moved or turned
    /// it or its parents since, and otherwise read from `transform`.
    static Quaternion Rotation(const ShotFlight& flight, const engine::Transform& transform) {
        if (flight.RotationKnown && Unmoved(flight, transform)) return flight.Rotation;
        return transform.Rotation();
    }
    /// Its world position: where the last step placed it, while nothing has moved it or its parents since.
    static Vector3 PlacedPosition(const ShotFlight& flight, const engine::Transform& transform) {
        if (flight.AsLocal && Unmoved(flight, transform)) return flight.Current;
        return WorldPosition(transform);
    }

    /// Whether `transform`'s world position and scale are its local ones, bit for bit, and a world position is set as
    /// it stands: so it is under no parent, and under a root that stands at the identity (the pool's holder of its
    /// shots), since the walks up the parents pass a point through such a root unchanged.
    static bool StandsAsLocal(const engine::Transform& transform);
    /// `transform.Position()`, without bringing the kept world pose up to date where it is the local position.
    static Vector3 WorldPosition(const engine::Transform& transform);
    /// `transform.SetPosition(position)`, without the walk up the parents where it is the local position.
    static void PlaceAt(engine::Transform& transform, Vector3 position);

    static constexpr float MIN_DELTA = 0.00001f;
    /// How far apart, squared, a step's way may lie from the way that the projectile was turned to, and still count
    /// as that way, so that it is not turned again. A straight flight's step, the difference of two positions, wavers
    /// in its last bits from update to update; this is well above that and far below a turn that anybody could see.
    static constexpr float SAME_WAY = 1e-10f;
    /// Whether the step's way (`step / |step|`, a step longer than `MIN_DELTA`) is certainly within `SAME_WAY` of
    /// `faced`, a unit vector, as that test works it out in floats: found without the root and the division that the
    /// way takes. False leaves the answer to that test.
    static bool SurelyAlong(Vector3 step, Vector3 faced);

    Vector3 PreviousPosition() const { return m_Flight ? m_Flight->Previous : Vector3{0}; }
    Vector3 CurrentPosition() const { return m_Flight ? m_Flight->Current : Vector3{0}; }
    /// Never below 1e-5.
    float DeltaDistance() const { return m_Flight ? DeltaDistance(*m_Flight) : MIN_DELTA; }
    static float DeltaDistance(const ShotFlight& flight) {
        const float length = engine::Magnitude(flight.Current - flight.Previous);
        return length < MIN_DELTA ? MIN_DELTA : length;
    }

protected:
    virtual Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) = 0;
    /// Within `InternalUpdatePosition`: the world rotation that the step starts from, as `transform.Rotation()` reads
    /// it then. With `PreviousPosition()`, the pose of the step's start, read without going back to the transform.
    Quaternion StepRotation() const { return m_Flight->Rotation; }
    /// From `Initialize` on, the flight's steps go along `velocity`, or along the way that the projectile faces at
    /// `speed`, without asking the motion: for a motion whose step is nothing but that, and whose projectile has no
    /// mutators.
    void StepAlong(Projectile2& projectile, Vector3 velocity);
    void StepAhead(Projectile2& projectile, float speed);

private:
    static bool Unmoved(const ShotFlight& flight, const engine::Transform& transform) {
        // While no transform at all has moved since the step, the chain's stamp is still the one that the step left:
        // stamps only grow, and each is the latest when it is given. Only otherwise is the chain walked.
        return flight.Stamp != 0 &&
               (engine::Transform::LatestPoseStamp() == flight.Stamp || transform.PoseStamp() == flight.Stamp);
    }
    /// Turns the projectile to face `direction`, and notes that it was turned to it.
    void FaceDirection(ShotFlight& flight, engine::Transform& transform, Vector3 direction);
    /// Takes the world rotation from `transform` into the flight.
    void ReadRotation(ShotFlight& flight, const engine::Transform& transform) const;

    /// The flight that the motion last began.
    ShotFlight* m_Flight = nullptr;
    /// The rotation that the projectile was last turned to; the flight keeps whether its rotation is this one.
    Quaternion m_FacedRotation{1, 0, 0, 0};
    /// The speed of a flight whose steps are `ShotFlight::Step::Heading`.
    float m_AheadSpeed = 0;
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
