/*
 * Checks how NPCs are picked, what conditions their rows set, how rewards are matched and paid
 * for, and which table rows the import refuses. A request goes by group name to the manager, which
 * builds a context from the hero and the spawn counts, weighs the group's rows against it and
 * hands out an NPC; its rewards must be populated before they are drawn or redeemed. The weighted
 * pick, the landing angle and the requirements are tested on plain values, the rest on the
 * fixture's hero and tables. Faults in the data are expected as logged errors from a request by
 * name, as exceptions from the lower calls and as report lines from the validation.
 */
#include <gmock/gmock.h>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "combat/abilities/ability_data.h"
#include "combat/units/combat_unit.h"
#include "combat/units/health/health_behaviour.h"
#include "core/services/director.h"
#include "core/util/weighted_pick.h"
#include "data/tables/db_manager.h"
#include "items/dispensers/item_dispenser_result.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "run/npc/npc.h"
#include "run/npc/npc_data.h"
#include "run/npc/npc_encounter_requirement.h"
#include "run/npc/npc_manager.h"
#include "run/npc/npc_menu.h"
#include "run/npc/npc_wheel_menu.h"
#include "support/engine_test.h"
#include "support/npc_test.h"
#include "support/tables.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using ReqType = NpcEncounterRequirementData::ReqType;

TEST(WeightedPickTest, TheFirstRowWhoseRunningTotalReachesTheDrawIsPicked) {
    // A weighs 1 and B 3: a draw in [0, 1] picks A, one in (1, 4] picks B, and one past the sum picks nothing.
    const float weights[] = {1, 3};
    const std::pair<float, int> cases[] = {{0, 0}, {0.5f, 0}, {1, 0}, {1.0001f, 1}, {2.5f, 1}, {4, 1}, {4.5f, -1}};
    for (const auto& [draw, expected] : cases) {
        // The sum is passed by reference and begins at zero for each draw, so no case inherits the
        // total of the one before.
        float total = 0;
        EXPECT_EQ(WeightedPick::ByRunningTotal(weights, draw, total), expected) << draw;
    }
}

TEST(NpcWheelLandingTest, TheWheelLandsOnTheSliceGoingOnClockwise) {
    // Slice 2 of 8 with no wedge offset sits at -90 degrees; wherever the spin stopped and however many extra turns
    // the landing takes, it ends there, and it never turns back.
    for (const float current : {-10.0f, -95.0f, -300.0f, -1234.5f, 0.0f}) {
        for (const float rotations : {2.0f, 2.5f, 3.0f}) {
            // From -95 with 2 rotations the end must lie below -815 and above -1175. Of the angles
            // equal to -90, that is -810, -1170 and so on, only -1170 fits; -810 would cut the two
            // rotations short.
            const float end = NpcWheelMenu::LandingAngle(current, rotations, 8, 2, 0);
            const float turned = std::fmod(end, 360.0f);
            EXPECT_NEAR(turned <= -360 ? turned + 360 : turned, -90, 0.001f) << current << " " << rotations;
            // Together with the next check this leaves a window one turn wide, which holds a
            // single stop for the slice. The small allowance covers rounding when the wheel needs
            // no extra angle.
            EXPECT_LT(end, current - 360 * rotations + 0.001f) << "never against the spin";
            EXPECT_GT(end, current - 360 * rotations - 360) << "and not a turn too far";
        }
    }
    // Slice 0 would sit at 0; an offset of 10 moves its stop to -10, so the offset is subtracted.
    EXPECT_NEAR(std::fmod(NpcWheelMenu::LandingAngle(0, 2, 8, 0, 10), 360.0f), -10, 0.001f) << "the wedge offset";
}

class NpcRequestTest : public test::NpcTest {};

// Asked three times because a successful request marks the NPC as spawned, and that mark must not
// use up the group.
TEST_F(NpcRequestTest, AGroupOfOneRowAlwaysGivesItsNpc) {
    for (int i = 0; i < 3; ++i) {
        Ref<Npc> npc;
        ASSERT_TRUE(m_Npcs->TryRequestNpc("Angel", npc));
        EXPECT_EQ(npc->DataID(), "Angel");
        EXPECT_EQ(npc->EncounterDataID(), "Enc_Angel");
        EXPECT_TRUE(m_Npcs->IsNpcSpawned("Angel"));
    }
}

TEST_F(NpcRequestTest, AMetForcedRowWinsAndAnUnmetOneIsWeighedLikeTheOthers) {
    Ref<Npc> npc;
    // Repeated, since a weighted draw could give the expected row once by luck.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(m_Npcs->TryRequestNpc("Forced", npc));
        EXPECT_EQ(npc->EncounterDataID(), "Enc_Forced") << "the unhurt hero forces it over a weight of 100";
    }
    float change = 0;
    m_Hero->GetHealth()->HealthChanged(-5, false, change, nullptr);
    // Confirms that the manager has noticed the hit; without that the forced row would still be
    // met and the second loop would test nothing new.
    ASSERT_TRUE(m_Npcs->PlayerLostHealth());
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(m_Npcs->TryRequestNpc("Forced", npc));
        EXPECT_EQ(npc->EncounterDataID(), "Enc_Heavy") << "unmet, it weighs its own 0 and drops out";
    }
}

TEST_F(NpcRequestTest, ARowWhoseMetWeightIsZeroDropsOutOnceItsRequirementHolds) {
    // At full health the row's requirement (at least half health) holds, its met weight 0 applies, and the group
    // has nothing left to give.
    Ref<Npc> npc;
    EXPECT_FALSE(m_Npcs->TryRequestNpc("Dropped", npc));
    EXPECT_FALSE(npc);
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("Couldn't find Npc with context: EncounterID: Dropped")));
    float change = 0;
    // Taking 80% of the maximum leaves 0.2, below the half that the row requires, so the met
    // weight of 0 no longer applies.
    m_Hero->GetHealth()->HealthChanged(-0.8f * m_Hero->GetHealth()->GetMaxHealth(), false, change, nullptr);
    ASSERT_TRUE(m_Npcs->TryRequestNpc("Dropped", npc));
    EXPECT_EQ(npc->EncounterDataID(), "Enc_Dropped") << "unmet, the row weighs its own 2";
}

TEST_F(NpcRequestTest, BadDataGivesNoNpcAndALoggedErrorInPlaceOfAnException) {
    Ref<Npc> npc;
    EXPECT_FALSE(m_Npcs->TryRequestNpc("TwoForced", npc));
    EXPECT_FALSE(npc);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Multiple NpcEncounterData with EncounterGroupID TwoForced are "
                                                    "set to ForceUseThis. This is not allowed.")));
    // The context for a faulty group can still be built, which places the fault in the pick. The
    // request by name turns the exception into a log entry and a false result; the request by
    // context lets it through to the caller.
    Ref<NpcRequestContext> context;
    ASSERT_TRUE(m_Npcs->TryGetRequestContext("TwoForced", context));
    EXPECT_THROW(m_Npcs->TryRequestNpc(*context, npc), engine::Exception) << "the pick itself raises the data fault";
}

TEST_F(NpcRequestTest, SpawnsAreCountedIntoLaterRequestContexts) {
    // Counts spawns without requesting anything, so the context's numbers come from these two
    // calls alone.
    m_Npcs->AddNpcSpawn("Angel");
    m_Npcs->AddNpcSpawn("Angel");
    Ref<NpcRequestContext> context;
    ASSERT_TRUE(m_Npcs->TryGetRequestContext("Angel", context));
    EXPECT_EQ(context->GetSpawnCount("Angel"), 2);
    EXPECT_EQ(context->GetSpawnCount("Wheel"), 0);
    // Health is held as a fraction of the maximum, hence 1 for an unhurt hero.
    EXPECT_FLOAT_EQ(context->PlayerHealthAtEnd, 1);
    EXPECT_EQ(context->PreviousCombatType, NpcRequestContext::CombatType::Standard);
}

// Makes a requirement row without going through the sheet import, so bad values reach the code
// that parses them. What the variables mean depends on the type: the seen count takes its limit
// from the third and leaves the second empty.
Ref<NpcEncounterRequirementData> Row(ReqType type, std::string var01, std::string var02 = {}, std::string var03 = {}) {
    auto row = DataBin::Create<NpcEncounterRequirementData>("Req");
    row->Set({}, type, std::move(var01), std::move(var02), std::move(var03));
    return row;
}

TEST(NpcRequirementTest, EachKindComparesTheContextAsItsRowSays) {
    NpcRequestContext fresh;
    fresh.PlayerHealthAtEnd = 1;
    fresh.PlayerMaxHealth = 120;
    // Differs from the fresh context in health, the hit and one spawn. Maximum health and the last
    // combat stay equal, so rows about those must give the same answer twice.
    NpcRequestContext hurt = fresh;
    // Chosen between the two thresholds of the table: 0.75 fails a requirement of 1 and passes one
    // of 0.5.
    hurt.PlayerHealthAtEnd = 0.75f;
    hurt.PlayerLostHealth = true;
    // The limit is strict: a count of 1 is not below 1, while the fresh context's 0 is. A limit of
    // 0 can therefore not be met by either.
    hurt.SetSpawnCount("Angel", 1);
    struct Case {
        const char* Name;
        Ref<NpcEncounterRequirementData> Data;
        bool Fresh;
        bool Hurt;
    };
    const Case cases[] = {
        {"spawn count below 1", Row(ReqType::NpcSpawnCountLessThan, "1", "Angel"), true, false},
        {"spawn count below 0", Row(ReqType::NpcSpawnCountLessThan, "0", "Angel"), false, false},
        {"full health", Row(ReqType::PlayerHealthAtEnd, "1"), true, false},
        {"half health", Row(ReqType::PlayerHealthAtEnd, "0.5"), true, true},
        {"max health 100", Row(ReqType::PlayerMaxHealth, "100"), true, true},
        {"not hit", Row(ReqType::PlayerNotHit, ""), true, false},
        {"last combat Standard", Row(ReqType::LastCombatType, "Standard"), true, true},
        {"last combat Boss", Row(ReqType::LastCombatType, "Boss"), false, false},
        {"last combat of no name", Row(ReqType::LastCombatType, "Dragon"), true, true},
        // Outside a run no outcome has been recorded, and no campaign holds the chapter.
        {"seen at most 0 times", Row(ReqType::NPCSeenCount, "Npc_Angel", "", "0"), true, true},
        {"campaign 3 to 3", Row(ReqType::CampaignNumber, "3", "3"), false, false},
    };
    for (const Case& test : cases) {
        // One requirement object judges both contexts, so it must not keep anything from the
        // first. A combat name that does not exist, such as Dragon, raises nothing here and is met
        // just as Standard is.
        const auto requirement = NpcEncounterRequirement::FromData(test.Data);
        EXPECT_EQ(requirement->IsMet(fresh), test.Fresh) << test.Name;
        EXPECT_EQ(requirement->IsMet(hurt), test.Hurt) << test.Name;
    }
    // Both faults show up while the requirement is being made, before there is a context to
    // compare.
    EXPECT_THROW(NpcEncounterRequirement::FromData(Row(ReqType::None, "")), engine::Exception);
    EXPECT_THROW(NpcEncounterRequirement::FromData(Row(ReqType::CampaignNumber, "three", "3")), engine::Exception);
}

// The same answers as std::any_of, std::none_of and std::all_of give for an empty range. A row
// without requirements thus depends on which of the three questions is asked.
TEST(NpcRequirementTest, NoRequirementsAreNotAnyButAreNoneAndAll) {
    const NpcRequestContext context;
    const NpcManager::Requirements none;
    EXPECT_FALSE(NpcManager::AnyRequirementTrue(none, context));
    EXPECT_TRUE(NpcManager::NoRequirementsTrue(none, context));
    EXPECT_TRUE(NpcManager::AllRequirementsTrue(none, context));
}

class NpcRewardTest : public test::NpcTest {};

TEST_F(NpcRewardTest, AnAdGrantMatchesTheSliceWhoseCountsItHoldsExactly) {
    Ref<Npc> npc;
    ASSERT_TRUE(m_Npcs->TryRequestNpc("Wheel", npc));
    const auto wheel = Cast<LuckyWheelNpc>(npc);
    ASSERT_TRUE(wheel) << "the row names the lucky wheel's class";
    ASSERT_TRUE(wheel->TryPopuplateAdRewardData());
    Ref<NpcReward> reward;
    // The grant carries the price, -1 ad key, along with the prize; that entry does not keep the
    // slice with 5 from matching.
    ASSERT_TRUE(wheel->TryGetAdRewardFromInventory({{"Cur_Soft", 5}, {"AdKey_Wheel", -1}}, reward));
    EXPECT_EQ(reward->GetInventory().Quantity("Cur_Soft"), 5);
    EXPECT_EQ(reward->GetInventory().Quantity("AdKey_Wheel"), -1) << "the reward holds the whole grant";
    EXPECT_FALSE(wheel->TryGetAdRewardFromInventory({{"Cur_Soft", 9}}, reward));
    // The reference still held the earlier match, so a failed lookup must clear it and not leave
    // an old reward for the caller to redeem.
    EXPECT_FALSE(reward);
    EXPECT_FALSE(wheel->TryGetAdRewardFromInventory({{"Cur_Hard", 5}}, reward)) << "the count of another item";
}

TEST_F(NpcRewardTest, AnAdGrantIsRedeemedOnlyWhenTheWheelsCostIsPaid) {
    Ref<Npc> npc;
    ASSERT_TRUE(m_Npcs->TryRequestNpc("PaidWheel", npc));
    const auto wheel = Cast<LuckyWheelNpc>(npc);
    ASSERT_TRUE(wheel && wheel->TryPopuplateAdRewardData());
    Ref<NpcReward> reward;
    // Matching does not look at the balance: the reward is found while the account has no key, and
    // only redeeming asks for payment.
    ASSERT_TRUE(wheel->TryGetAdRewardFromInventory({{"Cur_Soft", 5}, {"AdKey_Wheel", -1}}, reward));
    const auto inventory = QuorAccount::Inventory();

    EXPECT_FALSE(wheel->TryRedeemAdReward(*reward)) << "no ad key to pay with";
    EXPECT_EQ(inventory->GetKeyQuantity("Cur_Soft"), 0) << "nothing granted";

    // Supplies the one key the grant takes, so the same reward object that was refused above can
    // now be redeemed.
    inventory->ApplyTransaction(New<InventoryTransaction>(
        InventoryTransaction::DeltaType::Add, ItemSourceData::NpcLuckyWheel(), Inventory{{"AdKey_Wheel", 1}}));
    EXPECT_TRUE(wheel->TryRedeemAdReward(*reward));
    // Exactly 5 shows that the refused attempt left nothing behind and the accepted one paid out
    // once.
    EXPECT_EQ(inventory->GetKeyQuantity("Cur_Soft"), 5);
    // The arena's tables set no limit on items, which every change of the inventory reports.
    EXPECT_THAT(TakeErrors(), testing::Each(testing::HasSubstr("The tunable ItemMaxLimit is missing")));
}

TEST_F(NpcRewardTest, TheLuckyWheelDrawsOnlyRowsThatWeighSomething) {
    Ref<Npc> npc;
    ASSERT_TRUE(m_Npcs->TryRequestNpc("Wheel", npc));
    npc->PopulateRewardData();
    ASSERT_EQ(npc->SourceCount(), 8);
    // Draws several times, as one draw could miss a weightless row by chance.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(npc->SelectRandomReward()->GetInventory().Quantity("Cur_Soft"), 1);
}

TEST_F(NpcRewardTest, ACostOfAbilitiesIsAlwaysAffordableAndIsGivenBeforeTheReward) {
    Ref<Npc> npc;
    // The group can answer with different NPCs, so the request is repeated until the one with the
    // cursed dispenser comes up; a request that fails ends the test instead of looping on.
    ASSERT_TRUE(m_Npcs->TryRequestNpc("Pair", npc));
    while (npc->RewardDispenserID() != "NPC_Cursed") ASSERT_TRUE(m_Npcs->TryRequestNpc("Pair", npc));
    npc->PopulateRewardData();
    ASSERT_EQ(npc->SourceCount(), 2);
    // Here the cost is something the hero receives, not something to be spent, so there is no
    // balance that could fall short.
    EXPECT_TRUE(npc->CanAffordCost());
    Ref<NpcReward> reward;
    ASSERT_TRUE(npc->TryGetRewardFromSource(npc->RewardResult()->GetSources()[0].first, reward));
    const auto recorder = New<test::OutcomeLog>();
    // Registered before redeeming, because the order in which the messages arrive is the thing
    // under test.
    BattleMessage::RegisterAction(BattleMessage::Type::AbilityAquired, Bind(recorder, &test::OutcomeLog::OnAbility));
    EXPECT_TRUE(npc->TryRedeemReward(*reward));
    ASSERT_EQ(recorder->Abilities.size(), 2u);
    EXPECT_EQ(recorder->Abilities[0], "Focus") << "the curse of the cost comes first";
}

} // namespace

namespace {

/// The validation report of the NPC sheets with one sheet's rows replaced.
std::string Validate(const std::string& sheet, const std::string& text) {
    // Works on a full set of sheets, so references from the replaced rows to other sheets can
    // still be resolved.
    test::SheetTexts sheets = test::NpcSheets();
    sheets[sheet] = text;
    return test::ValidateTables(sheets);
}

TEST(NpcValidationTest, OnlyRegisteredNpcAndMenuClassesMayBeNamed) {
    // These rows pass and end with a line break, so each case below can append a single bad row
    // and expect the message for that row.
    const std::string rows = "ID,MenuType,ClassType\nAngel,NpcAngelMenu,Npc\nWheel,NpcWheelMenu,LuckyWheelNpc\n";
    EXPECT_THAT(Validate("NpcData", rows), testing::Not(HasSubstr("NpcData: ")));
    EXPECT_THAT(Validate("NpcData", rows + "Ghost,NpcAngelMenu,NoSuchClass"),
                HasSubstr("Cannot find class named 'NoSuchClass'"));
    // This class is found, unlike the one above, and is refused for its base type; the two faults
    // have separate messages.
    EXPECT_THAT(Validate("NpcData", rows + "Boss,NpcAngelMenu,NpcManager"),
                HasSubstr("ClassType must derive from Npc"));
    EXPECT_THAT(Validate("NpcData", rows + "Gate,PauseMenu,Npc"),
                HasSubstr("MenuType 'PauseMenu' must name a menu class that derives from NpcMenu"));
    EXPECT_THAT(Validate("NpcData", rows + "Blank,NpcAngelMenu,"), HasSubstr("ClassType cannot be empty"));

    // At run time too: a row that names another class makes no NPC.
    const auto data = DataBin::Create<NpcData>("Boss");
    // Set directly on the row, past the sheet validation, so the creation has to refuse the class
    // by itself.
    data->Set("PauseMenu", "NpcManager");
    EXPECT_FALSE(Npc::Create(data, nullptr));
    EXPECT_FALSE(NpcMenu::FindMenuType("PauseMenu"));
    EXPECT_EQ(NpcMenu::FindMenuType("NpcWheelMenu"), &TypeOf<NpcWheelMenu>());
    EXPECT_FALSE(NpcMenu::FindMenuType("NpcMenu")) << "nor the abstract base";
}

TEST(NpcValidationTest, AWheelRowNeedsAnAdTableOfExactlyEightItems) {
    const std::string items = test::NpcSheets()["ItemTableData"];
    // Cuts from the last row named Ad_8 to the end of the sheet, which leaves seven ad items. This
    // relies on that row being the last one.
    const std::string seven = items.substr(0, items.rfind("\nAd_8"));
    EXPECT_THAT(Validate("ItemTableData", seven), HasSubstr("Reward table Ad_Wheel has 7 Items, but we need 8"));
    // The sheet's text ends without a line break, so the added row brings its own in front.
    EXPECT_THAT(Validate("ItemTableData", items + "\nAd_9,Loot_Ad,T,Item,Cur_Soft,F,T,9,9,1"),
                HasSubstr("Reward table Ad_Wheel has 9 Items, but we need 8"));
    EXPECT_THAT(Validate("ItemTableData", items), testing::Not(HasSubstr("we need 8")));
}

TEST(NpcValidationTest, ARequirementIsCheckedAgainstItsKindWhenTheSheetIsImported) {
    const std::string header = "ID,GroupID,RequirementType,RequirementVar01,RequirementVar02,RequirementVar03\n";
    const std::string rows = header + "Req_Unhurt,,PlayerNotHit,,,\nReq_Healthy,,PlayerHealthAtEnd,0.5,,\n";
    // The message names the sheet, the row, the column and the offending text, enough to find the
    // cell.
    EXPECT_THAT(Validate("NpcEncounterRequirementData", rows + "Req_Bad,,PlayerHealthAtEnd,lots,,"),
                HasSubstr("NpcEncounterRequirementData: [Req_Bad] RequirementVar01: 'lots' is not a number"));
    // The first bound is valid here, which shows that the second is checked for itself, and as a
    // whole number rather than just a number.
    EXPECT_THAT(Validate("NpcEncounterRequirementData", rows + "Req_Range,,CampaignNumber,3,three,"),
                HasSubstr("RequirementVar02: 'three' is not a whole number"));
    // The value is well formed; what fails is the lookup of the set it refers to.
    EXPECT_THAT(Validate("NpcEncounterRequirementData", rows + "Req_Cost,,CostItemSet,NoSuchSet,,"),
                HasSubstr("RequirementVar01: the cost item set 'NoSuchSet' does not exist"));
    // None is a name the type knows, yet the import treats it like an empty cell, in line with the
    // exception that making such a requirement raises.
    EXPECT_THAT(Validate("NpcEncounterRequirementData", rows + "Req_None,,None,,,"),
                HasSubstr("RequirementType is empty or invalid"));
}

} // namespace

namespace {

class NpcServiceTest : public EngineTest {};

TEST_F(NpcServiceTest, ARequestWithoutAHeroGivesNoNpcAndALoggedError) {
    Ref<Npc> npc;
    // The manager is created on demand in a fixture that sets up no hero. The nested macros check
    // two things about one call: it throws nothing, and it returns false.
    EXPECT_NO_THROW(EXPECT_FALSE(Director::GetOrCreate<NpcManager>()->TryRequestNpc("Angel", npc)));
    EXPECT_FALSE(npc);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("player is null"))) << "the room goes on without an NPC";
}

} // namespace
