/*
 * Brings a chapter run to the point where its first room is ready but not started, and lets a test
 * steer it from there. SetUp loads the tables, account, menus and battle scene, adds the unit
 * registry, and then starts the chapter with a completion lock. StartRoom and CompleteRoom move
 * the room's state on by stepping frames, and PlaceExisting adds items to it.
 */
#include "support/puzzle_room.h"

#include "combat/units/combat_unit.h"
#include "combat/units/combat_unit_manager.h"
#include "rooms/building/room_builder.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/room_controller.h"
#include "run/battle_message.h"
#include "run/chapter_director.h"
#include "run/room_locks.h"
#include "support/account_test.h"
#include "support/content.h"
#include "support/content_delivery.h"

namespace test {

namespace {

/// Keeps the room from completing while the test looks at it.
class TestLock : public IRoomLock {};

} // namespace

void PuzzleRoomTest::SetUp() {
    LoadAccountTables(Sheets());
    CreateAccount(Wearing());
    OpenStarterMenus();
    LoadStarterScene("Menu_Battle");
    // The battle scene's unit registry, which the rooms leave standing.
    const auto units = engine::SceneObject::Create("Units");
    units->SetTag(std::string(RoomBuilder::PERSIST_TAG));
    units->AddComponent<CombatUnitManager>();
    Step();
    m_Director = StartChapterHeldAtPre(m_Room);
    ASSERT_TRUE(m_Director);
    ASSERT_TRUE(Hero()) << "the room's spawner brings the hero in";
    // The hero's entrance starts the room by itself a little later; the lock keeps it from completing then.
    m_TestLock = New<TestLock>();
    m_Director->AddCompletionLock(m_TestLock);
}

void PuzzleRoomTest::CompleteRoom() {
    StartRoom();
    // Released only once the room is Active: were it released earlier, the room might pass Active
    // before StartRoom's wait for exactly that state saw it.
    m_Director->RemoveCompletionLock(m_TestLock);
    ASSERT_TRUE(StepUntil([this] { return m_Director->RoomState() > RoomStates::Active; }, 10));
}

void PuzzleRoomTest::StartRoom() {
    // The hero's entrance may have started the room already, and then no second start event is
    // sent.
    if (m_Director->RoomState() == RoomStates::Active) return;
    BattleMessage::Route(BattleMessage::Type::RoomEvent, BattleMessage::RoomEventData{.Event = RoomEvent::StartRoom});
    ASSERT_TRUE(StepUntil([this] { return m_Director->RoomState() == RoomStates::Active; }, 10));
}

// Null while there is no unit registry; SetUp asserts a hero, so MoveHero relies on one.
Ref<CombatUnit> PuzzleRoomTest::Hero() const {
    const auto units = CombatUnitManager::Get();
    return units ? units->GetMainPlayer() : nullptr;
}

void PuzzleRoomTest::MoveHero(float x, float z) const {
    Hero()->GetTransform()->SetPosition({x, 0, z});
}

void PuzzleRoomTest::PlaceExisting(const Ref<Rooms::RoomItem>& item, int32_t id,
                                   const Ref<Rooms::RoomItemDataRef>& entry, bool initialize) {
    // The entry gets its ID and pose before the item is initialised from it, and the item is
    // registered before OnInitialize runs.
    entry->SetID(id);
    entry->SetPose(item->GetTransform()->Position(), item->GetTransform()->Rotation());
    item->Initialize(entry);
    Director::GetOrCreate<Rooms::RoomController>()->RoomItems()->RegisterItem(item);
    if (initialize) item->OnInitialize();
}

} // namespace test
