#pragma once

#include <vector>

#include "engine/base/curve.h"
#include "engine/base/math.h"
#include "engine/scene/asset.h"

class CombatUnit;
class LocatorTransform;
class Projectile2;
class ShootAtTrack;
class SOHit;
class SOProjectileSpawnSource;

namespace Shooting {
/// One shot of a unit: a flight of the template with a new context from the unit, of the kind `Original`.
Ref<Projectile2> Shoot(CombatUnit& unit, const Ref<Projectile2>& projectile, const Ref<SOHit>& hit,
                       const Ref<SOProjectileSpawnSource>& spawnSource, Vector3 direction, Vector3 position,
                       const Ref<CombatUnit>& target, float additionalDeltaT = 0);
} // namespace Shooting

/// How an aimed shoot track releases its shots. A track keeps its own copy, which it starts anew at each play: with a
/// duration the shots leave over it, without one all at once.
class ShootShape : public engine::DataAsset {
    QUOR_TYPE(ShootShape);

public:
    /// `seconds` above 0 spreads the shots over that time.
    void OnStart(ShootAtTrack& track, const Ref<Projectile2>& projectile, const Ref<SOHit>& hit,
                 const Ref<SOProjectileSpawnSource>& spawnSource, const Ref<LocatorTransform>& locator,
                 Vector3 direction, const Ref<CombatUnit>& unit, const Ref<CombatUnit>& target, float seconds);

    virtual bool FinishedShooting() const = 0;
    virtual Vector3 GetPosition() const { return m_SourcePos; }
    virtual Vector3 GetDirection() const { return m_SourceDir; }
    virtual void OnStartOverTime(float seconds) = 0;
    virtual void OnStartInstant() = 0;
    virtual void OnEnd() {}
    void ShootSingle(Vector3 direction, Vector3 position, float additionalDeltaT);
    /// `time` counts from the track's start, in track time; `deltaT` is the track's step.
    virtual void UpdateShape(float time, float deltaT) {}
    /// Marks for an authoring timeline of that duration.
    virtual void _EditorAddSubTimes(float duration, std::vector<float>& times) const {}

    void SetFollowLocator(bool follow) { m_FollowLocator = follow; }

protected:
    bool m_FollowLocator = false;
    Weak<ShootAtTrack> m_Track;
    Ref<Projectile2> m_Projectile;
    Ref<SOHit> m_Hit;
    Ref<SOProjectileSpawnSource> m_SpawnSource;
    Ref<LocatorTransform> m_Locator;
    Vector3 m_SourcePos{0};
    Vector3 m_SourceDir{0};
    Ref<CombatUnit> m_Unit;
    Ref<CombatUnit> m_Target;
};

/// One shot, at once.
class ShootShapeSingle : public ShootShape {
    QUOR_TYPE(ShootShapeSingle);

public:
    bool FinishedShooting() const override { return true; }
    void OnStartOverTime(float) override { ShootSingle(GetDirection(), GetPosition(), 0); }
    void OnStartInstant() override { ShootSingle(GetDirection(), GetPosition(), 0); }
};

/// A number of shots spread evenly over the track's time, the first at its start and the last at its end. A shot
/// that falls due inside a frame leaves late but already as far along as it would be had it left on time.
///
/// With a single projectile the one shot leaves at the start.
class ShootShapeOverTime : public ShootShape {
    QUOR_TYPE(ShootShapeOverTime);

public:
    bool FinishedShooting() const override { return m_ProjectilesToSpawn <= 0; }
    Vector3 GetPosition() const override;
    Vector3 GetDirection() const override;
    void OnStartOverTime(float seconds) override;
    void OnStartInstant() override;
    void UpdateShape(float time, float deltaT) override;
    void OnEnd() override;
    void _EditorAddSubTimes(float duration, std::vector<float>& times) const override;

    int Projectiles() const { return m_Projectiles; }
    void SetProjectiles(int count) { m_Projectiles = count; }

protected:
    bool DoFollowLocator() const { return m_FollowLocator && m_Seconds > 0; }
    virtual void OnStartInternal() {}
    void PreShoot(Vector3 direction, Vector3 position, float time, bool skipLocatorLerp);
    virtual void Shoot(Vector3 direction, Vector3 position, float additionalDeltaT) {
        ShootSingle(direction, position, additionalDeltaT);
    }

    int m_Projectiles = 5;
    float m_Seconds = 0;
    float m_TimeBetweenShots = 0;
    float m_NextShootTime = 0;
    int m_ProjectilesToSpawn = 0;
    float m_ScaledToReal = 1;
    Vector3 m_PrevPosition{0};
    Vector3 m_PrevDirection{0};
    double m_PrevTime = 0;
};

/// A fan about the aimed direction. An odd count spans the whole angle; an even one stops one step short of its right
/// edge. A single shot leaves along the offset.
class ShootShapeArc : public ShootShapeOverTime {
    QUOR_TYPE(ShootShapeArc);

public:
    void SetAngle(float degrees) { m_Angle = degrees; }
    void SetAngleOffset(float degrees) { m_AngleOffset = degrees; }

protected:
    void OnStartInternal() override;
    void Shoot(Vector3 direction, Vector3 position, float additionalDeltaT) override;

private:
    float m_Angle = 4545;
    float m_AngleOffset = 0;
    float m_PositionOffset = 0;
    float m_PositionRandomOffset = 0;
    float m_CurAngle = 0;
    float m_AngleIncrement = 0;
};

/// Shots from points along a segment across the aim, from its right end B to its left end A. A single shot leaves
/// from the middle.
class ShootShapeLine : public ShootShapeOverTime {
    QUOR_TYPE(ShootShapeLine);

public:
    void SetWidth(float width) { m_Width = width; }
    void SetOffset(Vector2 offset) { m_Offset = offset; }
    Vector3 PointA() const { return m_PointA; }
    Vector3 PointB() const { return m_PointB; }

protected:
    void OnStartInternal() override;
    void Shoot(Vector3 direction, Vector3 position, float additionalDeltaT) override;
    virtual Vector3 GetOffset() const;
    void UpdatePoints(Vector3 direction);
    /// Where along the segment the next shot leaves: 1 at B, 0 at A.
    float Fraction() const;

    Vector2 m_Offset{0, 1};
    float m_Width = 1;
    float m_Angle = 0;
    bool m_UseLineForward = false;
    Vector3 m_PointA{0};
    Vector3 m_PointB{0};
    Vector3 m_LineForward{0};
    Vector3 m_Center{0};
    Vector3 m_Right = engine::Axis::Right;
    Vector3 m_Forward = engine::Axis::Forward;
};

/// A line bent forward by a curve over the segment.
class ShootShapeCurve : public ShootShapeLine {
    QUOR_TYPE(ShootShapeCurve);

public:
    ShootShapeCurve();

protected:
    Vector3 GetOffset() const override;

private:
    engine::Curve m_Curve;
    float m_CurveScalar = 1;
};
