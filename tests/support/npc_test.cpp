/*
 * Supplies tests of NPC encounters with a set of linked tables, a fixture that brings up an
 * account, a hero and the NPC service over them, and small helpers for what the NPCs hand back.
 * The tables form a chain that is followed by ID: an encounter row names an NPC and a reward
 * dispenser, the dispenser names an item table, and that table's rows name items or a filtered
 * ability set. The fixture's arena receives the tables while the fixture is constructed, so they
 * precede whatever SetUp creates.
 */
#include "support/npc_test.h"

#include "combat/abilities/ability_data.h"
#include "combat/units/combat_unit.h"
#include "core/services/director.h"
#include "items/rewards/reward_sequence_menu.h"
#include "run/npc/npc_manager.h"
#include "support/account_test.h"
#include "ui/menus/menu_manager.h"

namespace test {

bool DismissWheelPrize() {
    // The existence check has to come first, as the manager is dereferenced right after it. A test
    // without menus, or one whose wheel opened no reveal, gets false and nothing is closed.
    if (!MenuManager::Exists() || !MenuManager::Instance()->IsMenuOpen<RewardSequenceMenu>()) return false;
    MenuManager::Instance()->CloseMenu<RewardSequenceMenu>();
    return true;
}

// Rows refer to each other by ID across the sheets, so rename or remove them together. For
// example, Enc_B names NPC_Cursed, which takes its cost from Cost_Curse (one Focus) and its loot
// from Loot_Angel; both rows of Loot_Angel lead through Ability_Npc to the set Npc, which holds
// DamageBoostMinor and Focus.
SheetTexts NpcSheets() {
    // Adjacent literals join into one string, so a row ends only at its newline escape, and an
    // empty cell still needs its comma: Enc_Angel has four empty cells between its weight and
    // NPC_Angel. In the two wheel tables a row's minimum and maximum quantity are equal and differ
    // from slice to slice, so the amount tells which slice was won: 3 Cur_Soft is Wheel_3 or Ad_3.
    return {
        // Every counter that the account's properties keep, as the starter sheet has them.
        {"AccountPropertyData",
         "ID,BaselineValue,MaxValue,Enabled\nDailyLogin,1,1000000,T\nRunStart,1,1000000,T\nRoomClear,1,1000000,T\nHits,"
         "1,1000000,T\nKills,1,1000000,T\nRunComplete,1,1000000,T\nAbilityAcquired,1,1000000,T\nTransaction,1,1000000,"
         "T\nNpcItemAcquired,1,1000000,T\nUpgradeGear,1,1000000,T\nFuseGear,1,1000000,T\nEquipGear,1,1000000,"
         "T\nDismantleGear,1,1000000,T\nCollectGear,1,1000000,T\nOutfitUnlock,1,1000000,T\nOutfitUpgrade,1,1000000,"
         "T\nTalentCollect,1,1000000,T\nTalentUpgrade,1,1000000,T\nRewardSequence,1,1000000,T\nDailyDashComplete,1,"
         "1000000,T\nWorkshopCollect,1,1000000,T\nStorePurchase,1,1000000,T\nConsumbleUse,1,1000000,T"},
        {"KeyCatalogData", "ID,Database\nKeys,KeyDB\nCurrencies,CurrencyDB\nAdKeys,AdKeyDB"},
        {"KeyData", "ID\nAccount_Level"},
        {"CurrencyData", "ID,NameLoc\nCur_Soft,Soft\nCur_Hard,Hard"},
        {"AdKeyData", "ID\nAdKey_Wheel"},
        {"ItemSourceData", "ID,Category\nBattle,Battle\nNpcLuckyWheel,Battle\nNpcLuckyWheelAd,Battle"},
        {"ItemSetData",
         "ID,GroupID,ItemID,Quantity\n"
         "Cost_Curse_Focus,Cost_Curse,Focus,1\n"
         "Cost_AdWheel_Key,Cost_AdWheel,AdKey_Wheel,1"},
        // The rewards come from the arena's abilities that need no upgrade asset.
        {"AbilitySetData",
         "ID,SetID,AbilityID,Weight\nA_Edge,Arena,DamageBoostMinor,1\nA_Fury,Arena,Fury,1\n"
         "A_Vigour,Arena,Vigour,1\nA_Focus,Arena,Focus,1\nN_Edge,Npc,DamageBoostMinor,1\n"
         "N_Focus,Npc,Focus,1"},
        {"FilteredItemData", "ID,Type,Variable01\nAbility_Npc,AbilitySet,Npc"},
        {"ItemTableData",
         "ID,TableID,Enabled,Type,ItemID,Guaranteed,Random,QuantityMin,QuantityMax,Weight\n"
         "Angel_A,Loot_Angel,T,FilteredItem,Ability_Npc,T,F,1,1,1\n"
         "Angel_B,Loot_Angel,T,FilteredItem,Ability_Npc,T,F,1,1,1\n"
         "Wheel_1,Loot_Wheel,T,Item,Cur_Soft,T,F,1,1,1\n"
         "Wheel_2,Loot_Wheel,T,Item,Cur_Soft,T,F,2,2,0\n"
         "Wheel_3,Loot_Wheel,T,Item,Cur_Soft,T,F,3,3,0\n"
         "Wheel_4,Loot_Wheel,T,Item,Cur_Soft,T,F,4,4,0\n"
         "Wheel_5,Loot_Wheel,T,Item,Cur_Soft,T,F,5,5,0\n"
         "Wheel_6,Loot_Wheel,T,Item,Cur_Soft,T,F,6,6,0\n"
         "Wheel_7,Loot_Wheel,T,Item,Cur_Soft,T,F,7,7,0\n"
         "Wheel_8,Loot_Wheel,T,Item,Cur_Hard,T,F,8,8,0\n"
         "Ad_1,Loot_Ad,T,Item,Cur_Soft,F,T,1,1,1\n"
         "Ad_2,Loot_Ad,T,Item,Cur_Soft,F,T,2,2,1\n"
         "Ad_3,Loot_Ad,T,Item,Cur_Soft,F,T,3,3,1\n"
         "Ad_4,Loot_Ad,T,Item,Cur_Soft,F,T,4,4,1\n"
         "Ad_5,Loot_Ad,T,Item,Cur_Soft,F,T,5,5,1\n"
         "Ad_6,Loot_Ad,T,Item,Cur_Soft,F,T,6,6,1\n"
         "Ad_7,Loot_Ad,T,Item,Cur_Soft,F,T,7,7,1\n"
         "Ad_8,Loot_Ad,T,Item,Cur_Hard,F,T,8,8,1"},
        {"ItemDispenserDisplayData",
         "ID,GroupID,Type\n"
         "DG_Angel_A,DG_Angel,Ability\nDG_Angel_B,DG_Angel,Ability\n"
         "DG_Wheel_1,DG_Wheel,Item\nDG_Wheel_2,DG_Wheel,Item\nDG_Wheel_3,DG_Wheel,Item\nDG_Wheel_4,DG_Wheel,Item\n"
         "DG_Wheel_5,DG_Wheel,Item\nDG_Wheel_6,DG_Wheel,Item\nDG_Wheel_7,DG_Wheel,Item\nDG_Wheel_8,DG_Wheel,Item"},
        {"ItemDispenserData",
         "ID,Type,CostItemSetID,SourceID,Variable01,Variable02,Variable03,Variable04\n"
         "NPC_Angel,Table,,Battle,Loot_Angel,2,2,DG_Angel\n"
         "NPC_Cursed,Table,Cost_Curse,Battle,Loot_Angel,2,2,DG_Angel\n"
         "NPC_Wheel,Table,,Battle,Loot_Wheel,8,8,DG_Wheel\n"
         "Ad_Wheel,Table,Cost_AdWheel,NpcLuckyWheelAd,Loot_Ad,1,1,DG_Wheel\n"
         "Ad_WheelShow,Table,,NpcLuckyWheelAd,Loot_Wheel,8,8,DG_Wheel"},
        {"NpcData", "ID,MenuType,ClassType\nAngel,NpcAngelMenu,Npc\nWheel,NpcWheelMenu,LuckyWheelNpc"},
        {"NpcEncounterRequirementData",
         "ID,GroupID,RequirementType,RequirementVar01,RequirementVar02,RequirementVar03\n"
         "Req_Unhurt,,PlayerNotHit,,,\n"
         "Req_Healthy,,PlayerHealthAtEnd,0.5,,"},
        {"NpcEncounterData",
         "ID,Type,EncounterGroupID,NpcDataID,Weight,RequirementIDOrGroupID,RequirementFunction,RequirementMetWeight,"
         "RequirementMetAction,RewardDispenserID,Var01,Var02\n"
         "Enc_Angel,Default,Angel,Angel,1,,,,,NPC_Angel,,\n"
         "Enc_A,Default,Pair,Angel,1,,,,,NPC_Angel,,\n"
         "Enc_B,Default,Pair,Angel,3,,,,,NPC_Cursed,,\n"
         "Enc_Heavy,Default,Forced,Angel,100,,,,,NPC_Angel,,\n"
         "Enc_Forced,Default,Forced,Angel,0,Req_Unhurt,AllTrue,0,ForceUseThis,NPC_Cursed,,\n"
         "Enc_Dropped,Default,Dropped,Angel,2,Req_Healthy,AllTrue,0,OverrideWeight,NPC_Angel,,\n"
         "Enc_TwoForced_A,Default,TwoForced,Angel,1,Req_Unhurt,AllTrue,1,ForceUseThis,NPC_Angel,,\n"
         "Enc_TwoForced_B,Default,TwoForced,Angel,1,Req_Unhurt,AllTrue,1,ForceUseThis,NPC_Angel,,\n"
         "Enc_Wheel,Wheel,Wheel,Wheel,1,,,,,NPC_Wheel,Ad_Wheel,Ad_WheelShow\n"
         "Enc_PaidWheel,Wheel,PaidWheel,Wheel,1,,,,,Ad_Wheel,Ad_Wheel,Ad_WheelShow"},
    };
}

// Keeps the ID alone, so that a test can compare plain strings; the ability must not be null. The
// body is here because the header only forward-declares AbilityData.
void OutcomeLog::OnAbility(const Ref<AbilityData>& ability) {
    Abilities.push_back(ability->ID());
}

void NpcTest::SetUp() {
    EngineTest::SetUp();
    CreateAccount(test::Wearing());
    m_Hero = m_Arena.SpawnHero();
    m_Npcs = Director::GetOrCreate<NpcManager>();
    m_Npcs->TryInit();
}

} // namespace test
