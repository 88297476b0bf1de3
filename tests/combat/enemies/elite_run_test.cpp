/*
 * Drives campaign runs offline against a scripted server and checks which rooms, packs and affixes
 * are promoted, when that happens, and what stays in memory afterwards. EliteRunTest builds the
 * sheets, logs in and joins a self-completing room to each run. Its tests then either play to the
 * results with PlayToTheEnd or hold the room at Pre and act by hand. Options and HoldAtPre are set
 * before StartRun, since the run depends on them from its start. Two tests replace the run's
 * UnitPromotionDirector with one of their own, so that they decide when it hears of the battle's
 * start.
 */
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/states/game_state_manager.h"
#include "combat/abilities/affix_data.h"
#include "combat/enemies/mob_data.h"
#include "combat/enemies/promotion/promoted_hud_health_bar.h"
#include "combat/enemies/promotion/promotion_data.h"
#include "combat/enemies/promotion/so_unit_promotion.h"
#include "combat/enemies/promotion/unit_pack_selection.h"
#include "combat/enemies/promotion/unit_promotion_director.h"
#include "combat/enemies/promotion/unit_promotion_handler.h"
#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/localization/loc_util.h"
#include "core/options/quor_debug_options.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/base/strings.h"
#include "engine/device/system_info.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/chapter_director.h"
#include "run/ui/battle_complete_menu.h"
#include "run/ui/battle_hud_menu.h"
#include "run/ui/campaign_sub_menu.h"
#include "support/account_test.h"
#include "support/elite_run.h"
#include "support/test_run.h"
#include "ui/menus/menu_manager.h"

namespace {

/// What a run promoted: the rooms it chose, then each pack as "room/wave type×size {affixes}".
std::vector<std::string> PromotionsOf(const UnitPromotionDirector& director, const BattleResult& result) {
    // The first entry is there even without chosen rooms, so a record's size is one more than its
    // number of packs. Rooms 1 and 2 with a pack of two give "rooms 1 2" and then a line that
    // starts "1/1 Gnasherx2". Packs keep the result's order, so two records are equal only if
    // their packs came in the same order.
    std::vector<std::string> record;
    std::string rooms = "rooms";
    if (director.SelectedRooms())
        for (const int32_t room : *director.SelectedRooms()) rooms += Concat(" ", room);
    record.push_back(rooms);
    for (const auto& pack : result.ChapterPromotionPacks())
        record.push_back(Format("{0}/{1} {2}x{3} {4}", pack.Room, pack.Wave, pack.MobTypeID, pack.Size, pack.Affixes));
    return record;
}

/// Plays runs of the game's own states, offline, on a chapter whose rooms can all be promoted.
class EliteRunTest : public AccountTest {
protected:
    // The order matters: the sheets are edited before the tables load, the server can answer
    // before the login, and the room helper joins before a test starts a run. Rooms() and
    // EditSheets() are virtual and are called here rather than in a constructor, so a derived
    // fixture's overrides take effect.
    void SetUp() override {
        test::SheetTexts sheets = test::EliteChapterSheets(Rooms(), "Promotion_Some");
        // The rows differ only in MaxRooms and MaxWaves: Promotion_Some has 2 and 1,
        // Promotion_Broken 2 and 0, and Promotion_All 99 and 99, more than any chapter here has
        // rooms. Tests pick the latter two through the OverrideChapterPromotionsData option.
        sheets["ChapterUnitPromotionData"] =
            "ID,AffixSetID,PackSelectionSetID,PromotionConfigDataID,MaxAffixPerPack,MinAffixPerPack,MaxRooms,MaxWaves,"
            "MinRoomsBetweenPromotions,MinPackPerWave,MaxPackPerWave,MaxPackPopulation,MinPackPopulation\n"
            "Promotion_Some,Elites,Elite_Packs,Elite,2,1,2,1,0,1,2,2,1\n"
            "Promotion_Broken,Elites,Elite_Packs,Elite,2,1,2,0,0,1,2,2,1\n"
            "Promotion_All,Elites,Elite_Packs,Elite,2,1,99,99,0,1,2,2,1";
        // Comes after the promotion rows are in place, so a derived fixture can replace any sheet
        // whole, and before the tables are read.
        EditSheets(sheets);
        test::LoadAccountTables(sheets);
        // Each request gets the same empty payload, whatever its command. Only the confirmed stamp
        // changes, taken from the request's own commands.
        m_Server.SetHandler([](const ScriptedServer::Request& request) {
            const engine::Json reply = engine::Json::Object(
                {{"payload", engine::Json::Object({})}, {"last_payload_ts", NewestOffline(request.Body)}});
            return ScriptedServer::Reply{.Body = reply.Dump(), .Headers = {{"Date", StartDate}}};
        });
        LogIn(test::MakeLogin(test::Wearing({{"Cur_Energy", 50}})));
        test::OpenStarterMenus();
        Step();
        m_Room = test::SelfCompletingRoom::JoinEveryRun();
    }

    virtual int Rooms() const { return 3; }
    virtual void EditSheets(test::SheetTexts&) const {}

    /// The newest offline command that a request carries, which the server confirms.
    static int64_t NewestOffline(const std::string& body) {
        // A single command is treated as a batch of one. For a batch.process envelope its inner
        // commands take the envelope's place, so stamps of 5 and 9 beside a command without one
        // give 9.
        const engine::Json envelope = engine::Json::Parse(body);
        std::vector<engine::Json> commands = {envelope};
        if (envelope.At("cmd").AsString() == "batch.process") commands = envelope.At("payload").At("cmds").Items();
        int64_t newest = 0;
        for (const engine::Json& command : commands)
            if (const engine::Json* stamp = command.At("payload").Find("payload_ts"))
                newest = std::max(newest, stamp->AsInt64());
        // Stays 0 if no command carries a payload_ts.
        return newest;
    }

    // The seed goes in before the battle is created, so that the run's choices follow from it.
    // ASSERT_TRUE returns without a value, which suits this void helper but would not compile in
    // PlayToTheEnd, which returns a record.
    void StartRun(int seed) {
        QuorDebugOptions::BattleTestSeed.SetInt(seed);
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        ASSERT_TRUE(StepUntil([] { return IsIn(GameState::Battle); }, 30));
    }
    // Both conditions count: the state alone could already match while the change to it is still
    // under way.
    static bool IsIn(GameState state) {
        return GameStateManager::IsStateChangeComplete() && GameStateManager::GetGameState() == state;
    }
    static bool ResultsOpen() { return MenuManager::Instance()->IsMenuOpen<BattleCompleteMenu>(); }

    /// Clears every wave of every room until the results open, and gives what the run promoted.
    std::vector<std::string> PlayToTheEnd() {
        // The condition runs again and again while the game steps, so enemies of later waves and
        // rooms are killed as they appear.
        const bool ended = StepUntil(
            [] {
                test::KillUnits(test::LivingEnemies());
                return ResultsOpen();
            },
            300);
        EXPECT_TRUE(ended);
        std::vector<std::string> record;
        {
            // The inner block limits the life of the director and menu references. Held any
            // longer, they would keep those objects alive and spoil the count of live objects
            // below. The record is read before the click, because the click ends the battle that
            // owns the result.
            const auto director = Director::Get<UnitPromotionDirector>();
            record = PromotionsOf(*director, *Director::Get<AccountBattle>()->Result());
            // Promotion_Some allows 2 of the chapter's 3 rooms and 1 wave in each, hence 2. A
            // fixture with another row or room count would need another number here.
            EXPECT_EQ(director->PromotedRooms(), 2) << "the rooms of two wave ends accepted";
            Ref<BattleCompleteMenu> results;
            MenuManager::Instance()->TryGetMenu(results);
            results->OnMainMenuButtonClicked();
        }
        EXPECT_TRUE(StepUntil([] { return IsIn(GameState::MainMenu); }, 60));
        Step(3);
        // Nothing of the run's promotion is left in the hub: the layouts went with the rooms' bundle.
        std::map<std::string, int> live = engine::CountLiveObjects();
        // Looking up a type that has no live object adds it to the map with 0, so a missing type
        // passes.
        for (const char* type : {"UnitPromotionDirector", "RoomLayoutData", "SeededRandom", "RandomAffixSelector",
                                 "RandomUnitPackSelector", "MultipleWaveSelector", "UnitPromotionHandler"})
            EXPECT_EQ(live[type], 0) << type << " is left after the battle";
        return record;
    }

    // Joined once in SetUp and shared by the runs of a test. Setting HoldAtPre before StartRun
    // keeps the room in its Pre state until a StartRoom event is routed.
    Ref<test::SelfCompletingRoom> m_Room;
};

// The three runs follow each other in one session, so the second also shows that nothing left by
// the first changes the choices.
TEST_F(EliteRunTest, TheSameSeedPromotesTheSameRoomsPacksAndAffixes) {
    StartRun(4242);
    const std::vector<std::string> first = PlayToTheEnd();
    StartRun(4242);
    const std::vector<std::string> again = PlayToTheEnd();
    StartRun(777);
    const std::vector<std::string> other = PlayToTheEnd();
    // Guards the comparison below, since two records without packs could be equal too. More than 2
    // entries means the rooms line and at least two packs.
    ASSERT_GT(first.size(), 2u) << "two rooms chosen, and at least one pack in each";
    EXPECT_EQ(first, again);
    // Different seeds may still lead to the same choices, so a change to the sheets can call for
    // another second seed.
    EXPECT_NE(first, other);
}

// Promotes by hand, with a fixed affix, while the room is held at Pre. The handler queues both
// units and already owns a bar; the units get the Promoted property only once the room is Active.
TEST_F(EliteRunTest, APackPromotedBeforeTheRoomStartsWaitsForIt) {
    m_Room->HoldAtPre = true;
    StartRun(11);
    const auto chapter = Director::Get<ChapterDirector>();
    ASSERT_TRUE(StepUntil([&] { return chapter->RoomState() == RoomStates::Pre; }, 30));
    const std::vector<Ref<CombatUnit>> units = {test::SpawnRunMob("Gnasher", {2, 0, 4}),
                                                test::SpawnRunMob("Gnasher", {-2, 0, 4})};
    const Ref<PromotionConfigData> config = PromotionConfigDB::Get("Elite");
    const Ref<SOUnitPromotion> promotion = Services::PromotionConfigLoader::LoadPromotionConfig(*config);
    ASSERT_TRUE(promotion);
    const Ref<UnitPromotionHandler> handler =
        promotion->Promote(config, UnitPack("Gnasher", units), {AffixDataDB::Get("Affix_Tough")});
    EXPECT_FALSE(units[0]->HasProperties(UnitProperty::Promoted)) << "queued until the room is active";
    EXPECT_EQ(handler->QueuedCount(), 2);
    // The bar is claimed while the units still wait in the queue, so it is checked before the room
    // starts.
    const auto bars = CampaignSubMenu::Instance()->PromotedBars();
    ASSERT_FALSE(bars.empty());
    EXPECT_TRUE(bars[0]->IsInUse());
    EXPECT_EQ(bars[0]->Handle(), handler);

    // Releases the held room. The wait for Active comes first, because the checks after it expect
    // the queue to have been worked off.
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
    ASSERT_TRUE(StepUntil([&] { return chapter->RoomState() == RoomStates::Active; }, 10));
    EXPECT_TRUE(units[0]->HasProperties(UnitProperty::Promoted));
    EXPECT_TRUE(units[1]->HasProperties(UnitProperty::Promoted));
    EXPECT_EQ(handler->UnitCount(), 2);
}

// The room is made Active before the packs are promoted, so they don't go through the queue that
// the test above covers.
TEST_F(EliteRunTest, APackKeepsItsNamedBarThroughTheHerosDeathAndRevive) {
    m_Room->HoldAtPre = true;
    StartRun(11);
    const auto chapter = Director::Get<ChapterDirector>();
    ASSERT_TRUE(StepUntil([&] { return chapter->RoomState() == RoomStates::Pre; }, 30));
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
    ASSERT_TRUE(StepUntil([&] { return chapter->RoomState() == RoomStates::Active; }, 10));
    const Ref<PromotionConfigData> config = PromotionConfigDB::Get("Elite");
    const Ref<SOUnitPromotion> promotion = Services::PromotionConfigLoader::LoadPromotionConfig(*config);
    ASSERT_TRUE(promotion);
    // A pack of two and a lone one: the pack's name ends with the plural, the lone one's begins with the singular.
    const Ref<UnitPromotionHandler> pack = promotion->Promote(
        config,
        UnitPack("Gnasher", {test::SpawnRunMob("Gnasher", {2, 0, 4}), test::SpawnRunMob("Gnasher", {-2, 0, 4})}),
        {AffixDataDB::Get("Affix_Tough")});
    const Ref<UnitPromotionHandler> lone = promotion->Promote(
        config, UnitPack("Spitter", {test::SpawnRunMob("Spitter", {0, 0, 6})}), {AffixDataDB::Get("Affix_Swift")});
    // Looks the bar up afresh on each call and accepts it only if it is visible in the scene, so a
    // bar hidden with its HUD gives null. After the revive a handler may therefore be shown by a
    // different bar object.
    const auto shown = [&](const Ref<UnitPromotionHandler>& handler) -> Ref<PromotedHudHealthBar> {
        for (const Ref<PromotedHudHealthBar>& bar : CampaignSubMenu::Instance()->PromotedBars())
            if (bar->Handle() == handler && bar->IsInUse() && bar->GetSceneObject()->ActiveInHierarchy()) return bar;
        return nullptr;
    };
    Step(10);
    ASSERT_TRUE(shown(pack) && shown(lone));
    const auto text = [](std::string_view key) { return LocUtil::Localize(key); };
    // Only the mob's type name is put in capitals; the promotion texts are compared as localized.
    const auto type = [](const char* id) { return engine::ToUpper(MobTypeDB::Get(id)->TypeNameLoc()); };
    EXPECT_EQ(pack->GetName(), Concat(type("Gnasher"), " ", text("Promotion_Elite_Plural")));
    EXPECT_EQ(lone->GetName(), Concat(text("Promotion_Elite_Name"), " ", type("Spitter")));

    // Her death closes the HUD for the revive offer; the revive opens it again.
    MenuManager::Instance()->CloseMenu<BattleHUDMenu>();
    Step(30);
    Ref<CombatUnit> hero;
    // The Revived message carries the unit that was revived, so the hero has to be found first.
    ASSERT_TRUE(CombatUnitManager::Get()->TryGetMainPlayer(hero));
    BattleMessage::Route(BattleMessage::Type::Revived, hero);
    Step(30);
    ASSERT_TRUE(MenuManager::Instance()->IsMenuOpen<BattleHUDMenu>());
    for (const Ref<UnitPromotionHandler>& handler : {pack, lone}) {
        const Ref<PromotedHudHealthBar> bar = shown(handler);
        ASSERT_TRUE(bar) << handler->GetName() << " lost its bar";
        EXPECT_FALSE(bar->IsClosed());
        EXPECT_FALSE(handler->IsDestroyed());
    }
}

/// Counts every live object.
int LiveObjects() {
    int count = 0;
    for (const auto& [type, live] : engine::CountLiveObjects()) count += live;
    return count;
}

// One wave end arrives before OnBattleStart and one while the layouts load. Neither may be lost:
// both packs must be promoted once the rooms are chosen. Promotion_All is used so that the limits
// on rooms and waves turn neither away.
TEST_F(EliteRunTest, WaveEndsBeforeTheRoomsAreChosenWaitForTheChoice) {
    QuorDebugOptions::OverrideChapterPromotionsData.SetString("Promotion_All");
    m_Room->HoldAtPre = true;
    StartRun(5);
    ASSERT_TRUE(StepUntil([] { return Director::Get<ChapterDirector>()->RoomState() == RoomStates::Pre; }, 30));
    // A director of its own, told of the battle's start by hand, so that the test holds the moments around it.
    Director::Destroy<UnitPromotionDirector>();
    const auto director = Director::GetOrCreate<UnitPromotionDirector>();
    // Spawns one mob and reports it as the whole of a room's only wave.
    const auto waveEnd = [](const std::string& mob, float x) {
        BattleMessage::Route(BattleMessage::Type::WaveSpawnEnded,
                             BattleMessage::WaveSpawnEndData{.SpawnedUnits = {test::SpawnRunMob(mob, {x, 0, 4})},
                                                             .CompleteData = {.WaveCount = 1, .TotalWaves = 1}});
    };
    waveEnd("Gnasher", 2);
    // Taken after the first wave end. The later rise by 2 thus also proves that the Gnasher's pack
    // was not promoted on arrival but waited.
    const size_t before = UnitPromotionHandler::Instances().size();
    // The Spitter spawns after these baselines, so the printed growth includes it. The object and
    // byte figures are only printed; the layout count is also checked at the end.
    const int objects = LiveObjects();
    const int layouts = engine::CountLiveObjects()["RoomLayoutData"];
    const int64_t bytes = engine::SystemInfo::HeapBytes();
    director->OnBattleStart(*Director::Get<AccountBattle>()->Context());
    // Loading must still be going on here, or the second wave end would miss the moment it is
    // meant to test. For that reason nothing steps the game between the start and that wave end.
    ASSERT_TRUE(director->IsLoading());
    waveEnd("Spitter", -2);
    ASSERT_TRUE(StepUntil([&] { return !director->IsLoading(); }, 10));
    std::cout << "[figure] promotion setup and 3 layouts: " << engine::SystemInfo::HeapBytes() - bytes << " bytes"
              << std::endl;
    std::cout << "[figure] live objects: " << objects << " before, " << LiveObjects() << " after, layouts " << layouts
              << " before, " << engine::CountLiveObjects()["RoomLayoutData"] << " after" << std::endl;
    EXPECT_EQ(UnitPromotionHandler::Instances().size(), before + 2)
        << "the wave before the start and the one during it";
    // Two packs but one room, since both wave ends came from the same held room.
    EXPECT_EQ(director->PromotedRooms(), 1);

    Director::Destroy<UnitPromotionDirector>();
    Step(3);
    EXPECT_EQ(engine::CountLiveObjects()["RoomLayoutData"], layouts)
        << "the director lets go of every layout it loaded";
}

/// A chapter of ten rooms of ten layouts, every one of which may be promoted.
class TenRoomEliteRunTest : public EliteRunTest {
protected:
    int Rooms() const override { return 10; }
    // Replaces both sheets whole, with one row per room in each. Row 0 gives Test_0 the room
    // Room_Waves_A, whose layout is RoomLayout_Waves_A. The array needs at least Rooms() names,
    // because the row number indexes it.
    void EditSheets(test::SheetTexts& sheets) const override {
        const char* layouts[] = {"Waves_A", "Waves_B", "Waves_C", "Waves_D", "11x21",
                                 "11x21_4", "Boss01",  "Mobs",    "Puzzle",  "Zones"};
        std::string list = "ID,ChapterID,RoomID,RoomSkinID,ExitID,MobSetID,IsPromotable\n";
        std::string rooms = "ID,RoomLayoutID";
        for (int row = 0; row < Rooms(); ++row) {
            list += Format("Test_{0},Test,Room_{1},RoomSkin_Dusk,RoomEndcap_Door,Test_Mobs,T\n", row, layouts[row]);
            rooms += Format("\nRoom_{0},RoomLayout_{0}", layouts[row]);
        }
        sheets["ChapterRoomListData"] = list;
        sheets["RoomLegacyData"] = rooms;
    }
};

TEST_F(TenRoomEliteRunTest, TheBattleStartLoadsTheLayoutsOfTenRoomsInUnderAMegabyteAndTheEndLetsThemGo) {
    // The battle starts without elites, so that its rooms' layouts are not loaded yet but the first room's...
    QuorDebugOptions::OverrideChapterPromotionsData.SetString("Promotion_Broken");
    m_Room->HoldAtPre = true;
    StartRun(5);
    ASSERT_TRUE(StepUntil([] { return Director::Get<ChapterDirector>()->RoomState() == RoomStates::Pre; }, 30));
    // The unusable row logs an error when the battle starts, as the last test checks in detail. It
    // is expected here, so it is taken off before the measurement.
    TakeErrors();
    // ...then a director of its own is told of the start with the row that promotes everything.
    QuorDebugOptions::OverrideChapterPromotionsData.SetString("Promotion_All");
    Director::Destroy<UnitPromotionDirector>();
    // Lets the old director's objects go before the baseline is counted.
    Step();
    std::map<std::string, int> before = engine::CountLiveObjects();
    // Read after the map above is built, and read again before the next map is, so that neither
    // map's memory counts as growth.
    const int64_t bytes = engine::SystemInfo::HeapBytes();
    Ref<UnitPromotionDirector> director = Director::GetOrCreate<UnitPromotionDirector>();
    director->OnBattleStart(*Director::Get<AccountBattle>()->Context());
    ASSERT_TRUE(StepUntil([&] { return !director->IsLoading(); }, 10));
    const int64_t grown = engine::SystemInfo::HeapBytes() - bytes;
    std::map<std::string, int> loaded = engine::CountLiveObjects();
    int objects = 0;
    // A type that had no live object before counts from 0.
    for (const auto& [type, live] : loaded) objects += live - before[type];
    std::cout << "[figure] promotion set up for 10 rooms: " << grown << " bytes, " << objects << " more live objects, "
              << loaded["RoomLayoutData"] << " layouts live (" << before["RoomLayoutData"] << " before), "
              << director->SelectedRooms()->size() << " rooms chosen" << std::endl;
    // The total includes the first room's layout, which the battle had loaded already. Loading
    // that one a second time would make it 11.
    EXPECT_EQ(loaded["RoomLayoutData"], 10) << "each layout of the run once";
    // The limit is 1,048,576 bytes.
    EXPECT_LT(grown, 1 << 20);

    // The test's own reference must go first, or the director would outlive Destroy and show up in
    // the count below.
    director = nullptr;
    Director::Destroy<UnitPromotionDirector>();
    Step(3);
    // These counts are compared with the baseline and not with 0, because the battle is still
    // running and may hold objects of the same types.
    std::map<std::string, int> after = engine::CountLiveObjects();
    // The layouts stay with the rooms' bundle, which the battle holds until it ends (see PlayToTheEnd).
    for (const char* type : {"UnitPromotionDirector", "AssetLoader", "BundleAssetHandle", "Task", "SeededRandom",
                             "RandomAffixSelector", "RandomUnitPackSelector", "MultipleWaveSelector"})
        EXPECT_EQ(after[type], before[type]) << type << " is left after the promotion ends";
}

// A MaxWaves of 0 makes the row unusable. The run must report it once and still start, with a
// director that has no promotion data.
TEST_F(EliteRunTest, ARowThatCannotDriveARunLeavesItWithoutElites) {
    QuorDebugOptions::OverrideChapterPromotionsData.SetString("Promotion_Broken");
    m_Room->HoldAtPre = true;
    StartRun(3);
    const std::vector<std::string> errors = TakeErrors();
    // Must stop the test on failure, since the next line reads the first error. That line looks
    // for the message anywhere in the text, so a prefix does no harm.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Promotion_Broken: MaxWaves 0 must be at least 1"), std::string::npos) << errors[0];
    EXPECT_FALSE(Director::Get<UnitPromotionDirector>()->PromotionData());
    EXPECT_TRUE(Director::Get<ChapterDirector>());
}

} // namespace
