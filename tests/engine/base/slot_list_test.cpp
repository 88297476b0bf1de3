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

// Items leave from anywhere and join again; the rest keep their order, and every kept slot points at its item.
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
    for (const Ref<Item>& item : items) {
        if (item->Slot >= 0) EXPECT_EQ(list.Items()[static_cast<size_t>(item->Slot)], item);
    }
    for (const int id : {2, 3, 1}) list.Remove(*items[static_cast<size_t>(id)]);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(list.Items().empty());
}

} // namespace
