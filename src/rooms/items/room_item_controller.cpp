/*
 * Keeps the room's items by ID and drives them through the room states. Setup starts in a task
 * that waits for the items, while the later states call one hook on each live item. Teardown
 * empties the map and puts the persistent items back, so they come first in the next room's order.
 */
#include "rooms/items/room_item_controller.h"

#include "core/logging/debug_util.h"
#include "core/tasks/task_manager.h"
#include "engine/reflect/register.h"
#include "rooms/items/room_item.h"

namespace Rooms {

void RoomItemController::RegisterItem(const Ref<RoomItem>& item) {
    if (item->ID() == RoomItem::INVALID_ID)
        return Core::DebugUtil::Error("RoomModel.RegisterItem() ", item->Name(), " has invalid ID");
    if (auto taken = m_Items.find(item->ID()); taken != m_Items.end()) {
        // A live holder keeps its ID; the newcomer is left out of the map and so receives no room
        // states.
        if (taken->second)
            return Core::DebugUtil::Error(
                Format("RoomModel.RegisterItem() {0} has duplicate ID {1}", item->Name(), item->ID()));
        // An item destroyed since it registered (a persistent one, with the scene of an earlier battle) gives up its
        // ID to the one made in its place.
        taken.value() = item;
    } else {
        m_Items.emplace(item->ID(), item);
    }
    std::erase_if(m_Persistent, [](const Ref<RoomItem>& kept) { return !kept; });
    // Both refusals return earlier, so a refused item does not become persistent either.
    if (!item->RemoveFromModel()) m_Persistent.push_back(item);
}

Ref<RoomItem> RoomItemController::GetItem(int32_t id) const {
    const auto found = m_Items.find(id);
    return found == m_Items.end() ? nullptr : found->second;
}

bool RoomItemController::TryGet(int32_t id, Ref<RoomItem>& item) const {
    item = GetItem(id);
    return !item.IsEmpty();
}

void RoomItemController::RoomSetup() {
    // Cleared before the task starts, or the result of the previous room could pass for this
    // one's.
    m_SetupComplete = false;
    Core::TaskManager::Instance()->StartTask(SetupItems(), nullptr);
}

Routine RoomItemController::SetupItems() {
    std::vector<Ref<RoomItem>> items;
    for (const auto& [id, item] : m_Items) items.push_back(item);
    // Starts the setups before waiting for any, so they overlap rather than run one after another.
    for (const Ref<RoomItem>& item : items) {
        if (item) item->RoomSetup();
    }
    for (const Ref<RoomItem>& item : items) {
        // An item that is destroyed before its setup ends would hold the room in its setup for ever.
        while (item && !item->IsSetupComplete()) co_await engine::NextFrame{};
        if (!item) Core::DebugUtil::Warning("[RoomItemController] ", item->Name(), " was destroyed during its setup");
    }
    m_SetupComplete = true;
}

void RoomItemController::Walk(Hook hook) {
    // Walks a copy, since a hook may register items and change the map; an item added meanwhile
    // misses this walk.
    std::vector<Ref<RoomItem>> items;
    for (const auto& [id, item] : m_Items) items.push_back(item);
    for (const Ref<RoomItem>& item : items) {
        // Tested just before the call, because an earlier item's hook may have destroyed this one.
        if (item) (item.Get()->*hook)();
    }
}

void RoomItemController::RoomPre() {
    Walk(&RoomItem::OnRoomPre);
}

void RoomItemController::RoomActive() {
    Walk(&RoomItem::OnRoomActive);
}

void RoomItemController::RoomComplete() {
    Walk(&RoomItem::OnRoomComplete);
}

void RoomItemController::RoomPost() {
    Walk(&RoomItem::OnRoomPost);
}

void RoomItemController::RoomTeardown() {
    Walk(&RoomItem::OnRoomTeardown);
    // Follows the hooks, so items can still find each other during teardown. With IDs 1, 2, 3 and
    // 2 persistent, just 2 remains.
    m_Items.clear();
    for (const Ref<RoomItem>& item : m_Persistent) {
        if (item) m_Items.emplace(item->ID(), item);
    }
}

} // namespace Rooms

QUOR_REGISTER(Rooms::RoomItemController) {}
