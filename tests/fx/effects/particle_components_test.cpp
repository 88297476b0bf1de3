/*
 * Checks small components that adjust a particle effect to its surroundings: its material's scale,
 * its simulation speed and its time. The first two are read from an instance spawned through the
 * effect manager, the last from a static function.
 */
#include "fx/effects/particle_components.h"

#include "engine/fx/particle_system.h"
#include "engine/fx/particle_system_renderer.h"
#include "engine/gfx/material.h"
#include "engine/scene/transform.h"
#include "fx/effects/fx_manager.h"
#include "support/content.h"
#include "support/engine_test.h"

namespace {

class ParticleComponentsTest : public EngineTest {
protected:
    static Ref<Core::FXInstance> Spawn(const Ref<engine::SceneObject>& effect) {
        return Core::FXManager::Spawn(effect, Vector3(0), engine::Euler(0, 0, 0), nullptr, true);
    }
};

TEST_F(ParticleComponentsTest, WritesTheChosenAxisOfTheReferenceIntoTheMaterialsScale) {
    const auto beam = test::BuildTemplate(R"({
        /Stretch: { scale: [2, 3, 4] },
        /Beam: { ParticleSystem: {}, ParticleSystemRenderer: {},
                 ApplyScaleToParticle: { ScaleAxis: "Y", UVAxis: "U", ScaleReference: "/Stretch", Continuous: false } } })");
    const auto instance = Spawn(beam);
    const auto renderer = instance->GetTransform()->Find("Beam")->GetComponent<engine::ParticleSystemRenderer>();
    // The reference is scaled 2, 3, 4; axis Y picks the 3 and axis U puts it in the first
    // component. The others keep 1, 1 and 0.
    EXPECT_EQ(renderer->GetMaterial()->GetVector("_Scale"), Vector4(3, 1, 1, 0));
}

TEST_F(ParticleComponentsTest, StretchesAnEffectOfOneSecondToItsDuration) {
    const auto slow = test::BuildTemplate("{ ParticleSystem: {}, ApplySimulationSpeed: { EffectDuration: 4 } }");
    // One second of effect stretched over 4 gives a speed of 1 / 4 = 0.25.
    EXPECT_EQ(Spawn(slow)->GetTransform()->GetComponent<engine::ParticleSystem>()->SimulationSpeed, 0.25f);
}

TEST(FXTimeFromSourceTest, SpreadsTheRestOfTheEffectOverTheTimeLeft) {
    // One second of effect remains for 2 seconds of time, so a frame of 0.1 advances it by 0.1 * 1
    // / 2 = 0.05. Below, half a second remains for 1 second, which gives the same.
    EXPECT_EQ(FXTimeFromSource::Step(1, 0, 2, 0.1f), 0.05f);
    EXPECT_EQ(FXTimeFromSource::Step(1, 0.5f, 1, 0.1f), 0.05f);
    EXPECT_EQ(FXTimeFromSource::Step(1, 0, 0.00001f, 0.1f), 0) << "no time left adds nothing";
}

} // namespace
