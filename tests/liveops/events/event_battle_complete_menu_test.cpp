/*
 * Tests the end of an event battle, from the rules that choose its message and reward layout to
 * the results menu as a player taps through it. The fixture loads small tables, creates an account
 * and holds two events; each menu test then starts a run, banks points into its result, opens the
 * menu and steps time through the sequence. Later tests bypass the menu and route battle messages
 * directly to see what zone control grants and multiplies. The last part checks which table row
 * strengthens the mobs at a given wave.
 */
#include "liveops/events/ui/event_battle_complete_menu.h"

#include <gmock/gmock.h>

#include "app/states/game_state_manager.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "engine/base/exception.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/layout/layout_group.h"
#include "fx/models/vessa_model_viewer_context.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "items/rewards/bonus_reward_list_item.h"
#include "liveops/events/components/event_component_zone_control.h"
#include "liveops/events/event_definition_data.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "meta/gear/account_gear.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/running_event.h"
#include "support/test_run.h"

namespace {

using engine::TextAnchor;

// The tier is the number of ladder entries at or below the points: 250 passes 100 and 200, which
// makes 2. A rung counts when it is met exactly, as 300 does, and an empty ladder gives 0 whatever
// the points.
TEST(EventBattleCompleteMenuRulesTest, TheMessageTierCountsTheRungsThatThePointsReach) {
    const struct {
        std::vector<int32_t> Ladder;
        int32_t Points;
        int Tier;
    } cases[] = {
        {{100, 200, 300}, 250, 2},
        {{100, 200, 300}, 0, 0},
        {{100, 200, 300}, 300, 3},
        {{10, 20, 30, 40, 50, 60, 70}, 70, 7},
        {{}, 50, 0},
    };
    for (const auto& [ladder, points, tier] : cases)
        EXPECT_EQ(EventBattleCompleteMenu::MessageTier(ladder, points), tier) << points;
}

TEST(EventBattleCompleteMenuRulesTest, TheRewardGridAlignsByHowManyRewardsThereAre) {
    const struct {
        int Rewards;
        std::optional<int> Columns;
        TextAnchor Alignment;
    } cases[] = {
        {4, std::nullopt, TextAnchor::MiddleCenter},
        {5, std::nullopt, TextAnchor::UpperCenter},
        {8, std::nullopt, TextAnchor::UpperCenter},
        {9, 5, TextAnchor::UpperLeft},
        {10, 5, TextAnchor::UpperLeft},
        {0, std::nullopt, TextAnchor::MiddleCenter},
    };
    for (const auto& [rewards, columns, alignment] : cases) {
        // The 4 and 8 are the largest counts for the first two alignments. Up to 4 rewards sit in
        // the middle, 5 to 8 are centred at the top, and from the ninth on the grid is held to 5
        // columns and fills from the upper left.
        const auto layout = EventBattleCompleteMenu::GridLayout::For(rewards, 4, 8);
        EXPECT_EQ(layout.ConstraintCount, columns) << rewards;
        EXPECT_EQ(layout.Alignment, alignment) << rewards;
    }
}

/// Runs of two events in the chapter "Test": "Ev" of a ladder of 100, 200 and 300 points and zone control, whose wave
/// bonus is 1.5 from the start, and "Plain" of the same ladder without zone control.
class EventRunTest : public MenuTest {
protected:
    // The order matters: the account is created from the loaded tables, and the menu has to be
    // built and found before a test can open it. The events are held last, once their component
    // rows and the unlocked feature are in place.
    void SetUp() override {
        test::SheetTexts sheets = test::ChapterSheets(3, 3);
        sheets["EventMilestoneRewardData"] =
            "ID,GroupID,RequiredPoints,DispenserID,HasRarityFX\n"
            "R1,Ladder,100,Milestone_Gold200,F\n"
            "R2,Ladder,200,Milestone_Gold200,F\n"
            "R3,Ladder,300,Milestone_Gold200,F\n";
        sheets["EventComponentMilestoneData"] = "ID,MilestoneRewardID,PointsID\nMsT,Ladder,EvPts_Harvest";
        sheets["EventComponentZoneControlData"] =
            "ID,ChapterID,EventPointsID,ZoneWaveBonusMultiplierGroupID,DefaultStartingPoints\n"
            "EvZone_T,Test,EvPts_Harvest,Bonus_T,3";
        // The row of wave 1 already applies to a run that has finished no wave, which is why the
        // results below show 0 waves beside a bonus of 50%.
        sheets["ZoneWaveBonusMultiplierData"] =
            "ID,ZoneWaveMultiplierGroupID,Wave,Multiplier\nB1,Bonus_T,1,1.5\nB2,Bonus_T,5,2";
        test::LoadAccountTables(sheets);
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}, {"Wpn_Blaster_C", 1}}));
        // Forced open, so that the tests do not depend on how far a new account has to play before
        // events unlock.
        FeatureManager::Instance()->UpdateForceStatus(FeatureTokenData::EventsName,
                                                      FeatureManager::FeatureStatus::Unlocked);
        test::StartContent();
        MenuTest::SetUp();
        AddMenus(R"(/EventComplete: { template: "EventBattleCompleteMenu" })");
        m_Menu = Menu<EventBattleCompleteMenu>();
        ASSERT_TRUE(m_Menu);
        // Only these two events are held. Tests that need an event unknown to the account use
        // other IDs, such as "Other" and "Gone".
        test::HoldRunningEvents({{"Ev", {{"MsT", ""}, {"EvZone_T", ""}}}, {"Plain", {{"MsT", ""}}}});
    }

    /// A run of the event that has banked these points and that soft currency; the substate alone, out of the states.
    static void Run(const char* eventID, int32_t points, int32_t soft = 0) {
        AccountBattle::StartNewBattle(BattleContext::CreateEvent(Loadout::CreateForBattle(), "Test", eventID, "", ""));
        // Replaces the state that starting a battle asks for, so that later steps do not enter the
        // battle itself.
        GameStateManager::RequestState(GameState::None);
        const Ref<BattleResult> result = Director::Get<AccountBattle>()->Result();
        // The points are banked even when they are 0, whereas soft currency gets a transaction
        // only when there is some. A run without it therefore has no reward to show.
        result->AddTransaction(New<InventoryTransaction>(InventoryTransaction::DeltaType::Add,
                                                         ItemSourceData::ZonePoints(), "EvPts_Harvest", points));
        if (soft) {
            result->AddTransaction(New<InventoryTransaction>(InventoryTransaction::DeltaType::Add,
                                                             ItemSourceData::Battle(), "Cur_Soft", soft));
        }
    }
    void Open() {
        Menus()->OpenMenu<EventBattleCompleteMenu>(New<EventBattleCompleteMenuData>());
        // A single step, so that a test sees the opening message before the sequence moves on.
        Step();
    }
    /// The tap that ends the results; the hub that it asks for is not entered.
    void Leave() {
        // Calls the handler directly rather than through the tap area. The sequence must be over
        // by now, since an earlier tap only skips ahead.
        m_Menu->OnScreenTapped();
        GameStateManager::RequestState(GameState::None);
        Settle();
    }
    // Returns "hidden" when the object is not on screen, so that one comparison covers both the
    // visibility and the text.
    std::string Message() const {
        const auto message = FindShown(m_Menu, "Message");
        return message ? message->GetComponent<engine::Text>()->GetText() : "hidden";
    }
    // The stat itself must be on screen, because its component is fetched without a check. Only
    // the part inside it may be absent, which gives "hidden".
    std::string StatText(std::string_view stat, std::string_view part) const {
        const auto object = FindShown(FindShown(m_Menu, stat)->GetComponent<EventBattleStat>(), part);
        return object ? object->GetComponent<engine::Text>()->GetText() : "hidden";
    }

    Ref<EventBattleCompleteMenu> m_Menu;
};

TEST_F(EventRunTest, TheResultsShowTheTierThenTheMultipliedPointsAndTheRewardsWithoutThePoints) {
    Run("Ev", 250, 30);
    Open();
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the battle stands still under the results";
    EXPECT_EQ(m_Menu->EventPoints(), 250);
    EXPECT_EQ(Message(), "Great run!") << "250 points reach two rungs of three";
    EXPECT_FALSE(FindShown(m_Menu, "Stats"));

    // The message plays, and a second later the statistics come.
    StepFor(3);
    ASSERT_TRUE(m_Menu->StatsShown());
    EXPECT_EQ(Message(), "hidden");
    EXPECT_EQ(StatText("Waves", "Value"), "0");
    EXPECT_EQ(StatText("Multiplier", "Value"), "+50%");
    EXPECT_EQ(StatText("Points", "Value"), "250");
    // The multiplier of 1.5 turns 250 into 375 and is displayed as the share it adds, +50%. The
    // old value stays readable beside the new one.
    EXPECT_EQ(StatText("Points", "NewValue"), "375");
    ASSERT_EQ(m_Menu->RewardItems().size(), 1u) << "the zones' points are not a reward";
    EXPECT_EQ(m_Menu->RewardItems()[0]->GetItemData()->ID(), "Cur_Soft");
    EXPECT_FALSE(m_Menu->AnimationCompleted());
    // Slightly more than four seconds, to leave a margin for the steps in which the end is
    // noticed.
    StepFor(4.2f);
    EXPECT_TRUE(m_Menu->AnimationCompleted()) << "four seconds after the rewards";
    Screenshot("event-results");

    // Once the sequence is over, a tap leaves the battle.
    Leave();
    EXPECT_FALSE(Director::Get<AccountBattle>()->ContextIsValid()) << "the run is finished";
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(EventRunTest, ATapSkipsToTheWholeResultsAndOnlyTheNextTapOnceTheyAreOverLeaves) {
    Run("Ev", 120, 30);
    Open();
    TapAndSettle(m_Menu, "Tap");
    EXPECT_TRUE(m_Menu->SkippingAnimation());
    EXPECT_TRUE(m_Menu->StatsShown()) << "straight to the statistics";
    EXPECT_EQ(m_Menu->RewardItems().size(), 1u);
    EXPECT_FALSE(m_Menu->AnimationCompleted());
    // The statistics are already up, but the sequence has not completed, so this tap must not
    // finish the run.
    TapAndSettle(m_Menu, "Tap");
    EXPECT_TRUE(Director::Get<AccountBattle>()->ContextIsValid()) << "a second tap before the end only skips again";
    // After the skip, about two more seconds complete the sequence, against the four that follow
    // the rewards when nobody taps.
    StepFor(2.1f);
    EXPECT_TRUE(m_Menu->AnimationCompleted());
    Leave();
    EXPECT_FALSE(Director::Get<AccountBattle>()->ContextIsValid());
}

TEST_F(EventRunTest, TheHeroShowsTheWeaponSheWearsAndThePistolOnlyWhenSheWearsNone) {
    const Ref<AccountGear> gear = Director::Get<AccountGear>();
    // Equipping takes the account's own instance rather than a data ID, so the blaster is first
    // looked up among the pieces it holds.
    Ref<GearInstance> blaster;
    for (const Ref<GearInstance>& piece : gear->GetGearInstances())
        if (piece->DataID() == "Wpn_Blaster_C") blaster = piece;
    ASSERT_TRUE(blaster);
    // Plays one run's results from start to end and returns the weapon in the loadout behind the
    // hero's picture. The weapon is read while the results are open. Eight seconds let the
    // sequence finish so that the tap leaves, and closing the menu lets the next call open it
    // again.
    const auto shown = [this] {
        Run("Plain", 0);
        Open();
        const Ref<VessaModelViewerContext> picture = m_Menu->ModelContext();
        std::string weapon = picture ? picture->Loadout()->Gear()[Loadout::WeaponID] : "no picture";
        StepFor(8);
        Leave();
        m_Menu->CloseMenu();
        Settle();
        return weapon;
    };
    ASSERT_TRUE(gear->TryEquipGear(GearSlotData::Weapon().Get(), blaster));
    EXPECT_EQ(shown(), "Wpn_Blaster_C");
    gear->UnequipSlot(*GearSlotData::Weapon());
    EXPECT_EQ(shown(), Loadout::DEFAULT_WPN_ID);
    // ElementsAre allows exactly one error across both runs. If the picture reported the missing
    // weapon as well, the second entry would fail the test.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Loadout doesn't have a weapon equipped")))
        << "only the run says why it takes the pistol";
}

// Both runs use the same menu object, so the 250 points of the first would show up in the second
// if opening did not replace them. The 40 points banked in "Plain" do not count either, as that
// event has no zone control to name them as its points.
TEST_F(EventRunTest, ARunWithoutZoneControlCountsNoPointsRatherThanTheLastRuns) {
    Run("Ev", 250);
    Open();
    ASSERT_EQ(m_Menu->EventPoints(), 250);
    StepFor(8);
    Leave();
    // The hub's arrival would take the menus down.
    m_Menu->CloseMenu();
    Settle();

    Run("Plain", 40);
    Open();
    EXPECT_EQ(m_Menu->EventPoints(), 0);
    // With 0 points no rung is reached, so this is the message of the lowest tier.
    EXPECT_EQ(Message(), "Keep going!");
    StepFor(3);
    EXPECT_EQ(StatText("Multiplier", "Value"), "+0%");
    EXPECT_EQ(StatText("Points", "NewValue"), "0");
}

TEST_F(EventRunTest, ZoneControlGrantsItsStartingPointsAndMultipliesItsEventsPointsOnly) {
    std::vector<std::string> granted;
    // Records each loot transaction as text while registered. It is removed again before the
    // rewards are tested, and it must be the same callable that was registered.
    const auto onLoot = [&granted](const BattleMessage::LootTransactionData& data) {
        for (const auto& [id, count] : data.Transaction->Delta) granted.push_back(Concat(id, " ", count));
    };
    BattleMessage::RegisterAction(BattleMessage::Type::LootTransaction, onLoot);
    for (const char* eventID : {"Ev", "Other"}) {
        BattleMessage::Route(BattleMessage::Type::BattleStart,
                             BattleContext::CreateEvent(Loadout::CreateForBattle(), "Test", eventID, "", ""));
    }
    BattleMessage::DeregisterAction(BattleMessage::Type::LootTransaction, onLoot);
    // One grant from two battle starts: "Ev" gives the 3 starting points of its zone control row,
    // and "Other", which the account does not hold, gives nothing.
    EXPECT_THAT(granted, testing::ElementsAre("EvPts_Harvest 3"));

    const struct {
        const char* EventID;
        int32_t Points, Soft, PointsAfter;
    } runs[] = {{"Ev", 7, 7, 10}, {"Ev", 250, 0, 375}, {"Other", 7, 7, 7}};
    // The reward data is changed in place by the handlers, so the result is read from the same
    // object that was routed. For "Ev", 7 points times 1.5 is 10.5 and ends as 10, while 250 gives
    // exactly 375. Soft currency of the same amount stays at 7.
    for (const auto& [eventID, points, soft, pointsAfter] : runs) {
        SCOPED_TRACE(eventID);
        const auto data = New<BattleMessage::PostProcessBattleRewardData>();
        data->Context = BattleContext::CreateEvent(Loadout::CreateForBattle(), "Test", eventID, "", "");
        data->Rewards.Increase("EvPts_Harvest", points);
        if (soft) data->Rewards.Increase("Cur_Soft", soft);
        BattleMessage::Route(BattleMessage::Type::PostProccessBattleRewards, data);
        EXPECT_EQ(data->Rewards.Quantity("EvPts_Harvest"), pointsAfter);
        EXPECT_EQ(data->Rewards.Quantity("Cur_Soft"), soft) << "only points are multiplied";
    }
}

TEST_F(EventRunTest, AnEventRunTakesItsEventsControllersAndAGameplayID) {
    const Ref<BattleContext> run = BattleContext::CreateEvent(Loadout::CreateForBattle(), "Test", "Ev", "", "");
    Ref<EventState> state;
    ASSERT_TRUE(run->TryGetEventState(state));
    EXPECT_EQ(state->ID(), "Ev");
    Ref<EventComponentZoneControlController> zoneControl;
    EXPECT_TRUE(run->TryGetEventComponentController(zoneControl));
    // A UUID written as text has 36 characters, 32 hex digits and 4 hyphens, so the length tells a
    // real ID from the "na" below.
    EXPECT_EQ(run->GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent).size(), 36u);

    // An event that the account does not hold gives a run neither.
    const Ref<BattleContext> stray = BattleContext::CreateEvent(Loadout::CreateForBattle(), "Test", "Gone", "", "");
    EXPECT_FALSE(stray->TryGetEventState(state));
    // The variable still holds the controller found for "Ev", so only the returned value says
    // anything about this run.
    EXPECT_FALSE(stray->TryGetEventComponentController(zoneControl));
    EXPECT_EQ(stray->GetAnalyticsContextUUID(BattleContext::UUIDType::GameplayEvent), "na");
}

} // namespace

namespace {

TEST(EventMobModifierTest, TheWavesRowAddsItsFormulaOfTheHerosStatToTheMobs) {
    test::LoadAccountTables(
        {{"EventMobModifierData",
          "ID,EventMobModifiersGroupID,Wave,PlayerStatScaleMin,PlayerStatScaleMax,Modifier1,Formula1,StatType1,"
          "PlayerStatType1,Modifier2,Formula2,StatType2,PlayerStatType2\n"
          "M1,Mods,1,1,1,Add,PlayerStatType*0.5,HP,Damage,,,,\n"
          "M5,Mods,5,2,2,Add,PlayerStatType*0.5,HP,Damage,Add,3,Damage,HP\n"
          "M10,Mods,10,1,1,,,,,,,,\n"}});
    // The row is the last one whose wave has been reached, so wave 9 still takes M5. Wave 0 comes
    // before every row and takes the first. The returned value tells whether a later row follows,
    // which is why it turns false at wave 10.
    const struct {
        int Wave;
        const char* Row;
        bool Later;
    } waves[] = {{0, "M1", true}, {4, "M1", true},    {5, "M5", true},
                 {9, "M5", true}, {10, "M10", false}, {50, "M10", false}};
    for (const auto& [wave, id, later] : waves) {
        Ref<EventMobModifierData> row;
        EXPECT_EQ(EventMobModifierDB::TryGetEventMobModifier("Mods", wave, row), later) << wave;
        EXPECT_EQ(row ? row->ID() : "none", id) << wave;
    }
    // An unknown group is an error and throws, unlike a wave past the last row, which merely
    // returns false.
    EXPECT_THROW(
        {
            Ref<EventMobModifierData> row;
            EventMobModifierDB::TryGetEventMobModifier("Nowhere", 1, row);
        },
        engine::ArgumentException);

    const auto hero = New<AppliedStats>();
    hero->ModifyStat(CoreUnitStat::Damage, AppliedStatMod::ModType::Add, 40, AppliedStatMod::ModSource::Cheat);
    // Read back rather than assumed to be 40, so that the expectations hold whatever damage the
    // hero starts with.
    const float heroDamage = hero->GetFloat(CoreUnitStat::Damage);
    const struct {
        int Wave;
        float Health, Damage;
    } rows[] = {{1, heroDamage * 0.5f, 0}, {5, 2 * heroDamage * 0.5f, 2 * 3.0f}, {10, 0, 0}};
    for (const auto& [wave, health, damage] : rows) {
        SCOPED_TRACE(wave);
        Ref<EventMobModifierData> row;
        EventMobModifierDB::TryGetEventMobModifier("Mods", wave, row);
        // A fresh mob for each row, with its stats read first, so that the differences show this
        // row's modifiers alone.
        const auto mob = New<AppliedStats>();
        const float baseHealth = mob->GetFloat(CoreUnitStat::HP);
        const float baseDamage = mob->GetFloat(CoreUnitStat::Damage);
        row->ApplyEventMobMods(*mob, *hero, AppliedStatMod::ModSource::EventMobModifier);
        EXPECT_FLOAT_EQ(mob->GetFloat(CoreUnitStat::HP) - baseHealth, health);
        EXPECT_FLOAT_EQ(mob->GetFloat(CoreUnitStat::Damage) - baseDamage, damage);
    }
}

} // namespace
