/*
 * Routes the start and end of event battles through the battle messages and reads the
 * zone_event_started and zone_event_ended events that come out. Each fixture loads its tables,
 * creates the account, builds a battle context for the event and then starts analytics. A test
 * shapes a battle result, wraps it with the context in an account battle state and routes that as
 * a completed battle. One fixture covers an event with a milestone ladder, the other an event with
 * zone control.
 */
#include <gmock/gmock.h>

#include <functional>

#include "analytics/model/analytics_message.h"
#include "analytics/model/zone_wave_analytics.h"
#include "core/util/assets/so_cache_name.h"
#include "items/inventory_transaction.h"
#include "items/keys/item_source_data.h"
#include "liveops/events/components/event_component_milestone.h"
#include "liveops/events/event_state.h"
#include "run/account_battle.h"
#include "run/battle_context.h"
#include "run/battle_message.h"
#include "run/battle_result.h"
#include "support/account_test.h"
#include "support/analytics.h"
#include "support/engine_test.h"
#include "support/event_battle.h"
#include "support/running_event.h"
#include "support/tables.h"
#include "support/zone_control.h"

namespace {

using engine::Json;

/// An event battle's start and end, routed as the run routes them, for an event whose milestone asks for 10, 20 and
/// 30 points and that has no zone control.
class EventBattleEventsTest : public EngineTest {
protected:
    void SetUp() override {
        test::LoadAccountTables(
            {{"EventMilestoneRewardData",
              "ID,GroupID,RequiredPoints,DispenserID,HasRarityFX\n"
              "R1,Ladder,10,Milestone_Gold200,F\n"
              "R2,Ladder,20,Milestone_Gold200,F\n"
              "R3,Ladder,30,Milestone_Gold200,F\n"},
             {"EventComponentMilestoneData", "ID,MilestoneRewardID,PointsID\nMsHv,Ladder,EvPts_Harvest\n"}});
        // The 25 points lie past the rows at 10 and 20. The 2 runs and the high score of 40 come
        // back in the end event as i32__ze_num and i32__ze_personal_best.
        test::CreateAccount(
            test::Wearing({{"EvPts_Harvest", 25}, {"EVTK_NumRuns_MsHv", 2}, {"EVTK_HighScore_MsHv", 40}}));
        m_Event = test::MakeRunningEvent("Ev", {{"MsHv", ""}});
        m_Context = test::EventBattleContext("Ev");
        m_Context->AddEventComponentController(m_Event->GetControllers<EventComponentMilestoneController>().at(0));
        test::StartAnalytics();
    }

    Ref<EventState> m_Event;
    Ref<BattleContext> m_Context;
};

TEST_F(EventBattleEventsTest, AnEventRunWithoutZoneControlReportsItsMilestoneWithoutPoints) {
    // Without the hero there is nothing to tell of her at the start.
    BattleMessage::Route(BattleMessage::Type::BattleStart, m_Context);
    // The refusal shows up as an error naming the event, and nothing is sent.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("zone_event_started")));
    EXPECT_THAT(test::SentEvents("zone_event_started"), testing::IsEmpty());
    EXPECT_THAT(test::SentEvents("chapter_started"), testing::IsEmpty()) << "an event run is no chapter run";

    const auto result = New<BattleResult>(m_Context->Chapter());
    result->AddDeath();
    BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>(m_Context, result, 3));
    const std::vector<Json> ended = test::SentEvents("zone_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].At("s__liveops_id").AsString(), "Ev");
    EXPECT_EQ(ended[0].At("s__ze_status").AsString(), "died");
    // The run itself earned no points, so no milestone counts as reached, although the account's
    // 25 points exceed two rows.
    EXPECT_EQ(ended[0].At("s__ze_milestone_reached").AsString(), "na");
    EXPECT_EQ(ended[0].At("i32__ze_num").AsInt64(), 2);
    EXPECT_EQ(ended[0].At("i32__ze_personal_best").AsInt64(), 40);
    // A run without points can't beat the stored 40.
    EXPECT_FALSE(ended[0].At("b__ze_new_best").AsBool());
    EXPECT_TRUE(ended[0].At("i32__ze_duration").IsInteger()) << "an integer key carries a whole number";
    // Find gives null for a key that is absent, so this proves that the figure is left out, not
    // sent as zero.
    EXPECT_EQ(ended[0].Find("i32__zone_points_earned"), nullptr) << "zone figures only with zone control";
    EXPECT_THAT(test::SentEvents("chapter_ended"), testing::IsEmpty());
}

TEST_F(EventBattleEventsTest, AnEventRunsEndTellsHowItEnded) {
    struct Case {
        const char* Name;
        // Brings a fresh result into the state that the case is about; doing nothing stands for a
        // run played to its end.
        std::function<void(BattleResult&)> Play;
        const char* Status;
    };
    const std::vector<Case> cases = {
        {"played out", [](BattleResult&) {}, "cleared"},
        {"died", [](BattleResult& result) { result.AddDeath(); }, "died"},
        {"quit", [](BattleResult& result) { result.SetQuit(); }, "quit"},
        {"declined", [](BattleResult& result) { result.DeclineResume(); }, "declined_return"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since a death or a quit left on a shared result would leak
        // into the next status.
        const auto result = New<BattleResult>(m_Context->Chapter());
        c.Play(*result);
        BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>(m_Context, result, 3));
        const std::vector<Json> ended = test::SentEvents("zone_event_ended");
        // Sent events pile up over the loop, so the newest one is read for this case; the
        // assertion keeps back() off an empty list.
        ASSERT_FALSE(ended.empty()) << c.Name;
        EXPECT_EQ(ended.back().At("s__ze_status").AsString(), c.Status) << c.Name;
    }
}

/// A run of a zone-control event whose points are soft currency, with no wave bonus.
class ZoneControlEventsTest : public EngineTest {
protected:
    void SetUp() override {
        test::SheetTexts sheets;
        // Cur_Soft is made the zone's points currency, which is why the test below adds its points
        // as Cur_Soft.
        test::AddZoneControlComponent(sheets, "Cur_Soft");
        test::LoadAccountTables(sheets);
        test::CreateAccount(test::Wearing({}));
        m_Context = test::EventBattleContext("Ev");
        test::JoinZoneControlEvent(*m_Context);
        test::StartAnalytics();
    }

    Ref<BattleContext> m_Context;
};

TEST_F(ZoneControlEventsTest, TheZoneFiguresAreTheFinishedRunsInWholeNumbers) {
    const auto result = New<BattleResult>(m_Context->Chapter());
    result->AddTransaction(
        New<InventoryTransaction>(InventoryTransaction::DeltaType::Add, ItemSourceData::ZonePoints(), "Cur_Soft", 105));
    const auto points = New<Core::SOCacheName>();
    points->SetName("ZoneKind_Points");
    // Two stays in the zone, of 2.5 and 4.25 seconds.
    for (const float seconds : {2.5f, 4.25f}) {
        AnalyticsMessage::ZoneBehvaviourAnalytics visit;
        visit.ZoneSettings = points;
        // The stay is opened without a time; the seconds are filled in afterwards and handed over
        // on leaving.
        result->ZonesWaveAnalyticsData()->AddZone(visit);
        visit.SecondsSinceEnter = seconds;
        result->ZonesWaveAnalyticsData()->ZoneExit(visit);
    }
    BattleMessage::Route(BattleMessage::Type::BattleComplete, New<AccountBattleState>(m_Context, result, 1));

    const std::vector<Json> ended = test::SentEvents("zone_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    struct Case {
        const char* Key;
        int64_t Value;
    };
    // Times are reported in milliseconds: 2.5 + 4.25 = 6.75 seconds gives 6750 in total, and the
    // longer stay gives 4250. The 105 points are those of the transaction above.
    for (const Case& c :
         {Case{"i32__zone_points_earned", 105}, Case{"i32__total_zone_time", 6750}, Case{"i32__max_zone_time", 4250}}) {
        ASSERT_TRUE(ended[0].At(c.Key).IsInteger()) << c.Key;
        EXPECT_EQ(ended[0].At(c.Key).AsInt64(), c.Value) << c.Key;
    }
    EXPECT_TRUE(ended[0].At("i32__ze_duration").IsInteger());
    EXPECT_EQ(ended[0].At("f__ze_waves_multiplier").AsDouble(), 0) << "no bonus group, no bonus";
}

} // namespace
