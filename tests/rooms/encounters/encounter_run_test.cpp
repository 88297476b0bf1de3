/*
 * Plays runs offline, from the account tables into the battle, and checks what a room's encounter
 * brings about: waves, ability picks, experience and the first-clear bonus. Most tests write the
 * sheets of a small chapter with WaveChapter, while some play Chapter01; Start then opens the
 * menus and launches the battle. From there a test steps frames until a state or a wave is
 * reached. To fight a wave it waits until the spawning is over and kills the living enemies, since
 * a kill made sooner would miss mobs still to appear.
 */
#include <map>
#include <string>
#include <vector>

#include "account/account_progress.h"
#include "account/quor_account.h"
#include "analytics/model/analytics_util.h"
#include "analytics/telemetry/technical_performance.h"
#include "app/states/game_state_manager.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_manager.h"
#include "combat/stats/applied_stats.h"
#include "combat/stats/core_unit_stat.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "combat/units/health/health_behaviour.h"
#include "combat/units/unit_data.h"
#include "core/build_config.h"
#include "core/options/quor_debug_options.h"
#include "core/states/game_state_message.h"
#include "core/time/time_scale_manager.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "game/game_util.h"
#include "items/inventory_transaction.h"
#include "rooms/encounters/encounter_director.h"
#include "rooms/encounters/wave_controller.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/loot/loot_manager.h"
#include "run/ui/ability_selection_popup.h"
#include "run/ui/ability_selection_widget.h"
#include "run/ui/battle_experience_manager.h"
#include "run/ui/level_up_menu.h"
#include "run/ui/pause_menu.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/pixels.h"
#include "support/test_ad_service.h"
#include "support/test_run.h"
#include "support/ui.h"
#include "ui/menus/menu_manager.h"

namespace {

/// A chapter of two rooms on a starter layout of two waves, with the starter mobs and the boss as its mob set. The
/// second room keeps the run from ending while the test looks at the first.
/// The first room may name a group of picks between waves, and give experience.
test::SheetTexts WaveChapter(const std::string& layout, const std::string& mobSet = "Test_Mobs",
                             const std::string& pickGroup = "", int experience = 0) {
    // Used as both minimum and maximum, so the room gives exactly this much and no draw is
    // involved.
    const std::string xp = engine::ToString(experience);
    // The arguments shape only Test_0, apart from the layout and the mob set, which both rooms
    // share: Test_1 has no pick group and gives no experience. An empty pickGroup leaves its field
    // empty but keeps the commas, so the later columns stay in place. RoomSetData has a header and
    // no rows, as both rooms are named directly by RoomID.
    return {{"ChapterData", "ID,ChapterRoomListID,CostID,AbilitySetID\nTest,Test,Cost_Chapter,Chapter01"},
            {"ChapterRoomListData",
             "ID,ChapterID,RoomID,RoomSkinID,ExitID,MobSetID,WaveAbilitySelectionGroupID,BattleXPMin,BattleXPMax\n"
             "Test_0,Test,Room_Waves,RoomSkin_Dusk,RoomEndcap_Door," +
                 mobSet + "," + pickGroup + "," + xp + "," + xp +
                 "\nTest_1,Test,Room_Waves_2,RoomSkin_Dusk,RoomEndcap_Door," + mobSet + ",,0,0"},
            {"RoomLegacyData", "ID,RoomLayoutID\nRoom_Waves," + layout + "\nRoom_Waves_2," + layout},
            {"RoomSetData", "ID,RoomSetID,RoomID,Weight"},
            {"MobSetData",
             "ID,SetID,MobID\nTest_Gnasher,Test_Mobs,Gnasher\nTest_Spitter,Test_Mobs,Spitter\n"
             "Test_Grimhorn,Test_Mobs,Grimhorn"},
            {"CampaignData", "ID,ChapterID,Number\nCampaign01,Test,1"}};
}

/// Plays a run of the game's own states, offline.
class EncounterRunTest : public EngineTest {
protected:
    /// `progress` is the last room of the chapter that the account has reached before, if any.
    void Start(const test::SheetTexts& sheets, const std::string& chapter = "Test", int progress = -1) {
        test::LoadAccountTables(sheets);
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
        // -1 records nothing and leaves the account as one that never played the chapter. 0 is a
        // real room index and is recorded.
        if (progress >= 0) QuorAccount::Progress()->RecordRun(chapter, progress);
        test::OpenStarterMenus();
        Step();
        // The listener and the self-completing room are in place before the battle starts, so the
        // first wave and the first room are not missed.
        BattleMessage::RegisterAction(
            BattleMessage::Type::WaveComplete,
            [this](const BattleMessage::WaveCompleteData& data) { m_Started.push_back(data.WaveCount); });
        m_Room = test::SelfCompletingRoom::JoinEveryRun();
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), chapter, "1", {}));
    }
    static bool IsIn(GameState state) {
        // Asks for a completed change as well, so that a test does not carry on in the middle of a
        // transition.
        return GameStateManager::IsStateChangeComplete() && GameStateManager::GetGameState() == state;
    }
    // Sorted so that waves compare by kind whatever their spawning order. Duplicates stay, so two
    // of a kind count as two.
    static std::vector<std::string> Kinds(const std::vector<Ref<CombatUnit>>& units) {
        std::vector<std::string> kinds;
        for (const auto& unit : units) kinds.push_back(unit->Data()->ID());
        std::ranges::sort(kinds);
        return kinds;
    }
    // Leaves out empty entries, the hero's side and the dead. The result is a list of its own, so
    // Kill can despawn units while walking it without disturbing the manager's list.
    static std::vector<Ref<CombatUnit>> LivingEnemies() {
        std::vector<Ref<CombatUnit>> enemies;
        for (const Ref<CombatUnit>& unit : CombatUnitManager::Get()->GetUnitList()) {
            if (unit && unit->GetTeam() == Team::TeamB && !unit->GetHealth()->IsDead()) enemies.push_back(unit);
        }
        return enemies;
    }
    /// Kills the units and lets them go, as their death would.
    static void Kill(const std::vector<Ref<CombatUnit>>& units) {
        for (const Ref<CombatUnit>& unit : units) {
            float delta = 0;
            // The death goes through the health first, and only then does the unit leave the
            // manager.
            unit->GetHealth()->HealthChanged(-10000, true, delta, nullptr);
            CombatUnitManager::Get()->Despawn(unit->GetID(), false);
        }
    }

    // Wave numbers, counted from 1, in the order of their release. They run on across rooms, so a
    // test that looks at a later room clears them first.
    std::vector<int> m_Started;
    // Entries join the room's index and its state, as in "0:Complete" for the first room.
    test::RoomStateLog m_Log;
    Ref<test::SelfCompletingRoom> m_Room;
};

TEST_F(EncounterRunTest, ARoomFillsWithTheStarterMobsInTwoWavesAndCompletesOnceClear) {
    Start(WaveChapter("RoomLayout_Waves_A"));
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(waves);
    // The message comes as the wave is released, when its mobs may still be appearing, so both
    // conditions are needed to see the whole wave.
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    EXPECT_EQ(waves->TotalWaves(), 2);
    std::vector<Ref<CombatUnit>> first = LivingEnemies();
    EXPECT_EQ(first.size(), 4u) << "two melee and two ranged spawners, and a budget for each";
    EXPECT_EQ(Kinds(first), (std::vector<std::string>{"Gnasher", "Gnasher", "Spitter", "Spitter"}))
        << "the boss is too big for their spawners";

    Kill(first);
    // Nothing but the empty room releases the second wave; the test sends no message of its own.
    ASSERT_TRUE(StepUntil([&] { return m_Started.size() == 2 && !waves->IsWaveSpawning(); }, 20));
    EXPECT_EQ(LivingEnemies().size(), 4u);
    // No wave is left to come, yet the room stays held and Active while the mobs of the last one
    // live.
    EXPECT_TRUE(waves->IsHoldingRoom());
    EXPECT_EQ(Director::Get<ChapterDirector>()->RoomState(), RoomStates::Active);

    Kill(LivingEnemies());
    const auto completed = [&] { return std::ranges::count(m_Log.States, std::string("0:Complete")) == 1; };
    // Nothing may complete in the first 1.9 seconds after the last kill. The next 0.2 bring the
    // total to 2.1 and cross the two-second mark, which pins the wait from both sides.
    EXPECT_FALSE(StepUntil(completed, 1.9f)) << "two seconds without an enemy first";
    EXPECT_TRUE(StepUntil(completed, 0.2f));
    EXPECT_EQ(m_Started, (std::vector<int>{1, 2}));
}

TEST_F(EncounterRunTest, APickWithTheSecondWaveHoldsTheBattleAndIsRecordedForTheRoom) {
    // The first chapter's group: with the second wave, two of four from the chapter's set.
    Start(WaveChapter("RoomLayout_Waves_A", "Test_Mobs", "Chapter01_Waves"));
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    // The group has no pick for the first wave, so the popup must still be closed here.
    EXPECT_FALSE(MenuManager::Instance()->IsMenuOpen<AbilitySelectionPopup>());
    Kill(LivingEnemies());
    ASSERT_TRUE(StepUntil([] { return MenuManager::Instance()->IsMenuOpen<AbilitySelectionPopup>(); }, 5));
    EXPECT_EQ(m_Started, (std::vector<int>{1, 2})) << "offered as the second wave is released";
    // Three seconds show that the stop lasts and is not just a moment while the popup opens.
    StepFor(3);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the battle holds still until the pick is made";

    Ref<AbilitySelectionPopup> popup;
    ASSERT_TRUE(MenuManager::Instance()->TryGetMenu(popup));
    ASSERT_EQ(popup->AbilityItems().size(), 4u);
    // Clicks the second and third of the four cards, the two that the group allows. They are
    // confirmed together by Continue.
    popup->AbilityItems()[1]->OnWidgetClicked();
    popup->AbilityItems()[2]->OnWidgetClicked();
    const std::string second = popup->AbilityItems()[1]->Ability()->ID();
    popup->OnContinueClicked();
    StepFor(0.6f);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    const std::string record =
        AnalyticsUtil::GetAbilityDecisionByRoll(ResultAbilitySelectionDictionary::RollType::Events);
    // Positions in the record start at 1. The card clicked at index 1 stands there as 2 and ends
    // in 1 for chosen; the card at index 0, left alone, stands as 1 and ends in 0.
    EXPECT_NE(record.find(R"({"id":")" + second + R"(","le":1,"or":2,"se":1})"), std::string::npos) << record;
    EXPECT_NE(record.find(R"("or":1,"se":0})"), std::string::npos) << record;
    // One brace opens the whole and four open the cards, which makes five, so the cards not chosen
    // are recorded too.
    EXPECT_EQ(std::ranges::count(record, '{'), 5) << "four cards in one object";
}

TEST_F(EncounterRunTest, ChapterOneOffersItsFreeAbilityAsTheGateRoomBecomesActive) {
    // No lessons over this run: the one of the first fight would pause it once the gate room is left.
    QuorDebugOptions::SkipToBattle.Set();
    // Passes no sheets of its own, so Chapter01 is played as LoadAccountTables provides it.
    Start({}, "Chapter01");
    // As in the game, the room starts once the battle is on screen, its HUD too.
    m_Room->HoldAtPre = true;
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    ASSERT_TRUE(StepUntil([] { return Director::Get<ChapterDirector>()->RoomState() == RoomStates::Pre; }, 30));
    const auto menus = MenuManager::Instance();
    EXPECT_FALSE(menus->IsMenuOpen<LevelUpMenu>());
    // Lifts the hold for the rooms to come; the StartRoom event is what moves this one on from
    // Pre.
    m_Room->HoldAtPre = false;
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
    ASSERT_TRUE(StepUntil([&] { return menus->IsMenuOpen<LevelUpMenu>(); }, 5));
    EXPECT_NE(std::ranges::find(m_Log.States, std::string("0:Active")), m_Log.States.end())
        << "the gift comes as the gate room becomes active";
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    Ref<LevelUpMenu> menu;
    ASSERT_TRUE(menus->TryGetMenu(menu));
    EXPECT_TRUE(menu->MenuData()->Free);
    StepFor(3);
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the battle holds still until the gift is taken";
    // Used twice with opposite results: under the gift menu it must not open the pause menu, after
    // the gift it must. The 0.6 seconds leave time for a menu to open.
    const auto sendToBackground = [] {
        GameStateMessage::Route(GameStateMessage::Type::OnAppPause, New<GameStateMessage::Pause>(true));
        StepFor(0.6f);
    };
    sendToBackground();
    EXPECT_FALSE(menus->IsMenuOpen<PauseMenu>()) << "no pause over the gift";
    EXPECT_TRUE(TechnicalPerformanceDirector::IsGameStateDisabled()) << "frames under a battle menu are not measured";

    ASSERT_FALSE(menu->RolledAbilities().empty());
    // Kept in a variable because its ID is still needed after the menu has closed.
    const auto gift = menu->RolledAbilities().front();
    menu->OnAbilityClicked(gift, nullptr);
    StepFor(0.6f);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(Director::Get<AbilityManager>()->HasAbility(gift->ID()));
    EXPECT_EQ(BattleExperienceManager::Instance()->CurrentLevel(), 1) << "a gift, not a level";
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(TechnicalPerformanceDirector::IsGameStateDisabled());
    sendToBackground();
    EXPECT_TRUE(menus->IsMenuOpen<PauseMenu>()) << "once it is taken, the background pauses the fight";
}

TEST_F(EncounterRunTest, AHeroWhoFellAsTheRoomCompletedGetsItsExperienceOnceRevived) {
    Start(WaveChapter("RoomLayout_Waves_A", "Test_Mobs", "", 20));
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    Kill(LivingEnemies());
    ASSERT_TRUE(StepUntil([&] { return m_Started.size() == 2 && !waves->IsWaveSpawning(); }, 20));
    Kill(LivingEnemies());
    Ref<CombatUnit> hero;
    ASSERT_TRUE(GameUtil::TryGetMainPlayer(hero));
    float delta = 0;
    // No frame is stepped between the last kills and this blow, so the hero falls inside the
    // two-second wait, before the room completes.
    hero->GetHealth()->HealthChanged(-100000, true, delta, nullptr);
    ASSERT_TRUE(hero->GetHealth()->IsDead());

    const auto experience = BattleExperienceManager::Instance();
    // The room completes although the hero is dead, and its 20 points go to the buffer instead of
    // the current experience.
    ASSERT_TRUE(StepUntil([&] { return std::ranges::count(m_Log.States, std::string("0:Complete")) == 1; }, 5));
    EXPECT_EQ(experience->CurrentXP(), 0) << "not while she lies fallen";
    EXPECT_EQ(experience->ExperienceBuffer(), 20);
    // The message alone, with no frame stepped, moves the points: the buffer goes from 20 to 0 and
    // the current experience from 0 to 20.
    BattleMessage::Route(BattleMessage::Type::ReviveTriggered, NullMessageData::Empty);
    EXPECT_EQ(experience->CurrentXP(), 20);
    EXPECT_EQ(experience->ExperienceBuffer(), 0);
}

TEST_F(EncounterRunTest, NewCardsForAVideoAskForOneAndAFailedVideoKeepsTheDeal) {
    auto sheets = WaveChapter("RoomLayout_Waves_A");
    // With the probability at 100 the offer does not hang on a draw.
    sheets["ChapterData"] =
        "ID,ChapterRoomListID,CostID,AbilitySetID,AdRerollProbability,AdRerollTimesPerRun\n"
        "Test,Test,Cost_Chapter,Chapter01,100,1";
    auto& rows = sheets["ChapterRoomListData"];
    // Adds a column by editing the sheet's text. The first newline ends the header, so the
    // column's name goes in before it; the newline found after "Test_0" ends that row, which gets
    // the value T. The last row has no newline, so a comma appended to the text gives it an empty
    // field. All three lines must gain one field, or the columns would no longer match.
    rows.replace(rows.find('\n'), 1, ",GiveFreeAbilityOnStart\n");
    rows.replace(rows.find('\n', rows.find("Test_0")), 1, ",T\n");
    rows += ",";
    sheets["FeatureTokenData"] = "ID,Enabled,FeatureStatus\nFtTk_AdRefAbilities,F,Unlocked";
    const auto ads = test::TestAdService::Install();
    // Keeps the video open until Finish is called, so the test can look at the menu while it runs.
    ads->NextAnswer = test::TestAdService::Answer::Held;
    Start(sheets);
    m_Room->HoldAtPre = true;
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    ASSERT_TRUE(StepUntil([] { return Director::Get<ChapterDirector>()->RoomState() == RoomStates::Pre; }, 30));
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
    Ref<LevelUpMenu> menu;
    ASSERT_TRUE(StepUntil([&] { return MenuManager::Instance()->TryGetOpenMenu(menu); }, 5));
    ASSERT_TRUE(menu->IsAdRerollAvailable());
    // Declared with plain auto, so it holds the deal by value and can be compared with the menu's
    // cards after the video.
    const auto dealt = menu->RolledAbilities();
    StepFor(2.1f);

    const auto watch = menu->GetTransform()->Find("SafeArea/Reroll/Watch")->GetSceneObject();
    ASSERT_TRUE(watch->ActiveInHierarchy()) << "where there are ads, new cards cost a video";
    test::Tap(watch);
    StepFor(0.3f);
    // The first video is still held open at this tap, so a second request would show up in the
    // count below.
    test::Tap(watch);
    StepFor(0.3f);
    EXPECT_EQ(ads->Shown.size(), 1u) << "one video for two taps";
    EXPECT_TRUE(menu->GetTransform()->Find("SafeArea/Blocker")->GetSceneObject()->ActiveSelf())
        << "the cards wait for the video";

    // Ends the video as failed. The blocker must go away and the same cards must remain, still
    // open to a choice.
    ads->Finish(false);
    Step();
    EXPECT_FALSE(menu->GetTransform()->Find("SafeArea/Blocker")->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(menu->RolledAbilities(), dealt);
    menu->OnAbilityClicked(dealt.front(), nullptr);
    StepFor(0.6f);
    EXPECT_FALSE(menu->IsOpen()) << "a card can still be taken";
    Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Tavorin;
}

TEST_F(EncounterRunTest, ChapterOnesFirstPlayGoesFromItsGateToAQuietRoomAndThenGentleMobsOneKindAtATime) {
    // The free ability of the gate room would hold the battle paused in its menu, and the shoot lesson of the first
    // fight would pause it too.
    QuorDebugOptions::SkipLevelUpSequence.Set();
    QuorDebugOptions::SkipToBattle.Set();
    Start({}, "Chapter01");
    // Builds a condition for StepUntil that holds once the given room is active. The director is
    // checked first, because the polling begins right after Start, when there may not be one yet.
    const auto activeIn = [](int room) {
        return [room] {
            const auto chapter = Director::Get<ChapterDirector>();
            return chapter && chapter->CurrentRoomIndex() == room && chapter->RoomState() == RoomStates::Active;
        };
    };
    ASSERT_TRUE(StepUntil(activeIn(1), 30));
    EXPECT_TRUE(LivingEnemies().empty()) << "the gate room has no enemies";
    // Drops anything reported in the gate room, so that the entries from here on belong to room 1.
    m_Started.clear();
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(waves);
    // A wave within 1.8 seconds would fail the test; after that it has five more seconds to
    // arrive.
    EXPECT_FALSE(StepUntil([&] { return !m_Started.empty(); }, 1.8f)) << "the room stays empty while the lesson shows";
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 5));
    EXPECT_EQ(waves->TotalWaves(), 2);
    const std::vector<Ref<CombatUnit>> first = LivingEnemies();
    EXPECT_EQ(Kinds(first), (std::vector<std::string>{"Gnasher", "Gnasher"})) << "the biters come alone";
    // The Gnasher's full damage is 8, as listed in the next test, so a first play halves it to 4,
    // where a later play of the same room leaves 4.8.
    for (const Ref<CombatUnit>& gnasher : first)
        EXPECT_FLOAT_EQ(gnasher->Stats()->GetFloat(CoreUnitStat::Damage), 4) << "half of a Gnasher's bite";

    Kill(first);
    ASSERT_TRUE(StepUntil([&] { return m_Started.size() == 2 && !waves->IsWaveSpawning(); }, 5));
    // The biters of the first wave are gone through Kill, so this list holds only what the second
    // wave brought.
    EXPECT_EQ(Kinds(LivingEnemies()), (std::vector<std::string>{"Spitter", "Spitter"}));
}

TEST_F(EncounterRunTest, ChapterOnePlayedPastItsFirstFightGoesFromItsGateToTwoWavesOfItsMobs) {
    QuorDebugOptions::SkipLevelUpSequence.Set();
    QuorDebugOptions::SkipToBattle.Set();
    // With room 1 recorded as reached, the gentle waves of a first play no longer apply and the
    // room sends its ordinary ones.
    Start({}, "Chapter01", 1);
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    ASSERT_TRUE(StepUntil([] { return Director::Get<ChapterDirector>()->CurrentRoomIndex() == 1; }, 30))
        << "the gate room has no enemies to hold it";
    m_Started.clear();
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    EXPECT_EQ(waves->TotalWaves(), 2);
    const std::vector<Ref<CombatUnit>> first = LivingEnemies();
    // Two biters and a pair of one of the chapter's two shooters, the Spitter or the Puffcap, as the seed draws.
    const std::vector<std::string> kinds = Kinds(first);
    // Checked before the indexing below. In sorted order Gnasher comes before Puffcap and Spitter,
    // so places 0 and 1 are the biters and places 2 and 3 the pair of shooters.
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0], "Gnasher");
    EXPECT_EQ(kinds[1], "Gnasher");
    EXPECT_TRUE(kinds[2] == "Spitter" || kinds[2] == "Puffcap") << kinds[2];
    EXPECT_EQ(kinds[3], kinds[2]);
    // The first fight of the chapter takes 40% off the mobs' damage, that of their rows.
    const std::map<std::string, float> damage{{"Gnasher", 8}, {"Spitter", 6}, {"Puffcap", 5}};
    // Expects 8 * 0.6 = 4.8 for a Gnasher, 3.6 for a Spitter and 3 for a Puffcap. A mob of another
    // kind makes at() throw and fails the test.
    for (const Ref<CombatUnit>& mob : first)
        EXPECT_NEAR(mob->Stats()->GetFloat(CoreUnitStat::Damage), damage.at(mob->Data()->ID()) * 0.6f, 0.01);
}

TEST_F(EncounterRunTest, TheBossRoomSendsGrimhornWithItsSecondWave) {
    Start(WaveChapter("RoomLayout_Boss01"));
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(waves);
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    // Grimhorn is in the mob set from the start, yet must not come with the first wave.
    EXPECT_EQ(Kinds(LivingEnemies()), (std::vector<std::string>{"Gnasher", "Gnasher", "Spitter", "Spitter"}));
    Kill(LivingEnemies());
    ASSERT_TRUE(StepUntil([&] { return m_Started.size() == 2 && !waves->IsWaveSpawning(); }, 20));
    const std::vector<std::string> second = Kinds(LivingEnemies());
    // Counts the boss alone and leaves open which mobs come along with it.
    EXPECT_EQ(std::ranges::count(second, std::string("Grimhorn")), 1) << testing::PrintToString(second);
    StepFor(1.5f);
    test::SaveScreenshot("chapter01-boss");
}

/// A chapter's last room cleared: before, or for the first time, and with the hero standing or fallen.
struct ChapterClear {
    const char* Name;
    // Handed to Start: -1 for a chapter never played, 0 for one whose single room the account has
    // already reached.
    int Progress;
    bool HeroFalls;
    // The gems expected from the bonus; a value above 0 also stands for one chest key.
    int Gems;
};

class FirstClearTest : public EncounterRunTest, public testing::WithParamInterface<ChapterClear> {};

TEST_P(FirstClearTest, TheBonusIsPaidOnceAndOnlyToAStandingHero) {
    // One room: it is the chapter's last, and its end is the clear. The bonus is 1,000 gold, 50 gems and a key.
    auto sheets = WaveChapter("RoomLayout_Waves_A");
    sheets["ChapterData"] =
        "ID,ChapterRoomListID,CostID,AbilitySetID,FirstCompleteBonusDispenser\n"
        "Test,Test,Cost_Chapter,Chapter01,Chapter_FirstClear";
    auto& rows = sheets["ChapterRoomListData"];
    // Cuts from the newline before Test_1 to the end of the text, which removes just that row
    // because it is the last.
    rows.erase(rows.find("\nTest_1"));
    const ChapterClear& clear = GetParam();
    Start(sheets, "Test", clear.Progress);
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    for (int wave = 1; wave <= 2; ++wave) {
        ASSERT_TRUE(StepUntil([&] { return CountOf(m_Started) >= wave && !waves->IsWaveSpawning(); }, 20));
        // The hero falls in the last wave before its mobs are killed, so she is already down when
        // the room is cleared.
        if (wave == 2 && clear.HeroFalls) {
            Ref<CombatUnit> hero;
            ASSERT_TRUE(GameUtil::TryGetMainPlayer(hero));
            float delta = 0;
            hero->GetHealth()->HealthChanged(-100000, true, delta, nullptr);
        }
        Kill(LivingEnemies());
    }
    if (clear.HeroFalls) {
        // The room ends while she lies fallen: nothing is paid to her.
        ASSERT_TRUE(StepUntil([&] { return std::ranges::count(m_Log.States, std::string("0:Post")) == 1; }, 10));
        StepFor(0.5f);
        std::vector<Ref<InventoryTransaction>> pending;
        // The bonus could be waiting as a pending transaction or already be entered in the result,
        // so both places are checked for gems.
        Director::Get<LootManager>()->GetAllPendingTransactions(pending);
        for (const auto& transaction : pending) EXPECT_EQ(transaction->Delta.Quantity("Cur_Hard"), 0);
        EXPECT_EQ(Director::Get<AccountBattle>()->Result()->GetItemDelta("Cur_Hard", "ChapterComplete"), 0);
        return;
    }
    ASSERT_TRUE(StepUntil([&] { return std::ranges::count(m_Log.States, std::string("0:Teardown")) == 1; }, 10));
    StepFor(0.5f);
    const auto result = Director::Get<AccountBattle>()->Result();
    ASSERT_TRUE(result);
    // Counts only what is entered under "ChapterComplete", so loot from the fight does not blur
    // the numbers.
    EXPECT_EQ(result->GetItemDelta("Cur_Hard", "ChapterComplete"), clear.Gems);
    EXPECT_EQ(result->GetItemDelta("Cur_ChestKey", "ChapterComplete"), clear.Gems > 0 ? 1 : 0);
}

// Only the first case pays. Each of the others changes one condition of it: the chapter was
// reached before, or the hero has fallen.
INSTANTIATE_TEST_SUITE_P(LastRoom, FirstClearTest,
                         testing::Values(ChapterClear{"FirstClear", -1, false, 50},
                                         ChapterClear{"ClearedBefore", 0, false, 0},
                                         ChapterClear{"FallenHero", -1, true, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

/// A later room of the first chapter, with the waves its layout gives.
struct ChapterRoom {
    const char* Layout;
    int Waves;
};

class ChapterRoomTest : public EncounterRunTest, public testing::WithParamInterface<ChapterRoom> {};

TEST_P(ChapterRoomTest, FillsInItsOwnWaves) {
    Start(WaveChapter(GetParam().Layout));
    ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    const auto waves = Director::Get<Rooms::WaveController>();
    ASSERT_TRUE(waves);
    ASSERT_TRUE(StepUntil([&] { return !m_Started.empty() && !waves->IsWaveSpawning(); }, 20));
    EXPECT_EQ(waves->TotalWaves(), GetParam().Waves);
    // Both layouts have five spawners and differ in their waves, three for the first and two for
    // the second.
    EXPECT_EQ(waves->EnemySpawners().size(), 5u);
    // Which mobs come, and how many, is left open; only an empty first wave fails.
    EXPECT_FALSE(LivingEnemies().empty());
    StepFor(1);
    test::SaveScreenshot(Concat("chapter01-", GetParam().Layout));
}

// The layout's name can serve as the test's name because it has only letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(FirstChapter, ChapterRoomTest,
                         testing::Values(ChapterRoom{"RoomLayout_Waves_C", 3}, ChapterRoom{"RoomLayout_Waves_D", 2}),
                         [](const auto& info) { return std::string(info.param.Layout); });

} // namespace
