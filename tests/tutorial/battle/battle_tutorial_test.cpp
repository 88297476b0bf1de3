/*
 * Checks subtitle timing, the lookup of tutorial segments by room, and the conditions that gate
 * battle tutorials. Subtitles and conditions are built from JSON by one helper and queried
 * directly, while segments and completion marks come from the loaded tables and a fresh account.
 * No battle is entered, so the conditions have to answer false when what they ask about is absent.
 */
#include "account/quor_account.h"
#include "engine/base/json.h"
#include "engine/reflect/serializer.h"
#include "run/npc/npc_manager.h"
#include "support/account_test.h"
#include "support/engine_test.h"
#include "support/tables.h"
#include "tutorial/battle/battle_conditions.h"
#include "tutorial/battle/narrative_menu.h"
#include "tutorial/battle/tutorial_overlay_menu.h"

namespace {

using BattleTutorialTest = EngineTest;

template <class T>
Ref<T> Make(std::string_view fields = "") {
    // The type's name is the key of its fields: without fields, a SubMenuOpenTutorialCondition is
    // read from {"SubMenuOpenTutorialCondition": {} } and keeps its defaults.
    const auto json = engine::Json::Parse(Concat(R"({")", TypeOf<T>().Name(), R"(": {)", fields, "} }"));
    return engine::FromJson<Ref<T>>(json, engine::ReadOptions::Authored());
}

TEST_F(BattleTutorialTest, TheLatestSubtitleWhoseWindowHoldsTheTimeIsShown) {
    const std::vector<Ref<NarrativeSubtitleSO>> subtitles{
        Make<NarrativeSubtitleSO>(R"("ShowAtTime": 0.0, "Duration": 2.0, "SubtitleLocName": "First")"),
        Make<NarrativeSubtitleSO>(R"("ShowAtTime": 1.5, "Duration": 1.0, "SubtitleLocName": "Second")"),
    };
    struct Case {
        float Elapsed;
        int Shown;
    };
    // The windows run from 0 to 2 and from 1.5 to 2.5. At 1.7 both hold the time and the later
    // start wins; 2.5 still shows the second, so a window includes its end; 3.0 is past both and
    // gives null.
    for (const Case& test : std::vector<Case>{{0.0f, 0}, {1.0f, 0}, {1.7f, 1}, {2.5f, 1}, {3.0f, -1}}) {
        const Ref<NarrativeSubtitleSO> shown = NarrativeChapterSO::SubtitleAt(subtitles, test.Elapsed);
        if (test.Shown < 0) {
            EXPECT_FALSE(shown) << test.Elapsed << ": no window, so the last text stays";
        } else {
            EXPECT_EQ(shown, subtitles[test.Shown]) << test.Elapsed;
        }
    }
}

TEST_F(BattleTutorialTest, ALessonBelongsToOneRoomOfTheFirstChapterUntilTheAccountHasSeenIt) {
    test::LoadAccountTables();
    test::CreateAccount();
    const char* first = TutorialDB::FIRST_CHAPTER_ID;
    ASSERT_EQ(TutorialDB::GetData().size(), 3u);
    const auto* move = TutorialDB::FindSegmentForChapterRoom(first, 0);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->ID, "TutorialSegment1");
    EXPECT_EQ(move->EndCondition, TutorialOverlayMenu::TutorialEndCondition::PlayerMoved);
    EXPECT_EQ(TutorialDB::FindSegmentForChapterRoom(first, 6)->Image, "PuzzleTutorialImage");
    EXPECT_FALSE(TutorialDB::FindSegmentForChapterRoom("Chapter02", 1)) << "another chapter";
    EXPECT_FALSE(TutorialDB::FindSegmentForChapterRoom(first, 2));

    EXPECT_TRUE(TutorialManager::IsThereATutorialInThisRoom(first, 0));
    TutorialManager::MarkSegmentComplete(*move);
    // Completion is kept per segment: room 0 has no lesson left, while room 1 still has its own.
    EXPECT_FALSE(TutorialManager::IsThereATutorialInThisRoom(first, 0));
    EXPECT_TRUE(TutorialManager::IsThereATutorialInThisRoom(first, 1));
}

TEST_F(BattleTutorialTest, BattleConditionsFailWithoutTheirBattle) {
    test::LoadAccountTables();
    test::CreateAccount();
    EXPECT_FALSE(Make<RoomStateTutorialCondition>(R"("WantedRoomState": "Active")")->Evaluate()) << "not in battle";
    EXPECT_FALSE(Make<BattleRoomCondition>(R"("ChapterID": "Chapter01", "RoomIndex": 0)")->Evaluate());
    EXPECT_FALSE(Make<FullUltimateBarTutorialCondition>()->Evaluate()) << "no player";

    EXPECT_FALSE(Make<NearNPCTutorialCondition>()->Evaluate()) << "no NPC named";
    EXPECT_FALSE(Make<NearNPCTutorialCondition>(R"("WantedNpcId": "Angel")")->Evaluate());
    // This entry is all that changes between the false result above and the true one below.
    Director::GetOrCreate<NpcManager>()->AddNearNpcByPlayer("Angel");
    EXPECT_TRUE(Make<NearNPCTutorialCondition>(R"("WantedNpcId": "Angel")")->Evaluate());

    // With no submenu set the condition both answers false and logs an error, which the next line
    // takes.
    EXPECT_FALSE(Make<SubMenuOpenTutorialCondition>()->Evaluate());
    EXPECT_THAT(TakeErrors(), testing::Contains(testing::HasSubstr("the SubMenu condition is not set None")));
}

} // namespace
