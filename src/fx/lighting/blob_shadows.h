#pragma once

#include <cstdint>

#include "combat/units/unit_hooks.h"
#include "engine/base/curve.h"
#include "engine/base/destroyed_count.h"
#include "engine/scene/behaviour.h"

class LocatorTransform;
class Projectile2;
class SOTransformModifier;

/// A flat dark blob on the ground under a projectile, shrinking or growing with its height along a curve.
class BlobShadowBehaviour : public engine::Behaviour {
    QUOR_TYPE(BlobShadowBehaviour);

public:
    /// The height over which the curve runs.
    static constexpr float MAXHEIGHT = 5;

    const Ref<engine::Transform>& Shadow() const { return m_Shadow; }
    void ScaleShadow();

private:
    void OnEnable() override;
    void LateUpdate() override { ScaleShadow(); }

    Ref<engine::Transform> m_Shadow;
    engine::Curve m_ShadowScaleCurve = engine::Curve::Linear(0, 0, 1, 1);
    float m_ShadowSizeMod = 1;
    Vector3 m_MaxScale{1};
    float m_CachedYVal = -1;
    float m_NeutralYValue = -1;
};

/// A blob that travels with a unit in place of real shadows, scaled by how high the unit's shadow anchor is.
class CharacterShadowBlobBehaviour : public engine::Behaviour, public IInitializeUnit {
    QUOR_TYPE(CharacterShadowBlobBehaviour);

public:
    static constexpr float MAXHEIGHT = 7;

    void OnInitializeUnit(CombatUnit& unit) override;
    /// The transform that the anchor hangs from, when it read the anchor's place; null otherwise.
    const engine::Transform* ScaleShadow();

private:
    void Update() override;

    // What every frame's check reads lies first, in one line; a crowd's blobs are read once a frame each. The blob,
    // the unit and the anchor as last seen alive come first, so that the check reads none of their lifetimes while no
    // object has been destroyed; their references, which it reads only then, follow that line.
    engine::SeenAlive<engine::Transform> m_BlobSeen;
    engine::SeenAlive<CombatUnit> m_UnitSeen;
    engine::SeenAlive<LocatorTransform> m_AnchorSeen;
    /// What the anchor hangs from and the modifier that places it there, as last seen alive: the anchor holds them for
    /// good once made, so that the check reads neither the anchor nor their lifetimes.
    engine::SeenAlive<engine::Transform> m_AnchorBoneSeen;
    engine::SeenAlive<SOTransformModifier> m_AnchorPlaceSeen;
    /// `Transform::LatestPoseStamp` at the last check.
    uint64_t m_CheckedAt = ~uint64_t{0};
    float m_CachedYVal = -1;
    float m_NeutralYValue = -1;
    Ref<engine::Transform> m_ShadowBlob;
    Ref<CombatUnit> m_Unit;
    /// The unit's shadow anchor, which it settles as it registers, once: kept here, so that a frame's check reads
    /// the anchor without a look into the unit. Null where the unit has none and its own place serves.
    Ref<LocatorTransform> m_Anchor;
    bool m_Initialized = false;
    Vector3 m_MaxScale{1};
    engine::Curve m_ShadowScaleCurve = engine::Curve::Linear(0, 0, 1, 1);
    float m_ShadowSizeMod = 1;
};
