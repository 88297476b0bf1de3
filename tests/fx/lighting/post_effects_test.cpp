/*
 * Checks how the blur snapshot is sized and how an enabled edge mask publishes its rectangle
 * through the global material properties, where other shaders' materials can read it.
 */
#include "fx/lighting/post_effects.h"

#include "engine/gfx/material.h"
#include "engine/scene/scene_object.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

class PostEffectsTest : public EngineTest {};

TEST(BlurPostEffectTest, TheSnapshotsLongerSideIsAPowerOfTwoUpTo1024) {
    // The longer side goes up to a power of two but no further than 1024, and the shorter keeps
    // the ratio, cut to a whole number: 1080 * 1024 / 2400 = 460.8 gives 460.
    EXPECT_EQ(BlurPostEffect::GetTextureSize(1080, 2400), glm::ivec2(460, 1024));
    EXPECT_EQ(BlurPostEffect::GetTextureSize(600, 500), glm::ivec2(1024, 853));
    EXPECT_EQ(BlurPostEffect::GetSize(300), 512);
}

TEST_F(PostEffectsTest, TheEdgeMaskPublishesItsRectangleWhileEnabled) {
    const auto panel = test::BuildObject(R"({ Canvas: {}, CanvasScaler: {},
        /Window: { rect: { size: [400, 200] }, EdgeMask: { RectTransform: "/Window", EdgeTransition: 0.1 } } })");
    Step();
    engine::PropertyBlock& globals = engine::Material::Globals();
    EXPECT_EQ(globals.Floats["_EdgeMaskOn"], 1);
    EXPECT_EQ(globals.Floats["_EdgeSize"], 0.1f);
    const Vector4 rect = globals.Vectors["_EdgeRect"];
    EXPECT_NEAR(rect.z - rect.x, 400 * panel->GetTransform()->LocalScale().x, 0.5f);
    panel->GetTransform()->Find("Window")->GetComponent<EdgeMask>()->SetEnabled(false);
    // The flag drops within SetEnabled itself, with no Step in between.
    EXPECT_EQ(globals.Floats["_EdgeMaskOn"], 0);
}

} // namespace
