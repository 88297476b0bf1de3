#pragma once

#include <cstdint>
#include <vector>

#include "core/services/director.h"
#include "engine/base/containers.h"
#include "engine/scene/asset.h"

namespace Rooms {
class RoomItem;
class RoomItemDataRef;
class RoomItemSpawnerRandomItemDataRef;
} // namespace Rooms

/// One possible item of a weighted list. A negative weight leaves it out.
struct WheightedRoomItem {
    float Weight = 0;
    Ref<Rooms::RoomItem> RoomItem;
};

/// A weighted list of item templates that random layout entries choose from.
class RoomRandomItemSO : public engine::DataAsset {
    QUOR_TYPE(RoomRandomItemSO);

public:
    std::vector<WheightedRoomItem> RandomItems;
};

namespace Rooms {

/// Makes and remembers the choices of the random entries of the room that is being built. The draws come from the
/// run's seeded source for random room items, so a run repeats them; the choices are forgotten at every build.
class RoomRandomItemDirector : public IDirector {
    QUOR_TYPE(RoomRandomItemDirector);

public:
    struct ChosenRoomItem {
        /// The position in the weighted list; -1 for no choice.
        int32_t Index = -1;
        Ref<Rooms::RoomItem> RoomItem;
        Ref<RoomItemDataRef> RoomItemDataRef;
    };

    void OnCreate() override { ClearGroups(); }
    void OnDestroy() override { ClearGroups(); }
    void ClearGroups();

    /// The entry's choice, made on its first request.
    bool TryGetOrCreateChosenItem(const RoomItemSpawnerRandomItemDataRef& entry, ChosenRoomItem& chosen);
    /// A draw over the list, shared by the whole group unless the group is -1.
    bool TryGetRandomItem(int32_t group, const RoomRandomItemSO& list, ChosenRoomItem& chosen);
    /// -1, with an error, when the entry has no choice.
    int32_t GetChosenItemIndexByItemID(int32_t itemID) const;
    static bool HasWeightToRollRandomItem(const WheightedRoomItem& item) { return item.Weight >= 0; }

    /// The first entry of the list at which the running sum of weights reaches `roll`, or -1.
    static int32_t PickByWeight(const std::vector<WheightedRoomItem>& items, float roll);

private:
    static float DrawUpTo(float total);

    OrderedMap<int32_t, ChosenRoomItem> m_GroupedRandomItemsDic;
    OrderedMap<int32_t, ChosenRoomItem> m_ChosenRandomRoomItems;
};

} // namespace Rooms
