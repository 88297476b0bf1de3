#pragma once

#include "engine/base/math.h"
#include "engine/scene/asset.h"

class CombatUnit;
class LocatorTransform;

/// An aiming rule: a turn applied to a shot's direction, from where it leaves toward what it is fired at.
class SOShootTarget : public engine::DataAsset {
    QUOR_TYPE(SOShootTarget);

public:
    /// The identity when the rule has nothing to turn by.
    virtual Quaternion GetShootTargetDir(const LocatorTransform& locator, const CombatUnit* target) const = 0;
};

/// Straight at the target on the ground plane, unless it is told to ignore the target.
class SOShootTargetDefault : public SOShootTarget {
    QUOR_TYPE(SOShootTargetDefault);

public:
    Quaternion GetShootTargetDir(const LocatorTransform& locator, const CombatUnit* target) const override;

    void SetIgnoreTarget(bool ignore) { m_IgnoreTarget = ignore; }

private:
    bool m_IgnoreTarget = true;
};

/// Turns the level forward toward the target's feet, leaving the pitch out.
class SOShootTargetPanToTarget : public SOShootTarget {
    QUOR_TYPE(SOShootTargetPanToTarget);

public:
    Quaternion GetShootTargetDir(const LocatorTransform& locator, const CombatUnit* target) const override;
};

/// Down at the ground by the target, landing somewhat short of it or beyond it in depth.
class SOShootTargetPitch : public SOShootTarget {
    QUOR_TYPE(SOShootTargetPitch);

public:
    Quaternion GetShootTargetDir(const LocatorTransform& locator, const CombatUnit* target) const override;

private:
    float m_DistanceOvershoot = 0;
    float m_DistanceUndershoot = 0;
};

/// A fixed turn about world up.
class SOShootTargetPan : public SOShootTarget {
    QUOR_TYPE(SOShootTargetPan);

public:
    Quaternion GetShootTargetDir(const LocatorTransform& locator, const CombatUnit* target) const override;

    void SetAngle(float degrees) { m_Angle = degrees; }

private:
    float m_Angle = 0;
};

/// A random turn about world up within the arc's opening.
class SOShootTargetArc : public SOShootTarget {
    QUOR_TYPE(SOShootTargetArc);

public:
    Quaternion GetShootTargetDir(const LocatorTransform& locator, const CombatUnit* target) const override;

private:
    float m_ArcAngle = 0;
};

/// The arc's rule under another name.
class SOShootTargetCone : public SOShootTarget {
    QUOR_TYPE(SOShootTargetCone);

public:
    Quaternion GetShootTargetDir(const LocatorTransform& locator, const CombatUnit* target) const override;

private:
    float m_ArcAngle = 0;
};
