/*
 * Turns the loot of units and traps into projectiles. `SpawnLootTrack` sums what the run's
 * `LootManager` holds pending for its unit and asks the parameters asset for one pickup per item,
 * while `LootBehaviour` asks the same asset for coins as hits lower its unit's health. The asset
 * resolves a locator, picks a prefab and scatters the start; each shot, coin or globe, ends in
 * `SpawnProjectile`. Only globes are then told their item and quantity.
 */
#include "items/loot/pickups/spawn_loot.h"

#include "combat/projectiles/projectile2.h"
#include "combat/projectiles/projectile_context.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/hits/so_hit.h"
#include "combat/units/locators/locators.h"
#include "core/logging/debug_util.h"
#include "core/pools/collection_pool.h"
#include "engine/base/random.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_data.h"
#include "items/keys/key_catalog.h"
#include "items/loot/pickups/item_globe.h"
#include "rooms/traps/trap.h"
#include "run/loot/loot_manager.h"

QUOR_REGISTER(SpawnLootTrackParameters::GlobePrefab) {
    QUOR_FIELD(m_Type).Key("Type");
    QUOR_FIELD(m_Prefab).Key("Prefab");
}
QUOR_REGISTER(SpawnLootTrackParameters) {
    QUOR_FIELDS(m_LootLocator, m_LootHit, m_DefaultProjectilePrefab, m_ItemProjectilePrefabs, m_LootRandomDistance,
                m_CoinLocator, m_CoinHit, m_CoinProjectilePrefab, m_CoinRandomDistance);
}
QUOR_REGISTER(SpawnLootTrack) {
    QUOR_FIELDS(m_Parameters);
}
QUOR_REGISTER(LootBehaviour) {
    QUOR_FIELDS(m_Parameters, m_HPPercentage);
}

// Does nothing when the asset has no coin locator or coin prefab. The coin carries no amount, so
// callers decide only whether one appears.
void SpawnLootTrackParameters::SpawnExp(CombatUnit& unit) const {
    if (!m_CoinLocator || !m_CoinProjectilePrefab) return;
    const Ref<LocatorTransform> locator = m_CoinLocator->GetLocator(unit);
    SpawnProjectile(m_CoinProjectilePrefab, ProjectileContext(unit), *locator, m_CoinRandomDistance, DEFAULT_HEIGHT);
}

void SpawnLootTrackParameters::SpawnItemGlobe(CombatUnit& unit, const Ref<ItemData>& itemData, int quantity) const {
    if (!m_LootLocator) return;
    const Ref<LocatorTransform> locator = m_LootLocator->GetLocator(unit);
    SpawnItemGlobeInternal(*locator, ProjectileContext(unit), itemData, quantity, DEFAULT_HEIGHT);
}

// The prefab is looked up before the locator and hit context are resolved, so an item without a
// globe costs nothing more. The height of -1 is what makes `ScatteredStart` keep the locator's own
// height.
void SpawnLootTrackParameters::SpawnItemGlobe(Trap& trap, const Ref<ItemData>& itemData, int quantity) const {
    if (!m_LootLocator || !GetProjectilePrefabForItem(itemData)) return;
    const Ref<LocatorTransform> locator = m_LootLocator->GetLocator(*trap.GetSceneObject());
    SpawnItemGlobeInternal(*locator, ProjectileContext(trap.GetHitContext()), itemData, quantity, -1);
}

// Compares the item's exact type, so an entry for a base class does not match a derived item. The
// first matching entry wins, even when its prefab is empty, and then no globe appears. The default
// serves a null item or a type that is not listed.
Ref<Projectile2> SpawnLootTrackParameters::GetProjectilePrefabForItem(const Ref<ItemData>& item) const {
    if (!item) return m_DefaultProjectilePrefab;
    for (const GlobePrefab& entry : m_ItemProjectilePrefabs) {
        if (entry.m_Type.Value() == &item->GetType()) return entry.m_Prefab;
    }
    return m_DefaultProjectilePrefab;
}

// The direction's vertical part is dropped, so the offset lies between 0 and `randomDistance`
// instead of always being the full distance. With direction (0.6, 0.8, 0), distance 2 and height
// 0.25, the start moves 1.2 along x and its y is 0.25, whatever the locator's y. A height of 0
// still counts as given.
Vector3 SpawnLootTrackParameters::ScatteredStart(Vector3 position, float randomDistance, float height) {
    const Vector3 r = engine::Random::Global().OnUnitSphere();
    return {position.x + r.x * randomDistance, height >= 0 ? height : position.y, position.z + r.z * randomDistance};
}

void SpawnLootTrackParameters::SpawnItemGlobeInternal(const LocatorTransform& locator, const ProjectileContext& context,
                                                      const Ref<ItemData>& item, int quantity, float height) const {
    const Ref<Projectile2> prefab = GetProjectilePrefabForItem(item);
    if (!prefab) return;
    const Ref<Projectile2> globe = SpawnProjectile(prefab, context, locator, m_LootRandomDistance, height);
    if (!globe) return;
    // A globe prefab without this behaviour is still launched, but nothing tells it which item it
    // stands for.
    if (const Ref<ItemGlobeBehaviour> behaviour = globe->GetComponentInChildren<ItemGlobeBehaviour>(true))
        behaviour->Setup(globe, item, quantity);
}

Ref<Projectile2> SpawnLootTrackParameters::SpawnProjectile(const Ref<Projectile2>& prefab,
                                                           const ProjectileContext& context,
                                                           const LocatorTransform& locator, float randomDistance,
                                                           float height) const {
    // The globes carry the coins' hit too: nothing reads the loot hit, and a pickup's hit only marks its touch.
    const Vector3 start = ScatteredStart(locator.Position(), randomDistance, height);
    // The result of the lookup is not tested: the projectile is created whether or not a main
    // player is found.
    Ref<CombatUnit> player;
    GameUtil::TryGetMainPlayer(player);
    return Projectile2::Create(prefab, context, nullptr, locator.Forward(), start, m_CoinHit, player);
}

// The base class goes first, because the error message needs `m_Unit`. An asset that is present
// but fails `IsValid` gives false without a message. Locators are not part of that check; the
// spawn methods test them each time.
bool SpawnLootTrack::OnInitialize(const Ref<ActParams>& defaultParams) {
    if (!UnitTrack::OnInitialize(defaultParams)) return false;
    if (!m_Parameters) {
        Core::DebugUtil::Error(m_Unit->Name(), " does not have SpawnLootTrackParameters");
        return false;
    }
    return m_Parameters->IsValid();
}

// Adds up the deltas by item ID before spawning, so several transactions for one item give one
// globe, and losses cancel gains. Deltas of +2 and +3 become a globe of 5; +3 and -3 become
// nothing.
void SpawnLootTrack::SpawnLoot() {
    const Ref<LootManager> loot = Director::Get<LootManager>();
    if (!loot || !m_Unit) return;
    ListPool<Ref<InventoryTransaction>>::Lease transactions;
    DictionaryPool<std::string, int32_t>::Lease sums;
    loot->GetPendingTransactionsForUnit(m_Unit->GetID(), *transactions);
    for (const Ref<InventoryTransaction>& transaction : *transactions) {
        for (const auto& [id, count] : transaction->Delta) (*sums)[id] += count;
    }
    for (const auto& [id, sum] : *sums) {
        Ref<ItemData> item;
        // Sums that are not positive and IDs that the catalog does not know are passed over
        // without stopping the rest.
        if (sum <= 0 || !KeyCatalog::TryGetFromCatalog(id, item)) continue;
        // Soft currency shows as a single coin whatever its sum: 1 and 40 look the same.
        if (id == CurrencyData::SoftID) {
            m_Parameters->SpawnExp(*m_Unit);
        } else {
            m_Parameters->SpawnItemGlobe(*m_Unit, item, sum);
        }
    }
}

// Starting again at 1 lets a unit that is initialized anew shed from its first step.
void LootBehaviour::OnInitializeUnit(CombatUnit& unit) {
    m_Unit = &unit;
    m_currentPercentageMultiplier = 1;
}

// `nextStep` counts from 1. With a step of 0.05 and health at 0.88, step 1 (threshold 0.95) and
// step 2 (0.90) are due, but step 3 (0.85) is not. The clamp bounds the number of coins: at the
// smallest step of 0.03, the 34th threshold would be -0.02, and negative thresholds never shed. A
// step of 1 sheds only at zero health.
bool LootBehaviour::ShedsCoin(float step, int nextStep, float healthFraction) {
    const float threshold = 1 - std::clamp(step, MIN_STEP, MAX_STEP) * static_cast<float>(nextStep);
    return threshold >= 0 && healthFraction <= threshold;
}

// Tests one step for each hit, so a heavy hit leaves steps over for later hits. At a step of 0.05,
// a blow from full health to 0.88 sheds one coin, and the next hit sheds the second even if it
// takes no health.
void LootBehaviour::OnHit(HitInstance&) {
    if (!m_Unit || !m_Unit->GetHealth() || !m_Parameters) return;
    if (!ShedsCoin(m_HPPercentage.GetValue(m_Unit->Stats()), m_currentPercentageMultiplier,
                   m_Unit->GetHealth()->GetPercent()))
        return;
    // Moves on before spawning, and also when the asset has no coin to show, so a step is never
    // used twice.
    ++m_currentPercentageMultiplier;
    m_Parameters->SpawnExp(*m_Unit);
}
