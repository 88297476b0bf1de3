#pragma once

#include <vector>

#include "data/values/so_value.h"
#include "engine/base/math.h"
#include "engine/physics/physics.h"

class CombatUnit;
class LocatorTransform;
class Projectile2;

namespace Core {
class FXInstance;
}

/// The ground telegraph of an aimed shot: one strip from the shooter to the first wall, then one for each bounce of the
/// shot from wall to wall. Its track makes one per play and lays it out again whenever the aim turns.
class AttackProjection : public Object {
public:
    /// Without a target nothing is shown, and later updates do nothing.
    void Setup(const Ref<CombatUnit>& owner, const Ref<CombatUnit>& target, const Ref<engine::SceneObject>& effect,
               const Ref<LocatorTransform>& locator, float height, float width, int projections,
               const Ref<Projectile2>& referenceProjectile);
    /// Lays the strips along the present aim; nothing when the aim has not turned since the last layout.
    void UpdateProjection();
    /// Stops every strip at once.
    void DestoryFX();
    /// The scale of one strip from `origin` along `direction`, and the wall hit that ends it.
    Vector3 CalcProjectionScale(engine::RaycastHit& hit, Vector3 origin, Vector3 direction, Vector3 right) const;

    const std::vector<Ref<Core::FXInstance>>& Strips() const { return m_ProjectFX; }

private:
    Ref<LocatorTransform> m_Locator;
    Ref<CombatUnit> m_Unit;
    Ref<CombatUnit> m_Target;
    float m_ProjectionHeight = 0.3f;
    float m_ProjectionWidth = 0.3f;
    std::vector<Ref<Core::FXInstance>> m_ProjectFX;
    int m_ProjectionCount = 0;
    Vector3 m_OldForward{0};
    Ref<Projectile2> m_ReferenceProjecile;
};

/// A telegraph from a start to an end point, such as the path of a planned move: one effect, set up once. A data
/// asset; each use works on its own copy.
class Projection : public SOBase {
    QUOR_TYPE(Projection);

public:
    /// Without an effect template nothing is shown, and later updates do nothing.
    virtual void Setup(const Ref<CombatUnit>& owner, Vector3 start, Vector3 end, const Ref<engine::SceneObject>& effect,
                       float height, float width);
    virtual Vector3 CalcProjectionScale(Vector3 start, Vector3 end) const;
    /// As the ends never change after `Setup`, only the first call does anything.
    void UpdateProjection();
    /// Stops the effect at once and forgets it.
    void DestoryFX();

    const Ref<Core::FXInstance>& Effect() const { return m_ProjectFX; }

protected:
    float m_ProjectionHeight = 0.3f;
    float m_ProjectionWidth = 0.3f;
    Ref<CombatUnit> m_Unit;
    Ref<Core::FXInstance> m_ProjectFX;
    Vector3 m_OldForward{0};
    Vector3 m_StartPos{0};
    Vector3 m_EndPos{0};
    Vector3 m_Forward{0};
};

/// A landing circle: the effect sits at the end point, facing back toward the start, as wide as it is long whatever
/// the distance.
class CircleProjection : public Projection {
    QUOR_TYPE(CircleProjection);

public:
    void Setup(const Ref<CombatUnit>& owner, Vector3 start, Vector3 end, const Ref<engine::SceneObject>& effect,
               float height, float width) override;
    Vector3 CalcProjectionScale(Vector3 start, Vector3 end) const override;
};
