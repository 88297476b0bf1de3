/*
 * Follows an NPC room item from the room's Pre state until it gives the exit back, with the gate
 * lock in the chapter director as the measure. The first fixture calls the item's room callbacks
 * by hand on a bare object; the second builds the wheel room with a hero and real menus. The order
 * is the same in both: Pre brings the NPC and takes the lock, Complete makes the NPC touchable,
 * and only then can an outcome release the exit. Expected errors and warnings are taken from the
 * log along the way.
 */
#include <gmock/gmock.h>

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "core/services/director.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "rooms/spawners/room_item_npc.h"
#include "run/chapter_director.h"
#include "run/npc/npc.h"
#include "run/npc/npc_behaviour.h"
#include "run/npc/npc_manager.h"
#include "run/npc/npc_wheel_menu.h"
#include "support/account_test.h"
#include "support/content_delivery.h"
#include "support/menu_test.h"
#include "support/npc_test.h"
#include "support/tables.h"
#include "support/test_room.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

/// The NPC sheets with one more NPC, whose menu no class answers: data that validation refuses, as a download may
/// still bring it.
test::SheetTexts SheetsWithAnNpcWithoutMenu() {
    test::SheetTexts sheets = test::NpcSheets();
    // Both rows are needed. The encounter row lets MakeItem("Mute") find an NPC, and the NPC row
    // gives that NPC the menu that nothing answers. Each starts with a line break because it is
    // appended to the text of an existing sheet.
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

    // The box is on the object before the item is added, so a collider is there from the start.
    // The item gets no skin, so its NPC comes without a figure.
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
    // The count is read after both Pre and Complete, so it also shows that Complete does not bring
    // a second NPC.
    EXPECT_EQ(m_Npcs->GetNpcSpawnCount("Angel"), 1);
    // No menu is open in this test, so the outcome is handed in directly. A null reward still
    // counts as an outcome and releases the lock.
    item->OnRewardCollected(nullptr);
    EXPECT_FALSE(m_Director->HasGateLock(*item));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("NPC skin is null for ID Angel"))) << "the item has no skin here";
    TakeWarnings();
}

TEST_F(RoomItemNpcTest, AnNpcWhoseMenuNoClassAnswersLetsTheRoomGoOn) {
    // The fixture's arena was made from the normal sheets, so it has to go before another one is
    // set up with the extra NPC. m_Director was fetched in SetUp and must stay valid across the
    // change, because the lock checks below use it.
    m_Arena.TearDown();
    test::CombatArena arena(SheetsWithAnNpcWithoutMenu());
    arena.SpawnHero();
    const auto item = MakeItem("Mute");
    item->OnRoomPre();
    ASSERT_TRUE(item->NPC());
    ASSERT_TRUE(m_Director->HasGateLock(*item));
    item->OnRoomComplete();
    // This is where the menu would open. The lookup fails with an error and the item gives up its
    // lock at once; otherwise the exit would stay shut, with nothing left that could open it.
    item->FinishTriggering();
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Can't find Npc MenuType: Mute")));
    EXPECT_FALSE(m_Director->HasGateLock(*item)) << "no menu will hand an outcome back";
    TakeWarnings();
    arena.TearDown();
}

TEST_F(RoomItemNpcTest, AGroupThatGivesNoNpcHoldsNothing) {
    const auto item = MakeItem("NoSuchGroup");
    // The unknown group logs an error and gives no NPC. The item may then take no lock, because no
    // outcome would ever come to release it.
    item->OnRoomPre();
    EXPECT_FALSE(item->NPC());
    EXPECT_FALSE(m_Director->HasGateLock(*item));
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("NPCEncounterID: NoSuchGroup doesn't exist")));
}

/// The starter tables, content and shared menus with the lucky wheel's own, a unit registry and the run's gate.
class RoomItemNpcMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        test::LoadStarterTables();
        test::StartContent();
        test::CreateAccount(test::Wearing());
        AddMenus(R"(/NpcWheelMenu: { template: "NpcWheelMenu" })");
        // The registry must exist before a room is entered: EnterWheelRoom waits for the hero
        // through CombatUnitManager::Get().
        engine::SceneObject::Create("Units")->AddComponent<CombatUnitManager>();
        m_Director = Director::GetOrCreate<ChapterDirector>();
        Director::GetOrCreate<NpcManager>()->TryInit();
    }

    /// The lucky wheel's room built in the run's skin and walked to Pre, with the hero in it; its NPC item, or none
    /// when that failed.
    static Ref<Rooms::RoomItemNpc> EnterWheelRoom(test::TestRoom& room) {
        // Fatal assertions need a function that returns void, so each failed step returns null
        // here and the caller asserts on the result.
        if (!room.Build(test::TestRoom::Layout("RoomLayout_Npc_Wheel"))) return nullptr;
        const auto item = engine::FindObjectOfType<Rooms::RoomItemNpc>();
        if (!item) return nullptr;
        room.Setup();
        // The skin has to be set before Pre, because Pre is the step that brings the NPC.
        item->SetCurrentSkin(test::TestRoom::Skin()); // which gives the NPC its figure and its reach box
        room.Pre();
        // The hero does not have to be there right after Pre, so frames are run until the registry
        // knows the main player.
        if (!StepUntil([] { return CombatUnitManager::Get()->GetMainPlayer() != nullptr; })) return nullptr;
        return item->NPC() ? item : nullptr;
    }

    /// The hero reaches the NPC and spins the wheel; the menu once its outcome is in and the close button shows, or
    /// none when that failed.
    Ref<NpcWheelMenu> SpinTheWheel(Rooms::RoomItemNpc& item) {
        item.FinishTriggering();
        if (!StepUntil([&] { return Menus()->IsMenuOpen<NpcWheelMenu>(); }, 5)) return nullptr;
        Settle();
        const auto wheel = Menu<NpcWheelMenu>();
        // The wait below dismisses a shown prize at every check. The comma operator drops the
        // result of that call, so only the close button decides when the wait ends.
        wheel->OnStartButtonClicked();
        // The outcome comes back once the wheel has landed; the grand wheel or the close button follows in the menu.
        return StepUntil([&] { return test::DismissWheelPrize(), wheel->IsCloseButtonShown(); }, 30) ? wheel : nullptr;
    }

    Ref<ChapterDirector> m_Director;
};

TEST_F(RoomItemNpcMenuTest, TheLuckyWheelHoldsTheExitUntilItsMenuIsClosed) {
    test::TestRoom room;
    const auto item = EnterWheelRoom(room);
    ASSERT_TRUE(item);
    room.Active();
    room.Complete();
    const auto wheel = SpinTheWheel(*item);
    ASSERT_TRUE(wheel);
    // The wheel's outcome is already in at this point, so the lock now depends on the menu alone.
    EXPECT_TRUE(m_Director->HasGateLock(*item)) << "the exit stays shut under the open menu";
    wheel->CloseMenu();
    Settle();
    EXPECT_FALSE(Menus()->IsMenuOpen<NpcWheelMenu>());
    EXPECT_FALSE(m_Director->HasGateLock(*item)) << "closing the menu lets the room go on";
    room.Teardown();
    TakeErrors();
    TakeWarnings();
}

TEST_F(RoomItemNpcMenuTest, TheNpcsBoxesReportOnlyTheHeroNotTheFloorUnderThemOrEachOther) {
    test::TestRoom room;
    const auto item = EnterWheelRoom(room);
    ASSERT_TRUE(item);
    room.Active();
    room.Complete();
    // This gives the physics time to report the floor and the NPC's own boxes while the hero is
    // still elsewhere, so a wrong warning would already be in the log.
    StepFor(0.5f);
    EXPECT_THAT(TakeWarnings(), testing::Not(Contains(HasSubstr("isn't a CombatUnit"))));
    // Her colliders come in together: one of them is enough.
    CombatUnitManager::Get()->GetMainPlayer()->GetTransform()->SetPosition(item->GetTransform()->Position());
    ASSERT_TRUE(StepUntil([&] { return Menus()->IsMenuOpen<NpcWheelMenu>(); }, 5)) << "the hero still opens its menu";
    EXPECT_TRUE(Director::Get<NpcManager>()->IsNpcReachedByPlayer("Npc_Wheel")) << "and is told as near";
    // The messages are taken once and kept, because both counts below read the same list. The
    // helper counts lines that contain the text, not single occurrences.
    const std::vector<std::string> infos = TakeInfos();
    const auto count = [&infos](std::string_view text) {
        return std::ranges::count_if(infos, [text](const std::string& line) { return line.find(text) != line.npos; });
    };
    // The item itself and its outer trigger each report the hero, and each must do so exactly once
    // although several boxes overlap.
    EXPECT_EQ(count("[RoomItemNpc] RoomItem_NpcWheel triggered by"), 1);
    EXPECT_EQ(count("Receives OnTriggerEnter from"), 1);
    room.Teardown();
    TakeErrors();
    TakeWarnings();
}

TEST_F(RoomItemNpcMenuTest, TheNpcSinksAwayOnceItsOutcomeIsInSoThatItStandsInNobodysWay) {
    test::TestRoom room;
    const auto item = EnterWheelRoom(room);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->Behaviour()) << "the skin's figure moves through the NPC's states";
    const Ref<engine::Transform> core = item->Behaviour()->GetTransform()->Find("Figure/core");
    ASSERT_TRUE(core);
    room.Active();
    room.Complete();
    StepFor(1);
    // This is the baseline: without it, a figure that was never visible would also pass the small
    // scale check at the end.
    EXPECT_NEAR(core->LocalScale().x, 1, 0.1f) << "it waits for the hero";
    const auto wheel = SpinTheWheel(*item);
    ASSERT_TRUE(wheel);
    wheel->CloseMenu();
    Settle();
    StepFor(1);
    // The same transform is read again here, so the figure is expected to shrink and not to be
    // destroyed. The step before gives it time to do so.
    EXPECT_LT(core->LocalScale().x, 0.05f) << "the NPC is gone from the hero's way to the exit";
    room.Teardown();
    TakeErrors();
    TakeWarnings();
}

} // namespace
