#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "combat/projectiles/projectile_motion.h"

class CombatUnit;
class LootManager;

namespace Core {
class FXInstance;
}

namespace engine {
class SceneObject;
}

/// Stays where it was fired.
class ProjectileMotionStationary : public ProjectileMotion {
    QUOR_TYPE(ProjectileMotionStationary);

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override {}
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;
};

/// Surges along the way it was fired, between standing and a slow walk, with the game's clock. Its "Speed" is kept
/// for authors and does not scale the surge.
class ProjectileMotionWave : public ProjectileMotion {
    QUOR_TYPE(ProjectileMotionWave);

public:
    static inline const SODefinableValue SPEED{"Speed", 10.0f};
    static inline const SODefinableValue VERTICLE_SHIFT{"VerticleShift", 1.0f};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;

private:
    Vector3 m_Forward{0};
    SODefinableFloat m_Shift;
    /// The set that the look-ups answer for: a clone's motion is given its projectile's own values at every flight, so
    /// they are made at the first flight.
    const SODefinableValues* m_LookedUpIn = nullptr;
};

/// Weaves from side to side about a straight line, the weave widening until its maximum.
class ProjectileMotionSine : public ProjectileMotion {
    QUOR_TYPE(ProjectileMotionSine);

public:
    static inline const SODefinableValue SPEED{"Speed", 10.0f};
    static inline const SODefinableValue FREQUENCY{"Frequency", 10.0f};
    static inline const SODefinableValue MAX_AMPLITUDE{"MaxAmplitude", 10.0f};
    static inline const SODefinableValue MIN_AMPLITUDE{"MinAmplitude", 10.0f};
    static inline const SODefinableValue AMPLITUDE_SCALE{"AmplitudeScale", 10.0f};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;

private:
    Vector3 m_Pos{0};
    float m_Amplitude = 0;
    SODefinableFloat m_Speed;
    SODefinableFloat m_Frequency;
    SODefinableFloat m_MaxAmplitude;
    SODefinableFloat m_AmplitudeScale;
    /// Read at each flight's start.
    SODefinableFloat m_MinAmplitude;
    /// The set that the look-ups answer for, as the wave's.
    const SODefinableValues* m_LookedUpIn = nullptr;
};

/// Turns in place, on its own or toward the giver's target. A target within a degree of straight ahead, or no target,
/// gives no turn.
class ProjectileMotionRotate : public ProjectileMotion {
    QUOR_TYPE(ProjectileMotionRotate);

public:
    static inline const SODefinableValue SPEED{"Speed", 10.0f};
    static inline const SODefinableValue TRACK_TARGET{"Track Target", false};

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;
};

/// A lob that lands on the floor a little beyond its target, or a fixed way off without one.
class ProjectileMotionArcing : public ProjectileMotion {
    QUOR_TYPE(ProjectileMotionArcing);

public:
    static inline const SODefinableValue SPEED{"Speed", 10.0f};
    static inline const SODefinableValue ARC_HEIGHT{"Arc Height", 10.0f};
    static inline const SODefinableValue MAX_DISTANCE{"Max Distance", 10.0f};
    static inline const SODefinableValue MIN_DISTANCE{"Min Distance", 10.0f};
    static inline const SODefinableValue MIN_TARGET_OFFSET{"Min Target Offset", 2.0f};
    static inline const SODefinableValue MAX_TARGET_OFFSET{"Max Target Offset", 2.0f};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;

private:
    std::array<Vector3, 3> m_ControlPoints{};
    float m_Duration = 1;
    float m_Timer = 0;
};

/// Turns toward its target so that it would face it on reaching it, up to a total turn.
class ProjectileMotionHoming : public ProjectileMotion {
    QUOR_TYPE(ProjectileMotionHoming);

public:
    static inline const SODefinableValue SPEED{"Speed", 10.0f};
    static inline const SODefinableValue AUTO_TARGET{"Auto Target", false};
    static inline const SODefinableValue AUTO_TARGET_RANGE{"Auto Target Range", 8.0f};
    static inline const SODefinableValue AUTO_TARGET_ARC{"Auto Target Arc", 120.0f};
    static inline const SODefinableValue MAX_ROTATION{"Max Rotation", -1.0f};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override;
    const Ref<CombatUnit>& Target() const { return m_Target; }

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;

private:
    /// The enemy in the cone nearest to the heading, when the motion picks its own.
    Ref<CombatUnit> TryGetTarget(Projectile2& projectile) const;

    Ref<CombatUnit> m_Target;
    float m_TotalCorrectedAngle = 0;
    /// Looked up at the first flight, for the steps, in the set that `m_LookedUpIn` names, as the wave's.
    SODefinableFloat m_Speed;
    SODefinableFloat m_MaxRotation;
    const SODefinableValues* m_LookedUpIn = nullptr;
    /// Whether "Auto Target" is set whatever the stats, and to what: a flight of a set that switches it off for good
    /// asks neither the stats nor the set.
    enum class AutoTargetSwitch : uint8_t { ByStats, Off, On };
    AutoTargetSwitch m_AutoTarget = AutoTargetSwitch::ByStats;
};

/// A curve over a raised control point that ends on its target and then stays on it. Without a target it keeps its
/// last end point; a flight that starts without one heads a second's way straight on.
class ProjectileMotionSpline : public ProjectileMotion {
    QUOR_TYPE(ProjectileMotionSpline);

public:
    static inline const SODefinableValue SPEED{"Speed", 10.0f};
    static inline const SODefinableValue HEIGHT{"Height", 10.0f};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;
    virtual Ref<CombatUnit> GetTarget(Projectile2& projectile) const;
    void SetDuration(Projectile2& projectile);

private:
    Vector3 m_InitialPos{0};
    Vector3 m_ControlPoint{1, 1, 1};
    Vector3 m_TargetPos{0};
    float m_Timer = 0;
    float m_Duration = 1;
};

/// Loot that spins where it dropped until it may be collected and its wait is over, then flies to the hero.
class ProjectileMotionLootDelay : public ProjectileMotionSpline {
    QUOR_TYPE(ProjectileMotionLootDelay);

public:
    static inline const SODefinableValue ROTATION_SPEED{"Rotation Speed", 60.0f};
    static inline const SODefinableValue MOVE_DELAY{"Move Delay", 2.0f};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;
    Ref<CombatUnit> GetTarget(Projectile2& projectile) const override;

private:
    void Spin(Projectile2& projectile, float seconds) const;

    Ref<LootManager> m_LootManager;
    float m_RotationSpeed = 0;
    float m_MoveDelay = 0;
    bool m_CanMove = false;
};

/// Waits, then crosses its whole line in one step, so that one sweep tests the beam.
class ProjectileMotionBeam : public ProjectileMotion {
    QUOR_TYPE(ProjectileMotionBeam);

public:
    static constexpr int TIME_SLICE = 2;
    static inline const SODefinableValue HIT_DELAY{"Hit Delay", 0.5f};
    static inline const SODefinableValue BEAM_PREFAB{"Beam Prefab", SODefinableValue::ValueType::SceneObject};
    static inline const SODefinableValue TRACK_TARGET{"Track Target", false};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;
    Vector3 InternalUpdatePosition(Projectile2& projectile, float deltaT) override;

private:
    void UpdateBeam(Projectile2& projectile);
    void UpdateFacing(Projectile2& projectile) const;

    Ref<Core::FXInstance> m_Beam;
    float m_Timer = 0;
    int m_TimeSlice = TIME_SLICE;
    Ref<CombatUnit> m_Target;
};

/// Sways a projectile sideways, the sway widening until its maximum.
class MotionMutatorSin : public ProjectileMotionMutator {
    QUOR_TYPE(MotionMutatorSin);

public:
    static inline const SODefinableValue FREQUENCY{"Frequency", 10.0f};
    static inline const SODefinableValue MAX_AMPLITUDE{"MaxAmplitude", 10.0f};
    static inline const SODefinableValue MIN_AMPLITUDE{"MinAmplitude", 10.0f};
    static inline const SODefinableValue AMPLITUDE_SCALE{"AmplitudeScale", 10.0f};

    void Initialize(Projectile2& projectile, const SODefinableValues& values) override;
    Vector3 GetMutationValueInternal(Projectile2& projectile, const SODefinableValues& values, float deltaT) override;

protected:
    void AddEditorDefaultValues(std::vector<SODefinableValue>& list) override;

private:
    float m_Amplitude = 0;
    Vector3 m_Right{0};
    /// Of the values that the first flight's `Initialize` was given, which are those of each step and flight; the set
    /// that they answer for is `m_LookedUpIn`.
    SODefinableFloat m_Frequency;
    SODefinableFloat m_MaxAmplitude;
    SODefinableFloat m_AmplitudeScale;
    /// Read at each flight's start.
    SODefinableFloat m_MinAmplitude;
    const SODefinableValues* m_LookedUpIn = nullptr;
};
