/*
 * Drives the menu that ends a battle through its two submenus, the revive offer and the results,
 * and checks what they show, when their controls appear and what they do to the account and to
 * battle time. The fixtures create an account, some after loading tables of their own, add the
 * menu, open it with a BattleCompleteMenuData and advance it by frames or seconds. What the menu
 * should show is put in place before it opens, or the menu is reopened after a change. The grid
 * layout and the toast list are tested on their own, without a menu.
 */
#include "run/ui/battle_complete_menu.h"

#include <gmock/gmock.h>

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "app/states/game_state_manager.h"
#include "combat/abilities/ability_data.h"
#include "core/build_config.h"
#include "engine/base/format.h"
#include "engine/base/json.h"
#include "engine/gfx/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/rect_transform.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_data.h"
#include "items/keys/item_source_data.h"
#include "items/keys/key_catalog.h"
#include "items/rewards/bonus_reward_list_item.h"
#include "liveops/challenges/account_achievements.h"
#include "liveops/challenges/achievement_challenge_controller.h"
#include "liveops/challenges/challenge_overlay_menu.h"
#include "liveops/challenges/challenge_toast_data.h"
#include "liveops/events/account_events.h"
#include "liveops/events/components/event_component_challenges.h"
#include "liveops/events/event_state.h"
#include "liveops/features/feature_manager.h"
#include "liveops/features/feature_token_data.h"
#include "liveops/tasks/task_commands.h"
#include "meta/outfits/ui/outfit_perk_views.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_result.h"
#include "run/battle_timer.h"
#include "run/ui/battle_complete_submenu.h"
#include "run/ui/revive_submenu.h"
#include "store/purchases/store_purchase.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/item_test.h"
#include "support/menu_test.h"
#include "support/parked_state.h"
#include "support/running_event.h"
#include "support/test_ad_service.h"
#include "support/test_run.h"
#include "support/test_store.h"
#include "ui/buttons/uber_button.h"

namespace {

// Nine cards need 5 columns to stay within two rows, half of nine rounded up, and twelve need 6.
// Eight fill two rows of the four columns asked for. Up to four cards make a single row, which
// sits in the middle instead of at the top, and no cards at all still give four columns.
TEST(ResultsGridLayoutTest, MoreCardsThanAScreenMakeTwoCentredRows) {
    struct Case {
        int cards;
        int columns;
        engine::TextAnchor alignment;
    };
    for (const Case& c : {Case{9, 5, engine::TextAnchor::UpperCenter}, Case{12, 6, engine::TextAnchor::UpperCenter},
                          Case{8, 4, engine::TextAnchor::UpperCenter}, Case{4, 4, engine::TextAnchor::MiddleCenter},
                          Case{0, 4, engine::TextAnchor::MiddleCenter}}) {
        const auto layout = ResultsGridLayout::For(c.cards, 4, 8);
        EXPECT_EQ(layout.Columns, c.columns) << c.cards;
        EXPECT_EQ(layout.Alignment, c.alignment) << c.cards;
    }
}

// The first three toasts fill the list. 0.1 is below the lowest, 0.2, and is refused; 0.7 replaces
// 0.2; the last 0.5 only equals the lowest kept and is refused as well, so a tie favours what is
// already there.
TEST(ChallengeToastListTest, AFullListKeepsTheHighestAndReplacesOnlyTheFirstLowest) {
    ChallengeToastList list(3);
    std::vector<bool> taken;
    for (const float priority : {0.2f, 0.9f, 0.5f, 0.1f, 0.7f, 0.5f})
        taken.push_back(list.TryAddChallengeToast({nullptr, priority}));
    EXPECT_EQ(taken, (std::vector<bool>{true, true, true, false, true, false}));
    std::vector<float> kept;
    for (const auto& toast : list.Toasts()) kept.push_back(toast.Priority);
    // The newcomer takes the slot of the toast it replaced, so 0.7 stands first. The list is not
    // sorted by priority.
    EXPECT_EQ(kept, (std::vector<float>{0.7f, 0.9f, 0.5f}));
}

// Opens the menu for an account without a run of its own. Each test passes the menu its data
// directly, so the results can be checked without playing a battle.
class BattleCompleteMenuTest : public MenuTest {
protected:
    // The account has to exist before the content and the menus are built. The menu is added
    // closed, and each test opens it when its own state is ready.
    void SetUp() override {
        test::CreateAccount(test::Wearing());
        // The content that the hero's picture is loaded from.
        test::StartContent();
        MenuTest::SetUp();
        AddMenus(R"(/Complete: { template: "BattleCompleteMenu" })");
        m_Menu = Menu<BattleCompleteMenu>();
        ASSERT_TRUE(m_Menu);
    }

    // The results have a single visible control, and its text tells whether a tap would skip the
    // sequence or close the menu.
    std::string ButtonText() const {
        return FindShown(m_Menu, "Continue")->GetComponentInChildren<engine::Text>()->GetText();
    }

    Ref<BattleCompleteMenu> m_Menu;
};

TEST_F(BattleCompleteMenuTest, TheResultsHoldTheBattleAndTheirOneControlFirstSkipsThenCloses) {
    // The timer runs before the menu opens, so the test can see that opening pauses it and closing
    // lets it go on.
    BattleTimer timer;
    timer.Start();
    Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(true, true));
    Step();
    EXPECT_TRUE(m_Menu->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::BattleComplete);
    ASSERT_TRUE(FindShown(m_Menu, "Results"));
    EXPECT_TRUE(FindShown(m_Menu, "Nothing")) << "a run without rewards says so";
    EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(FindShown(m_Menu, "Picture")); }))
        << "the hero's picture shows once her model has loaded";
    EXPECT_EQ(ButtonText(), "Tap to skip");
    // While the sequence plays, the visible control only skips; the one that leads out must stay
    // inactive until the sequence is over.
    EXPECT_FALSE(m_Menu->MainMenuButton()->IsActive());

    // The sequence waits in real time while the battle stands still; a tap skips it, and the close control follows.
    TapAndSettle(m_Menu, "Continue");
    EXPECT_TRUE(m_Menu->Results()->SequenceSkipped());
    StepFor(1.0f);
    EXPECT_TRUE(m_Menu->MainMenuButton()->IsActive());
    EXPECT_EQ(ButtonText(), "Tap to close");
    Screenshot("battle-complete");

    m_Menu->CloseMenu();
    Settle();
    // Closing has to undo both holds that opening placed, on the time scale and on the battle
    // timer, or the game would stay frozen behind the menu.
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(timer.IsPaused());
}

// Nobody taps here, so the sequence runs its full length. The close control must still be inactive
// after 3.5 seconds and active by 4.5.
TEST_F(BattleCompleteMenuTest, WithoutASkipTheCloseControlComesAfterTheRewards) {
    Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, false));
    StepFor(3.5f);
    EXPECT_FALSE(m_Menu->MainMenuButton()->IsActive());
    StepFor(1.0f);
    EXPECT_TRUE(m_Menu->MainMenuButton()->IsActive());
    EXPECT_FALSE(m_Menu->Results()->SequenceSkipped());
}

TEST_F(BattleCompleteMenuTest, TheResultsToastTheAchievementsThatTheRunMovedOn) {
    // In a battle the counts wait for its end.
    test::EnterParkedState(GameState::Battle);
    const Ref<AchievementChallengeController> achievements =
        Director::Get<AccountAchievements>()->ChallengeController();
    AchievementStateServer state;
    state.current_progress = {{"Ach_Foes", 4}};
    // The server's value becomes the confirmed base of 4. The 3 added next stay pending, and that
    // difference is what the results toast as a move from 4 to 7.
    achievements->UpdateFromServer(state);
    ASSERT_TRUE(achievements->TryModifyChallengeProgress("Ach_Foes", 3));
    Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, false));
    StepFor(3.5f);
    // The level achievement counts the account's level as it starts, so it has moved too.
    const auto& toasts = m_Menu->Results()->ChallengeToasts().Toasts();
    // The toast is looked up by its text because the list may hold other achievements, in an order
    // this test does not depend on.
    const auto foes = std::ranges::find_if(
        toasts, [](const ChallengeToast& toast) { return toast.Data->LocalizedToast() == "Foes defeated"; });
    ASSERT_NE(foes, toasts.end());
    EXPECT_EQ(foes->Data->StartingValue(), 4);
    EXPECT_EQ(foes->Data->EndingValue(), 7);
    EXPECT_FLOAT_EQ(foes->Priority, 0.4f);
    const auto overlay = Menu<ChallengeOverlayMenu>();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_EQ(overlay->Widgets().front()->GetComponentInChildren<engine::Text>()->GetText(), "Achievements");
}

/// A running event "Ev" whose first day counts rooms twice under the same conditions, quick rooms, and foes, and
/// whose second day, still ahead, counts foes too.
class EventChallengeToastsTest : public BattleCompleteMenuTest {
protected:
    void SetUp() override {
        const std::string row = ",Add,{0},0,EvCh_Harvest_Coins,TXT_EvC_Rooms,TXT_EvC_Origin,TXT_EvC_Rooms_Toast,";
        // The tables must be in place before the base set-up creates the account, and the harvest
        // challenges can be held only after both.
        test::LoadAccountTables(
            {{"EventChallengeData",
              "ID,ScheduleID,PlayerProperty,OnPropertyProgress,TargetValue,InitialValue,RewardDispenserID,"
              "DescriptionLoc,OriginLoc,ToastLoc,Condition01,Condition02\n" +
                  Format("Rooms,EvChS_Harvest_Day1,RoomClear" + row + ",\n", 10) +
                  Format("RoomsAgain,EvChS_Harvest_Day1,RoomClear" + row + ",\n", 20) +
                  Format("QuickRooms,EvChS_Harvest_Day1,RoomClear" + row + "Cond_QuickRoom,\n", 4) +
                  Format("Foes,EvChS_Harvest_Day1,Kills" + row + ",\n", 50) +
                  Format("LaterFoes,EvChS_Harvest_Day2,Kills" + row + ",", 30)}});
        BattleCompleteMenuTest::SetUp();
        m_Challenges = test::HoldHarvestChallenges();
        ASSERT_TRUE(m_Challenges);
    }

    // Sets the challenge's progress to the given value instead of adding to it. A challenge that
    // cannot be found or refuses the value fails here and not later in the toasts.
    void Move(const char* challenge, int32_t value) {
        Ref<EventChallengeInfo> info;
        ASSERT_TRUE(m_Challenges->TryGetChallengeInfo(challenge, info));
        ASSERT_TRUE(m_Challenges->TrySetChallengeProgress(info, value, false));
    }

    Ref<EventComponentChallengesController> m_Challenges;
};

TEST_F(EventChallengeToastsTest, TheResultsToastEachMovedChallengeOfAnOpenDayOnceForWhatItCounts) {
    test::EnterParkedState(GameState::Battle);
    // The expected priority is the progress divided by the target: 9 of 10 rooms give 0.9 and 4 of
    // 4 quick rooms give 1.0. The second rooms challenge stands at 5 of 20, behind the first, and
    // yields no toast of its own.
    Move("Rooms", 9);
    Move("RoomsAgain", 5);
    Move("QuickRooms", 4);
    Move("LaterFoes", 2);
    Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, false));
    StepFor(3.5f);

    struct Toast {
        std::string Title;
        std::string Text;
        int32_t From;
        int32_t To;
        float Priority;
        // The defaulted comparison lets the whole list be checked at once, including its order and
        // that nothing else is in it.
        bool operator==(const Toast&) const = default;
    };
    std::vector<Toast> toasts;
    for (const ChallengeToast& toast : m_Menu->Results()->ChallengeToasts().Toasts()) {
        // The results share one list among all kinds of toasts, so those that do not come from the
        // event are left out of the comparison.
        if (!Cast<EventChallengeToastData>(toast.Data)) continue;
        toasts.push_back({toast.Data->LocalizedTitle(), toast.Data->LocalizedToast(), toast.Data->StartingValue(),
                          toast.Data->EndingValue(), toast.Priority});
    }
    // The second rooms challenge counts what the first does and shares its toast; the quick rooms are counted under
    // a condition of their own. Foes did not move, and the second day's are not open yet.
    EXPECT_EQ(toasts, (std::vector<Toast>{{"Harvest Festival", "Clear 10 rooms", 0, 9, 0.9f},
                                          {"Harvest Festival", "Clear 4 rooms", 0, 4, 1.0f}}));
    const auto overlay = Menu<ChallengeOverlayMenu>();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->IsOpen());
}

// The local progress and the server's state both stand at 3, which leaves no difference to show.
// The confirmation comes before the menu opens, as the toasts are gathered from what is pending
// then.
TEST_F(EventChallengeToastsTest, WhatTheServerConfirmedIsNoLongerToasted) {
    Move("Rooms", 3);
    EventComponentStateServer confirmed;
    confirmed.component_id = "EvCh_Harvest";
    confirmed.state_json = engine::Json::Parse(R"({"current_progress": {"Rooms": 3}})");
    m_Challenges->UpdateFromServer(confirmed);
    test::EnterParkedState(GameState::Battle);
    Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, false));
    Step();
    // Toasts of other kinds are allowed here; only one from the event would mean that confirmed
    // progress was shown again.
    for (const ChallengeToast& toast : m_Menu->Results()->ChallengeToasts().Toasts())
        EXPECT_FALSE(Cast<EventChallengeToastData>(toast.Data)) << toast.Data->LocalizedToast();
}

/// A death with a revive left, on an account that has unlocked the offer.
class ReviveOfferTest : public MenuTest {
protected:
    // Takes the place of SetUp, because each test needs its own countdown length, held items and
    // ad price in the tables before the account is created. It ends with the offer open and one
    // frame stepped. An empty adReviveCost leaves the ad revive without a price, while "AdCost"
    // makes it cost one Cur_ReviveAds.
    void Start(float seconds, const Inventory& held, const char* adReviveCost = "") {
        test::LoadAccountTables(
            {{"GlobalTunableData", "ID,Value\nItemMaxLimit,999\nWaitForReviveSec," + engine::ToString(seconds)},
             {"ItemSetData",
              "ID,GroupID,ItemID,Quantity\nItemCost,ItemCost,Cur_Revive,1\nGemCost,GemCost,Cur_Hard,30\n"
              "AdCost,AdCost,Cur_ReviveAds,1"},
             {"ItemDispenserData", test::DispenserColumns +
                                       "\nRevive,Item,ItemCost,Battle,Cur_Revive,0,,\n"
                                       "ReviveHard,Item,GemCost,Battle,Cur_Revive,0,,\nAd_Revive,Item," +
                                       adReviveCost + ",Battle,Cur_ReviveAds,1,,"}});
        Inventory items = held;
        // The key unlocks the offer, so it is added to whatever the test holds; without it the
        // tests would be checking a locked feature.
        items.Increase("Key_ReviveUnlocked", 1);
        test::CreateAccount(test::Wearing(items));
        test::StartContent();
        MenuTest::SetUp();
        AddMenus(R"(/Complete: { template: "BattleCompleteMenu" })");
        m_Menu = Menu<BattleCompleteMenu>();
        Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, true));
        Step();
    }
    // Left empty on purpose of order: the base set-up runs inside Start, after the tables and the
    // account.
    void SetUp() override {}

    Ref<ReviveSubmenu> Offer() const { return m_Menu->Revive(); }
    std::string Seconds() const { return Offer()->CountDownText()->GetText(); }
    bool Shown(std::string_view name) const { return static_cast<bool>(FindShown(m_Menu, name)); }

    // Brings an item to an exact quantity by applying the difference, which may be negative, hence
    // the signed transaction. Going from 10 to 40 applies 30, and no transaction is made when the
    // quantity is already right.
    static void SetHeld(const char* item, int count) {
        const int delta = count - QuorAccount::Inventory()->GetKeyQuantity(item);
        if (delta != 0)
            QuorAccount::Inventory()->ApplyTransaction(New<InventoryTransaction>(
                InventoryTransaction::DeltaType::Signed, ItemSourceData::Cheat(), item, delta));
    }
    // The offer's controls are chosen when it is set up, so a changed build flavour, key or item
    // count is checked on a fresh opening.
    void Reopen() {
        m_Menu->CloseMenu();
        Settle();
        Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, true));
        Step();
    }

    Ref<BattleCompleteMenu> m_Menu;
};

// The text drops the fraction of the seconds left. One frame after a start at 10 it reads 9, five
// seconds later a little under 5 are left and it reads 4, and a further 5.1 seconds pass the end.
TEST_F(ReviveOfferTest, TheCountdownShowsWholeSecondsAndEndsOnTheResults) {
    Start(10, {});
    ASSERT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::Revive);
    EXPECT_EQ(Seconds(), "9");
    StepFor(5);
    EXPECT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::Revive);
    EXPECT_EQ(Seconds(), "4");
    Screenshot("revive-offer");
    StepFor(5.1f);
    EXPECT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::BattleComplete);
    EXPECT_TRUE(Shown("Results"));
    EXPECT_EQ(engine::Time::TimeScale(), 0) << "the battle stays held under the results";
}

// A countdown of zero seconds stands for the missing tunable: it has run out by the next step, so
// the results follow without a wait.
TEST_F(ReviveOfferTest, WithoutTunablesTheResultsComeAtOnce) {
    Start(0, {});
    Step();
    EXPECT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::BattleComplete);
}

TEST_F(ReviveOfferTest, ARevivePaidForFreezesTheCountdownAndBringsTheHeroBackOnce) {
    Start(3, {});
    int revives = 0;
    BattleMessage::RegisterAction(BattleMessage::Type::ReviveTriggered, [&](const NullMessageData&) { ++revives; });
    // The ad is being watched: the countdown stands still, and a second press is ignored.
    Offer()->OnAdReviveButton();
    Offer()->OnAdReviveButton();
    EXPECT_TRUE(Offer()->IsTryingToRevive());
    // Four seconds are longer than the whole countdown of three, so the offer could not still be
    // open had the countdown kept running.
    StepFor(4);
    EXPECT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::Revive) << "the countdown must not end a revive under way";
    // A menu over the offer closes, and the offer is set up again: the request stays under way.
    Offer()->OnSetup();
    EXPECT_TRUE(Offer()->IsTryingToRevive());
    StepFor(4);
    EXPECT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::Revive);

    // Granted: the offer fades out, the hero comes back, and the battle goes on.
    Offer()->OnAdTransactionSuccess({});
    StepFor(0.3f);
    EXPECT_EQ(revives, 0) << "the revive waits for its presentation";
    Settle();
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(m_Menu->IsOpen());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(ReviveOfferTest, AnAdRevivePlaysOneVideoAndOneThatFailsEndsOnTheResults) {
    Start(3, {{"Cur_ReviveAds", 1}}, "AdCost");
    const auto ads = test::TestAdService::Install();
    // A held answer keeps the video open until Finish is called, which gives the test time to tap
    // again and to outlast the countdown.
    ads->NextAnswer = test::TestAdService::Answer::Held;
    // The template's own key is one the account lacks, so the field is pointed at the key that
    // Start grants. The control is chosen on opening, so this takes effect with the Reopen below.
    test::SetField(*Offer(), "m_UnlockTokenAdReviveButton", std::string("Key_ReviveUnlocked"));
    Reopen();
    ASSERT_TRUE(Shown("Watch")) << "where there are ads, the offer is a video";
    EXPECT_FALSE(Shown("Free"));
    TapAndSettle(m_Menu, "Watch");
    TapAndSettle(m_Menu, "Watch");
    EXPECT_EQ(ads->Shown.size(), 1u) << "one video for two taps";
    EXPECT_TRUE(Offer()->IsTryingToRevive());
    StepFor(4);
    EXPECT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::Revive) << "the countdown waits for the video";

    // A video that fails grants nothing, and the offer does not come back for another try: the
    // menu moves on to the results.
    ads->Finish(false);
    Step();
    EXPECT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::BattleComplete);
    Core::BuildConfig::Current().Flavour = Core::BuildFlavour::Tavorin;
}

TEST_F(ReviveOfferTest, GemsBoughtInTheSubStorePayOnlyOnceTheirPurchaseHasCompleted) {
    Start(10, {{"Cur_Hard", 10}});
    const auto store = test::TestStore::Install();
    // Reports the outcome of a purchase as the store would and steps one frame, so that the offer
    // can react before the next check.
    const auto answer = [&](StorePurchaseFailureReason reason) {
        store->OnOneClickPurchase(New<StorePurchaseResult>(nullptr, nullptr, reason));
        Step();
    };
    // 30 gems cost, 10 held: the sub-store sells the 20 missing, and the countdown waits for it.
    Offer()->OnAffordFail();
    EXPECT_THAT(store->OneClickExchanges, testing::ElementsAre("Cur_Hard 20 "));
    StepFor(3);
    // The reading is the same as right after opening, although three seconds have passed: the
    // countdown is frozen while the sub-store is up.
    EXPECT_EQ(Seconds(), "9");

    // Cancelled, or not yet completed: nothing is spent, and a cancel closes the sub-store.
    answer(StorePurchaseFailureReason::UserCancelled);
    EXPECT_FALSE(store->SubMenuShown);
    EXPECT_FALSE(Offer()->IsTryingToRevive());
    StepFor(1);
    EXPECT_EQ(Seconds(), "8") << "the countdown goes on once the sub-store is gone";
    Offer()->OnAffordFail();
    // A purchase still in progress is no payment yet, so it must not start the revive either.
    answer(StorePurchaseFailureReason::PurchaseInProgress);
    EXPECT_FALSE(Offer()->IsTryingToRevive());

    // The gems arrived: once the purchase has opened what shows them (a frame later), the revive's spend goes out, to
    // a transport that this test has not started.
    Offer()->OnAffordFail();
    // The balance is raised before the result is reported, so that the 30 gems of the price are
    // really held when the purchase counts as complete.
    SetHeld("Cur_Hard", 40);
    store->OnOneClickPurchase(New<StorePurchaseResult>(nullptr, nullptr, StorePurchaseFailureReason::None));
    // Success alone does not start the revive within the same call; it takes the frames stepped
    // below.
    EXPECT_FALSE(Offer()->IsTryingToRevive());
    Step();
    Step();
    EXPECT_TRUE(Offer()->IsTryingToRevive());
    TakeErrors();
}

TEST_F(ReviveOfferTest, TheControlsFollowTheAdsTheItemsHeldAndWhatCanBePaid) {
    // The ad revive is given a price here, so the number of ad tokens held decides whether it can
    // be offered.
    Start(10, {}, "AdCost");
    // Each row pairs a build flavour and two quantities with the controls expected. In the first
    // flavour 2 revives show the item control and 0 show none, whatever the ad tokens. In the
    // second, one ad token shows the ad control and none hides it, even with 2 revives held.
    struct Case {
        Core::BuildFlavour flavour;
        int revives, adTokens;
        bool item, ad;
    };
    using enum Core::BuildFlavour;
    // A new account has the store feature locked, so hard currency is never offered here; the ad key of the
    // template is one that no account holds.
    const Case cases[] = {
        {Publisher, 2, 1, true, false},
        {Publisher, 0, 1, false, false},
        {Tavorin, 2, 1, false, true},
        {Tavorin, 2, 0, false, false},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        Core::BuildConfig::Current().Flavour = c.flavour;
        // Both quantities are set before the menu is reopened, and each row sets both, so no row
        // depends on what the one before left behind.
        SetHeld("Cur_Revive", c.revives);
        SetHeld("Cur_ReviveAds", c.adTokens);
        Reopen();
        ASSERT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::Revive);
        EXPECT_EQ(Shown("Item"), c.item);
        EXPECT_FALSE(Shown("Gems"));
        EXPECT_EQ(Shown("Ad"), c.ad);
        // Declining has to be possible in every case, including the rows where nothing can be
        // paid.
        EXPECT_TRUE(Shown("Decline"));
        // The counter has already moved past the current row, so 3 means the third one, where the
        // ad control is shown.
        if (row == 3) {
            StepFor(1);
            Screenshot("revive-free");
        }
    }
    // The build config is shared between tests, so the flavour is set explicitly at the end
    // instead of being left to whatever the last row used.
    Core::BuildConfig::Current().Flavour = Tavorin;
}

} // namespace

/// The rooms that the revive offer and the results count in a run of the chapter "Test".
class RunProgressTextsTest : public MenuTest {
protected:
    // Derived fixtures replace what the account holds. The call is made from SetUp, after
    // construction, so the override is the one that is used.
    virtual Inventory Held() const { return {{"Key_ReviveUnlocked", 1}}; }
    // The tables come first, then the account, and the run is started last because it needs the
    // chapter from the tables and a loadout from the account.
    void SetUp() override {
        test::SheetTexts sheets = test::ChapterSheets(3, 3);
        // Replaces the tunables if the chapter's sheets bring their own, so the countdown is 10
        // seconds either way and does not run out while the offer is being read.
        sheets.insert_or_assign("GlobalTunableData", "ID,Value\nItemMaxLimit,999\nWaitForReviveSec,10");
        test::LoadAccountTables(sheets);
        test::CreateAccount(test::Wearing(Held()));
        test::StartContent();
        MenuTest::SetUp();
        AddMenus(R"(/Complete: { template: "BattleCompleteMenu" })");
        m_Menu = Menu<BattleCompleteMenu>();
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        // The run is only stored: the test stays out of the battle state.
        GameStateManager::RequestState(GameState::None);
    }

    // Looks only among what is shown, so the same name can stand for the text of the offer or of
    // the results, depending on which submenu is up.
    std::string TextOf(std::string_view name) const {
        return FindShown(m_Menu, name)->GetComponent<engine::Text>()->GetText();
    }

    Ref<BattleCompleteMenu> m_Menu;
};

// The completed index runs from -1, before any room, over 0 for the gate room to 1 and 2. Both -1
// and 0 read as no rooms and set no record, while 1 already does.
TEST_F(RunProgressTextsTest, ARunBeforeItsFirstRoomReadsNoRoomsAndSetsNoRecord) {
    struct Case {
        int completed;
        const char* offer;
        const char* reached;
        bool record;
    };
    // Without a chapter director the offer's last room reads 0. The chapter was never played, and a run that left
    // only the gate room behind has cleared no room to call a record.
    for (const Case& c : {Case{-1, "0 / 0", "0", false}, Case{0, "0 / 0", "0", false}, Case{1, "1 / 0", "1", true},
                          Case{2, "2 / 0", "2", true}}) {
        SCOPED_TRACE(c.completed);
        // The index goes into the stored run before the menu opens, so the offer and the results
        // reached through Decline both show the same value.
        Director::Get<AccountBattle>()->Context()->SetCompletedRoomIndex(c.completed);
        Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, true));
        Step();
        ASSERT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::Revive);
        EXPECT_EQ(TextOf("Rooms"), c.offer);
        TapAndSettle(m_Menu, "Decline");
        ASSERT_EQ(m_Menu->CurrentSubMenu(), SubMenuType::BattleComplete);
        EXPECT_EQ(TextOf("Rooms"), c.reached);
        EXPECT_EQ(static_cast<bool>(FindShown(m_Menu, "NewRecord")), c.record);
        m_Menu->CloseMenu();
        Settle();
    }
}

/// An account that has the first outfit and not yet its first perk.
class ResultsPerksTest : public RunProgressTextsTest {
protected:
    // Holds the outfit and its rank key but not the perk, so the perk can only come from the
    // results. The revive key of the base is left out, as these tests never open the offer.
    Inventory Held() const override { return {{"Fit_Default", 1}, {"Fit_Default_rankKey", 1}}; }

    /// The names on the perk cards shown.
    std::vector<std::string> PerkCards() const {
        // The names are read from the perk entries below the results, so an empty list means that
        // no card is left there.
        std::vector<std::string> names;
        for (const auto& entry : m_Menu->Results()->GetComponentsInChildren<PerkEntry>())
            names.push_back(entry->GetTransform()->Find("Title")->GetComponent<engine::Text>()->GetText());
        return names;
    }
};

TEST_F(ResultsPerksTest, AClearedChapterUnlocksItsPerksOnTheResultsAndAnotherRunShowsNone) {
    const auto result = Director::Get<AccountBattle>()->Result();
    // Rooms are completed one by one until the result itself reports the chapter as cleared. The
    // limit of 10 ends the loop if that never happens, and the assertion below then fails instead
    // of the test hanging.
    for (int room = 0; room < 10 && !result->ChapterCompletedSuccessfully(); ++room)
        result->CompleteRoom(room, "Room" + engine::ToString(room), 0);
    ASSERT_TRUE(result->ChapterCompletedSuccessfully());

    Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(true, false));
    Step();
    // The first rank's perk, of the ability "HealthBoost".
    EXPECT_EQ(PerkCards(), (std::vector<std::string>{AbilityDB::Get("HealthBoost")->LocalizedName()}));
    // The perk is not just displayed: its key is in the inventory one frame after the menu opened.
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Perk_Def_1"), 1);
    StepFor(5);
    Screenshot("results-perk");
    m_Menu->CloseMenu();
    Settle();

    // A run that did not clear its chapter unlocks nothing and shows no perk of the one before.
    Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, false));
    Step();
    EXPECT_TRUE(PerkCards().empty());
}

namespace {

TEST_F(RunProgressTextsTest, EveryRewardCardLiesInsideTheScreenHoweverManyTheRunEarned) {
    std::vector<std::string> items;
    for (const char* id : {"Cur_Soft", "Cur_Hard", "Cur_XP", "Material_Iron", "Material_Rune", "Cur_ChestKey",
                           "Cur_ReviveAds", "Cur_DailyTasks", "Cur_WeeklyTasks", "Cur_DailyDash", "Cur_Relic",
                           "Cur_Talent", "Cur_Gear", "AdKey_Wheel", "Key_ReviveUnlocked"}) {
        // IDs that the catalog does not know are dropped, so each remaining one can be granted and
        // expected as a card.
        if (Ref<ItemData> item; KeyCatalog::TryGetFromCatalog(id, item)) items.emplace_back(id);
    }
    // At least 10 items make the last count below larger than 9, so that the three runs really
    // differ in size.
    ASSERT_GE(items.size(), 10u);
    const Vector2 screen = engine::Screen::Size();
    for (const size_t count : {size_t{3}, size_t{9}, items.size()}) {
        SCOPED_TRACE(count);
        // A new run for each count starts with an empty result. Otherwise the rewards of the
        // previous count would be added to this one and the number of cards would be wrong.
        AccountBattle::StartNewBattle(BattleContext::CreateCampaign(Loadout::CreateForBattle(), "Test", "1", {}));
        GameStateManager::RequestState(GameState::None);
        const Ref<BattleResult> result = Director::Get<AccountBattle>()->Result();
        for (size_t i = 0; i < count; ++i) {
            // Each transaction brings a different item, so none can merge with another and the
            // number of cards equals the count.
            result->AddTransaction(
                New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, ItemSourceData::Battle(), items[i], 5));
        }
        Menus()->OpenMenu<BattleCompleteMenu>(New<BattleCompleteMenuData>(false, false));
        Step();
        // The tap skips the sequence, so all cards are in place before they are counted and
        // measured.
        TapAndSettle(m_Menu, "Continue");
        std::vector<Ref<BonusRewardListItem>> cards;
        for (const auto& card : m_Menu->Results()->GetComponentsInChildren<BonusRewardListItem>()) {
            // Cards that are not active in the hierarchy are skipped, as they are not on the
            // screen and must not affect the count or the bounds.
            if (card->GetSceneObject()->ActiveInHierarchy()) cards.push_back(card);
        }
        EXPECT_EQ(cards.size(), count);
        // The experience, all of it the chapter's bonus here, is marked as such on its own card.
        int badges = 0;
        for (const auto& card : cards) {
            if (FindShown(card, "ChapterBonus")) ++badges;
        }
        // Exactly one is expected at each size, because Cur_XP is third in the list and so belongs
        // even to the run of three rewards.
        EXPECT_EQ(badges, 1);
        // The two start at opposite infinities, so the first corner sets both. They hold the
        // smallest and the largest y of all the cards.
        float top = std::numeric_limits<float>::infinity();
        float bottom = -top;
        for (const auto& card : cards) {
            for (const Vector3& corner : engine::AsRect(*card->GetTransform())->WorldCorners()) {
                EXPECT_GE(corner.x, 0) << card->GetSceneObject()->Name();
                EXPECT_LE(corner.x, screen.x) << card->GetSceneObject()->Name();
                top = std::min(top, corner.y);
                bottom = std::max(bottom, corner.y);
            }
        }
        // The cards stay in their panel, clear of the control below it.
        const auto button = engine::AsRect(*FindShown(m_Menu, "Continue")->GetTransform())->WorldCorners();
        // Every corner of the control has to lie wholly beyond the cards' range of y, on either
        // side. Taking the minimum and maximum of both bounds makes the check independent of which
        // way y grows.
        for (const Vector3& corner : button) {
            EXPECT_TRUE(corner.y > std::max(top, bottom) || corner.y < std::min(top, bottom)) << corner.y;
        }
        if (count == items.size()) Screenshot("results-many-rewards");
        m_Menu->CloseMenu();
        Settle();
    }
}

} // namespace
