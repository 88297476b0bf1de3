/*
 * Holds KeptCast to the answers of dynamic_cast over classes that share a virtual root and mix in
 * interfaces at different places. Several objects of each class are asked in turn, twice over, so
 * an answer carried from one object or class to another would show.
 */
#include "engine/base/kept_cast.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A component-like tree: a shared virtual root, and interfaces mixed in at different places of the layout.
struct Root {
    virtual ~Root() = default;
};
struct Part : virtual Root {
    int part = 1;
};
struct IFirst {
    virtual ~IFirst() = default;
    int first = 2;
};
struct ISecond {
    virtual ~ISecond() = default;
};
struct Plain : Part {};
struct WithFirst : Part, IFirst {};
struct WithBoth : ISecond, Part, IFirst {
    double padding = 0;
};
struct Deeper : WithBoth {};

TEST(KeptCastTest, AnswersAsTheDynamicCastForEveryClassAndEveryTimeAsked) {
    std::vector<std::unique_ptr<Part>> parts;
    for (int round = 0; round < 3; ++round) {
        parts.push_back(std::make_unique<Plain>());
        parts.push_back(std::make_unique<WithFirst>());
        parts.push_back(std::make_unique<WithBoth>());
        parts.push_back(std::make_unique<Deeper>());
    }
    // A null pointer must give null, as dynamic_cast does.
    parts.push_back(nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::unique_ptr<Part>& part : parts) {
            EXPECT_EQ(engine::KeptCast<IFirst>(part.get()), dynamic_cast<IFirst*>(part.get()));
            EXPECT_EQ(engine::KeptCast<ISecond>(part.get()), dynamic_cast<ISecond*>(part.get()));
            EXPECT_EQ(engine::KeptCast<WithBoth>(part.get()), dynamic_cast<WithBoth*>(part.get()));
            // Reading the field shows that the pointer lands on the right base: Part holds 1 where
            // IFirst holds 2.
            if (IFirst* first = engine::KeptCast<IFirst>(part.get())) EXPECT_EQ(first->first, 2);
        }
    }
}

} // namespace
