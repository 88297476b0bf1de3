/*
 * Rewards killing blows whose hit carries a listed property. The base filters hit messages and
 * passes matches to OnValidHit, where the loot kind sheds experience and records the unit's id.
 * The kill message later consumes that id and sends bonus currency, so the hit message has to
 * arrive before the kill message.
 */
#include "combat/abilities/upgrades/on_hit_upgrades.h"

#include <cmath>

#include "combat/units/combat_unit.h"
#include "combat/units/hits/hit_instance.h"
#include "engine/reflect/register.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/loot/pickups/spawn_loot.h"
#include "run/loot/loot_manager.h"

QUOR_REGISTER(SOOnHitAbilityBase) {
    type.Abstract();
    QUOR_FIELDS(m_Properties);
}
QUOR_REGISTER(SOOnHitAbilityLoot) {
    QUOR_FIELDS(m_Parameters, m_UltimateLootScaleStat, m_LootCurrencyID);
}

void SOOnHitAbilityBase::OnInitialize() {
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::UnitHit, Bind(this, &SOOnHitAbilityBase::OnUnitHit));
}

void SOOnHitAbilityBase::OnUnitHit(const Ref<HitInstance>& hit) {
    if (!hit || !hit->HasResult(HitResult::DeathBlow) || !hit->Info()) return;
    if (hit->Info()->Properties().ContainsAny(m_Properties)) OnValidHit(*hit);
}

void SOOnHitAbilityLoot::OnInitialize() {
    // Without the base's hit subscription no id would be recorded, and OnUnitKilled would never
    // pay.
    SOOnHitAbilityBase::OnInitialize();
    m_Subscriptions.Add<BattleMessage>(BattleMessage::Type::OnUnitKilled,
                                       Bind(this, &SOOnHitAbilityLoot::OnUnitKilled));
}

void SOOnHitAbilityLoot::OnValidHit(HitInstance& hit) {
    const Ref<CombatUnit>& taker = hit.Taker();
    if (!taker) return;
    m_HitUnits.insert(taker->GetID());
    if (m_Parameters) m_Parameters->SpawnExp(*taker);
}

void SOOnHitAbilityLoot::OnUnitKilled(const Ref<CombatUnit>& unit) {
    // The erase both tests and forgets the id, so a recorded unit is handled once and other kills
    // are passed over.
    if (!unit || m_HitUnits.erase(unit->GetID()) == 0) return;
    const Ref<LootManager> loot = Director::Get<LootManager>();
    if (!loot) return;
    LootManager::Transactions transactions;
    loot->GetPendingTransactionsForUnit(unit->GetID(), transactions);
    const float scale = m_UltimateLootScaleStat.GetValue(Stats());
    for (const Ref<InventoryTransaction>& transaction : transactions) {
        const int32_t count = transaction->Delta.Quantity(m_LootCurrencyID);
        if (count == 0) continue;
        // Rounds up for each transaction: at a scale of 0.05, a count of 3 gives 0.15 and pays 1,
        // so two such transactions pay 2.
        const auto bonus = static_cast<int32_t>(std::ceil(scale * static_cast<float>(count)));
        BattleMessage::LootTransactionData data;
        data.Transaction = New<InventoryTransaction>(InventoryTransaction::DeltaType::Add,
                                                     ItemSourceData::BonusLootAbility(), m_LootCurrencyID, bonus);
        BattleMessage::Route(BattleMessage::Type::LootTransaction, data);
    }
}
