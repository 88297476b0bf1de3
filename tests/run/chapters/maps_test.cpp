/*
 * Covers the chapter map and the dungeon map of the hub, with the menus that sit on top of them.
 * Most tests load the hub's scenes on a fresh account, record cleared chapters or floors as
 * progress, and then open a menu or start a map and step frames until it comes to rest. Progress
 * and the preference for the last unlocked floor have to be set before a dungeon map is
 * initialized, because the two together decide whether an unlock sequence plays. Taps and drags go
 * through the real input path, so the shared input block affects them as it would affect a player.
 */
#include "account/account_progress.h"
#include "combat/abilities/ability_data.h"
#include "combat/abilities/ability_set.h"
#include "core/player_prefs.h"
#include "core/services/mono_director.h"
#include "core/util/scene/screen_util.h"
#include "engine/gfx/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "fx/maps/map_shader_components.h"
#include "hub/main_hub_menu.h"
#include "items/exchange/cost_button.h"
#include "liveops/features/feature_manager.h"
#include "run/account_battle.h"
#include "run/battle_message.h"
#include "run/chapters/campaign_data.h"
#include "run/chapters/chapter_data.h"
#include "run/chapters/chapter_info_popup.h"
#include "run/chapters/chapter_map_manager.h"
#include "run/chapters/chapter_select_widget.h"
#include "run/chapters/dungeon_map_manager.h"
#include "run/chapters/dungeon_map_nodes.h"
#include "run/chapters/dungeon_menu.h"
#include "run/chapters/unlocked_menus.h"
#include "run/ui/upgrade_widget.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/ui.h"
#include "ui/popups/more_to_come_popup.h"
#include "ui/util/input_behaviours.h"

namespace {

using Core::UI::InterceptInputBehaviour;
using UnlockState = DungeonMapManager::NodeUnlockState;

TEST(MapPathsRandomizerTest, PicksByTheFractionOfZAndNeverTheLastOfSeveral) {
    struct Case {
        float Z;
        int Meshes;
        int Expected;
    };
    // The results agree with the fraction z - floor(z), multiplied by one less than the number of
    // meshes and rounded down. For 7.6 and 3 meshes that is 0.6 * 2 = 1.2, so 1. For -7.6 the
    // fraction is 0.4, which gives 0.8, so 0. A single mesh is always index 0, and no mesh at all
    // gives -1.
    for (const Case& c : {Case{7.6f, 3, 1}, Case{-7.6f, 3, 0}, Case{-0.1f, 3, 1}, Case{0.999f, 4, 2}, Case{5.5f, 1, 0},
                          Case{2.0f, 0, -1}}) {
        EXPECT_EQ(MapPathsRandomizer::PickIndex(c.Z, c.Meshes), c.Expected) << "z " << c.Z << ", " << c.Meshes;
    }
}

class SpriteMaskTest : public EngineTest {};

TEST_F(SpriteMaskTest, SmoothnessTurnsIntoErosionFromFiveToNothing) {
    const auto root = test::BuildObject(R"({
      rect: "fill", Canvas: {},
      /Mask: {
        rect: { size: 400 },
        /Banner: {
          rect: { size: [300, 80] }, Image: {},
          SpriteMaskController: { TransitionSmoothness: 1, ColorGradientSmoothness: 0, TransitionHeight: 0.25 },
        },
      },
    })");
    Step();
    const auto mask = root->GetComponentInChildren<SpriteMaskController>();
    ASSERT_TRUE(mask->GetMaterial());
    // Erosion is 5 * (1 - smoothness), so full smoothness gives 0 and none gives 5.
    EXPECT_FLOAT_EQ(mask->GetMaterial()->GetFloat("_TransitionErosion"), 0);
    EXPECT_FLOAT_EQ(mask->GetMaterial()->GetFloat("_TransitionErosionColor"), 5);
    EXPECT_FLOAT_EQ(mask->GetMaterial()->GetFloat("_MainTexThreshold"), 0.25f);
    // The first pair is the size of the parent that masks, the second the size of the banner
    // itself.
    EXPECT_EQ(mask->GetMaterial()->GetVector("_RectProps"), Vector4(400, 400, 300, 80));
}

/// The hub with both maps, on an account whose first step is complete and whose dungeon is open.
class MapsTest : public MenuTest {
protected:
    // Account and content have to be ready before the scenes load, because the maps in them are
    // built from both.
    void SetUp() override {
        test::CreateAccount(test::Wearing());
        test::StartContent();
        MenuTest::SetUp();
        test::LoadStarterScene("Menu_MainMenu");
        test::LoadStarterScene("MainMenu");
        Step();
    }

    static void Complete(const std::string& chapter) {
        // A chapter counts as cleared once its last room is recorded; the index comes from the
        // chapter's own data, so it holds for floors too.
        QuorAccount::Progress()->RecordRun(chapter, ChapterDataDB::Get(chapter)->LastRoomIndex());
    }
    /// The dungeon of the first step opens once the feature does, at the next change of state.
    static void OpenDungeon() {
        Complete("Chapter01");
        Complete("Chapter02");
        ChangeState(GameStateMessage::Type::OnStateChangeStart, GameState::MainMenu);
    }
    static void ChangeState(GameStateMessage::Type type, GameState state) {
        GameStateMessage::Route(type, New<GameStateMessage::StateChange>(state, GameState::Login, nullptr));
    }
    static std::string TextAt(const Ref<engine::Component>& root, std::string_view path) {
        return root->GetTransform()->Find(path)->GetSceneObject()->GetComponent<engine::Text>()->GetText();
    }
    static Ref<DungeonMapManager> DungeonMap() { return MonoDirector::Get<DungeonMapManager>(); }
    static Ref<DungeonMapFloorNode> Floor(int number) {
        // Floors are numbered from 1 and nodes from 0.
        return Cast<DungeonMapFloorNode>(DungeonMap()->GetNodeByIndex(number - 1));
    }
    static void TapOn(const Ref<DungeonMapNode>& node) {
        // The tap goes to the place on the screen where the map's camera shows the node, so
        // anything that blocks input there can swallow it. The frames after it give the map time
        // to react.
        const Vector3 point = DungeonMapManager::Camera()->WorldToScreenPoint(node->GetTransform()->Position());
        test::TapAt({point.x, point.y});
        Step(3);
    }
};

TEST_F(MapsTest, TheUnlockOfTheNextFloorPlaysOnceAndLetsAPopupOpenedMeanwhileBeTapped) {
    OpenDungeon();
    Complete("Dungeon01_Floor01");
    Complete("Dungeon01_Floor02");
    // Two floors are cleared, but the unlock was last shown for floor 1, so the one for floor 2 is
    // still to be played.
    PlayerPrefs::SetInt("LastFloorUnlockedForDungeonDungeon01", 1);
    const Ref<DungeonMapManager> map = DungeonMap();
    map->Initialize("Dungeon01", "Chapter01");
    ASSERT_EQ(map->Nodes().size(), 5u);
    EXPECT_TRUE(Floor(2)->Locked()) << "the floor just cleared waits for its unlock";
    EXPECT_FALSE(Floor(3)->Locked());
    EXPECT_TRUE(Floor(4)->Locked());

    StepFor(0.4f);
    EXPECT_EQ(map->UnlockState(), UnlockState::Initializing);
    // Input must stay free while the sequence is only waiting. If it were blocked already, the
    // popup could not be closed, and the sequence that waits for the popup would never go on.
    EXPECT_FALSE(InterceptInputBehaviour::IgnoreInput());
    MoreToComePopup::OpenItSelf();
    // Together with the first wait this is longer than the start delay would need, so it is the
    // popup that holds the sequence back.
    StepFor(0.3f);
    EXPECT_EQ(map->UnlockState(), UnlockState::Initializing) << "the sequence waits while a popup is on top";
    EXPECT_FALSE(InterceptInputBehaviour::IgnoreInput());
    TapAndSettle(Menu<MoreToComePopup>(), "Continue");
    EXPECT_FALSE(Menus()->IsMenuOpen<MoreToComePopup>()) << "the popup's button took the tap";

    // The sequence picks up again by itself once the popup is gone.
    ASSERT_TRUE(StepUntil([&] { return map->UnlockState() == UnlockState::Complete; }, 3));
    EXPECT_TRUE(Floor(2)->Completed());
    EXPECT_FALSE(Floor(2)->Locked());
    EXPECT_EQ(map->Selected(), Floor(3));
    // The preference is already written at this point, before the sequence has fully ended, so
    // leaving the map now would not make the unlock play again.
    EXPECT_EQ(PlayerPrefs::GetInt("LastFloorUnlockedForDungeonDungeon01"), 2);
    EXPECT_TRUE(InterceptInputBehaviour::IgnoreInput());
    TapOn(Floor(2));
    EXPECT_EQ(map->Selected(), Floor(3)) << "a tap during the sequence is ignored";

    ASSERT_TRUE(StepUntil([&] { return map->UnlockState() == UnlockState::None; }, 3));
    EXPECT_FALSE(InterceptInputBehaviour::IgnoreInput());
    // Kept to tell a node that was reused from one that was built anew.
    const Ref<DungeonMapNode> third = map->GetNodeByIndex(2);
    map->HideMap();
    map->Initialize("Dungeon01", "Chapter01");
    // Cleared floors and preference now agree at 2, so showing the map again starts no sequence.
    EXPECT_EQ(map->UnlockState(), UnlockState::None);
    EXPECT_EQ(map->GetNodeByIndex(2), third) << "the same dungeon is not built again";
}

TEST_F(MapsTest, HidingTheMapMidSequenceReleasesTheInputBlock) {
    OpenDungeon();
    Complete("Dungeon01_Floor01");
    const Ref<DungeonMapManager> map = DungeonMap();
    // One floor is cleared and no preference is set, so its unlock is due and the block comes on
    // within two seconds.
    map->Initialize("Dungeon01", "Chapter01");
    ASSERT_TRUE(StepUntil([] { return InterceptInputBehaviour::IgnoreInput(); }, 2));
    // The block is shared and read through a static call. If the hidden map left it on, the hub
    // would stay deaf to taps with nothing left to release it.
    map->HideMap();
    EXPECT_FALSE(InterceptInputBehaviour::IgnoreInput());
}

TEST_F(MapsTest, TheDungeonMenuFollowsTheSelectedFloorAndStartsADungeonRunOfIt) {
    OpenDungeon();
    Complete("Dungeon01_Floor01");
    Complete("Dungeon01_Floor02");
    // Equal to the number of cleared floors, so no unlock sequence gets in the way of the menu.
    PlayerPrefs::SetInt("LastFloorUnlockedForDungeonDungeon01", 2);
    const auto menu = Menus()->OpenMenu<DungeonMenu>(New<DungeonMenu::Context>("Dungeon01", "Chapter01"));
    Settle();
    EXPECT_EQ(TextAt(menu, "SafeArea/Top/Progress/Text"), "2/5");
    const auto fill = menu->GetTransform()->Find("SafeArea/Top/Progress/Bar/Fill");
    // Two of five floors, the same numbers as in the text.
    EXPECT_FLOAT_EQ(fill->GetSceneObject()->GetComponent<engine::Image>()->FillAmount(), 0.4f);
    // Without a choice by the player, the first floor not yet cleared is selected.
    EXPECT_EQ(DungeonMap()->Selected(), Floor(3));
    EXPECT_TRUE(menu->IsPlayableFloorSelected());

    DungeonMap()->SelectWantedNode(Floor(4));
    EXPECT_FALSE(menu->IsPlayableFloorSelected()) << "a locked floor locks the play button";
    DungeonMap()->SelectWantedNode(Floor(3));
    // The menu has no selection of its own; it asks the map, so the node chosen last decides which
    // run the play button starts.
    EXPECT_EQ(menu->SelectedBattleChapterData()->ID(), "Dungeon01_Floor03");
    menu->OnPlayClicked();
    const Ref<BattleContext> context = QuorAccount::Battle()->Context();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->GetBattleType(), BattleContext::BattleType::Dungeon);
    EXPECT_EQ(context->Chapter(), "Dungeon01_Floor03");
    // A floor does not tell which chapter its dungeon belongs to, so the run carries that along
    // for the way back to the hub.
    EXPECT_EQ(context->DungeonParentChapterID(), "Chapter01");
}

TEST_F(MapsTest, TheDungeonMapLetGoBetweenTwoFloorsGlidesBackWithinHalfASecond) {
    OpenDungeon();
    Complete("Dungeon01_Floor01");
    Complete("Dungeon01_Floor02");
    PlayerPrefs::SetInt("LastFloorUnlockedForDungeonDungeon01", 2);
    Menus()->OpenMenu<DungeonMenu>(New<DungeonMenu::Context>("Dungeon01", "Chapter01"));
    Settle();
    const Ref<DungeonMapManager> map = DungeonMap();
    ASSERT_EQ(map->Selected(), Floor(3));
    // The distance is measured from the floor to the line at which a selected floor comes to rest;
    // a hundredth counts as arrived.
    const auto resting = [&] { return std::abs(map->DistanceToSelectionLine(*Floor(3))) < 0.01f; };
    ASSERT_TRUE(resting());

    // Pulled a third of a floor, between the menu's top panel and its play button where the map takes a touch, and let
    // go slowly, it slides back onto the floor it left at its least speed.
    test::PressAt({540, 1100});
    // 130 pixels over 30 frames are little more than 4 a frame. A quicker pull would leave the map
    // with speed of its own at the release and could carry it to another floor.
    for (int frame = 1; frame <= 30; ++frame) {
        test::MoveTo({540, 1100 + 130.0f * static_cast<float>(frame) / 30});
        Step();
    }
    // Guards the test itself: if the drag never reached the map, the wait below would succeed at
    // once and prove nothing.
    ASSERT_FALSE(resting()) << "the drag moved the map";
    test::ReleaseAt({540, 1230});
    EXPECT_TRUE(StepUntil(resting, 0.5f)) << "still " << map->DistanceToSelectionLine(*Floor(3)) << " off";
    EXPECT_EQ(map->Selected(), Floor(3));
}

TEST_F(MapsTest, TheHubsMenusLeaveTheSceneForABattleSoTheirBlockersTakeNoTapAndComeBackForTheHub) {
    OpenDungeon();
    const auto hub = Menus()->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>());
    const auto dungeon = Menus()->OpenMenu<DungeonMenu>(New<DungeonMenu::Context>("Dungeon01", "Chapter01"));
    Settle();
    // Measured while the menu is open, and then used for all three checks, so that the same point
    // on the screen is compared each time.
    const auto milestones = Cast<engine::RectTransform>(dungeon->GetTransform()->Find("SafeArea/Milestones"));
    const Vector2 centre = Core::Util::ScreenRectForUIRect(milestones).Center();
    ASSERT_TRUE(InterceptInputBehaviour::IgnoreInput(centre)) << "the open dungeon menu keeps a tap off its map";

    // As the battle's entry does: the change of state resets the menus, and the battle takes the hub's away.
    Menus()->ResetMenus();
    // One static call takes away both menus, the hub's and the dungeon's. Closing alone would not
    // be enough, because a blocker goes on catching taps for as long as its object is active.
    MainHubMenu::SetActiveInHub(false);
    Step();
    EXPECT_FALSE(hub->GetSceneObject()->ActiveInHierarchy());
    EXPECT_FALSE(dungeon->GetSceneObject()->ActiveInHierarchy());
    EXPECT_FALSE(InterceptInputBehaviour::IgnoreInput(centre)) << "a double tap over the stick reaches the battle";

    MainHubMenu::SetActiveInHub(true);
    // The reset closed the dungeon menu, so it is opened again, whereas the hub's menu only needs
    // to be switched back on.
    Menus()->OpenMenu<DungeonMenu>(New<DungeonMenu::Context>("Dungeon01", "Chapter01"));
    Settle();
    EXPECT_TRUE(hub->GetSceneObject()->ActiveInHierarchy());
    EXPECT_TRUE(Menus()->IsMenuOpen<DungeonMenu>());
    EXPECT_TRUE(InterceptInputBehaviour::IgnoreInput(centre)) << "back in the hub, the menu blocks again";
}

TEST_F(MapsTest, AMissingDungeonRowLeavesTheMenuForTheHub) {
    // The test never opens the hub itself, so the hub found open at the end was opened by the
    // failing menu on its way out.
    Menus()->OpenMenu<DungeonMenu>(New<DungeonMenu::Context>("Nowhere", "Chapter01"));
    Settle();
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr(
                                  "No Dungeon Data was found in the Dungeon DB with a Dungeon ID of: Nowhere")));
    EXPECT_FALSE(Menus()->IsMenuOpen<DungeonMenu>());
    EXPECT_TRUE(Menus()->IsMenuOpen<MainHubMenu>());
}

TEST_F(MapsTest, TheHubRemembersTheParentChapterOfTheLastDungeonRunOnly) {
    // The hub has to be open before the runs end, since it learns of them from the message.
    const auto hub = Menus()->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>());
    const auto finish = [](const Ref<BattleContext>& context) {
        // The result is null, so the hub has to manage with the context alone.
        BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>(context, nullptr, 0));
    };
    finish(BattleContext::CreateDungeon(Loadout::CreateForBattle(), "Dungeon01_Floor01", "Chapter01", {}));
    EXPECT_EQ(hub->BattleType(), BattleContext::BattleType::Dungeon);
    EXPECT_EQ(hub->DungeonChapterID(), "Chapter01");
    finish(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Chapter01", "1", {}));
    EXPECT_EQ(hub->BattleType(), BattleContext::BattleType::Campaign);
    // A campaign run has no parent chapter, and the one remembered from the dungeon must not
    // survive it.
    EXPECT_EQ(hub->DungeonChapterID(), "");
}

TEST_F(MapsTest, OpenedStepsAreAnnouncedOnceAndTheFirstNeverAndDungeonsOnlyInTheHub) {
    OpenDungeon();
    Complete("Chapter02");
    // Two changes of state queue each step twice, before either menu opens.
    ChangeState(GameStateMessage::Type::OnStateChangeFinish, GameState::Battle);
    ChangeState(GameStateMessage::Type::OnStateChangeFinish, GameState::Battle);
    std::vector<std::string> shown;
    // Six rounds are more than the two expected menus need. The spare ones would catch an
    // announcement that was queued twice.
    for (int i = 0; i < 6; ++i) {
        Settle();
        // Only one menu shows at a time, and the next one in the queue has to wait until this one
        // is closed.
        if (const auto chapter = Menu<ChapterUnlockedMenu>(); chapter->IsOpen()) {
            shown.push_back(chapter->CampaignID());
            chapter->CloseClicked();
        }
        EXPECT_FALSE(Menu<DungeonUnlockedMenu>()->IsOpen()) << "a dungeon waits for the hub";
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Campaign02", "Campaign03"}));
    EXPECT_TRUE(BaseUnlockedMenu::UnlockedSeen("Campaign02_CampaignUnlockedMenuSeen"));
    // The first step is open from the start, so it is neither announced nor marked as seen.
    EXPECT_FALSE(BaseUnlockedMenu::UnlockedSeen("Campaign01_CampaignUnlockedMenuSeen"));

    // The dungeon was queued all along, and reaching the main menu is what releases it.
    ChangeState(GameStateMessage::Type::OnStateChangeFinish, GameState::MainMenu);
    Settle();
    const auto dungeon = Menu<DungeonUnlockedMenu>();
    ASSERT_TRUE(dungeon->IsOpen());
    EXPECT_EQ(TextAt(dungeon, "SafeArea/Floors/Text"), "5  floors to descend");
    EXPECT_FALSE(Menu<ChapterUnlockedMenu>()->IsOpen()) << "the chapters were announced already";
}

TEST_F(MapsTest, AChapterCardOfANestedSetShowsTheLastOfItsAbilities) {
    const Ref<CampaignData> step = CampaignDB::Get("Campaign01");
    Menus()->OpenMenu<ChapterUnlockedMenu>(New<ChapterUnlockedMenuData>(step));
    Settle();
    const auto menu = Menu<ChapterUnlockedMenu>();
    ASSERT_TRUE(menu->IsOpen());
    std::vector<std::string> expected;
    bool nested = false;
    // One card is expected for each row of the set, in the order of the rows.
    for (const Ref<AbilitySetData>& row : *step->Chapter()->AbilitySet()) {
        const auto abilities = row->GetAllAbilities();
        ASSERT_TRUE(abilities && !abilities->empty()) << row->ID();
        nested |= abilities->size() > 1;
        expected.push_back(abilities->back()->ID());
    }
    // With only single abilities the first and the last would be the same, and the test could not
    // tell which one the card shows.
    ASSERT_TRUE(nested) << "the first chapter offers a nested set of several abilities";
    std::vector<std::string> shown;
    // Cards that are switched off are skipped, so spare ones do not count as shown.
    for (const Ref<UpgradeWidget>& card : menu->AbilityCards())
        if (card->GetSceneObject()->ActiveSelf()) shown.push_back(card->Data()->ID());
    EXPECT_EQ(shown, expected);
}

TEST_F(MapsTest, TheChapterMapSelectsTheHubsStepAndGlidesToTheNearestAfterASmallDrag) {
    Complete("Chapter01");
    // The step named in the hub's context decides where the map starts, here the second of three.
    const auto hub = Menus()->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>("Campaign02"));
    Settle();
    const Ref<ChapterMapManager> map = MonoDirector::Get<ChapterMapManager>();
    ASSERT_EQ(map->Widgets().size(), 3u);
    EXPECT_EQ(map->Selected()->Data()->ID(), "Campaign02");
    EXPECT_TRUE(map->Widgets()[1]->IsSelected());
    // Only the first chapter is complete, so the third step is closed. It can still be brought
    // into the middle, as the long drag below shows.
    EXPECT_FALSE(map->Widgets()[2]->Available());

    // 40 pixels are too short to bring another step nearest to the middle, while the 900 below are
    // enough to move on by one.
    test::DragFrom({540, 900}, {0, 40}, 6);
    ASSERT_TRUE(StepUntil([&] { return std::abs(map->DistanceOf(*map->Widgets()[1])) < 0.01f; }, 10))
        << "a short drag glides back to the step it left";
    EXPECT_EQ(hub->SelectedCampaignData()->ID(), "Campaign02");

    // The map follows the finger: pulling it down brings the steps beyond nearer.
    test::DragFrom({540, 1500}, {0, -900}, 8);
    // Long enough for the map to run out and settle; the selection is read only after it has come
    // to rest.
    StepFor(4);
    EXPECT_EQ(hub->SelectedCampaignData()->ID(), "Campaign03");
    test::DragFrom({540, 600}, {0, 900}, 8);
    StepFor(4);
    EXPECT_EQ(hub->SelectedCampaignData()->ID(), "Campaign02");
}

/// Builds the hub only once the test has changed its tables.
class BadRowsMapTest : public MenuTest {
protected:
    // Left empty so that the base does not build anything first; the test calls the base's set-up
    // itself after its tables and its account.
    void SetUp() override {}
};

TEST_F(BadRowsMapTest, AStepWithoutItsChapterIsLeftOffTheMapAndTheOthersStay) {
    // Campaign02 names the chapter Gone, which has no row, and Campaign03 a location without one.
    // Only the missing chapter costs a step its place on the map.
    test::LoadStarterTables({{"CampaignData", R"(
        ID,Requirement,Location,ChapterID,Number,ChapterDescLoc,CampaignBanner
        Campaign01,,Highlands,Chapter01,1,Chapter01_Desc,Chapter01_Picture
        Campaign02,,Nowhere,Gone,2,Chapter02_Desc,Chapter02_Picture
        Campaign03,,Nowhere,Chapter03,3,Chapter03_Desc,Chapter03_Picture)"}});
    test::CreateAccount(test::Wearing());
    test::StartContent();
    MenuTest::SetUp();
    test::LoadStarterScene("Menu_MainMenu");
    test::LoadStarterScene("MainMenu");
    Step();
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("Campaign02 has no chapter Gone")));
    const auto hub = Menus()->OpenMenu<MainHubMenu>(New<MainHubMenu::Context>("Campaign03"));
    Settle();
    const Ref<ChapterMapManager> map = MonoDirector::Get<ChapterMapManager>();
    ASSERT_EQ(map->Widgets().size(), 2u);
    // The place in the list is not the number of the step: with Campaign02 left out, Campaign03
    // moves up to index 1. Looking up a widget by step number would go wrong here.
    EXPECT_EQ(map->Widgets()[1]->Data()->ID(), "Campaign03");
    EXPECT_EQ(map->Selected(), map->Widgets()[1]);

    // A step without a location still shows its info, without the location's texts.
    map->Widgets()[1]->OnInfoClicked();
    Settle();
    EXPECT_TRUE(Menus()->IsMenuOpen<ChapterInfoPopup>());
}

} // namespace
