#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/containers.h"
#include "engine/scene/routine.h"
#include "rooms/room_controllable.h"

namespace Rooms {

class RoomItem;

/// The current room's items by ID, and the first participant of the room controller: it takes every room state to
/// every item, in registration order. Persistent items stay registered from room to room.
class RoomItemController : public IRoomControllable {
    QUOR_TYPE(RoomItemController);

public:
    /// Refuses, with an error, the invalid ID and an ID that is taken.
    void RegisterItem(const Ref<RoomItem>& item);
    Ref<RoomItem> GetItem(int32_t id) const;
    bool TryGet(int32_t id, Ref<RoomItem>& item) const;
    template <class T>
    bool TryGet(int32_t id, Ref<T>& item) const {
        Ref<RoomItem> found;
        item = TryGet(id, found) ? Cast<T>(found) : nullptr;
        return !item.IsEmpty();
    }
    /// The first of that kind, in registration order.
    template <class T>
    bool TryGet(Ref<T>& item) const {
        item = nullptr;
        for (const auto& [id, registered] : m_Items) {
            if ((item = Cast<T>(registered))) return true;
        }
        return false;
    }
    /// Empties the list first.
    template <class T>
    void GetItemsOfType(std::vector<Ref<T>>& list) const {
        list.clear();
        for (const auto& [id, registered] : m_Items) {
            if (Ref<T> match = Cast<T>(registered)) list.push_back(std::move(match));
        }
    }

    void RoomSetup() override;
    bool IsSetupComplete() const override { return m_SetupComplete; }
    void RoomPre() override;
    void RoomActive() override;
    void RoomComplete() override;
    void RoomPost() override;
    /// Then forgets every item but the persistent ones.
    void RoomTeardown() override;

private:
    using Hook = void (RoomItem::*)();

    void Walk(Hook hook);
    Routine SetupItems();

    OrderedMap<int32_t, Ref<RoomItem>> m_Items;
    std::vector<Ref<RoomItem>> m_Persistent;
    bool m_SetupComplete = false;
};

} // namespace Rooms
