/*
 * Passes room states on to a list of registered participants. Each state method hands Walk a
 * pointer to the matching hook, and Walk calls it on a copy of the list, so hooks may change the
 * real one. OnCreate must run before items are registered, because it makes the item controller
 * they go to.
 */
#include "rooms/room_controller.h"

#include <algorithm>

#include "app/states/game_state_manager.h"
#include "engine/reflect/register.h"
#include "rooms/items/room_item.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/room_controllable.h"

namespace Rooms {

void RoomController::OnCreate() {
    if (!m_RoomItems) m_RoomItems = New<RoomItemController>();
    // Registered here, ahead of later participants, which gives it first place in each walk.
    RegisterControllable(m_RoomItems);
}

void RoomController::OnDestroy() {
    m_RoomItems = nullptr;
    m_Controllables.clear();
}

void RoomController::RegisterControllable(const Ref<IRoomControllable>& controllable) {
    // Skipping duplicates keeps a participant from getting the same hook twice in one walk.
    if (!controllable || std::ranges::find(m_Controllables, controllable) != m_Controllables.end()) return;
    m_Controllables.push_back(controllable);
}

void RoomController::DeregisterControllable(const Ref<IRoomControllable>& controllable) {
    std::erase(m_Controllables, controllable);
}

void RoomController::RegisterRoomItem(const Ref<RoomItem>& item) {
    m_RoomItems->RegisterItem(item);
}

void RoomController::DropDestroyed() {
    // A component that has been destroyed tests false but stays in the list until it is dropped here.
    std::erase_if(m_Controllables, [](const Ref<IRoomControllable>& controllable) { return !controllable; });
}

std::vector<Ref<IRoomControllable>> RoomController::Snapshot() {
    DropDestroyed();
    return m_Controllables;
}

void RoomController::Walk(Hook hook) {
    for (const Ref<IRoomControllable>& controllable : Snapshot()) {
        // Tested again because an earlier hook in this walk may have destroyed it. One that was
        // merely deregistered is still called.
        if (controllable) (controllable.Get()->*hook)();
    }
    DropDestroyed();
}

bool RoomController::AllSetupComplete() {
    // Stops at the first unfinished participant, so those behind it are not asked in that frame.
    // Destroyed ones count as complete and cannot stall the room.
    return std::ranges::all_of(Snapshot(), [](const Ref<IRoomControllable>& controllable) {
        return !controllable || controllable->IsSetupComplete();
    });
}

Routine RoomController::RoomStateSetup() {
    Walk(&IRoomControllable::RoomSetup);
    while (!AllSetupComplete()) co_await engine::NextFrame{};
}

void RoomController::RoomStatePre() {
    Walk(&IRoomControllable::RoomPre);
}

void RoomController::RoomStateActive() {
    Walk(&IRoomControllable::RoomActive);
}

void RoomController::RoomStateComplete() {
    if (GameStateManager::GetGameState() == GameState::Sandbox) return;
    Walk(&IRoomControllable::RoomComplete);
}

void RoomController::RoomStatePost() {
    if (GameStateManager::GetGameState() == GameState::Sandbox) return;
    Walk(&IRoomControllable::RoomPost);
}

void RoomController::RoomStateTeardown() {
    Walk(&IRoomControllable::RoomTeardown);
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomController) {}
