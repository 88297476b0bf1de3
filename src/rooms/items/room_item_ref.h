#pragma once

#include <cstdint>
#include <vector>

#include "core/services/director.h"
#include "rooms/items/room_item.h"
#include "rooms/items/room_item_controller.h"
#include "rooms/room_controller.h"

namespace Rooms {

class RoomItemRefBase {};
class RoomItemRefListBase {};

/// Names another item of the room by its ID, and reaches it once the room's items are registered.
template <class T>
class RoomItemRef : public RoomItemRefBase {
public:
    const Ref<T>& Item() const { return m_Item; }
    /// Stays empty when there is no room, or no item of that kind with that ID.
    void FillFromID(int32_t id) {
        m_Item = nullptr;
        Ref<RoomController> controller;
        if (Director::TryGet(controller)) controller->RoomItems()->TryGet(id, m_Item);
    }
    int32_t ToID() const { return m_Item ? m_Item->ID() : RoomItem::INVALID_ID; }

    Ref<T> m_Item;
};

/// The same for several items; IDs without such an item are left out.
template <class T>
class RoomItemRefList : public RoomItemRefListBase {
public:
    int Count() const { return static_cast<int>(m_Items.size()); }
    const Ref<T>& operator[](int index) const { return At(m_Items, index); }
    const std::vector<Ref<T>>& Items() const { return m_Items; }
    void FillFromIDs(const std::vector<int32_t>& ids) {
        m_Items.clear();
        Ref<RoomController> controller;
        if (!Director::TryGet(controller)) return;
        for (const int32_t id : ids) {
            if (Ref<T> item; controller->RoomItems()->TryGet(id, item)) m_Items.push_back(std::move(item));
        }
    }
    std::vector<int32_t> ToIDs() const {
        std::vector<int32_t> ids;
        for (const Ref<T>& item : m_Items) {
            if (item) ids.push_back(item->ID());
        }
        return ids;
    }

    std::vector<Ref<T>> m_Items;
};

/// An item that reads its own entry as the entry kind `T`.
template <class T>
class RoomItemCustomData : public RoomItem {
public:
    void OnInitialize() override {
        RoomItem::OnInitialize();
        m_CustomData = Cast<T>(m_Data);
    }
    /// None when the entry is of another kind.
    const Ref<T>& CustomData() const { return m_CustomData; }

protected:
    Ref<T> m_CustomData;
};

} // namespace Rooms
