#include "engine/base/pass_order.h"

#include <gtest/gtest.h>

#include "engine/base/object.h"

namespace {

struct Walked : virtual Object {
    void Doom() { MarkDestroyed(); }
};

struct Met {
    const Walked* Next;
    const Walked* Further;
    bool operator==(const Met&) const = default;
};

Met Meet(engine::PassOrder<Walked>& order, const Walked& item) {
    Met met{};
    order.Meet(&item, met.Next, met.Further);
    return met;
}

// Each object is told what followed it in the last run, also where another left the pass or joined it since; none
// from a run in which an object was destroyed, and none past the end.
TEST(PassOrderTest, EachIsToldWhatFollowedItLastTimeUntilAnObjectIsDestroyed) {
    std::vector<Ref<Walked>> items;
    for (int i = 0; i < 6; ++i) items.push_back(New<Walked>());
    const auto at = [&](size_t i) { return items[i].Get(); };
    engine::PassOrder<Walked> order(16);

    order.Begin();
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Meet(order, *at(i)), (Met{nullptr, nullptr})) << "nothing ran before";

    order.Begin();
    EXPECT_EQ(Meet(order, *at(0)), (Met{at(1), at(2)}));
    // The second left the pass, and the last joined it after the third.
    EXPECT_EQ(Meet(order, *at(2)), (Met{at(3), at(4)}));
    EXPECT_EQ(Meet(order, *at(5)), (Met{nullptr, nullptr})) << "it was not there";
    EXPECT_EQ(Meet(order, *at(3)), (Met{at(4), nullptr}));
    EXPECT_EQ(Meet(order, *at(4)), (Met{nullptr, nullptr}));

    order.Begin();
    EXPECT_EQ(Meet(order, *at(0)), (Met{at(2), at(5)}));
    const Ref<Walked> doomed = New<Walked>();
    doomed->Doom();
    EXPECT_EQ(Meet(order, *at(2)), (Met{nullptr, nullptr})) << "an object was destroyed since the last run began";

    order.Begin();
    EXPECT_EQ(Meet(order, *at(0)), (Met{nullptr, nullptr})) << "the run before saw a destruction";
    EXPECT_EQ(Meet(order, *at(2)), (Met{nullptr, nullptr}));
    order.Begin();
    EXPECT_EQ(Meet(order, *at(0)), (Met{at(2), nullptr}));
}

// Told several places on, each object gets the same as the two-place form gives, and more; null past the end.
TEST(PassOrderTest, TellsSeveralPlacesOn) {
    std::vector<Ref<Walked>> items;
    for (int i = 0; i < 5; ++i) items.push_back(New<Walked>());
    engine::PassOrder<Walked> order(16);
    order.Begin();
    const Walked* ahead[4];
    for (const Ref<Walked>& item : items) order.Meet(item.Get(), ahead);
    order.Begin();
    order.Meet(items[0].Get(), ahead);
    EXPECT_EQ(std::vector<const Walked*>(std::begin(ahead), std::end(ahead)),
              (std::vector<const Walked*>{items[1].Get(), items[2].Get(), items[3].Get(), items[4].Get()}));
    // The second left the pass.
    order.Meet(items[2].Get(), ahead);
    EXPECT_EQ(std::vector<const Walked*>(std::begin(ahead), std::end(ahead)),
              (std::vector<const Walked*>{items[3].Get(), items[4].Get(), nullptr, nullptr}));
}

} // namespace
