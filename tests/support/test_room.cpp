/*
 * Walks a room through its life by calling the builder and the room controller directly. The
 * builder belongs to the TestRoom, while the controller is fetched from the Director on each call.
 * A room has to be built before Setup, and the state calls then follow from Pre to Teardown; the
 * single steps do not check that order, which Play keeps for its caller.
 */
#include "support/test_room.h"

#include "core/services/director.h"
#include "core/tasks/task_manager.h"
#include "engine/scene/scene_object.h"
#include "rooms/building/room_builder.h"
#include "rooms/encounters/room_layout_data.h"
#include "rooms/exits/room_endcap.h"
#include "rooms/room_controller.h"
#include "rooms/skins/room_item_skin.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace test {

TestRoom::TestRoom() : m_Builder(New<RoomBuilder>()) {}

Ref<RoomLayoutData> TestRoom::Layout(std::string_view name) {
    return LoadStarterAsset<RoomLayoutData>(name);
}

Ref<SORoomItemSkin> TestRoom::Skin(std::string_view name) {
    return LoadStarterAsset<SORoomItemSkin>(name);
}

Ref<SORoomEndcap> TestRoom::Endcap(std::string_view name) {
    return LoadStarterAsset<SORoomEndcap>(name);
}

Rooms::RoomController& TestRoom::Controller() const {
    return *Director::GetOrCreate<Rooms::RoomController>();
}

bool TestRoom::Build(const Ref<RoomLayoutData>& layout, const Ref<SORoomItemSkin>& skin,
                     const Ref<SORoomEndcap>& endcap) {
    return m_Builder->BuildRoom(layout, skin, endcap);
}

int TestRoom::Setup(int frames) {
    const Routine setup = Controller().RoomStateSetup();
    Core::TaskManager::Instance()->StartTask(setup, nullptr);
    // The check comes before the step, so a routine that is already done gives 0. With frames = 2
    // it is checked after 0, 1 and 2 steps; a third step then runs before -1 is returned.
    for (int frame = 0; frame <= frames; ++frame) {
        if (setup.IsDone()) return frame;
        EngineTest::Step();
    }
    return -1;
}

void TestRoom::Pre() {
    EngineTest::Step();
    Controller().RoomStatePre();
}

void TestRoom::Active() {
    Controller().RoomStateActive();
}

void TestRoom::Complete() {
    Controller().RoomStateComplete();
}

void TestRoom::Post() {
    Controller().RoomStatePost();
}

void TestRoom::Teardown() {
    // The controller's teardown runs while the room still stands; the builder takes it down only
    // afterwards.
    Controller().RoomStateTeardown();
    m_Builder->DeconstructRoom();
}

void TestRoom::Play(const Ref<RoomLayoutData>& layout, bool stopAtPost) {
    if (!Build(layout)) return;
    Setup();
    Pre();
    Active();
    Complete();
    Post();
    if (!stopAtPost) Teardown();
}

} // namespace test
