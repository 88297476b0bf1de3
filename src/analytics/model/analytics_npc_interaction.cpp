/*
 * Records an offer made by an NPC and works out what it means for the hero's health. The factory
 * reads the reward, the encounter row, the player and the running battle, and for an ability it
 * computes the health figures at once. When the choice is known, the selection is stored and the
 * figures are computed again, now with the health after the choice. The figures depend on the ID,
 * the source, the selection and the health before the choice, so those must be set first.
 */
#include "analytics/model/analytics_npc_interaction.h"

#include "account/account_inventory.h"
#include "combat/abilities/ability_data.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/stats/stat_data.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/pools/object_pool.h"
#include "core/services/director.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "game/game_util.h"
#include "items/keys/key_data.h"
#include "run/account_battle.h"
#include "run/battle_result.h"
#include "run/npc/npc.h"
#include "run/npc/npc_data.h"

QUOR_REGISTER(AnalyticsNpcInteraction) {
    QUOR_FIELDS(NpcEncGroupID);
    // The field is stored under a key that differs from its name, so a reader of the saved data
    // has to look for "NpcID".
    QUOR_FIELD(NpcName).Key("NpcID");
    QUOR_FIELDS(Condition, Source, ID, Currency, CurrencyAmount, Amount, IsAbility, IsSelected, HpBeforeChoice, MaxHP,
                Gem);
}

namespace {

constexpr const char* HealID = "Heal";
constexpr const char* HPBoostID = "HPBoost";

/// The first value of the global stat row; 0 without the row.
float GlobalStat(std::string_view name) {
    Ref<GlobalStatData> row;
    return GlobalStatDB::Exists() && GlobalStatDB::TryGet(name, row) ? row->Value().FloatValue() : 0;
}

} // namespace

Ref<AnalyticsNpcInteraction> AnalyticsNpcInteraction::GetNewInteraction(const NpcReward& reward,
                                                                        const std::string& npcEncID,
                                                                        const std::string& npcID, bool isSelected) {
    std::pair<Ref<AbilityData>, int32_t> ability;
    std::pair<Ref<KeyData>, int32_t> key;
    const bool hasAbility = reward.TryGetAbility(ability);
    // An ability takes precedence, as the key is only asked for without one. A reward with neither
    // is turned away before anything is allocated.
    if (!hasAbility && !reward.TryGetKey(key)) return nullptr;

    const auto interaction = New<AnalyticsNpcInteraction>();
    interaction->NpcName = npcID;
    interaction->NpcEncGroupID = npcEncID;
    // The enumerator's name is kept as text and later compared with "Demon", so renaming that
    // enumerator would switch off the comparison.
    interaction->Source = engine::EnumName(reward.AnalyticsSource);
    interaction->HpBeforeChoice = GetHealthBeforeChoice();
    if (Ref<NpcEncounterData> row; NpcEncounterDB::Exists() && NpcEncounterDB::TryGet(npcEncID, row))
        interaction->Condition = row->RequirementIDOrGroupID();
    // Without a main player, `MaxHP` and `Gem` stay 0.
    if (Ref<CombatUnit> player; GameUtil::TryGetMainPlayer(player)) {
        if (player->GetHealth()) interaction->MaxHP = player->GetHealth()->GetMaxHealth();
        if (const auto inventory = Director::Get<AccountInventory>())
            interaction->Gem = inventory->GetKeyQuantity("Cur_Hard");
    }
    interaction->Currency = "na";
    interaction->IsSelected = isSelected;
    if (hasAbility) {
        interaction->ID = ability.first->ID();
        interaction->Amount = static_cast<float>(ability.second);
        interaction->IsAbility = true;
        interaction->abilityStats = ability.first->Stats();
        // Needs the ID, source, selection and stats set above. With a main player it replaces the
        // `Amount` taken from the reward; without one, that amount stands.
        interaction->GetHealthStats();
    } else {
        interaction->ID = key.first->ID();
        interaction->Amount = static_cast<float>(key.second);
    }
    return interaction;
}

void AnalyticsNpcInteraction::NpcSetSelection(bool isSelected) {
    // Set before the figures are computed, since it decides which health change is used.
    IsSelected = isSelected;
    GetHealthStats();
}

float AnalyticsNpcInteraction::GetHealthBeforeChoice() {
    const auto battle = Director::Get<AccountBattle>();
    return battle ? battle->GetHealthBeforeNpcChoice() : 0;
}

void AnalyticsNpcInteraction::GetHealthStats() {
    Ref<CombatUnit> player;
    if (!GameUtil::TryGetMainPlayer(player)) return;
    if (ID == HealID) {
        Currency = "na";
        Amount = GlobalStat("Ability_HealPercent");
    } else if (ID == HPBoostID) {
        Currency = HPBoostID;
        Amount = 0;
        const Ref<HealthBehaviour> health = player->GetHealth();
        // The maximum health is divided by below, so a value of zero leaves `Amount` at 0.
        if (abilityStats && health && player->Stats() && health->GetMaxHealth() > 0) {
            // The health that the boost would give, over the health the hero has now.
            PooledHandle<AppliedStats> boosted(player->Stats()->Copy());
            // The boost goes into a pooled copy, so the hero's own stats stay as they are.
            boosted->AddStats(abilityStats->Stats(), AppliedStats::ModSource::Ability);
            const float boostedHealth = health->GetHPValue(boosted.Instance());
            // The gain as a share of the current maximum: from 100 to 120 gives 0.2.
            Amount = (boostedHealth - health->GetMaxHealth()) / health->GetMaxHealth();
            boosted.Dispose();
        }
    } else {
        CurrencyAmount = 0;
        Amount = 1;
    }
    // This comes last because a "Demon" offer overwrites the currency and its amount set above,
    // while `Amount` is kept.
    if (Source != "Demon") return;
    const auto battle = Director::Get<AccountBattle>();
    Currency = HealID;
    // A taken offer reports the health restored by healing; otherwise it is the difference across
    // the choice. Going from 80 to 60 gives -20, which over 80 becomes -0.25.
    const float change = !battle      ? 0
                         : IsSelected ? battle->GetTotalHealedByType(HealingSource::Heal)
                                      : battle->GetHealthAfterNpcChoice() - battle->GetHealthBeforeNpcChoice();
    // A hero without health before the choice has no share to report, rather than an infinite one.
    CurrencyAmount = HpBeforeChoice > 0 ? change / HpBeforeChoice : 0;
}
