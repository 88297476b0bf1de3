/*
 * Feeds records of hub features (inventory changes, milestone tracks, missed weeks, purchases,
 * tutorial steps and mail) into the message routers and checks the attributes of the events that
 * come out. The fixture starts analytics before the test body, and most tests then create an
 * account and route their records; some call the attribute and string helpers directly. Sent
 * events are kept in order through a test, so back() reads the newest and at(0) the first, and an
 * unchanged count proves that a record sent nothing.
 */
#include <gmock/gmock.h>

#include "account/account_message.h"
#include "analytics/events/analytics_manager.h"
#include "analytics/model/analytics_contexts.h"
#include "analytics/model/analytics_message.h"
#include "analytics/model/analytics_util.h"
#include "engine/base/strings.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/dash/dash_message.h"
#include "liveops/mail/mail_message.h"
#include "meta/gear/gear_data.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "platform/purchases/test_store_controller.h"
#include "store/tables/store_item_data.h"
#include "support/account_test.h"
#include "support/analytics.h"
#include "support/content.h"
#include "support/test_milestones.h"
#include "tutorial/engine/tutorial_message.h"
#include "tutorial/engine/tutorial_step.h"

// The events of the hub's features, from the records that the features route.
namespace {

using engine::Json;
using test::SentEvents;

class FeatureEventsTest : public EngineTest {
protected:
    void SetUp() override { test::StartAnalytics(); }

    /// Routes a transaction as the inventory announces one that it applied.
    static void Apply(const Inventory& delta, const std::string& source = "Generator",
                      const Ref<IResourceAnalyticsSpecialContext>& context = nullptr) {
        // A Signed transaction takes each amount with its own sign, so -4 is a loss and 5 a gain.
        const auto transaction =
            New<InventoryTransaction>(InventoryTransaction::DeltaType::Signed, ItemSourceDB::Get(source), delta);
        // Null leaves the event without a context, which is reported as na.
        transaction->ResourceAnalyticsContext = context;
        AccountMessage::Route(AccountMessage::Type::InventoryUpdated, transaction);
    }
};

TEST_F(FeatureEventsTest, AResourceChangeNamesTheItemItsLevelAndItsSource) {
    test::CreateAccount({{"Account_Level", 2}, {"Rng_Band_C", 1}});
    const struct {
        std::string Item;
        std::string Type;
        std::string Name;
        // Empty means that the event must lack i32__resource_level altogether.
        std::optional<int64_t> Level;
    } cases[] = {
        {"GrUpRng_Band_C_03", "GearUpgradeData", "Rng_Band_C", 3},
        {"Rng_Band_C", "GearData", "Rng_Band_C", 1},
        {"Account_Level", "KeyData", "Account_Level", 3},
        {"Cur_Soft", "CurrencyData", "Cur_Soft", std::nullopt},
    };
    // An upgrade is reported under the name of its gear with its own level, 3. The account level
    // is held at 2 and expected as 3, one above the count, while the plain ring counts as level 1.
    for (const auto& [item, type, name, level] : cases) {
        Apply({{item, -4}});
        const Json sent = SentEvents("resource_changed").back();
        EXPECT_EQ(sent.At("s__resource_type"), type) << item;
        EXPECT_EQ(sent.At("s__resource_name"), name) << item;
        EXPECT_EQ(sent.At("i32__resource_delta"), -4) << item;
        EXPECT_EQ(sent.At("s__flow_type"), "out") << item;
        EXPECT_EQ(sent.At("s__game_context"), "Generator") << item;
        EXPECT_EQ(sent.At("s__context_uuid"), "na") << item;
        if (level)
            EXPECT_EQ(sent.At("i32__resource_level"), *level) << item;
        else
            EXPECT_FALSE(sent.Find("i32__resource_level")) << item;
    }
    EXPECT_EQ(SentEvents("resource_changed").at(0).At("s__resource_rarity"), "Common");

    // A key that is not reported sends nothing, and battle loot waits for the end of the run.
    Apply({{"Key_Reshuffle", 1}});
    Apply({{"Cur_Soft", 9}}, "Battle");
    // Still one event for each case above, so neither of the last two transactions added one.
    EXPECT_EQ(SentEvents("resource_changed").size(), std::size(cases));
}

TEST_F(FeatureEventsTest, TheDeltasOfOneTransactionShareItsIDAndADungeonNamesItsDispenser) {
    test::CreateAccount();
    Apply({{"Cur_Soft", 5}, {"Cur_Hard", -2}, {"Material_Toon", 1}});
    // A set folds equal IDs together: three events with one ID between them leave a size of 1.
    std::set<std::string> ids;
    for (const Json& sent : SentEvents("resource_changed")) ids.insert(sent.At("s__resource_change_id").AsString());
    EXPECT_EQ(SentEvents("resource_changed").size(), 3u);
    EXPECT_EQ(ids.size(), 1u);

    Apply({{"Cur_Soft", 5}}, "RoomEndXP", New<TransactionContextBattle>("chapter-uuid", "Dungeon_02", 3, "R_07"));
    const Json dungeon = SentEvents("resource_changed").back();
    // The dispenser joins the source and the dungeon, and the subcontext joins the context's last
    // three arguments with slashes: Dungeon_02, 3 and R_07 give Dungeon_02/3/R_07.
    EXPECT_EQ(dungeon.At("s__dispenser_id"), "RoomEndXP_Dungeon_02");
    EXPECT_EQ(dungeon.At("s__game_subcontext"), "Dungeon_02/3/R_07");
    EXPECT_EQ(dungeon.At("s__context_uuid"), "chapter-uuid");
    // An override ID is the transaction's.
    Apply({{"Cur_Soft", 1}}, "Generator", New<ResourceAnalyticsSpecialContext>("uuid", "na", "purchase-1"));
    EXPECT_EQ(SentEvents("resource_changed").back().At("s__resource_change_id"), "purchase-1");
}

TEST_F(FeatureEventsTest, GearIsListedByIDWithItsLevelsFromTheHighest) {
    test::CreateAccount({{"Rng_Band_C", 3}, {"GrUpRng_Band_C_03", 2}, {"Wpn_Pistol_Default", 1}});
    // The lists le and co run in parallel. Of three rings two are raised to level 3, which leaves
    // 3 - 2 = 1 at level 1, hence [3,1] beside [2,1]. The pistol stays out, as it belongs to
    // another slot.
    EXPECT_EQ(AnalyticsUtil::GetInventoryStringForSlot(GearSlot::Ring),
              R"({"data":[{"id":"Rng_Band_C","le":[3,1],"co":[2,1]}]})");
    // The account has no amulet, so the shared empty text comes back.
    EXPECT_EQ(AnalyticsUtil::GetInventoryStringForSlot(GearSlot::Amulet), AnalyticsUtil::DATA_DEFAULT_EMPTY);
    EXPECT_EQ(AnalyticsUtil::GetInventoryStringFromInventory({{"Cur_Soft", 3}}),
              R"({"data":[{"id":"Cur_Soft","am":3}]})");
}

TEST_F(FeatureEventsTest, AMilestoneTrackReportsItsPointsAfterTheClaimAndTheMilestoneItReached) {
    // The rows are counted from zero: Row0 asks for 90 points, Row1 for 100 and Row2 for 120.
    test::TestMilestoneTrack track{90, 100, 120};
    track.Points = 90;
    track.Claimed = 1;
    // The award is added to the track's 90 points: 5 gives 95, short of Row1, while 10 gives
    // exactly 100, which already counts as reached. Without a track the total is 0 despite the 20
    // awarded, and no target is given.
    const struct {
        const IMilestoneController* Track;
        int32_t Awarded;
        Json Expected;
    } cases[] = {
        {nullptr, 20, Json::Parse(R"({"i32__set_points_total":0,"s__new_milestone_reached":"na"})")},
        {&track, 5,
         Json::Parse(R"({"i32__set_points_total":95,"i32__set_points_target":100,"s__new_milestone_reached":"na"})")},
        {&track, 10,
         Json::Parse(
             R"({"i32__set_points_total":100,"i32__set_points_target":100,"s__new_milestone_reached":"Row1"})")},
    };
    for (const auto& [controller, awarded, expected] : cases) {
        AnalyticAttributes attributes;
        AnalyticsManager::AddMilestoneControllerAttributes(attributes, controller, awarded);
        EXPECT_EQ(AttributesToJson(attributes), expected) << awarded;
    }
    track.Points = 120;
    // Here the 120 points already include the 30 awarded, so the span runs from 90 to 120. Row1
    // and Row2 lie in it; Row0, met at 90 before the award, is not listed again.
    EXPECT_EQ(AnalyticsUtil::GetEventMilestonesReached(&track, 30), "{Row1}, {Row2}");
    EXPECT_EQ(AnalyticsUtil::GetEventMilestonesReached(nullptr, 30), "na");
}

TEST_F(FeatureEventsTest, AMissedWeekOffersItsMissingPointsFromTheThreshold) {
    test::LoadAccountTables({{"GlobalTunableData", "ID,Value\nWeeklyDashPreviousRewardAvailablePercent,0.75"}});
    test::CreateAccount();
    // With a target of 100 and a threshold of 0.75, 80 points qualify and the missing 100 - 80 =
    // 20 are offered. 70 points fall short of the threshold, and 130 leave nothing missing, so
    // both offer 0.
    for (const auto& [progress, offered] : {std::pair(80, 20), std::pair(70, 0), std::pair(130, 0)}) {
        const auto week = New<DashInfo::WeeklyInfo>();
        week->Target = 100;
        week->Progress = progress;
        week->UUID = "week";
        DashMessage::Route(DashMessage::Type::WeeklyDashMissed, New<DashMessage::WeeklyData>(week));
        const Json sent = SentEvents("weekly_dash_closed").back();
        EXPECT_EQ(sent.At("i32__dash_points_offered"), offered) << progress;
        // Progress is reported up to the target: 130 comes out as 100.
        EXPECT_EQ(sent.At("f__weekly_dash_progress").AsDouble(), std::min(progress, 100)) << progress;
    }
}

TEST_F(FeatureEventsTest, OnlyCashPurchasesAreReportedWithTheirPricesAndDigests) {
    test::CreateAccount();
    const auto purchases = Director::GetOrCreate<Harnvik::IAPPurchaseManager>();
    purchases->SetController(New<Harnvik::TestStoreIAPPurchaseController>());
    // The calls share their UUID and receipt; the store item alone decides whether an event is
    // sent.
    const auto route = [](const char* itemID) {
        AnalyticsMessage::Route(
            AnalyticsMessage::Type::StoreTransactionDone,
            AnalyticsMessage::IAPStoreTransactionDone{{.UUID = "purchase-1", .StoreItem = StoreItemDB::Get(itemID)},
                                                      "receipt.signature"});
    };
    route("Shop_Chest");
    EXPECT_TRUE(SentEvents("transaction_done").empty());
    route("Shop_Gems_Large");
    const Json done = SentEvents("transaction_done").at(0);
    EXPECT_EQ(done.At("s__Product_ID"), "quor.gems.large");
    EXPECT_NEAR(done.At("f__Local_Value").AsDouble(), 499, 0.001);
    EXPECT_NEAR(done.At("f__USD_Value").AsDouble(), 499, 0.001);
    // The receipt goes out as a hash, so the expected value is computed with the same helper.
    EXPECT_EQ(done.At("s__Order_ID"), AnalyticsUtil::ComputeHash("receipt.signature"));

    AnalyticsMessage::Route(
        AnalyticsMessage::Type::StoreReciptValidated,
        AnalyticsMessage::IAPStoreReciptValidated::CreateRecipt("purchase-1", StoreItemDB::Get("Shop_Gems_Large"), "",
                                                                StorePurchaseFailureReason::None, "", "token-7"));
    const Json validated = SentEvents("receipt_validated").at(0);
    EXPECT_EQ(validated.At("s__Order_ID"), "na");
    EXPECT_EQ(validated.At("s__Purchase_Token"), AnalyticsUtil::ComputeHash("token-7"));
    EXPECT_EQ(AnalyticsUtil::GetIAPRequestState(StorePurchaseFailureReason::UserCancelled), "Canceled");
}

TEST_F(FeatureEventsTest, ATutorialStepTellsWhetherItEndsItsStageAndGaveItsToken) {
    test::CreateAccount();
    const auto step = Cast<TutSuite::TutorialStep>(test::BuildAsset("{ EmptyStep: {} }", "Hub_Welcome_Tap"));
    // Routes the start and the end of the step at this index out of 5, in that order, and returns
    // the newest completion event.
    const auto end = [&](int32_t index) {
        const TutSuite::StepData data("Key_Tutorial_Hub", index, 5, 2, step);
        TutSuite::Message::Route(TutSuite::Message::Type::TutorialStepStart, data);
        TutSuite::Message::Route(TutSuite::Message::Type::TutorialStepEnd, data);
        return SentEvents("onboarding_step_completed").back();
    };
    const Json first = end(0);
    EXPECT_EQ(first.At("s__step_name"), "hub_welcome");
    EXPECT_EQ(first.At("s__sub_step_name"), "Hub_Welcome_Tap");
    // Index 0 is the first of 5 steps, so the stage is still open and its token not yet given.
    EXPECT_EQ(first.At("b__step_completed"), false);
    EXPECT_EQ(first.At("b__step_token_given"), false);
    EXPECT_EQ(first.At("i32__step_order"), 1);
    EXPECT_FALSE(first.Find("s__onboarding_status"));
    const Json last = end(4);
    // The index is reported counting from one, so 4 becomes 5; being the last of 5, the step also
    // completes the stage.
    EXPECT_EQ(last.At("i32__sub_step_index"), 5);
    EXPECT_EQ(last.At("b__step_completed"), true);
    EXPECT_EQ(last.At("b__step_token_given"), true);
    EXPECT_EQ(last.At("i32__step_order"), 0);

    // A token without a row sends nothing.
    TutSuite::Message::Route(TutSuite::Message::Type::TutorialStepEnd,
                             TutSuite::StepData("Key_Missing", 0, 1, -1, step));
    EXPECT_EQ(SentEvents("onboarding_step_completed").size(), 2u);
}

TEST_F(FeatureEventsTest, MailIsReportedWithItsActionAndWithoutAMissingReward) {
    test::CreateAccount();
    const auto mail = New<Harnvik::Mail::ClientMailMessage>("Title", "Text", "mail-1", 0, 0);
    using Action = AnalyticsMessage::MailActionMessage::Action;
    AnalyticsMessage::Route(AnalyticsMessage::Type::MailReceived,
                            AnalyticsMessage::MailActionMessage{.MailAction = Action::Received, .Mail = mail});
    AnalyticsMessage::Route(AnalyticsMessage::Type::MailAction,
                            AnalyticsMessage::MailActionMessage{.MailAction = Action::Expired, .Mail = mail});
    const Json received = SentEvents("message_received").at(0);
    EXPECT_EQ(received.At("s__Mess_Reward_ID"), "na");
    // The mail's expiry of 0 is written as the start of Unix time instead of being left out.
    EXPECT_EQ(received.At("d__Mess_Expire_Timestamp"), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(SentEvents("message_actioned").at(0).At("s__message_action_done"), "disabled");
}

} // namespace
