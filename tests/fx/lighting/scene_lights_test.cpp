/*
 * Builds small objects from templates and checks the colour of a blinking light at chosen phases,
 * the return of stored lightmap indices and shader names to a renderer, and the effect of lightmap
 * components on the scene's lightmap list. That list is reached through a static call and not
 * through an object of the test, so the last test sets its contents before it looks at them.
 */
#include "fx/lighting/scene_lights.h"

#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/scene/transform.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

class SceneLightsTest : public EngineTest {};

TEST_F(SceneLightsTest, ABlinkingLightSwingsBetweenItsColourAndTheBlinkColour) {
    const auto lamp = test::BuildObject(R"({ Light: { Tint: "#ff0000" }, LightDimmer: { BlinkColor: "#0000ff" } })");
    const auto dimmer = lamp->GetComponent<LightDimmer>();
    // Half of pi, where a sine is 1; at three times this it is -1. These are the two ends of the
    // swing: the light's own Tint at 1 and BlinkColor at -1, and InvertBlink swaps them.
    const double top = 3.14159265358979 / 2;
    EXPECT_EQ(dimmer->ColorAt(top), Color(1, 0, 0, 1));
    EXPECT_EQ(dimmer->ColorAt(3 * top), Color(0, 0, 1, 1));

    const auto inverted = test::BuildObject(
        R"({ Light: { Tint: "#ff0000" }, LightDimmer: { BlinkColor: "#0000ff", InvertBlink: true } })");
    EXPECT_EQ(inverted->GetComponent<LightDimmer>()->ColorAt(top), Color(0, 0, 1, 1));
}

TEST_F(SceneLightsTest, StoredRendererDataIsPutBackOnlyWhereItFits) {
    const auto wall = test::BuildObject(R"({ MeshRenderer: { Materials: [{ Material: {} }, { Material: {} }] } })");
    const auto renderer = wall->GetComponent<engine::MeshRenderer>();
    renderer->LightmapIndex = 2;
    wall->AddComponent<RendererInfoStorage>();
    EXPECT_EQ(renderer->LightmapIndex, 2) << "the default index -1 leaves the renderer as it was";

    RendererInfoStorage::StoreShaderInfo(*wall->GetTransform());
    renderer->SharedMaterials()[0]->Shader = "Changed";
    const auto storage = wall->GetComponent<RendererInfoStorage>();
    storage->SetupShaders();
    EXPECT_EQ(renderer->SharedMaterials()[0]->Shader, engine::Material::UnlitShader);

    // One material now stands against the two names stored above. The counts differ, so
    // SetupShaders has to leave even the first material alone.
    renderer->SetSharedMaterials({renderer->SharedMaterials()[0]});
    renderer->SharedMaterials()[0]->Shader = "Changed";
    storage->SetupShaders();
    EXPECT_EQ(renderer->SharedMaterials()[0]->Shader, "Changed") << "two names for one material change nothing";
}

TEST_F(SceneLightsTest, AnEmptyStorageKeepsTheSceneLightmapsAndAnEmptyListClearsThem) {
    engine::Lightmaps::All() = {{.LightmapColor = engine::Texture::White()}};
    test::BuildObject("{ LightmapInfoStorage: {} }");
    EXPECT_EQ(engine::Lightmaps::All().size(), 1u);
    test::BuildObject("{ ApplyLightmaps: {} }");
    EXPECT_TRUE(engine::Lightmaps::All().empty());
}

} // namespace
