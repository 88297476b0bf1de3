/*
 * Plays the menus that present rewards to an account holding 20 gold. RewardSequenceMenu reveals
 * rewards one by one and may then sum them up in a grid, while CurrencySequenceMenu lets pieces
 * fly to their targets. RewardSequenceUtil starts a menu either by the data it is handed or by
 * what the rewards allow. Steps and closings take time, so the tests wait for a step to be shown,
 * tap it and let the menu settle before they look. Derived fixtures add a test store, for offers
 * to buy an item again and for the popup about missing currency.
 */
#include <gmock/gmock.h>

#include "account/account_message.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "fx/models/anvil_model_viewer_context.h"
#include "fx/models/model_viewer.h"
#include "hub/reward_badges.h"
#include "items/inventory_transaction.h"
#include "items/keys/currency_data.h"
#include "items/keys/item_data.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "items/readouts/currency_readout_item.h"
#include "items/rewards/base_sequence.h"
#include "items/rewards/currency_sequence_menu.h"
#include "items/rewards/insufficient_funds_popup.h"
#include "items/rewards/item_quantity_widget.h"
#include "items/rewards/reward_item.h"
#include "items/rewards/reward_sequence_menu.h"
#include "items/rewards/reward_sequence_model_data.h"
#include "items/rewards/reward_sequence_util.h"
#include "meta/gear/gear_data.h"
#include "meta/gear/gear_instance.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "support/account_test.h"
#include "support/allocations.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/leftovers.h"
#include "support/menu_test.h"
#include "support/tables.h"
#include "support/test_store.h"
#include "support/ui.h"
#include "ui/popups/more_to_come_popup.h"

namespace {

using testing::ElementsAre;
using Reward = RewardSequenceMenu::Reward;

/// A server task that runs until it is told to end.
Routine HoldUntil(std::shared_ptr<bool> until) {
    // The lambda holds its own share of the flag, so the task can go on polling it whatever
    // becomes of the caller's copy.
    co_await WaitUntil([until] { return *until; });
}

// Sets up tables, account and content for each test, and counts in m_Completed how often a
// sequence built by Rewards reports its end.
class RewardSequenceTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadAccountTables();
        test::CreateAccount({{"Cur_Soft", 20}});
        test::StartContent();
        // Waits until the filters have loaded, so that the time limits in the tests measure the
        // menus and not this loading.
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
    }

    /// The menus, their managers and the content that they loaded would meet the next test's own.
    void TearDown() override { test::DestroyAllObjects(); }

    /// A top bar that shows the coin readout over a popup, so that coins can fly to it.
    static void AddTopBar() {
        // The bar's MenuReadouts tie the coin readout to this popup's type, so the popup has to be
        // open for the readout to appear.
        Menus()->OpenMenu<MoreToComePopup>(New<MoreToComePopupData>(nullptr));
        AddMenus(R"(/TopOverlayMenu: {
            template: "OverlayFrame",
            TopOverlayMenu: { use: "$overlayMenu", LeftAnchor: "SafeArea/Left", RightAnchor: "SafeArea/Left",
                              MenuReadouts: [{ MenuType: "MoreToComePopup", Readouts: "SoftCurrency" }],
                              ReadoutPairs: [{ Template: "Readout", Type: "SoftCurrency" }] },
            /SafeArea: { /Left: { rect: { anchor: "top", height: 84 } }, /Readout: { template: "Readout", active: false } },
        })");
        Menus()->OpenMenu<TopOverlayMenu>();
        Settle();
    }

    // PlaySequenceMenu doesn't look for a fly-in to use instead, so this data opens the
    // full-screen menu even where coins could fly. A later call returns the same menu object,
    // opened again.
    Ref<RewardSequenceMenu> Open(const Ref<RewardSequenceMenuData>& data) {
        RewardSequenceUtil::PlaySequenceMenu(data);
        Settle();
        return Menu<RewardSequenceMenu>();
    }

    // Keeps the items in the order given, which is the order of the reveal. The callback captures
    // the fixture. Any type but FullscreenGrid is built as CurrencyOrFullScreen.
    Ref<RewardSequenceMenuData> Rewards(std::initializer_list<Inventory::Entry> items, ::RewardType type) {
        const std::vector<Inventory::Entry> pairs(items);
        const auto done = [this] { ++m_Completed; };
        return type == ::RewardType::FullscreenGrid
                   ? RewardSequenceMenuData::CreateFullscreenGrid(pairs, nullptr, done)
                   : RewardSequenceMenuData::CreateCurrencyOrFullScreen(pairs, nullptr, nullptr, done, nullptr);
    }

    // Returns a marker for an element that is hidden or absent, so a comparison fails with
    // readable text instead of dereferencing null. An element that is found must have a Text
    // component.
    static std::string TextOf(const Ref<engine::Component>& menu, std::string_view name) {
        const auto shown = FindShown(menu, name);
        return shown ? shown->GetComponent<engine::Text>()->GetText() : "(not shown)";
    }

    // A failed assertion leaves only this helper, so the calling test still runs on to its next
    // line.
    static void Next(const Ref<RewardSequenceMenu>& menu, std::string_view step) {
        const auto shown = FindShown(menu, step);
        ASSERT_TRUE(shown) << step << " is not shown";
        TapAndSettle(shown->GetTransform(), "Tap");
    }

    int m_Completed = 0;
};

TEST_F(RewardSequenceTest, OneRewardIsShownAloneAndTheNextTapCloses) {
    // The unknown item and the empty count never reach the menu.
    const auto menu =
        Open(Rewards({{"Cur_Soft", 5}, {"Nope", 3}, {"Cur_Hard", 0}}, ::RewardType::CurrencyOrFullScreen));
    ASSERT_TRUE(menu->IsOpen());
    EXPECT_THAT(menu->RewardListS1(), ElementsAre(Reward{"Cur_Soft", 5}));
    EXPECT_THAT(menu->RewardListS2(), ElementsAre(Reward{"Cur_Soft", 5}));
    // The reveal begins some time after the menu opens, so its first step is waited for with a
    // limit.
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
    Settle();
    EXPECT_EQ(TextOf(menu, "Name"), "Gold");
    // A lone reward has no counter and no skip button. The text about closing is there at once,
    // because the next press closes.
    EXPECT_EQ(TextOf(menu, "Count"), "(not shown)");
    EXPECT_TRUE(FindShown(menu, "CloseText"));
    EXPECT_FALSE(FindShown(menu, "SkipAll"));
    Screenshot("reward-sequence-single");

    Next(menu, "Single");
    // The second list holds the reward too, but a single reward isn't summed up after it was
    // shown.
    EXPECT_FALSE(FindShown(menu, "Summary"));
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(m_Completed, 1);
}

TEST_F(RewardSequenceTest, SeveralRewardsArePagedThroughAndThenSummedUpUntilTheGridHasPlayedOut) {
    const auto menu = Open(Rewards({{"Cur_Hard", 3}, {"Cur_Soft", 100}}, ::RewardType::CurrencyOrFullScreen));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
    Settle();
    EXPECT_EQ(TextOf(menu, "Count"), "1/2");
    EXPECT_EQ(TextOf(menu, "Name"), "Gems");
    EXPECT_TRUE(FindShown(menu, "SkipAll"));
    // The close text is held back until a press would really close the menu, which here is the
    // summary.
    EXPECT_FALSE(FindShown(menu, "CloseText"));
    Next(menu, "Single");
    EXPECT_EQ(TextOf(menu, "Count"), "2/2");
    EXPECT_EQ(TextOf(menu, "Name"), "Gold");
    Next(menu, "Single");

    ASSERT_TRUE(FindShown(menu, "Summary"));
    EXPECT_EQ(FindShown(menu, "Summary")->GetComponentInChildren<engine::Text>()->GetText(), "Rewards received");
    EXPECT_TRUE(FindShown(menu, "CloseText"));
    const auto tiles = FindShown(menu, "Grid")->GetTransform()->Children();
    int shown = 0;
    // Counts active children only, so that tiles the grid keeps in reserve don't matter.
    for (const auto& tile : tiles) shown += tile->GetSceneObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    Screenshot("reward-sequence-summary");

    // The outros of two tiles take 0.2 s each, and then the menu waits another 0.5 s.
    Next(menu, "Summary");
    // The outros and the wait come to 0.2 x 2 + 0.5 = 0.9 s, more than the 0.6 s for which the tap
    // settles, so the menu is still open and hasn't reported its end.
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_EQ(m_Completed, 0);
    Settle();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(m_Completed, 1);
}

TEST_F(RewardSequenceTest, GearPiecesAreRevealedOneByOneAndTheGridClosesAfterTheirOutros) {
    const auto menu = Open(Rewards({{"Wpn_Blaster_C", 3}, {"Cur_Soft", 100}}, ::RewardType::CurrencyOrFullScreen));
    const Reward piece{"Wpn_Blaster_C", 1};
    // A gear count is split into single pieces, three here, each with a reveal of its own. The 100
    // gold stay one reward, which makes four steps.
    EXPECT_THAT(menu->RewardListS1(), ElementsAre(piece, piece, piece, Reward{"Cur_Soft", 100}));
    EXPECT_THAT(menu->RewardListS2(), ElementsAre(piece, piece, piece, Reward{"Cur_Soft", 100}));
    // Gold is an item, though no gear: only an ID that names neither is worth a warning.
    EXPECT_THAT(TakeWarnings(), testing::Not(testing::Contains(testing::HasSubstr("Can't find GearData"))));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
    Settle();
    for (const char* count : {"1/4", "2/4", "3/4"}) {
        EXPECT_EQ(TextOf(menu, "Count"), count);
        EXPECT_EQ(TextOf(menu, "Type"), "Common") << "a gear row names its rarity";
        Next(menu, "Single");
    }
    EXPECT_EQ(TextOf(menu, "Count"), "4/4");
    EXPECT_EQ(TextOf(menu, "Type"), "(not shown)");
    Next(menu, "Single");
    ASSERT_TRUE(FindShown(menu, "Summary")) << "the fourth press shows nothing new and ends the reveal";

    // Four tiles: the outros start 0.2 s apart, and the menu closes 0.2 x 4 + 0.5 s after the first. The tap itself
    // settles for 0.6 s.
    Next(menu, "Summary");
    // The menu closes at 0.2 x 4 + 0.5 = 1.3 s. With the tap's 0.6 s this step reaches 1.15 s, and
    // the next one 1.4 s, so the two checks enclose the moment of closing.
    StepFor(0.55f);
    EXPECT_TRUE(menu->IsOpen());
    StepFor(0.25f);
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(RewardSequenceTest, AFusionRevealsTheNewPieceWithWhatChangedAndSumsUpOnlyTheReturnedMaterials) {
    // The anvil is a model shown in a viewer, so the viewer is created before the sequence opens.
    Director::GetOrCreate<ModelViewer>();
    const auto newGear = New<GearInstance>(*GearDB::Get("Wpn_Pistol_U"), nullptr);
    const auto oldGear = New<GearInstance>(*GearDB::Get("Wpn_Pistol_Default"), nullptr);
    // Opens a fusion with the same new and old gear each time, so that only the inventory changes
    // differ between the two runs.
    const auto fusion = [&](std::vector<Inventory::Entry> deltas) {
        return Open(
            RewardSequenceMenuData::CreateFullscreenFusion(deltas, newGear, oldGear, [this] { ++m_Completed; }));
    };
    auto menu = fusion({{"Wpn_Pistol_U", 1}, {"Material_Iron", 4}});
    EXPECT_THAT(menu->RewardListS1(), ElementsAre(Reward{"Wpn_Pistol_U", 1}));
    // The lists differ here, unlike for plain rewards: the new piece is only revealed, and the
    // returned material is only summed up.
    EXPECT_THAT(menu->RewardListS2(), ElementsAre(Reward{"Material_Iron", 4}));
    TakeWarnings();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
    Settle();
    EXPECT_EQ(TextOf(menu, "Title"), "Fused");
    EXPECT_EQ(TextOf(menu, "Description"), "(not shown)");
    EXPECT_EQ(TextOf(menu, "Type"), "Uncommon");
    EXPECT_TRUE(FindShown(menu, "Anvil")) << "the anvil is shown once it has loaded";
    ASSERT_TRUE(FindShown(menu, "Details"));
    const auto rows = FindShown(menu, "Details")->GetTransform()->Children();
    std::vector<std::string> maxLevel;
    for (const auto& row : rows) {
        // Passes over inactive rows and rows without an old value. The loop stops at the first
        // that is left, so the check also covers its place in the list.
        if (!row->GetSceneObject()->ActiveSelf() || !FindShown(row, "Old")) continue;
        maxLevel = {TextOf(row, "Name"), TextOf(row, "Old"), TextOf(row, "New")};
        break;
    }
    EXPECT_THAT(maxLevel, ElementsAre("MAX LEVEL", "5", "8")) << "the first row, in the stats' case, before them";
    Screenshot("reward-sequence-fusion");
    Next(menu, "Single");
    ASSERT_TRUE(FindShown(menu, "Summary"));
    EXPECT_EQ(FindShown(menu, "Summary")->GetComponentInChildren<engine::Text>()->GetText(), "Materials returned");
    Next(menu, "Summary");
    Settle();
    ASSERT_FALSE(menu->IsOpen());
    EXPECT_EQ(m_Completed, 1);
    EXPECT_TRUE(menu->AnvilContext()) << "the anvil is left for the fusion menu to take out";

    // Without materials there is nothing to sum up: the press on the piece closes.
    menu = fusion({{"Wpn_Pistol_U", 1}});
    EXPECT_TRUE(menu->RewardListS2().empty());
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
    Settle();
    Next(menu, "Single");
    EXPECT_FALSE(menu->IsOpen());
    // The count runs on from the first fusion, so 2 means one completion for each.
    EXPECT_EQ(m_Completed, 2);
    TakeWarnings();
}

TEST_F(RewardSequenceTest, TheSkipButtonEndsTheRevealAndAGridGoesStraightToTheSummary) {
    auto menu =
        Open(Rewards({{"Cur_Hard", 3}, {"Cur_Soft", 100}, {"Cur_Energy", 2}}, ::RewardType::CurrencyOrFullScreen));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "SkipAll")); }, 3));
    Settle();
    TapAndSettle(menu, "SkipAll");
    // Skipping passes over the remaining reveals but not the summary, so the player still sees all
    // that was received.
    EXPECT_TRUE(FindShown(menu, "Summary"));
    Next(menu, "Summary");
    Settle();
    ASSERT_FALSE(menu->IsOpen());

    menu = Open(Rewards({{"Cur_Soft", 100}}, ::RewardType::FullscreenGrid));
    // The grid type uses the same steps as the other one and marks the second to be passed over,
    // so even a lone reward goes to the summary.
    EXPECT_TRUE(menu->Steps()[1].skiptoDisplay);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Summary")); }, 3));
    EXPECT_FALSE(FindShown(menu, "Single"));
}

TEST_F(RewardSequenceTest, AReopenStartsOverWithTheNewRewardsAndAPendingSequenceWaitsForThem) {
    const auto menu = Open(Rewards({{"Cur_Hard", 3}, {"Cur_Soft", 100}}, ::RewardType::CurrencyOrFullScreen));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
    Next(menu, "Single");
    EXPECT_EQ(TextOf(menu, "Count"), "2/2");
    // Opens the menu again while it is still open and at its second reward. The old reveal must be
    // gone at once, before the new one starts.
    Menus()->OpenMenu<RewardSequenceMenu>(Rewards({{"Cur_Energy", 4}}, ::RewardType::CurrencyOrFullScreen));
    EXPECT_FALSE(FindShown(menu, "Single"));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
    EXPECT_THAT(menu->RewardListS1(), ElementsAre(Reward{"Cur_Energy", 4}));
    Next(menu, "Single");
    // One press is enough to close, which shows that neither the old list nor the old position was
    // carried over.
    ASSERT_FALSE(menu->IsOpen());

    // The task's owner brings the rewards while the task runs; a task that ends without them closes the menu.
    const auto release = std::make_shared<bool>(false);
    const auto pending = RewardSequenceMenuData::CreatePendingRewardData(
        nullptr, nullptr, Core::TaskManager::Instance()->CreateTask(HoldUntil(release)), nullptr);
    // The data has a running task but no rewards yet, so the menu stays open and shows no reveal
    // for as long as the task runs.
    Open(pending);
    EXPECT_TRUE(menu->IsOpen());
    StepFor(1);
    EXPECT_FALSE(FindShown(menu, "Single"));
    // The rewards arrive through a second opening while the task is still held, and the reveal
    // doesn't wait for the task to end.
    Menus()->OpenMenu<RewardSequenceMenu>(Rewards({{"Cur_Soft", 7}}, ::RewardType::CurrencyOrFullScreen));
    EXPECT_THAT(menu->RewardListS1(), ElementsAre(Reward{"Cur_Soft", 7}));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
    Next(menu, "Single");
    *release = true;
    // The task ends after the menu has closed. That late end must not open the menu again.
    Settle();
    ASSERT_FALSE(menu->IsOpen());

    const auto fail = std::make_shared<bool>(false);
    Open(RewardSequenceMenuData::CreatePendingRewardData(
        nullptr, nullptr, Core::TaskManager::Instance()->CreateTask(HoldUntil(fail)), nullptr));
    *fail = true;
    // This task ends before any rewards were brought, so the menu closes by itself and leaves a
    // warning.
    Settle();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("ended without rewards")));
}

TEST_F(RewardSequenceTest, OnlyItemsThatTheHUDShowsFlyInAndEverySequenceIsCounted) {
    const Inventory coins{{"Cur_Soft", 30}};
    Ref<CurrencySequenceMenuData> currency;
    // A missing inventory is an error of the caller and throws, unlike rewards that can't fly, for
    // which the result is false.
    EXPECT_THROW(RewardSequenceUtil::TryConstructCurrencySequence(::RewardType::CurrencyOrFullScreen, nullptr, nullptr,
                                                                  currency),
                 engine::ArgumentNullException);
    // Without a top bar nothing flies.
    EXPECT_FALSE(RewardSequenceUtil::TryConstructCurrencySequence(::RewardType::CurrencyOrFullScreen, &coins, nullptr,
                                                                  currency));

    AddTopBar();
    EXPECT_TRUE(RewardSequenceUtil::TryConstructCurrencySequence(::RewardType::CurrencyOrFullScreen, &coins, nullptr,
                                                                 currency));
    // The coin readout offers its currency to the store button beside it.
    const auto readout = Menu<TopOverlayMenu>()->GetComponentInChildren<CurrencyReadoutItem>();
    ASSERT_TRUE(readout && readout->CurrencyData());
    EXPECT_EQ(readout->CurrencyData()->ID(), "Cur_Soft");
    const Inventory mixed{{"Cur_Soft", 30}, {"Cur_Hard", 2}};
    // Gems have no readout in this bar. One item without a place to fly to is enough to refuse the
    // whole fly-in.
    EXPECT_FALSE(RewardSequenceUtil::TryConstructCurrencySequence(::RewardType::CurrencyOrFullScreen, &mixed, nullptr,
                                                                  currency));
    const Inventory withGear{{"Cur_Soft", 30}, {"Wpn_Pistol_Default", 1}};
    EXPECT_FALSE(RewardSequenceUtil::TryConstructCurrencySequence(::RewardType::CurrencyOrFullScreen, &withGear,
                                                                  nullptr, currency))
        << "one gear row keeps the full screen";
    // A target passed in by the caller takes the place of the missing readout, so the same mixed
    // rewards are accepted.
    EXPECT_TRUE(RewardSequenceUtil::TryConstructCurrencySequence(::RewardType::CurrencyOrFullScreen, &mixed, nullptr,
                                                                 currency, Menu<TopOverlayMenu>()->GetTransform()));

    int opened = 0;
    const RewardSequenceMessage::Message<SequenceMenuData> count([&](SequenceMenuData&) { ++opened; });
    RewardSequenceMessage::RegisterAction(RewardSequenceMessage::Type::RewardSequenceOpened, count);
    // The handler counts into this frame's stack, so it leaves the registry with the frame, on every way out.
    struct Leave {
        // Refers to the handler declared above it. Locals are destroyed in reverse order, so the
        // handler still exists when it is deregistered.
        const RewardSequenceMessage::Message<SequenceMenuData>& Handler;
        ~Leave() {
            RewardSequenceMessage::DeregisterAction(RewardSequenceMessage::Type::RewardSequenceOpened, Handler);
        }
    } leave{count};
    // Gold alone can fly to the readout, so the choice falls on the fly-in, although the data was
    // built for the full screen.
    RewardSequenceUtil::SelectAndPlaySequenceMenu(Rewards({{"Cur_Soft", 30}}, ::RewardType::CurrencyOrFullScreen));
    EXPECT_TRUE(Menus()->IsMenuOpen<CurrencySequenceMenu>());
    EXPECT_FALSE(Menus()->IsMenuOpen<RewardSequenceMenu>());
    ASSERT_TRUE(StepUntil([&] { return !Menus()->IsMenuOpen<CurrencySequenceMenu>(); }, 5));
    Settle();
    EXPECT_EQ(m_Completed, 1);

    RewardSequenceUtil::SelectAndPlaySequenceMenu(
        Rewards({{"Cur_Soft", 30}, {"Cur_Hard", 2}}, ::RewardType::CurrencyOrFullScreen));
    EXPECT_TRUE(Menus()->IsMenuOpen<RewardSequenceMenu>());
    // Both kinds of menu send the message, so the fly-in and the full screen count one each.
    EXPECT_EQ(opened, 2);
}

TEST_F(RewardSequenceTest, APieceFliesForEachCoinUpToTheCapAndTheMenuClosesAfterTheLastLanded) {
    AddTopBar();
    const auto done = [this] { ++m_Completed; };
    const std::vector<Inventory::Entry> pairs{{"Cur_Soft", 30}, {"Cur_DailyDash", 12}, {"Cur_Energy", 3}};
    RewardSequenceUtil::PlaySequenceMenu(
        New<CurrencySequenceMenuData>(::RewardType::CurrencyOrFullScreen, pairs, done, nullptr));
    const auto menu = Menu<CurrencySequenceMenu>();
    ASSERT_EQ(menu->ActivePieces().size(), 3u);
    // Up to the cap of 24 there is one piece for each unit: 30 gold give 24 pieces, 12 dash points
    // give 12, and 3 energy give 3.
    EXPECT_EQ(menu->ActivePieces()[0].size(), 24u);
    EXPECT_EQ(menu->ActivePieces()[1].size(), 12u);
    EXPECT_FLOAT_EQ(menu->BurstRadius(30), 300);
    EXPECT_FLOAT_EQ(menu->BurstRadius(12), 200);
    ASSERT_EQ(menu->Kickers().size(), 3u);
    EXPECT_EQ(menu->Kickers()[0]->GetComponentInChildren<engine::Text>()->GetText(), "+30");

    // The kickers stand at 0, 1 and 0.5 times their radius beyond the half-rise point.
    const float y0 = menu->Kickers()[0]->GetTransform()->Position().y;
    const float y2 = menu->Kickers()[2]->GetTransform()->Position().y;
    const float radius2 = menu->BurstRadius(3);
    // Kicker 0 has no offset and kicker 2 has half its radius, so the difference in height is half
    // of the radius for 3 energy.
    EXPECT_NEAR(y2 - y0, 0.5f * radius2, 0.5f);

    // Dash points fly to their own target, the coins to their readout.
    const auto dashTarget = menu->ActivePieces()[1][0]->TargetLocation;
    EXPECT_EQ(dashTarget->GetSceneObject()->Name(), "DashTarget");
    // Gold has a readout in the top bar, so its pieces don't use the target named Target.
    EXPECT_NE(menu->ActivePieces()[0][0]->TargetLocation->GetSceneObject()->Name(), "Target");
    Step(6);
    Screenshot("currency-fly-in");
    size_t made = 0;
    // Sums up 24 + 12 + 3 = 39 pieces, to be compared with the second fly-in.
    for (const auto& pieces : menu->ActivePieces()) made += pieces.size();

    ASSERT_TRUE(StepUntil([&] { return !menu->IsOpen(); }, 5));
    Settle();
    // The lists still hold the pieces after closing, so each can be checked to have stopped.
    for (const auto& pieces : menu->ActivePieces()) {
        for (const auto& piece : pieces) EXPECT_FALSE(piece->IsPlaying());
    }
    EXPECT_EQ(m_Completed, 1);

    // A later fly-in takes its pieces from those of the last one, and makes none.
    const auto before = menu->GetComponentsInChildren<CurrencySequenceItem>(true).size();
    RewardSequenceUtil::PlaySequenceMenu(
        New<CurrencySequenceMenuData>(::RewardType::CurrencyOrFullScreen, pairs, nullptr, nullptr));
    // The count includes inactive pieces, so a newly made one would show up even if it were
    // hidden. The same rewards must need the same 39 pieces.
    EXPECT_EQ(menu->GetComponentsInChildren<CurrencySequenceItem>(true).size(), before);
    size_t reused = 0;
    for (const auto& pieces : menu->ActivePieces()) reused += pieces.size();
    EXPECT_EQ(reused, made);
}

TEST_F(RewardSequenceTest, AQuantityWidgetFollowsWhatIsHeld) {
    const auto widget = test::BuildObject(R"({
        ItemQuantityWidget: { ItemQuantity: "Need", OwnedQuantityText: "Have", Slider: "Bar" },
        /Need: { Text: {} }, /Have: { Text: {} }, /Bar: { Slider: {} },
    })",
                                          test::CreateCanvas())
                            ->GetComponent<ItemQuantityWidget>();
    const auto text = [&](std::string_view name) {
        return FindShown(widget, name)->GetComponent<engine::Text>()->GetText();
    };
    const auto bar = FindShown(widget, "Bar")->GetComponent<engine::Slider>();

    widget->Setup(KeyCatalog::GetFromCatalog<ItemData>("Cur_Soft"), 50, "");
    EXPECT_EQ(text("Need"), "x50");
    EXPECT_EQ(text("Have"), "x20");
    // The bar shows the held share of what is needed: 20 / 50 = 0.4.
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.4f);
    EXPECT_EQ(widget->State(), ItemQuantityWidget::CanAfford::No);

    // The transaction adds 40 to the 20 held. The widget has to react to the message by itself, as
    // Setup isn't called again, and 60 covers the 50 needed.
    AccountMessage::Route(AccountMessage::Type::ItemDispenserUsed,
                          New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(),
                                                    Inventory{{"Cur_Soft", 40}}));
    EXPECT_EQ(text("Have"), "x60");
    EXPECT_EQ(widget->State(), ItemQuantityWidget::CanAfford::Yes);
}

TEST_F(RewardSequenceTest, ARewardItemShowsItsAmountOnlyWhenAsked) {
    const auto reward = test::BuildObject(R"({
        CanvasGroup: {}, RewardItem: { ItemIcon: "Icon", QuantityText: "Amount", SummaryIntro: "$animPopIn" },
        /Icon: { Image: {} }, /Amount: { Text: {} },
    })",
                                          test::CreateCanvas())
                            ->GetComponent<RewardItem>();
    reward->Init({"Cur_Soft", 12}, true);
    EXPECT_EQ(FindShown(reward, "Amount")->GetComponent<engine::Text>()->GetText(), "12");
    reward->Init("Cur_Hard", 3, false);
    EXPECT_FALSE(FindShown(reward, "Amount"));
    reward->Init("Nope", 3, true);
    // An unknown ID is reported and hides the amount, even though the amount was asked for.
    EXPECT_THAT(TakeErrors(), ElementsAre("Can't find ItemData with ID Nope"));
    EXPECT_FALSE(FindShown(reward, "Amount"));

    const RoutineHandle intro = reward->StartRoutine(reward->PlayAnimation(RewardItem::AnimationType::Intro, 0.1f));
    Settle();
    EXPECT_FALSE(intro.IsRunning());
}

TEST_F(RewardSequenceTest, ChestTagsAreFilledInOrder) {
    const struct {
        const char* Row;
        const char* Error;
    } cases[] = {
        {"Bad,,,,Chest,", "Tags must be placed in order"},
        {"Bad,,,Chest,,Chest", "Tags must be placed in order"},
        {"Good,Chest01,Stage01,Chest,Gold,", nullptr},
    };
    // The first row leaves Tag01 empty and fills Tag02, the second leaves a gap at Tag02. In the
    // last row the empty Tag03 comes after the filled tags and is allowed.
    for (const auto& [row, error] : cases) {
        const std::string report = test::ValidateTables({
            {"RewardSequenceTagsData", "ID\nChest\nGold"},
            {"RewardSequenceModelData", std::string("ID,ModelAsset,StageAsset,Tag01,Tag02,Tag03\n") + row},
        });
        if (error) {
            EXPECT_THAT(report, testing::HasSubstr(error)) << row;
        } else {
            // Looks only for the table's own name, so a remark on another table in the report
            // doesn't fail the case.
            EXPECT_THAT(report, testing::Not(testing::HasSubstr("RewardSequenceModelData"))) << report;
        }
    }
    // Validation reports a gap, but loading doesn't refuse it, so HasTag has to cope with such a
    // row.
    test::LoadTables({{"RewardSequenceTagsData", "ID\nChest\nGold"},
                      {"RewardSequenceModelData", "ID,ModelAsset,StageAsset,Tag01,Tag02,Tag03\nGood,M,S,Chest,,Gold"}});
    const auto model = RewardSequenceModelDB::Get("Good");
    EXPECT_TRUE(model->HasTag("Chest"));
    // The first empty tag ends them.
    EXPECT_FALSE(model->HasTag("Gold"));
    // Tags are compared with regard to case.
    EXPECT_FALSE(model->HasTag("chest"));
}

} // namespace

namespace {

TEST_F(RewardSequenceTest, AFlyInAfterTheFirstAllocatesNothingWhileItsPiecesFly) {
    AddTopBar();
    const std::vector<Inventory::Entry> pairs{{"Cur_Soft", 30}, {"Cur_Energy", 3}};
    const auto play = [&] {
        RewardSequenceUtil::PlaySequenceMenu(
            New<CurrencySequenceMenuData>(::RewardType::CurrencyOrFullScreen, pairs, nullptr, nullptr));
    };
    const auto menu = [] { return Menu<CurrencySequenceMenu>(); };
    // The first fly-in creates the pieces that later ones reuse. It runs to its end before
    // anything is counted.
    play();
    ASSERT_TRUE(StepUntil([&] { return !menu()->IsOpen(); }, 5));
    Settle();

    const auto count = [](int frames) {
        // The counter lives only inside this lambda, so it covers the stepped frames and not the
        // work between two measurements.
        const AllocationCounter counter;
        Step(frames);
        return counter.Count();
    };
    // Idle frames may allocate too. Their count over the same 30 frames is the baseline, so the
    // test demands no extra allocations instead of none at all.
    const size_t idle = count(30);
    play();
    // Steps one frame past the opening, so that the cost of building the data and starting the
    // menu stays out of the count.
    Step();
    const size_t flown = count(30);
    RecordProperty("AllocationsWhilePiecesFly", static_cast<int>(flown));
    RecordProperty("AllocationsOfIdleFrames", static_cast<int>(idle));
    EXPECT_EQ(flown, idle);
}

} // namespace

namespace {

/// A store purchase of one item, revealed, with the account's store standing by to sell it again.
class BuyAgainTest : public RewardSequenceTest {
protected:
    // The base's set-up comes first because it loads the tables that the account needs. The
    // account made here replaces the base's and adds Key_Tutorial_Intro, without which there is no
    // offer.
    void SetUp() override {
        RewardSequenceTest::SetUp();
        test::CreateAccount({{"Cur_Soft", 20}, {"Cons_Whetstone", 3}, {"Key_Tutorial_Intro", 1}});
        m_Store = test::TestStore::Install();
        m_Bought = m_Store->AddItem("Store_Whetstone", "Cons_Whetstone_Dispenser");
        m_Bought->SetBuyAgain(true, {});
    }

    // Closes a reveal that is still open, so that each call starts with a closed menu and its own
    // context. A single reward makes the first step the last one, where the offer appears.
    Ref<RewardSequenceMenu> Reveal(const Ref<IRewardSequenceContext>& context) {
        const std::vector<Inventory::Entry> pairs{{"Cons_Tonic", 1}};
        if (const auto open = Menu<RewardSequenceMenu>(); open && open->IsOpen()) {
            open->CloseMenu();
            Settle();
        }
        const auto menu =
            Open(RewardSequenceMenuData::CreateCurrencyOrFullScreen(pairs, nullptr, context, nullptr, nullptr));
        EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
        Settle();
        return menu;
    }
    // All three have to agree: the offer takes the place of the close text, and the readout is
    // shown along with it.
    static bool Offers(const Ref<RewardSequenceMenu>& menu) {
        return FindShown(menu, "BuyAgain") && !FindShown(menu, "CloseText") && menu->ShowReadout();
    }

    Ref<test::TestStore> m_Store;
    Ref<StoreItemData> m_Bought;
};

TEST_F(BuyAgainTest, AStorePurchaseIsOfferedAgainInTheCloseTextsPlaceAndBackCloses) {
    const auto menu = Reveal(m_Bought);
    ASSERT_TRUE(Offers(menu));
    EXPECT_TRUE(FindShown(menu, "Buy"));
    EXPECT_FALSE(FindShown(menu, "Ad"));
    // While the offer is up, the tap area is switched off, so a press beside the button neither
    // closes the menu nor loses the offer. The back button closes it instead.
    EXPECT_FALSE(FindShown(menu, "Tap")->GetComponent<engine::Button>()->Interactable());
    Screenshot("reward-sequence-buy-again");

    TapAndSettle(menu, "Buy");
    ASSERT_EQ(m_Store->Purchases.size(), 1u);
    EXPECT_EQ(m_Store->Purchases[0].ItemID, "Store_Whetstone");
    EXPECT_TRUE(menu->IsOpen()) << "the reveal stays for the store to reopen it";

    TapAndSettle(menu, "Back");
    EXPECT_FALSE(menu->IsOpen());
}

TEST_F(BuyAgainTest, NoOfferWithoutTheTokenOrAStorePurchaseOrAPurchasableItem) {
    // Each of the three cases lacks one condition: first the purchase as context, then an item
    // that can be bought, then the key.
    EXPECT_FALSE(Offers(Reveal(nullptr)));
    EXPECT_TRUE(FindShown(Menu<RewardSequenceMenu>(), "CloseText"));

    m_Store->Purchasable.clear();
    EXPECT_FALSE(Offers(Reveal(m_Bought)));

    // Makes the item purchasable again, so that only the missing key can explain the last refusal.
    m_Store->Purchasable.insert("Store_Whetstone");
    test::CreateAccount({{"Cons_Whetstone", 3}});
    EXPECT_FALSE(Offers(Reveal(m_Bought)));
}

TEST_F(BuyAgainTest, AnItemThatCannotBeBoughtAgainOffersTheGroupsHighestPriority) {
    // The purchase names Store_Gone to be offered next, which can't be bought. The choice then
    // falls to the group, where priority 9 wins over 5 and over the item's own 1.
    m_Bought->SetBuyAgain(true, "Store_Gone");
    m_Store->AddItem("Store_Gone", "Cons_Whetstone_Dispenser", false);
    m_Bought->SetItemGroup("Grindstones", 1);
    for (const auto& [id, priority] : {std::pair{"Store_Five", 5}, std::pair{"Store_Nine", 9}}) {
        const auto item = m_Store->AddItem(id, "Cons_Whetstone_Dispenser");
        item->SetItemGroup("Grindstones", priority);
        item->SetBuyAgain(true, {});
    }
    const auto menu = Reveal(m_Bought);
    Ref<StoreItemData> offered;
    ASSERT_TRUE(menu->TryGetBuyAgainStoreItemData(offered));
    EXPECT_EQ(offered->ID(), "Store_Nine");
}

TEST_F(BuyAgainTest, AnItemSoldForMoneyShowsThePlatformsPriceInPlaceOfItsCost) {
    const auto costTexts = [](const Ref<RewardSequenceMenu>& menu) {
        std::vector<std::string> texts;
        for (const auto& text : FindShown(menu, "Buy")->GetComponentsInChildren<engine::Text>())
            texts.push_back(text->GetText());
        return texts;
    };
    // Read before the product ID is registered, so that both lists come from the same item and
    // differ only in how it is sold.
    const std::vector<std::string> forItems = costTexts(Reveal(m_Bought));
    m_Store->IAPIDs.emplace("Store_Whetstone", "quor.whetstone");
    const auto menu = Reveal(m_Bought);
    ASSERT_TRUE(Offers(menu));
    const std::vector<std::string> forMoney = costTexts(menu);
    EXPECT_NE(forMoney, forItems);
    EXPECT_THAT(forMoney, testing::Contains(Harnvik::IAPPurchaseManager::MissingPriceFallback))
        << "the platform here knows no price for the product";
}

TEST_F(BuyAgainTest, AnAdItemIsOfferedByItsAdButton) {
    m_Store->Ads.insert("Store_Whetstone");
    const auto menu = Reveal(m_Bought);
    ASSERT_TRUE(Offers(menu));
    // The ad button replaces the buy button, so just one of the two is shown.
    EXPECT_TRUE(FindShown(menu, "Ad"));
    EXPECT_FALSE(FindShown(menu, "Buy"));
}

TEST_F(BuyAgainTest, ShortOfGemsTheSubMenuSellsThemFirstAndThenTheItemIsBoughtWithItsContext) {
    // Leaves out the gems but keeps the key, so the offer still appears and only the payment falls
    // short.
    test::CreateAccount({{"Key_Tutorial_Intro", 1}});
    const auto menu = Reveal(m_Bought);
    ASSERT_TRUE(Offers(menu));
    TapAndSettle(menu, "Buy");
    ASSERT_EQ(m_Store->Purchases.size(), 1u);
    // Copies the pointer, because the second purchase is added to the same list and could move its
    // elements.
    const Ref<StorePurchaseContext> first = m_Store->Purchases[0].Context;
    ASSERT_TRUE(first && first->OnSubMenuPurchase);
    EXPECT_EQ(first->OverrideTransactionID.size(), 36u);

    // The sub-menu has sold the gems, and is still shown over the reveal.
    m_Store->SubMenuShown = true;
    const auto result = New<StorePurchaseResult>();
    result->Context = New<StorePurchaseContext>();
    // The reveal is closed before the callback runs, so the second purchase can't depend on the
    // menu still being open.
    menu->CloseMenu();
    Settle();
    first->OnSubMenuPurchase(result);
    Settle();
    EXPECT_FALSE(m_Store->SubMenuShown) << "the routine closes the sub-menu";
    ASSERT_EQ(m_Store->Purchases.size(), 2u);
    EXPECT_EQ(m_Store->Purchases[1].ItemID, "Store_Whetstone");
    // The context comes from the result of the sub-menu's purchase, not from the first attempt.
    EXPECT_EQ(m_Store->Purchases[1].Context, result->Context);
}

} // namespace

namespace {

class InsufficientFundsTest : public RewardSequenceTest {
protected:
    // Hides the base's Open. The number is the full amount needed and not the shortfall, which the
    // popup works out from what is held.
    Ref<InsufficientFundsPopup> Open(int32_t needed) {
        Menus()->OpenMenu<InsufficientFundsPopup>(New<InsufficientFundsData>("Cur_Soft", needed));
        Settle();
        return Menu<InsufficientFundsPopup>();
    }
};

TEST_F(InsufficientFundsTest, SaysWhatIsHeldNeededAndMissingAndLeadsToTheGroupThatSellsIt) {
    const auto store = test::TestStore::Install();
    store->GroupsForItems["Cur_Soft"] = "Group_Gold";
    const auto popup = Open(50);
    EXPECT_EQ(TextOf(popup, "Title"), "Not enough Gold");
    // The last text in the block is its number. The account holds 20 of the 50 needed, so the
    // block below says 30.
    EXPECT_EQ(FindShown(popup, "Owned")->GetComponentsInChildren<engine::Text>().back()->GetText(), "20");
    EXPECT_EQ(FindShown(popup, "Missing")->GetComponentsInChildren<engine::Text>().back()->GetText(), "30");
    EXPECT_EQ(TextOf(popup, "Message"), "Get more Gold in the shop.");
    Screenshot("insufficient-funds");
    TapAndSettle(popup, "Shop");
    EXPECT_FALSE(popup->IsOpen());
    // The popup records how it was left: this button gives go_to_shop, a click on the background
    // gives cancel.
    EXPECT_EQ(popup->ActionDone(), "go_to_shop");
    EXPECT_THAT(store->OpenedGroups, ElementsAre("Group_Gold"));
}

TEST_F(InsufficientFundsTest, AnItemThatNoGroupSellsHasNoButtonAndClosingLeadsNowhere) {
    // The store exists but knows no group for gold, so the popup opens with another message and
    // without the button.
    const auto store = test::TestStore::Install();
    const auto popup = Open(50);
    EXPECT_FALSE(FindShown(popup, "Shop"));
    EXPECT_EQ(TextOf(popup, "Message"), "You need more Gold. None is for sale now.");
    popup->BackgroundClick();
    Settle();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(popup->ActionDone(), "cancel");
    EXPECT_TRUE(store->OpenedGroups.empty());
    // An ID without an item is refused on opening, with no popup for a nameless currency.
    EXPECT_THROW(Menus()->OpenMenu<InsufficientFundsPopup>(New<InsufficientFundsData>("Nope", 1)),
                 engine::ArgumentException);
}

TEST_F(InsufficientFundsTest, DoesNotOpenWithoutAStore) {
    // Takes out any store that is set, so that the result doesn't depend on which tests ran
    // before.
    StoreService::SetInstance(nullptr);
    EXPECT_THROW(Menus()->OpenMenu<InsufficientFundsPopup>(New<InsufficientFundsData>("Cur_Soft", 1)),
                 engine::InvalidOperationException);
}

} // namespace

namespace {

TEST_F(RewardSequenceTest, TheStoreMenuUnderneathIsRefreshedBeforeTheSequenceCompletes) {
    const auto store = test::TestStore::Install();
    // Stays -1 until the callback runs. The callback copies the store's refresh count at that
    // moment, so a refresh that came after completion would leave 0 here.
    int refreshesAtCompletion = -1;
    const std::vector<Inventory::Entry> pairs{{"Cur_Soft", 5}};
    const auto menu = Open(RewardSequenceMenuData::CreateCurrencyOrFullScreen(
        pairs, nullptr, nullptr, [&] { refreshesAtCompletion = store->StoreMenuRefreshes; }, nullptr));
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(menu, "Single")); }, 3));
    Settle();
    Next(menu, "Single");
    EXPECT_EQ(refreshesAtCompletion, 1);

    AddTopBar();
    // Set back so that the wait below ends with the second completion and not with the value left
    // by the first.
    refreshesAtCompletion = -1;
    RewardSequenceUtil::PlaySequenceMenu(New<CurrencySequenceMenuData>(
        ::RewardType::CurrencyOrFullScreen, pairs, [&] { refreshesAtCompletion = store->StoreMenuRefreshes; },
        nullptr));
    ASSERT_TRUE(StepUntil([&] { return refreshesAtCompletion >= 0; }, 5));
    // The store's count runs on over both menus, so 2 means that the fly-in refreshed the store
    // once more before it completed.
    EXPECT_EQ(refreshesAtCompletion, 2);
}

} // namespace
