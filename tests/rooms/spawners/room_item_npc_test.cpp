#include <gmock/gmock.h>

#include "core/services/director.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "rooms/spawners/room_item_npc.h"
#include "run/chapter_director.h"
#include "run/npc/npc.h"
#include "run/npc/npc_manager.h"
#include "support/npc_test.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

/// The NPC sheets with one more NPC, whose menu no class answers: data that validation refuses, as a download may
/// still bring it.
test::SheetTexts SheetsWithAnNpcWithoutMenu() {
    test::SheetTexts sheets = test::NpcSheets();
    sheets["NpcData"] += "\nMute,NoSuchMenu,Npc";
    sheets["NpcEncounterData"] += "\nEnc_Mute,Default,Mute,Mute,1,,,,,NPC_Angel,,";
    return sheets;
}

class RoomItemNpcTest : public test::NpcTest {
protected:
    void SetUp() override {
        test::NpcTest::SetUp();
        m_Director = Director::GetOrCreate<ChapterDirector>();
    }

    Ref<Rooms::RoomItemNpc> MakeItem(const std::string& group) {
        const auto object = engine::SceneObject::Create("TestNpcItem");
        object->AddComponent<engine::BoxCollider>();
        const auto item = object->AddComponent<Rooms::RoomItemNpc>();
        item->SetNpcEncounterID(group);
        return item;
    }

    Ref<ChapterDirector> m_Director;
};

TEST_F(RoomItemNpcTest, TheNpcHoldsTheExitFromPreUntilItsOutcomeIsRecorded) {
    const auto item = MakeItem("Angel");
    EXPECT_FALSE(item->NpcCollider()->IsInWorld()) << "the hero cannot touch it before the room is complete";
    item->OnRoomPre();
    ASSERT_TRUE(item->NPC());
    EXPECT_TRUE(m_Director->HasGateLock(*item));
    item->OnRoomComplete();
    EXPECT_TRUE(item->NpcCollider()->IsInWorld());
    EXPECT_EQ(m_Npcs->GetNpcSpawnCount("Angel"), 1);
    item->OnRewardCollected(nullptr);
    EXPECT_FALSE(m_Director->HasGateLock(*item));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("NPC skin is null for ID Angel"))) << "the item has no skin here";
    TakeWarnings();
}

TEST_F(RoomItemNpcTest, AnNpcWhoseMenuNoClassAnswersLetsTheRoomGoOn) {
    m_Arena.TearDown();
    test::CombatArena arena(SheetsWithAnNpcWithoutMenu());
    arena.SpawnHero();
    const auto item = MakeItem("Mute");
    item->OnRoomPre();
    ASSERT_TRUE(item->NPC());
    ASSERT_TRUE(m_Director->HasGateLock(*item));
    item->OnRoomComplete();
    item->FinishTriggering();
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Can't find Npc MenuType: Mute")));
    EXPECT_FALSE(m_Director->HasGateLock(*item)) << "no menu will hand an outcome back";
    TakeWarnings();
    arena.TearDown();
}

TEST_F(RoomItemNpcTest, AGroupThatGivesNoNpcHoldsNothing) {
    const auto item = MakeItem("NoSuchGroup");
    item->OnRoomPre();
    EXPECT_FALSE(item->NPC());
    EXPECT_FALSE(m_Director->HasGateLock(*item));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("NPCEncounterID: NoSuchGroup doesn't exist")));
}

} // namespace
