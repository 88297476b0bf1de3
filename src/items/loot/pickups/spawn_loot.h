#pragma once

#include <vector>

#include "combat/enemies/ai_tree_behaviour.h"
#include "combat/stats/stat_value.h"
#include "combat/units/hits/hit_hooks.h"
#include "combat/units/unit_hooks.h"
#include "core/util/assets/serialized_type.h"
#include "engine/scene/asset.h"

class BaseLocator;
class ItemData;
class Trap;
class LocatorTransform;
class Projectile2;
class ProjectileContext;
class SOHit;

/// How the loot of a unit leaves it: the coin and item-globe shots, where they start and how far they scatter. The
/// shots only show loot that the run holds already; touching them or not changes nothing of it.
class SpawnLootTrackParameters : public engine::DataAsset {
    QUOR_TYPE(SpawnLootTrackParameters);

public:
    /// The height above the floor at which pickups from a unit start.
    static constexpr float DEFAULT_HEIGHT = 0.25f;

    /// The globe shot of one exact class of item.
    struct GlobePrefab {
        SerializedType m_Type;
        Ref<Projectile2> m_Prefab;
    };

    bool IsValid() const { return m_LootHit && m_CoinProjectilePrefab && m_CoinHit; }
    /// One coin from the unit.
    void SpawnExp(CombatUnit& unit) const;
    void SpawnItemGlobe(CombatUnit& unit, const Ref<ItemData>& itemData, int quantity) const;
    /// From a puzzle chest, at its locator's own height.
    void SpawnItemGlobe(Trap& trap, const Ref<ItemData>& itemData, int quantity) const;
    Ref<Projectile2> GetProjectilePrefabForItem(const Ref<ItemData>& item) const;

    /// Where a shot from the locator starts: scattered on the ground plane, at `height` unless that is negative.
    static Vector3 ScatteredStart(Vector3 position, float randomDistance, float height);

private:
    void SpawnItemGlobeInternal(const LocatorTransform& locator, const ProjectileContext& context,
                                const Ref<ItemData>& item, int quantity, float height) const;
    Ref<Projectile2> SpawnProjectile(const Ref<Projectile2>& prefab, const ProjectileContext& context,
                                     const LocatorTransform& locator, float randomDistance, float height) const;

    Ref<BaseLocator> m_LootLocator;
    Ref<SOHit> m_LootHit;
    Ref<Projectile2> m_DefaultProjectilePrefab;
    std::vector<GlobePrefab> m_ItemProjectilePrefabs;
    float m_LootRandomDistance = 1;
    Ref<BaseLocator> m_CoinLocator;
    Ref<SOHit> m_CoinHit;
    Ref<Projectile2> m_CoinProjectilePrefab;
    float m_CoinRandomDistance = 1;
};

/// Throws out the pickups of what its unit dropped, as the unit's death plays.
class SpawnLootTrack : public UnitTrack<UnitParams> {
    QUOR_TYPE(SpawnLootTrack);

public:
    static int GetContextMask() { return ActContext::ANIM_TREE; }
    EndEventType GetEndEventType() const override { return EndEventType::NoEndEvent; }

protected:
    bool OnInitialize(const Ref<ActParams>& defaultParams) override;
    void OnStart() override { SpawnLoot(); }

private:
    void SpawnLoot();

    Ref<SpawnLootTrackParameters> m_Parameters;
};

/// Sheds a coin each time its unit loses another step of its health.
class LootBehaviour : public engine::Behaviour, public IInitializeUnit, public IHitReciever {
    QUOR_TYPE(LootBehaviour);

public:
    /// The smallest and largest health step.
    static constexpr float MIN_STEP = 0.03f;
    static constexpr float MAX_STEP = 1;

    void OnInitializeUnit(CombatUnit& unit) override;
    void OnHit(HitInstance& hit) override;
    /// Whether a unit at this health, having shed `shed` coins, sheds another; at most one for each call.
    static bool ShedsCoin(float step, int nextStep, float healthFraction);

private:
    Ref<SpawnLootTrackParameters> m_Parameters;
    StatValue::Unit::Float m_HPPercentage{0.05f};
    Ref<CombatUnit> m_Unit;
    int32_t m_currentPercentageMultiplier = 1;
};
