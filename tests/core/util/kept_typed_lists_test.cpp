#include "core/util/kept_typed_lists.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

struct Part : virtual Object {
    explicit Part(int id) : Id(id) {}
    int Id;
};
struct IHears : virtual Object {};
struct Listener : Part, IHears {
    using Part::Part;
};

template <class T>
std::vector<int> Ids(const std::vector<Ref<T>>& parts) {
    std::vector<int> ids;
    for (const Ref<T>& part : parts) ids.push_back(part->Id);
    return ids;
}

std::vector<int> HearerIds(const std::vector<Ref<IHears>>& hearers) {
    std::vector<int> ids;
    for (const Ref<IHears>& hearer : hearers) ids.push_back(dynamic_cast<Part&>(*hearer).Id);
    return ids;
}

TEST(KeptTypedListsTest, AnswersFollowEveryChangeOfTheListAndAHeldAnswerStaysWhole) {
    std::vector<Ref<Part>> parts{New<Part>(1), New<Listener>(2), New<Part>(3), New<Listener>(4)};
    Core::Util::KeptTypedLists<Part> kept;

    const auto first = kept.Of<Listener>(parts);
    EXPECT_EQ(Ids(*first), (std::vector<int>{2, 4}));
    EXPECT_EQ(HearerIds(*kept.Of<IHears>(parts)), (std::vector<int>{2, 4}));
    EXPECT_EQ(kept.Of<Listener>(parts), first) << "asked again of the same list, the kept answer";

    // Another object in the same place, one added, one taken away: each is seen at the next question.
    parts[2] = New<Listener>(5);
    EXPECT_EQ(Ids(*kept.Of<Listener>(parts)), (std::vector<int>{2, 5, 4}));
    parts.push_back(New<Listener>(6));
    EXPECT_EQ(HearerIds(*kept.Of<IHears>(parts)), (std::vector<int>{2, 5, 4, 6}));
    parts.erase(parts.begin() + 1);
    EXPECT_EQ(Ids(*kept.Of<Listener>(parts)), (std::vector<int>{5, 4, 6}));
    EXPECT_EQ(Ids(*kept.Of<Part>(parts)), (std::vector<int>{1, 5, 4, 6}));

    EXPECT_EQ(Ids(*first), (std::vector<int>{2, 4})) << "a held answer is not changed under its holder";
    parts.clear();
    EXPECT_TRUE(kept.Of<Listener>(parts)->empty());
}

/// With its owner's count of changes, the answers stand while the count does, and follow it when it moves.
TEST(KeptTypedListsTest, ACountedListIsLookedAtAgainOnlyWhenItsCountMoves) {
    std::vector<Ref<Part>> parts{New<Part>(1), New<Listener>(2)};
    Core::Util::KeptTypedLists<Part> kept;
    uint32_t stamp = 0;

    const auto first = kept.Of<Listener>(parts, stamp);
    EXPECT_EQ(Ids(*first), (std::vector<int>{2}));
    EXPECT_EQ(kept.Of<Listener>(parts, stamp), first);

    parts.push_back(New<Listener>(3));
    EXPECT_EQ(kept.Of<Listener>(parts, stamp), first) << "a change that the count does not show is not looked for";
    EXPECT_EQ(Ids(*kept.Of<Listener>(parts, ++stamp)), (std::vector<int>{2, 3}));
    EXPECT_EQ(Ids(*kept.Of<Listener>(parts)), (std::vector<int>{2, 3})) << "the uncounted form agrees";

    // Another list with the same count is no proof: it is looked at.
    std::vector<Ref<Part>> others{New<Listener>(4)};
    EXPECT_EQ(Ids(*kept.Of<Listener>(others, stamp)), (std::vector<int>{4}));
    EXPECT_EQ(Ids(*kept.Of<Listener>(parts, stamp)), (std::vector<int>{2, 3}));
    // Nor does an uncounted question about another list leave the counted answers standing.
    EXPECT_EQ(Ids(*kept.Of<Listener>(others)), (std::vector<int>{4}));
    EXPECT_EQ(Ids(*kept.Of<Listener>(parts, stamp)), (std::vector<int>{2, 3}));
}

/// A long fight changes a unit's list late: the answers that nobody holds are made again in the room they had, and let
/// go of the parts that left the list at once; one that is held is left to its holder.
TEST(KeptTypedListsTest, AChangedListRefillsTheAnswersThatNobodyHolds) {
    std::vector<Ref<Part>> parts{New<Part>(1)};
    for (int id = 2; id <= 10; ++id) parts.push_back(New<Listener>(id));
    Core::Util::KeptTypedLists<Part> kept;

    const std::vector<Ref<Listener>>* room = kept.Of<Listener>(parts).get();
    const size_t capacity = room->capacity();
    Weak<Part> leaving = parts[2];
    parts.erase(parts.begin() + 2, parts.end());
    EXPECT_EQ(Ids(*kept.Of<Part>(parts)), (std::vector<int>{1, 2}));
    EXPECT_FALSE(leaving) << "the stale answer that nobody held let go of its members";

    const auto refilled = kept.Of<Listener>(parts);
    EXPECT_EQ(refilled.get(), room);
    EXPECT_EQ(refilled->capacity(), capacity) << "refilled in the room that it had";
    EXPECT_EQ(Ids(*refilled), (std::vector<int>{2}));

    parts.push_back(New<Listener>(11));
    const auto fresh = kept.Of<Listener>(parts);
    EXPECT_NE(fresh.get(), refilled.get()) << "a held answer is not refilled";
    EXPECT_EQ(Ids(*refilled), (std::vector<int>{2}));
    EXPECT_EQ(Ids(*fresh), (std::vector<int>{2, 11}));
}

} // namespace
