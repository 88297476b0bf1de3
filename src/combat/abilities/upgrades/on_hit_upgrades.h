#pragma once

#include <set>
#include <string>

#include "combat/abilities/upgrades/so_ability_upgrade.h"
#include "combat/units/hits/so_hit.h"
#include "core/messaging/message_subscriptions.h"
#include "run/battle_message.h"

class HitInstance;
class SpawnLootTrackParameters;

/// Acts on every killing blow of the battle whose hit carries one of its properties.
class SOOnHitAbilityBase : public SOAbilityUpgrade {
    QUOR_TYPE(SOOnHitAbilityBase);

protected:
    void OnInitialize() override;
    void OnTerminate() override { m_Subscriptions.Clear(); }
    virtual void OnValidHit(HitInstance& hit) = 0;

    MessageSubscriptions m_Subscriptions;

private:
    void OnUnitHit(const Ref<HitInstance>& hit);

    SOHitProperties m_Properties;
};

/// A killing blow of the right kind sheds experience from the unit struck, and when that unit dies its currency loot
/// comes with a bonus share.
class SOOnHitAbilityLoot : public SOOnHitAbilityBase {
    QUOR_TYPE(SOOnHitAbilityLoot);

protected:
    void OnInitialize() override;
    void OnValidHit(HitInstance& hit) override;

private:
    void OnUnitKilled(const Ref<CombatUnit>& unit);

    Ref<SpawnLootTrackParameters> m_Parameters;
    StatValue::Unit::Float m_UltimateLootScaleStat{0.05f};
    std::string m_LootCurrencyID;
    std::set<int> m_HitUnits;
};
