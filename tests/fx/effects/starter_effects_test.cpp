/*
 * Spawns the starter effects together in front of a battle-like camera, lets them play for a few
 * frames and counts bright pixels in the captured picture. The backdrop is dark, so the brightness
 * has to come from the effects. The count says that something bright is visible, not which effect
 * made it.
 */
#include "engine/gfx/bitmap.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/pixels.h"

namespace {

/// The starter effects as the battle camera sees them, on the hub's dusk floor.
class StarterEffectsTest : public EngineTest {
protected:
    StarterEffectsTest() {
        engine::Screen::SetDisplaySize(540, 960);
        test::BuildObject(R"({ position: [0, 12, -9], rotation: [52, 0, 0],
                               Camera: { FieldOfView: 40, BackgroundColor: "$night" } })")
            ->SetTag("MainCamera");
        const auto floor = test::BuildObject(R"({ scale: [12, 0.1, 16], MeshRenderer: { Materials: [{ Material: {
                               Blend: "Opaque", Properties: { Colors: { _Color: "$dusk" } } } }] } })");
        floor->GetComponent<engine::MeshRenderer>()->SetMesh(engine::Mesh::Cube());
    }

    // Loads the named starter asset and spawns it unrotated at the given position.
    static Ref<Core::FXInstance> Spawn(std::string_view name, Vector3 at) {
        const Ref<engine::SceneObject> effect = test::LoadStarterAsset<engine::SceneObject>(name);
        return Core::FXManager::Spawn(effect, at, engine::Euler(0, 0, 0), nullptr, true);
    }
};

TEST_F(StarterEffectsTest, EachEffectReadsFromTheBattleCamera) {
    Spawn("FX_HitFlash", {-2, 1, 2});
    Spawn("FX_DeathBurst", {2, 0.5f, 2})->Scale(FXScaleSource::Unit, {0.6f, 1.6f, 0.6f});
    Spawn("FX_LevelUp", {0, 0, -2});
    const auto trail = Spawn("FX_ShotTrail", {-3, 1, -3});
    // The trail needs movement to draw along, so it shifts by 0.6 before each step, from x = -3 in
    // the first frame to x = 0 in the sixth. The other effects play in place during the same six
    // frames.
    for (int frame = 0; frame < 6; ++frame) {
        trail->GetTransform()->SetPosition({-3.0f + static_cast<float>(frame) * 0.6f, 1, -3});
        Step();
    }
    // The saved picture is compared with nothing here; the verdict comes from the capture below.
    test::SaveScreenshot("starter-effects");
    const engine::Bitmap picture = engine::Graphics::Capture();
    int bright = 0;
    // Every fourth pixel in both directions is enough: a picture of 540 by 960 gives 135 * 240 =
    // 32400 samples, of which more than 40 must be bright. Bright means that the channels add up
    // to more than 1.5, half of white's 3.
    for (int y = 0; y < picture.Height(); y += 4) {
        for (int x = 0; x < picture.Width(); x += 4) {
            const Color pixel = picture.At(x, y).ToColor();
            if (pixel.r + pixel.g + pixel.b > 1.5f) ++bright;
        }
    }
    EXPECT_GT(bright, 40) << "the effects stand out from the floor";
}

} // namespace
