/*
 * Reports runs to a local server and checks how far it thinks the account has come, seen in two
 * ways: which requirement-bound dispensers pay, and which chapter a sign-in link names. The small
 * tables put one free dispenser behind each requirement, so a paid gem means that the requirement
 * holds. One account goes through the stages in order and its progress adds up, so a stage's
 * expectations depend on those before it.
 */
#include <gmock/gmock.h>

#include "engine/base/format.h"
#include "support/engine_test.h"
#include "support/local_backend.h"
#include "support/tables.h"

namespace {

using engine::Json;

/// Two campaigns, of a chapter of three rooms and one of two, and a free dispenser of one gem behind each kind of
/// chapter requirement.
const test::SheetTexts SHEETS = {
    {"ChapterData", "ID,ChapterRoomListID\nChapter01,Chapter01\nChapter02,Chapter02"},
    {"ChapterRoomListData",
     "ID,ChapterID\nC1_0,Chapter01\nC1_1,Chapter01\nC1_2,Chapter01\nC2_0,Chapter02\n"
     "C2_1,Chapter02"},
    {"CampaignData", "ID,ChapterID,Number\nCampaign01,Chapter01,1\nCampaign02,Chapter02,2"},
    {"ItemTableRequirementData",
     "ID,GroupID,Type,ReqVar01,ReqVar02\n"
     "Cleared,,ChapterComplete,Chapter01,\n"
     "Room1,,ChapterComplete,Chapter01,1\n"
     "AtFirst,,CurrentChapter,Chapter01,\n"
     "AtSecond,,CurrentChapter,Chapter02,"},
    {"ItemTableData",
     "ID,TableID,Enabled,Type,ItemID,RequirementID,Guaranteed,Random,Unique,QuantityMin,QuantityMax,"
     "Weight\n"
     "Gem_Cleared,Loot_Cleared,T,Item,Cur_Hard,Cleared,T,F,F,1,1,1\n"
     "Gem_Room1,Loot_Room1,T,Item,Cur_Hard,Room1,T,F,F,1,1,1\n"
     "Gem_AtFirst,Loot_AtFirst,T,Item,Cur_Hard,AtFirst,T,F,F,1,1,1\n"
     "Gem_AtSecond,Loot_AtSecond,T,Item,Cur_Hard,AtSecond,T,F,F,1,1,1"},
    {"ItemDispenserData",
     "ID,Type,CostItemSetID,SourceID,Variable01,Variable02,Variable03\n"
     "Pay_Cleared,Table,,StorePurchase,Loot_Cleared,1,1\n"
     "Pay_Room1,Table,,StorePurchase,Loot_Room1,1,1\n"
     "Pay_AtFirst,Table,,StorePurchase,Loot_AtFirst,1,1\n"
     "Pay_AtSecond,Table,,StorePurchase,Loot_AtSecond,1,1"},
};

// Rooms count from 0, so index 2 is the last of Chapter01's three rooms and index 1 the last of
// Chapter02's two. The empty delta leaves progress as the run's only content.
BackendClient::Command RunTo(std::string_view chapter, int roomIndex) {
    return {"battle.complete", Json::Parse(Concat(R"({"chapter":")", chapter, R"(","room_index":)", roomIndex,
                                                  R"(,"transactions":[{"delta":{},"src":"Battle","ts":1}]})"))};
}

class CampaignProgressTest : public EngineTest {
protected:
    CampaignProgressTest() {
        // The tables must be in place before the server starts. Plain members would be constructed
        // before this body runs, hence the optionals, filled here in order: server, then client.
        test::LoadStarterTables(SHEETS);
        m_Player.emplace(m_Backend.emplace());
        m_Player->Create();
    }

    /// Which of the dispensers pay their gem, as "Pay_Cleared" and so on; a table whose rows are all held back gives
    /// nothing.
    std::vector<std::string> Paying() {
        std::vector<std::string> paying;
        m_Player->Login();
        for (const char* id : {"Pay_Cleared", "Pay_Room1", "Pay_AtFirst", "Pay_AtSecond"}) {
            // The dispensers cost nothing and may pay again at later stages, so asking does not
            // disturb the next check. The result keeps this list's order, which the test compares
            // as well.
            const Json reply = m_Player->Send("item.use_dispenser", Json::Object({{"dispenser_id", id}}));
            if (reply.At("payload").At("rewards").At("items").Find("Cur_Hard")) paying.push_back(id);
        }
        return paying;
    }
    /// The chapter that a link reports of the account.
    int64_t LinkedChapter() {
        // The first call links "ada" to the account; later ones repeat that link with the same
        // secret. The chapter is read from the caller's own side of the reply, not from a
        // conflict.
        const Json payload = Json::Object({{"platform_user_id", "ada"},
                                           {"platform", "QX"},
                                           {"user_id", m_Player->UserID},
                                           {"password", m_Player->Password},
                                           {"platform_token", m_Player->SignInIdentity("QX", "ada", "secret")}});
        return m_Player->SendPlain("social.try_link", payload)
            .At("payload")
            .At("local_acct_info")
            .At("chapter")
            .AsInt64();
    }

    std::optional<LocalBackend> m_Backend;
    std::optional<BackendClient> m_Player;
};

TEST_F(CampaignProgressTest, ChapterRequirementsAndTheLinkFollowTheRoomsThatRunsReport) {
    struct Stage {
        // Empty for the first stage, which checks an account that has reported no run.
        std::optional<BackendClient::Command> Run;
        std::vector<std::string> Paying;
        int64_t Chapter;
    };
    const std::vector<Stage> stages = {
        {std::nullopt, {"Pay_AtFirst"}, 1},
        {RunTo("Chapter01", 1), {"Pay_Room1", "Pay_AtFirst"}, 1},
        // A worse run later changes nothing.
        {RunTo("Chapter01", 0), {"Pay_Room1", "Pay_AtFirst"}, 1},
        {RunTo("Chapter01", 2), {"Pay_Cleared", "Pay_Room1", "Pay_AtSecond"}, 2},
        // The last campaign done, the account stays at it.
        {RunTo("Chapter02", 1), {"Pay_Cleared", "Pay_Room1", "Pay_AtSecond"}, 2},
    };
    for (size_t index = 0; index < stages.size(); ++index) {
        const Stage& stage = stages[index];
        if (stage.Run) {
            m_Player->Login();
            // An assertion that ends the test, because later stages build on this run. After room
            // 2 of Chapter01, for example, Pay_AtFirst stops, Pay_Cleared and Pay_AtSecond start,
            // and the link says 2.
            ASSERT_FALSE(m_Player->SendBatch({*stage.Run}).Find("error")) << "stage " << index;
        }
        EXPECT_THAT(Paying(), testing::ElementsAreArray(stage.Paying)) << "stage " << index;
        EXPECT_EQ(LinkedChapter(), stage.Chapter) << "stage " << index;
    }
}

} // namespace
