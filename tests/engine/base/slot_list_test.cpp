#include "engine/base/slot_list.h"

#include <gtest/gtest.h>

#include "engine/base/object.h"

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

} // namespace
