/*
 * Registers three shelves as constants at namespace scope and reads them back through the static
 * lookups of their type. A type with no entries must give an empty walk and a null first entry.
 */
#include "engine/base/registered.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct Shelf {
    const char* Name;
    int Width;
};

struct Unused {
    const char* Name;
};

// Registered out of the order of their names, as the linker may place them.
const engine::Registered<Shelf> s_Middle{{"Middle", 2}};
const engine::Registered<Shelf> s_Last{{"Zinc", 3}};
const engine::Registered<Shelf> s_First{{"Amber", 1}};

// The definitions give the widths 2, 3, 1, so a walk that kept their order would fail here.
TEST(RegisteredTest, EntriesComeInTheOrderOfTheirNamesAndTheFirstIsTheFirstOfThem) {
    std::vector<int> widths;
    for (const Shelf* shelf : engine::Registered<Shelf>::All()) widths.push_back(shelf->Width);
    EXPECT_EQ(widths, (std::vector<int>{1, 2, 3}));
    ASSERT_NE(engine::Registered<Shelf>::First(), nullptr);
    EXPECT_EQ(std::string_view(engine::Registered<Shelf>::First()->Name), "Amber");

    EXPECT_TRUE(engine::Registered<Unused>::All().empty());
    EXPECT_EQ(engine::Registered<Unused>::First(), nullptr);
}

} // namespace
