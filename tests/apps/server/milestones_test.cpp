/*
 * Checks that milestone rows on campaign, dungeon and event tracks are paid strictly in order,
 * once each, and only when the account's progress reaches them. A test sets the progress and items
 * that a new account starts with, then walks a list of claims in which refusals and payments
 * alternate. The server counts paid rows in a "used" item per track, so each payment changes what
 * the next claim meets. The order of a list is therefore part of the test.
 */
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

// The starter tracks: Campaign01 pays at rooms 1, 3 and 5 of Chapter01; Dungeon01 at 1, 2, 3 and 5 completed floors,
// whose floors are 6-room chapters.
namespace {

using engine::Json;

class MilestoneCommandTest : public EngineTest {
protected:
    // Both settings reach the backend before Create, since they shape the account as it is made.
    // Without items, the backend's own starting inventory stays.
    void StartWith(const char* progress, const char* items = nullptr) {
        test::LoadStarterTables();
        m_Backend.emplace();
        m_Backend->Control(Json::Object({{"newAccountProgress", Json::Parse(progress)}}).Dump());
        if (items) m_Backend->Control(Json::Object({{"newAccountItems", Json::Parse(items)}}).Dump());
        m_Player.emplace(*m_Backend);
        m_Player->Create();
    }

    Json Use(const std::string& dispenser) {
        return m_Player->Send("item.use_dispenser", Json::Object({{"dispenser_id", dispenser}}));
    }
    int64_t Held(std::string_view item) {
        const Json items = m_Player->Items();
        const Json* count = items.Find(item);
        return count ? count->AsInt64() : 0;
    }

    // A null Refusal means that the claim must be paid; otherwise it is a part of the expected
    // error text.
    struct Claim {
        const char* Dispenser;
        const char* Refusal;
    };
    // Sends the claims in turn on one account. After a refusal the client logs in again before it
    // sends the next claim.
    void Walk(std::span<const Claim> claims, const char* usedKey) {
        for (const Claim& claim : claims) {
            SCOPED_TRACE(claim.Dispenser);
            const Json reply = Use(claim.Dispenser);
            if (claim.Refusal) {
                EXPECT_THAT(reply.At("error").AsString(), testing::HasSubstr(claim.Refusal));
                m_Player->Login();
            } else {
                // Each paid row adds 1 to the track's used item, so the amount held afterwards is
                // the number of rows claimed, and the next row is that number plus 1.
                EXPECT_EQ(reply.At("payload").At("rewards").At("items").At(usedKey), 1);
            }
        }
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(MilestoneCommandTest, ACampaignsRowsArePaidInOrderOnceItsChaptersBestRoomReachesThem) {
    // Room 3 of Chapter01: the first two rows are reached.
    StartWith(R"({"Chapter01":3})");
    const int64_t gold = Held("Cur_Soft");
    // Row 2 is refused while 0 are claimed, and row 1 is refused the second time because 1 is. Row
    // 3 is next in order at the end, but it asks for room 5 and the best room is 3.
    const Claim claims[] = {
        {"MilestoneDsp_CM_C1_2", "is number 2 of Campaign01, which has 0 claimed"},
        {"MilestoneDsp_CM_C1_1", nullptr},
        {"MilestoneDsp_CM_C1_1", "is number 1 of Campaign01, which has 1 claimed"},
        {"MilestoneDsp_CM_C1_2", nullptr},
        {"MilestoneDsp_CM_C1_3", "needs more points"},
    };
    Walk(claims, "MilestoneDspUsed_Campaign01");
    EXPECT_EQ(Held("Cur_Soft"), gold + 200);
    EXPECT_EQ(Held("MilestoneDspUsed_Campaign01"), 2);
}

TEST_F(MilestoneCommandTest, ADungeonsRowsArePaidInOrderOnceEnoughOfItsFloorsAreComplete) {
    // Two floors complete (last room index 8), the third only begun.
    StartWith(R"({"Dungeon01_Floor01":8,"Dungeon01_Floor02":8,"Dungeon01_Floor03":2})");
    // The third floor has been entered but not finished, so it adds nothing: 2 completed floors
    // pay rows 1 and 2, and row 3 asks for 3.
    const Claim claims[] = {
        {"DungeonMilestoneDsp_DM_D1_2", "is number 2 of Dungeon01, which has 0 claimed"},
        {"DungeonMilestoneDsp_DM_D1_1", nullptr},
        {"DungeonMilestoneDsp_DM_D1_1", "is number 1 of Dungeon01, which has 1 claimed"},
        {"DungeonMilestoneDsp_DM_D1_2", nullptr},
        {"DungeonMilestoneDsp_DM_D1_3", "needs more points"},
    };
    Walk(claims, "DungeonMilestoneDspUsed_Dungeon01");
    EXPECT_EQ(Held("DungeonMilestoneDspUsed_Dungeon01"), 2);
}

TEST_F(MilestoneCommandTest, AnEventMilestonesRungsArePaidInOrderOnceItsPointsReachThem) {
    // The harvest ladder asks for 10, 25 and 50 of its points, and pays only while the harvest event runs.
    StartWith("{}", R"({"EvPts_Harvest":25,"FtTk_Events":1})");
    // The 25 points already cover the first rung, so only the absence of a running event can
    // refuse it.
    const Claim early[] = {{"EventMilestoneDsp_EvMsR_Harvest_1", "belongs to no event that runs now"}};
    Walk(early, "EventMilestoneDspUsed_EvMsR_Harvest");
    m_Player->Send(
        "dev.cheat_add_event",
        Json::Object(
            {{"event_id", "Cheat_Harvest"}, {"pre_date", -120}, {"sdt", -60}, {"edt", 600}, {"post_date", 660}}));
    // With 25 points the rungs at 10 and 25 are paid, and the one at 50 is refused.
    const Claim claims[] = {
        {"EventMilestoneDsp_EvMsR_Harvest_2", "is number 2 of EvMsR_Harvest, which has 0 claimed"},
        {"EventMilestoneDsp_EvMsR_Harvest_1", nullptr},
        {"EventMilestoneDsp_EvMsR_Harvest_1", "is number 1 of EvMsR_Harvest, which has 1 claimed"},
        {"EventMilestoneDsp_EvMsR_Harvest_2", nullptr},
        {"EventMilestoneDsp_EvMsR_Harvest_3", "needs more points"},
    };
    Walk(claims, "EventMilestoneDspUsed_EvMsR_Harvest");
    EXPECT_EQ(Held("EventMilestoneDspUsed_EvMsR_Harvest"), 2);

    // Once the event is over, a rung that the points reach is not paid either.
    m_Player->SendBatch({{"dev.transaction", Json::Parse(R"({"transaction":{"delta":{"EvPts_Harvest":25}}})")}});
    // The added points make 50, enough for the third rung. The clock then moves 700 on, past the
    // event's end at 600 and its post_date at 660, so the event alone is the reason for the
    // refusal.
    m_Backend->Control(R"({"clockOffset":700})");
    const int64_t gems = Held("Cur_Hard");
    const Claim late[] = {{"EventMilestoneDsp_EvMsR_Harvest_3", "belongs to no event that runs now"}};
    Walk(late, "EventMilestoneDspUsed_EvMsR_Harvest");
    EXPECT_EQ(Held("EventMilestoneDspUsed_EvMsR_Harvest"), 2);
    EXPECT_EQ(Held("Cur_Hard"), gems);
}

// With no entry at all for the chapter, the claim gets the ordinary refusal for missing points.
TEST_F(MilestoneCommandTest, AChapterNeverPlayedReachesNoRow) {
    StartWith("{}");
    EXPECT_THAT(Use("MilestoneDsp_CM_C1_1").At("error").AsString(), testing::HasSubstr("needs more points"));
}

} // namespace
