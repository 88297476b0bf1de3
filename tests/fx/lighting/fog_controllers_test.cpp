/*
 * Checks how two fog controllers turn authored boxes and a room's length into the values their
 * shaders read. Compute returns the boxes alone, while UpdateFog publishes them as global material
 * values.
 */
#include "fx/lighting/fog_controllers.h"

#include "engine/gfx/material.h"
#include "engine/scene/scene_object.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

class FogControllersTest : public EngineTest {};

TEST_F(FogControllersTest, TheDistanceFogOfADefaultRoomStartsAndEndsWhereAuthored) {
    const auto fog = engine::SceneObject::Create("Fog")->AddComponent<FogController2>();
    FogController2::Box inner;
    FogController2::Box outer;
    fog->Compute(15.0f, inner, outer);
    EXPECT_EQ(inner.Center, Vector3(0));
    EXPECT_EQ(inner.Extents, Vector3(7.5f, 10, 11.5f));
    EXPECT_EQ(outer.Extents, Vector3(12.5f, 15, 17.5f));

    fog->UpdateFog();
    // The globals hold full sizes, twice the outer extents: 2 * 12.5 = 25.
    EXPECT_EQ(engine::Material::Globals().Vectors["_FogBoxSize"], Vector4(25, 30, 35, 0));
    // Each sharpness is one over the gap between inner and outer extents: 1 / (12.5 - 7.5) = 0.2
    // along x, 1 / (17.5 - 11.5) = 1 / 6 along z.
    EXPECT_EQ(engine::Material::Globals().Vectors["_FogBoxSharpnessMin"], Vector4(0.2f, 0.2f, 1 / 6.0f, 0));
    EXPECT_EQ(engine::Material::Globals().Floats["_FogOpacity"], 1);
}

TEST_F(FogControllersTest, TheBoxFogStretchesAlongTheRoomByWhatItsLengthAdds) {
    const auto fog = test::BuildObject(R"({ FogController: {
        FogBoxInnerExtents: [10, 4, 12], FogBoxOutterExtents: [14, 8, 18], FogBoxOuterOffset: [0, 1, 0] } })")
                         ->GetComponent<FogController>();
    // Without a length the authored box comes back unstretched, which makes it the base for the
    // comparison.
    const FogBox authored = fog->Compute(std::nullopt);
    const FogBox stretched = fog->Compute(21.0f);
    EXPECT_EQ(stretched.Size - authored.Size, Vector3(0, 0, 6));
    EXPECT_EQ(stretched.Center, Vector3(0, 3, 0));
    // The stretch leaves the gap between the boxes alone: 2 / (18 - 12) = 1 / 3 along z, as
    // authored.
    EXPECT_EQ(stretched.SharpnessMax, Vector3(0.5f, 0.5f, 1 / 3.0f));
}

} // namespace
