#include "analytics/model/analytics_npc_interaction.h"

#include "combat/abilities/ability_data.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/game_util.h"
#include "core/services/director.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"
#include "items/keys/key_data.h"
#include "run/account_battle.h"
#include "run/npc/npc.h"
#include "run/npc/npc_data.h"

QUOR_REGISTER(AnalyticsNpcInteraction) {
    QUOR_FIELDS(NpcEncGroupID, NpcName, Condition, Source, ID, Currency, CurrencyAmount, Amount, IsAbility, IsSelected,
                HpBeforeChoice, MaxHP, Gem);
}

Ref<AnalyticsNpcInteraction> AnalyticsNpcInteraction::GetNewInteraction(const NpcReward& reward,
                                                                        const std::string& encounterRowID,
                                                                        const std::string& npcDataID, bool selected) {
    const auto interaction = New<AnalyticsNpcInteraction>();
    if (std::pair<Ref<AbilityData>, int32_t> ability; reward.TryGetAbility(ability)) {
        interaction->ID = ability.first->ID();
        interaction->Amount = ability.second;
        interaction->IsAbility = true;
    } else if (std::pair<Ref<KeyData>, int32_t> key; reward.TryGetKey(key)) {
        interaction->ID = key.first->ID();
        interaction->Amount = key.second;
    } else {
        return nullptr;
    }
    interaction->NpcName = npcDataID;
    interaction->Source = engine::EnumName(reward.AnalyticsSource);
    interaction->IsSelected = selected;
    if (Ref<NpcEncounterData> row; NpcEncounterDB::TryGet(encounterRowID, row)) {
        interaction->NpcEncGroupID = row->EncounterGroupID();
        if (!row->RequirementIDOrGroupID().empty()) interaction->Condition = row->RequirementIDOrGroupID();
    }
    if (const auto battle = Director::Get<AccountBattle>())
        interaction->HpBeforeChoice = battle->GetHealthBeforeNpcChoice();
    if (Ref<CombatUnit> player; GameUtil::TryGetMainPlayer(player) && player->GetHealth())
        interaction->MaxHP = player->GetHealth()->GetMaxHealth();
    return interaction;
}
