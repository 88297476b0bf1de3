#pragma once

#include <vector>

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/stats/stat_value.h"

class BaseLocator;
class BaseUnitLambda;
class LocatorTransform;
class Projectile2;
class ShootShape;
class SOHit;
class SOProjectileSpawnSource;
class SOShootTarget;

/// What every shoot track names: the shot's template and hit, where it is said to come from, and the locator on the
/// unit that it leaves from. A track without a template or a hit leaves its tree.
class BaseShootTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(BaseShootTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    Color _EditorGetColor() const override { return TrackColors::Shoot; }

    void SetProjectile(const Ref<Projectile2>& projectile) { m_Projectile = projectile; }
    void SetHit(const Ref<SOHit>& hit) { m_Hit = hit; }
    void SetLocator(const Ref<BaseLocator>& locator) { m_Locator = locator; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    /// The locator on the unit; the unit's own transform without one.
    Ref<LocatorTransform> ResolveLocator() const;
    Ref<CombatUnit> ParamsTarget() const;

    Ref<BaseLocator> m_Locator;
    Ref<SOHit> m_Hit;
    Ref<SOProjectileSpawnSource> m_SpawnSource;
    Ref<Projectile2> m_Projectile;
};

/// One shot along the locator.
class ShootTrack : public BaseShootTrack {
    QUOR_TYPE(ShootTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

private:
    void OnStart() override;
};

/// A shot at a target, turned by its aiming rules in order, and released by its shape: at once, or over the track's
/// time when the shape spreads its shots.
class ShootAtTrack : public BaseShootTrack {
    QUOR_TYPE(ShootAtTrack);

public:
    EndEventType GetEndEventType() const override;
    void _EditorAddSubTimes(std::vector<float>& times) const override;

    /// The locator's forward, turned by each rule on top of the ones before it.
    Vector3 ShootDirection(const LocatorTransform& locator, const CombatUnit* target) const;
    void FireAtTarget();

    void SetShape(const Ref<ShootShape>& shape) { m_Shape = shape; }
    void SetInstant(bool instant) { m_Instant = instant; }
    void SetTargeting(std::vector<Ref<SOShootTarget>> targeting) { m_Targeting = std::move(targeting); }
    const Ref<ShootShape>& ShapeInstance() const { return m_ShapeInstance; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override { FireAtTarget(); }
    bool OnUpdate(float time) override;
    void OnEnd() override;

private:
    Ref<BaseUnitLambda> m_Target;
    Ref<ShootShape> m_Shape;
    Ref<ShootShape> m_ShapeInstance;
    bool m_Instant = false;
    std::vector<Ref<SOShootTarget>> m_Targeting;
};

/// Volleys over the track's time: a shot at every enemy, and random shots to make up the least number.
class ShootEveryoneTrack : public BaseShootTrack {
    QUOR_TYPE(ShootEveryoneTrack);

public:
    EndEventType GetEndEventType() const override { return EndEventType::PositiveEndTime; }

private:
    void OnStart() override;
    bool OnUpdate(float time) override;
    void Shoot();

    StatValue::Unit::Int m_Volleys{10};
    StatValue::Unit::Int m_MinProjectiles{3};
    float m_Period = 1;
    float m_Timer = -1;
};
