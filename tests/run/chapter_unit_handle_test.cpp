/*
 * Checks two things that a chapter does to units made while it runs: the skin of the chapter can
 * swap a model for a variant, and each room scales the stats of its mobs. The tables are generated
 * from one list of rooms, which also holds the expected numbers, so the sheet and the checks
 * cannot drift apart. Each test first looks at a unit outside a chapter, then starts one held at
 * Pre and looks again.
 */
#include <gmock/gmock.h>

#include "combat/enemies/mob_data.h"
#include "combat/stats/applied_stats.h"
#include "combat/units/unit_data.h"
#include "content/bundles/content_abm.h"
#include "engine/base/format.h"
#include "engine/scene/scene_object.h"
#include "rooms/skins/room_item_skin.h"
#include "run/bundle_unit_handle.h"
#include "run/chapter_director.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/test_run.h"

namespace {

/// The factors of one row of the room list, and what the starter Gnasher (60 health, 8 damage) has in that room of a
/// chapter that adds a fifth to health.
struct RoomCase {
    // Kept as text because it is pasted into the sheet as it stands.
    const char* HPMod;
    const char* DMGMod;
    float Health;
    float Damage;
};

// The chapter's and the room's factors multiply. The second row gives 60 * 1.2 * 1.5 = 108 health,
// where adding them would give 102. The third gives 60 * 1.2 * 0.5 = 36. The chapter leaves damage
// alone, so only the room counts there: 8 * 1.25 = 10 and 8 * 2 = 16.
const std::vector<RoomCase> ROOMS = {
    {"0", "0", 72, 8},
    {"0.5", "0.25", 108, 10},
    // A negative factor takes its fraction off.
    {"-0.5", "1", 36, 16},
};

/// A chapter of the rooms above on the starter layouts, and two rows of the starter Gnasher's templates: one whose
/// model the catalogue has under the suffix "Model" ("Gnasher" + "Model"), one whose model it has only plainly.
test::SheetTexts Sheets() {
    test::SheetTexts sheets = test::ChapterSheets(CountOf(ROOMS), CountOf(ROOMS));
    sheets["ChapterData"] = "ID,ChapterRoomListID,CostID,HPMod,DMGMod\nTest,Test,Cost_Chapter,0.2,0";
    std::string list = "ID,ChapterID,RoomID,RoomSkinID,ExitID,HPMod,DMGMod\n";
    // The rooms differ in nothing but their two factors, so a difference in stats can come from
    // nowhere else.
    for (int row = 0; row < CountOf(ROOMS); ++row)
        list += Format("Test_{0},Test,Test_Rooms,RoomSkin_Dusk,RoomEndcap_Door,{1},{2}\n", row, ROOMS[row].HPMod,
                       ROOMS[row].DMGMod);
    sheets["ChapterRoomListData"] = list;
    sheets["MobData"] =
        "ID,UnitPrefab,ModelPrefab,Property1\n"
        "Dressed,Mob_Gnasher,Gnasher,Mob\n"
        "Plain,Mob_Gnasher,SpitterModel,Mob\n"
        "Gnasher,Mob_Gnasher,GnasherModel,Mob";
    return sheets;
}

class ChapterUnitHandleTest : public MenuTest {
protected:
    void SetUp() override {
        test::LoadAccountTables(Sheets());
        test::CreateAccount(test::Wearing({{"Cur_Energy", 20}}));
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Menu_Battle");
        Step();
    }

    /// The name of the model that the row's handle loaded, or "none".
    static std::string LoadedModel(const std::string& mobID) {
        const Ref<MobData> row = MobDB::Get(mobID);
        // The rows borrow the Gnasher's stats, since only the model matters here.
        const Ref<BundleUnitHandle> handle = ContentABM::LoadUnitAsync(row, MobStatDB::Get("Gnasher")->Apply());
        // Loading takes several frames, and the model is read only once the handle reports that it
        // is done.
        EXPECT_TRUE(StepUntil([&] { return handle->IsDone(); }, 10)) << mobID;
        const Ref<engine::SceneObject> model = handle->ModelAsset();
        return model ? model->Name() : "none";
    }

    // Built directly and not through the loader, because its stats can be read without any asset.
    static Ref<BundleUnitHandle> GnasherHandle() {
        return New<BundleUnitHandle>(MobDB::Get("Gnasher"), MobStatDB::Get("Gnasher")->Apply(), nullptr, nullptr);
    }
};

TEST_F(ChapterUnitHandleTest, InAChapterTheSkinsVariantOfAModelIsLoadedWhereTheCatalogueHasIt) {
    EXPECT_EQ(LoadedModel("Plain"), "SpitterModel");
    Ref<test::SelfCompletingRoom> room;
    const Ref<ChapterDirector> chapter = test::StartChapterHeldAtPre(room);
    ASSERT_TRUE(chapter);
    EXPECT_EQ(LoadedModel("Dressed"), "Gnasher") << "a skin without a suffix leaves the names alone";

    // Changed on the skin of the running chapter; the next load picks it up, so the name is put
    // together at load time.
    chapter->Skin()->m_MobSkinSuffix = "Model";
    EXPECT_EQ(LoadedModel("Dressed"), "GnasherModel");
    EXPECT_EQ(LoadedModel("Plain"), "SpitterModel") << "there is no SpitterModelModel, so the plain model serves";
    // Falling back to the plain model is a normal case and logs nothing.
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(ChapterUnitHandleTest, AMobTakesTheFactorsOfTheRoomItIsIn) {
    const auto statsOf = [](const Ref<BundleUnitHandle>& handle) {
        const Ref<AppliedStats> stats = handle->GetStats();
        return std::pair(stats->GetFloat(CoreUnitStat::HP), stats->GetFloat(CoreUnitStat::Damage));
    };
    EXPECT_EQ(statsOf(GnasherHandle()), std::pair(60.0f, 8.0f)) << "outside a chapter";

    Ref<test::SelfCompletingRoom> room;
    const Ref<ChapterDirector> chapter = test::StartChapterHeldAtPre(room);
    ASSERT_TRUE(chapter);
    for (int index = 0; index < CountOf(ROOMS); ++index) {
        // Both conditions are needed: the index already moves on while the next room is still
        // being set up.
        ASSERT_TRUE(StepUntil(
            [&] { return chapter->CurrentRoomIndex() == index && chapter->RoomState() == RoomStates::Pre; }, 30));
        const Ref<BundleUnitHandle> gnasher = GnasherHandle();
        const auto [health, damage] = statsOf(gnasher);
        EXPECT_FLOAT_EQ(health, ROOMS[index].Health) << "room " << index;
        EXPECT_FLOAT_EQ(damage, ROOMS[index].Damage) << "room " << index;
        // Reading twice must not apply the factors twice. In room 0 a second application would
        // turn 72 health into 86.4.
        EXPECT_EQ(statsOf(gnasher), statsOf(gnasher)) << "the handle's own stats are never changed";
        // Releases the held room, which completes itself and lets the chapter go on to the next
        // one.
        BattleMessage::Route(BattleMessage::Type::RoomEvent,
                             BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
    }

    // The hero gets the same base stats on purpose: with the last room's factors they would read
    // 36 and 16.
    const auto hero = New<BundleUnitHandle>(ToonDB::Get("Vessa"), MobStatDB::Get("Gnasher")->Apply(), nullptr, nullptr);
    EXPECT_EQ(statsOf(hero), std::pair(60.0f, 8.0f)) << "only mob rows take the room's factors";
}

} // namespace
