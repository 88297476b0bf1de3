#include "engine/base/slot_list.h"

#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "support/allocations.h"

namespace {

struct Item : virtual Object {
    explicit Item(int id) : Id(id) {}
    int Id;
    int32_t Slot = -1;
};

int32_t& SlotOf(Item& item) {
    return item.Slot;
}

std::vector<int> Ids(engine::SlotList<Item>& list) {
    std::vector<int> ids;
    for (const Ref<Item>& item : list.Items()) ids.push_back(item->Id);
    return ids;
}

// Items leave from anywhere and join again; the rest keep their order, and an item that is out holds no slot.
TEST(SlotListTest, ItemsLeaveFromAnywhereAndTheRestKeepTheirOrderAndSlots) {
    engine::SlotList<Item> list(SlotOf);
    std::vector<Ref<Item>> items;
    for (int id = 0; id < 8; ++id) {
        items.push_back(New<Item>(id));
        list.Add(*items.back());
    }
    list.Remove(*items[1]);
    list.Remove(*items[6]);
    list.Remove(*items[6]);
    EXPECT_EQ(items[6]->Slot, -1);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 2, 3, 4, 5, 7}));
    list.Add(*items[1]);
    for (const int id : {0, 4, 5, 7}) list.Remove(*items[static_cast<size_t>(id)]);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 3, 1}));
    for (const Ref<Item>& item : items) EXPECT_EQ(item->Slot >= 0, item->Id == 1 || item->Id == 2 || item->Id == 3);
    for (const int id : {2, 3, 1}) list.Remove(*items[static_cast<size_t>(id)]);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Items().empty());
}

// Through many rounds of joining and leaving, with holes closed in between and slots handed on, each removal takes out
// the very item asked for.
TEST(SlotListTest, RemovalsAfterClosedHolesTakeOutTheItemAskedFor) {
    engine::SlotList<Item> list(SlotOf);
    std::vector<Ref<Item>> items;
    for (int id = 0; id < 40; ++id) items.push_back(New<Item>(id));
    std::vector<int> expected;
    uint32_t seed = 7;
    for (int round = 0; round < 2000; ++round) {
        seed = seed * 1103515245u + 12345u;
        Item& item = *items[(seed >> 16) % items.size()];
        if (item.Slot < 0) {
            list.Add(item);
            expected.push_back(item.Id);
        } else {
            list.Remove(item);
            std::erase(expected, item.Id);
        }
        if (round % 97 == 0) ASSERT_EQ(Ids(list), expected) << "round " << round;
    }
    EXPECT_EQ(Ids(list), expected);
}

// A fight keeps about half its room enabled and opens nearly as many holes between two closings: the list closes them
// rather than grow past its room, and keeps its order and tickets doing it.
TEST(SlotListTest, HolesAreClosedRatherThanTheRoomGrown) {
    using List = engine::SlotList<Item>;
    List list(SlotOf);
    std::vector<Ref<Item>> items;
    constexpr int Count = static_cast<int>(List::InitialRoom);
    for (int id = 0; id < Count + Count / 2; ++id) items.push_back(New<Item>(id));
    const auto item = [&](int id) -> Item& { return *items[static_cast<size_t>(id)]; };
    std::vector<int> expected;
    expected.reserve(items.size());
    for (int id = 0; id < Count / 2; ++id) {
        list.Add(item(id));
        expected.push_back(id);
    }
    const AllocationCounter allocations;
    // Each newcomer joins as an older item leaves, never quite half of the list.
    for (int id = Count / 2; id < Count + Count / 2; ++id) {
        const int leaving = id - Count / 2;
        if (leaving % 4 != 0) {
            list.Remove(item(leaving));
            std::erase(expected, leaving);
        }
        list.Add(item(id));
        expected.push_back(id);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    for (const int id : {1, Count / 2 + 8, Count + Count / 2 - 1}) {
        list.Remove(item(id));
        std::erase(expected, id);
    }
    EXPECT_EQ(Ids(list), expected);
}

} // namespace
