/*
 * Checks the local probe positions that a box lattice and a ring or cylinder grid produce.
 * Positions come as one flat list, level after level, so the tests find a circle or a level by its
 * index. The size is asserted before the list is indexed.
 */
#include "fx/lighting/light_probe_grids.h"

#include "support/content.h"
#include "support/engine_test.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class LightProbeGridsTest : public EngineTest {};

TEST_F(LightProbeGridsTest, ABoxLatticeFillsItsSizeCornersIncludedLevelByLevel) {
    const auto grid = test::BuildObject(R"({ LightProbeCuboidGrid: { Size: [2, 1, 2], Slices: [3, 2, 3] } })")
                          ->GetComponent<LightProbeCuboidGrid>();
    const std::vector<Vector3> positions = grid->GetLocalProbePositions();
    ASSERT_EQ(positions.size(), 18u);
    // Three by two by three slices make 18 probes, and a size of 2 over 3 slices leaves 2 / (3 -
    // 1) = 1 between neighbours. Z runs fastest, then x, then y.
    EXPECT_THAT(std::vector(positions.begin(), positions.begin() + 4),
                ElementsAre(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(0, 0, 2), Vector3(1, 0, 0)));
    EXPECT_EQ(positions.back(), Vector3(2, 1, 2));

    const auto flat =
        test::BuildObject(R"({ LightProbeCuboidGrid: { Slices: [1, 1, 1] } })")->GetComponent<LightProbeCuboidGrid>();
    // Called by hand, since the single slices have to be corrected before the positions are read;
    // two per axis give 2 * 2 * 2 = 8 corners.
    flat->OnValidate();
    EXPECT_EQ(flat->GetLocalProbePositions().size(), 8u) << "one slice is raised to two";

    EXPECT_FALSE(flat->Validate());
    // Taking the errors also shows that the missing group was the only one logged.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Object does not have a Target Probe Group assigned")));
}

TEST_F(LightProbeGridsTest, ARingPutsCirclesOneTriangleHeightApartWithProbesAboutASideApart) {
    const auto ring =
        test::BuildObject(R"({ LightProbeTetrahedralGrid: { Side: 1, Radius: 5, InnerRadius: 1, Levels: 2 } })")
            ->GetComponent<LightProbeTetrahedralGrid>();
    const std::vector<Vector3> positions = ring->GetLocalProbePositions();
    // The brackets hold the probes of the five circles of one level, 101 in all. Index 9 therefore
    // starts the second circle and index 101 the upper level.
    ASSERT_EQ(positions.size(), 2u * (9 + 15 + 20 + 26 + 31));
    EXPECT_NEAR(positions[0].x, 1, 1e-5f);
    EXPECT_EQ(positions[9].y, 0) << "the second circle";
    EXPECT_NEAR(engine::Magnitude(positions[9]), 2, 1e-5f);
    const Vector3 firstOfUpper = positions[101];
    EXPECT_EQ(firstOfUpper.y, 2);
    // The first circle has 9 probes, 40 degrees apart, so the upper level starts at 20 degrees. Z
    // is negated because the angle grows towards negative z.
    EXPECT_NEAR(std::atan2(-firstOfUpper.z, firstOfUpper.x), 0.5f * 2 * 3.14159265f / 9, 1e-4f)
        << "odd levels turn by half a step";
}

TEST_F(LightProbeGridsTest, ACylinderOfOneLevelLiesOnTheGroundAndKeepsItsPointsInsideTheRadius) {
    const auto disc =
        test::BuildObject(R"({ LightProbeTetrahedralGrid: { Side: 1, Radius: 0.6, InnerRadius: 0, Levels: 1 } })")
            ->GetComponent<LightProbeTetrahedralGrid>();
    const std::vector<Vector3> positions = disc->GetLocalProbePositions();
    ASSERT_EQ(positions.size(), 3u) << "only the smallest triangle's corners lie inside";
    for (const Vector3& position : positions) EXPECT_EQ(position.y, 0);
}

} // namespace
