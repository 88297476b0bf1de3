/*
 * Fills a quadtree of square areas and checks where items land, the UV scale and offset they get,
 * when an insert is refused and how a node's path is coded in its mask.
 */
#include "fx/mesh/texel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/exception.h"

namespace {

using testing::ElementsAre;

struct Tile : ITexelData {
    explicit Tile(int32_t size) : m_Size(size) {}
    int32_t Size() const override { return m_Size; }
    int32_t m_Size;
};

using Tree = Texel<Tile>;

// Gives the node that took the tile, or null if it found no place, so a test that uses the result
// at once counts on the insert succeeding.
Ref<Tree> Insert(Tree& root, int32_t size) {
    Ref<Tree> texel;
    return root.TryInsert(New<Tile>(size), texel) ? texel : nullptr;
}

TEST(TexelTest, FillsQuartersCounterClockwiseFromTheOriginFirstFitDepthFirst) {
    Tree root(8);
    std::vector<Vector4> placed;
    for (int i = 0; i < 4; ++i) placed.push_back(Insert(root, 4)->UVScaleOffset());
    EXPECT_THAT(placed, ElementsAre(Vector4(0.5f, 0.5f, 0, 0), Vector4(0.5f, 0.5f, 0.5f, 0),
                                    Vector4(0.5f, 0.5f, 0.5f, 0.5f), Vector4(0.5f, 0.5f, 0, 0.5f)));
    EXPECT_FALSE(Insert(root, 4));

    std::vector<Ref<TexelBase>> held;
    root.GetAllData(held);
    ASSERT_EQ(held.size(), 4u);
    EXPECT_EQ(held[1]->Position(), glm::ivec2(4, 0));
    // 32 digits in groups of 4 make 8 groups with 7 separators: 32 + 7 = 39.
    EXPECT_EQ(TexelBase::ToBinary(0b1010, 32, 4).size(), 39u);
}

TEST(TexelTest, ANodeOnceSearchedBelowNeverTakesAnItemOfItsOwnSize) {
    Tree root(8);
    ASSERT_TRUE(Insert(root, 2));
    EXPECT_FALSE(Insert(root, 8));
    // The first quarter was split to hold the 2, so the next one, at x = 4, takes this tile whole.
    EXPECT_EQ(Insert(root, 4)->Position(), glm::ivec2(4, 0));
    EXPECT_FALSE(Insert(root, 3)) << "no power of two never fits";
    EXPECT_FALSE(Insert(root, 16));

    const Ref<TexelBase> deep = root.GetOrCreateChild(1)->GetOrCreateChild(3);
    // A level takes four bits: child 1 of the root sets bit 1, and child 3 below it sets bit 4 + 3
    // = 7.
    EXPECT_EQ(deep->Mask(), (uint64_t{1} << 1) | (uint64_t{1} << 7));
    EXPECT_THROW(Tree(6), engine::ArgumentException);
}

} // namespace
