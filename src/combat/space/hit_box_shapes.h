#pragma once

#include "combat/space/hit_box.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

/// A sector in front of a swing: a cone of the full opening angle, cut at the radius.
struct ArcHitBoxData : HitBoxData {
    float m_Range = 0;
    float m_Degrees = 0;
};

class ArcHitBox : public HitBoxGeneric<ArcHitBoxData> {
    QUOR_TYPE(ArcHitBox);

public:
    /// The arc used for the width is at most 90°: the half width of a wider arc is its radius.
    Vector3 GetExtents(const HitContext& context) const override;
    void SetDimensions(float degrees, float radius) {
        m_Degrees.SetDefaultValue(degrees);
        m_Radius.SetDefaultValue(radius);
    }

protected:
    void OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>& target,
                    const ArcHitBoxData& data) override;
    ArcHitBoxData GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                          const Ref<CombatUnit>& target) const override;
    UnitQuery& ConstructQuery(const ArcHitBoxData& data) const override;
    void DrawDebug(const ArcHitBoxData& data, Color color, float duration) const override;
    HitLocation CalculateLocation(const CombatUnit& unit, const ArcHitBoxData& data) const override;

private:
    StatValue::Unit::Float m_Degrees{45};
    StatValue::Unit::Float m_Radius{10};
    Ref<engine::SceneObject> m_FXPrefab;
};

/// A band along a thrust or a projectile, rounded at both ends.
struct CapsuleHitBoxData : HitBoxData {
    float m_Length = 0;
    float m_Radius = 0;
};

class CapsuleHitBox : public HitBoxGeneric<CapsuleHitBoxData> {
    QUOR_TYPE(CapsuleHitBox);

public:
    Vector3 GetExtents(const HitContext& context) const override;
    /// Changes the asset itself, for every later user of it.
    void OverrideDimensions(float radius, float length);
    void SetCentered(bool centered) { m_CenterHitbox = centered; }

protected:
    void OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>& target,
                    const CapsuleHitBoxData& data) override;
    CapsuleHitBoxData GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                              const Ref<CombatUnit>& target) const override;
    UnitQuery& ConstructQuery(const CapsuleHitBoxData& data) const override;
    void DrawDebug(const CapsuleHitBoxData& data, Color color, float duration) const override;
    /// The hit lands where the unit's body faces the capsule's axis, or on the axis itself where that runs through
    /// the body.
    HitLocation CalculateLocation(const CombatUnit& unit, const CapsuleHitBoxData& data) const override;

private:
    StatValue::Unit::Float m_Radius{1};
    StatValue::Unit::Float m_Length{5};
    /// Centres the capsule on the given origin.
    bool m_CenterHitbox = false;
    Ref<engine::SceneObject> m_FXPrefab;
};

/// A circle around a blast, of which each unit is hit with a chance.
struct CircleHitBoxData : HitBoxData {
    float m_Radius = 0;
    float m_Chance = 1;
};

class CircleHitBox : public HitBoxGeneric<CircleHitBoxData> {
    QUOR_TYPE(CircleHitBox);

public:
    Vector3 GetExtents(const HitContext& context) const override;
    virtual float GetRadius(const HitContext& context) const;
    void SetRadius(float radius) { m_Radius.SetDefaultValue(radius); }

protected:
    void OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>& target,
                    const CircleHitBoxData& data) override;
    CircleHitBoxData GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                             const Ref<CombatUnit>& target) const override;
    UnitQuery& ConstructQuery(const CircleHitBoxData& data) const override;
    void DrawDebug(const CircleHitBoxData& data, Color color, float duration) const override;
    HitLocation CalculateLocation(const CombatUnit& unit, const CircleHitBoxData& data) const override;

    StatValue::Unit::Float m_Radius{5};
    StatValue::Unit::Float m_HitChance{1};
    Ref<engine::SceneObject> m_FXPrefab;
};

/// A circle around the giver (the origin the caller gives), grown by the giver's size. The context needs a giver.
class UnitRadiusHitBox : public CircleHitBox {
    QUOR_TYPE(UnitRadiusHitBox);

public:
    float GetRadius(const HitContext& context) const override;
};

/// A ring around a blast.
struct RingHitBoxData : HitBoxData {
    float m_InnerRadius = 0;
    float m_OuterRadius = 0;
    float m_Chance = 1;
};

class RingHitBox : public HitBoxGeneric<RingHitBoxData> {
    QUOR_TYPE(RingHitBox);

public:
    Vector3 GetExtents(const HitContext& context) const override;
    virtual float GetRadius(const HitContext& context) const;
    void SetRadii(float inner, float outer) {
        m_InnerRadius.SetDefaultValue(inner);
        m_OuterRadius.SetDefaultValue(outer);
    }

protected:
    void OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>& target,
                    const RingHitBoxData& data) override;
    RingHitBoxData GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                           const Ref<CombatUnit>& target) const override;
    UnitQuery& ConstructQuery(const RingHitBoxData& data) const override;
    void DrawDebug(const RingHitBoxData& data, Color color, float duration) const override;
    HitLocation CalculateLocation(const CombatUnit& unit, const RingHitBoxData& data) const override;

    StatValue::Unit::Float m_InnerRadius{1};
    StatValue::Unit::Float m_OuterRadius{5};
    StatValue::Unit::Float m_HitChance{1};
    Ref<engine::SceneObject> m_FXPrefab;
};

/// A ring around the giver, both radii grown by the giver's size. The context needs a giver.
class UnitRingHitBox : public RingHitBox {
    QUOR_TYPE(UnitRingHitBox);

public:
    float GetRadius(const HitContext& context) const override;

protected:
    RingHitBoxData GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                           const Ref<CombatUnit>& target) const override;
};

/// A box under a trap, axis-aligned in the world whatever the direction.
struct SquareHitBoxData : HitBoxData {
    float m_HalfWidth = 0;
    float m_HalfLength = 0;
};

class ModifyableSquareHitbox : public HitBoxGeneric<SquareHitBoxData> {
    QUOR_TYPE(ModifyableSquareHitbox);

public:
    Vector3 GetExtents(const HitContext& context) const override;
    void SetWidth(float width) { m_Extents.x = width / 2; }
    void SetLength(float length) { m_Extents.y = length / 2; }

protected:
    void OnEvaluate(Vector3 origin, Vector3 direction, const HitContext& context, const Ref<CombatUnit>& target,
                    const SquareHitBoxData& data) override {}
    SquareHitBoxData GetData(Vector3 origin, Vector3 direction, const HitContext& context,
                             const Ref<CombatUnit>& target) const override;
    UnitQuery& ConstructQuery(const SquareHitBoxData& data) const override;
    void DrawDebug(const SquareHitBoxData& data, Color color, float duration) const override;
    HitLocation CalculateLocation(const CombatUnit& unit, const SquareHitBoxData& data) const override;

private:
    /// Half width and half length.
    Vector2 m_Extents{};
};

/// A hit box evaluated again and again by one owner (an attack, a trap, a projectile), with its own history. It
/// evaluates on the first call and then on every (`m_TimeSlices` + 1)-th.
class ContinuousHitbox {
public:
    static constexpr int DEFAULT_TIME_SLICING = 2;

    ContinuousHitbox(const Ref<HitBox>& hitBox, const HitContext& context);

    const Ref<HitBox>& GetHitBox() const { return m_HitBox; }
    bool Evaluate(const Ref<SOHit>& hit, Vector3 origin, Vector3 direction, const Ref<CombatUnit>& target);
    /// `Evaluate` from where the transform stands, facing its forward; a skipped call does not work them out.
    bool EvaluateFrom(const Ref<SOHit>& hit, const engine::Transform& from, const Ref<CombatUnit>& target);
    /// A skipped call leaves the list alone.
    void EvaluateNoHits(HitList& hitListToFill, Vector3 origin, Vector3 direction, const Ref<CombatUnit>& target);
    Vector3 GetExtents(const HitContext& context) const { return m_HitBox->GetExtents(context); }
    /// The next call evaluates.
    void ResetTimeSlicing() { m_TimeSlicing = 0; }
    const HitHistory& History() const { return m_HitHistory; }

    int m_TimeSlices = DEFAULT_TIME_SLICING;

private:
    bool Skip();

    HitHistory m_HitHistory;
    HitList m_HitList;
    Ref<HitBox> m_HitBox;
    HitContext m_Context;
    int m_TimeSlicing = 0;
};
