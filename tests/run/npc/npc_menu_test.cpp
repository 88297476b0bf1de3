/*
 * Opens NPC menus over the starter tables, calls their handlers directly in place of taps, ads and
 * server replies, and checks what the menus hand back. The fixture loads content, tables and an
 * account, then registers the menu templates; the open helper ties a menu to the test's outcome
 * log. What a menu hands back ends up in that log, so the tests count its entries to show that a
 * second press, a late success or a failure adds none. The wheel tests also follow the prize into
 * the inventory messages, the prize line and the final angle.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "account/account_inventory.h"
#include "account/prefs/account_prefs.h"
#include "account/quor_account.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "fx/filters/graphic_filter.h"
#include "items/display/item_dispenser_display_summary.h"
#include "items/inventory_transaction.h"
#include "items/item_commands.h"
#include "items/keys/item_data.h"
#include "items/rewards/reward_sequence_menu.h"
#include "run/battle_message.h"
#include "run/npc/npc.h"
#include "run/npc/npc_choice_menus.h"
#include "run/npc/npc_data.h"
#include "run/npc/npc_menu_widgets.h"
#include "run/npc/npc_wheel_menu.h"
#include "store/ads/ad_manager.h"
#include "support/account_test.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/npc_test.h"
#include "support/tables.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using Source = NpcReward::AnalyticsSourceNpc;

/// The starter NPC menus and tables, without a hero: the menus show their offers but record none.
class NpcMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::StartContent();
        test::LoadStarterTables();
        test::CreateAccount();
        ASSERT_TRUE(StepUntil([] { return GraphicFilter::Instance()->IsLoadingDone(); }));
        AddMenus(R"(/NpcWheelMenu: { template: "NpcWheelMenu" }, /NpcAngelMenu: { template: "NpcAngelMenu" },
                    /NpcDemonMenu: { template: "NpcDemonMenu" }, /NpcMasterMenu: { template: "NpcMasterMenu" })");
    }

    // Builds the NPC from its two table rows and lets the menu settle, so whatever it does while
    // opening has happened by the return. A menu may refuse its NPC and close within that time; a
    // test of that case looks at the log and the menu manager, not at the returned reference.
    template <class T>
    Ref<T> Open(const std::string& npcID, const std::string& encounterID) {
        const auto npc = Npc::Create(NpcDB::Get(npcID), NpcEncounterDB::Get(encounterID));
        const auto data =
            New<NpcMenuData>(npc, Bind(m_Log, &test::OutcomeLog::OnCollect), Bind(m_Log, &test::OutcomeLog::OnAction));
        Menus()->OpenMenu<T>(data);
        Settle();
        return Menu<T>();
    }

    // Shared by all menus that one test opens: a test that opens a second one either clears the
    // outcomes first or counts on from the earlier ones.
    Ref<test::OutcomeLog> m_Log = New<test::OutcomeLog>();
};

TEST_F(NpcMenuTest, TheLuckyWheelGivesItsRewardLandsOnItAndLeavesAWayOut) {
    std::vector<Ref<InventoryTransaction>> given;
    BattleMessage::RegisterAction(
        BattleMessage::Type::NpcItemAcquired,
        [&given](const BattleMessage::NpcItemAquiredData& data) { given.push_back(data.Transaction); });
    const auto wheel = Open<NpcWheelMenu>("LuckyWheel", "Enc_Wheel");
    // Must stop the test on a mismatch, since the loop below indexes eight widgets.
    ASSERT_EQ(wheel->Widgets().size(), 8u) << "one slice per rolled reward";
    EXPECT_EQ(wheel->PrizeLine(), "One free spin!");
    EXPECT_TRUE(m_Log->Outcomes.empty()) << "the outcome comes back once the wheel has landed";
    const auto selected = wheel->SelectedReward();
    // The slice is found by the source it shares with the selected reward. It stays -1 when no
    // widget matches, and the assertion after the loop keeps that from being used as an index.
    int slice = -1;
    for (int i = 0; i < 8; ++i) {
        if (wheel->Widgets()[i]->Entry()->Source == selected->Source) slice = i;
    }
    ASSERT_GE(slice, 0);
    wheel->OnStartButtonClicked();
    // An item is revealed once the wheel has landed, and the wheel waits for the player to tap it away.
    std::pair<Ref<ItemData>, int32_t> won;
    // The selected reward need not be an item. Only an item opens the reward menu, so the other
    // case goes straight on to the landing.
    const bool isItem = selected->TryGetItem(won);
    if (isItem) {
        ASSERT_TRUE(StepUntil([&] { return Menus()->IsMenuOpen<RewardSequenceMenu>(); }, 30));
        // Lets time pass with the prize on show; checked at once, a wheel that did not wait could
        // still look as if it were spinning.
        StepFor(3);
        EXPECT_TRUE(wheel->IsSpinning()) << "the wheel waits while its prize is shown";
        EXPECT_FALSE(wheel->IsCloseButtonShown());
        EXPECT_TRUE(test::DismissWheelPrize());
    }
    ASSERT_TRUE(StepUntil([&] { return !wheel->IsSpinning(); }, 30));
    // Slice i belongs at -45 * i degrees, and this is the distance from there. The 100 added turns
    // keep the dividend positive, because fmod keeps its sign. For slice 2 stopped at -813: -813 +
    // 36000 + 90 = 35277, which leaves 357, and the next line turns that into -3, three degrees
    // past the centre.
    float landed = std::fmod(wheel->CurrentSpinAngle() + 360.0f * 100 - (-45.0f * slice), 360.0f);
    if (landed > 180) landed -= 360;
    EXPECT_LE(std::abs(landed), 10.001f) << "within the landing's variance of slice " << slice;

    // The line names what the slice under the pointer shows, and that is what the run was given.
    const std::string prize = NpcWheelMenu::PrizeName(*selected);
    // An empty name on both sides would let the comparison of the prize line pass without naming
    // anything.
    ASSERT_FALSE(prize.empty());
    EXPECT_EQ(wheel->PrizeLine(), Concat("You won ", prize, "!"));
    std::pair<Ref<ItemData>, int32_t> item;
    if (selected->TryGetItem(item)) {
        EXPECT_EQ(prize, Concat(item.second, " ", item.first->LocalizedName()));
        const auto quantity = FindShown(wheel->Widgets()[slice], "Quantity");
        ASSERT_TRUE(quantity);
        EXPECT_EQ(quantity->GetComponent<engine::Text>()->GetText(), Concat("x", item.second));
        // One transaction with exactly this delta: the item is given once, with nothing beside it.
        ASSERT_EQ(given.size(), 1u);
        EXPECT_EQ(given[0]->Delta, Inventory({{item.first->ID(), item.second}}));
    }
    ASSERT_EQ(m_Log->Outcomes.size(), 1u);
    // The outcome is the very reward read before the start button was pressed, so the spin shows a
    // choice already made.
    EXPECT_EQ(m_Log->Outcomes[0], selected);
    EXPECT_EQ(m_Log->Outcomes[0]->AnalyticsSource, Source::LuckyWheel);
    ASSERT_TRUE(StepUntil([&] { return wheel->IsCloseButtonShown(); }, 10)) << "no ad wheel here, so the way out";
    TakeWarnings();
    Screenshot("npc-wheel");
}

// The name is made from the counts alone, so a bare reward without a source will do. Items read as
// amount and name, joined by commas; an ability such as Frailty goes without its amount; the -1 of
// the ad key is left out; an unknown ID yields an empty name.
TEST_F(NpcMenuTest, AWheelsPrizeNamesEachAbilityAndEachItemWithItsAmountButNotWhatItTakes) {
    const struct {
        Inventory Given;
        const char* Name;
    } cases[] = {
        {{{"Cur_Soft", 25}}, "25 Gold"},
        {{{"Material_Iron", 5}, {"AdKey_Wheel", -1}}, "5 Sky Iron"},
        {{{"Cur_Hard", 2}, {"Cur_Soft", 50}}, "2 Gems, 50 Gold"},
        {{{"Frailty", 1}}, "Frailty"},
        {{{"Nowhere", 3}}, ""},
    };
    for (const auto& [given, name] : cases) EXPECT_EQ(NpcWheelMenu::PrizeName(*New<NpcReward>(nullptr, given)), name);
}

TEST_F(NpcMenuTest, AnAdWheelServerErrorLeavesTheCloseButtonAndNoSecondOutcome) {
    const auto wheel = Open<NpcWheelMenu>("LuckyWheel", "Enc_Wheel");
    wheel->OnStartButtonClicked();
    // The comma operator runs the dismissal on each step and returns only the button's state.
    // Without it an item prize would stay open and the wheel would wait for a tap forever.
    ASSERT_TRUE(StepUntil([&] { return test::DismissWheelPrize(), wheel->IsCloseButtonShown(); }, 30));
    wheel->OnAdWheelButtonClicked();
    EXPECT_FALSE(wheel->IsCloseButtonShown()) << "hidden while the ad is under way";
    // Stands in for the failed server call, so the test needs no backend.
    wheel->OnError(RPC::ErrorType::Server, 500);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Validate Ad Failure: Server 500")));
    EXPECT_TRUE(wheel->IsCloseButtonShown()) << "the room may still go on";
    EXPECT_EQ(m_Log->Outcomes.size(), 1u) << "the lucky wheel's, and no ad outcome";
    TakeWarnings();
}

TEST_F(NpcMenuTest, AGrantThatNoSliceShowsIsStillAppliedAndRecorded) {
    const auto wheel = Open<NpcWheelMenu>("LuckyWheel", "Enc_Wheel");
    wheel->OnStartButtonClicked();
    ASSERT_TRUE(StepUntil([&] { return test::DismissWheelPrize(), wheel->IsCloseButtonShown(); }, 30));
    // Read after the lucky wheel has landed, as its own prize may be this currency too; the
    // difference further down is then the grant alone.
    const int32_t before = QuorAccount::Inventory()->GetKeyQuantity("Cur_Soft");
    const auto response = New<UseItemDispenserResponse>();
    // No slice carries 777, so the lookup must fail while the grant itself still counts.
    response->rewards.items = {{"Cur_Soft", 777}, {"AdKey_Wheel", -1}};
    EXPECT_FALSE(wheel->OnGetItemRewardFromServer(nullptr, response)) << "no spin without a slice";
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Unable to find reward for inventory")));
    EXPECT_EQ(QuorAccount::Inventory()->GetKeyQuantity("Cur_Soft"), before + 777) << "the server's grant, once";
    ASSERT_EQ(m_Log->Outcomes.size(), 2u);
    EXPECT_EQ(m_Log->Outcomes[1]->AnalyticsSource, Source::AdWheel);
    EXPECT_TRUE(wheel->IsCloseButtonShown());
    TakeWarnings();
}

TEST_F(NpcMenuTest, TheAdWheelSpinsOnceARoomAndAnAdFreePressStillSpinsIt) {
    const Inventory grant{{"Cur_Soft", 777}, {"AdKey_Wheel", -1}};
    const auto landLuckyWheel = [&] {
        const auto wheel = Open<NpcWheelMenu>("LuckyWheel", "Enc_Wheel");
        wheel->OnStartButtonClicked();
        // EXPECT and not ASSERT: a fatal assertion returns void, which a lambda that returns the
        // wheel cannot do.
        EXPECT_TRUE(StepUntil([&] { return test::DismissWheelPrize(), wheel->IsCloseButtonShown(); }, 30));
        return wheel;
    };
    ASSERT_FALSE(QuorAdDirector::IsAdsEnabled()) << "this build pays for the spin with the key, and no ad plays";
    auto wheel = landLuckyWheel();
    wheel->OnAdWheelButtonClicked();
    // The mark lives in the account's preferences and not in the menu, which is why it still holds
    // for the menu opened further down.
    EXPECT_TRUE(AccountPrefs::AdWheelWatchedInRoom()) << "the press marks the room at once";
    wheel->OnWatchSuccess(grant);
    TakeErrors();
    EXPECT_TRUE(wheel->IsAdWheelSpin());
    ASSERT_EQ(m_Log->Outcomes.size(), 2u) << "the press that marked the room is answered";
    EXPECT_EQ(m_Log->Outcomes[1]->AnalyticsSource, Source::AdWheel);
    wheel->OnWatchSuccess(grant);
    EXPECT_EQ(m_Log->Outcomes.size(), 2u) << "a second success in the room grants nothing";

    Menus()->CloseMenu<NpcWheelMenu>();
    Settle();
    // Starts the count afresh: the second landing adds one outcome, and a refused ad success must
    // leave it at one.
    m_Log->Outcomes.clear();
    wheel = landLuckyWheel();
    wheel->OnWatchSuccess(grant);
    EXPECT_EQ(m_Log->Outcomes.size(), 1u) << "the room's ad wheel was used before this menu opened";
    EXPECT_TRUE(wheel->IsCloseButtonShown());
    TakeWarnings();
}

TEST_F(NpcMenuTest, AWheelMenuForAnotherKindOfNpcHandsBackNoOutcomeAndCloses) {
    const auto wheel = Open<NpcWheelMenu>("Angel", "Enc_Angel");
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("LuckyWheelMenu received wrong NPC type")));
    ASSERT_EQ(m_Log->Outcomes.size(), 1u) << "the room item hears an outcome, and lets the room go on";
    // The entry exists but holds no reward, which differs from an empty log.
    EXPECT_FALSE(m_Log->Outcomes[0]);
    EXPECT_FALSE(Menus()->IsMenuOpen<NpcWheelMenu>());
}

TEST_F(NpcMenuTest, AnAngelGivesOneCardAndASecondTapChangesNothing) {
    const auto angel = Open<NpcAngelMenu>("Angel", "Enc_Angel");
    ASSERT_TRUE(angel->LeftWidget()->Entry());
    Screenshot("npc-angel");
    angel->OnRewardClicked(angel->LeftWidget()->Entry());
    // Taps the other card, so an outcome replaced by the second tap would be noticed as well as
    // one added.
    angel->OnRewardClicked(angel->RightWidget()->Entry());
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Already clicked me!")));
    ASSERT_EQ(m_Log->Outcomes.size(), 1u);
    EXPECT_EQ(m_Log->Outcomes[0]->AnalyticsSource, Source::Angel);
    EXPECT_TRUE(m_Log->Outcomes[0]->IsSelected());
    // Runs the closing to its end before the recount, so an outcome handed back only then would be
    // caught.
    Settle();
    EXPECT_EQ(m_Log->Outcomes.size(), 1u) << "closing hands back nothing more";
}

TEST_F(NpcMenuTest, RejectingTheDemonHandsBackTheBlessingNotSelected) {
    const auto demon = Open<NpcDemonMenu>("Demon", "Enc_Demon");
    Screenshot("npc-demon");
    demon->OnRejectButtonClicked();
    demon->OnAcceptButtonClicked();
    ASSERT_EQ(m_Log->Outcomes.size(), 1u) << "the accept after the reject changes nothing";
    // Unlike the master, the demon returns its reward even when rejected; only the selected flag
    // tells the two answers apart.
    EXPECT_EQ(m_Log->Outcomes[0], demon->SelectedReward());
    EXPECT_FALSE(m_Log->Outcomes[0]->IsSelected());
    EXPECT_EQ(m_Log->Outcomes[0]->AnalyticsSource, Source::Demon);
}

TEST_F(NpcMenuTest, RejectingTheMasterHandsBackNoneAndAFailedAdLikewise) {
    const auto master = Open<NpcMasterMenu>("Master", "Enc_Master");
    // Shows there was something to reject, so the empty outcome below comes from the rejection.
    ASSERT_TRUE(master->SelectedReward());
    Screenshot("npc-master");
    master->OnRejectButtonClicked();
    master->OnRejectButtonClicked();
    ASSERT_EQ(m_Log->Outcomes.size(), 1u);
    EXPECT_FALSE(m_Log->Outcomes[0]);
    // Lets the first menu finish closing before another of the same type is opened.
    Settle();

    const auto again = Open<NpcMasterMenu>("Master", "Enc_Master");
    again->OnAdWatchFailure();
    EXPECT_THAT(TakeWarnings(), Contains(HasSubstr("Failed to watch Ad for Master")));
    ASSERT_EQ(m_Log->Outcomes.size(), 2u);
    EXPECT_FALSE(m_Log->Outcomes[1]);
}

} // namespace
