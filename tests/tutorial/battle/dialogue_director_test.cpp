/*
 * Checks how battle dialogue is chosen, validated and played. The draw tests pass fixed numbers to
 * the static chance and weight functions, so they involve no randomness, and the table test reads
 * the validation report for rows with one fault each. The fixture then runs the whole path: an NPC
 * message reaches the director, which picks a sequence and opens the dialogue canvas, and taps on
 * that canvas close it and claim the token. The time scale, the menu queue and the inventory show
 * what the director has done at each stage.
 */
#include "tutorial/battle/dialogue_director.h"

#include "account/account_inventory.h"
#include "account/quor_account.h"
#include "engine/scene/time.h"
#include "run/npc/npc_manager.h"
#include "support/account_test.h"
#include "support/analytics.h"
#include "support/content.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/parked_state.h"
#include "support/tables.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "tutorial/canvas/tutorial_dialogue.h"
#include "ui/menus/menu_manager.h"

namespace {

using Tutorial::TutorialCanvasManager;
using Tutorial::TutorialDialogueCanvas;

// Row IDs follow the position in `weights`, so {0, 2, 1} gives Row0, Row1 and Row2, and the
// expected winners can be named by index.
std::vector<Ref<DialogueSetData>> SetRows(const std::vector<float>& weights) {
    std::vector<Ref<DialogueSetData>> rows;
    for (size_t i = 0; i < weights.size(); ++i) {
        const auto row = DataBin::Create<DialogueSetData>(Concat("Row", i));
        test::SetField(*row, "m_Weight", weights[i]);
        rows.push_back(row);
    }
    return rows;
}

TEST(DialogueDirectorDrawTest, AChanceNeedsADrawBelowIt) {
    struct Case {
        float Chance, Draw;
        bool Plays;
    };
    // The comparison is strict, so a draw equal to 0.25 fails and a chance of 0 fails even on a
    // draw of 0. A chance of 1 or more has to play on the highest draw, 1.0, which a plain "draw
    // below chance" would refuse for exactly 1.
    for (const Case& test : std::vector<Case>{{0.25f, 0.25f, false},
                                              {0.25f, 0.2499f, true},
                                              {0.0f, 0.0f, false},
                                              {1.0f, 1.0f, true},
                                              {2.0f, 1.0f, true}}) {
        EXPECT_EQ(DialogueDirector::PassesChance(test.Chance, test.Draw), test.Plays)
            << test.Chance << " " << test.Draw;
    }
}

TEST(DialogueDirectorDrawTest, AWeightedDrawSkipsRowsOfNoWeight) {
    const auto rows = SetRows({0, 2, 1});
    EXPECT_FLOAT_EQ(DialogueDirector::TotalWeight(rows), 3);
    struct Case {
        float Draw;
        const char* Winner;
    };
    // The running totals are 0, 2 and 3. A draw of 0 already equals Row0's total but must pass
    // over it, since it has no weight. A draw on a boundary belongs to the row that ends there:
    // 2.0 is still Row1, and 3.0 is still Row2.
    for (const Case& test : std::vector<Case>{{0.0f, "Row1"}, {2.0f, "Row1"}, {2.5f, "Row2"}, {3.0f, "Row2"}}) {
        const auto row = DialogueDirector::PickWeighted(rows, test.Draw);
        ASSERT_TRUE(row) << test.Draw;
        EXPECT_EQ(row->ID(), test.Winner) << test.Draw;
    }
    EXPECT_FALSE(DialogueDirector::PickWeighted(rows, 3.5f)) << "past the total";
    // A negative weight is treated like zero here: neither row can win, even on the lowest draw.
    EXPECT_FALSE(DialogueDirector::PickWeighted(SetRows({0, -1}), 0.0f)) << "no row of weight";
}

TEST(DialogueDataTest, BadSequencesAndSetsAreReportedByRow) {
    // Each bad row breaks one rule and is named after it, so a message can be traced to its row.
    // Good and SetC are valid and must stay out of the report, which guards against checks that
    // are too eager.
    const std::string report = test::ValidateTables({
        {"DialogueData", "ID,CollectionID\nL1,Talk"},
        {"DialogueSequenceData",
         "ID,TokenID,DialogueDataCollectionID,TriggerType,WantedChapterID,WantedRoomIndex,"
         "WantedRoomState,WantedNpcID,Repeat\n"
         "Npc,Tk,Talk,NpcEncounter,,0,Active,,1\n"
         "Room,Tk,Talk,Room,,0,Active,,1\n"
         "Index,Tk,Talk,Room,Chapter01,-1,Active,,1\n"
         "State,Tk,Talk,Room,Chapter01,0,Inactive,,1\n"
         "Repeat,Tk,Talk,Room,Chapter01,0,Active,,0\n"
         "Good,Tk,Talk,Room,Chapter01,0,Active,,1"},
        {"DialogueSetData",
         "ID,SetID,Weight,DialogueDataCollectionID\nA,SetA,1.0,\nB,SetB,1.0,Missing\nC,SetC,1.0,Talk"},
    });
    EXPECT_THAT(report, testing::HasSubstr("Npc ID on Npc is null or empty"));
    EXPECT_THAT(report, testing::HasSubstr("Wanted chapter on Room is null or empty"));
    EXPECT_THAT(report, testing::HasSubstr("Room index on Index is less than zero"));
    EXPECT_THAT(report, testing::HasSubstr("Wanted Room state in State is Inactive, set other state"));
    EXPECT_THAT(report, testing::HasSubstr("Repeat has a invalid Repeat number value"));
    EXPECT_THAT(report, testing::HasSubstr("DialogueDataCollectionID is null or empty inside [SetA] data"));
    EXPECT_THAT(report, testing::HasSubstr("The DialogueDataCollectionID used in [SetB] was not found"));
    EXPECT_THAT(report, testing::Not(testing::HasSubstr("Good")));
    EXPECT_THAT(report, testing::Not(testing::HasSubstr("[SetC]")));
}

/// A battle with an NPC the player stands by, and sequences for it: one that plays once, then one of three plays.
class DialogueDirectorTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Two sequences want Angel: Once leads straight to the two lines of Hello, while Thrice
        // names a set whose single row leads to Again. Missing wants Demon and names a
        // conversation that exists nowhere. With every chance at 1.0 and only one row in the set,
        // the outcome doesn't depend on a draw.
        test::LoadAccountTables({
            {"DialogueData",
             "ID,CollectionID,Character,Expression,Position\n"
             "Hello_1,Hello,Mira,Smile,Left\nHello_2,Hello,Tarn,Eager,Right\n"
             "Again_1,Again,Mira,Smile,Left"},
            {"DialogueSequenceData",
             "ID,TokenID,DialogueDataCollectionID,TriggerType,WantedNpcID,Repeat,TriggerChance\n"
             "Once,Tk_Once,Hello,NpcEncounter,Angel,1,1.0\n"
             "Thrice,Tk_Thrice,Set_Again,NpcEncounter,Angel,3,1.0\n"
             "Missing,Tk_Missing,Nowhere,NpcEncounter,Demon,1,1.0"},
            {"DialogueSetData", "ID,SetID,Weight,DialogueDataCollectionID\nA,Set_Again,1.0,Again"},
            {"DialogueTokenData", "ID\nTk_Once\nTk_Thrice\nTk_Missing"},
        });
        test::CreateAccount();
        test::StartAnalytics();
        test::EnterParkedState(GameState::Battle);
        test::StartContent();
        Director::GetOrCreate<NpcManager>()->AddNearNpcByPlayer("Angel");
        Director::GetOrCreate<NpcManager>()->AddNearNpcByPlayer("Demon");
        // The director has to exist before a test calls Reach, which only routes a message and
        // does not create a receiver for it.
        m_Director = Director::GetOrCreate<DialogueDirector>();
    }

    static void Reach(const std::string& npc) {
        // The message takes the same route as in a run, so the director's own subscription is
        // tested too.
        BattleMessage::Route(BattleMessage::Type::OnNpcReached, BattleMessage::NpcReachedData{.NpcReached = npc});
        Settle();
    }
    /// Taps until the conversation has closed.
    static void TapThrough() {
        Ref<TutorialDialogueCanvas> canvas;
        ASSERT_TRUE(TutorialCanvasManager::Instance()->TryGetTutorialCanvas(canvas));
        // The limit of six taps ends the loop if a conversation refuses to close; the callers then
        // fail on their own checks instead of hanging.
        for (int tap = 0; tap < 6 && Director::Get<DialogueDirector>()->IsPlaying(); ++tap) {
            canvas->RunDialogue();
            Settle();
        }
    }
    static int32_t Held(const std::string& token) { return QuorAccount::Inventory()->GetKeyQuantity(token); }

    Ref<DialogueDirector> m_Director;
};

TEST_F(DialogueDirectorTest, AConversationPausesTheRunUntilItsCloseClaimsItsToken) {
    Reach("Angel");
    ASSERT_TRUE(m_Director->IsPlaying());
    // Both of Angel's sequences match at this point, and the one in the earlier row plays.
    EXPECT_EQ(m_Director->CurrentCollection()->CollectionID(), "Hello");
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(MenuManager::Instance()->IsQueueStoppedBy("Hello"));

    // A second trigger while it plays must not take over its pause and queue hold.
    Reach("Angel");
    EXPECT_EQ(m_Director->CurrentCollection()->CollectionID(), "Hello");

    TapThrough();
    EXPECT_FALSE(m_Director->IsPlaying());
    Settle();
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "the one pause has ended";
    EXPECT_FALSE(MenuManager::Instance()->IsQueueStoppedBy("Hello"));
    EXPECT_EQ(Held("Tk_Once"), 1);
    // Hello has two lines, so two events also show that the ignored second trigger reported
    // nothing.
    EXPECT_EQ(test::SentEvents("dialogue_instance_completed").size(), 2u) << "one for each line shown";

    // The first sequence has played its once: the next one draws from its set, three times in all.
    for (int play = 1; play <= 3; ++play) {
        Reach("Angel");
        ASSERT_TRUE(m_Director->IsPlaying()) << play;
        EXPECT_EQ(m_Director->CurrentCollection()->CollectionID(), "Again");
        TapThrough();
        // Each close claims one more token, so the count held equals the number of plays so far.
        EXPECT_EQ(Held("Tk_Thrice"), play);
    }
    Reach("Angel");
    EXPECT_FALSE(m_Director->IsPlaying()) << "every sequence has had its plays";
    // Four more triggers have come since Once was played, and none of them claimed its token
    // again.
    EXPECT_EQ(Held("Tk_Once"), 1);
}

TEST_F(DialogueDirectorTest, ASequenceOfAMissingConversationOpensNothingAndTheRunGoesOn) {
    // The sequence matches and passes its chance, so the failure comes only when its conversation
    // is looked up.
    Reach("Demon");
    EXPECT_FALSE(m_Director->IsPlaying());
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("Nowhere")));
    // The failed opening must leave no pause behind and claim no token; otherwise the run would
    // stay frozen with nothing on screen to close.
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(Held("Tk_Missing"), 0);
    Reach("Angel");
    EXPECT_TRUE(m_Director->IsPlaying()) << "a later trigger still plays";
}

} // namespace
